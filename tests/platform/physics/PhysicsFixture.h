#pragma once
// Small physics scenes for the tests: an engine with the physics world installed, a probe component
// that writes every physics callback into a journal, and helpers to place objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/DistanceJoint2D.h"
#include "platform/physics/PhysicsListener.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/Types.h"
#include "platform/physics/Types.h"

namespace qb::test {

// Writes "<object>.<Callback>(<other object>)" for each callback it receives.
class PhysicsProbe : public Component, public PhysicsListener {
public:
    static inline std::vector<std::string>* journal = nullptr;
    std::vector<std::string> tags;  // tags of the colliders that began touching
    std::function<void(const Collision2D&)> onCollision;

    void OnCollisionEnter2D(const Collision2D& c) override {
        tags.push_back(c.tag());
        Note("CollisionEnter", c.gameObject().name());
        if (onCollision) onCollision(c);
    }
    void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", c.gameObject().name()); }
    void OnTriggerEnter2D(Collider2D& other) override { Note("TriggerEnter", other.gameObject().name()); }
    void OnTriggerStay2D(Collider2D& other) override { Note("TriggerStay", other.gameObject().name()); }
    void OnTriggerExit2D(Collider2D& other) override { Note("TriggerExit", other.gameObject().name()); }

private:
    void Note(const char* what, const std::string& other) {
        if (journal != nullptr) journal->push_back(gameObject().name() + "." + what + "(" + other + ")");
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLogToStderr(false);
        RegisterCoreTypes();
        RegisterPhysicsTypes();
        static bool probeRegistered = false;
        if (!probeRegistered) {
            Registry::Get().Add<PhysicsProbe>("PhysicsProbe");
            probeRegistered = true;
        }
        PhysicsProbe::journal = &journal;
        engine.AddSystem(physics);
        engine.Provide<PhysicsWorld>(&physics);
        engine.SetScene(std::make_unique<Scene>(engine, "Test"));
    }
    void TearDown() override { PhysicsProbe::journal = nullptr; }

    // Loads a fixture scene from this folder and makes it current.
    void Load(const std::string& file) {
        SceneLoadResult r = LoadSceneFile(engine, std::string(QB_TEST_DATA) + "/scenes/" + file);
        ASSERT_TRUE(r) << r.ErrorText();
        engine.SetScene(std::move(r).Value());
    }

    Scene& scene() { return engine.scene(); }
    GameObject& Make(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        GameObject& o = scene().CreateObject(name, parent);
        o.transform().SetLocalPosition(Vec3{at});
        return o;
    }
    Rigidbody2D& Body(GameObject& o, RigidbodyType2D type) {
        auto& b = o.AddComponent<Rigidbody2D>();
        b.SetBodyType(type);
        return b;
    }
    template <class C>
    C& Collider(GameObject& o, bool trigger = false) {
        auto& c = o.AddComponent<C>();
        c.SetIsTrigger(trigger);
        return c;
    }
    // Frames of one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(engine.time().fixedDeltaTime);
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : journal) n += l == line ? 1 : 0;
        return n;
    }

    PhysicsWorld physics;  // outlives the engine: the scene's components leave it as they go
    Engine engine;
    std::vector<std::string> journal;
};

}  // namespace qb::test
