/*
 * Runs placeBeside over a table of remote positions on one fixed screen area and compares where a
 * 340 x 460 window lands.
 */
#include "app/PlaceBeside.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace kanalino;

namespace {

struct PlaceCase {
    const char* what;
    QRect remote;
    QRect placed; // of a 340 x 460 window
};

// A 1920 x 1040 screen's free area (a 40-pixel panel below), the remote 150 x 533.
const QRect kArea(0, 0, 1920, 1040);
const QRect kDefault(790, 290, 340, 460);

// The gap is 8 pixels: 100 + 150 + 8 = 258 on the right, 1700 - 8 - 340 = 1352 on the left.
const PlaceCase kCases[] = {
    {"room on the right: beside it there, top edges level",
     {100, 200, 150, 533},
     {258, 200, 340, 460}},
    {"at the right edge: on the left", {1700, 100, 150, 533}, {1352, 100, 340, 460}},
    {"low on the screen: raised to stay on it", {100, 900, 150, 533}, {258, 580, 340, 460}},
    {"no room on either side: where the system puts it", {0, 0, 1900, 533}, kDefault},
};

TEST(PlaceBeside, OpensBesideTheRemoteOnTheSideWithRoom) {
    for (const PlaceCase& c : kCases) {
        const QRect placed = placeBeside(kDefault, c.remote, kArea);
        EXPECT_EQ(placed, c.placed) << c.what;
        // The default rectangle is exempt: in the last case it does overlap the remote.
        if (placed != kDefault) {
            EXPECT_FALSE(placed.intersects(c.remote)) << c.what << ": over the remote's keys";
            EXPECT_TRUE(kArea.contains(placed)) << c.what << ": off the screen";
        }
    }
}

} // namespace
