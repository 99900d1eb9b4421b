/*
 * Simulates and draws a pool of particles with a fixed capacity. Update passes the frame time to
 * Simulate, which ages, moves and removes particles, then spawns new ones from the emission rate;
 * Render draws a quad for each. Live particles fill the front of the pool without gaps, and count_
 * must stay equal to the pool's size. Emitting and playing are separate flags, so particles
 * already spawned live on after emission ends.
 */
#include "platform/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace qb {
namespace {

// Uniform in [range.x, range.y]; a reversed range is read the right way round.
float Draw(Random& random, Vec2 range) {
    // Equal ends skip the generator, so a fixed value does not use up a random number.
    return range.x == range.y ? range.x : random.Range(std::min(range.x, range.y), std::max(range.x, range.y));
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

void ParticleSystem::Allocate() {
    const auto capacity = static_cast<std::size_t>(std::clamp(maxParticles, 0, kMaxParticles));
    if (pool_.capacity() == capacity) return;
    // A new vector is used because reserve never shrinks one. Changing the capacity therefore
    // drops the live particles.
    std::vector<Particle> fresh;
    fresh.reserve(capacity);
    pool_ = std::move(fresh);
    count_ = 0;
}

void ParticleSystem::Awake() { Allocate(); }

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Clear();
    playing_ = emitting_ = false;
}

void ParticleSystem::Play() {
    // Time and emission debt restart only from a stopped system; calling Play on one still running
    // lets its cycle carry on.
    if (isStopped()) {
        Allocate();
        time_ = 0;
        emitDebt_ = 0;
    }
    playing_ = emitting_ = true;
}

// Live particles stay in the pool, and Simulate goes on moving them until they expire.
void ParticleSystem::Stop() { playing_ = emitting_ = false; }

void ParticleSystem::Clear() {
    pool_.clear();  // keeps the capacity
    count_ = 0;
}

// Negative counts become 0 before the cast, which would otherwise turn them into huge unsigned
// numbers. A burst does not need the system to be playing.
void ParticleSystem::Emit(std::int32_t count) { Spawn(static_cast<std::size_t>(std::max(count, 0))); }

void ParticleSystem::Update() {
    // The scale affects only the emission rate, not the speed or ageing of the particles.
    emitScale_ = attract ? Time().attractSpeed : 1.0f;
    Simulate(Time().deltaTime);
}

void ParticleSystem::Simulate(float seconds) {
    // Age and move the live particles; the dead are swapped out from the back.
    for (std::size_t i = 0; i < count_;) {
        Particle& p = pool_[i];
        p.age += seconds;
        // The last particle takes the freed slot and i does not advance, so it still gets its
        // turn. With three live and the first expired, particle 2 moves to slot 0 and is handled
        // next.
        if (p.age >= p.lifetime) {
            p = pool_[count_ - 1];
            pool_.pop_back();
            --count_;
            continue;
        }
        // Velocity changes before position: from rest, with gravity -10 and a step of 0.1, it
        // becomes -1 and the particle already moves by -0.1.
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        p.rotation += p.angularVelocity * seconds;
        ++i;
    }
    if (emitting_) {
        time_ += seconds;
        // The fraction is carried over so that low rates still emit. At rate 10 and steps of 0.25,
        // the first step owes 2.5 and spawns 2, and the next owes 3 and spawns 3.
        emitDebt_ += std::max(rateOverTime, 0.0f) * seconds * emitScale_;
        const float whole = std::floor(emitDebt_);
        emitDebt_ -= whole;
        Spawn(static_cast<std::size_t>(whole));
        // A one-shot ends its emission here, while a loop keeps the remainder: duration 2 and time
        // 2.5 continue from 0.5. The duration test keeps fmod away from zero.
        if (!looping && time_ >= duration) emitting_ = false;
        else if (looping && duration > 0 && time_ >= duration) time_ = std::fmod(time_, duration);
    }
    if (playing_ && !emitting_ && count_ == 0) playing_ = false;  // a finished one-shot cycle
}

void ParticleSystem::Spawn(std::size_t count) {
    // Whatever does not fit in the pool is dropped and not owed to a later step.
    count = std::min(count, pool_.capacity() - count_);
    if (count == 0) return;
    Random& random = engine().random();
    const Affine world = transform().WorldMatrix();
    for (std::size_t n = 0; n < count; ++n) {
        Particle p{};
        Vec2 at{random.Range(-0.5f, 0.5f) * shapeBox.x, random.Range(-0.5f, 0.5f) * shapeBox.y};
        // The spread is the full angle centred on direction: 90 with a spread of 30 gives headings
        // between 75 and 105.
        const float heading = direction + random.Range(-0.5f, 0.5f) * spread;
        Vec2 velocity = Rotate(Vec2{1, 0}, heading) * Draw(random, startSpeed);
        // World particles are placed once, here, and do not follow the object afterwards. Local
        // ones stay in its space and go through its matrix at drawing time.
        if (simulationSpace == ParticleSpace::World) {
            at = world.Apply(Vec3(at)).xy();
            velocity = world.ApplyVector(velocity);
        }
        p.position = at;
        p.velocity = velocity;
        p.rotation = Draw(random, startRotation);
        p.angularVelocity = Draw(random, rotationSpeed);
        p.size = Draw(random, startSize);
        // The floor keeps the division by lifetime in Render away from zero.
        p.lifetime = std::max(Draw(random, startLifetime), 1e-4f);
        p.color = startColor;
        pool_.push_back(p);  // within the reserved capacity: never reallocates
        ++count_;
    }
}

void ParticleSystem::Render(RenderContext& context) {
    if (count_ == 0) return;
    const Affine world = transform().WorldMatrix();
    const bool local = simulationSpace == ParticleSpace::Local;
    const float z = transform().position().z;
    // Sizes are in local units when simulating locally (layout units inside a canvas): the object's
    // world scale turns them into world units before the camera turns those into pixels.
    const Vec2 axis = world.AxisScale();
    const float unitScale = local ? std::max(axis.x, axis.y) : 1.0f;
    // The texture is requested at the size of the largest possible particle: startSize up to 1, a
    // size factor up to 1 and 100 pixels per unit ask for 100.
    const float pixels = std::max(startSize.y, startSize.x) * std::max(sizeOverLifetime.x, sizeOverLifetime.y) *
                         unitScale * context.PixelsPerUnit();
    if (pixels <= 0) return;  // scaled to nothing
    Quad q;
    q.texture = material.mainTexture.empty() ? nullptr : context.GetTexture(material.mainTexture, {pixels, pixels});
    // A picture that is missing or still being rasterised: nothing rather than plain squares.
    if (!material.mainTexture.empty() && q.texture == nullptr) return;
    for (std::size_t i = 0; i < count_; ++i) {
        const Particle& p = pool_[i];
        const float life = p.age / p.lifetime;
        const float half = 0.5f * p.size * Lerp(sizeOverLifetime.x, sizeOverLifetime.y, life);
        // The half diagonals of the rotated square: (-h, -h) and (-h, h) turned by the rotation.
        const Vec2 u = Rotate(Vec2{-half, -half}, p.rotation);
        // A quarter turn of u gives the other half diagonal without a second Rotate. Unrotated
        // with h = 1, the corners are (-1, -1), (-1, 1), (1, 1) and (1, -1).
        const Vec2 v{-u.y, u.x};
        const Vec2 corners[4] = {p.position + u, p.position - v, p.position - u, p.position + v};
        for (int k = 0; k < 4; ++k) q.corners[k] = local ? world.Apply(Vec3(corners[k])) : Vec3(corners[k], z);
        q.color = Mul(Mul(p.color, Mix(colorOverLifetimeStart, colorOverLifetimeEnd, life)), material.color);
        context.DrawQuad(q);
    }
}

Json ValueTraits<ParticleMaterial>::ToJson(const ParticleMaterial& m) {
    return {{"mainTexture", m.mainTexture}, {"color", ValueTraits<Color>::ToJson(m.color)}};
}

Status ValueTraits<ParticleMaterial>::FromJson(const Json& j, ParticleMaterial& out, const ValueContext& ctx) {
    if (!j.is_object())
        return Error{"expected {\"mainTexture\": path, \"color\": [r, g, b, a]}, got " + DescribeJson(j)};
    // Working on a copy lets absent keys keep their current values and leaves out untouched when
    // any key fails.
    ParticleMaterial m = out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "mainTexture") {
            if (auto err = ValueTraits<std::string>::FromJson(*it, m.mainTexture, ctx); !err)
                return Error{"mainTexture: " + err.ErrorText()};
        } else if (it.key() == "color") {
            if (auto err = ValueTraits<Color>::FromJson(*it, m.color, ctx); !err)
                return Error{"color: " + err.ErrorText()};
        } else {
            return Error{"unknown material key \"" + it.key() + "\""};
        }
    }
    out = m;
    return {};
}

Json ValueTraits<ParticleMaterial*>::ToJson(const ParticleMaterial* m) {
    return m != nullptr ? ValueTraits<ParticleMaterial>::ToJson(*m) : Json(nullptr);
}

Status ValueTraits<ParticleMaterial*>::FromJson(const Json& j, ParticleMaterial*& out, const ValueContext& ctx) {
    GameObject* o = nullptr;
    if (auto err = detail::ResolveObject(j, ctx, o); !err) return err;
    if (o == nullptr) {
        out = nullptr;
        return {};
    }
    auto* system = o->GetComponent<ParticleSystem>();
    if (system == nullptr) return Error{"object " + DescribeJson(j) + " has no particle system"};
    // The pointer leads into the component and owns nothing, so it is valid only as long as that
    // particle system exists.
    out = &system->material;
    return {};
}

void ValueTraits<ParticleMaterial*>::Remap(ParticleMaterial*& m, const CloneMap& map) {
    // A material inside a copied subtree becomes the copy's material.
    for (const auto& [from, to] : map.components) {
        const auto* source = dynamic_cast<const ParticleSystem*>(from);
        // Materials are matched by address. One that belongs to a system outside the copied
        // subtree matches nothing, so the pointer stays on the original.
        if (source != nullptr && &source->material == m) {
            m = &static_cast<ParticleSystem*>(to)->material;
            return;
        }
    }
}

}  // namespace qb
