/*
 * Plays a component's clip and its one-shots through the AudioSystem service, keeping only voice
 * handles. One main voice is replaced at each Play, while one-shots collect in a list that is
 * pruned as they end. Volume, mute and group changes all end in ApplyVolume, which sends fresh
 * levels to the voices still held. Without the service, playing does nothing.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace qb {

AudioSystem* AudioSource::System() const { return engine().Service<AudioSystem>(); }

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

float AudioSource::Effective(float scale) const {
    if (mute_) return 0.0f;
    const AudioSystem* audio = System();
    // With volume 0.5, a one-shot scale of 0.5 and a group volume of 0.8, the voice gets 0.2. The
    // main voice uses scale 1.
    return volume_ * scale * (audio != nullptr ? audio->GroupVolume(group) : 1.0f);
}

void AudioSource::ApplyVolume() {
    AudioSystem* audio = System();
    if (audio == nullptr) return;
    const std::int64_t frame = engine().time().frameCount;
    if (voice_ != 0) audio->backend().SetVolume(voice_, Effective(1), frame);
    // Ended one-shots go first, so that only sounding voices are re-levelled.
    PruneOneShots();
    for (const OneShot& s : oneShots_) audio->backend().SetVolume(s.voice, Effective(s.scale), frame);
}

void AudioSource::Play() {
    AudioSystem* audio = System();
    // A disabled source plays nothing, like a hidden one.
    if (audio == nullptr || !IsActiveAndEnabled()) return;
    if (voice_ != 0) audio->backend().Stop(voice_, engine().time().frameCount);
    // When no voice starts, voice_ becomes 0 and the source counts as not playing.
    voice_ = audio->Play(clip, Effective(1), loop, *this);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    AudioSystem* audio = System();
    if (audio == nullptr || !IsActiveAndEnabled()) return;
    PruneOneShots();
    // Negative scales become 0, but there is no upper limit here. The scale itself is stored, not
    // the resulting level, so a one-shot started while muted gets its proper volume on unmute.
    const float scale = std::max(volumeScale, 0.0f);
    if (const VoiceHandle v = audio->Play(oneShot, Effective(scale), false, *this); v != 0)
        oneShots_.push_back({v, scale});
}

void AudioSource::Stop() {
    AudioSystem* audio = System();
    if (audio != nullptr) {
        const std::int64_t frame = engine().time().frameCount;
        if (voice_ != 0) audio->backend().Stop(voice_, frame);
        for (const OneShot& s : oneShots_) audio->backend().Stop(s.voice, frame);
    }
    // The handles are forgotten even when there is no audio service to stop them.
    voice_ = 0;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    const AudioSystem* audio = System();
    return audio != nullptr && voice_ != 0 && audio->backend().IsPlaying(voice_);
}

void AudioSource::PruneOneShots() {
    const AudioSystem* audio = System();
    std::erase_if(oneShots_,
                  [audio](const OneShot& s) { return audio == nullptr || !audio->backend().IsPlaying(s.voice); });
}

void AudioSource::OnEnable() {
    if (AudioSystem* audio = System()) audio->Attach(*this);
    // Attaching comes first, so a later group volume change reaches the voice started here.
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
    // Stop has no check for being enabled, unlike Play, so it still works while the source is
    // being disabled. Detach then removes the raw pointer that the system holds.
    Stop();
    if (AudioSystem* audio = System()) audio->Detach(*this);
}

}  // namespace qb
