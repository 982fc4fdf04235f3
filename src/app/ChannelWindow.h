#pragma once

#include "box/Guide.h"

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;

namespace kanalino {

class ChannelListModel;

// "Channels…": the box's bouquets (a chooser) and the chosen one's channels, with what is on
// now and how far it has run; a filter that has the focus narrows the list by name. Enter or a
// double click zaps to the channel and closes; Escape closes. It shows what it is told and hands
// on what is chosen.
class ChannelWindow : public QDialog {
    Q_OBJECT
public:
    explicit ChannelWindow(QWidget* parent = nullptr);
    ~ChannelWindow() override;

    // Shows the window beside the remote, which keeps taking clicks, with the filter empty and
    // focused.
    void present();
    // A word in place of the list: "Loading the channels…", or why there is none.
    void showNote(const QString& text);
    void showBouquets(const QList<Bouquet>& bouquets, int chosen);
    // The chosen bouquet's channels, the one the box shows marked and scrolled to; the note says
    // how many, and how many of them the filter lets through.
    void showChannels(QList<Channel> channels, const QString& currentId);
    void markCurrent(const QString& currentId);

    QComboBox& bouquets() { return *bouquets_; }
    QLineEdit& filter() { return *filter_; }
    QListView& list() { return *list_; }
    ChannelListModel& model() { return *model_; }
    QLabel& note() { return *note_; }

signals:
    void bouquetChosen(int index);
    void zapRequested(const kanalino::Channel& channel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void zapToSelected();
    void showCount();
    void selectRow(int row);

    QComboBox* bouquets_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QListView* list_ = nullptr;
    QLabel* note_ = nullptr;
    ChannelListModel* model_ = nullptr;
    bool placed_ = false;
};

} // namespace kanalino
