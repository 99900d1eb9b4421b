// The browser's sound device: browsers refuse to start sound before the player has touched the page (and
// say so in the console), so the device opens on the loop at the first frame after the first touch, click
// or key. Until then the game runs as if silent: clips asked for are remembered and decoded when the
// device opens, looping voices (the music) start then, short effects asked for meanwhile are dropped, as
// on the desktop while its opening thread works. When no device opens, the silent backend takes over.
#include <emscripten.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/DeferredBackend.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/audio/SilentBackend.h"
#include "platform/audio/src/LateVoices.h"
#include "platform/core/Log.h"

namespace qb {
namespace {

// clang-format off
EM_JS(int, qb_page_was_touched, (), {
    if (navigator.userActivation) return navigator.userActivation.hasBeenActive ? 1 : 0;
    return Module.qbTouched ? 1 : 0;
});
// clang-format on

class DeferredBackend final : public AudioBackend {
public:
    std::string_view Name() const override { return real_ != nullptr ? real_->Name() : "waiting for a touch"; }

    ClipHandle LoadClip(const std::string& file) override {
        const ClipHandle mine = nextClip_++;
        if (real_ == nullptr) {
            waiting_.emplace(mine, file);
            return mine;
        }
        const ClipHandle real = real_->LoadClip(file);
        if (real == 0) return 0;
        clips_[mine] = real;
        return mine;
    }

    void FreeClip(ClipHandle clip) override {
        waiting_.erase(clip);
        voices_.ForgetClip(clip);
        if (const auto it = clips_.find(clip); it != clips_.end()) {
            real_->FreeClip(it->second);
            clips_.erase(it);
        }
    }

    VoiceHandle Start(ClipHandle clip, float volume, bool loop, const VoiceTag& tag) override {
        if (real_ != nullptr) {
            const auto it = clips_.find(clip);
            return it == clips_.end() ? 0 : voices_.Add(real_->Start(it->second, volume, loop, tag));
        }
        if (!loop) return 0;  // an effect before the first touch: nobody could hear it
        return voices_.Wait(clip, volume, tag);
    }

    void SetVolume(VoiceHandle voice, float volume, std::int64_t frame) override {
        voices_.SetVolume(real_.get(), voice, volume, frame);
    }

    void Stop(VoiceHandle voice, std::int64_t frame) override { voices_.Stop(real_.get(), voice, frame); }

    bool IsPlaying(VoiceHandle voice) const override { return voices_.IsPlaying(real_.get(), voice); }

    void Advance(float seconds) override {
        if (real_ == nullptr) {
            if (qb_page_was_touched() == 0) return;
            Open();
        }
        voices_.Prune(*real_);
        real_->Advance(seconds);
    }

private:
    void Open() {
        auto opened = OpenSdlMixerBackend();
        if (opened) real_ = std::move(opened).Value();
        else {
            Log("audio: no sound device (" + opened.ErrorText() + "); running silent");
            real_ = std::make_unique<SilentBackend>();
        }
        for (const auto& [mine, file] : waiting_) {
            if (const ClipHandle real = real_->LoadClip(file); real != 0) clips_[mine] = real;
            else Log("audio: cannot decode " + file);
        }
        waiting_.clear();
        voices_.StartWaiting(*real_, clips_);
    }

    std::unique_ptr<AudioBackend> real_;  // null until the first touch
    ClipHandle nextClip_ = 1;
    std::unordered_map<ClipHandle, std::string> waiting_;  // clips asked for before the device opened
    std::unordered_map<ClipHandle, ClipHandle> clips_;     // ours to the device's
    LateVoices voices_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenAudioDeviceInBackground() { return std::make_unique<DeferredBackend>(); }

}  // namespace qb
