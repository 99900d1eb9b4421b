/*
 * Describes the Animator and ParticleSystem components to the shared registry under string names.
 * Each Add call starts a chain for one type: Field takes a pointer to a data member, Op a pointer
 * to a member function, and Status a lambda that works out a value from a const object. The names
 * are plain strings, so the compiler does not notice when one drifts from the member it stands
 * for.
 */
#include "platform/anim/Types.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace qb {

void RegisterAnimTypes() {
    Registry& r = Registry::Get();
    // currentState is read by calling CurrentStateName() through a lambda, so its type is spelled
    // out as std::string.
    r.Add<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("attract", &Animator::attract)
        .Status<std::string>("currentState", [](const Animator& a) { return a.CurrentStateName(); })
        .Op("SetTrigger", &Animator::SetTrigger)
        .Op("ResetTrigger", &Animator::ResetTrigger)
        .Op("Play", &Animator::Play);
    // Range names no field, so its place counts: it belongs to the Field just before it. An entry
    // put between maxParticles or rateOverTime and its Range would take over that limit.
    // particleCount is cast to match the std::int32_t given to Status.
    r.Add<ParticleSystem>("ParticleSystem")
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("duration", &ParticleSystem::duration)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Range(0, ParticleSystem::kMaxParticles)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Range(0, ParticleSystem::kMaxParticles)
        .Field("attract", &ParticleSystem::attract)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("rotationSpeed", &ParticleSystem::rotationSpeed)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("shapeBox", &ParticleSystem::shapeBox)
        .Field("direction", &ParticleSystem::direction)
        .Field("spread", &ParticleSystem::spread)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("colorOverLifetimeStart", &ParticleSystem::colorOverLifetimeStart)
        .Field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("material", &ParticleSystem::material)
        .Status<bool>("isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); })
        .Status<bool>("isStopped", [](const ParticleSystem& p) { return p.isStopped(); })
        .Status<std::int32_t>("particleCount",
                              [](const ParticleSystem& p) { return static_cast<std::int32_t>(p.particleCount()); })
        .Op("Play", &ParticleSystem::Play)
        .Op("Stop", &ParticleSystem::Stop)
        .Op("Clear", &ParticleSystem::Clear)
        .Op("Emit", &ParticleSystem::Emit);
}

}  // namespace qb
