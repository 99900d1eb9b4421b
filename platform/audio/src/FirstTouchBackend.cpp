/*
 * Puts off opening the device and decoding clips, handing out its own handles meanwhile. Advance
 * drives the change: it polls for the touch, opens the device, then empties waiting_ into clips_
 * through Decode. A clip handle sits in waiting_ until its decoding is tried, and gets into clips_
 * only if that worked.
 */
#include "platform/audio/src/FirstTouchBackend.h"

#include "platform/core/Log.h"

namespace qb {

ClipHandle FirstTouchBackend::LoadClip(const std::string& file) {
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

void FirstTouchBackend::Decode(ClipHandle mine, const std::string& file) {
    if (const ClipHandle real = real_->LoadClip(file); real != 0) clips_[mine] = real;
    else Log("audio: cannot decode " + file);
}

void FirstTouchBackend::FreeClip(ClipHandle clip) {
    waiting_.erase(clip);
    voices_.ForgetClip(clip);
    // An entry in clips_ implies an open device, since only real_ supplies the mapped handles; no
    // null check is needed.
    if (const auto it = clips_.find(clip); it != clips_.end()) {
        real_->FreeClip(it->second);
        clips_.erase(it);
    }
}

VoiceHandle FirstTouchBackend::Start(ClipHandle clip, float volume, bool loop, const VoiceTag& tag) {
    if (real_ == nullptr) {
        if (!loop) return 0;  // an effect before the first touch: nobody could hear it
        return voices_.Wait(clip, volume, tag);
    }
    if (const auto w = waiting_.find(clip); w != waiting_.end()) {
        if (loop) return voices_.Wait(clip, volume, tag);  // starts with the others, once all are in
        // An effect wanted now: its clip is decoded before its turn.
        Decode(w->first, w->second);
        // Erased only after Decode, which still reads the file name through a reference into this
        // entry.
        waiting_.erase(w);
    }
    // A clip that failed to decode has no entry here, so its voices get handle 0.
    const auto it = clips_.find(clip);
    return it == clips_.end() ? 0 : voices_.Add(real_->Start(it->second, volume, loop, tag));
}

void FirstTouchBackend::SetVolume(VoiceHandle voice, float volume, std::int64_t frame) {
    voices_.SetVolume(real_.get(), voice, volume, frame);
}

void FirstTouchBackend::Stop(VoiceHandle voice, std::int64_t frame) { voices_.Stop(real_.get(), voice, frame); }

bool FirstTouchBackend::IsPlaying(VoiceHandle voice) const { return voices_.IsPlaying(real_.get(), voice); }

void FirstTouchBackend::Advance(float seconds) {
    if (real_ == nullptr) {
        if (!touched_()) return;
        real_ = open_();  // this frame opens the device; the clips follow, one a frame
    } else if (!waiting_.empty()) {
        // Handles only grow, so the map's first entry is the oldest request. With three clips
        // waiting, the device opens in one frame, the next three decode one each, and the loops
        // start in the third of those.
        const auto next = waiting_.begin();
        Decode(next->first, next->second);
        waiting_.erase(next);
    }
    if (waiting_.empty()) voices_.StartWaiting(*real_, clips_);
    voices_.Prune(*real_);
    real_->Advance(seconds);
}

}  // namespace qb
