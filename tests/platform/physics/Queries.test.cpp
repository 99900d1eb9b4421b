/*
 * Checks OverlapPoint, which finds the collider at a world point. The suite lays out one scene of
 * boxes, circles, an L and a capsule, set well apart, and asks for points just inside and just
 * outside their edges. A last test asks again after an object has moved or gone inactive, with no
 * step in between.
 */
#include "tests/platform/physics/PhysicsFixture.h"

namespace qb::test {
namespace {

struct PointCase {
    Vec2 point;
    // One bit per layer: ~(1u << 5) asks for all layers but 5, the layer of BotPlay.
    std::uint32_t mask;
    const char* hit;  // "" for nothing
};

class PointQuery : public PhysicsTest, public ::testing::WithParamInterface<PointCase> {
protected:
    void SetUp() override {
        // The base SetUp has to come first, since Make needs the scene it installs.
        PhysicsTest::SetUp();
        GameObject& button = Make("BotPlay", {0, 0});
        Collider<BoxCollider2D>(button).SetLayer(5);
        GameObject& wheel = Make("WheelRotating", {3, 0});
        Collider<CircleCollider2D>(wheel, true);  // triggers are seen too
        // A canvas at 0.01 world units per layout unit; the panel is 100 layout units wide.
        GameObject& canvas = Make("Canvas", {5, 0});
        canvas.transform().SetLocalScale({0.01f, 0.01f, 1});
        GameObject& panel = Make("Panel", {0, 0}, &canvas);
        // 100 * 0.01 gives a width of 1 around x = 5, so 5.45 is inside and 5.55 is not.
        Collider<BoxCollider2D>(panel).SetSize({100, 100});
        // An L: the square (0..2, 0..2) without its upper right quarter.
        GameObject& ell = Make("Ell", {10, 0});
        Collider<PolygonCollider2D>(ell).SetPaths({Path2D{{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}});
        // A capsule 2 long and 1 wide: its ends are round, not square.
        GameObject& item = Make("Sausage", {20, 0});
        auto& capsule = Collider<CapsuleCollider2D>(item);
        capsule.SetDirection(CapsuleDirection::Horizontal);
        // The right end is round with radius 0.5 about (20.5, 0). The point (20.9, 0.45) is 0.60
        // from there and misses, though it lies inside the 2 by 1 bounding box.
        capsule.SetSize({2, 1});
        GameObject& player = Make("Player", {0, -3});
        Body(player, RigidbodyType2D::Static);
        Collider<CircleCollider2D>(player);
        Steps(1);
    }
};

TEST_P(PointQuery, FindsTheColliderAtAWorldPoint) {
    const PointCase& c = GetParam();
    Collider2D* hit = physics.OverlapPoint(c.point, c.mask);
    // A miss is turned into the text the cases use for nothing, and std::string makes the
    // comparison one of contents.
    EXPECT_EQ(hit == nullptr ? std::string{} : hit->gameObject().name(), c.hit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointQuery,
    ::testing::Values(PointCase{{0, 0}, kAllLayers, "BotPlay"}, PointCase{{0.45f, -0.45f}, kAllLayers, "BotPlay"},
                      PointCase{{0.6f, 0}, kAllLayers, ""}, PointCase{{0, 0}, ~(1u << 5), ""},
                      PointCase{{3, 0.45f}, kAllLayers, "WheelRotating"}, PointCase{{5.45f, 0}, kAllLayers, "Panel"},
                      PointCase{{5.55f, 0}, kAllLayers, ""}, PointCase{{10.5f, 1.5f}, kAllLayers, "Ell"},
                      PointCase{{11.5f, 0.5f}, kAllLayers, "Ell"}, PointCase{{11.5f, 1.5f}, kAllLayers, ""},
                      PointCase{{0, -3}, kAllLayers, "Player"}, PointCase{{20.95f, 0}, kAllLayers, "Sausage"},
                      PointCase{{20.5f, 0.45f}, kAllLayers, "Sausage"}, PointCase{{20.9f, 0.45f}, kAllLayers, ""}));

using QueriesTest = PhysicsTest;

TEST_F(QueriesTest, SeesAColliderMovedSinceTheLastStep) {
    GameObject& button = Make("BotPlay", {0, 0});
    Collider<BoxCollider2D>(button);
    Steps(1);
    button.transform().SetPosition({4, 4, 0});
    EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(physics.OverlapPoint({4, 4}), button.GetComponent<Collider2D>());
    button.SetActive(false);
    EXPECT_EQ(physics.OverlapPoint({4, 4}), nullptr);
}

}  // namespace
}  // namespace qb::test
