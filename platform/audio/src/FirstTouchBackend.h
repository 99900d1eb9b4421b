#pragma once
// A sound device that may open only once the player has touched the page (browsers refuse sound
// before, and say so in the console). Until then the game runs as if silent: clips asked for are
// remembered, looping voices (the music) wait, short effects are dropped, as on the desktop while its
// opening thread works. The first frame after the touch opens the device; the clips asked for so far
// are then decoded one a frame, so that no frame does it all (the music alone takes some 15 ms in a
// phone's browser), and the waiting loops start once the last is in. An effect whose clip is still
// waiting decodes it at once, so the first jump is heard. When no device opens, the silent backend
// takes over. Game-loop thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/src/LateVoices.h"

namespace qb {

class FirstTouchBackend final : public AudioBackend {
public:
    using Touched = std::function<bool()>;
    using Opener = std::function<std::unique_ptr<AudioBackend>()>;  // never null: silent when no device opens

    FirstTouchBackend(Touched touched, Opener open) : touched_(std::move(touched)), open_(std::move(open)) {}

    std::string_view Name() const override { return real_ != nullptr ? real_->Name() : "waiting for a touch"; }
    ClipHandle LoadClip(const std::string& file) override;
    void FreeClip(ClipHandle clip) override;
    VoiceHandle Start(ClipHandle clip, float volume, bool loop, const VoiceTag& tag) override;
    void SetVolume(VoiceHandle voice, float volume, std::int64_t frame) override;
    void Stop(VoiceHandle voice, std::int64_t frame) override;
    bool IsPlaying(VoiceHandle voice) const override;
    void Advance(float seconds) override;

    // Clips asked for before the device opened and not decoded yet.
    std::size_t waitingClips() const { return waiting_.size(); }

private:
    void Decode(ClipHandle mine, const std::string& file);

    Touched touched_;
    Opener open_;
    std::unique_ptr<AudioBackend> real_;  // null until the first touch
    ClipHandle nextClip_ = 1;
    std::map<ClipHandle, std::string> waiting_;         // in the order they were asked for
    std::unordered_map<ClipHandle, ClipHandle> clips_;  // ours to the device's
    LateVoices voices_;
};

}  // namespace qb
