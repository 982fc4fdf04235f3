#include "settings/KnownBoxes.h"

namespace kanalino {

KnownBoxes::KnownBoxes(const QList<KnownBox>& boxes) {
    for (const KnownBox& box : boxes) {
        if (boxes_.size() == kMost)
            break;
        if (indexOf(box.box.address) < 0)
            boxes_.append(box);
    }
}

qsizetype KnownBoxes::indexOf(const QString& address) const {
    for (qsizetype i = 0; i < boxes_.size(); ++i) {
        if (boxes_[i].box.isAt(address))
            return i;
    }
    return -1;
}

const KnownBox* KnownBoxes::find(const QString& address) const {
    const qsizetype i = indexOf(address);
    return i < 0 ? nullptr : &boxes_[i];
}

void KnownBoxes::use(const KnownBox& box) {
    const qsizetype i = indexOf(box.box.address);
    if (i >= 0)
        boxes_.removeAt(i);
    boxes_.prepend(box);
    if (boxes_.size() > kMost)
        boxes_.removeLast();
}

bool KnownBoxes::change(const QString& address, const std::function<void(KnownBox&)>& how) {
    const qsizetype i = indexOf(address);
    if (i < 0)
        return false;
    how(boxes_[i]);
    return true;
}

} // namespace kanalino
