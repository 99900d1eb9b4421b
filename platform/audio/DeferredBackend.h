#pragma once
// Opens the sound device off the game loop. Opening it (SDL audio, SDL_mixer, the sound server) takes
// from a few to over a hundred milliseconds, and clips decoded at scene start (the music loop) take more:
// neither should hold back the first picture. Until the device is open the game runs as if silent:
// clips asked for are decoded on the opening thread once the device is there, looping voices (the
// music) start as soon as their clip arrives, short effects asked for meanwhile are dropped. When no
// device opens, the reason is logged and the silent backend takes over, as OpenAudioDevice does.
//
//   AudioSystem audio(engine, "assets/Resources", OpenAudioDeviceInBackground());
//
// Every call comes from the game loop; only the opening thread's own work runs elsewhere.
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace qb {

std::unique_ptr<AudioBackend> OpenAudioDeviceInBackground();

}  // namespace qb
