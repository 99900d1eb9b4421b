/*
 * Describes AudioSource to the registry, so its settings and operations can be reached by name,
 * and adds an "audio" entry to the state reported for game objects. The type is registered on each
 * call, the state contributor only on the first.
 */
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Registry.h"

namespace qb {

void RegisterAudioTypes() {
    // Volume and mute go through their getters and setters, so a write by name runs the same code
    // as a direct call. The cast picks the PlayOneShot overload that takes a string.
    Registry::Get()
        .Add<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Property<float>("volume", [](const AudioSource& s) { return s.volume(); },
                         [](AudioSource& s, float v) { s.SetVolume(v); })
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("group", &AudioSource::group)
        .Property<bool>("mute", [](const AudioSource& s) { return s.mute(); },
                        [](AudioSource& s, bool m) { s.SetMute(m); })
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop)
        .Op("PlayOneShot", static_cast<void (AudioSource::*)(const std::string&)>(&AudioSource::PlayOneShot));

    // Registration may run more than once (tests); the console key is added once.
    static const bool contributed = [] {
        // Objects without an AudioSource are left as they are, with no "audio" key.
        AddStateContributor([](const GameObject& o, nlohmann::json& state) {
            const AudioSource* s = o.GetComponent<AudioSource>();
            if (s == nullptr) return;
            state["audio"] = {{"clip", ValueTraits<AudioClip>::ToJson(s->clip)},
                              {"volume", s->volume()},
                              {"playing", s->isPlaying()}};
        });
        return true;
    }();
    (void)contributed;
}

}  // namespace qb
