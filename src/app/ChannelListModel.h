#pragma once

#include "box/Guide.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <vector>

namespace kanalino {

// A bouquet's channels as the channel window lists them, those whose names hold the filter's
// text (without regard to letter case and accents) in the box's order.
class ChannelListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        NumberRole = Qt::UserRole + 1,
        NameRole,
        NowTitleRole,
        ProgressRole, // how far what is on has run, 0 to 1; -1 when not known
        IdRole,
    };

    explicit ChannelListModel(QObject* parent = nullptr);

    // The channels, and which one the box shows (marked in bold).
    void setChannels(QList<Channel> channels, const QString& currentId);
    void setCurrent(const QString& currentId);
    void setFilter(const QString& text);
    // The row of the channel the box shows among those listed, or -1.
    int currentRow() const;
    const Channel* channelAt(int row) const;
    int allChannels() const { return int(channels_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // A name as the filter compares it: letters without their accents, in lower case.
    static QString folded(const QString& text);

private:
    void refilter();
    // The channels whose names hold the filter's text, into shown_.
    void listMatching();

    QList<Channel> channels_;
    std::vector<QString> foldedNames_; // one per channel, made at the first filter
    std::vector<int> shown_;           // the channels listed, by index
    QString filter_;                   // folded
    QString currentId_;
    qint64 now_ = 0; // when the list was set, for how far each programme has run
};

} // namespace kanalino
