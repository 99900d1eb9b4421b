// The result screenshot on the real game scene: after the run ends for good the result view is
// captured into the cache folder as a PNG of the screen less the strip at its top, and the share
// button hands that file over.
#include <fstream>

#include "platform/gfx/Bitmap.h"
#include "platform/os/ShareSheet.h"
#include "platform/ui/Text.h"
#include "services/Share.h"
#include "tests/support/GameScenario.h"

namespace qb::test {
namespace {

// A share sheet that only remembers what it was handed.
class RecordingShareSheet : public ShareSheet {
public:
    void ShareMedia(const std::string& path, std::function<void(bool)> done) override {
        shared.push_back(path);
        if (done) done(true);
    }
    std::vector<std::string> shared;
};

class ResultScreenshot : public GameScenario {
protected:
    void BootAt(int width, int height) {
        Boot("SampleScene", [=](Options& options, Folders&) {
            options.screenWidth = width;
            options.screenHeight = height;
            options.clock = "2019-10-05T14:03:09";
        });
        engine().Provide<ShareSheet>(&sheet);
    }
    // Ends a run for good through the continue offer's decline button, then waits for the file.
    std::string EndTheRunAndWaitForTheScreenshot() {
        Frames(2);  // the home screen is up, as it is before a player can press start
        manager().PressStart();
        FlyOutOfTheTop();
        Run("seconds 0.5\npress Canvas/ContinuePanel/BtnDecline\nframes 3\n");         // past the panel's guard
        FramesUntil([this] { return !ScreenshotFiles().empty(); }, "the screenshot");  // written elsewhere
        const auto files = ScreenshotFiles();
        return files.empty() ? std::string() : files.front();
    }
    std::vector<std::string> ScreenshotFiles() {
        std::vector<std::string> found;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(temp.File("cache"), error)) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(".png")) found.push_back(name);
        }
        return found;
    }

    RecordingShareSheet sheet;
};

TEST_F(ResultScreenshot, IsAPngOfTheScreenLessTheTopStripWithTheRunsScore) {
    BootAt(540, 960);
    const std::string name = EndTheRunAndWaitForTheScreenshot();
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(name, "Screenshot" + manager().screenshotDate + ".png");
    EXPECT_TRUE(manager().screenshotDate.starts_with("20191005")) << manager().screenshotDate;
    const std::string path = temp.File("cache/" + name);
    std::ifstream in(path, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1a\n") << "the content is the PNG its name says";

    // 540 x 960 is not tall: a quarter of the border's 1320 is left out at the top.
    const Bitmap image = LoadBitmap(path);
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 960 - 330);
    // The bottom-left corner is the ribbon's ink, the last row the screen's bottom edge; the first row
    // lies below the share bar.
    const Color32 corner = image.PixelAt(3, image.height - 3);
    EXPECT_NEAR(corner.r, 59, 2);
    EXPECT_NEAR(corner.g, 41, 2);
    EXPECT_NEAR(corner.b, 31, 2);
    EXPECT_EQ(corner.a, 255);
    const Color32 top = image.PixelAt(3, 0);
    EXPECT_FALSE(top.r > 240 && top.g > 200 && top.b < 100) << "the share bar is not in the picture";

    const std::int32_t runScore = score().currentScore;
    EXPECT_EQ(Object("Canvas/FinallyShot/SsTxtScore")
                  .GetComponent<Text>()
                  ->text.ends_with(runScore == 1 ? " SAUSAGE" : " SAUSAGES"),
              true);
    EXPECT_LE(std::stoi(Object("Canvas/FinallyShot/SsTxtScore").GetComponent<Text>()->text), runScore);
    EXPECT_TRUE(Shown("Canvas/FinallyShot"));
    EXPECT_TRUE(Shown("Canvas/BlurPanel"));
    EXPECT_TRUE(Shown("Canvas/BorderFinallyShot"));

    Run("press Canvas/BorderFinallyShot/ShareButton\nframes 2\n");
    EXPECT_EQ(sheet.shared, std::vector<std::string>{path});
}

TEST_F(ResultScreenshot, ATallScreenLeavesOutHalfTheStrip) {
    BootAt(400, 900);
    const std::string name = EndTheRunAndWaitForTheScreenshot();
    ASSERT_FALSE(name.empty());
    const Bitmap image = LoadBitmap(temp.File("cache/" + name));
    EXPECT_EQ(image.width, 400);
    EXPECT_EQ(image.height, 900 - 660);
}

TEST_F(ResultScreenshot, GoingHomeHidesTheResultView) {
    BootAt(270, 480);
    ASSERT_FALSE(EndTheRunAndWaitForTheScreenshot().empty());
    Run("seconds 0.5\npress Canvas/ResultPanel/BtnRefresh\nframes 2\n");  // past the panel's guard
    EXPECT_FALSE(Shown("Canvas/FinallyShot"));
    EXPECT_FALSE(Shown("Canvas/BlurPanel"));
    EXPECT_FALSE(Shown("Canvas/BorderFinallyShot"));
}

TEST_F(ResultScreenshot, SharingBeforeAnyScreenshotHandsNothingOver) {
    BootAt(270, 480);
    Run("call GameManager Share.ShareAction\nframes 2\n");
    EXPECT_TRUE(sheet.shared.empty());
    EXPECT_EQ(Object("GameManager").GetComponent<Share>()->screenPath, temp.File("cache") + "/Screenshot.png");
}

}  // namespace
}  // namespace qb::test
