#pragma once

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QString>
#include <QTimer>

class QLabel;
class QPushButton;

namespace kanalino {

// "TV picture…": what the television shows, scaled to fit, asked for when the window opens and
// every 5 s while it is open and shown; Refresh asks now, "Save as PNG…" keeps it. It shows what
// it is told and says when it wants a new picture.
class PictureWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 5000;
    // The most pixels a picture may have: 8K, and then some.
    static constexpr qint64 kLargestPicture = 8192LL * 8192;

    explicit PictureWindow(QWidget* parent = nullptr);

    // Shows the window beside the remote, which keeps taking clicks, and asks for a picture.
    void present();
    // The box's picture as it sent it (JPEG, PNG); one that does not decode says so.
    void showPicture(const QByteArray& encoded);
    void showFailure(const QString& why);
    // Saves the picture shown; false, with why, when there is none or it cannot be written.
    bool save(const QString& path, QString* why) const;

    const QImage& picture() const { return picture_; }
    QLabel& view() { return *view_; }
    QLabel& note() { return *note_; }
    QPushButton& refreshButton() { return *refresh_; }
    QPushButton& saveButton() { return *save_; }

signals:
    // A new picture is wanted; the next waits for its answer.
    void pictureWanted();
    // A picture was shown, as the box encoded it.
    void pictureShown(const QByteArray& encoded);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TestAccess;

    void ask();
    void answered();
    void showScaled();
    void saveAs();

    QLabel* view_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QPushButton* save_ = nullptr;
    QImage picture_;
    QTimer timer_;
    bool asking_ = false;
    bool placed_ = false;
};

} // namespace kanalino
