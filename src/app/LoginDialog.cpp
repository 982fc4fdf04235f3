/*
 * Asks for a user name and password without blocking and hands the answer on as a signal. The
 * constructor builds one form, and ask() refills it for each question, so the same object can be
 * used again. Both ways out, OK and Cancel, empty the password box.
 */
#include "app/LoginDialog.h"

#include "text/ApplicationTitle.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kanalino {

LoginDialog::LoginDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("loginDialog"));
    setWindowTitle(kApplicationTitle);
    question_ = new QLabel(this);
    question_->setWordWrap(true);
    user_ = new QLineEdit(this);
    user_->setObjectName(QStringLiteral("user"));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("password"));
    password_->setEchoMode(QLineEdit::Password);
    remember_ = new QCheckBox(tr("Remember"), this);
    remember_->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* form = new QFormLayout;
    form->addRow(tr("User name:"), user_);
    form->addRow(tr("Password:"), password_);
    form->addRow(QString(), remember_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question_);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The fields are read and sent before the password box is emptied; the other order would send
    // an empty password. Nothing is checked here, so empty fields go out as they are.
    connect(this, &QDialog::accepted, this, [this] {
        emit credentialsGiven(user_->text(), password_->text(), remember_->isChecked());
        // The password stays nowhere longer than needed.
        password_->clear();
    });
    connect(this, &QDialog::rejected, password_, &QLineEdit::clear);
}

// Focus goes to the first field still to fill: the user box when `user` is empty, otherwise the
// password box.
void LoginDialog::ask(const QString& address, const QString& user) {
    question_->setText(tr("The box %1 asks for a user name and password.").arg(address));
    user_->setText(user);
    password_->clear();
    (user.isEmpty() ? user_ : password_)->setFocus();
    open();
    raise();
    activateWindow();
}

} // namespace kanalino
