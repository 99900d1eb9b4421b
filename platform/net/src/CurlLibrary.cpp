/*
 * Opens libcurl at run time, looks up by name the functions the web worker calls, and runs curl's
 * global set-up. The outcome, table or error text, is kept per soname, so a later call with the
 * same name gets the same answer with no second try.
 */
#include "platform/net/src/CurlLibrary.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace qb {
namespace {

struct Loaded {
    CurlLibrary library{};
    std::string error;
    bool ready = false;
};

// The cast is unchecked: F must match libcurl's real signature, or calls through the pointer are
// undefined.
template <typename F>
bool Bind(void* handle, const char* name, F& out, std::string& error) {
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) {
        error = std::string("no ") + name + " in libcurl";
        return false;
    }
    out = reinterpret_cast<F>(symbol);
    return true;
}

Loaded Load(const std::string& soname) {
    Loaded l;
    // RTLD_NOW makes an unresolved function fail here, not at a later call in mid-transfer.
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        l.error = why != nullptr ? why : soname + " could not be loaded";
        return l;
    }
    CURLcode (*globalInit)(long) = nullptr;
    CurlLibrary& c = l.library;
    // The chain stops at the first missing name, so the error names that one, such as "no
    // curl_multi_poll in libcurl".
    const bool bound = Bind(handle, "curl_global_init", globalInit, l.error) &&
                       Bind(handle, "curl_easy_init", c.easyInit, l.error) &&
                       Bind(handle, "curl_easy_setopt", c.easySetopt, l.error) &&
                       Bind(handle, "curl_easy_getinfo", c.easyGetinfo, l.error) &&
                       Bind(handle, "curl_easy_cleanup", c.easyCleanup, l.error) &&
                       Bind(handle, "curl_easy_strerror", c.easyStrerror, l.error) &&
                       Bind(handle, "curl_multi_init", c.multiInit, l.error) &&
                       Bind(handle, "curl_multi_add_handle", c.multiAddHandle, l.error) &&
                       Bind(handle, "curl_multi_remove_handle", c.multiRemoveHandle, l.error) &&
                       Bind(handle, "curl_multi_perform", c.multiPerform, l.error) &&
                       Bind(handle, "curl_multi_info_read", c.multiInfoRead, l.error) &&
                       Bind(handle, "curl_multi_poll", c.multiPoll, l.error) &&
                       Bind(handle, "curl_multi_wakeup", c.multiWakeup, l.error) &&
                       Bind(handle, "curl_multi_cleanup", c.multiCleanup, l.error);
    if (!bound) return l;
    // Must succeed before any easy or multi handle is made; until then `ready` stays false and the
    // table is not handed out.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.error = soname + ": global set-up failed";
        return l;
    }
    l.ready = true;
    return l;
}

}  // namespace

Result<const CurlLibrary*> OpenCurlLibrary(const std::string& soname) {
    static std::mutex mutex;
    static std::map<std::string, Loaded> opened;  // nodes never move: the pointers handed out stay valid
    std::lock_guard lock(mutex);
    auto found = opened.find(soname);
    // Load runs with the mutex held, so a second caller waits for the first one's result.
    if (found == opened.end()) found = opened.emplace(soname, Load(soname)).first;
    const Loaded& loaded = found->second;
    if (!loaded.ready) return Error{loaded.error};
    return &loaded.library;
}

}  // namespace qb
