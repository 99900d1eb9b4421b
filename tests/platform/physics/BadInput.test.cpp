/*
 * Gives the physics world shapes, offsets and scales that cannot be simulated, and checks that
 * they are reported by object path and kept out of the world. The parameterised suite breaks one
 * object per case, asks ValidatePhysics for the text, then steps and queries the spot where the
 * object stands. Separate tests cover a bad path in scene data, which fails the load itself, and a
 * zero scale that is later put right.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "tests/platform/physics/PhysicsFixture.h"

namespace qb::test {
namespace {

struct BadCase {
    const char* name;
    // Runs once both objects stand at the origin. It gets the parent too, so that a case can break
    // the child through the scale it inherits.
    std::function<void(GameObject& parent, GameObject& object)> make;
    const char* message;
};

class BadShapes : public PhysicsTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadShapes, AreReportedWithTheObjectPathAndLeftOut) {
    GameObject& parent = Make("Canvas", {0, 0});
    GameObject& object = Make("Bad", {0, 0}, &parent);
    GetParam().make(parent, object);
    const Status report = ValidatePhysics(scene());
    EXPECT_NE(report.ErrorText().find(GetParam().message), std::string::npos) << report.ErrorText();
    Steps(3);
    EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
    // Used as an if: one pass ends the loop, and a case without a Rigidbody2D skips it. A zero
    // scale must not turn the body's position into NaN or infinity.
    for (Rigidbody2D* b = object.GetComponent<Rigidbody2D>(); b != nullptr; b = nullptr) {
        EXPECT_TRUE(std::isfinite(b->position().x) && std::isfinite(b->position().y));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadShapes,
    ::testing::Values(
        BadCase{"TwoPoints",
                [](GameObject&, GameObject& o) {
                    o.AddComponent<PolygonCollider2D>().SetPaths({Path2D{{{0, 0}, {1, 0}}}});
                },
                "Canvas/Bad: PolygonCollider2D: path 0: fewer than three points"},
        BadCase{"NoArea",
                [](GameObject&, GameObject& o) {
                    // Three points pass the count check, but they share y = 0, so the outline
                    // encloses nothing and the area check has to catch it.
                    o.AddComponent<PolygonCollider2D>().SetPaths({Path2D{{{-1, 0}, {0, 0}, {1, 0}}}});
                },
                "Canvas/Bad: PolygonCollider2D: path 0: zero area"},
        BadCase{"ZeroCapsule",
                [](GameObject&, GameObject& o) {
                    o.AddComponent<CapsuleCollider2D>().SetSize({0, 0});
                },
                "Canvas/Bad: CapsuleCollider2D: capsule of zero size"},
        BadCase{"NotANumber",
                [](GameObject&, GameObject& o) {
                    o.AddComponent<BoxCollider2D>().SetOffset({std::numeric_limits<float>::quiet_NaN(), 0});
                },
                "Canvas/Bad: BoxCollider2D: box: non-finite point"},
        BadCase{"ScaledToZero",
                [](GameObject& p, GameObject& o) {
                    // A zero on x alone is enough, though y keeps its scale of 1.
                    p.transform().SetLocalScale({0, 1, 1});
                    o.AddComponent<BoxCollider2D>();
                },
                "Canvas/Bad: BoxCollider2D: scaled to zero"},
        BadCase{"BodyScaledToZero",
                [](GameObject& p, GameObject& o) {
                    p.transform().SetLocalScale({0, 0, 1});
                    o.AddComponent<Rigidbody2D>();
                    o.AddComponent<CircleCollider2D>();
                },
                "Canvas/Bad: Rigidbody2D: scaled to zero"}),
    [](const ::testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

using BadInputTest = PhysicsTest;

TEST_F(BadInputTest, SceneDataRefusesAPathWithoutArea) {
    const Json data = Json::parse(R"({ "objects": [ { "name": "Player", "components": [
        { "type": "PolygonCollider2D", "paths": [ [[0, 0], [1, 1]] ] } ] } ] })");
    SceneLoadResult r = BuildScene(engine, "bad.json", data);
    EXPECT_FALSE(r);
    EXPECT_NE(r.ErrorText().find("Player"), std::string::npos) << r.ErrorText();
    EXPECT_NE(r.ErrorText().find("paths"), std::string::npos) << r.ErrorText();
    EXPECT_NE(r.ErrorText().find("at least three points"), std::string::npos) << r.ErrorText();
}

TEST_F(BadInputTest, ABadScaleThatHealsBringsTheColliderBack) {
    GameObject& parent = Make("Canvas", {0, 0});
    GameObject& item = Make("Item", {0, 0}, &parent);
    item.AddComponent<BoxCollider2D>();
    parent.transform().SetLocalScale({0, 0, 1});
    Steps(2);
    EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
    // Restoring the parent's scale and running one step is enough; the collider is neither added
    // again nor switched on.
    parent.transform().SetLocalScale({1, 1, 1});
    Steps(1);
    EXPECT_EQ(physics.OverlapPoint({0, 0}), item.GetComponent<Collider2D>());
}

}  // namespace
}  // namespace qb::test
