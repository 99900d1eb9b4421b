#pragma once
// The voices of a backend whose device opens late (the desktop's opening thread, the browser's first
// touch): looping voices asked for before the device is there wait and start once it is; voices on the
// device are known by our own handles, mapped to the device's. Game-loop thread only.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"

namespace qb {

class LateVoices {
public:
    // A looping voice asked for before the device: ours, started by StartWaiting.
    VoiceHandle Wait(ClipHandle clip, float volume, const VoiceTag& tag) {
        waiting_[next_] = {clip, volume, std::string(tag.source), std::string(tag.clip), tag.frame};
        return next_++;
    }
    // A voice the device started: ours for it (0 stays 0).
    VoiceHandle Add(VoiceHandle real) {
        if (real == 0) return 0;
        voices_[next_] = real;
        return next_++;
    }
    // The clip went: its waiting voices go with it.
    void ForgetClip(ClipHandle clip) {
        std::erase_if(waiting_, [clip](const auto& item) { return item.second.clip == clip; });
    }

    void SetVolume(AudioBackend* device, VoiceHandle voice, float volume, std::int64_t frame) {
        if (auto w = waiting_.find(voice); w != waiting_.end()) w->second.volume = volume;
        else if (auto it = voices_.find(voice); it != voices_.end()) device->SetVolume(it->second, volume, frame);
    }
    void Stop(AudioBackend* device, VoiceHandle voice, std::int64_t frame) {
        if (waiting_.erase(voice) > 0) return;
        if (auto it = voices_.find(voice); it != voices_.end()) {
            device->Stop(it->second, frame);
            voices_.erase(it);
        }
    }
    bool IsPlaying(const AudioBackend* device, VoiceHandle voice) const {
        if (waiting_.contains(voice)) return true;
        const auto it = voices_.find(voice);
        return it != voices_.end() && device->IsPlaying(it->second);
    }
    // Drops the voices that have ended on the device.
    void Prune(const AudioBackend& device) {
        std::erase_if(voices_, [&device](const auto& item) { return !device.IsPlaying(item.second); });
    }
    // The device is there: each waiting voice whose clip it has (ours to the device's) starts, looping.
    void StartWaiting(AudioBackend& device, const std::unordered_map<ClipHandle, ClipHandle>& clips) {
        for (const auto& [mine, loop] : waiting_) {
            const auto clip = clips.find(loop.clip);
            if (clip == clips.end()) continue;
            const VoiceTag tag{loop.source, loop.path, loop.frame};
            if (const VoiceHandle real = device.Start(clip->second, loop.volume, true, tag); real != 0)
                voices_[mine] = real;
        }
        waiting_.clear();
    }

private:
    struct Loop {
        ClipHandle clip;
        float volume;
        std::string source, path;  // the tag's text, kept: the caller's views do not outlive the call
        std::int64_t frame;
    };
    VoiceHandle next_ = 1;
    std::unordered_map<VoiceHandle, VoiceHandle> voices_;  // ours to the device's
    std::unordered_map<VoiceHandle, Loop> waiting_;        // looping voices waiting for the device
};

}  // namespace qb
