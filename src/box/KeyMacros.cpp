/*
 * Plays fixed series of key names on a timer, one step per tick. A runner fetches its step list
 * through a callback on each tick, passes the key to the outlet and calls its finish callback one
 * tick after the last step. The record macro uses that callback to flip the flag that selects its
 * next series.
 */
#include "box/KeyMacros.h"

#include <array>

namespace kanalino {

namespace {

constexpr int kStepIntervalMs = 300;

// A key per step; nullptr: the step only waits.
constexpr std::array<const char*, 7> kStartRecording{"KEY_RED",  "KEY_RED",  "KEY_RIGHT", "KEY_RED",
                                                     "KEY_HOME", "KEY_HOME", "KEY_HOME"};
constexpr std::array<const char*, 3> kStopRecording{"KEY_BLUE", "KEY_RED", "KEY_HOME"};
constexpr std::array<const char*, 3> kScartOn{"KEY_SETUP", "KEY_YELLOW", nullptr};

} // namespace

MacroRunner::MacroRunner(std::function<Steps()> steps, std::function<void(const char*)> send,
                         std::function<void()> finished, QObject* parent)
    : QObject(parent), steps_(std::move(steps)), send_(std::move(send)),
      finished_(std::move(finished)), timer_(this) {
    timer_.setInterval(kStepIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &MacroRunner::performStep);
}

void MacroRunner::start() {
    step_ = 0;
    timer_.start();
}

void MacroRunner::performStep() {
    ++step_;
    const Steps steps = steps_();
    const auto count = static_cast<qint16>(steps.size());
    // step_ counts from 1, so three steps are handled at 300, 600 and 900 ms, and the tick at 1200
    // ms ends the series.
    if (step_ <= count) {
        if (const char* keyName = steps[static_cast<std::size_t>(step_ - 1)])
            send_(keyName);
    } else if (step_ == count + 1) {
        timer_.stop();
        step_ = 0;
        if (finished_)
            finished_();
    }
}

// The flag flips only when a series ends, so the list cannot change midway, and a restarted series
// stays the same one. The lambdas write this->send because plain send is the moved-from parameter.
KeyMacros::KeyMacros(KeyOutlet send, QObject* parent)
    : QObject(parent), send_(std::move(send)),
      record_(
          [this] {
              return recordingOn_ ? MacroRunner::Steps(kStopRecording)
                                  : MacroRunner::Steps(kStartRecording);
          },
          [this](const char* keyName) { this->send(keyName); },
          [this] { recordingOn_ = !recordingOn_; }, this),
      scart_([] { return MacroRunner::Steps(kScartOn); },
             [this](const char* keyName) { this->send(keyName); }, {}, this) {}

void KeyMacros::send(const char* keyName) {
    // A lost key is not retried; the series goes on at the next tick.
    if (send_)
        send_(QString::fromLatin1(keyName), {});
}

} // namespace kanalino
