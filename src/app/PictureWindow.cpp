/*
 * Shows a picture that is asked for again and again while the window is visible, and saves the
 * newest one as PNG. The timer, the Refresh button and showing the window all lead to ask(), which
 * emits pictureWanted and then lets no second request out. Whoever handles that signal must answer
 * with showPicture() or showFailure(); until then asking_ stays set and no further request leaves.
 */
#include "app/PictureWindow.h"

#include "app/PlaceBeside.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kanalino {

PictureWindow::PictureWindow(QWidget* parent) : QDialog(parent), timer_(this) {
    setObjectName(QStringLiteral("pictureWindow"));
    setWindowTitle(tr("TV picture"));
    view_ = new QLabel(this);
    view_->setObjectName(QStringLiteral("picture"));
    view_->setAlignment(Qt::AlignCenter);
    view_->setMinimumSize(320, 180);
    // Without this the pixmap's own size would feed into the layout and keep the window from
    // shrinking below it; the minimum above remains the floor.
    view_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    view_->setAccessibleName(tr("What the television shows"));
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("pictureNote"));
    note_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    refresh_ = buttons->addButton(tr("Refresh"), QDialogButtonBox::ActionRole);
    save_ = buttons->addButton(tr("Save as PNG…"), QDialogButtonBox::ActionRole);
    save_->setEnabled(false);
    buttons->addButton(QDialogButtonBox::Close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addWidget(note_);
    layout->addWidget(buttons);
    resize(672, 460);

    timer_.setInterval(kRefreshMs);
    connect(&timer_, &QTimer::timeout, this, &PictureWindow::ask);
    connect(refresh_, &QPushButton::clicked, this, &PictureWindow::ask);
    connect(save_, &QPushButton::clicked, this, &PictureWindow::saveAs);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void PictureWindow::present() {
    // Beside the remote the first time; later where the person put it.
    if (!placed_) {
        placed_ = true;
        moveBesideParent(*this);
    }
    show();
    raise();
    activateWindow();
}

void PictureWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    timer_.start();
    ask();
}

void PictureWindow::hideEvent(QHideEvent* event) {
    // A request still under way stays marked as such, so its late answer is taken in but does not
    // restart the timer.
    timer_.stop();
    QDialog::hideEvent(event);
}

void PictureWindow::ask() {
    if (asking_ || !isVisible())
        return;
    asking_ = true;
    // Once a picture has arrived the note keeps its text, so it does not flicker at each request.
    note_->setText(picture_.isNull() ? tr("Asking the box for a picture…") : note_->text());
    emit pictureWanted();
}

void PictureWindow::answered() {
    asking_ = false;
    // The next picture a full interval after this one.
    if (isVisible())
        timer_.start();
}

void PictureWindow::showPicture(const QByteArray& encoded) {
    answered();
    // A small file may say it is a huge picture: its size is read first, and one larger than any
    // television's is not decoded.
    QBuffer buffer;
    buffer.setData(encoded);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The product is taken in 64 bits, since 65536 × 65536 would overflow an int. A format that
    // does not tell its size passes here and is left to the decoder.
    if (size.isValid() && qint64(size.width()) * size.height() > kLargestPicture)
        return showFailure(tr("the box sent a picture of %1 × %2, larger than any "
                              "television's")
                               .arg(size.width())
                               .arg(size.height()));
    // Decoded into a local image, so that a failed read leaves the last good picture on view and
    // ready to save.
    QImage image;
    if (!reader.read(&image))
        return showFailure(tr("the box sent something that is no picture"));
    picture_ = image;
    save_->setEnabled(true);
    note_->setText(
        tr("%1 × %2, every %3 s").arg(image.width()).arg(image.height()).arg(kRefreshMs / 1000));
    showScaled();
    emit pictureShown(encoded);
}

void PictureWindow::showFailure(const QString& why) {
    answered();
    note_->setText(tr("No picture: %1.").arg(why));
}

void PictureWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    showScaled();
}

void PictureWindow::showScaled() {
    if (picture_.isNull())
        return;
    // Scaled from the full picture each time, so repeated resizing does not blur it. A 1920 × 1080
    // picture in a 640 × 400 view becomes 640 × 360.
    view_->setPixmap(QPixmap::fromImage(
        picture_.scaled(view_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Writes the picture at its full size, not as scaled for the view. `why` is set only when the
// result is false and must not be null.
bool PictureWindow::save(const QString& path, QString* why) const {
    if (picture_.isNull()) {
        *why = tr("there is no picture yet");
        return false;
    }
    if (!picture_.save(path, "PNG")) {
        *why = tr("%1 cannot be written").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

void PictureWindow::saveAs() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Save the TV picture"),
                                                      QDir::home().filePath(tr("tv-picture.png")),
                                                      tr("PNG pictures (*.png)"));
    if (path.isEmpty())
        return;
    QString why;
    if (!save(path, &why))
        QMessageBox::warning(this, QStringLiteral("Kanalino"), why); // untranslated: the name
}

} // namespace kanalino
