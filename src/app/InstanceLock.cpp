#include "app/InstanceLock.h"

#include <QList>
#include <QRandomGenerator>

#include <algorithm>

namespace kanalino {

namespace {

// Sixteen hex digits: the socket named after it must fit a Unix socket address.
QByteArray newToken() {
    return QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0');
}

} // namespace

InstanceLock::InstanceLock(const QString& path) : path_(path), token_(newToken()) {}

QByteArray InstanceLock::contents(qint64 processId, const QByteArray& token) {
    return QByteArray::number(processId) + '\n' + token + '\n';
}

QByteArray InstanceLock::tokenIn(const QByteArray& contents) {
    const QList<QByteArray> lines = contents.split('\n');
    // A file still being written has no complete second line yet.
    if (lines.size() < 3)
        return {};
    // Only a token of ours: it names a socket, so nothing else may come through.
    const QByteArray& token = lines[1];
    const bool hex = !token.isEmpty() && token.size() <= 32 &&
                     std::all_of(token.begin(), token.end(), [](char c) {
                         return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                     });
    return hex ? token : QByteArray();
}

} // namespace kanalino
