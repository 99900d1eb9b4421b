/*
 * Checks how a Rigidbody2D moves its object: gravity, set velocities, body types, frozen axes,
 * joints and interpolation. The tests build small scenes through the fixture, advance them with
 * Steps or engine.Frame, and compare the outcome with values worked out by hand. Steps runs one
 * fixed step per frame, while the interpolation tests use frames shorter than a step, so that what
 * the transform shows and where the body is can differ.
 */
#include <cmath>

#include "platform/core/Inspect.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace qb::test {
namespace {

using BodiesTest = PhysicsTest;

TEST_F(BodiesTest, FallsUnderTheSceneGravityAtTheSceneStep) {
    Load("Fall.json");
    // These values come with the loaded scene, which replaces the empty one from SetUp; other
    // tests here reckon with a step of 0.02 and gravity of 9.81.
    EXPECT_EQ(engine.time().fixedDeltaTime, 0.01f);
    EXPECT_EQ(physics.gravity(), (Vec2{0, -10}));
    GameObject& ball = *scene().Find("Ball");
    for (int i = 0; i < 10; ++i) engine.Frame(0.01f);
    // Ten steps of 0.01 s: v = g t, and the position sums the velocities of the steps.
    EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->velocity().y, -1.0f, 1e-4f);
    // 10 * 0.01 * 0.01 * (1 + 2 + ... + 10) = 0.055, because a step updates the speed before the
    // position. The other order would give 0.045.
    EXPECT_NEAR(ball.transform().position().y, -0.055f, 1e-4f);
    EXPECT_EQ(ball.transform().position().x, 0.0f);
}

TEST_F(BodiesTest, SettingVelocityReplacesTheOldOne) {
    GameObject& o = Make("Player", {0, 0});
    Rigidbody2D& body = Body(o, RigidbodyType2D::Dynamic);
    Collider<CircleCollider2D>(o);
    body.SetVelocity({2, -1});
    Steps(5);
    body.SetVelocity({0, 3});
    EXPECT_EQ(body.velocity(), (Vec2{0, 3}));
    const Vec3 before = o.transform().position();
    Steps(1);
    EXPECT_EQ(body.velocity().x, 0.0f);
    // One step of gravity takes 0.1962 from the new speed, which leaves 2.8038; a remainder of the
    // old velocity would show in x or y.
    EXPECT_NEAR(body.velocity().y, 3 - 9.81f * 0.02f, 1e-4f);
    EXPECT_EQ(o.transform().position().x, before.x);
    EXPECT_GT(o.transform().position().y, before.y);
}

TEST_F(BodiesTest, StaticUnderFrozenAxisHoldsStillAndFallsOnceDynamic) {
    GameObject& o = Make("Player", {1, 2});
    Rigidbody2D& body = Body(o, RigidbodyType2D::Static);
    Collider<PolygonCollider2D>(o);
    body.SetConstraints(BodyConstraints::FreezeXAndRotation());
    Steps(30);
    EXPECT_EQ(o.transform().position(), (Vec3{1, 2, 0}));

    body.SetBodyType(RigidbodyType2D::Dynamic);
    body.SetVelocity({5, 0});  // sideways speed is held at zero by the frozen axis
    body.SetAngularVelocity(90);
    Steps(30);
    // Thirty steps of free fall from y = 2 cover about 1.82, so the body should be near 0.18 and
    // the limit of 1.5 is a loose one.
    EXPECT_LT(o.transform().position().y, 1.5f);
    EXPECT_EQ(o.transform().position().x, 1.0f);
    EXPECT_EQ(o.transform().rotation(), 0.0f);

    const Json state = DescribeObject(o);
    EXPECT_EQ(state["Rigidbody2D"]["bodyType"], "Dynamic");
    EXPECT_EQ(state["Rigidbody2D"]["constraints"], Json::parse(R"(["freezePositionX", "freezeRotation"])"));
    EXPECT_EQ(state["PolygonCollider2D"]["isTrigger"], false);
    EXPECT_EQ(state["PolygonCollider2D"]["enabled"], true);
}

TEST_F(BodiesTest, OutOfTheSimulationABodyStaysPutAndKeepsItsSettings) {
    GameObject& trigger = Make("Score", {0, 0});
    // At 4 by 4 the trigger covers the player from the start, so an empty journal shows that the
    // unsimulated body takes no part in contacts.
    Collider<BoxCollider2D>(trigger, true).SetSize({4, 4});
    trigger.AddComponent<PhysicsProbe>();
    GameObject& o = Make("Player", {0, 0});
    Rigidbody2D& body = Body(o, RigidbodyType2D::Dynamic);
    Collider<CircleCollider2D>(o);
    body.SetGravityScale(2);
    body.SetSimulated(false);
    Steps(10);
    EXPECT_EQ(o.transform().position(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(journal.empty()) << journal.front();
    EXPECT_EQ(body.bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_EQ(body.gravityScale(), 2.0f);
    EXPECT_EQ(DescribeObject(o)["Rigidbody2D"]["simulated"], false);

    body.SetSimulated(true);
    Steps(1);
    EXPECT_EQ(Count("Score.TriggerEnter(Player)"), 1);
    // One step at gravity scale 2 gives -0.3924; the ten steps spent outside the simulation must
    // not have added speed.
    EXPECT_NEAR(body.velocity().y, -2 * 9.81f * 0.02f, 1e-4f);
}

TEST_F(BodiesTest, MovingTheTransformMovesTheBody) {
    GameObject& o = Make("Player", {0, 0});
    Rigidbody2D& body = Body(o, RigidbodyType2D::Kinematic);
    Collider<CircleCollider2D>(o);
    body.SetVelocity({1, 0});
    Steps(1);
    EXPECT_NEAR(o.transform().position().x, 0.02f, 1e-6f);
    o.transform().SetPosition({5, 5, 3});
    Steps(1);
    // The next step starts from the moved transform and keeps the velocity: 5 + 1 * 0.02.
    EXPECT_NEAR(o.transform().position().x, 5.02f, 1e-5f);
    EXPECT_EQ(o.transform().position().y, 5.0f);
    EXPECT_EQ(o.transform().position().z, 3.0f) << "depth is the transform's own";
}

TEST_F(BodiesTest, AChildColliderRidesOnItsParentsBody) {
    GameObject& ground = Make("Ground", {0, -2});
    Collider<BoxCollider2D>(ground).SetSize({10, 1});
    GameObject& player = Make("Player", {0, 0});
    Rigidbody2D& body = Body(player, RigidbodyType2D::Dynamic);
    player.AddComponent<PhysicsProbe>();
    GameObject& feet = Make("Feet", {0, -0.5f}, &player);
    // Feet has no body of its own, so its collider has to attach to the one on Player.
    auto& box = Collider<BoxCollider2D>(feet);
    box.SetSize({0.5f, 0.5f});
    Steps(100);
    EXPECT_EQ(box.attachedRigidbody(), &body);
    // Resting with the child's box on the ground's top (y = -1.5): the child is 0.25 above it.
    EXPECT_NEAR(feet.transform().position().y, -1.25f, 0.03f);
    EXPECT_NEAR(player.transform().position().y, -0.75f, 0.03f);
    EXPECT_EQ(Count("Player.CollisionEnter(Ground)"), 1) << "the body's object hears its child's contacts";
}

TEST_F(BodiesTest, DistanceJointHoldsTheDistanceItIsGiven) {
    GameObject& anchor = Make("Anchor", {0, 0});
    Body(anchor, RigidbodyType2D::Static);
    GameObject& hat = Make("Hat", {0, -1});
    Body(hat, RigidbodyType2D::Dynamic);
    Collider<CircleCollider2D>(hat).SetRadius(0.05f);
    auto& joint = hat.AddComponent<DistanceJoint2D>();
    // No distance is set here, so the joint takes the 1 unit between (0, 0) and (0, -1). The
    // anchor has no collider, which lets the hat come within 0.1 of it later.
    joint.connectedBody = anchor.GetComponent<Rigidbody2D>();
    Steps(20);
    EXPECT_NEAR(joint.distance(), 1.0f, 1e-5f) << "taken from the placement";
    EXPECT_NEAR(hat.transform().position().y, -1.0f, 0.01f);
    joint.SetDistance(0.1f);
    Steps(60);
    EXPECT_NEAR(hat.transform().position().y, -0.1f, 0.01f);
}

// Two bodies thrown alike at 60 frames a second over 50 steps: the interpolated one's transform moves
// every frame and trails its body by less than a step; both bodies fly exactly the same path.
TEST_F(BodiesTest, AnInterpolatedBodyIsShownMovingEveryFrameWhileItsSimulationStaysTheSame) {
    GameObject& plain = Make("Plain", {0, 0});
    GameObject& smooth = Make("Smooth", {5, 0});
    Rigidbody2D& plainBody = Body(plain, RigidbodyType2D::Dynamic);
    Rigidbody2D& smoothBody = Body(smooth, RigidbodyType2D::Dynamic);
    smoothBody.interpolation = RigidbodyInterpolation2D::Interpolate;
    for (GameObject* o : {&plain, &smooth}) {
        Collider<CircleCollider2D>(*o);
        o->GetComponent<Rigidbody2D>()->SetConstraints(BodyConstraints::FreezeXAndRotation());
    }
    plainBody.SetVelocity({0, 3});
    smoothBody.SetVelocity({0, 3});
    int plainStill = 0, smoothStill = 0;
    float lastPlain = 0, lastSmooth = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // A frame of 1/60 s is 0.83 of a 0.02 s step, so 60 frames hold 50 steps and ten frames
        // run none. The first of those is frame 0, which is not compared, and that leaves nine
        // still ones.
        engine.Frame(1.0f / 60);
        const float p = plain.transform().position().y, s = smooth.transform().position().y;
        if (frame > 0) {
            plainStill += p == lastPlain ? 1 : 0;
            smoothStill += s == lastSmooth ? 1 : 0;
        }
        lastPlain = p;
        lastSmooth = s;
        EXPECT_EQ(smoothBody.position().y, plainBody.position().y) << "frame " << frame << ": the same simulation";
        EXPECT_LE(std::fabs(s - smoothBody.position().y), std::fabs(smoothBody.velocity().y) * 0.02f + 0.07f);
    }
    EXPECT_GE(plainStill, 9) << "without interpolation one frame in six stands still";
    EXPECT_EQ(smoothStill, 0);
}

TEST_F(BodiesTest, AnInterpolatedBodyMovedByCodeGoesThereAndStopsWhereItReallyIs) {
    GameObject& o = Make("Player", {0, 0});
    Rigidbody2D& body = Body(o, RigidbodyType2D::Dynamic);
    body.interpolation = RigidbodyInterpolation2D::Interpolate;
    Collider<CircleCollider2D>(o);
    // Seven frames make 0.117 s: five steps are done and part of a sixth is pending, so the
    // transform is between two steps when the code moves it.
    for (int frame = 0; frame < 7; ++frame) engine.Frame(1.0f / 60);
    o.transform().SetPosition({0, 2, 0});
    EXPECT_EQ(body.position(), (Vec2{0, 2})) << "a move by code is where the next step starts";
    engine.Frame(1.0f / 60);
    engine.Frame(1.0f / 60);
    EXPECT_GT(o.transform().position().y, 1.9f) << "no glide back from the old place";
    // Even if the fall keeps its speed, the two steps since the move cost only about 0.05.
    EXPECT_NEAR(body.position().y, 2, 0.1f);
    body.SetBodyType(RigidbodyType2D::Static);
    EXPECT_EQ(o.transform().position().y, body.position().y) << "a body that stops is shown where it is";
}

}  // namespace
}  // namespace qb::test
