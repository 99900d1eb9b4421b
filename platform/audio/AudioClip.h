#pragma once
// A sound clip as game code and scene data name it: a resource path under the resources root, without
// extension ("Sound/click" is Sound/click.wav, or Sound/click.ogg when there is no .wav). The sound
// itself is loaded and cached by the AudioSystem the first time something plays it.
#include <string>
#include <utility>

#include "platform/core/Value.h"

namespace qb {

class AudioClip {
public:
    AudioClip() = default;
    explicit AudioClip(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    bool empty() const { return path_.empty(); }
    bool operator==(const AudioClip&) const = default;

private:
    std::string path_;
};

// Scene data writes a clip as its resource path, or null for none.
template <>
struct ValueTraits<AudioClip> {
    static constexpr const char* Name() { return "audio clip"; }
    static Json ToJson(const AudioClip& c) { return c.empty() ? Json(nullptr) : Json(c.path()); }
    static Status FromJson(const Json& j, AudioClip& out, const ValueContext&) {
        if (j.is_null()) {
            out = AudioClip();
            return {};
        }
        if (!j.is_string())
            return Error{"expected a clip resource path such as \"Sound/click\", got " + DescribeJson(j)};
        out = AudioClip(j.get<std::string>());
        return {};
    }
    static void Remap(AudioClip&, const CloneMap&) {}
};

}  // namespace qb
