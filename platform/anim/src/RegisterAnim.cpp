/*
 * Registers the animator and the particle system with the type registry, tying text names to their
 * members and operations, and adds both to the reported object state. The strings are the names by
 * which data and tools refer to these members, so renaming one breaks whatever uses it.
 */
#include "platform/anim/Anim.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Registry.h"

namespace qb {

void RegisterAnimTypes() {
    Registry& r = Registry::Get();
    // Only the controller is a field; the attract flag read in Update is not registered here.
    r.Add<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Op("SetTrigger", &Animator::SetTrigger)
        .Op("ResetTrigger", &Animator::ResetTrigger)
        .Op("Play", &Animator::Play);
    // The upper limit for maxParticles is the constant that Allocate clamps to, so the registered
    // range and the pool agree.
    r.Add<ParticleSystem>("ParticleSystem")
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("duration", &ParticleSystem::duration)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Range(0, ParticleSystem::kMaxParticles)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Range(0, ParticleSystem::kMaxParticles)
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
        .Op("Play", &ParticleSystem::Play)
        .Op("Stop", &ParticleSystem::Stop)
        .Op("Clear", &ParticleSystem::Clear)
        .Op("Emit", &ParticleSystem::Emit);

    // Registration may run more than once (tests); the console keys are added once.
    static const bool contributed = [] {
        // Keys are added only for components the object has. The state name is empty while no
        // state is active, and the count covers live particles, which may remain after playing
        // turns false.
        AddStateContributor([](const GameObject& o, nlohmann::json& state) {
            if (const Animator* a = o.GetComponent<Animator>())
                state["animator"] = {{"state", a->CurrentStateName()}, {"enabled", a->enabled()}};
            if (const ParticleSystem* p = o.GetComponent<ParticleSystem>())
                state["particles"] = {{"playing", p->isPlaying()}, {"stopped", p->isStopped()}, {"count", p->particleCount()}};
        });
        // The value itself is unused; initialising the static is what makes the lambda run a
        // single time.
        return true;
    }();
    (void)contributed;
}

}  // namespace qb
