#pragma once
// The windowed backend on SDL_mixer. Every clip, music included, is a decoded chunk played on a mixer
// channel, so each voice has its own volume; the longest clip we ship (the music loop) is a few MB
// decoded. SDL_mixer mixes on its own callback thread; nothing of ours runs there.
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace qb {

// Opens the default sound device through SDL_mixer. When that fails (no device, a server that is not
// running) the reason is logged and a silent backend is returned instead, so the game runs on mute.
std::unique_ptr<AudioBackend> OpenAudioDevice();

// The SDL_mixer backend alone; null and `error` set when the device cannot be opened.
std::unique_ptr<AudioBackend> OpenSdlMixerBackend(std::string& error);

}  // namespace qb
