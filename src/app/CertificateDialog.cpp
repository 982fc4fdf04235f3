/*
 * Asks one question at a time about a box's certificate and sends the answer out as a signal. The
 * widgets are built once, and ask() fills them anew for each question, so a single dialog serves
 * first certificates and changed ones. The address and fingerprint of the latest ask() are kept,
 * and the signals carry these, not the text on the labels.
 */
#include "app/CertificateDialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kanalino {

namespace {

// A fingerprint of 32 bytes in two lines of 16, so that a person can compare it piece by piece.
QString inTwoLines(const QString& sha256) {
    // Three characters for each byte, two digits and a separator, so a half takes 48. A
    // fingerprint of 95 characters becomes 47, a line break in place of the middle separator, and
    // 47 more. A text of 48 or fewer stays on one line.
    constexpr qsizetype kHalf = 16 * 3;
    return sha256.size() > kHalf ? sha256.left(kHalf - 1) + u'\n' + sha256.mid(kHalf) : sha256;
}

// The fixed font keeps the bytes of the two fingerprints in the same columns, one above the other.
QLabel* fingerprintLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

} // namespace

CertificateDialog::CertificateDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("certificateDialog"));
    // A title of its own: the person sees what the question is about, a test finds it.
    setWindowTitle(tr("The box's certificate"));
    question_ = new QLabel(this);
    question_->setWordWrap(true);
    fingerprint_ = fingerprintLabel(this, QStringLiteral("fingerprint"));
    before_ = fingerprintLabel(this, QStringLiteral("fingerprintBefore"));
    before_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    accept_ = buttons->addButton(tr("&Accept"), QDialogButtonBox::AcceptRole);
    refuse_ = buttons->addButton(tr("&Refuse"), QDialogButtonBox::RejectRole);
    // Trust is the person's deliberate choice, never Enter's.
    refuse_->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question_);
    layout->addWidget(fingerprint_);
    layout->addWidget(before_);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Escape and closing the window end in reject() too, so they count as a refusal.
    connect(this, &QDialog::accepted, this,
            [this] { emit certificateAccepted(address_, sha256_); });
    connect(this, &QDialog::rejected, this, [this] { emit certificateRefused(address_); });
}

void CertificateDialog::ask(const QString& address, const QString& sha256, const QString& pinned) {
    address_ = address;
    sha256_ = sha256;
    if (pinned.isEmpty()) {
        question_->setText(tr("The box %1 shows a certificate not accepted before. Accept it only "
                              "if its SHA-256 fingerprint is the one the box itself shows:")
                               .arg(address));
        // shownText() reads this label even while it is hidden, so an earlier question's
        // fingerprint must go from it.
        before_->clear();
        before_->hide();
    } else {
        question_->setText(tr("The box %1 shows another certificate than the one accepted "
                              "before: someone may stand between Kanalino and the box. Nothing "
                              "goes to it until you accept the new one. Its SHA-256 fingerprint:")
                               .arg(address));
        before_->setText(tr("Accepted before:") + u'\n' + inTwoLines(pinned));
        before_->show();
    }
    fingerprint_->setText(inTwoLines(sha256));
    // The focus may still be on Accept from the question before, where Enter would press it.
    refuse_->setFocus();
    // open() returns at once; the two calls below bring forward a dialog that was already open.
    open();
    raise();
    activateWindow();
}

QString CertificateDialog::shownText() const {
    return question_->text() + u'\n' + fingerprint_->text() + u'\n' + before_->text();
}

} // namespace kanalino
