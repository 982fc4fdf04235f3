/*
 * Plays fixed series of box commands, one step per timer tick. MacroRunner counts the ticks and
 * fetches the steps through a callback; KeyMacros supplies the series and turns each text into a
 * full line for its writer. One flag, flipped when a recording series ends, picks between starting
 * and stopping.
 */
#include "box/KeyMacros.h"

#include "box/KeyLine.h"

#include <array>

namespace kanalino {

namespace {

constexpr int kStepIntervalMs = 300;

// A line per step, as typed on the box's shell; nullptr: the step only waits.
constexpr std::array<const char*, 7> kStartRecording{
    "rcsim KEY_RED",  "rcsim KEY_RED",  "rcsim KEY_RIGHT", "rcsim KEY_RED",
    "rcsim KEY_HOME", "rcsim KEY_HOME", "rcsim KEY_HOME"};
constexpr std::array<const char*, 3> kStopRecording{"rcsim KEY_BLUE", "rcsim KEY_RED",
                                                    "rcsim KEY_HOME"};
constexpr std::array<const char*, 3> kScartOn{"rcsim KEY_SETUP", "rcsim KEY_YELLOW", nullptr};

} // namespace

MacroRunner::MacroRunner(std::function<Steps()> steps, std::function<void(const char*)> write,
                         std::function<void()> finished, QObject* parent)
    : QObject(parent), steps_(std::move(steps)), write_(std::move(write)),
      finished_(std::move(finished)), timer_(this) {
    timer_.setInterval(kStepIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &MacroRunner::performStep);
}

// The first step comes one interval later, not at once. Starting again during a series begins it
// anew from the first step.
void MacroRunner::start() {
    step_ = 0;
    timer_.start();
}

// The tick after the last step ends the series, so that step gets its full interval too: with 7
// steps, they run at 300 to 2100 ms and finished_ at 2400 ms.
void MacroRunner::performStep() {
    ++step_;
    // Fetched anew at each tick, so the series must stay the same until finished_ runs;
    // recordingOn_ changes only there.
    const Steps steps = steps_();
    const auto count = static_cast<qint16>(steps.size());
    if (step_ <= count) {
        if (const char* text = steps[static_cast<std::size_t>(step_ - 1)])
            write_(text);
    } else if (step_ == count + 1) {
        timer_.stop();
        step_ = 0;
        if (finished_)
            finished_();
    }
}

KeyMacros::KeyMacros(LineWriter write, QObject* parent)
    : QObject(parent), write_(std::move(write)),
      record_(
          [this] {
              return recordingOn_ ? MacroRunner::Steps(kStopRecording)
                                  : MacroRunner::Steps(kStartRecording);
          },
          [this](const char* text) { this->write(text); }, [this] { recordingOn_ = !recordingOn_; },
          this),
      scart_([] { return MacroRunner::Steps(kScartOn); },
             [this](const char* text) { this->write(text); }, {}, this) {}

void KeyMacros::write(const char* text) {
    // A lost line is not retried; the series goes on at the next tick.
    if (write_)
        write_(macroLine(QString::fromLatin1(text), timeout_));
}

} // namespace kanalino
