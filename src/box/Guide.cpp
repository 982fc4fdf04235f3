/*
 * Judges whether a programme's times are believable and how far it has run.
 */
#include "box/Guide.h"

#include <algorithm>

namespace kanalino {

namespace {
constexpr qint64 kYear2000 = 946684800;
constexpr qint64 kYear = 366LL * 24 * 3600;
constexpr qint64 kLongestProgramme = 2LL * 24 * 3600;
} // namespace

bool Programme::plausible(qint64 now) const {
    return !title.isEmpty() && begin >= kYear2000 && begin <= now + kYear && seconds > 0 &&
           seconds <= kLongestProgramme;
}

double Programme::progress(qint64 now) const {
    if (seconds <= 0)
        return 0;
    // 1800 seconds into a 7200 second programme gives 0.25; before it begins, 0.
    return std::clamp(double(now - begin) / double(seconds), 0.0, 1.0);
}

} // namespace kanalino
