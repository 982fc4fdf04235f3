/*
 * Loads the channel window in two steps: the box's bouquets, then the channels of one of them.
 * Each request takes a new number from asked_, and an answer is shown only while its number is the
 * latest. Bouquets are kept by box, whereas channels are asked for at each choice. A change of box
 * starts the loading again if the window is visible.
 */
#include "app/ChannelChooser.h"

#include "app/ChannelWindow.h"
#include "box/BoxLink.h"

namespace kanalino {

ChannelChooser::ChannelChooser(BoxLink& link, QWidget* windowParent, QObject* parent)
    : QObject(parent), link_(link), windowParent_(windowParent) {
    // The list follows the box: its current channel, and another box.
    connect(&link_, &BoxLink::statusChanged, this, [this](const BoxStatus& status) {
        if (window_)
            window_->markCurrent(status.channelId);
    });
    connect(&link_, &BoxLink::boxChanged, this, [this] {
        // Counted up even with the window closed, so that an answer still due from the box before
        // is dropped.
        ++asked_;
        if (window_ && window_->isVisible())
            open();
    });
}

ChannelWindow& ChannelChooser::window() {
    if (!window_) {
        window_ = new ChannelWindow(windowParent_);
        connect(window_, &ChannelWindow::bouquetChosen, this, &ChannelChooser::chooseBouquet);
        connect(window_, &ChannelWindow::zapRequested, &link_,
                [this](const Channel& channel) { link_.zap(channel); });
    }
    return *window_;
}

// The kind is part of the key, so one address used with two kinds keeps two lists. Letter case in
// the address makes no difference.
QString ChannelChooser::boxKey() const {
    return QLatin1String(link_.kind().name) + u'/' + link_.address().toLower();
}

void ChannelChooser::open() {
    ChannelWindow& shown = window();
    shown.showChannels({}, {});
    shown.present();
    // Taken before asking, so that the answer is filed under the box that was asked.
    const QString key = boxKey();
    if (const auto cached = bouquets_.constFind(key); cached != bouquets_.cend())
        return showBouquets(*cached);
    shown.showBouquets({}, -1);
    // Set last, because showChannels() and present() can both write a channel count into the note.
    shown.showNote(tr("Asking the box for its bouquets…"));
    const unsigned ask = ++asked_;
    link_.askBouquets([this, ask, key](const Outcome<QList<Bouquet>>& bouquets) {
        if (ask != asked_ || !window_)
            return;
        if (!bouquets.value)
            return window_->showNote(tr("No channel list: ") + bouquets.failure + u'.');
        // Only an answer with a value is kept, so after a failure the next open() asks again.
        bouquets_.insert(key, *bouquets.value);
        showBouquets(*bouquets.value);
    });
}

void ChannelChooser::showBouquets(const QList<Bouquet>& bouquets) {
    shown_ = bouquets;
    if (bouquets.isEmpty()) {
        window_->showBouquets({}, -1);
        return window_->showNote(tr("The box has no bouquet."));
    }
    // The bouquet of the channel shown, else the one chosen last, else the first.
    const QString current = link_.status().bouquet;
    const QString last = chosen_.value(boxKey());
    int chosen = 0;
    for (int i = 0; i < int(bouquets.size()); ++i) {
        // A match by name ends the search, while a match by id lets it go on: with the last choice
        // at 2 and the current bouquet at 4, 4 wins.
        if (!current.isEmpty() && bouquets[i].name == current) {
            chosen = i;
            break;
        }
        if (bouquets[i].id == last)
            chosen = i;
    }
    window_->showBouquets(bouquets, chosen);
    // Setting the combo box's index from code does not emit activated, so the channels are asked
    // for here.
    chooseBouquet(chosen);
}

void ChannelChooser::chooseBouquet(int index) {
    if (!window_ || index < 0 || index >= int(shown_.size()))
        return;
    const Bouquet bouquet = shown_[index];
    chosen_.insert(boxKey(), bouquet.id);
    window_->showChannels({}, {});
    window_->showNote(tr("Asking the box for the channels of %1…").arg(bouquet.name));
    const unsigned ask = ++asked_;
    link_.askChannels(bouquet, [this, ask](const Outcome<QList<Channel>>& channels) {
        if (ask != asked_ || !window_)
            return;
        if (!channels.value)
            return window_->showNote(tr("No channels: ") + channels.failure + u'.');
        window_->showChannels(*channels.value, link_.status().channelId);
    });
}

} // namespace kanalino
