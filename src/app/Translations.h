#pragma once

#include <QTranslator>

#include <memory>
#include <vector>

namespace kanalino {

// The program's words in the desktop's language (the first of the user's UI languages that
// Kanalino has, English otherwise) and Qt's own for its standard buttons. They stay installed
// while the object lives.
class Translations {
public:
    Translations();
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // The language chosen, as its .ts file names it ("de", "en").
    QString language() const { return language_; }

private:
    std::vector<std::unique_ptr<QTranslator>> installed_;
    QString language_;
};

} // namespace kanalino
