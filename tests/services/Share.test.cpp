// The screenshot's name, its trim by screen shape and the way of sharing chosen from the system.
#include <gtest/gtest.h>

#include "services/Share.h"

namespace qb {
namespace {

struct StampCase {
    const char* name;
    LocalTime time;
    const char* stamp;
};

class ScreenshotStamps : public ::testing::TestWithParam<StampCase> {};

TEST_P(ScreenshotStamps, AreTheDateThenSecondsMinutesAndTheTwelveHourClock) {
    EXPECT_EQ(ScreenshotStamp(GetParam().time), GetParam().stamp);
}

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
    EXPECT_EQ(ScreenshotFileName(""), "Screenshot.png");
}

struct TrimCase {
    const char* name;
    int width, height;
    float shareSize;
    int trim;
};

class ScreenshotTrims : public ::testing::TestWithParam<TrimCase> {};

TEST_P(ScreenshotTrims, LeaveOutAShareOfTheStripByScreenShape) {
    EXPECT_EQ(ScreenshotTrim(GetParam().width, GetParam().height, GetParam().shareSize), GetParam().trim);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenshotTrims,
    ::testing::Values(TrimCase{"Phone720x1280", 720, 1280, 1320, 330}, TrimCase{"Phone1080x1920", 1080, 1920, 1320, 330},
                      TrimCase{"Tall1080x2340", 1080, 2340, 1320, 660}, TrimCase{"Tall1440x3200", 1440, 3200, 1320, 660},
                      TrimCase{"Tablet1536x2048", 1536, 2048, 1320, 330}, TrimCase{"ExactlyTwo", 1000, 2000, 100, 25},
                      TrimCase{"FractionDropped", 1080, 1920, 101, 25}, TrimCase{"NoStrip", 1080, 1920, 0, 0},
                      TrimCase{"NegativeStrip", 1080, 1920, -400, 0},
                      TrimCase{"StripTallerThanTheScreen", 100, 200, 10000, 199}),
    [](const auto& param) { return std::string(param.param.name); });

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
    ASSERT_EQ(intent.extras.size(), 3u);
    EXPECT_EQ(intent.extras[0],
              (std::pair<std::string, std::string>{"android.intent.extra.STREAM", "file:///cache/Screenshot1.png"}));
    EXPECT_EQ(intent.extras[1].second, "Quillabee");
    EXPECT_EQ(intent.extras[2].second, "Quillabee! Try to beat my record! You can?");
    EXPECT_EQ(intent.chooserTitle, "Share your high score");
}

}  // namespace
}  // namespace qb
