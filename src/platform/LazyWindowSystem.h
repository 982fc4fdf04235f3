#pragma once

#include "platform/WindowSystem.h"

#include <functional>
#include <memory>

namespace kanalino {

// A window system made at its first use: the X11 one opens a display connection of its own
// and asks for a dozen atoms, which the first frame does not need; only a tool brought forward
// or a second copy asking for the window does.
class LazyWindowSystem final : public WindowSystem {
public:
    using Factory = std::function<std::unique_ptr<WindowSystem>()>;
    explicit LazyWindowSystem(Factory make) : make_(std::move(make)) {}

    bool listTopLevelWindows(std::vector<WindowId>& windows, QString* errorDescription) override {
        return real().listTopLevelWindows(windows, errorDescription);
    }
    QString title(WindowId window) override { return real().title(window); }
    WindowId findByExactTitle(const QString& title) override {
        return real().findByExactTitle(title);
    }
    void makeTopmost(WindowId window) override { real().makeTopmost(window); }
    bool activate(WindowId window) override { return real().activate(window); }

private:
    WindowSystem& real() {
        if (!real_)
            real_ = make_();
        return *real_;
    }

    Factory make_;
    std::unique_ptr<WindowSystem> real_;
};

} // namespace kanalino
