/*
 * Shows an error in a modal box and returns only once the user closes it.
 */
#include "app/MessageBoxReporter.h"

#include <QMessageBox>

namespace kanalino {

void MessageBoxReporter::report(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
    box.exec();
}

} // namespace kanalino
