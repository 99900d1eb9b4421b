#pragma once
// A particle effect drawn as textured quads. Particles come from a box in the object's local space,
// at `rateOverTime` per second of scaled time, and live in a pool of `maxParticles` allocated when the
// system wakes (and again only when Play starts a stopped system whose maximum changed); a frame that
// would exceed the maximum emits fewer. Randomness comes from the engine's seeded generator.
//
// States: Play starts emitting (isPlaying). Stop ends emission at once (isPlaying false) and lets the
// live particles finish; isStopped once the last is gone. A system that does not loop stops emitting
// after `duration` seconds and is stopped when its particles have died. Hiding the object clears it.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/gfx/Renderable.h"

namespace qb {

// The look of every particle of a system. `SetMainTexture` takes effect from the next drawn frame.
struct ParticleMaterial {
    std::string mainTexture;  // resource path, "Images/Fortuna/Particle1"; empty: plain quads
    Color color{1, 1, 1, 1};  // multiplies every particle's colour
    void SetMainTexture(std::string resourcePath) { mainTexture = std::move(resourcePath); }
};

enum class ParticleSpace { Local, World };
template <>
struct EnumNames<ParticleSpace> {
    static constexpr std::array<const char*, 2> names{"Local", "World"};
};

class ParticleSystem : public Renderable {
public:
    // Ranges are {min, max}, drawn uniformly per particle.
    bool looping = true;
    bool playOnAwake = true;
    float duration = 5;                                    // seconds of one emission cycle
    std::int32_t maxParticles = 1000;                      // at most kMaxParticles
    static constexpr std::int32_t kMaxParticles = 100000;  // about 5 MB of pool
    float rateOverTime = 10;                               // particles per second
    bool attract = false;      // emits at FrameTime::attractSpeed: at rest no new ones come, those out fall away
    Vec2 startLifetime{5, 5};  // seconds
    Vec2 startSpeed{5, 5};     // units per second (world units, or local in Local space)
    Vec2 startSize{1, 1};      // edge length of the quad, same units
    Vec2 startRotation{0, 0};  // degrees
    Vec2 rotationSpeed{0, 0};  // degrees per second
    Color startColor{1, 1, 1, 1};
    Vec2 gravity{0, 0};           // acceleration, units per second squared
    Vec2 shapeBox{1, 1};          // emission box, centred on the object, local units
    float direction = 90;         // degrees in local space, 90: up
    float spread = 0;             // degrees, the full width of the cone around `direction`
    Vec2 sizeOverLifetime{1, 1};  // size multiplier at birth and at death
    Color colorOverLifetimeStart{1, 1, 1, 1};
    Color colorOverLifetimeEnd{1, 1, 1, 1};
    ParticleSpace simulationSpace = ParticleSpace::Local;
    ParticleMaterial material;

    void Play();
    void Stop();
    void Clear();                   // removes every live particle at once
    void Emit(std::int32_t count);  // a burst now, whether playing or not

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_ && count_ == 0; }
    std::size_t particleCount() const { return count_; }
    std::size_t poolCapacity() const { return pool_.capacity(); }

    // One step of `seconds` (Update does this with the frame's scaled time).
    void Simulate(float seconds);
    void Render(RenderContext& context) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float emitScale_ = 1;  // of rateOverTime in this frame (attract motion at rest: 0)
    struct Particle {
        Vec2 position;  // in the simulation space
        Vec2 velocity;
        float rotation;
        float angularVelocity;
        float size;
        float age;
        float lifetime;
        Color color;
    };
    void Allocate();
    void Spawn(std::size_t count);

    std::vector<Particle> pool_;  // capacity fixed at maxParticles; count_ live ones at the front
    std::size_t count_ = 0;
    float time_ = 0;      // seconds into the current emission cycle
    float emitDebt_ = 0;  // fractional particles owed by the emission rate
    bool playing_ = false;
    bool emitting_ = false;
};

// A reference to a system's material, written in scene data as the path of the object that carries
// the system (a component keeps it to swap the texture later).
template <>
struct ValueTraits<ParticleMaterial*> {
    static constexpr const char* Name() { return "particle material reference"; }
    static Json ToJson(const ParticleMaterial* m);  // the material itself: it does not know its system
    static Status FromJson(const Json& j, ParticleMaterial*& out, const ValueContext& ctx);
    static void Remap(ParticleMaterial*& m, const CloneMap& map);
};

template <>
struct ValueTraits<ParticleMaterial> {
    static constexpr const char* Name() { return "particle material"; }
    static Json ToJson(const ParticleMaterial& m);
    static Status FromJson(const Json& j, ParticleMaterial& out, const ValueContext& ctx);
    static void Remap(ParticleMaterial&, const CloneMap&) {}
};

}  // namespace qb
