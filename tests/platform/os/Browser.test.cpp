/*
 * Checks which addresses may go to the desktop's browser and in what form. A table of cases pins
 * BrowserAddress, which gives the text to hand over or nothing for a refusal. The DesktopBrowser
 * tests then call OpenUrl with a launcher that only records, so no browser starts, and compare the
 * recorded arguments with the browser's own log of opened addresses.
 */
#include "platform/os/Browser.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "tests/platform/os/RecordingLauncher.h"

namespace qb {
namespace {

struct UrlCase {
    const char* address;
    const char* handedOver;  // nullptr: refused
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UrlCase; without it a failing case would be shown as raw bytes.
void PrintTo(const UrlCase& c, std::ostream* out) { *out << '"' << c.address << '"'; }

class BrowserAddressTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(BrowserAddressTest, FollowsTheAddressRule) {
    const auto url = BrowserAddress(GetParam().address);
    if (GetParam().handedOver == nullptr) {
        // The streamed part is evaluated only when the expectation fails, which is when url holds
        // a value to dereference.
        EXPECT_FALSE(url.has_value()) << *url;
    } else {
        EXPECT_EQ(url, std::optional<std::string>(GetParam().handedOver));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrowserAddressTest,
    ::testing::Values(UrlCase{"https://quillabee.example/privacy", "https://quillabee.example/privacy"},
                      UrlCase{"http://quillabee.example", "http://quillabee.example"},
                      UrlCase{"HTTPS://QUILLABEE.EXAMPLE/TERMS", "HTTPS://QUILLABEE.EXAMPLE/TERMS"},
                      UrlCase{"www.quillabee.example/terms", "http://www.quillabee.example/terms"},
                      UrlCase{"WWW.Quillabee.example", "http://WWW.Quillabee.example"},
                      UrlCase{"https://a.example/?q=1&x=2#top", "https://a.example/?q=1&x=2#top"}, UrlCase{"", nullptr},
                      UrlCase{"www.", nullptr}, UrlCase{"https://", nullptr}, UrlCase{"quillabee.example", nullptr},
                      UrlCase{"ftp://quillabee.example/file", nullptr}, UrlCase{"file:///etc/passwd", nullptr},
                      UrlCase{"javascript:alert(1)", nullptr}, UrlCase{"mailto:team@quillabee.example", nullptr},
                      UrlCase{"-a https://x.example", nullptr}, UrlCase{"https://x.example/a b", nullptr},
                      UrlCase{"https://x.example/\n--help", nullptr}, UrlCase{" https://x.example", nullptr},
                      UrlCase{"httpx://x.example", nullptr}));

TEST(DesktopBrowserTest, HandsTheAddressToXdgOpenAsOneArgument) {
    SetLogToStderr(false);
    test::RecordingLauncher launcher;
    DesktopBrowser browser(launcher);
    EXPECT_TRUE(browser.OpenUrl("www.quillabee.example/privacy"));
    EXPECT_TRUE(browser.OpenUrl("https://quillabee.example/terms?lang=en;x=$(reboot)"));
    // The refusal comes before the launcher, so only two launches are expected below.
    EXPECT_FALSE(browser.OpenUrl("file:///etc/passwd"));
    SetLogToStderr(true);
    const std::vector<std::vector<std::string>> expected = {{"xdg-open", "http://www.quillabee.example/privacy"},
                                                            {"xdg-open",
                                                             "https://quillabee.example/terms?lang=en;x=$(reboot)"}};
    EXPECT_EQ(launcher.launches, expected);
    EXPECT_EQ(nlohmann::json::parse(browser.UrlLog()),
              nlohmann::json(
                  {"http://www.quillabee.example/privacy", "https://quillabee.example/terms?lang=en;x=$(reboot)"}));
}

TEST(DesktopBrowserTest, AnAddressThatCouldNotBeOpenedIsNotLogged) {
    SetLogToStderr(false);
    test::RecordingLauncher launcher;
    launcher.succeeds = false;
    DesktopBrowser browser(launcher);
    EXPECT_FALSE(browser.OpenUrl("https://quillabee.example"));
    SetLogToStderr(true);
    // The launch was tried once; its failure alone keeps the address out of the log.
    EXPECT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(browser.UrlLog(), "[]");
}

}  // namespace
}  // namespace qb
