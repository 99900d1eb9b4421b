/*
 * Plays nothing but keeps time as a device would: a clip is just its length in seconds, and a
 * voice counts that down in Advance. Play, volume and stop calls that take effect are appended to
 * records_ with the caller's frame number. A voice counts as playing exactly as long as it is in
 * voices_.
 */
#include "platform/audio/SilentBackend.h"

#include <algorithm>

#include "platform/audio/src/ClipInfo.h"

namespace qb {

ClipHandle SilentBackend::LoadClip(const std::string& file) {
    const auto info = audio::ReadClipInfo(file);
    if (!info) return 0;
    const ClipHandle handle = nextClip_++;
    clips_[handle] = info->seconds;
    return handle;
}

void SilentBackend::FreeClip(ClipHandle clip) {
    // Voices of a freed clip vanish without a Stop record.
    std::erase_if(voices_, [clip](const Voice& v) { return v.clip == clip; });
    clips_.erase(clip);
}

VoiceHandle SilentBackend::Start(ClipHandle clip, float volume, bool loop, const VoiceTag& tag) {
    const auto it = clips_.find(clip);
    if (it == clips_.end()) return 0;
    Voice v{nextVoice_++, clip, it->second, loop, volume, std::string(tag.source), std::string(tag.clip)};
    // Recorded before the length is looked at, so an empty clip still leaves a Play record and
    // returns a nonzero handle.
    Record(PlayRecord::Kind::Play, v, tag.frame);
    const VoiceHandle handle = v.handle;
    // An empty clip is over at once, as it would be on a device.
    if (loop || v.remaining > 0) voices_.push_back(std::move(v));
    return handle;
}

SilentBackend::Voice* SilentBackend::Find(VoiceHandle voice) {
    const auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.handle == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

void SilentBackend::SetVolume(VoiceHandle voice, float volume, std::int64_t frame) {
    Voice* v = Find(voice);
    // Setting the level a voice already has adds no record.
    if (v == nullptr || v->volume == volume) return;
    v->volume = volume;
    Record(PlayRecord::Kind::Volume, *v, frame);
}

void SilentBackend::Stop(VoiceHandle voice, std::int64_t frame) {
    Voice* v = Find(voice);
    if (v == nullptr) return;
    // Must come before the erase, which invalidates the pointer from Find.
    Record(PlayRecord::Kind::Stop, *v, frame);
    std::erase_if(voices_, [voice](const Voice& x) { return x.handle == voice; });
}

bool SilentBackend::IsPlaying(VoiceHandle voice) const {
    return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.handle == voice; });
}

void SilentBackend::Advance(float seconds) {
    for (Voice& v : voices_) {
        // Loops never run down. A 1 s one-shot advanced by 0.25 s is dropped on the fourth call,
        // with no Stop record.
        if (!v.loop) v.remaining -= seconds;
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.remaining <= 0; });
}

void SilentBackend::Record(PlayRecord::Kind kind, const Voice& v, std::int64_t frame) {
    records_.push_back({kind, v.source, v.clipPath, v.volume, v.loop, frame});
}

}  // namespace qb
