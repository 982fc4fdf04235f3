#pragma once

#include "box/BoxAddress.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace kanalino {

// "Set up your box", for a start that knows no box: it offers the finder, an address typed in
// with the box's kind, or "Later" (also Escape and a close). A window of its own beside the
// remote, which keeps taking clicks; it stays when the remote goes to the notification area.
// An address that cannot be one gets a word and is not taken.
class SetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit SetupDialog(QWidget* parent = nullptr);

    // Shows the choices, the first with the focus; `kindName` is the kind offered for an
    // address typed in (as BoxKind= stores it).
    void present(const QString& kindName);
    // The box is set up, whichever way: the dialog goes without "Later".
    void settle();

    // Why `fault` keeps a typed address from being taken, in words; empty for None.
    static QString faultText(AddressFault fault);

    QPushButton& findButton() { return *find_; }
    QPushButton& enterButton() { return *enter_; }
    QPushButton& laterButton() { return *later_; }
    QLineEdit& addressBox() { return *address_; }
    QComboBox& kindBox() { return *kind_; }
    QLabel& problem() { return *problem_; }
    QPushButton& useButton() { return *use_; }
    QPushButton& backButton() { return *back_; }
    // Whether the address and kind are shown rather than the choices.
    bool enteringAddress() const;

signals:
    void findRequested();
    // A well-formed address (blanks around it left out) and the kind's stored name.
    void addressGiven(const QString& address, const QString& kindName);
    void laterChosen();

private:
    void showChoices();
    void showAddressEntry();
    void use();

    QStackedWidget* pages_ = nullptr;
    QPushButton* find_ = nullptr;
    QPushButton* enter_ = nullptr;
    QPushButton* later_ = nullptr;
    QLineEdit* address_ = nullptr;
    QComboBox* kind_ = nullptr;
    QLabel* problem_ = nullptr;
    QPushButton* use_ = nullptr;
    QPushButton* back_ = nullptr;
    bool placed_ = false;
};

} // namespace kanalino
