// The screenshot's name, its trim under the share bar, the screenshots the cache folder keeps and the way of sharing chosen from the system.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "services/Share.h"
#include "tests/support/TempFolder.h"

namespace qb {
namespace {

// The fields of `time` are given as year, month, day, hour, minute, second, while the stamp puts
// the time of day in reverse.
struct StampCase {
    const char* name;
    LocalTime time;
    const char* stamp;
};

class ScreenshotStamps : public ::testing::TestWithParam<StampCase> {};

TEST_P(ScreenshotStamps, AreTheDateThenSecondsMinutesAndTheTwelveHourClock) {
    EXPECT_EQ(ScreenshotStamp(GetParam().time), GetParam().stamp);
}

// Month and day are padded to two digits, the time is not: 14:03:09 gives 9, 3 and 14 - 12 = 2, so
// "20191005" is followed by "932". Hours 0 and 12 both read 12. Stamps can coincide: 1:11:02,
// 11:01:02 and 13:11:02 on one day all end in "2111", so a stamp neither identifies a moment nor
// gives an order.
INSTANTIATE_TEST_SUITE_P(Times, ScreenshotStamps,
                         ::testing::Values(StampCase{"AfternoonOfTheFifthOfOctober", {2019, 10, 5, 14, 3, 9}, "20191005932"},
                                           StampCase{"Midnight", {2024, 1, 2, 0, 0, 0}, "202401020012"},
                                           StampCase{"Noon", {2024, 12, 31, 12, 59, 59}, "20241231595912"},
                                           StampCase{"OneElevenAndTwo", {2020, 2, 29, 1, 11, 2}, "202002292111"},
                                           StampCase{"ElevenOhOneAndTwo", {2020, 2, 29, 11, 1, 2}, "202002292111"},
                                           StampCase{"OneElevenPm", {2020, 2, 29, 13, 11, 2}, "202002292111"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ScreenshotNames, PutTheStampBetweenScreenshotAndPng) {
    EXPECT_EQ(ScreenshotFileName("20191005932"), "Screenshot20191005932.png");
    // An empty stamp is accepted and still yields a usable file name.
    EXPECT_EQ(ScreenshotFileName(""), "Screenshot.png");
}

struct TrimCase {
    const char* name;
    int height;
    // Measured upwards while rows are cut from the top, so the trim comes from height - barBottom.
    float barBottom;  // pixels from the bottom edge
    int trim;
};

class ScreenshotTrims : public ::testing::TestWithParam<TrimCase> {};

TEST_P(ScreenshotTrims, LeaveOutTheRowsDownToTheShareBarsLowerEdge) {
    EXPECT_EQ(ScreenshotTrim(GetParam().height, GetParam().barBottom), GetParam().trim);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, ScreenshotTrims,
    ::testing::Values(TrimCase{"Phone540x960", 960, 860, 100}, TrimCase{"Phone720x1280", 1280, 1146.67f, 134},
                      TrimCase{"Landscape1280x720", 720, 645, 75}, TrimCase{"PartRowGoesWithTheBar", 960, 859.5f, 101},
                      TrimCase{"BarAboveTheScreen", 960, 1000, 0}, TrimCase{"BarAtTheTopEdge", 960, 960, 0},
                      TrimCase{"BarDownToTheBottom", 960, 0, 959}, TrimCase{"BarBelowTheScreen", 960, -50, 959},
                      TrimCase{"NoScreen", 0, 0, 0}),
    [](const auto& param) { return std::string(param.param.name); });

// The cache folder keeps the newest ten screenshots and nothing else of its own is touched.
class KeptScreenshots : public ::testing::Test {
protected:
    // A file written `age` seconds ago.
    void Write(const std::string& name, int age) {
        // The unnamed stream closes at the end of this statement, so the time set next is not
        // overwritten by a late flush.
        std::ofstream(temp.File(name)) << name;
        std::filesystem::last_write_time(temp.File(name),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::seconds(age));
    }
    test::TempFolder temp;
};

// File i is 100 - i seconds old, so i = 0 is the oldest and i = 11 the newest. The ten newest are
// i = 2 to 11. The shared i = 0 is kept on top of those ten, which leaves i = 1 as the one file to
// delete.
TEST_F(KeptScreenshots, AreTheNewestTenAndTheSharedOne) {
    // Twelve screenshots, the stamp in the name says nothing about their order; the oldest is being shared.
    for (int i = 0; i < 12; ++i)
        Write("Screenshot2026050" + std::to_string(i % 9 + 1) + std::to_string(i) + ".png", 100 - i);
    // These two are far older than the screenshots, so they would be the first to go if the name
    // were not checked.
    Write("Screenshot2026.png.part", 1000);
    Write("notes.txt", 1000);
    std::filesystem::create_directories(temp.File("rasters"));
    KeepNewestScreenshots(temp.path, 10, {temp.File("Screenshot202605010.png")});
    const std::vector<std::string> names = temp.Names();
    // Ten newest and the shared one, then the .part file, the notes and the folder, which Names
    // lists as well.
    EXPECT_EQ(names.size(), 11u + 3u);
    EXPECT_TRUE(std::count(names.begin(), names.end(), "Screenshot202605010.png")) << "being shared";
    // i = 1 gives 1 % 9 + 1 = 2 followed by 1, hence the 21 at the end of the name.
    EXPECT_FALSE(std::count(names.begin(), names.end(), "Screenshot202605021.png")) << "the oldest not shared";
    for (int i = 2; i < 12; ++i) {
        const std::string name = "Screenshot2026050" + std::to_string(i % 9 + 1) + std::to_string(i) + ".png";
        EXPECT_TRUE(std::count(names.begin(), names.end(), name)) << name;
    }
    EXPECT_TRUE(std::count(names.begin(), names.end(), "notes.txt"));
    EXPECT_TRUE(std::count(names.begin(), names.end(), "Screenshot2026.png.part"));
    EXPECT_TRUE(std::count(names.begin(), names.end(), "rasters"));
}

TEST_F(KeptScreenshots, AFolderWithFewerOrNoneIsLeftAlone) {
    Write("Screenshot1.png", 5);
    KeepNewestScreenshots(temp.path, 10, {});
    EXPECT_EQ(temp.Names(), std::vector<std::string>{"Screenshot1.png"});
    // Passes by returning without an exception.
    KeepNewestScreenshots(temp.File("missing"), 10, {});  // no folder: nothing happens
}

struct WayCase {
    const char* name;
    Platform platform;
    const char* system;
    Share::Way way;
};

class ShareWays : public ::testing::TestWithParam<WayCase> {};

TEST_P(ShareWays, AreChosenFromTheSystemDescription) {
    EXPECT_EQ(Share::ChooseWay(GetParam().platform, GetParam().system), GetParam().way);
}

// Android 8 and 9 take the share sheet, 7 and 13 the intent, so the choice does not simply rise
// with the version. A description that ends before the version falls back to the sheet, as do the
// desktop and iOS cases.
INSTANTIATE_TEST_SUITE_P(
    Systems, ShareWays,
    ::testing::Values(WayCase{"AndroidEight", Platform::Android, "Android OS 8.1.0 / API-27", Share::Way::ShareSheet},
                      WayCase{"AndroidNine", Platform::Android, "Android OS 9 / API-28", Share::Way::ShareSheet},
                      WayCase{"AndroidSeven", Platform::Android, "Android OS 7.1.2 / API-25", Share::Way::AndroidIntent},
                      WayCase{"AndroidThirteen", Platform::Android, "Android OS 13 / API-33", Share::Way::AndroidIntent},
                      WayCase{"AndroidTooShort", Platform::Android, "Android OS", Share::Way::ShareSheet},
                      WayCase{"Linux", Platform::Desktop, "Linux 6.1.0-18-amd64", Share::Way::ShareSheet},
                      WayCase{"IOS", Platform::IOS, "iOS 17.2", Share::Way::ShareSheet}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ShareIntent, DeclaresThePngAndCarriesTheFileSubjectAndText) {
    const AndroidIntent intent = Share::ShareIntent("/cache/Screenshot1.png");
    EXPECT_EQ(intent.action, "android.intent.action.SEND");
    EXPECT_EQ(intent.type, "image/png");
    // Stops the test on a wrong count, since the lines below index the extras; their order is part
    // of what is checked.
    ASSERT_EQ(intent.extras.size(), 3u);
    EXPECT_EQ(intent.extras[0],
              (std::pair<std::string, std::string>{"android.intent.extra.STREAM", "file:///cache/Screenshot1.png"}));
    EXPECT_EQ(intent.extras[1].second, "Quillabee");
    EXPECT_EQ(intent.extras[2].second, "Quillabee! Try to beat my record! You can?");
    EXPECT_EQ(intent.chooserTitle, "Share your high score");
}

}  // namespace
}  // namespace qb
