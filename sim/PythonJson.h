#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

namespace boxsim {

// A JSON value written exactly as Python's json.dumps(value, indent=1) writes it: the Enigma2
// web interface's answers. Members keep their order; text is ASCII with \uXXXX escapes.
class PythonJson {
public:
    PythonJson() = default; // null
    PythonJson(bool value);
    PythonJson(int value);
    PythonJson(qint64 value);
    PythonJson(const char* text); // UTF-8
    PythonJson(const QString& text);

    static PythonJson object(std::initializer_list<std::pair<const char*, PythonJson>> members);
    static PythonJson array(std::initializer_list<PythonJson> items);

    // Adds a member to an object, or an item to an array (key ignored).
    void append(const char* key, PythonJson value);

    QByteArray dump() const;

private:
    enum class Type { Null, Bool, Number, Text, Array, Object };
    void write(QByteArray& out, int level) const;

    Type type_ = Type::Null;
    bool flag_ = false;
    qint64 number_ = 0;
    QString text_;
    std::vector<std::pair<QByteArray, PythonJson>> members_; // keys empty in an array
};

} // namespace boxsim
