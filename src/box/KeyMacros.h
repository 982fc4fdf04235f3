#pragma once

#include "box/KeySender.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <span>

namespace kanalino {

// One timed series of macro keys: every 300 ms the next step sends its key; the step after the
// last key ends the series. A step without a key only waits.
class MacroRunner : public QObject {
    Q_OBJECT
public:
    using Steps = std::span<const char* const>;

    MacroRunner(std::function<Steps()> steps, std::function<void(const char* keyName)> send,
                std::function<void()> finished = {}, QObject* parent = nullptr);

    // Starts the series from its first step, also in the middle of a running one.
    void start();
    // One tick: the next step.
    void performStep();

    qint16 step() const { return step_; }
    bool running() const { return timer_.isActive(); }

private:
    friend class TestAccess;

    std::function<Steps()> steps_;
    std::function<void(const char*)> send_;
    std::function<void()> finished_;
    QTimer timer_;
    qint16 step_ = 0;
};

// The record and scart macros: timed series of keys sent straight to the box, past the repeat
// guard and without touching keyboard mode. The record macro alternates between a series that
// starts recording and one that stops it.
class KeyMacros : public QObject {
    Q_OBJECT
public:
    // `send` is given each step's key.
    explicit KeyMacros(KeyOutlet send, QObject* parent = nullptr);

    void startRecordMacro() { record_.start(); }
    void startScartMacro() { scart_.start(); }

    // Whether the next record series is the one that stops recording.
    bool recordingOn() const { return recordingOn_; }

private:
    friend class TestAccess;

    void send(const char* keyName);

    KeyOutlet send_;
    bool recordingOn_ = false;
    MacroRunner record_;
    MacroRunner scart_;
};

} // namespace kanalino
