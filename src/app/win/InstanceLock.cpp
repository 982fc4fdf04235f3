#include "app/InstanceLock.h"

#include "platform/win/WinSupport.h"

#include <QCoreApplication>
#include <QDir>

#include <cstddef>
#include <vector>

// The lock is the open file: the holder opens it sharing reading and deletion only, and the
// system closes it with the process that holds it, whatever its id.

namespace kanalino {

namespace {

constexpr int kAttempts = 50;
// A removed file keeps its name while someone still has it open; that is over in moments.
constexpr DWORD kPendingDeletionWaitMs = 10;

HANDLE nativeHandle(qintptr handle) {
    return reinterpret_cast<HANDLE>(handle);
}

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString lastErrorText() {
    return win::systemMessage(GetLastError());
}

QByteArray readAll(HANDLE file) {
    QByteArray bytes(256, Qt::Uninitialized);
    OVERLAPPED from{}; // from the start, whatever the handle's position
    DWORD read = 0;
    if (!ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, &from))
        read = 0;
    bytes.resize(qsizetype(read));
    return bytes;
}

// Opens the lock file at `path` for reading beside its holder, with the rights asked.
win::UniqueHandle openBeside(const QString& path, DWORD access) {
    return win::UniqueHandle(CreateFileW(win::wide(path), access,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool markForDeletion(HANDLE file) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

// Gives the open file another name in the same folder.
bool rename(HANDLE file, const QString& to) {
    const std::wstring name = to.toStdWString();
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = DWORD(name.size() * sizeof(wchar_t));
    std::copy(name.begin(), name.end(), info->FileName);
    return SetFileInformationByHandle(file, FileRenameInfo, info, DWORD(buffer.size()));
}

struct Attempt {
    InstanceLock::Outcome outcome;
    HANDLE file = INVALID_HANDLE_VALUE;
    QString error;
};

// Makes the lock file and holds it, clearing a file that nobody holds any more.
Attempt take(const QString& path, const QByteArray& contents) {
    DWORD lastError = ERROR_SUCCESS;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Made and held in one step: no other copy ever sees it unheld.
        win::UniqueHandle file(CreateFileW(win::wide(path), GENERIC_READ | GENERIC_WRITE | DELETE,
                                           FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) {
            DWORD written = 0;
            if (!WriteFile(file.get(), contents.constData(), DWORD(contents.size()), &written,
                           nullptr) ||
                written != DWORD(contents.size())) {
                const QString error = lastErrorText();
                markForDeletion(file.get());
                return {InstanceLock::Outcome::Failed, INVALID_HANDLE_VALUE, error};
            }
            return {InstanceLock::Outcome::Taken, file.release(), {}};
        }
        lastError = GetLastError();
        if (lastError == ERROR_FILE_EXISTS || lastError == ERROR_ALREADY_EXISTS) {
            // Opened without sharing only when no live process has it open: then the copy that
            // made it has ended, and the file goes when this handle closes.
            win::UniqueHandle leftover(CreateFileW(win::wide(path), DELETE, 0, nullptr,
                                                   OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE,
                                                   nullptr));
            if (leftover)
                continue;
            lastError = GetLastError();
            if (lastError == ERROR_SHARING_VIOLATION)
                return {InstanceLock::Outcome::Held, INVALID_HANDLE_VALUE, {}};
            if (lastError == ERROR_FILE_NOT_FOUND)
                continue;
        }
        if (lastError != ERROR_ACCESS_DENIED)
            break;
        // A lock file being removed, or a folder this user may not write to: the first is
        // over in a moment.
        Sleep(kPendingDeletionWaitMs);
    }
    return {InstanceLock::Outcome::Failed, INVALID_HANDLE_VALUE, win::systemMessage(lastError)};
}

} // namespace

InstanceLock::~InstanceLock() {
    if (handle_ == kNoHandle)
        return;
    // By the handle, not the name: a copy that took the lock over has its own file there.
    markForDeletion(nativeHandle(handle_));
    CloseHandle(nativeHandle(handle_));
}

InstanceLock::Outcome InstanceLock::tryTake() {
    if (isHeld())
        return Outcome::Taken;
    const Attempt attempt =
        take(nativePath(path_), contents(QCoreApplication::applicationPid(), token_));
    if (attempt.outcome == Outcome::Taken)
        handle_ = reinterpret_cast<qintptr>(attempt.file);
    error_ = attempt.error;
    return attempt.outcome;
}

QByteArray InstanceLock::holderToken() const {
    const win::UniqueHandle file = openBeside(nativePath(path_), GENERIC_READ);
    return file ? tokenIn(readAll(file.get())) : QByteArray();
}

InstanceLock::Outcome InstanceLock::takeOver(const QByteArray& token) {
    if (isHeld())
        return Outcome::Taken;
    const QString path = nativePath(path_);
    if (win::UniqueHandle other = openBeside(path, GENERIC_READ | DELETE)) {
        // Renamed rather than removed: a removed file keeps its name for as long as its
        // holder has it open, and no new lock could be made under it. The file goes when its
        // holder ends.
        if (tokenIn(readAll(other.get())) == token &&
            (!rename(other.get(), path + QStringLiteral(".stale-") + QString::fromLatin1(token)) ||
             !markForDeletion(other.get()))) {
            error_ = lastErrorText();
            return Outcome::Failed;
        }
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
        // A holder that shares no deletion (an older copy) keeps its lock.
        error_ = lastErrorText();
        return Outcome::Failed;
    }
    return tryTake();
}

} // namespace kanalino
