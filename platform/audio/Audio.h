#pragma once
// The audio module: sound clips by resource path, AudioSource components and the AudioSystem with its
// SDL_mixer and silent backends. Needs core and SDL2_mixer.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/audio/SilentBackend.h"

namespace qb {}  // namespace qb
