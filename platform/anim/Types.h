#pragma once
// The animation module's component types in the one registry: Animator (controller; SetTrigger,
// ResetTrigger, Play) and ParticleSystem (its settings and material; Play, Stop, Clear, Emit), and the
// console's `animator` {state, enabled} and `particles` {playing, stopped, count} state keys.
// Registering again is harmless: a type registered before keeps its description, also the fields
// and operations another module added to it.

namespace qb {

void RegisterAnimTypes();

}  // namespace qb
