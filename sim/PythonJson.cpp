/*
 * Builds a tree of JSON values and writes it out as indented ASCII text. Arrays and objects share
 * one ordered member list, filled by the factories and by append. A dump starts the recursive
 * write at level 0; each container passes level + 1 to its children, and the level is the number
 * of spaces a line begins with. Keys and text values go through the same escaping.
 */
#include "PythonJson.h"

namespace boxsim {

namespace {

// json.dumps' ensure_ascii: printable ASCII stays, the rest becomes an escape.
void writeText(QByteArray& out, const QString& text) {
    out += '"';
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        switch (u) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (u >= 0x20 && u < 0x7F)
                out += static_cast<char>(u);
            else
                out += "\\u" + QByteArray::number(u, 16).rightJustified(4, '0');
        }
    }
    out += '"';
}

void newline(QByteArray& out, int level) {
    out += '\n';
    out += QByteArray(level, ' ');
}

} // namespace

PythonJson::PythonJson(bool value) : type_(Type::Bool), flag_(value) {}
PythonJson::PythonJson(int value) : type_(Type::Number), number_(value) {}
PythonJson::PythonJson(qint64 value) : type_(Type::Number), number_(value) {}
// Without this overload a string literal would become a bool: C++ prefers the built-in pointer
// conversion to the one through QString.
PythonJson::PythonJson(const char* text) : type_(Type::Text), text_(QString::fromUtf8(text)) {}
PythonJson::PythonJson(const QString& text) : type_(Type::Text), text_(text) {}

// Members keep the order of the list, and a repeated key is written twice, as nothing here looks
// for duplicates.
PythonJson PythonJson::object(std::initializer_list<std::pair<const char*, PythonJson>> members) {
    PythonJson out;
    out.type_ = Type::Object;
    for (const auto& [key, value] : members)
        out.members_.emplace_back(key, value);
    return out;
}

PythonJson PythonJson::array(std::initializer_list<PythonJson> items) {
    PythonJson out;
    out.type_ = Type::Array;
    for (const PythonJson& item : items)
        out.members_.emplace_back(QByteArray(), item);
    return out;
}

void PythonJson::append(const char* key, PythonJson value) {
    // Append leaves the type as it is, so call it on a value made by object() or array(); for the
    // other types write returns before it reaches the members.
    members_.emplace_back(type_ == Type::Object ? QByteArray(key) : QByteArray(), std::move(value));
}

QByteArray PythonJson::dump() const {
    QByteArray out;
    write(out, 0);
    return out;
}

void PythonJson::write(QByteArray& out, int level) const {
    switch (type_) {
    case Type::Null:
        out += "null";
        return;
    case Type::Bool:
        out += flag_ ? "true" : "false";
        return;
    case Type::Number:
        out += QByteArray::number(number_);
        return;
    case Type::Text:
        writeText(out, text_);
        return;
    case Type::Array:
    case Type::Object:
        break;
    }
    const bool isObject = type_ == Type::Object;
    // An empty container stays on one line, as in Python, even with an indent.
    if (members_.empty()) {
        out += isObject ? "{}" : "[]";
        return;
    }
    out += isObject ? '{' : '[';
    bool first = true;
    for (const auto& [key, value] : members_) {
        if (!first)
            out += ',';
        first = false;
        // The line break follows the comma directly, with no space between. An object with a = 1
        // becomes three lines: {, then one space and "a": 1, then }.
        newline(out, level + 1);
        if (isObject) {
            writeText(out, QString::fromUtf8(key));
            out += ": ";
        }
        value.write(out, level + 1);
    }
    newline(out, level);
    out += isObject ? '}' : ']';
}

} // namespace boxsim
