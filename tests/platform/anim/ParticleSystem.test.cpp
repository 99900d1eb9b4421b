/*
 * Drives particle systems through a real engine in fixed steps and checks what they emit, draw and
 * report. The fixture builds a system on a hidden object; tests then play it, advance frames and
 * read its counts, or let it render into a context that records quads and texture requests.
 * Emission follows rate times step, so the expected counts can be worked out by hand. The last two
 * tests build their systems from scene data instead, and check the links between components and
 * the bounds on values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Anim.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/gfx/Texture.h"
#include "platform/anim/Types.h"

namespace qb::test {
namespace {

// An eighth of a second is exact in binary, so summed steps carry no rounding: 8 steps make
// exactly 1 s, and a rate of 8 gives one particle per frame.
constexpr float kStep = 0.125f;

// Counts quads and remembers which textures were asked for; hands out no textures.
class RecordingContext : public RenderContext {
public:
    std::vector<Quad> quads;
    std::vector<std::string> textures;
    bool pictureReady = true;  // false: the picture is still being rasterised
    void DrawQuad(const Quad& quad) override { quads.push_back(quad); }
    const Texture* GetTexture(std::string_view path, Vec2) override {
        // The path is noted before readiness is looked at, so a request answered with null is on
        // record too.
        textures.emplace_back(path);
        return pictureReady ? &picture_ : nullptr;
    }
    float PixelsPerUnit() const override { return 100; }

private:
    // Lives inside the context, so a pointer handed out by GetTexture is good only as long as the
    // context is.
    Texture picture_;
};

// Stands for a game component that keeps a system's material to swap its texture.
class MaterialHolder : public Component {
public:
    // Not owned: it points at the material inside a ParticleSystem, so it must not be used after
    // that system is destroyed.
    ParticleMaterial* particleMaterial = nullptr;
};

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterAnimTypes(); }

    // The fields are filled in while the object is inactive, so the system wakes with its limits
    // already set. playOnAwake is off, which leaves the start to the test. The scene owns the
    // result, and the reference ends with the object.
    ParticleSystem& MakeSystem(std::int32_t max, float rate, float lifetime) {
        GameObject& o = engine.scene().CreateObject("Particle1");
        o.SetActive(false);
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.maxParticles = max;
        ps.rateOverTime = rate;
        // Both ends of the range are equal, so all particles live equally long and the frame of
        // each death is known.
        ps.startLifetime = {lifetime, lifetime};
        o.SetActive(true);
        return ps;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kStep);
    }

    Engine engine;
};

// One particle is born in each of frames 1 to 4, with age 0 in its first frame. In frame 9 the
// first reaches 8 * 0.125 = 1 s and dies, leaving 3; in frame 12 the fourth does, and only then is
// the system stopped.
TEST_F(ParticleSystemTest, StopEndsEmissionAndTheSystemIsStoppedOnceItsParticlesDie) {
    ParticleSystem& ps = MakeSystem(100, 8, 1.0f);
    EXPECT_TRUE(ps.isStopped());
    EXPECT_FALSE(ps.isPlaying());
    ps.Play();
    Frames(4);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 4u) << "8 per second for half a second";
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isStopped()) << "live particles finish";
    Frames(5);
    EXPECT_EQ(ps.particleCount(), 3u) << "nothing new; the first has lived its second";
    Frames(3);
    EXPECT_TRUE(ps.isStopped());
    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
}

// The cycle of 1 s is over after 8 frames. A particle born as late as frame 8 lives 0.5 s, or 4
// frames, so frame 12 is the first at which the system must be empty.
TEST_F(ParticleSystemTest, AOneShotCycleEmitsForItsDurationAndThenStops) {
    ParticleSystem& ps = MakeSystem(100, 8, 0.5f);
    ps.looping = false;
    ps.duration = 1;
    ps.Play();
    Frames(8);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying()) << "still playing while its particles live";
    Frames(4);
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleSystemTest, ThePoolNeverGrowsPastTheMaximum) {
    // Asks for 10000 * 0.125 = 1250 particles per frame against 50 places. The lifetime of 10 s
    // outlasts the 20 frames (2.5 s), so no death frees a place and the count stays at the limit.
    ParticleSystem& ps = MakeSystem(50, 10000, 10.0f);
    ASSERT_EQ(ps.poolCapacity(), 50u);
    ps.Play();
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        ASSERT_LE(ps.particleCount(), 50u);
    }
    EXPECT_EQ(ps.particleCount(), 50u);
    // A direct Emit on a full pool adds nothing; it neither grows the pool nor goes past the
    // rate's limit.
    ps.Emit(10);
    EXPECT_EQ(ps.particleCount(), 50u);
    EXPECT_EQ(ps.poolCapacity(), 50u);
}

TEST_F(ParticleSystemTest, HidingClearsAndShowingPlaysAgainWhenPlayOnAwake) {
    ParticleSystem& ps = MakeSystem(100, 80, 5.0f);
    // Set after the object was already shown, so it does not start this first run, which needs
    // Play; it takes effect at the next SetActive(true).
    ps.playOnAwake = true;
    ps.Play();
    Frames(2);
    ps.gameObject().SetActive(false);
    EXPECT_TRUE(ps.isStopped());
    EXPECT_EQ(ps.particleCount(), 0u);
    ps.gameObject().SetActive(true);
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, ParticlesAreQuadsWithTheMaterialsCurrentTexture) {
    ParticleSystem& ps = MakeSystem(100, 8, 5.0f);
    ps.material.SetMainTexture("Images/Fortuna/Particle1");
    ps.startSize = {0.5f, 0.5f};
    // With no speed and no box to spread over, gravity is the only thing that moves a particle, so
    // its place can be foretold.
    ps.startSpeed = {0, 0};
    ps.shapeBox = {0, 0};
    ps.gravity = {0, -2};
    ps.colorOverLifetimeEnd = {1, 1, 1, 0};
    ps.transform().SetLocalPosition({3, 1, 0});
    ps.Play();
    Frames(1);
    RecordingContext frame1;
    ps.Render(frame1);
    ASSERT_EQ(frame1.quads.size(), 1u);
    EXPECT_EQ(frame1.textures, std::vector<std::string>{"Images/Fortuna/Particle1"});
    // Half of size 0.5 is 0.25, so around the emitter at (3, 1) corner 0 is (2.75, 0.75) and the
    // opposite corner 2 is (3.25, 1.25).
    EXPECT_EQ(frame1.quads[0].corners[0], Vec3(2.75f, 0.75f, 0)) << "a new particle sits at the emitter";
    EXPECT_EQ(frame1.quads[0].corners[2], Vec3(3.25f, 1.25f, 0));

    ps.material.SetMainTexture("Images/Fortuna/Particle2");
    Frames(4);
    RecordingContext frame5;
    ps.Render(frame5);
    // Five quads but one recorded path: the texture is asked for once per Render, not once per
    // quad. The new name also applies to particles born under the old one.
    EXPECT_EQ(frame5.textures, std::vector<std::string>{"Images/Fortuna/Particle2"});
    ASSERT_EQ(frame5.quads.size(), 5u);
    // Quads come oldest first. The first particle is 4 steps, or 0.5 s, into its 5 s life, enough
    // to have both fallen and faded.
    EXPECT_LT(frame5.quads[0].corners[0].y, 0.75f) << "gravity pulls the oldest down";
    EXPECT_LT(frame5.quads[0].color.a, 1.0f) << "and it fades with age";

    RecordingContext notYet;
    notYet.pictureReady = false;
    ps.Render(notYet);
    EXPECT_TRUE(notYet.quads.empty()) << "no plain squares while the picture is on its way";
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto corners = [this](std::uint64_t seed) {
        // Seeding comes before the system is made, so every number it draws comes from the chosen
        // sequence.
        engine.random().Seed(seed);
        ParticleSystem& ps = MakeSystem(100, 40, 5.0f);
        ps.spread = 90;
        ps.shapeBox = {4, 1};
        ps.Play();
        Frames(4);
        RecordingContext ctx;
        ps.Render(ctx);
        // Without this the system would go on emitting through the next run's frames and could
        // take numbers from the same generator.
        engine.scene().Destroy(ps.gameObject());
        std::vector<float> out;
        for (const Quad& q : ctx.quads) out.insert(out.end(), {q.corners[0].x, q.corners[0].y});
        return out;
    };
    const auto a = corners(7);
    // 40 * 0.125 = 5 particles per frame over 4 frames gives 20, with an x and a y each. This also
    // shows that the comparisons below are not between empty lists.
    EXPECT_EQ(a.size(), 40u);
    EXPECT_EQ(a, corners(7));
    EXPECT_NE(a, corners(8));
}

TEST_F(ParticleSystemTest, SceneDataSetsTheSystemAndAComponentCanHoldItsMaterial) {
    // The field is a pointer to a material, while the data gives an object's name; the loader
    // turns "Particle1" into the address of that object's material.
    Registry::Get().Add<MaterialHolder>("MaterialHolder").Field("particleMaterial", &MaterialHolder::particleMaterial);
    const Json data = Json::parse(R"({ "objects": [
        { "name": "Particle1", "components": [ { "type": "ParticleSystem", "maxParticles": 20, "rateOverTime": 80,
            "material": { "mainTexture": "Images/Fortuna/Particle1" }, "simulationSpace": "World" } ] },
        { "name": "GameManager", "components": [ { "type": "MaterialHolder", "particleMaterial": "Particle1" } ] } ] })");
    SceneLoadResult loaded = BuildScene(engine, "particles.json", data);
    ASSERT_TRUE(loaded) << loaded.ErrorText();
    engine.SetScene(std::move(loaded).Value());
    auto* ps = engine.scene().Find("Particle1")->GetComponent<ParticleSystem>();
    auto* holder = engine.scene().Find("GameManager")->GetComponent<MaterialHolder>();
    // The addresses must be equal: a copy would hold the same texture name now, but a swap through
    // the holder would never reach the system.
    ASSERT_EQ(holder->particleMaterial, &ps->material);
    holder->particleMaterial->SetMainTexture("Images/Fortuna/Particle3");
    EXPECT_EQ(ps->material.mainTexture, "Images/Fortuna/Particle3");
    EXPECT_EQ(ps->poolCapacity(), 20u);
    Frames(1);
    const Json state = DescribeObject(ps->gameObject())["ParticleSystem"];
    EXPECT_EQ(state["isPlaying"], true);
    EXPECT_EQ(state["isStopped"], false);
    // 80 * 0.125 = 10 after one frame, below the limit of 20. No one called Play, so the system
    // started by itself when the scene was set.
    EXPECT_EQ(state["particleCount"], 10);
}

// Both values fit their number types and are refused for their range alone. One load reports both,
// so the first error does not end the reading, and each message names file, object and field.
TEST_F(ParticleSystemTest, SceneDataBoundsThePool) {
    const Json data = Json::parse(R"({ "objects": [
        { "name": "Sparks", "components": [ { "type": "ParticleSystem", "maxParticles": 2147483647 } ] },
        { "name": "Rain", "components": [ { "type": "ParticleSystem", "rateOverTime": 1e9 } ] } ] })");
    const SceneLoadResult loaded = BuildScene(engine, "particles.json", data);
    EXPECT_NE(loaded.ErrorText().find(
                  "particles.json: Sparks: ParticleSystem.maxParticles: expected a value from 0 to 100000, "
                  "got 2147483647"),
              std::string::npos)
        << loaded.ErrorText();
    EXPECT_NE(loaded.ErrorText().find(
                  "particles.json: Rain: ParticleSystem.rateOverTime: expected a value from 0 to 100000"),
              std::string::npos)
        << loaded.ErrorText();
}

}  // namespace
}  // namespace qb::test
