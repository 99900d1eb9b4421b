#pragma once
// ALSA's error handler, reached through the library loaded at run time, so that the game does not link
// libasound. The browser build has no ALSA: its form (src/web/AlsaHook.cpp) takes nothing in.

namespace qb::alsa {

using Handler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);

// Puts `handler` in as ALSA's error handler. Returns what Restore needs, or nullptr when there is no
// ALSA to take messages from.
void* TakeMessages(Handler handler);

// ALSA's own handler again, and the library let go.
void Restore(void* hook);

}  // namespace qb::alsa
