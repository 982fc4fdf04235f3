#include "app/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>

namespace kanalino {

namespace {

// Where Qt's own .qm files are: the Qt installed (Linux) or the folder beside the program that
// the Windows zip ships.
QStringList qtTranslationFolders() {
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
}

} // namespace

Translations::Translations() {
    auto own = std::make_unique<QTranslator>();
    // QLocale walks the UI languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG; Windows' UI language)
    // in order; where none is ours, the English file gives the plural forms.
    if (!own->load(QLocale::system(), QStringLiteral("kanalino"), QStringLiteral("_"),
                   QStringLiteral(":/i18n")) &&
        !own->load(QStringLiteral("kanalino_en"), QStringLiteral(":/i18n")))
        return;
    language_ = own->language();
    QCoreApplication::installTranslator(own.get());
    installed_.push_back(std::move(own));

    const QLocale chosen(language_);
    for (const QString& folder : qtTranslationFolders()) {
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(chosen, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(qt.get());
            installed_.push_back(std::move(qt));
            break;
        }
    }
}

Translations::~Translations() {
    for (const auto& translator : installed_)
        QCoreApplication::removeTranslator(translator.get());
}

} // namespace kanalino
