/*
 * Drives a FirstTouchBackend through its two injected functions, one telling whether a touch has
 * come and one making the device, here a SilentBackend whose play records can be read back. Before
 * the touch, clips and a looping start are held; the first Advance after it opens the device, and
 * later ones hand over the clips. The tests follow this through waitingClips, loadedClipCount and
 * the play records, with freed and undecodable clips as well.
 */
#include "platform/audio/src/FirstTouchBackend.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/SilentBackend.h"
#include "tests/platform/audio/WavFixture.h"

namespace qb::test {
namespace {

// The browser's device, opened at the first touch: a silent backend the test can look into.
struct Page {
    bool touched = false;
    SilentBackend* device = nullptr;
    int opened = 0;
    // Both functions capture this, so a Page has to stay at the address where it was built.
    FirstTouchBackend backend{[this] { return touched; },
                              [this] {
                                  ++opened;
                                  auto silent = std::make_unique<SilentBackend>();
                                  // The raw pointer is taken before ownership goes to the backend.
                                  // It is null until the device opens, so played() and the device
                                  // checks must come after that.
                                  device = silent.get();
                                  return silent;
                              }};
    // What the device has been asked to play, by clip, in order.
    std::vector<std::string> played() const {
        std::vector<std::string> clips;
        for (const PlayRecord& r : device->records()) {
            // Other kinds of record are skipped, and a looping start is marked, so the music reads
            // "music (loop)".
            if (r.kind == PlayRecord::Kind::Play) clips.push_back(r.clip + (r.loop ? " (loop)" : ""));
        }
        return clips;
    }
};

TEST(FirstTouchBackend, ClipsAskedForBeforeTheTouchArriveOneAFrameAndAllPlay) {
    TempFolder dir;
    for (const char* name : {"music.wav", "click.wav", "jump.wav", "hit.wav"}) WriteWav(dir.File(name), 2.0f);
    Page page;
    const ClipHandle music = page.backend.LoadClip(dir.File("music.wav"));
    const ClipHandle click = page.backend.LoadClip(dir.File("click.wav"));
    const ClipHandle jump = page.backend.LoadClip(dir.File("jump.wav"));
    const ClipHandle hit = page.backend.LoadClip(dir.File("hit.wav"));
    const VoiceHandle loop = page.backend.Start(music, 0.5f, true, {"Music", "music", 1});
    EXPECT_EQ(page.backend.Start(click, 1, false, {"Button", "click", 1}), 0u);  // nobody could hear it yet
    page.backend.Advance(0.016f);
    EXPECT_EQ(page.opened, 0);
    EXPECT_TRUE(page.backend.IsPlaying(loop));  // waiting, as far as the game can tell

    page.touched = true;
    page.backend.Advance(0.016f);  // the device opens, and that is all this frame does
    ASSERT_EQ(page.opened, 1);
    EXPECT_EQ(page.device->loadedClipCount(), 0u);
    EXPECT_EQ(page.backend.waitingClips(), 4u);

    // The first jump is heard: its clip is decoded before its turn.
    const VoiceHandle first = page.backend.Start(jump, 1, false, {"Player", "jump", 2});
    // Starting a waiting clip takes it out of its turn at once, which brings the count from 4 to 3
    // without an Advance.
    EXPECT_NE(first, 0u);
    EXPECT_EQ(page.backend.waitingClips(), 3u);

    std::vector<std::size_t> waitingPerFrame;
    for (int frame = 0; frame < 4; ++frame) {
        page.backend.Advance(0.016f);
        waitingPerFrame.push_back(page.backend.waitingClips());
    }
    // Music, click and hit are left, so the count falls 2, 1, 0, and a fourth frame with nothing
    // to do keeps it at 0.
    EXPECT_EQ(waitingPerFrame, (std::vector<std::size_t>{2, 1, 0, 0}));
    EXPECT_EQ(page.device->loadedClipCount(), 4u);
    EXPECT_EQ(page.played(), (std::vector<std::string>{"jump", "music (loop)"}));  // the loop once all are in
    EXPECT_TRUE(page.backend.IsPlaying(loop));
    EXPECT_NE(page.backend.Start(click, 1, false, {"Button", "click", 7}), 0u);
    EXPECT_NE(page.backend.Start(hit, 1, false, {"Player", "hit", 7}), 0u);
    // The handle given before the device existed must still reach the voice now playing.
    page.backend.Stop(loop, 8);
    EXPECT_FALSE(page.backend.IsPlaying(loop));
}

TEST(FirstTouchBackend, AClipThatIsFreedOrCannotBeDecodedHoldsNothingBack) {
    TempFolder dir;
    WriteWav(dir.File("music.wav"), 2.0f);
    WriteWav(dir.File("click.wav"), 0.5f);
    // The file exists but holds plain text, so it is the decoding that fails and not the search
    // for the file.
    std::ofstream(dir.File("broken.wav")) << "not a sound";
    Page page;
    const ClipHandle broken = page.backend.LoadClip(dir.File("broken.wav"));
    const ClipHandle music = page.backend.LoadClip(dir.File("music.wav"));
    const ClipHandle gone = page.backend.LoadClip(dir.File("click.wav"));
    const VoiceHandle lost = page.backend.Start(broken, 1, true, {"Hum", "broken", 1});
    const VoiceHandle loop = page.backend.Start(music, 1, true, {"Music", "music", 1});
    const VoiceHandle freed = page.backend.Start(gone, 1, true, {"Wind", "click", 1});
    page.backend.FreeClip(gone);
    EXPECT_FALSE(page.backend.IsPlaying(freed));

    page.touched = true;
    // One frame opens the device, which leaves two for the broken clip and the music at one clip a
    // frame.
    for (int frame = 0; frame < 3; ++frame) page.backend.Advance(0.016f);
    EXPECT_EQ(page.backend.waitingClips(), 0u);
    EXPECT_EQ(page.played(), std::vector<std::string>{"music (loop)"});
    EXPECT_TRUE(page.backend.IsPlaying(loop));
    EXPECT_FALSE(page.backend.IsPlaying(lost));
    // Once decoding has failed, a new start is refused with 0.
    EXPECT_EQ(page.backend.Start(broken, 1, false, {"Hum", "broken", 4}), 0u);
}

}  // namespace
}  // namespace qb::test
