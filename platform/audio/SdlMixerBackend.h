#pragma once
// The windowed backend on SDL_mixer. A WAV clip is decoded whole and played on a mixer channel, so each
// voice has its own volume. A compressed clip (the music loop, 167 KB of OGG that would be 3.4 MB
// decoded) streams from its file as the mixer's one music when it loops; played once, or looped while
// another streams, it is decoded whole at that first use. SDL_mixer mixes (and streams) on its own
// callback thread; nothing of ours runs there.
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Result.h"

namespace qb {

// Opens the default sound device through SDL_mixer. When that fails (no device, a server that is not
// running) the reason is logged and a silent backend is returned instead, so the game runs on mute.
std::unique_ptr<AudioBackend> OpenAudioDevice();

// The SDL_mixer backend alone, or why the device cannot be opened.
Result<std::unique_ptr<AudioBackend>> OpenSdlMixerBackend();

}  // namespace qb
