/*
 * Keeps the fixed table of DVD tools and hands out its rows. A ToolId's number is the index of its
 * row, so the rows must stand in the enum's order, which is checked at compile time. Each row
 * carries a function that builds the command from the settings passed at the call, so no path is
 * cached here.
 */
#include "tools/ToolTable.h"

#include "platform/VirtualKeys.h"
#include "settings/Settings.h"

#include <QtGlobal>

#include <array>

namespace kanalino {

namespace {

// The separator is always inserted, whatever ProgramFilesPath ends with.
QString underProgramFiles(const Settings& s, const QString& path) {
    // A folder ending in a backslash gives two in a row, and an empty folder gives a path that
    // begins with one.
    return s.programFilesFolder + u'\\' + path;
}

// The lambdas must stay without captures to convert to the row's plain function pointer.
// QT_TRANSLATE_NOOP only marks a text for translation; the row holds the untranslated source text.
constexpr std::array kTools{
    Tool{ToolId::CloneDvd, "CloneDVD", "BUT_clonedvd_Click", "CloneDVD",
         [](const Settings& s) { return underProgramFiles(s, s.cloneDvdPath); },
         StartWindow::Maximised, QT_TRANSLATE_NOOP("KeyHelp", "CloneDVD"),
         QT_TRANSLATE_NOOP("KeyHelp", "starts CloneDVD or brings it to the front"),
         vk::letter('C')},
    Tool{ToolId::DvdDecrypter, "DVD Decrypter", "BUT_DVDdecrypter_Click", "DVD Decrypter",
         [](const Settings& s) { return underProgramFiles(s, s.dvdDecrypterPath); },
         StartWindow::Normal, QT_TRANSLATE_NOOP("KeyHelp", "DVD Decrypter"),
         QT_TRANSLATE_NOOP("KeyHelp", "starts DVD Decrypter or brings it to the front"),
         vk::letter('D')},
    Tool{ToolId::TmpgEnc, "TMPGEnc DVD Author", "BUT_tmpgnc_Click", "TMPGEnc DVD Author",
         [](const Settings& s) {
             return underProgramFiles(
                 s, QStringLiteral("Pegasys Inc\\TMPGEnc DVD Author\\TMPGEncDVDAuthor.exe"));
         },
         StartWindow::Normal, QT_TRANSLATE_NOOP("KeyHelp", "TMPGEnc DVD Author"),
         QT_TRANSLATE_NOOP("KeyHelp", "starts TMPGEnc DVD Author or brings it to the front"),
         vk::letter('T')},
    Tool{ToolId::PowerDvd, "PowerDVD", "BUT_Powerdvd_Click", nullptr,
         [](const Settings& s) { return underProgramFiles(s, s.powerDvdPath); },
         StartWindow::Maximised, QT_TRANSLATE_NOOP("KeyHelp", "PowerDVD"),
         QT_TRANSLATE_NOOP("KeyHelp", "starts PowerDVD"), vk::letter('P')},
    Tool{ToolId::MpegBrowser, "MpegBrowser", "BUT_MpgBrowser_Click", nullptr,
         [](const Settings&) {
             return QStringLiteral("D:\\_Proggys\\mpegbrowser\\MpegBrowser.exe");
         },
         StartWindow::Normal, QT_TRANSLATE_NOOP("KeyHelp", "MPEG browser"),
         QT_TRANSLATE_NOOP("KeyHelp", "starts the MPEG browser"), vk::letter('U')},
};

// With the first two rows swapped, i = 0 meets the id of value 1, the result is false and the
// build stops.
constexpr bool rowsInToolIdOrder() {
    for (std::size_t i = 0; i < kTools.size(); ++i) {
        if (static_cast<std::size_t>(kTools[i].id) != i)
            return false;
    }
    return true;
}
static_assert(rowsInToolIdOrder(), "one row per ToolId, in its order");

} // namespace

// The span views static storage, so it stays valid after the call.
std::span<const Tool> tools() {
    return kTools;
}

const Tool& toolOf(ToolId id) {
    // The index is not checked at run time: the id must be one that has a row.
    return kTools[static_cast<std::size_t>(id)];
}

} // namespace kanalino
