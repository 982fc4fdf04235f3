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
    const HotZone* zone = HotZoneAt(c.point);
    if (!c.zone) {
        EXPECT_EQ(zone, nullptr) << "at " << c.point.x() << "," << c.point.y();
    } else {
        ASSERT_NE(zone, nullptr) << "at " << c.point.x() << "," << c.point.y();
        EXPECT_STREQ(zone->name, c.zone);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Overlaps, HitTest,
    ::testing::Values(HitCase{{100, 30}, "BUT_Power"}, HitCase{{118, 43}, "Image32"},
                      HitCase{{120, 52}, "Image32"}, HitCase{{121, 52}, "Image32"},
                      HitCase{{117, 52}, "BUT_Power"}, HitCase{{100, 290}, "Image30"},
                      HitCase{{89, 290}, "Image26"}, HitCase{{130, 290}, "Image26"},
                      HitCase{{100, 305}, "Image26"}, HitCase{{123, 300}, "Image30"},
                      HitCase{{103, 74}, "Image4"}, HitCase{{104, 76}, "Image4"},
                      HitCase{{102, 74}, "Image3"}, HitCase{{43, 76}, "Image2"},
                      HitCase{{44, 76}, "Image2"}, HitCase{{42, 76}, "Image1"},
                      HitCase{{44, 77}, "Image1"}));

INSTANTIATE_TEST_SUITE_P(BarePicture, HitTest,
                         ::testing::Values(HitCase{{5, 5}, nullptr}, HitCase{{73, 168}, nullptr},
                                           HitCase{{140, 300}, nullptr},
                                           HitCase{{30, 450}, nullptr},
                                           HitCase{{134, 290}, nullptr},
                                           HitCase{{100, 307}, nullptr}));

TEST(HotZones, EveryZoneIsHitAtItsCentreUnlessCoveredByOneAbove) {
    auto zones = HotZones();
    EXPECT_EQ(zones.size(), 34u);
    for (const HotZone& zone : zones) {
        if (std::string(zone.name) == "Image26")
            continue; // its centre lies under Image30
        const HotZone* hit = HotZoneAt(zone.rect.center());
        ASSERT_NE(hit, nullptr);
        EXPECT_STREQ(hit->name, zone.name);
    }
}

} // namespace
