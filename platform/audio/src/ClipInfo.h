#pragma once
// Length of a sound file from its header, without decoding it: RIFF WAVE (PCM or float) and Ogg
// Vorbis. The silent backend needs nothing more.
#include <optional>
#include <string>

namespace qb::audio {

struct ClipInfo {
    float seconds = 0;
    int channels = 0;
    int sampleRate = 0;
};

std::optional<ClipInfo> ReadClipInfo(const std::string& file);

}  // namespace qb::audio
