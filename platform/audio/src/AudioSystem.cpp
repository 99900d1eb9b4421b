/*
 * Connects audio sources to the backend: it resolves clip paths to cached handles, starts voices
 * and tracks them as pairs of voice and clip. Each OnInput advances the backend's clock and
 * forgets the voices that have ended. The same list of live voices, together with the clip fields
 * of the scene's components, decides which clips ReleaseUnused may free. Enabled sources are held
 * as raw pointers, so they must detach before they go away.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <filesystem>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace qb {

AudioSystem::AudioSystem(Engine& engine, std::string resourceRoot, std::unique_ptr<AudioBackend> backend)
    : engine_(&engine), root_(std::move(resourceRoot)), backend_(std::move(backend)) {
    engine.AddSystem(*this);
    engine.Provide<AudioSystem>(this);
}

AudioSystem::~AudioSystem() {
    // Voices stop before their clips are freed. The engine must still be alive here, because the
    // frame count, the service entry and the system list all belong to it.
    for (const Live& l : live_) backend_->Stop(l.voice, frame());
    for (const auto& [path, cached] : cache_) {
        if (cached.handle != 0) backend_->FreeClip(cached.handle);
    }
    // The service is withdrawn only if it is still this object, so a system provided later keeps
    // its place.
    if (engine_->Service<AudioSystem>() == this) engine_->Provide<AudioSystem>(nullptr);
    engine_->RemoveSystem(*this);
}

ClipHandle AudioSystem::Resolve(const std::string& path) {
    if (path.empty()) return 0;
    // A cached handle of 0 is returned as well, which spares known failures another search of the
    // disk.
    if (const auto it = cache_.find(path); it != cache_.end()) return it->second.handle;
    const std::filesystem::path base = std::filesystem::path(root_) / path;
    ClipHandle handle = 0;
    for (const char* ext : {".wav", ".ogg", ""}) {
        std::filesystem::path file = base;
        file += ext;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        handle = backend_->LoadClip(file.string());
        if (handle != 0) break;
        // A file that cannot be decoded does not end the search: after a broken .wav the .ogg is
        // still tried. Recording the path here also keeps the missing-clip line below from being
        // logged for the same path.
        if (reportedMissing_.insert(path).second)
            Log("audio: cannot decode clip \"" + path + "\" (" + file.string() + ")");
    }
    if (handle == 0 && reportedMissing_.insert(path).second)
        Log("audio: missing clip \"" + path + "\" (no .wav or .ogg under " + root_ + ")");
    cache_[path] = Cached{handle};
    return handle;
}

AudioClip AudioSystem::GetClip(const std::string& resourcePath) {
    return Resolve(resourcePath) != 0 ? AudioClip(resourcePath) : AudioClip();
}

VoiceHandle AudioSystem::Play(const AudioClip& clip, float volume, bool loop, const Component& source) {
    const ClipHandle handle = Resolve(clip.path());
    if (handle == 0) return 0;
    // VoiceTag holds string views, so the object path needs a local string that outlives the Start
    // call.
    const std::string who = source.gameObject().Path();
    const VoiceHandle voice = backend_->Start(handle, volume, loop, VoiceTag{who, clip.path(), frame()});
    if (voice != 0) live_.push_back({voice, handle});
    return voice;
}

void AudioSystem::OnInput(Engine& engine) {
    {
        const FrameTimes::Scope sound(engine.frameTimes(), FramePhase::Sound);
        backend_->Advance(engine.time().unscaledDeltaTime);
    }
    // Pruning follows Advance, so voices that ran out during this frame are dropped at once.
    std::erase_if(live_, [this](const Live& l) { return !backend_->IsPlaying(l.voice); });
}

std::size_t AudioSystem::ReleaseUnused() {
    // A clip is in use when a voice plays it or a live component names it in one of its clip fields.
    std::unordered_set<std::string> named;
    const std::string clipType = ValueTraits<AudioClip>::Name();
    engine_->scene().ForEach([&](GameObject& o) {
        for (const auto& c : o.components()) {
            if (c->destroyed() || c->type() == nullptr) continue;
            for (const FieldInfo& f : c->type()->fields) {
                // Clip fields are recognised by their registered type name, so any component type
                // with such a field keeps its clip cached. An empty clip reads as null and names
                // nothing.
                if (f.typeName != clipType) continue;
                const Json j = f.get(*c);
                if (j.is_string()) named.insert(j.get<std::string>());
            }
        }
        return true;
    });
    // Voices may have ended since the last OnInput, and a stale entry would keep its clip in the
    // cache.
    std::erase_if(live_, [this](const Live& l) { return !backend_->IsPlaying(l.voice); });
    std::size_t freed = 0;
    for (auto it = cache_.begin(); it != cache_.end();) {
        const ClipHandle h = it->second.handle;
        const bool playing = std::any_of(live_.begin(), live_.end(), [h](const Live& l) { return l.clip == h; });
        if (h != 0 && (playing || named.contains(it->first))) {
            ++it;
            continue;
        }
        // Entries with handle 0 have nothing to free, so they leave the cache without being
        // counted: with one unused clip and two missing ones, three entries go and the result is
        // 1.
        if (h != 0) {
            backend_->FreeClip(h);
            ++freed;
        }
        it = cache_.erase(it);  // a missing clip is looked for again next time (but not logged again)
    }
    return freed;
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
    // The new volume is stored before the loop, because ApplyVolume reads it back through
    // GroupVolume.
    groupVolume_[static_cast<std::size_t>(group)] = std::clamp(volume, 0.0f, 1.0f);
    for (AudioSource* source : sources_) {
        if (source->group == group) source->ApplyVolume();
    }
}

void AudioSystem::Attach(AudioSource& source) {
    // A source is listed once even if attached twice, so the single erase in Detach leaves no
    // pointer behind.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Detach(AudioSource& source) { std::erase(sources_, &source); }

}  // namespace qb
