#pragma once

#include <QObject>

namespace kanalino {

class BoxLink;

// The first contact with the box waits for its address: a start that knows none asks for one
// rather than failing to reach nobody, and nothing goes to any box meanwhile. The contact
// starts as soon as a box with an address is made current (typed in, found, chosen), exactly
// as a start with that address would, or without one when the person leaves it for later.
class FirstStart : public QObject {
    Q_OBJECT
public:
    // `link` must outlive this object.
    explicit FirstStart(BoxLink& link, QObject* parent = nullptr);

    // The contact with the box starts now, or, without an address, once there is one.
    void start();
    // No address for now: the contact starts without one, as it always did.
    void later();
    // Until the contact has started.
    bool waiting() const { return waiting_; }

signals:
    // The start found no address: where is the box?
    void addressWanted();
    // A box with an address was made current while waiting: the contact has started for it.
    void addressCame();

private:
    void boxChanged();

    BoxLink& link_;
    bool waiting_ = false;
    bool startDue_ = false; // a box with an address came; the contact starts on the next turn
};

} // namespace kanalino
