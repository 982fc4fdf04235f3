#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace kanalino {

// Asks whether the TLS certificate a box showed is to be trusted: its SHA-256 fingerprint,
// the one accepted before where it changed, Accept or Refuse. Opened without blocking; the
// decision goes out as a signal.
class CertificateDialog : public QDialog {
    Q_OBJECT
public:
    explicit CertificateDialog(QWidget* parent = nullptr);

    // Shows the dialog for the box at `address`; `pinned` is the fingerprint accepted before,
    // empty for a box's first certificate.
    void ask(const QString& address, const QString& sha256, const QString& pinned);

    QPushButton& acceptButton() { return *accept_; }
    QPushButton& refuseButton() { return *refuse_; }
    QString shownText() const;

signals:
    void certificateAccepted(const QString& address, const QString& sha256);
    void certificateRefused(const QString& address);

private:
    QLabel* question_ = nullptr;
    QLabel* fingerprint_ = nullptr;
    QLabel* before_ = nullptr;
    QPushButton* accept_ = nullptr;
    QPushButton* refuse_ = nullptr;
    QString address_;
    QString sha256_;
};

} // namespace kanalino
