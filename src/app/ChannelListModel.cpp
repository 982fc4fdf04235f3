/*
 * Holds all of a bouquet's channels and, beside them, the indexes of those the filter lets
 * through. A row is a place in that index list, so filtering rebuilds the indexes and leaves the
 * channels where they are. Setting channels or a new filter resets the model, while a change of
 * the current channel only has the fonts read again.
 */
#include "app/ChannelListModel.h"

#include <QDateTime>
#include <QFont>

namespace kanalino {

ChannelListModel::ChannelListModel(QObject* parent) : QAbstractListModel(parent) {}

// Filter and names both go through here, so they compare alike: "Café" becomes "cafe" plus a
// combining accent, the accent is dropped, and "cafe" is left.
QString ChannelListModel::folded(const QString& text) {
    // Plain ASCII has no accents to take off.
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return text.toLower();
    // Decomposed, a letter's accents are marks of their own, which are left out.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing)
            continue;
        out.append(c.toCaseFolded());
    }
    return out;
}

void ChannelListModel::setChannels(QList<Channel> channels, const QString& currentId) {
    beginResetModel();
    channels_ = std::move(channels);
    // Folded at the first filter: a list shown unfiltered needs none.
    foldedNames_.clear();
    currentId_ = currentId;
    // Fixed for the whole list, so the bars stand still until the channels are set again.
    now_ = QDateTime::currentSecsSinceEpoch();
    listMatching();
    endResetModel();
}

void ChannelListModel::setCurrent(const QString& currentId) {
    if (currentId == currentId_)
        return;
    currentId_ = currentId;
    // The old and the new current row may both be listed, so the whole range is reported. An empty
    // list has no last row to name.
    if (!shown_.empty())
        emit dataChanged(index(0), index(int(shown_.size()) - 1), {Qt::FontRole});
}

void ChannelListModel::setFilter(const QString& text) {
    const QString filter = folded(text.trimmed());
    // A trailing space changes nothing after trimming, and returning here spares the view a reset,
    // which would lose its selection.
    if (filter == filter_)
        return;
    filter_ = filter;
    refilter();
}

void ChannelListModel::refilter() {
    beginResetModel();
    listMatching();
    endResetModel();
}

// Changes the rows, so it must run between beginResetModel() and endResetModel(), as both callers
// do.
void ChannelListModel::listMatching() {
    shown_.clear();
    shown_.reserve(std::size_t(channels_.size()));
    if (filter_.isEmpty()) {
        for (int i = 0; i < int(channels_.size()); ++i)
            shown_.push_back(i);
        return;
    }
    // Only the sizes are compared, so setChannels() has to empty the folded names: a new list of
    // equal length would otherwise be filtered by the old names.
    if (foldedNames_.size() != std::size_t(channels_.size())) {
        foldedNames_.reserve(std::size_t(channels_.size()));
        for (const Channel& channel : std::as_const(channels_))
            foldedNames_.push_back(folded(channel.name));
    }
    for (int i = 0; i < int(channels_.size()); ++i)
        if (foldedNames_[std::size_t(i)].contains(filter_))
            shown_.push_back(i);
}

// Also -1 when the current channel is in the bouquet but filtered out.
int ChannelListModel::currentRow() const {
    if (currentId_.isEmpty())
        return -1;
    for (std::size_t row = 0; row < shown_.size(); ++row)
        if (channels_[shown_[row]].id == currentId_)
            return int(row);
    return -1;
}

// The pointer leads into channels_ and holds only until the channels are next set.
const Channel* ChannelListModel::channelAt(int row) const {
    if (row < 0 || std::size_t(row) >= shown_.size())
        return nullptr;
    return &channels_[shown_[std::size_t(row)]];
}

int ChannelListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant ChannelListModel::data(const QModelIndex& index, int role) const {
    const Channel* channel = channelAt(index.row());
    if (!channel)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // Name and title are filled in by one arg() call, so a "%3" within a name is not taken for
        // the title's place.
        return channel->now.title.isEmpty()
                   ? QStringLiteral("%1 %2").arg(channel->number).arg(channel->name)
                   : QStringLiteral("%1 %2, %3")
                         .arg(channel->number)
                         .arg(channel->name, channel->now.title);
    case Qt::FontRole: {
        if (channel->id != currentId_)
            return {};
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case NumberRole:
        return channel->number;
    case NameRole:
        return channel->name;
    case NowTitleRole:
        return channel->now.title;
    case ProgressRole:
        // The delegate draws no bar for a negative value, so a programme without a length gets
        // none.
        return channel->now.seconds > 0 ? channel->now.progress(now_) : -1.0;
    case IdRole:
        return channel->id;
    default:
        return {};
    }
}

} // namespace kanalino
