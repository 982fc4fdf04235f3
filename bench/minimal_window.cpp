// The smallest Qt Widgets program that shows a window the size of the remote: the floor that
// start-up time, memory and idle CPU of Kanalino are measured against. With --text-box it also
// shows one line of text, which makes Qt load its fonts: the floor of any window with text.
// Built as kanalino-bench-minimal-network it also links Qt Network and listens on a local
// socket before its window appears, as any single-instance program that talks to the network
// does: a reference for what those libraries cost.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#ifdef KANALINO_FLOOR_WITH_NETWORK
#include <QDir>
#include <QLocalServer>
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
#ifdef KANALINO_FLOOR_WITH_NETWORK
    QLocalServer server;
    server.listen(QDir::temp().filePath(
        QStringLiteral("kanalino-floor-%1.socket").arg(QCoreApplication::applicationPid())));
#endif
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    window.setFixedSize(150, 533);
    if (QApplication::arguments().contains(QStringLiteral("--text-box")))
        (new QLineEdit(QStringLiteral("your Message"), &window))->setGeometry(15, 483, 114, 16);
    window.show();
    return QApplication::exec();
}
