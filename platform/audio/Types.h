#pragma once
// The audio module's component types in the one registry: AudioSource (clip, volume, loop,
// playOnAwake, mute; Play, Stop, PlayOneShot) and the console's `audio` state key {clip, volume, playing}.
// Registering again is harmless: a type registered before keeps its description, also the fields
// and operations another module added to it.

namespace qb {

void RegisterAudioTypes();

}  // namespace qb
