/*
 * Checks which callbacks a contact raises, on which objects, how often and in what order.
 * PhysicsProbe components write callbacks into the fixture's journal and keep the tags of what
 * they hit, and the tests compare those records after a known number of steps. The cases mix
 * static colliders, moving bodies, triggers and a child sensor, and one changes bodies and
 * colliders from inside a callback.
 */
#include "platform/core/Inspect.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace qb::test {
namespace {

using ContactsTest = PhysicsTest;

TEST_F(ContactsTest, ContactBeginsOnceAgainstAStaticCapsuleAndCarriesItsTag) {
    GameObject& sausage = Make("Sausage (1)", {0, 0});
    sausage.SetTag("Sausage");
    auto& capsule = Collider<CapsuleCollider2D>(sausage);
    capsule.SetSize({3, 0.5f});
    capsule.SetDirection(CapsuleDirection::Horizontal);
    GameObject& player = Make("Player", {0.2f, 1});
    Body(player, RigidbodyType2D::Dynamic);
    Collider<PolygonCollider2D>(player).SetPaths({Path2D{{{-0.25f, -0.25f}, {0.25f, -0.25f}, {0, 0.25f}}}});
    auto& probe = player.AddComponent<PhysicsProbe>();
    Steps(100);  // lands on the straight part and the round end, and comes to rest
    // The whole list is compared, so a second enter while the triangle settles would fail too.
    EXPECT_EQ(probe.tags, std::vector<std::string>{"Sausage"});
    EXPECT_EQ(capsule.attachedRigidbody(), nullptr);
    // The capsule's top is at 0.25, half its height, and the triangle's base is 0.25 below its
    // centre.
    EXPECT_NEAR(player.transform().position().y, 0.5f, 0.03f) << "resting on the capsule, 0.25 above its axis";
}

TEST_F(ContactsTest, KinematicTriggerSeesAStaticColliderMovedByItsParent) {
    Load("Triggers.json");
    GameObject& generator = *scene().Find("Generator");
    std::vector<int> staySteps;
    for (int i = 1; i <= 12; ++i) {
        generator.transform().Translate({-0.4f, 0, 0});  // the item's x: 2.8, 2.4, ... -0.8 at step 9
        // Cleared before each frame, so the checks below see the callbacks of one step alone.
        journal.clear();
        engine.Frame(0.02f);
        if (Count("Score.TriggerStay(Item)") == 1) staySteps.push_back(i);
        if (i == 6) {
            // The first stay comes in the same step as the enter, and the exit step brings no
            // stay. That is why steps 6 to 10 count and 11 does not.
            EXPECT_EQ(journal, (std::vector<std::string>{"Score.TriggerEnter(Item)", "Item.TriggerEnter(Score)",
                                                         "Score.TriggerStay(Item)", "Item.TriggerStay(Score)"}));
        }
        if (i == 11) {
            EXPECT_EQ(journal, (std::vector<std::string>{"Score.TriggerExit(Item)", "Item.TriggerExit(Score)"}));
        }
    }
    EXPECT_EQ(staySteps, (std::vector<int>{6, 7, 8, 9, 10}));
}

TEST_F(ContactsTest, TwoCollidersWithoutBodiesReportNothing) {
    GameObject& a = Make("Strip", {0, 0});
    Collider<BoxCollider2D>(a, true);
    a.AddComponent<PhysicsProbe>();
    // The two overlap and one is a trigger; what keeps the journal empty is that neither has a
    // Rigidbody2D.
    GameObject& b = Make("Item", {0.2f, 0});
    Collider<CircleCollider2D>(b);
    b.AddComponent<PhysicsProbe>();
    Steps(3);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ContactsTest, ASensorOnAMovingBodySeesStaticItemsAndTellsTheBody) {
    GameObject& item = Make("Item", {2, 0});
    Collider<CapsuleCollider2D>(item);
    GameObject& player = Make("Player", {0, 0});
    Rigidbody2D& body = Body(player, RigidbodyType2D::Dynamic);
    body.SetGravityScale(0);
    Collider<CircleCollider2D>(player).SetRadius(0.2f);
    player.AddComponent<PhysicsProbe>();
    GameObject& sensor = Make("Sensor", {1, 0}, &player);
    Collider<BoxCollider2D>(sensor, true).SetSize({0.5f, 2});
    sensor.AddComponent<PhysicsProbe>();
    body.SetVelocity({10, 0});
    // At 0.2 a step the sensor's front edge goes from 1.25 to 2.05, past the item's centre at 2,
    // while the player's own circle gets to 1.0 and stays clear.
    Steps(4);  // the sensor reaches the item first
    EXPECT_EQ(Count("Sensor.TriggerEnter(Item)"), 1);
    EXPECT_EQ(Count("Player.TriggerEnter(Item)"), 1);
    EXPECT_EQ(Count("Player.CollisionEnter(Item)"), 0);
}

TEST_F(ContactsTest, HandlersMayRearrangeBodiesAndColliders) {
    GameObject& sausage = Make("Sausage", {0, 0});
    sausage.SetTag("Sausage");
    auto& capsule = Collider<CapsuleCollider2D>(sausage);
    capsule.SetSize({0.5f, 3});
    GameObject& player = Make("Player", {-1, 0});
    Rigidbody2D& body = Body(player, RigidbodyType2D::Dynamic);
    body.SetGravityScale(0);
    auto& polygon = Collider<PolygonCollider2D>(player);
    auto& probe = player.AddComponent<PhysicsProbe>();
    // What the game does on hitting a sausage: hold the body, turn its colliders into triggers and
    // switch the sausages' colliders off, all from inside the callback.
    probe.onCollision = [&](const Collision2D& hit) {
        if (hit.tag() != "Sausage") return;
        body.SetBodyType(RigidbodyType2D::Static);
        body.SetConstraints(BodyConstraints::FreezeXAndRotation());
        polygon.SetIsTrigger(true);
        hit.collider->SetEnabled(false);
    };
    body.SetVelocity({5, 0});
    Steps(20);
    // The probe notes the tag before it calls the handler, and the changes made there must not
    // raise a second enter.
    EXPECT_EQ(probe.tags, std::vector<std::string>{"Sausage"});
    const Vec3 held = player.transform().position();
    Steps(10);
    // Compared exactly, so even a small drift after the body turned static would show.
    EXPECT_EQ(player.transform().position(), held);
    EXPECT_FALSE(capsule.IsSimulated());
    EXPECT_EQ(DescribeObject(player)["PolygonCollider2D"]["isTrigger"], true);
}

}  // namespace
}  // namespace qb::test
