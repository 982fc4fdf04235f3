#include "platform/win/WinProgramStarter.h"

#include "platform/StartFailure.h"
#include "platform/win/WinSupport.h"

#include <shellapi.h>

namespace kanalino {

namespace {

// The shell would open a folder in Explorer; a tool path that names one is a missing program,
// not a request to browse.
bool namesFolder(const QString& command) {
    const DWORD attributes = GetFileAttributesW(win::wide(command));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

bool WinProgramStarter::start(const QString& command, StartWindow state,
                              QString* errorDescription) {
    if (const auto refusal = refusalAtSight(command)) {
        return refuseStart(errorDescription, *refusal, command);
    }
    if (namesFolder(command)) {
        return refuseStart(errorDescription, StartFailure::Folder, command);
    }

    const win::ComApartment com;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // No shell error boxes (the caller reports the failure itself); the started process is
    // handed back so that it may take the foreground. NOASYNC: the start is complete when the
    // call returns, so a failure is known here.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpFile = win::wide(command);
    info.lpParameters = nullptr;
    info.nShow = state == StartWindow::Maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;

    BOOL started = FALSE;
    DWORD error = 0;
    {
        // Keyboard mode starts tools while another program has the foreground; sharing its
        // input lets the new program's window come up in front with the focus, as asked.
        const win::ForegroundInputAttachment attachment;
        started = ShellExecuteExW(&info);
        error = started ? 0 : GetLastError();
        const win::UniqueHandle process(info.hProcess);
        if (started && process) {
            AllowSetForegroundWindow(GetProcessId(process.get()));
        }
    }
    if (!started) {
        const QString message = error != 0 ? win::systemMessage(error) : QString();
        return refuseStart(errorDescription,
                           message.isEmpty() ? startFailureText(StartFailure::NotStarted, command)
                                             : QStringLiteral("%1: %2").arg(command, message));
    }
    return true;
}

} // namespace kanalino
