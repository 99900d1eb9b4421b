#pragma once
// A sound emitter on a scene object. `Play` (re)starts the source's clip; `PlayOneShot` layers a clip
// over whatever the source is already playing. Volume and mute apply to every voice of the source at
// once, one-shots included. Disabling the source, or hiding its object, stops its voices; enabling
// it again plays the clip when playOnAwake is set (the music object works this way: loop on,
// playOnAwake on).
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Component.h"

namespace qb {

class AudioSource : public Component {
public:
    AudioClip clip;
    bool loop = false;
    bool playOnAwake = true;
    AudioGroup group = AudioGroup::Effects;  // the player's music or effects volume applies on top

    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    void SetClip(const std::string& resourcePath) { clip = AudioClip(resourcePath); }
    void Play();
    void Stop();  // the clip and every one-shot
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
    void PlayOneShot(const std::string& resourcePath) { PlayOneShot(AudioClip(resourcePath)); }

    // The clip started by Play is still sounding (one-shots do not count).
    bool isPlaying() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        VoiceHandle voice;
        float scale;
    };
    AudioSystem* System() const;
    friend class AudioSystem;  // reapplies the volume when the group's changes
    float Effective(float scale) const;
    void ApplyVolume();
    void PruneOneShots();

    float volume_ = 1;
    bool mute_ = false;
    VoiceHandle voice_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace qb
