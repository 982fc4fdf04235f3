/*
 * Shows the lists it is handed and turns the person's choices into signals; it asks the box for
 * nothing itself. The filter keeps the keyboard focus: typing narrows the model, the arrow and
 * page keys move the list's selection, and Enter zaps to the selected row. After each reset of the
 * model a row is selected anew, because the reset clears the selection. The note below the list is
 * shared by the channel count and the caller's messages, and the last one written stays.
 */
#include "app/ChannelWindow.h"

#include "app/ChannelListModel.h"
#include "app/PlaceBeside.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace kanalino {

namespace {

// A channel's row: its number and name, below them what is on now over a thin bar for how far
// it has run.
class ChannelDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style draws the row's background and selection first, then the texts and the bar are
    // painted over it. Their places are reckoned downwards from the top of the row and have to fit
    // the height that sizeHint() gives.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        // Without this the style would draw the model's display text beneath the texts painted
        // here.
        item.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        // The view uses the same painter for the other rows, so the font and pen changed below
        // must be put back.
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorRole textRole = selected ? QPalette::HighlightedText : QPalette::Text;
        painter->setPen(option.palette.color(QPalette::Active, textRole));
        const QRect area = option.rect.adjusted(6, 2, -6, -4);
        const int line = option.fontMetrics.height();
        // Room for five digits. Numbers are set flush right in it, so that the names begin in one
        // column whatever the number's length.
        const int numberWidth = option.fontMetrics.horizontalAdvance(QStringLiteral("00000"));
        // initStyleOption() has put the model's font in here, which is bold for the channel the
        // box shows.
        QFont font = item.font;
        painter->setFont(font);
        const QRect top(area.left(), area.top(), area.width(), line);
        painter->drawText(top.adjusted(0, 0, -(area.width() - numberWidth), 0),
                          Qt::AlignRight | Qt::AlignVCenter,
                          index.data(ChannelListModel::NumberRole).toString());
        const QRect nameRect = top.adjusted(numberWidth + 8, 0, 0, 0);
        painter->drawText(
            nameRect, Qt::AlignLeft | Qt::AlignVCenter,
            option.fontMetrics.elidedText(index.data(ChannelListModel::NameRole).toString(),
                                          Qt::ElideRight, nameRect.width()));
        const QString title = index.data(ChannelListModel::NowTitleRole).toString();
        const QRect below(nameRect.left(), top.bottom() + 1, nameRect.width(), line);
        if (!title.isEmpty()) {
            font.setBold(false);
            font.setPointSizeF(font.pointSizeF() * 0.9);
            painter->setFont(font);
            // Derived from the name's pen, so the title is dimmed to suit a selected row as well
            // as a plain one.
            QColor dim = painter->pen().color();
            dim.setAlphaF(0.7);
            painter->setPen(dim);
            painter->drawText(below, Qt::AlignLeft | Qt::AlignVCenter,
                              QFontMetrics(font).elidedText(title, Qt::ElideRight, below.width()));
        }
        const double progress = index.data(ChannelListModel::ProgressRole).toDouble();
        // At 0 only the empty track is drawn; at 0.25 a track of 200 pixels is filled for 50.
        if (progress >= 0) {
            const QRect bar(below.left(), below.bottom() + 1, below.width(), 2);
            painter->fillRect(bar, option.palette.color(QPalette::Mid));
            // A selected row commonly has the highlight colour as its background, so the bar is
            // darkened there to stay visible. A factor of 100 leaves the colour as it is.
            painter->fillRect(
                QRect(bar.left(), bar.top(), int(bar.width() * progress), 2),
                option.palette.color(QPalette::Highlight).darker(selected ? 150 : 100));
        }
        painter->restore();
    }

    // Two lines and 8 pixels: 2 above, 2 for the bar and 4 below. With a line of 16 the row is 40
    // high: the name starts at 2, the title at 18, the bar at 34. A change to the offsets in
    // paint() needs one here.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {200, 2 * option.fontMetrics.height() + 8};
    }
};

} // namespace

ChannelWindow::ChannelWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("channelWindow"));
    setWindowTitle(tr("Channels"));
    bouquets_ = new QComboBox(this);
    bouquets_->setObjectName(QStringLiteral("bouquets"));
    bouquets_->setAccessibleName(tr("Bouquet"));
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("channelFilter"));
    filter_->setPlaceholderText(tr("Type to filter by name"));
    filter_->setAccessibleName(tr("Filter"));
    filter_->setClearButtonEnabled(true);
    model_ = new ChannelListModel(this);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("channels"));
    list_->setAccessibleName(tr("Channels"));
    list_->setModel(model_);
    list_->setItemDelegate(new ChannelDelegate(list_));
    // Lets the view measure one row for all; it holds because sizeHint() depends on the font
    // metrics alone and not on the row.
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setMinimumSize(320, 360);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("channelNote"));
    note_->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bouquets_);
    layout->addWidget(filter_);
    layout->addWidget(list_);
    layout->addWidget(note_);

    // activated comes from the person's choice only, so filling the combo box in showBouquets()
    // requests no channels.
    connect(bouquets_, &QComboBox::activated, this, &ChannelWindow::bouquetChosen);
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_->setFilter(text);
        const int current = model_->currentRow();
        // Where the current channel is filtered out, the first match is selected, so that Enter
        // has a target.
        selectRow(current >= 0 ? current : 0);
        showCount();
    });
    connect(filter_, &QLineEdit::returnPressed, this, &ChannelWindow::zapToSelected);
    connect(list_, &QListView::activated, this, &ChannelWindow::zapToSelected);
    filter_->installEventFilter(this);
}

ChannelWindow::~ChannelWindow() = default;

void ChannelWindow::present() {
    // Beside the remote the first time; later where the person put it.
    if (!placed_) {
        placed_ = true;
        moveBesideParent(*this);
    }
    // Each opening starts unfiltered. If there was text, this also runs the textChanged handler,
    // which rewrites the note, so a caller's own note must be set after present().
    filter_->clear();
    show();
    raise();
    activateWindow();
    filter_->setFocus();
}

void ChannelWindow::showNote(const QString& text) {
    note_->setText(text);
}

// The entries keep the order of `bouquets`, since bouquetChosen hands back a plain index into it.
// A `chosen` of -1 leaves none selected.
void ChannelWindow::showBouquets(const QList<Bouquet>& bouquets, int chosen) {
    bouquets_->clear();
    for (const Bouquet& bouquet : bouquets)
        bouquets_->addItem(bouquet.name);
    bouquets_->setCurrentIndex(chosen);
}

// The filter stays in force for the new channels. The count replaces whatever the note said, so a
// message for an empty list has to follow this call.
void ChannelWindow::showChannels(QList<Channel> channels, const QString& currentId) {
    model_->setChannels(std::move(channels), currentId);
    showCount();
    const int current = model_->currentRow();
    selectRow(current >= 0 ? current : 0);
    if (current >= 0)
        list_->scrollTo(model_->index(current), QAbstractItemView::PositionAtCenter);
}

void ChannelWindow::showCount() {
    const int all = model_->allChannels();
    const int shown = model_->rowCount();
    // With 7 of 120 channels matching, the note says "7 of 120 channels."; %n takes the full
    // number, which also decides the plural form.
    if (shown == all)
        note_->setText(all == 0   ? tr("The bouquet has no channel.")
                       : all == 1 ? tr("One channel.")
                                  : tr("%n channels.", nullptr, all));
    else
        note_->setText(tr("%1 of %n channels.", nullptr, all).arg(shown));
}

void ChannelWindow::markCurrent(const QString& currentId) {
    // Only the bold mark moves. The selection stays where the person left it, even when the box
    // changes channel meanwhile.
    model_->setCurrent(currentId);
}

void ChannelWindow::selectRow(int row) {
    // Callers may pass row 0 without checking, also when nothing is listed.
    if (row < 0 || row >= model_->rowCount())
        return;
    list_->setCurrentIndex(model_->index(row));
}

void ChannelWindow::zapToSelected() {
    const Channel* channel = model_->channelAt(list_->currentIndex().row());
    // With no row selected the index's row is -1, for which the model gives no channel, and the
    // window stays open.
    if (!channel)
        return;
    const Channel chosen = *channel; // the list may change once it is handed on
    accept();
    emit zapRequested(chosen);
}

bool ChannelWindow::eventFilter(QObject* watched, QEvent* event) {
    // The arrow keys in the filter move through the list, which keeps the filter's focus.
    if (watched == filter_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int step = key->key() == Qt::Key_Down       ? 1
                         : key->key() == Qt::Key_Up       ? -1
                         : key->key() == Qt::Key_PageDown ? 10
                         : key->key() == Qt::Key_PageUp   ? -10
                                                          : 0;
        if (step != 0) {
            // The step is held within the list: Page Up from row 3 gives -7 and lands on 0, and
            // Page Down from row 20 of 25 lands on 24.
            const int row = qBound(0, list_->currentIndex().row() + step, model_->rowCount() - 1);
            selectRow(row);
            // The key ends here and does not reach the line edit; other keys go on to it as
            // typing.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kanalino
