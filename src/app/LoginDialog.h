#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kanalino {

// Asks for the user name and password of a box that answered "401": the password masked,
// "Remember" on unless unchecked. Opened without blocking; what is given goes out as a signal.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoginDialog(QWidget* parent = nullptr);

    // Shows the dialog for the box at `address`, the user name filled in, the password empty.
    void ask(const QString& address, const QString& user);

    QLineEdit& userBox() { return *user_; }
    QLineEdit& passwordBox() { return *password_; }
    QCheckBox& rememberBox() { return *remember_; }

signals:
    void credentialsGiven(const QString& user, const QString& password, bool remember);

private:
    QLabel* question_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* remember_ = nullptr;
};

} // namespace kanalino
