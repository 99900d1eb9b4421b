/*
 * Registers AudioSource by name with its fields, properties and operations, plus a playing status
 * that has a getter and no setter.
 */
#include "platform/audio/Types.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace qb {

void RegisterAudioTypes() {
    // Volume and mute use accessor pairs rather than member pointers, so writes pass through
    // SetVolume and SetMute. PlayOneShot is cast to select its string overload.
    Registry::Get()
        .Add<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Property<float>(
            "volume", [](const AudioSource& s) { return s.volume(); }, [](AudioSource& s, float v) { s.SetVolume(v); })
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("group", &AudioSource::group)
        .Property<bool>(
            "mute", [](const AudioSource& s) { return s.mute(); }, [](AudioSource& s, bool m) { s.SetMute(m); })
        .Status<bool>("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop)
        .Op("PlayOneShot", static_cast<void (AudioSource::*)(const std::string&)>(&AudioSource::PlayOneShot));
}

}  // namespace qb
