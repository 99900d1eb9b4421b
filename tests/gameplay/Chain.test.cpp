// The food chain on the real scene: recycling, the angle rules, the speed, the food kinds and the tint.
#include "tests/support/GameScenario.h"

#include <cmath>
#include <set>

#include "platform/anim/ParticleSystem.h"
#include "platform/ui/Image.h"

namespace qb::test {
namespace {

TEST_F(GameScenario, TheChainRecyclesItsItemsWithinTheAngleRulesAndTintsTheBackgroundEvery30Items) {
    Boot();
    Frames(2);
    StartUntouchableRun();
    Generator& g = generator();
    GameObject* last = g.lastSausage;
    float lastY = last->transform().localPosition().y;
    Vec3 lastEnd = last->transform().localPosition();
    std::set<GameObject*> used;
    int appended = 0, reused = 0;
    for (int frame = 0; frame < 4000 && g.sausageCount < 31; ++frame) {
        const int countBefore = g.sausageCount;
        Frames(1);
        if (g.lastSausage == last) continue;
        if (g.sausageCount == countBefore + 1) {
            // One append this frame: check it against the end it was appended to.
            GameObject& item = *g.lastSausage;
            RectTransform& rt = *item.rectTransform();
            const int minY = lastY < -125 ? 0 : -30, maxY = lastY > 125 ? 0 : 30;
            EXPECT_EQ(g.minY, minY);
            EXPECT_EQ(g.maxY, maxY);
            const float angle = std::remainder(rt.rotation(), 360.0f);
            EXPECT_GE(angle, static_cast<float>(minY) - 1e-3f);
            EXPECT_LT(angle, static_cast<float>(maxY == minY ? maxY + 1 : maxY));
            EXPECT_EQ(rt.pivot(), (Vec2{1, 0.5f}));
            // Its left end sits on the old right end: the right end minus its length along the angle.
            const Vec2 leftEnd = rt.localPosition().xy() - Rotate({rt.rect().width, 0}, rt.rotation());
            const Vec3 oldEnd = lastEnd;
            EXPECT_NEAR(leftEnd.x, oldEnd.x, 0.05) << "chain stays joined";
            EXPECT_NEAR(leftEnd.y, oldEnd.y, 0.05);
            EXPECT_EQ(item.GetComponent<CapsuleCollider2D>()->offset(), (Vec2{-115, 0}));
            EXPECT_EQ(item.name(), Generator::KindName(g.random));
            ++appended;
            if (!used.insert(&item).second) ++reused;
        }
        last = g.lastSausage;
        lastY = last->transform().localPosition().y;
        lastEnd = last->transform().localPosition();
    }
    EXPECT_GE(g.sausageCount, 31);
    EXPECT_GE(appended, 20);
    EXPECT_GT(reused, 0) << "items that left the field on the left come back at the right end";
    EXPECT_GT(g.speed, 1.1f);

    // The 30th item started a tint from white towards the next colour; it is all but there by now.
    EXPECT_EQ(g._rand, 1);
    Frames(40);
    const Color32 tint = Color32::FromColor(g.background->color);
    const Color32 want = Generator::Pastel(g.colors[1]);  // the table's colour over a sky kept light
    EXPECT_LE(std::abs(tint.r - want.r), 3);
    EXPECT_LE(std::abs(tint.g - want.g), 3);
    EXPECT_LE(std::abs(tint.b - want.b), 3);
}

TEST_F(GameScenario, FoodKindsAndFallingParticlesChangeEvery400Frames) {
    Boot();
    Frames(2);
    Generator& g = generator();
    auto* snow = Object("Field/Particles1").GetComponent<ParticleSystem>();
    auto* stars = Object("Field/Particles2").GetComponent<ParticleSystem>();
    std::vector<int> kinds;
    for (int frame = 0; frame < 1300; ++frame) {
        const int kind = g.random;
        Frames(1);
        if (g.random != kind) {
            kinds.push_back(g.random);
            EXPECT_EQ(engine().time().frameCount % 200, 0);
            // One of the two effects falls, as the draw decided.
            EXPECT_EQ(snow->isPlaying(), g.randomParticle < 70);
            EXPECT_EQ(stars->isPlaying(), g.randomParticle >= 70);
        }
    }
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 0})) << "without the food prize the kinds run 0, 1, 2, 0";
}

struct RefreshRate {
    const char* name;
    double dt;  // seconds a frame
};

class ChainSpeed : public GameScenario, public ::testing::WithParamInterface<RefreshRate> {};

// The chain's speed-up follows the seconds played, not the frames drawn: after 20 s every screen
// plays at the speed 60 frames a second reach (1.12), and a faster one is not harder sooner.
TEST_P(ChainSpeed, RisesWithTheSecondsPlayedAtAnyRefreshRate) {
    Boot("SampleScene", [](Options& options, Folders&) { options.dt = GetParam().dt; });
    Frames(2);
    StartUntouchableRun();
    Seconds(20);
    EXPECT_NEAR(generator().speed, 1 + 0.0001 * 60 * 20, 0.003);
}

TEST(BackgroundTint, StaysPastelForEveryColourOfTheTable) {
    for (const Color32 c : Generator{}.colors) {
        const Color32 p = Generator::Pastel(c);
        for (const std::uint8_t channel : {p.r, p.g, p.b}) EXPECT_GE(channel, 150) << "a light tint, never a dark one";
        EXPECT_EQ(p.a, c.a);
        // The hue survives: the channels keep their order.
        EXPECT_EQ(c.r < c.g, p.r < p.g || p.r == p.g);
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, ChainSpeed,
                         ::testing::Values(RefreshRate{"At60", 1.0 / 60}, RefreshRate{"At144", 1.0 / 144},
                                           RefreshRate{"At30", 1.0 / 30}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameScenario, TheChainGainsOneStepAFrameAtSixtyAndNoneBeforeTheFirstTap) {
    Boot();
    Frames(2);
    manager().PressStart();
    Seconds(3);
    ASSERT_TRUE(manager().WaitingForFirstTap());
    EXPECT_FLOAT_EQ(generator().speed, 1) << "a character waiting for its first tap does not speed the chain up";
    body().SetSimulated(false);
    body().SetBodyType(RigidbodyType2D::Dynamic);
    float expected = generator().speed;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        expected += 0.0001f;
    }
    EXPECT_FLOAT_EQ(generator().speed, expected) << "60 frames a second keep one step a frame";
}

}  // namespace
}  // namespace qb::test
