#pragma once
// The headless backend: plays nothing, but knows every clip's length (read from the file's header)
// and runs voices on the frame clock, so headless runs see the same isPlaying as a real device.
// It records what was started, re-levelled and stopped, for tests and the automation console.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace qb {

struct PlayRecord {
    enum class Kind { Play, Volume, Stop };
    Kind kind = Kind::Play;
    std::string source;  // object path of the AudioSource
    std::string clip;    // resource path
    float volume = 0;    // 0..1, after mute
    bool loop = false;
    std::int64_t frame = 0;
};

class SilentBackend final : public AudioBackend {
public:
    std::string_view Name() const override { return "silent"; }
    ClipHandle LoadClip(const std::string& file) override;
    void FreeClip(ClipHandle clip) override;
    VoiceHandle Start(ClipHandle clip, float volume, bool loop, const VoiceTag& tag) override;
    void SetVolume(VoiceHandle voice, float volume, std::int64_t frame) override;
    void Stop(VoiceHandle voice, std::int64_t frame) override;
    bool IsPlaying(VoiceHandle voice) const override;
    void Advance(float seconds) override;

    const std::vector<PlayRecord>& records() const { return records_; }
    void ClearRecords() { records_.clear(); }
    std::size_t playingCount() const { return voices_.size(); }
    std::size_t loadedClipCount() const { return clips_.size(); }

private:
    struct Voice {
        VoiceHandle handle;
        ClipHandle clip;
        float remaining;  // seconds; a looping voice never runs out
        bool loop;
        float volume;
        std::string source;
        std::string clipPath;
    };
    Voice* Find(VoiceHandle voice);
    void Record(PlayRecord::Kind kind, const Voice& v, std::int64_t frame);

    std::unordered_map<ClipHandle, float> clips_;  // handle -> length in seconds
    std::vector<Voice> voices_;
    std::vector<PlayRecord> records_;
    ClipHandle nextClip_ = 1;
    VoiceHandle nextVoice_ = 1;
};

}  // namespace qb
