#pragma once

#include "discovery/BoxScan.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace kanalino {

// "Find boxes on the network…": runs a scan while it is open and lists the boxes as they come
// in (name, address, kind, model), with a progress bar; "Use" hands the chosen one on, Cancel
// stops the scan at once.
class FinderDialog : public QDialog {
    Q_OBJECT
public:
    // `scan` must outlive this dialog.
    explicit FinderDialog(BoxScan& scan, QWidget* parent = nullptr);

    // Opens the dialog, without blocking, and starts a scan.
    void findBoxes();

    QTreeWidget& rows() { return *rows_; }
    QProgressBar& progress() { return *progress_; }
    QLabel& note() { return *note_; }
    QLabel& announcementsNote() { return *announcements_; }
    QPushButton& useButton() { return *use_; }
    QPushButton& cancelButton() { return *cancel_; }

signals:
    void boxChosen(const FoundBox& box);

protected:
    void done(int result) override;

private:
    void showBox(const FoundBox& found);
    void useSelected();
    void scanEnded();

    BoxScan& scan_;
    QTreeWidget* rows_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* announcements_ = nullptr;
    QPushButton* use_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The words of the kind column: what the kind of that stored name is called.
QString foundKindText(const QString& kindName);

} // namespace kanalino
