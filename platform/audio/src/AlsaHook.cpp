/*
 * Swaps ALSA's error handler through a setter looked up by name at run time.
 */
#include "platform/audio/src/AlsaHook.h"

#include <dlfcn.h>

namespace qb::alsa {

namespace {
using SetHandler = int (*)(Handler);

SetHandler SetterOf(void* library) {
    return reinterpret_cast<SetHandler>(::dlsym(library, "snd_lib_error_set_handler"));
}
}  // namespace

void* TakeMessages(Handler handler) {
    void* library = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    const SetHandler set = SetterOf(library);
    if (set == nullptr) {
        ::dlclose(library);
        return nullptr;
    }
    set(handler);
    // The library stays open as the hook, so Restore can look up the setter again and close it.
    return library;
}

void Restore(void* hook) {
    if (hook == nullptr) return;
    // A null handler brings back ALSA's default.
    SetterOf(hook)(nullptr);
    ::dlclose(hook);
}

}  // namespace qb::alsa
