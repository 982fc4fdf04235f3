/*
 * Checks the two title searches over a fake desktop: findWindowByTitlePrefix, which only tells
 * whether another program's window matches, and activateWindowByTitle, which picks one and brings
 * it forward. The windows are added topmost first, and that order decides between several matches.
 * Tables hold the matching rules, while single tests use the fake's hooks and failure switches to
 * watch the walk, remove a window in the middle of it or refuse an activation.
 */
#include "platform/fake/FakeWindowSystem.h"
#include "tools/WindowFinder.h"

#include <gtest/gtest.h>

#include <vector>

namespace kanalino {
namespace {

// Passed to the prefix search as the window to leave out. activateWindowByTitle takes no such id.
constexpr WindowId kOwn = 1;

struct Desk {
    WindowId id;
    const char* title;
};

// Keeps the order of the list, which is the Z order the searches walk through, so swapping two
// entries can change which window wins.
void fill(FakeWindowSystem& system, const std::vector<Desk>& desk) {
    for (const Desk& w : desk) {
        system.add(w.id, QString::fromUtf8(w.title));
    }
}

// One search and its yes or no answer.
struct SearchCase {
    const char* name;
    std::vector<Desk> desk; // topmost first
    const char* prefix;
    bool found;
};

class SearchRules : public ::testing::TestWithParam<SearchCase> {};

// The comparison is case-sensitive and starts at the first character: "CloneDVD2 - Copy" matches
// "CloneDVD", while "My CloneDVD" and "clonedvd" do not.
TEST_P(SearchRules, FindsOnlyTitlesBeginningWithThePrefix) {
    const SearchCase& c = GetParam();
    FakeWindowSystem system;
    fill(system, c.desk);
    // Filled beforehand to show that the search clears it. A plain "not found" must leave it
    // empty, as that is how a caller tells it from a failed listing.
    QString error = QStringLiteral("left over");
    EXPECT_EQ(findWindowByTitlePrefix(system, QString::fromUtf8(c.prefix), kOwn, &error), c.found);
    EXPECT_TRUE(error.isEmpty());
}

// In OwnWindowSkippedOthersFound the own window matches but is passed over, and the walk goes on
// to 6. An empty prefix is found in the title "x".
INSTANTIATE_TEST_SUITE_P(
    Table, SearchRules,
    ::testing::Values(
        SearchCase{"ExactTitle", {{5, "CloneDVD"}}, "CloneDVD", true},
        SearchCase{"LongerTitle", {{5, "CloneDVD2 - Copy"}}, "CloneDVD", true},
        SearchCase{"OtherLetterCase", {{5, "clonedvd"}, {6, "CLONEDVD"}}, "CloneDVD", false},
        SearchCase{"ShorterTitle", {{5, "CloneDV"}, {6, "Clone"}}, "CloneDVD", false},
        SearchCase{"PrefixInsideTitle", {{5, "My CloneDVD"}}, "CloneDVD", false},
        SearchCase{"EmptyTitles", {{5, ""}, {6, ""}}, "CloneDVD", false},
        SearchCase{"OwnWindowNeverCounts", {{kOwn, "CloneDVD"}}, "CloneDVD", false},
        SearchCase{"OwnWindowSkippedOthersFound",
                   {{kOwn, "CloneDVD"}, {5, "Editor"}, {6, "CloneDVD"}},
                   "CloneDVD",
                   true},
        SearchCase{
            "NonAsciiTitle", {{5, "TMPGEnc DVD Author – Projekt"}}, "TMPGEnc DVD Author", true},
        SearchCase{"NoWindows", {}, "CloneDVD", false},
        SearchCase{"EmptyPrefixMatchesAnyTitled", {{5, ""}, {6, "x"}}, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The hook notes each id whose title is read. Window 6 matches, so the exact title of 7 below it
// is never looked at.
TEST(WindowSearch, FirstMatchInZOrderEndsTheWalk) {
    FakeWindowSystem system;
    fill(system, {{5, "Editor"}, {6, "CloneDVD 2"}, {7, "CloneDVD"}, {8, "Other"}});
    std::vector<WindowId> read;
    system.beforeTitle = [&](WindowId id) { read.push_back(id); };
    EXPECT_TRUE(findWindowByTitlePrefix(system, QStringLiteral("CloneDVD"), kOwn));
    EXPECT_EQ(read, (std::vector<WindowId>{5, 6}));
}

// Window 5 is removed just before its title is read, after it was listed. That must count as no
// match, not as an error, and windows behind it must remain findable.
TEST(WindowSearch, WindowVanishingMidWalkIsPassedOver) {
    FakeWindowSystem system;
    fill(system, {{5, "CloneDVD"}, {6, "DVD Decrypter"}});
    system.beforeTitle = [&](WindowId id) {
        if (id == 5) {
            system.remove(5);
        }
    };
    EXPECT_FALSE(findWindowByTitlePrefix(system, QStringLiteral("CloneDVD"), kOwn));
    EXPECT_TRUE(findWindowByTitlePrefix(system, QStringLiteral("DVD Decrypter"), kOwn));
}

// A matching window exists, yet the answer is false, because the list could not be had. Only the
// error text tells this from an ordinary miss.
TEST(WindowSearch, ListingFailureIsReportedToTheCaller) {
    FakeWindowSystem system;
    fill(system, {{5, "CloneDVD"}});
    system.listingError = QStringLiteral("display gone");
    QString error;
    EXPECT_FALSE(findWindowByTitlePrefix(system, QStringLiteral("CloneDVD"), kOwn, &error));
    EXPECT_EQ(error, QStringLiteral("display gone"));
}

// One activation by title, with the windows expected to be raised and activated.
struct ActivateCase {
    const char* name;
    std::vector<Desk> desk;
    const char* title;
    WindowId topmost;   // the window made topmost, 0 for none
    WindowId activated; // 0: activation fails
};

class ActivationRules : public ::testing::TestWithParam<ActivateCase> {};

// Looks for an exact title first and falls back to the first one in Z order that begins with it.
TEST_P(ActivationRules, ExactTitleBecomesTopmostPrefixOnlyActivated) {
    const ActivateCase& c = GetParam();
    FakeWindowSystem system;
    fill(system, c.desk);
    QString error;
    const bool ok = activateWindowByTitle(system, QString::fromUtf8(c.title), &error);
    // Exactly one request is expected in each row, with id 0 when no title is exact, so even a
    // miss passes one on.
    EXPECT_EQ(system.topmostRequests, std::vector<WindowId>{c.topmost});
    // Goes through the whole desktop, so raising a wrong window as well would be noticed.
    for (const FakeWindow& w : system.windows) {
        EXPECT_EQ(w.topmost, w.id == c.topmost) << w.id;
    }
    EXPECT_EQ(ok, c.activated != 0);
    if (ok) {
        ASSERT_FALSE(system.activations.empty());
        // Only the last attempt is compared. The check for an empty list before it has to stop the
        // test, since back() needs an element.
        EXPECT_EQ(system.activations.back(), c.activated);
        EXPECT_TRUE(error.isEmpty());
    } else {
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.title))) << error.toStdString();
    }
}

// In ExactPreferredOverHigherPrefix window 5 lies on top but only begins with the title, so 6 is
// raised and activated. With no exact title, as in FirstPrefixInZOrder, 5 wins over 6 by lying
// higher.
INSTANTIATE_TEST_SUITE_P(
    Table, ActivationRules,
    ::testing::Values(ActivateCase{"Exact", {{5, "CloneDVD"}}, "CloneDVD", 5, 5},
                      ActivateCase{"PrefixOnly", {{5, "CloneDVD 2"}}, "CloneDVD", 0, 5},
                      ActivateCase{"ExactPreferredOverHigherPrefix",
                                   {{5, "CloneDVD 2"}, {6, "CloneDVD"}},
                                   "CloneDVD",
                                   6,
                                   6},
                      ActivateCase{"FirstPrefixInZOrder",
                                   {{4, "Editor"}, {5, "CloneDVD b"}, {6, "CloneDVD a"}},
                                   "CloneDVD",
                                   0,
                                   5},
                      ActivateCase{"NoneQualifies", {{5, "Clone"}}, "CloneDVD", 0, 0},
                      ActivateCase{"OtherCaseDoesNotQualify", {{5, "clonedvd"}}, "CloneDVD", 0, 0},
                      ActivateCase{"NoWindows", {}, "DVD Decrypter", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A title that matches is not enough for success: when the system refuses the activation, the
// caller gets false and an error text.
TEST(Activation, RefusedActivationIsAFailure) {
    FakeWindowSystem system;
    fill(system, {{5, "CloneDVD"}, {6, "CloneDVD 2"}});
    system.activationFails = true;
    QString error;
    EXPECT_FALSE(activateWindowByTitle(system, QStringLiteral("CloneDVD"), &error));
    EXPECT_FALSE(error.isEmpty());
    // The exact window still became topmost before the activation was tried.
    EXPECT_TRUE(system.find(5)->topmost);
}

} // namespace
} // namespace kanalino
