#include "platform/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/SilentBackend.h"
#include "platform/audio/src/AlsaHook.h"
#include "platform/core/Log.h"

namespace qb {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSamples = 1024;  // about 23 ms of latency at 44.1 kHz
constexpr int kFirstVoices = 32;
constexpr int kMostVoices = 256;  // the wheel's click burst is the densest we play (about 50)

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// A compressed file (the music loop): decoded whole it would take some twenty times its size.
bool Compressed(const std::string& file) {
    const std::string_view name(file);
    return name.size() < 4 || name.substr(name.size() - 4) != ".wav";
}

class SdlMixerBackend final : public AudioBackend {
public:
    SdlMixerBackend() : channelVoice_(static_cast<std::size_t>(kFirstVoices), 0) {}
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;
    ~SdlMixerBackend() override {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& [handle, clip] : clips_) Free(clip);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string_view Name() const override { return "SDL_mixer"; }

    ClipHandle LoadClip(const std::string& file) override {
        Clip clip;
        clip.file = file;
        // A compressed sound streams from its file as the mixer's music; a WAV is decoded whole.
        if (Compressed(file)) clip.music = Mix_LoadMUS(file.c_str());
        else clip.chunk = Mix_LoadWAV(file.c_str());
        if (clip.music == nullptr && clip.chunk == nullptr) return 0;
        const ClipHandle handle = nextClip_++;
        clips_[handle] = std::move(clip);
        return handle;
    }

    void FreeClip(ClipHandle clip) override {
        const auto it = clips_.find(clip);
        if (it == clips_.end()) return;
        if (musicVoice_ != 0 && musicClip_ == clip) musicVoice_ = 0;
        Free(it->second);  // halts the voices still playing it
        clips_.erase(it);
    }

    VoiceHandle Start(ClipHandle handle, float volume, bool loop, const VoiceTag&) override {
        const auto it = clips_.find(handle);
        if (it == clips_.end()) return 0;
        Clip& clip = it->second;
        if (clip.music != nullptr && loop && !IsPlaying(musicVoice_)) {
            Mix_VolumeMusic(MixerVolume(volume));
            if (Mix_PlayMusic(clip.music, -1) < 0) return 0;
            musicVoice_ = nextVoice_++;
            musicClip_ = handle;
            return musicVoice_;
        }
        // Once, or beside the streamed loop: a streamed sound is decoded whole the first time it is
        // asked for so (a mixer streams one music at a time).
        if (clip.chunk == nullptr) clip.chunk = Mix_LoadWAV(clip.file.c_str());
        if (clip.chunk == nullptr) return 0;
        const int channel = FreeChannel();
        if (channel < 0) return 0;
        // Level first, so that the first mixed samples already have it.
        Mix_Volume(channel, MixerVolume(volume));
        if (Mix_PlayChannel(channel, clip.chunk, loop ? -1 : 0) < 0) return 0;
        const VoiceHandle voice = nextVoice_++;
        channelVoice_[static_cast<std::size_t>(channel)] = voice;
        return voice;
    }

    void SetVolume(VoiceHandle voice, float volume, std::int64_t) override {
        if (voice != 0 && voice == musicVoice_) Mix_VolumeMusic(MixerVolume(volume));
        else if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixerVolume(volume));
    }

    void Stop(VoiceHandle voice, std::int64_t) override {
        if (voice != 0 && voice == musicVoice_) {
            Mix_HaltMusic();
            musicVoice_ = 0;
        } else if (const int channel = ChannelOf(voice); channel >= 0) {
            Mix_HaltChannel(channel);
            channelVoice_[static_cast<std::size_t>(channel)] = 0;
        }
    }

    bool IsPlaying(VoiceHandle voice) const override {
        if (voice != 0 && voice == musicVoice_) return Mix_PlayingMusic() != 0;
        return ChannelOf(voice) >= 0;
    }

private:
    struct Clip {
        std::string file;
        Mix_Music* music = nullptr;  // compressed: streamed from the file
        Mix_Chunk* chunk = nullptr;  // decoded (a compressed one only once it is played as an effect)
    };

    static void Free(Clip& clip) {
        if (clip.music != nullptr) Mix_FreeMusic(clip.music);  // halts it when it is the one playing
        if (clip.chunk != nullptr) Mix_FreeChunk(clip.chunk);
        clip.music = nullptr;
        clip.chunk = nullptr;
    }

    // The channel still playing this voice; -1 once it ended or the channel went to another voice.
    int ChannelOf(VoiceHandle voice) const {
        if (voice == 0) return -1;
        for (std::size_t i = 0; i < channelVoice_.size(); ++i) {
            if (channelVoice_[i] == voice) return Mix_Playing(static_cast<int>(i)) != 0 ? static_cast<int>(i) : -1;
        }
        return -1;
    }

    int FreeChannel() {
        for (std::size_t i = 0; i < channelVoice_.size(); ++i) {
            if (Mix_Playing(static_cast<int>(i)) == 0) return static_cast<int>(i);
        }
        const std::size_t grown = std::min(channelVoice_.size() * 2, static_cast<std::size_t>(kMostVoices));
        if (grown == channelVoice_.size()) return -1;  // every voice busy: this sound is dropped
        const int first = static_cast<int>(channelVoice_.size());
        Mix_AllocateChannels(static_cast<int>(grown));
        channelVoice_.resize(grown, 0);
        return first;
    }

    std::unordered_map<ClipHandle, Clip> clips_;
    std::vector<VoiceHandle> channelVoice_;  // per mixer channel, the voice it was last given
    VoiceHandle musicVoice_ = 0;             // the voice streaming as the mixer's music, 0 for none
    ClipHandle musicClip_ = 0;
    ClipHandle nextClip_ = 1;
    VoiceHandle nextVoice_ = 1;
};

// While SDL looks for a sound device, ALSA's library prints a line of its own to standard error for
// every step that fails (ten on a machine without a sound card). Its messages are taken in for the
// open alone: when no device opens, the first one goes into the one line that says so; when one
// opens, they were about a way not taken. Later ALSA messages go where ALSA puts them.
class AlsaMessages {
public:
    AlsaMessages() : hook_(alsa::TakeMessages(&Take)) {}
    ~AlsaMessages() { alsa::Restore(hook_); }
    AlsaMessages(const AlsaMessages&) = delete;
    AlsaMessages& operator=(const AlsaMessages&) = delete;

    // "; ALSA: <its first message> (and N more)", or "" when it said nothing.
    static std::string Summary() {
        std::lock_guard lock(Mutex());
        if (Count() == 0) return "";
        std::string text = "; ALSA: " + First();
        if (Count() > 1) text += " (and " + std::to_string(Count() - 1) + " more)";
        First().clear();
        Count() = 0;
        return text;
    }

private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::string& First() {
        static std::string first;
        return first;
    }
    static int& Count() {
        static int count = 0;
        return count;
    }
    static void Take(const char*, int, const char*, int, const char* format, ...) {
        char line[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        std::lock_guard lock(Mutex());
        if (Count()++ == 0) First() = line;
    }
    void* hook_;
};

}  // namespace

Result<std::unique_ptr<AudioBackend>> OpenSdlMixerBackend() {
    const AlsaMessages alsa;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return Error{std::string("SDL audio: ") + SDL_GetError() + AlsaMessages::Summary()};
    }
    Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder library; a missing Vorbis one only loses .ogg clips
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSamples) != 0) {
        Error error{std::string("SDL_mixer: ") + Mix_GetError() + AlsaMessages::Summary()};
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return error;
    }
    AlsaMessages::Summary();  // a device opened: what ALSA said on the way is no fault
    Mix_AllocateChannels(kFirstVoices);
    return std::unique_ptr<AudioBackend>(std::make_unique<SdlMixerBackend>());
}

std::unique_ptr<AudioBackend> OpenAudioDevice() {
    auto opened = OpenSdlMixerBackend();
    if (opened) return std::move(opened).Value();
    Log("audio: no sound device (" + opened.ErrorText() + "); running silent");
    return std::make_unique<SilentBackend>();
}

}  // namespace qb
