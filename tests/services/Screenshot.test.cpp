// The result screenshot on the real game scene: after the run ends for good the result view is
// captured into the cache folder as a PNG of the screen less the share bar at its top, the folder keeps
// the newest ten, and the share button hands the file over, also when pressed while it is written.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>

#include "platform/gfx/Bitmap.h"
#include "platform/os/ShareSheet.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "services/Share.h"
#include "tests/support/GameScenario.h"

namespace qb::test {
namespace {

// A share sheet that only remembers what it was handed; `inPlace` makes it a desktop's viewer.
class RecordingShareSheet : public ShareSheet {
public:
    // The path is stored before the answer is given, so a refused share still counts in `shared`.
    // The callback runs inside the call, so the caller has its answer before ShareMedia returns.
    void ShareMedia(const std::string& path, std::function<void(bool)> done) override {
        shared.push_back(path);
        if (done) done(opens);
    }
    bool OpensInPlace() const override { return inPlace; }
    std::vector<std::string> shared;
    bool inPlace = false;
    // The answer handed to `done`: false plays a sheet or viewer that did not open.
    bool opens = true;
};

class ResultScreenshot : public GameScenario {
protected:
    // Fixes the screen size and the clock before the game starts, then puts the recording sheet in
    // place of a real one. A test must call this before anything that uses the manager or the
    // scene.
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
    // Lists names, not paths, in the order directory_iterator yields them, which the standard
    // leaves open. Taking front() as the new screenshot therefore works when the folder held no
    // PNG before the run.
    std::vector<std::string> ScreenshotFiles() {
        std::vector<std::string> found;
        std::error_code error;
        // With the error_code overload a missing folder gives an empty list instead of an
        // exception, so this can be polled from the first frame on.
        for (const auto& entry : std::filesystem::directory_iterator(temp.File("cache"), error)) {
            const std::string name = entry.path().filename().string();
            // A name such as Screenshot2026.png.part does not end in .png and is not taken for a
            // finished picture.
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
    // Just the date is compared: the digits after it come from the time of day, which depends on
    // how long the run took.
    EXPECT_TRUE(manager().screenshotDate.starts_with("20191005")) << manager().screenshotDate;
    const std::string path = temp.File("cache/" + name);
    std::ifstream in(path, std::ios::binary);
    // Zeroed so that a missing or short file fails the comparison below instead of comparing
    // uninitialised bytes.
    char signature[8] = {};
    in.read(signature, 8);
    EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1a\n") << "the content is the PNG its name says";

    // At 540 x 960 the share bar is drawn 100 pixels high: those rows stay out.
    const Bitmap image = LoadBitmap(path);
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 960 - 100);
    // The bottom-left corner is the ribbon's ink, the last row the screen's bottom edge; the first row
    // lies below the share bar.
    const Color32 corner = image.PixelAt(3, image.height - 3);
    // A tolerance of 2 per channel lets blending and rounding shift the colour slightly; alpha
    // below must be exactly 255, as the picture is opaque.
    EXPECT_NEAR(corner.r, 59, 2);
    EXPECT_NEAR(corner.g, 41, 2);
    EXPECT_NEAR(corner.b, 31, 2);
    EXPECT_EQ(corner.a, 255);
    // Row 0 is the top of the picture, so this is the first row kept after the trim, the one a
    // trim too small by a row would fill with the bar.
    const Color32 top = image.PixelAt(3, 0);
    EXPECT_FALSE(top.r > 240 && top.g > 200 && top.b < 100) << "the share bar is not in the picture";

    const std::int32_t runScore = score().currentScore;
    // The singular is for exactly 1; a run that ends with 0 reads " SAUSAGES" as well.
    EXPECT_EQ(Object("Canvas/FinallyShot/SsTxtScore")
                  .GetComponent<Text>()
                  ->text.ends_with(runScore == 1 ? " SAUSAGE" : " SAUSAGES"),
              true);
    // stoi reads the leading number and stops at the space before the word. The shown number may
    // be below the run's score but must not pass it.
    EXPECT_LE(std::stoi(Object("Canvas/FinallyShot/SsTxtScore").GetComponent<Text>()->text), runScore);
    EXPECT_TRUE(Shown("Canvas/FinallyShot"));
    EXPECT_TRUE(Shown("Canvas/BlurPanel"));
    EXPECT_TRUE(Shown("Canvas/BorderFinallyShot"));

    Run("press Canvas/BorderFinallyShot/ShareButton\nframes 2\n");
    // Comparing the whole list checks two things at once: the path is the file found above, and
    // one press made one call.
    EXPECT_EQ(sheet.shared, std::vector<std::string>{path});
}

struct ScreenCase {
    const char* name;
    int width, height;
    int pictureHeight;  // the screen less the share bar's rows as drawn there
};

// Takes its boot and run helpers from ResultScreenshot and its sizes from the parameter, so the
// same checks run on each screen.
class ScreenshotSizes : public ResultScreenshot, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenshotSizes, LeaveOutTheShareBarAsDrawnAndKeepTheCardWhole) {
    BootAt(GetParam().width, GetParam().height);
    const std::string name = EndTheRunAndWaitForTheScreenshot();
    ASSERT_FALSE(name.empty());
    const Bitmap image = LoadBitmap(temp.File("cache/" + name));
    EXPECT_EQ(image.width, GetParam().width);
    EXPECT_EQ(image.height, GetParam().pictureHeight);
    // The bar is told by its yellow: strong red and green with little blue.
    const auto bar = [](Color32 c) { return c.r > 240 && c.g > 200 && c.b < 100; };
    EXPECT_FALSE(bar(image.PixelAt(3, 0))) << "no row of the bar";
    // The whole card with its title lies below the bar, so it is in the picture.
    const float screenTop = static_cast<float>(GetParam().height);
    const std::optional<Rect> card = ScreenRectOf(Object("Canvas/ResultPanel/Card"));
    // Must stop the test here if the card has no rectangle, as the next line dereferences it.
    ASSERT_TRUE(card.has_value());
    // Screen coordinates grow upwards, so y + height is the card's top edge. The limit is the
    // bar's lower edge: for 720 x 1280 the picture has 1146 rows, 134 are cut, and the card must
    // end at or below 1280 - 134 = 1146. The extra half pixel absorbs float rounding.
    EXPECT_LE(card->y + card->height, screenTop - static_cast<float>(GetParam().height - image.height) + 0.5f);
    EXPECT_EQ(Object("Canvas/ScoreLabel").GetComponent<Text>()->text, "") << "the live score hides under the bar";
}

// The rows cut are 960 - 860 = 100, 1280 - 1146 = 134, 720 - 645 = 75 and 900 - 825 = 75. A change
// to the bar's size or scaling changes these heights. The case names become part of the test
// names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenshotSizes,
                         ::testing::Values(ScreenCase{"Window540x960", 540, 960, 860},
                                           ScreenCase{"Phone720x1280", 720, 1280, 1146},
                                           ScreenCase{"Landscape1280x720", 1280, 720, 645},
                                           ScreenCase{"Tall400x900", 400, 900, 825}),
                         [](const auto& param) { return std::string(param.param.name); });

// Twelve old files and the new one make thirteen. The new one and the nine aged 1 to 9 hours (i =
// 0 to 8) fill the ten places, so i = 9, 10 and 11 have to go.
TEST_F(ResultScreenshot, TheCacheFolderKeepsTheNewestTen) {
    BootAt(270, 480);
    for (int i = 0; i < 12; ++i) {
        const std::string old = temp.File("cache/Screenshot2019100" + std::to_string(i) + ".png");
        // An ofstream creates no folders, so the cache folder has to exist by now, which is why
        // the files are written after the boot.
        std::ofstream(old) << "an older result";
        // Set after the temporary stream above has closed, since writing would renew the time.
        // File i is i + 1 hours old, so a higher i means an older file.
        std::filesystem::last_write_time(old, std::filesystem::file_time_type::clock::now() - std::chrono::hours(i + 1));
    }
    const std::string name = EndTheRunAndWaitForTheScreenshot();
    // The old files already satisfy the helper's wait for a PNG, so a second wait is needed here.
    // The count starts at twelve and can fall to ten only once files have been deleted.
    FramesUntil([this] { return ScreenshotFiles().size() <= 10; }, "the old screenshots to go");
    const std::vector<std::string> kept = ScreenshotFiles();
    EXPECT_EQ(kept.size(), 10u);
    EXPECT_TRUE(std::count(kept.begin(), kept.end(), "Screenshot" + manager().screenshotDate + ".png")) << "the new one";
    // This is i = 9, ten hours old: the first file past the limit, so it would survive if eleven
    // were kept.
    EXPECT_FALSE(std::count(kept.begin(), kept.end(), "Screenshot20191009.png")) << "among the oldest";
}

// Ends the run step by step, because EndTheRunAndWaitForTheScreenshot would return only once the
// file exists, too late to press share during the write.
TEST_F(ResultScreenshot, AShareWhileThePictureIsWrittenHandsItOverOnceWritten) {
    BootAt(270, 480);
    Frames(2);
    manager().PressStart();
    FlyOutOfTheTop();
    manager().PressGameOverAdsNo();  // the result view shows; its picture is taken and written next
    // Calls the action straight on the component, with no frame in between that could let the
    // write finish first.
    Run("call GameManager Share.ShareAction\n");
    EXPECT_TRUE(sheet.shared.empty()) << "nothing there yet";
    FramesUntil([this] { return !sheet.shared.empty(); }, "the share");
    const std::string path = temp.File("cache/Screenshot" + manager().screenshotDate + ".png");
    EXPECT_EQ(sheet.shared, std::vector<std::string>{path});
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    // Further frames would show a waiting share that was not cleared after its delivery and fired
    // again.
    Frames(3);
    EXPECT_EQ(sheet.shared.size(), 1u) << "handed over once";
}

TEST_F(ResultScreenshot, GoingHomeHidesTheResultView) {
    BootAt(270, 480);
    // A returned name proves that the result view came up, without which the three hidden checks
    // below would say nothing.
    ASSERT_FALSE(EndTheRunAndWaitForTheScreenshot().empty());
    Run("seconds 0.5\npress Canvas/ResultPanel/BtnRefresh\nframes 2\n");  // past the panel's guard
    EXPECT_FALSE(Shown("Canvas/FinallyShot"));
    EXPECT_FALSE(Shown("Canvas/BlurPanel"));
    EXPECT_FALSE(Shown("Canvas/BorderFinallyShot"));
}

struct ConfirmCase {
    const char* name;
    bool inPlace, opens;
    // FOLDER and NAME in the text are replaced during the test by the real folder and file name,
    // as the temporary folder differs from run to run. An empty text means that no note may
    // appear.
    const char* note;  // "PATH" stands for the picture's path
};

class ShareConfirmation : public ResultScreenshot, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ShareConfirmation, TheBarSaysThePictureWentAndADoubleTapSharesOnce) {
    BootAt(270, 480);
    // The sheet reads both flags when it is asked, so they can be set after the boot but must be
    // set before the first press.
    sheet.inPlace = GetParam().inPlace;
    sheet.opens = GetParam().opens;
    ASSERT_FALSE(EndTheRunAndWaitForTheScreenshot().empty());
    EXPECT_FALSE(Shown("Canvas/BorderFinallyShot/SharedNote"));
    Run("press Canvas/BorderFinallyShot/ShareButton\nframes 2\npress Canvas/BorderFinallyShot/ShareButton\nframes 2\n");
    std::string note = GetParam().note;
    // PhoneSheetRefused alone takes this branch. DesktopWithoutViewer also answers false but has a
    // note, because its picture is still in the folder, and there the second tap is held back too.
    if (note.empty()) {
        EXPECT_FALSE(Shown("Canvas/BorderFinallyShot/SharedNote")) << "a share that did not go says nothing";
        EXPECT_EQ(sheet.shared.size(), 2u) << "and the next tap tries again";
        return;
    }
    ASSERT_EQ(sheet.shared.size(), 1u) << "the second tap of a double tap hands nothing over";
    const std::filesystem::path shared(sheet.shared[0]);
    // "Shared" holds neither word, so for the phone sheet the text stays as it is.
    if (const auto at = note.find("FOLDER"); at != std::string::npos)
        note.replace(at, 6, shared.parent_path().string());
    if (const auto at = note.find("NAME"); at != std::string::npos) note.replace(at, 4, shared.filename().string());
    EXPECT_TRUE(Shown("Canvas/BorderFinallyShot/SharedNote"));
    EXPECT_FALSE(Shown("Canvas/BorderFinallyShot/Caption")) << "the note stands in for the caption";
    EXPECT_EQ(Object("Canvas/BorderFinallyShot/SharedNote").GetComponent<Text>()->text, note);
    // Long enough for the note to run out, which brings the caption back and lets the button share
    // again.
    Seconds(3.1);
    EXPECT_FALSE(Shown("Canvas/BorderFinallyShot/SharedNote"));
    EXPECT_TRUE(Shown("Canvas/BorderFinallyShot/Caption"));
    Run("press Canvas/BorderFinallyShot/ShareButton\nframes 2\n");
    EXPECT_EQ(sheet.shared.size(), 2u) << "a later press shares again";
}

// The four pairs of `inPlace` and `opens` are all covered, and each leads to a different text.
INSTANTIATE_TEST_SUITE_P(Sheets, ShareConfirmation,
                         ::testing::Values(ConfirmCase{"PhoneSheet", false, true, "Shared"},
                                           ConfirmCase{"PhoneSheetRefused", false, false, ""},
                                           ConfirmCase{"DesktopViewer", true, true, "Saved to FOLDER\nNAME"},
                                           ConfirmCase{"DesktopWithoutViewer", true, false,
                                                       "No viewer opened it. Saved to FOLDER\nNAME"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ResultScreenshot, TheNextResultViewStartsWithItsCaption) {
    BootAt(270, 480);
    ASSERT_FALSE(EndTheRunAndWaitForTheScreenshot().empty());
    Run("press Canvas/BorderFinallyShot/ShareButton\nframes 2\n");
    // The note has to be up at this point, or the checks at the end would pass without anything
    // being reset.
    ASSERT_TRUE(Shown("Canvas/BorderFinallyShot/SharedNote"));
    manager().PlayAgain();
    FlyOutOfTheTop();
    // Written out instead of using the helper, whose wait would be met at once by the first run's
    // PNG.
    Run("seconds 0.5\npress Canvas/ContinuePanel/BtnDecline\nframes 3\n");
    EXPECT_FALSE(Shown("Canvas/BorderFinallyShot/SharedNote"));
    EXPECT_TRUE(Shown("Canvas/BorderFinallyShot/Caption"));
}

struct NoteCase {
    bool inPlace, opened;
    const char* path;
    const char* home;
    const char* text;
};

class SharedNotes : public ::testing::TestWithParam<NoteCase> {};

// SharedText is a plain function of its four arguments, so no scene is booted and made-up paths
// will do.
TEST_P(SharedNotes, SayWhereThePictureWent) {
    const NoteCase& c = GetParam();
    EXPECT_EQ(Share::SharedText(c.inPlace, c.opened, c.path, c.home), c.text);
}

// The home folder is shortened to ~ where it is a whole leading part of the path: /home/anna
// merely begins with the same letters as /home/ann and stays in full. An empty home shortens
// nothing. A file in the root gives "/" as its folder and a bare file name gives ".".
INSTANTIATE_TEST_SUITE_P(Places, SharedNotes,
                         ::testing::Values(NoteCase{false, true, "/cache/Screenshot1.png", "", "Shared"},
                                           NoteCase{false, false, "/cache/Screenshot1.png", "", ""},
                                           NoteCase{true, true, "/home/ann/.cache/quillabee/Screenshot1.png",
                                                    "/home/ann", "Saved to ~/.cache/quillabee\nScreenshot1.png"},
                                           NoteCase{true, true, "/home/anna/Screenshot1.png", "/home/ann",
                                                    "Saved to /home/anna\nScreenshot1.png"},
                                           NoteCase{true, true, "/Screenshot1.png", "", "Saved to /\nScreenshot1.png"},
                                           NoteCase{true, true, "Screenshot1.png", "", "Saved to .\nScreenshot1.png"},
                                           NoteCase{true, false, "/tmp/c/Screenshot1.png", "/home/ann",
                                                    "No viewer opened it. Saved to /tmp/c\nScreenshot1.png"}));

TEST_F(ResultScreenshot, SharingBeforeAnyScreenshotHandsNothingOver) {
    BootAt(270, 480);
    Run("call GameManager Share.ShareAction\nframes 2\n");
    EXPECT_TRUE(sheet.shared.empty());
    // The path is filled in before any picture exists, with the name an empty stamp gives, so a
    // path that is set does not mean there is a file to share.
    EXPECT_EQ(Object("GameManager").GetComponent<Share>()->screenPath, temp.File("cache") + "/Screenshot.png");
}

}  // namespace
}  // namespace qb::test
