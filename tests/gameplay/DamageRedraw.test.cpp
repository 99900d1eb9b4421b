// Every frame drawn with damage (only the boxes that changed since the last frame) against the same
// frame drawn whole aside, pixel for pixel, through a stretch of the real game: the home screen, a
// panel opening and closing, a run with the chain scrolling, and the game over that ends it.
#include "platform/gfx/Renderer.h"
#include "tests/support/GameScenario.h"

namespace qb::test {
namespace {

class DamageRedraw : public GameScenario, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    Renderer& renderer() { return *engine().Service<Renderer>(); }
    // Frames that changed, and how many of those redrew only part of the frame.
    void Count(int frames) {
        const std::int64_t area = std::int64_t{engine().screenWidth()} * engine().screenHeight();
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            const RenderStats& s = renderer().stats();
            if (s.changed) ++changed;
            if (s.changed && s.damagedPixels < area) ++partial;
        }
    }
    int changed = 0, partial = 0;
};

TEST_P(DamageRedraw, EveryFrameOfAStretchOfPlayIsWhatAFullRedrawGives) {
    const auto [width, height] = GetParam();
    Boot("SampleScene", [width, height](Options& options, Folders&) {
        options.screenWidth = width;
        options.screenHeight = height;
    });
    renderer().SetVerifyDamage(true);
    Count(150);  // the home screen
    Run("press Canvas/Menu/BottomPanel/SettingsButton");
    Count(60);
    Run("press Canvas/Settings/CloseButton");
    Count(60);
    Run("press Canvas/Menu/StartButton");
    Count(20);
    ASSERT_EQ(manager().gameStatus, GameManager::kPlaying);
    // Flapping now and then keeps the character up while the chain scrolls under it.
    for (int i = 0; i < 240 && manager().gameStatus == GameManager::kPlaying; ++i) {
        if (i % 14 == 0) Run("tap 135 240");
        Count(1);
    }
    // Then it falls onto the chain.
    for (int i = 0; i < 400 && manager().gameStatus == GameManager::kPlaying; ++i) Count(1);
    ASSERT_EQ(manager().gameStatus, GameManager::kEnded);
    Count(90);  // the game over's panels
    const RenderStats& s = renderer().stats();
    EXPECT_EQ(s.damageFaults, 0) << s.firstDamageFault;
    EXPECT_GT(s.frames, 450);
    EXPECT_GT(partial, changed / 2) << partial << " of " << changed << " changed frames redrew only part of the frame";
}

// The small frame of the other scenarios, and an odd size (a letterboxed window's frame) whose
// positions fall between pixels.
INSTANTIATE_TEST_SUITE_P(Frames, DamageRedraw, ::testing::Values(std::pair{270, 480}, std::pair{405, 719}),
                         [](const auto& param) {
                             return std::to_string(param.param.first) + "x" + std::to_string(param.param.second);
                         });

}  // namespace
}  // namespace qb::test
