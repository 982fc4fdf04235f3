/*
 * Shows the boxes a network scan finds and hands on the one the user picks. Opening the dialog
 * clears what the last scan left and starts a new one; the scan's signals then add rows, move the
 * bar and set the closing note. The rows hold only texts and an address, and the address leads
 * back to the full entry in the scan's own list when a box is chosen. However the dialog is
 * closed, the scan is cancelled.
 */
#include "app/FinderDialog.h"

#include "box/BoxKinds.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kanalino {

namespace {

// The order matches the header labels. The model has to stay last: it takes the leftover width,
// and the columns before it are fitted to their contents.
enum Column { NameColumn, AddressColumn, KindColumn, ModelColumn };

// Holds the address that identifies a row, apart from the text shown in the same column.
constexpr int kAddressRole = Qt::UserRole;

} // namespace

// Looks in the context of the box kinds, where the dialog's own tr() would not.
QString foundKindText(const QString& kindName) {
    return QCoreApplication::translate("BoxKinds", boxKindNamed(kindName).shownName);
}

// The scan belongs to the caller and must outlive the dialog. Its signals are connected once,
// here, so opening the dialog again does not handle a box twice.
FinderDialog::FinderDialog(BoxScan& scan, QWidget* parent) : QDialog(parent), scan_(scan) {
    setObjectName(QStringLiteral("finderDialog"));
    setWindowTitle(tr("Find boxes on the network"));
    note_ = new QLabel(this);
    note_->setWordWrap(true);
    rows_ = new QTreeWidget(this);
    rows_->setObjectName(QStringLiteral("foundBoxes"));
    rows_->setHeaderLabels({tr("Name"), tr("Address"), tr("Kind"), tr("Model")});
    rows_->setRootIsDecorated(false);
    rows_->setUniformRowHeights(true);
    rows_->setSortingEnabled(false);
    rows_->header()->setStretchLastSection(true);
    rows_->setMinimumSize(460, 140);
    progress_ = new QProgressBar(this);
    progress_->setTextVisible(false);
    announcements_ = new QLabel(this);
    announcements_->setWordWrap(true);
    announcements_->hide();
    auto* buttons = new QDialogButtonBox(this);
    use_ = buttons->addButton(tr("Use"), QDialogButtonBox::AcceptRole);
    use_->setEnabled(false);
    cancel_ = buttons->addButton(QDialogButtonBox::Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note_);
    layout->addWidget(rows_);
    layout->addWidget(progress_);
    layout->addWidget(announcements_);
    layout->addWidget(buttons);

    connect(use_, &QPushButton::clicked, this, &FinderDialog::useSelected);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Clearing the rows or the selection disables the button again.
    connect(rows_, &QTreeWidget::itemSelectionChanged, this,
            [this] { use_->setEnabled(!rows_->selectedItems().isEmpty()); });
    connect(rows_, &QTreeWidget::itemActivated, this, &FinderDialog::useSelected);

    connect(&scan_, &BoxScan::boxFound, this, &FinderDialog::showBox);
    connect(&scan_, &BoxScan::progressed, this, [this](int done, int total) {
        // A range of 0 to 0 would turn the bar into a moving busy sign, so a total of 0 is taken
        // as 1.
        progress_->setRange(0, qMax(total, 1));
        progress_->setValue(done);
    });
    connect(&scan_, &BoxScan::announcementsUnavailable, this, [this](const QString& reason) {
        announcements_->setText(tr("Announced boxes are not looked for: %1.").arg(reason));
        announcements_->show();
    });
    connect(&scan_, &BoxScan::finished, this, &FinderDialog::scanEnded);
}

// The dialog is used again for each search, so every widget goes back to its first state. The scan
// starts last: a signal it sends while starting then meets an empty, visible list.
void FinderDialog::findBoxes() {
    rows_->clear();
    use_->setEnabled(false);
    announcements_->hide();
    cancel_->setText(tr("Cancel"));
    note_->setText(tr("Looking for boxes on the local network…"));
    progress_->setRange(0, 1);
    progress_->setValue(0);
    open();
    raise();
    activateWindow();
    scan_.start();
}

// The scan may report an address again, say with a better name; the row with that address is then
// updated instead of a second one being added.
void FinderDialog::showBox(const FoundBox& found) {
    const BoxIdentity& box = found.box;
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < rows_->topLevelItemCount() && !row; ++i) {
        if (rows_->topLevelItem(i)->data(AddressColumn, kAddressRole).toString() == box.address)
            row = rows_->topLevelItem(i);
    }
    if (!row) {
        row = new QTreeWidgetItem(rows_);
        row->setData(AddressColumn, kAddressRole, box.address);
        // Selecting the first row enables "Use" through the selection signal; later boxes leave
        // the user's choice alone.
        if (rows_->topLevelItemCount() == 1)
            rows_->setCurrentItem(row);
    }
    row->setText(NameColumn, box.shownName());
    row->setText(AddressColumn, box.address);
    row->setText(KindColumn, foundKindText(box.kind));
    row->setText(ModelColumn, found.model);
    for (int column = 0; column < ModelColumn; ++column)
        rows_->resizeColumnToContents(column);
}

// Reached from the button and from activating a row. An address that is no longer in the scan's
// list does nothing, and the dialog stays open.
void FinderDialog::useSelected() {
    const QList<QTreeWidgetItem*> selected = rows_->selectedItems();
    if (selected.isEmpty())
        return;
    const QString address = selected.first()->data(AddressColumn, kAddressRole).toString();
    for (const FoundBox& found : scan_.found()) {
        if (found.box.address == address) {
            // A copy: what is chosen may start another scan, which clears the list `found` is
            // in.
            const FoundBox chosen = found; // NOLINT(performance-unnecessary-copy-initialization)
            // Closes first, so the dialog is gone and its scan cancelled by the time a receiver
            // acts on the box.
            accept();
            emit boxChosen(chosen);
            return;
        }
    }
}

void FinderDialog::scanEnded() {
    // Fills the bar whatever the last progress was.
    progress_->setRange(0, 1);
    progress_->setValue(1);
    cancel_->setText(tr("Close"));
    const qsizetype count = scan_.found().size();
    note_->setText(count == 0   ? tr("No box answered.")
                   : count == 1 ? tr("One box found.")
                                : tr("%n boxes found.", nullptr, static_cast<int>(count)));
}

// accept() and reject() both end up here, which makes it the one place to stop the scan.
void FinderDialog::done(int result) {
    // Closing the dialog, by any button or key, stops the scan at once.
    scan_.cancel();
    QDialog::done(result);
}

} // namespace kanalino
