#include "Guide.h"

#include <array>

namespace boxsim {

namespace {

// After the three every box of the tests has, German channels as a bouquet has them.
const char* const kNames[] = {
    "ZDF HD",
    "arte HD",
    "3sat HD",
    "phoenix HD",
    "KiKA HD",
    "ONE HD",
    "ZDFneo HD",
    "ZDFinfo HD",
    "tagesschau24 HD",
    "WDR HD Köln",
    "BR Fernsehen Süd HD",
    "hr-fernsehen HD",
    "MDR Sachsen HD",
    "NDR FS NDS HD",
    "rbb Berlin HD",
    "SWR BW HD",
    "Arte Français",
    "Das Erste HD (Österreich)",
};

const char* const kTitles[] = {
    "Tagesschau",      "Tatort",         "Sportschau",     "Brisant",
    "Wetter vor acht", "Hart aber fair", "Polizeiruf 110", "Die Sendung mit der Maus",
    "Weltspiegel",     "Lindenstraße",
};

constexpr qint64 kSlot = 1800; // every programme is half an hour, from the full and half hour

QByteArray channelIdOf(int i) {
    static const QByteArray kFirst[] = {"c003fb0001283d", "c003f300012b66", "c00441000132f2"};
    if (i < 3)
        return kFirst[i];
    return "c00" + QByteArray::number(0x3fb0002800LL + i, 16);
}

QByteArray serviceRefOf(int i) {
    return "1:0:19:" + QByteArray::number(0x283D + i, 16).toUpper() + ":3FB:1:C00000:0:0:0:";
}

QByteArray bouquetRef(const char* file) {
    return QByteArray("1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"") + file + "\" ORDER BY bouquet";
}

} // namespace

Guide Guide::make(const QString& firstName, int count) {
    Guide guide;
    guide.epg = count > 0;
    const int channels = count > 0 ? count : 3;
    for (int i = 0; i < channels; ++i) {
        const QString name = i == 0 ? firstName
                             : i - 1 < int(std::size(kNames))
                                 ? QString::fromUtf8(kNames[i - 1])
                                 : QStringLiteral("Sender %1").arg(i + 1);
        guide.channels.append({name, serviceRefOf(i), channelIdOf(i)});
    }
    SimBouquet all{QStringLiteral("Favoriten"), 1, bouquetRef("userbouquet.favourites.tv"), {}, 0};
    for (int i = 0; i < channels; ++i)
        all.channels.append(i);
    guide.bouquets.append(all);
    if (count > 0) {
        // Numbered 3: bouquet 2 has no TV channels, and Neutrino leaves it out.
        SimBouquet some{QString::fromUtf8("Öffentlich-Rechtliche"),
                        3,
                        bouquetRef("userbouquet.oeffentlich.tv"),
                        {},
                        channels};
        for (int i = 0; i < qMin(channels, 8); ++i)
            some.channels.append(i);
        guide.bouquets.append(some);
    }
    return guide;
}

int Guide::indexOfRef(const QByteArray& ref) const {
    for (int i = 0; i < int(channels.size()); ++i)
        if (channels[i].serviceRef == ref)
            return i;
    return -1;
}

int Guide::indexOfId(const QByteArray& id) const {
    for (int i = 0; i < int(channels.size()); ++i)
        if (channels[i].channelId == id.toLower())
            return i;
    return -1;
}

const SimBouquet* Guide::bouquetOfRef(const QByteArray& ref) const {
    for (const SimBouquet& bouquet : bouquets)
        if (bouquet.serviceRef == ref)
            return &bouquet;
    return nullptr;
}

const SimBouquet* Guide::bouquetNumbered(int number) const {
    for (const SimBouquet& bouquet : bouquets)
        if (bouquet.number == number)
            return &bouquet;
    return nullptr;
}

SimProgramme Guide::on(int channel, qint64 at) const {
    if (!epg || channel < 0 || channel >= int(channels.size()))
        return {};
    const qint64 slot = at - at % kSlot;
    const int k = int((slot / kSlot) % 100000);
    return {QString::fromUtf8(kTitles[(channel * 7 + k) % std::size(kTitles)]), slot, kSlot,
            k * 100 + channel};
}

SimProgramme Guide::after(int channel, qint64 at) const {
    const SimProgramme now = on(channel, at);
    return now.title.isEmpty() ? now : on(channel, now.begin + now.seconds);
}

QList<SimProgramme> Guide::programmes(int channel, qint64 from, int hours) const {
    QList<SimProgramme> all;
    for (qint64 at = from; at < from + hours * 3600; at += kSlot) {
        const SimProgramme programme = on(channel, at);
        if (programme.title.isEmpty())
            break;
        all.append(programme);
    }
    return all;
}

QImage tvPicture(const QString& channel) {
    // Letters of a 5 × 7 grid, drawn as blocks: no fonts, the same pixels everywhere.
    static const std::array<std::pair<char, std::array<const char*, 7>>, 38> kGlyphs{{
        {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
        {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
        {'C', {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"}},
        {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
        {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
        {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
        {'G', {" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"}},
        {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
        {'I', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"}},
        {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
        {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
        {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
        {'M', {"#   #", "## ##", "# # #", "#   #", "#   #", "#   #", "#   #"}},
        {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
        {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
        {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
        {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
        {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
        {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
        {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
        {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
        {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
        {'W', {"#   #", "#   #", "#   #", "#   #", "# # #", "## ##", "#   #"}},
        {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
        {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
        {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
        {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
        {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
        {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
        {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
        {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
        {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
        {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
        {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
        {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
        {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
        {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
        {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    }};
    QImage picture(640, 360, QImage::Format_RGB32);
    picture.fill(qRgb(12, 24, 64));
    // Pixels set one by one: no painter, which would want a GUI application.
    const auto block = [&picture](int left, int top, int size) {
        for (int py = top; py < top + size && py < picture.height(); ++py) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(py));
            for (int px = left; px < left + size && px < picture.width(); ++px)
                line[px] = qRgb(255, 255, 255);
        }
    };
    const QString text = channel.toUpper();
    constexpr int kBlock = 6;
    constexpr int kAdvance = 6 * kBlock;
    const int width = int(text.size()) * kAdvance;
    int x = qMax(8, (picture.width() - width) / 2);
    const int y = (picture.height() - 7 * kBlock) / 2;
    for (const QChar c : text) {
        for (const auto& [letter, rows] : kGlyphs) {
            if (c != QLatin1Char(letter))
                continue;
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (rows[std::size_t(row)][col] == '#')
                        block(x + col * kBlock, y + row * kBlock, kBlock);
        }
        x += kAdvance;
    }
    return picture;
}

} // namespace boxsim
