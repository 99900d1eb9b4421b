#include "platform/audio/DeferredBackend.h"

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/audio/SdlMixerBackend.h"
#include "platform/audio/src/LateVoices.h"
#include "platform/audio/SilentBackend.h"
#include "platform/core/Log.h"

namespace qb {
namespace {

class DeferredBackend final : public AudioBackend {
public:
    DeferredBackend() : opener_([this] { Open(); }) {}
    DeferredBackend(const DeferredBackend&) = delete;
    DeferredBackend& operator=(const DeferredBackend&) = delete;
    ~DeferredBackend() override {
        {
            const std::lock_guard lock(mutex_);
            quit_ = true;
        }
        opener_.join();
        real_.reset();  // closes the device after the opening thread is gone
    }

    std::string_view Name() const override { return adopted_ ? real_->Name() : "opening"; }

    ClipHandle LoadClip(const std::string& file) override {
        const ClipHandle mine = nextClip_++;
        {
            const std::lock_guard lock(mutex_);
            if (!finished_) {
                jobs_.push_back({mine, file});
                return mine;
            }
        }
        Adopt();
        const ClipHandle real = real_->LoadClip(file);
        if (real == 0) return 0;
        clips_[mine] = real;
        return mine;
    }

    void FreeClip(ClipHandle clip) override {
        Take();
        voices_.ForgetClip(clip);
        if (!adopted_) {
            freedEarly_.push_back(clip);  // the opening thread may still be decoding it: freed on adoption
            return;
        }
        if (const auto it = clips_.find(clip); it != clips_.end()) {
            real_->FreeClip(it->second);
            clips_.erase(it);
        }
    }

    VoiceHandle Start(ClipHandle clip, float volume, bool loop, const VoiceTag& tag) override {
        Take();
        const auto it = clips_.find(clip);
        if (adopted_ && it != clips_.end()) return voices_.Add(real_->Start(it->second, volume, loop, tag));
        if (!loop) return 0;  // an effect asked for before the device was there: it would come late
        return voices_.Wait(clip, volume, tag);
    }

    void SetVolume(VoiceHandle voice, float volume, std::int64_t frame) override {
        voices_.SetVolume(real_.get(), voice, volume, frame);
    }

    void Stop(VoiceHandle voice, std::int64_t frame) override { voices_.Stop(real_.get(), voice, frame); }

    bool IsPlaying(VoiceHandle voice) const override { return voices_.IsPlaying(real_.get(), voice); }

    void Advance(float seconds) override {
        Take();
        if (!adopted_) return;
        voices_.Prune(*real_);
        real_->Advance(seconds);
    }

private:
    struct Job {
        ClipHandle mine;
        std::string file;
    };
    struct Decoded {
        ClipHandle mine, real;  // real 0: the file could not be decoded
        std::string file;
    };
    // The opening thread: the device, then every clip asked for meanwhile.
    void Open() {
        Work();
        SDL_TLSCleanup();  // SDL keeps an error buffer per thread; this one is not SDL's own thread
    }

    void Work() {
        auto opened = OpenSdlMixerBackend();
        std::unique_ptr<AudioBackend> device = opened ? std::move(opened).Value() : nullptr;
        std::unique_lock lock(mutex_);
        error_ = opened.ErrorText();
        if (device == nullptr) {
            finished_ = true;  // the loop decodes what was asked with the silent backend
            return;
        }
        real_ = std::move(device);
        while (!quit_ && !jobs_.empty()) {
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            const ClipHandle real = real_->LoadClip(job.file);  // SDL_mixer's decoding is safe off the loop
            lock.lock();
            decoded_.push_back({job.mine, real, std::move(job.file)});
        }
        finished_ = true;
    }

    // On the loop: takes what the opening thread finished.
    void Take() {
        std::vector<Decoded> decoded;
        bool finished = false;
        {
            const std::lock_guard lock(mutex_);
            decoded.swap(decoded_);
            finished = finished_;
        }
        Record(decoded);
        if (finished) Adopt();
    }

    void Record(const std::vector<Decoded>& decoded) {
        for (const Decoded& d : decoded) {
            if (d.real != 0) clips_[d.mine] = d.real;
            else Log("audio: cannot decode " + d.file);
        }
    }

    // Once the opening thread is done: from now on every call goes to the device (or to silence).
    void Adopt() {
        if (adopted_) return;
        adopted_ = true;
        if (real_ == nullptr) {
            Log("audio: no sound device (" + error_ + "); running silent");
            real_ = std::make_unique<SilentBackend>();
            std::deque<Job> jobs;
            {
                const std::lock_guard lock(mutex_);
                jobs.swap(jobs_);
            }
            for (const Job& job : jobs) {
                if (const ClipHandle real = real_->LoadClip(job.file); real != 0) clips_[job.mine] = real;
                else Log("audio: cannot decode " + job.file);
            }
        }
        for (const ClipHandle clip : freedEarly_) {
            if (const auto it = clips_.find(clip); it != clips_.end()) {
                real_->FreeClip(it->second);
                clips_.erase(it);
            }
        }
        freedEarly_.clear();
        voices_.StartWaiting(*real_, clips_);
    }

    // Shared with the opening thread (under mutex_) until finished_; the loop's alone after that.
    std::mutex mutex_;
    std::unique_ptr<AudioBackend> real_;
    std::deque<Job> jobs_;
    std::vector<Decoded> decoded_;
    std::string error_;
    bool finished_ = false;
    bool quit_ = false;

    // The loop's own.
    bool adopted_ = false;
    ClipHandle nextClip_ = 1;
    std::unordered_map<ClipHandle, ClipHandle> clips_;  // ours to the device's
    LateVoices voices_;
    std::vector<ClipHandle> freedEarly_;
    std::thread opener_;  // last: it starts once everything above exists
};

}  // namespace

std::unique_ptr<AudioBackend> OpenAudioDeviceInBackground() { return std::make_unique<DeferredBackend>(); }

}  // namespace qb
