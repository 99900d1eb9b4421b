#pragma once
// The audio module's part of the frame: owns the backend, loads and caches clips by resource path and
// runs the backend's clock. The app makes one and keeps it alive as long as the engine runs:
//
//   AudioSystem audio(engine, "assets/Resources", OpenAudioDevice());              // window
//   AudioSystem audio(engine, "assets/Resources", std::make_unique<SilentBackend>()); // headless
//
// It registers itself with the engine (as a system and as the service AudioSources look up) and
// withdraws on destruction. A clip that cannot be found or decoded is logged once with its path and
// then plays nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Value.h"

namespace qb {

class AudioSource;
class Component;

// Which of the player's two volume controls a source answers to.
enum class AudioGroup { Effects, Music };

template <>
struct EnumNames<AudioGroup> {
    static constexpr std::array<const char*, 2> names{"Effects", "Music"};
};

class AudioSystem final : public EngineSystem {
public:
    AudioSystem(Engine& engine, std::string resourceRoot, std::unique_ptr<AudioBackend> backend);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem() override;

    AudioBackend& backend() const { return *backend_; }
    const std::string& resourceRoot() const { return root_; }

    // Loads the clip now (so a missing one is reported at the call, as resource loading does) and
    // returns it; an empty clip when it does not exist.
    AudioClip GetClip(const std::string& resourcePath);

    // Starts a voice for `source` (named in the record and in log lines); 0 when the clip is missing.
    VoiceHandle Play(const AudioClip& clip, float volume, bool loop, const Component& source);

    // Frees every cached clip that no live component field names and no voice is playing. Returns the
    // number of clips freed.
    std::size_t ReleaseUnused();
    std::size_t cachedClipCount() const { return cache_.size(); }

    void OnInput(Engine& engine) override;

    // The player's volume for a group, 0..1, multiplying every source of that group at once.
    float GroupVolume(AudioGroup group) const { return groupVolume_[static_cast<std::size_t>(group)]; }
    void SetGroupVolume(AudioGroup group, float volume);
    // Enabled sources, so that a group change reaches the voices already sounding.
    void Attach(AudioSource& source);
    void Detach(AudioSource& source);

private:
    ClipHandle Resolve(const std::string& path);
    std::int64_t frame() const { return engine_->time().frameCount; }

    struct Cached {
        ClipHandle handle = 0;  // 0: known to be missing
    };
    struct Live {
        VoiceHandle voice;
        ClipHandle clip;
    };

    Engine* engine_;
    std::string root_;
    std::unique_ptr<AudioBackend> backend_;
    std::unordered_map<std::string, Cached> cache_;
    std::unordered_set<std::string> reportedMissing_;  // never cleared: one line per path per run
    std::vector<Live> live_;
    std::array<float, 2> groupVolume_{1, 1};
    std::vector<AudioSource*> sources_;
};

}  // namespace qb
