/*
 * Asks for a box's address in a dialog of two stacked pages, the choices and the address entry.
 * The constructor builds both once; present() shows the dialog and starts it at the choices. A
 * typed address goes through use(), which either explains the fault and stays on the page, or
 * accepts the dialog and emits the address with its kind. A rejection, from whichever way of
 * closing, ends in laterChosen, while settle() closes without it.
 */
#include "app/SetupDialog.h"

#include "app/FinderDialog.h"
#include "app/PlaceBeside.h"
#include "box/BoxKinds.h"
#include "settings/ProfileText.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kanalino {

SetupDialog::SetupDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("setupDialog"));
    setWindowTitle(tr("Set up your box"));

    auto* choices = new QWidget(this);
    auto* question = new QLabel(tr("Kanalino does not know the address of your box yet."), choices);
    question->setWordWrap(true);
    find_ = new QPushButton(tr("Find boxes on the network…"), choices);
    find_->setObjectName(QStringLiteral("findBoxes"));
    enter_ = new QPushButton(tr("Enter the address…"), choices);
    enter_->setObjectName(QStringLiteral("enterAddress"));
    later_ = new QPushButton(tr("Later"), choices);
    later_->setObjectName(QStringLiteral("later"));
    auto* choiceLayout = new QVBoxLayout(choices);
    choiceLayout->setContentsMargins(0, 0, 0, 0);
    choiceLayout->addWidget(question);
    choiceLayout->addWidget(find_);
    choiceLayout->addWidget(enter_);
    choiceLayout->addWidget(later_);
    choiceLayout->addStretch();

    auto* entry = new QWidget(this);
    address_ = new QLineEdit(entry);
    address_->setObjectName(QStringLiteral("setupAddress"));
    address_->setPlaceholderText(tr("192.168.1.20 or a host name"));
    kind_ = new QComboBox(entry);
    kind_->setObjectName(QStringLiteral("setupKind"));
    // The item shows readable words and carries the kind's stored name as its data: present()
    // finds the item by that name and use() hands it on.
    for (const BoxKind* kind : boxKinds())
        kind_->addItem(foundKindText(QString::fromLatin1(kind->name)),
                       QString::fromLatin1(kind->name));
    problem_ = new QLabel(entry);
    problem_->setObjectName(QStringLiteral("addressProblem"));
    problem_->setWordWrap(true);
    // Hidden until use() refuses an address.
    problem_->hide();
    back_ = new QPushButton(tr("Back"), entry);
    use_ = new QPushButton(tr("Use"), entry);
    use_->setObjectName(QStringLiteral("useAddress"));
    auto* form = new QFormLayout;
    form->addRow(tr("Address:"), address_);
    form->addRow(tr("Kind:"), kind_);
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addStretch();
    entryButtons->addWidget(back_);
    entryButtons->addWidget(use_);
    auto* entryLayout = new QVBoxLayout(entry);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    entryLayout->addLayout(form);
    entryLayout->addWidget(problem_);
    entryLayout->addStretch();
    entryLayout->addLayout(entryButtons);

    pages_ = new QStackedWidget(this);
    // The order of adding gives the page numbers the other methods rely on: 0 for the choices, 1
    // for the address entry.
    pages_->addWidget(choices);
    pages_->addWidget(entry);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    setMinimumWidth(360);

    // This only passes the wish on; the dialog itself stays open.
    connect(find_, &QPushButton::clicked, this, &SetupDialog::findRequested);
    connect(enter_, &QPushButton::clicked, this, &SetupDialog::showAddressEntry);
    connect(later_, &QPushButton::clicked, this, &QDialog::reject);
    connect(back_, &QPushButton::clicked, this, &SetupDialog::showChoices);
    connect(use_, &QPushButton::clicked, this, &SetupDialog::use);
    // Escape and a close by the window manager reject the dialog: "Later".
    connect(this, &QDialog::rejected, this, &SetupDialog::laterChosen);
}

// The offered kind is set anew at each call, while an address typed at an earlier showing stays in
// its box.
void SetupDialog::present(const QString& kindName) {
    const int kind = kind_->findData(QString::fromLatin1(boxKindNamed(kindName).name));
    // findData() gives -1 for a name that is not in the list, which becomes 0, the first kind.
    kind_->setCurrentIndex(qMax(kind, 0));
    showChoices();
    // Beside the remote, sized to what it shows, the first time; later where the person put it.
    if (!placed_) {
        placed_ = true;
        adjustSize();
        moveBesideParent(*this);
    }
    show();
    raise();
    activateWindow();
    find_->setFocus();
}

// accept() does not emit rejected, so laterChosen stays silent. A dialog already hidden, as after
// use(), is not accepted a second time.
void SetupDialog::settle() {
    if (isVisible())
        accept();
}

bool SetupDialog::enteringAddress() const {
    return pages_->currentIndex() == 1;
}

void SetupDialog::showChoices() {
    // Enter must not fall to a button on the page that is being hidden.
    use_->setDefault(false);
    pages_->setCurrentIndex(0);
    find_->setFocus();
}

void SetupDialog::showAddressEntry() {
    // The words about an earlier refused try go, but the text typed then stays to be corrected.
    problem_->hide();
    pages_->setCurrentIndex(1);
    // Enter in the address box uses it.
    use_->setDefault(true);
    address_->setFocus();
}

void SetupDialog::use() {
    AddressFault fault = addressFault(address_->text());
    // The close writes the address as DBOXip, and the next start reads back what fits.
    if (fault == AddressFault::None && address_->text().trimmed().size() > profile::kLongestValue)
        fault = AddressFault::TooLong;
    if (fault != AddressFault::None) {
        problem_->setText(faultText(fault));
        problem_->show();
        // Said with the address box too, for a screen reader's user, who stays there.
        address_->setAccessibleDescription(problem_->text());
        address_->setFocus();
        return;
    }
    problem_->hide();
    // Otherwise a screen reader would still read out the fault of an earlier try when the dialog
    // is shown again.
    address_->setAccessibleDescription(QString());
    const QString kind = kind_->currentData().toString();
    // The dialog is hidden before the signal goes out, so a receiver that calls settle() in answer
    // finds nothing left to close.
    accept();
    emit addressGiven(address_->text().trimmed(), kind);
}

QString SetupDialog::faultText(AddressFault fault) {
    // There is no default case, so a compiler that checks enum switches can point out a fault
    // added without words.
    switch (fault) {
    case AddressFault::None:
        break;
    case AddressFault::Empty:
        return tr("Enter the address of the box, such as 192.168.1.20.");
    case AddressFault::WebAddress:
        return tr("Enter the address alone, without http:// or a path: 192.168.1.20, say, or "
                  "https://192.168.1.20 for a box that speaks HTTPS.");
    case AddressFault::Blank:
        return tr("An address has no spaces in it.");
    case AddressFault::Port:
        return tr("Enter the address without a port: Kanalino reaches the box on its own ports.");
    case AddressFault::TooLong:
        // The number comes from the same constant use() checks against, so the words and the limit
        // agree.
        return tr("That is too long for an address: at most %1 characters.")
            .arg(profile::kLongestValue);
    case AddressFault::Malformed:
        return tr("That is neither an IP address (four numbers, such as 192.168.1.20) nor a "
                  "host name.");
    }
    return {};
}

} // namespace kanalino
