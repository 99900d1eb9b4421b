// The document panel on the real game scene: both documents read from a folder or fetched from a URL
// in any order of arrival, each into its own element with its links; the tabs, the scroll and the
// settling of the sizes. And the plain panel, SizeFitter, on a small scene of its own.
#include <fstream>
#include <string>
#include <tuple>

#include "layout/DocumentFile.h"
#include "platform/core/Canvas.h"
#include "layout/SizeFitter.h"
#include "layout/TextSizeFitter.h"
#include "platform/core/RectTransform.h"
#include "platform/store/Folders.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "tests/support/GameScenario.h"
#include "layout/Types.h"
#include "platform/core/Types.h"

namespace qb::test {
namespace {

// Paths into the game's scene. Object stops the test with the path in the message if one no longer
// matches.
const std::string kPanel = "Canvas/Documents/Panel";
const std::string kContent = "Canvas/Documents/Panel/Card/Frame/Viewport/Content";
// The index is the document's id throughout: 0 is the privacy policy, 1 the terms, as in
// TextSizeFitter.Select2. The initialiser uses kContent, so it has to stay below it.
const std::string kDoc[2] = {kContent + "/Doc0", kContent + "/Doc1"};
// What both elements hold before a document arrives. The waits compare against it, so it must
// match the scene's text exactly; otherwise they would end at once.
const std::string kSceneText = "Loading...";

// Reads a whole file from the source tree. A file that cannot be opened gives an empty string and
// no failure, which shows up later when the titles are looked for.
std::string ReadAsset(const std::string& name) {
    std::ifstream in(std::string(QB_SOURCE_DIR) + "/assets/StreamingAssets/" + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DocumentPanel : public GameScenario {
protected:
    // A reference to the component's own text, looked up anew on each call, so it shows the
    // current state. The element must have a Text, as the pointer is not checked.
    std::string& TextOf(int i) { return Object(kDoc[i]).GetComponent<Text>()->text; }
    // Frames until neither element shows the scene's text.
    void WaitForDocuments() {
        // Any text other than the scene's ends the wait, an error message included, so the callers
        // check the contents afterwards.
        FramesUntil([this] { return TextOf(0) != kSceneText && TextOf(1) != kSceneText; }, "both documents");
    }
    void ExpectBothDocumentsInTheirOwnElements() {
        // The two titles differ, so documents that landed in each other's elements fail both
        // checks. The message shows the first 80 characters of what was there instead.
        EXPECT_NE(TextOf(0).find("Quillabee Privacy Policy"), std::string::npos) << TextOf(0).substr(0, 80);
        EXPECT_NE(TextOf(1).find("Quillabee Terms of Use"), std::string::npos) << TextOf(1).substr(0, 80);
        // Their addresses are links now.
        EXPECT_NE(TextOf(0).find("<link=\"https://quillabee.example/contact\">"), std::string::npos);
        // The opening tag is part of the searched text, so a document shown raw, without its links
        // made, fails here.
        EXPECT_NE(TextOf(1).find("<link=\"https://quillabee.example/terms\">"), std::string::npos);
    }
};

TEST_F(DocumentPanel, ReadsBothDocumentsFromTheAssetFolder) {
    Boot();
    // A folder on disk is read directly, so a few frames are enough; the tests that fetch wait for
    // the texts instead.
    Frames(3);
    ExpectBothDocumentsInTheirOwnElements();
    // The documents are loaded while the panel is still hidden.
    EXPECT_FALSE(Shown(kPanel));
}

TEST_F(DocumentPanel, FetchesBothDocumentsWhenTheFolderIsAFileUrl) {
    Boot("SampleScene",
         [](Options&, Folders& folders) { folders.streamingAssets = "file://" + folders.streamingAssets; });
    WaitForDocuments();
    ExpectBothDocumentsInTheirOwnElements();
}

// One order of arrival. The name becomes the test's suffix, so it has to be unique and made of
// letters and digits.
struct ArrivalCase {
    const char* name;
    int privacyDelayMs, termsDelayMs;
};

// DocumentPanel already brings in the test base class, so the parameter comes through
// WithParamInterface; TestWithParam would add a second one.
class DocumentArrival : public DocumentPanel, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(DocumentArrival, EachDocumentEndsUpInItsOwnElementWhateverArrivesFirst) {
    // The server is local to the test body and must stay up until both documents have arrived,
    // which WaitForDocuments ensures.
    TestHttpServer server({{"/PrivacyPolicy.txt", {ReadAsset("PrivacyPolicy.txt"), GetParam().privacyDelayMs}},
                           {"/TermsOfUse.txt", {ReadAsset("TermsOfUse.txt"), GetParam().termsDelayMs}}});
    Boot("SampleScene", [&](Options&, Folders& folders) { folders.streamingAssets = server.Url(""); });
    // The quick one is there while the slow one is still on its way.
    const int slow = GetParam().privacyDelayMs > GetParam().termsDelayMs ? 0 : 1;
    // For PrivacyLast, 2000 > 0 makes slow 0, so the quick document is 1 - 0 = 1, the terms.
    FramesUntil([&] { return TextOf(1 - slow) != kSceneText; }, "the quicker document");
    EXPECT_EQ(TextOf(slow), kSceneText);
    WaitForDocuments();
    ExpectBothDocumentsInTheirOwnElements();
}

// The slow one is held long enough that the quick one is in first even when the first frames after the
// start are slow on a busy machine (both arriving before the first poll would say nothing of the order).
INSTANTIATE_TEST_SUITE_P(Orders, DocumentArrival,
                         ::testing::Values(ArrivalCase{"PrivacyLast", 2000, 0}, ArrivalCase{"TermsLast", 0, 2000}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DocumentPanel, AFailedFetchShowsTheGamesOwnCopy) {
    TestHttpServer server({{"/TermsOfUse.txt", {ReadAsset("TermsOfUse.txt"), 0}}});  // the policy is a 404
    Boot("SampleScene", [&](Options&, Folders& folders) { folders.streamingAssets = server.Url(""); });
    WaitForDocuments();
    // The same check as for a normal load: the fallback copy has to carry the title and get its
    // links as well.
    ExpectBothDocumentsInTheirOwnElements();
}

TEST_F(DocumentPanel, AMissingFileShowsTheGamesOwnCopyAndTheOtherDocumentStillArrives) {
    Boot("SampleScene", [this](Options&, Folders& folders) {
        // The folder has to exist first, since an output stream does not create one.
        std::filesystem::create_directories(temp.File("streaming"));
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before it is read. The wording differs from the game's own terms, which tells the two
        // sources apart.
        std::ofstream(temp.File("streaming/TermsOfUse.txt")) << "Our own terms, from elsewhere.";
        folders.streamingAssets = temp.File("streaming");
    });
    Frames(3);
    EXPECT_NE(TextOf(0).find("Quillabee Privacy Policy"), std::string::npos) << TextOf(0).substr(0, 80);
    // Equality can be exact because this text holds no address to turn into a link.
    EXPECT_EQ(TextOf(1), "Our own terms, from elsewhere.");
}

TEST_F(DocumentPanel, ADocumentThatCannotBeReadAnywhereSaysSo) {
    // The game's assets with a text folder that lacks the policy: there is no other copy of it.
    Boot("SampleScene", [this](Options&, Folders& folders) {
        namespace fs = std::filesystem;
        // A stand-alone assets folder, built so that the fallback lacks the policy too.
        const fs::path assets = temp.File("assets");
        fs::create_directories(assets / "StreamingAssets");
        for (const fs::directory_entry& entry : fs::directory_iterator(folders.assets)) {
            // The other entries are linked, so the game still finds its assets. Linking this one
            // as well would bring the policy back.
            if (entry.path().filename() != "StreamingAssets")
                fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
        }
        // Copies from the original folder, so it must come before streamingAssets is pointed at
        // the new one.
        fs::copy_file(folders.streamingAssets + "/TermsOfUse.txt", assets / "StreamingAssets/TermsOfUse.txt");
        folders.assets = assets.string();
        folders.streamingAssets = (assets / "StreamingAssets").string();
    });
    Frames(3);
    EXPECT_EQ(TextOf(0), kDocumentNotLoaded);
    EXPECT_NE(TextOf(1).find("Quillabee Terms of Use"), std::string::npos);
}

TEST_F(DocumentPanel, TheSettingsButtonsOpenEachDocumentAndTheTabsSwitchBackToTheTop) {
    Boot();
    Frames(3);
    // The settings are opened first, because the button that opens the terms sits inside them.
    Run("call GameManager GameManager.SettingsAction\nframes 2\n"
        "press Canvas/Settings/TermsButton\nframes 2\n");
    EXPECT_TRUE(Shown(kPanel));
    EXPECT_FALSE(Shown(kDoc[0]));
    EXPECT_TRUE(Shown(kDoc[1]));
    // Lets the second pass in which the panel keeps setting the sizes, so that the drag works on a
    // settled content.
    Seconds(1.2);
    // Scroll down by dragging, then pick the other document: back at the top, only it shown.
    RectTransform& content = *Object(kContent).rectTransform();
    // A drag of 120 in two steps, 200 to 250 to 320, with a frame after each so that the movement
    // is seen on the way and not just at the release.
    Run("down 135 200\nframes 1\nmove 135 250\nframes 1\nmove 135 320\nframes 1\nup 135 320\nframes 2\n");
    // Without a real scroll here, the check for 0 after the tab press would prove nothing.
    ASSERT_GT(content.localPosition().y, 10);
    Run("press Canvas/Documents/Panel/Card/PrivacyTab\nframes 2\n");
    EXPECT_FLOAT_EQ(content.localPosition().y, 0);
    EXPECT_TRUE(Shown(kDoc[0]));
    EXPECT_FALSE(Shown(kDoc[1]));
    Run("press Canvas/Documents/Panel/Card/Close\nframes 2\n");
    EXPECT_FALSE(Shown(kPanel));
}

TEST_F(DocumentPanel, TheShownDocumentsTabIsLitAndItsTextRangedLeft) {
    Boot();
    Frames(3);
    const auto sprite = [this](const char* tab) {
        return Object(std::string("Canvas/Documents/Panel/Card/") + tab).GetComponent<Image>()->sprite;
    };
    // The terms come first, so the second round has to light the other tab and also turn off the
    // one lit before.
    for (const auto& [id, lit, unlit] : {std::tuple{1, "TermsTab", "PrivacyTab"}, {0, "PrivacyTab", "TermsTab"}}) {
        Run("call Canvas/Documents TextSizeFitter.Select2 " + std::to_string(id) + "\nframes 2\n");
        EXPECT_EQ(sprite(lit), "Images/Skin/Tab") << lit;
        EXPECT_EQ(sprite(unlit), "Images/Skin/TabOff") << unlit;
        EXPECT_EQ(Object(kDoc[id]).GetComponent<Text>()->alignment, TextAnchor::UpperLeft);
    }
}

TEST_F(DocumentPanel, TheMouseWheelScrollsTheDocumentAndStopsAtItsEnds) {
    Boot();
    Frames(3);
    Run("call Canvas/Documents TextSizeFitter.Select2 0\n");
    WaitForDocuments();
    Seconds(1.2);
    RectTransform& content = *Object(kContent).rectTransform();
    // How far the content can travel: its height less that of its parent, the viewport.
    const float below = content.sizeDelta().y - Object(kContent).transform().parent()->AsRect()->rect().height;
    // Leaves room for the 240 scrolled next; in a shorter document the end would cut it off and
    // the step size could not be checked.
    ASSERT_GT(below, 300) << "the document is longer than its view";
    // Two notches down move the content by 240, so one notch is 120; the notch back up then leaves
    // 120.
    Run("scroll 135 240 -2\nframes 1\n");
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 240);
    Run("scroll 135 240 1\nframes 1\n");
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 120);
    // A thousand notches ask for 120000, far past the end, so the position has to stop at the
    // limit; the same count upwards has to stop at 0.
    Run("scroll 135 240 -1000\nframes 1\n");
    EXPECT_NEAR(content.anchoredPosition().y, below, 0.5f);
    Run("scroll 135 240 1000\nframes 1\n");
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 0);
}

TEST_F(DocumentPanel, TheContentFollowsTheShownDocumentForOneSecondOnly) {
    Boot();
    Frames(3);
    Run("call Canvas/Documents TextSizeFitter.Select2 0\n");
    // Half of the second during which the sizes are kept, so the change made below still falls
    // inside it.
    Seconds(0.5);
    RectTransform& content = *Object(kContent).rectTransform();
    RectTransform& doc = *Object(kDoc[0]).rectTransform();
    EXPECT_GT(doc.sizeDelta().y, 1000) << "the element's height follows its text";
    EXPECT_EQ(content.sizeDelta(), doc.sizeDelta());
    doc.SetSizeDelta({55, doc.sizeDelta().y});  // undone while the routine runs
    Frames(2);
    // The routine writes the width back to 0, its value before the change to 55.
    EXPECT_FLOAT_EQ(doc.sizeDelta().x, 0);
    // Together with the half second and the two frames before, this makes over 1.2 seconds since
    // the document was shown.
    Seconds(0.7);
    doc.SetSizeDelta({55, doc.sizeDelta().y});  // more than a second after the show: left alone
    Frames(5);
    EXPECT_FLOAT_EQ(doc.sizeDelta().x, 55);
}

// ---- the plain panel ---------------------------------------------------------------------------------

TEST(PlainDocumentPanel, ShowsEachDocumentAndKeepsSizesOnlyWhileThePanelIsShown) {
    TempFolder temp;
    {
        std::ofstream(temp.File("PrivacyPolicy.txt")) << "first document";
        std::ofstream(temp.File("TermsOfUse.txt")) << "second document";
    }
    RegisterCoreTypes();
    RegisterLayoutTypes();
    Engine engine;
    Folders folders;
    folders.streamingAssets = temp.File("");
    // Has to happen before the holder is activated, as the fitter wakes then and its documents
    // come from this folder.
    engine.Provide<Folders>(&folders);
    Scene& scene = engine.scene();
    GameObject& panel = scene.CreateObject("Panel", nullptr, true);
    GameObject& viewport = scene.CreateObject("Viewport", &panel, true);
    viewport.rectTransform()->SetSizeDelta({600, 800});
    GameObject& content = scene.CreateObject("Content", &viewport, true);
    GameObject* docs[2] = {&scene.CreateObject("Doc0", &content, true), &scene.CreateObject("Doc1", &content, true)};
    for (GameObject* d : docs) {
        d->AddComponent<Text>().text = "scene text";
        // The width of 10 differs from the viewport's 600, so it shows whether the fitter has
        // touched the sizes. The height of 300 should survive in either case.
        d->rectTransform()->SetSizeDelta({10, 300});
    }
    // The holder is not a child of the panel, so the fitter goes on running while the panel is
    // hidden.
    GameObject& holder = scene.CreateObject("Holder");
    holder.SetActive(false);  // the fields are set before it wakes
    auto& fitter = holder.AddComponent<SizeFitter>();
    fitter.content = &content;
    fitter.texts = {docs[0], docs[1]};
    fitter.documentPanel = &panel;
    panel.SetActive(false);
    holder.SetActive(true);
    engine.Frame(1.0f / 60);  // a local read is there at once; its routine goes on in the next step
    EXPECT_EQ(docs[0]->GetComponent<Text>()->text, "first document");
    EXPECT_EQ(docs[1]->GetComponent<Text>()->text, "second document");
    // The texts are also kept in the fitter, in the order of the elements.
    EXPECT_EQ(fitter.textAssets, (std::vector<std::string>{"first document", "second document"}));
    EXPECT_TRUE(fitter.allowUpdate);
    for (int i = 0; i < 12; ++i) engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(docs[0]->rectTransform()->sizeDelta().x, 10) << "the panel is hidden: sizes stay";
    // Shows the panel with the second document, which lets the size routine start its work.
    fitter.Select2(1);
    for (int i = 0; i < 12; ++i) engine.Frame(1.0f / 60);
    EXPECT_FALSE(docs[0]->activeSelf());
    // The width comes from the viewport and the height from the document itself; the content then
    // takes the same size.
    EXPECT_EQ(docs[1]->rectTransform()->sizeDelta(), (Vec2{600, 300}));
    EXPECT_EQ(content.rectTransform()->sizeDelta(), (Vec2{600, 300}));
    // The shown document is also moved onto the content's position.
    EXPECT_EQ(docs[1]->transform().position(), content.transform().position());
    fitter.Close();
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace qb::test
