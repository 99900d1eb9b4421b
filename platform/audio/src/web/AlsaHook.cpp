#include "platform/audio/src/AlsaHook.h"

// The browser's sound goes through Web Audio: there is no ALSA to quiet.
namespace qb::alsa {

void* TakeMessages(Handler) { return nullptr; }

void Restore(void*) {}

}  // namespace qb::alsa
