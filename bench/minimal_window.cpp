// The smallest Qt Widgets program that shows a window the size of the remote: the floor that
// start-up time, memory and idle CPU of Kanalino are measured against. With --text-box it also
// shows one line of text, which makes Qt load its fonts: the floor of any window with text.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    window.setFixedSize(150, 533);
    if (QApplication::arguments().contains(QStringLiteral("--text-box")))
        (new QLineEdit(QStringLiteral("your Message"), &window))->setGeometry(15, 483, 114, 16);
    window.show();
    return QApplication::exec();
}
