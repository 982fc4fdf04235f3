#pragma once

#include "box/LineWriter.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <span>

namespace kanalino {

// One timed series of macro lines: every 300 ms the next step writes its line; the step after
// the last line ends the series. A step without a line only waits.
class MacroRunner : public QObject {
    Q_OBJECT
public:
    using Steps = std::span<const char* const>;

    MacroRunner(std::function<Steps()> steps, std::function<void(const char* text)> write,
                std::function<void()> finished = {}, QObject* parent = nullptr);

    // Starts the series from its first step, also in the middle of a running one.
    void start();
    // One tick: the next step.
    void performStep();

    qint16 step() const { return step_; }
    QTimer& timer() { return timer_; }

private:
    std::function<Steps()> steps_;
    std::function<void(const char*)> write_;
    std::function<void()> finished_;
    QTimer timer_;
    qint16 step_ = 0;
};

// The record and scart macros: timed series of key lines written straight to the connection,
// past the repeat guard and without touching keyboard mode. The record macro alternates between
// a series that starts recording and one that stops it.
class KeyMacros : public QObject {
    Q_OBJECT
public:
    explicit KeyMacros(LineWriter write, QObject* parent = nullptr);

    // The number at the end of every macro line.
    void setTimeout(qint16 timeout) { timeout_ = timeout; }

    void startRecordMacro() { record_.start(); }
    void startScartMacro() { scart_.start(); }

    MacroRunner& record() { return record_; }
    MacroRunner& scart() { return scart_; }
    // Whether the next record series is the one that stops recording.
    bool recordingOn() const { return recordingOn_; }

private:
    void write(const char* text);

    LineWriter write_;
    qint16 timeout_ = 300;
    bool recordingOn_ = false;
    MacroRunner record_;
    MacroRunner scart_;
};

} // namespace kanalino
