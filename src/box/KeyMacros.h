#pragma once

#include "box/LineWriter.h"

#include <QObject>
#include <QTimer>

namespace kanalino {

// The record and scart macros: timed series of key lines written straight to the connection,
// past the repeat guard and without touching the keyboard-mode flags.
class KeyMacros : public QObject {
    Q_OBJECT
public:
    explicit KeyMacros(LineWriter write, QObject* parent = nullptr);

    void SetTimeouT(qint16 timeout);

    void BUT_RECORD_Click();
    void BUT_Scart_Click();
    void T_REC_Timer();
    void T_ScarT_Timer();

    qint16 RecordStep() const { return recordStep_; }
    qint16 ScartStep() const { return scartStep_; }
    // 0 = clear, -1 = set.
    qint16 RecordingOn() const { return recordingOn_; }
    QTimer& T_REC() { return tRec_; }
    QTimer& T_ScarT() { return tScart_; }

private:
    void Write(const char* text);

    LineWriter write_;
    QTimer tRec_;
    QTimer tScart_;
    qint16 recordStep_ = 0;
    qint16 scartStep_ = 0;
    qint16 recordingOn_ = 0;
    qint16 timeout_ = 300;
};

} // namespace kanalino
