#pragma once
// The sound device behind the AudioSystem: SDL_mixer in a window, the silent backend headless.
// A backend knows clips and voices by handle; it never sees components. Every call comes from the
// game-loop thread.
#include <cstdint>
#include <string>
#include <string_view>

namespace qb {

using ClipHandle = std::uint32_t;   // 0: no clip
using VoiceHandle = std::uint32_t;  // 0: nothing is playing

// Who started a voice, for the silent backend's record and for log lines.
struct VoiceTag {
    std::string_view source;  // object path of the playing AudioSource
    std::string_view clip;    // resource path of the clip
    std::int64_t frame = 0;   // engine frame count when it started
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view Name() const = 0;

    // Decodes a sound file; 0 when it cannot be read or decoded.
    virtual ClipHandle LoadClip(const std::string& file) = 0;
    // Voices still playing the clip stop.
    virtual void FreeClip(ClipHandle clip) = 0;

    // Volume 0..1. A looping voice plays until stopped; 0 when no voice could be started.
    virtual VoiceHandle Start(ClipHandle clip, float volume, bool loop, const VoiceTag& tag) = 0;
    virtual void SetVolume(VoiceHandle voice, float volume, std::int64_t frame) = 0;
    virtual void Stop(VoiceHandle voice, std::int64_t frame) = 0;
    // False once the voice has ended or was stopped (a finished handle never comes back to life).
    virtual bool IsPlaying(VoiceHandle voice) const = 0;

    // Called once per frame with the real frame time; the silent backend runs its clock on it.
    virtual void Advance(float seconds) { (void)seconds; }
};

}  // namespace qb
