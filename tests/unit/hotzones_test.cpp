/*
 * Checks which named zone hotZoneAt finds under a point of the picture, or that it finds none.
 * HitCase rows feed the one HitTest body, with points in overlapping zones in one suite and points
 * outside all zones in another. A last test walks the whole zone table and asks for each zone at
 * its own centre.
 */
#include "panel/HotZones.h"

#include <gtest/gtest.h>

using namespace kanalino;

namespace {

struct HitCase {
    QPoint point;
    const char* zone; // nullptr: bare picture
};

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, PointLandsOnExpectedZone) {
    const HitCase& c = GetParam();
    const HotZone* zone = hotZoneAt(c.point);
    if (!c.zone) {
        EXPECT_EQ(zone, nullptr) << "at " << c.point.x() << "," << c.point.y();
    } else {
        // Must be an ASSERT: the next line dereferences zone.
        ASSERT_NE(zone, nullptr) << "at " << c.point.x() << "," << c.point.y();
        EXPECT_STREQ(zone->name, c.zone);
    }
}

// Neighbouring points pin borders to the pixel: at y 74, x 102 is yellow and x 103 is blue; at x
// 44, y 76 is green and y 77 is red.
INSTANTIATE_TEST_SUITE_P(
    Overlaps, HitTest,
    ::testing::Values(HitCase{{100, 30}, "quit"}, HitCase{{118, 43}, "minimise"},
                      HitCase{{120, 52}, "minimise"}, HitCase{{121, 52}, "minimise"},
                      HitCase{{117, 52}, "quit"}, HitCase{{100, 290}, "tmpgEnc"},
                      HitCase{{89, 290}, "tmpgEncRim"}, HitCase{{130, 290}, "tmpgEncRim"},
                      HitCase{{100, 305}, "tmpgEncRim"}, HitCase{{123, 300}, "tmpgEnc"},
                      HitCase{{103, 74}, "blue"}, HitCase{{104, 76}, "blue"},
                      HitCase{{102, 74}, "yellow"}, HitCase{{43, 76}, "green"},
                      HitCase{{44, 76}, "green"}, HitCase{{42, 76}, "red"},
                      HitCase{{44, 77}, "red"}));

// Two of these lie just outside the rim: (130, 290) still hits tmpgEncRim but (134, 290) hits
// nothing, as does (100, 307) below (100, 305).
INSTANTIATE_TEST_SUITE_P(BarePicture, HitTest,
                         ::testing::Values(HitCase{{5, 5}, nullptr}, HitCase{{73, 168}, nullptr},
                                           HitCase{{140, 300}, nullptr},
                                           HitCase{{30, 450}, nullptr},
                                           HitCase{{134, 290}, nullptr},
                                           HitCase{{100, 307}, nullptr}));

TEST(HotZones, EveryZoneIsHitAtItsCentreUnlessCoveredByOneAbove) {
    auto zones = hotZones();
    // Adding or removing a zone has to change this number too.
    EXPECT_EQ(zones.size(), 34u);
    for (const HotZone& zone : zones) {
        if (std::string(zone.name) == "tmpgEncRim")
            continue; // its centre lies under the T.Enc key
        const HotZone* hit = hotZoneAt(zone.rect.center());
        ASSERT_NE(hit, nullptr);
        EXPECT_STREQ(hit->name, zone.name);
    }
}

} // namespace
