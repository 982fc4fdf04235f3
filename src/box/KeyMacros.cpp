#include "box/KeyMacros.h"

#include "box/KeyLine.h"

namespace kanalino {

namespace {
constexpr int kMacroInterval = 300;
constexpr qint16 kSet = -1;
constexpr qint16 kClear = 0;
} // namespace

KeyMacros::KeyMacros(LineWriter write, QObject* parent)
    : QObject(parent), write_(std::move(write)), tRec_(this), tScart_(this) {
    tRec_.setInterval(kMacroInterval);
    tScart_.setInterval(kMacroInterval);
    connect(&tRec_, &QTimer::timeout, this, &KeyMacros::T_REC_Timer);
    connect(&tScart_, &QTimer::timeout, this, &KeyMacros::T_ScarT_Timer);
}

void KeyMacros::SetTimeouT(qint16 timeout) {
    timeout_ = timeout;
}

void KeyMacros::BUT_RECORD_Click() {
    recordStep_ = 0;
    tRec_.start();
}

void KeyMacros::BUT_Scart_Click() {
    scartStep_ = 0;
    tScart_.start();
}

void KeyMacros::T_REC_Timer() {
    ++recordStep_;
    if (recordingOn_ == kClear) {
        switch (recordStep_) {
        case 1:
        case 2:
        case 4:
            Write("rcsim KEY_RED");
            break;
        case 3:
            Write("rcsim KEY_RIGHT");
            break;
        case 5:
        case 6:
        case 7:
            Write("rcsim KEY_HOME");
            break;
        case 8:
            tRec_.stop();
            recordStep_ = 0;
            recordingOn_ = kSet;
            break;
        default:
            break;
        }
        return;
    }
    switch (recordStep_) {
    case 1:
        Write("rcsim KEY_BLUE");
        break;
    case 2:
        Write("rcsim KEY_RED");
        break;
    case 3:
        Write("rcsim KEY_HOME");
        break;
    case 4:
        tRec_.stop();
        recordStep_ = 0;
        recordingOn_ = kClear;
        break;
    default:
        break;
    }
}

void KeyMacros::T_ScarT_Timer() {
    ++scartStep_;
    switch (scartStep_) {
    case 1:
        Write("rcsim KEY_SETUP");
        break;
    case 2:
        Write("rcsim KEY_YELLOW");
        break;
    case 4:
        tScart_.stop();
        scartStep_ = 0;
        break;
    default:
        break;
    }
}

void KeyMacros::Write(const char* text) {
    // A lost line is not retried; the series goes on at the next tick.
    if (write_)
        write_(MacroLine(QString::fromLatin1(text), timeout_));
}

} // namespace kanalino
