/*
 * Searches the top-level windows by title and brings a match to the front. The launcher activates
 * only after a successful search, but the two calls share no state. Activation therefore looks the
 * windows up again, and can fail when a window has closed or changed its title in between.
 */
#include "tools/WindowFinder.h"

#include <QCoreApplication>
#include <vector>

namespace kanalino {

bool findWindowByTitlePrefix(WindowSystem& windows, const QString& prefix, WindowId own,
                             QString* errorDescription) {
    if (errorDescription != nullptr) {
        errorDescription->clear();
    }
    std::vector<WindowId> order;
    if (!windows.listTopLevelWindows(order, errorDescription)) {
        // A listing that fails without a description gets one here, because the caller tells
        // failure from "not found" by the text alone.
        if (errorDescription != nullptr && errorDescription->isEmpty()) {
            *errorDescription =
                QCoreApplication::translate("WindowFinder", "The windows cannot be listed");
        }
        return false;
    }
    for (const WindowId window : order) {
        if (window == own) {
            continue;
        }
        const QString title = windows.title(window);
        if (!title.isEmpty() && title.startsWith(prefix, Qt::CaseSensitive)) {
            return true;
        }
    }
    return false;
}

bool activateWindowByTitle(WindowSystem& windows, const QString& title, QString* errorDescription) {
    const WindowId exact = windows.findByExactTitle(title);
    windows.makeTopmost(exact);
    if (exact != 0 && windows.activate(exact)) {
        return true;
    }
    std::vector<WindowId> order;
    if (windows.listTopLevelWindows(order, nullptr)) {
        for (const WindowId window : order) {
            // The exact match has already refused activation, so it is not tried twice.
            if (window == exact) {
                continue;
            }
            const QString candidate = windows.title(window);
            // A window that refuses activation does not end the walk; the next match is tried.
            if (candidate.startsWith(title, Qt::CaseSensitive) && windows.activate(window)) {
                return true;
            }
        }
    }
    if (errorDescription != nullptr) {
        *errorDescription = QStringLiteral("No window titled \"%1\" can be activated").arg(title);
    }
    return false;
}

} // namespace kanalino
