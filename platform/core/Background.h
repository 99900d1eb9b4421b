#pragma once
// Work the loop hands off and polls for later (a scene file parsed, a picture written):
//
//   std::future<bool> written = RunInBackground([=] { return Write(path); });
//   ... each frame: written.wait_for(std::chrono::seconds(0)) == std::future_status::ready
//
// On a thread of its own where there are threads. The browser build has none: there the work runs at
// once, in the slice of the loop that asks for it, and the future is ready when this returns, so every
// caller's polling reads the same either way.
#include <future>
#include <type_traits>
#include <utility>

namespace qb {

template <class Work>
std::future<std::invoke_result_t<std::decay_t<Work>>> RunInBackground(Work&& work) {
#if defined(__EMSCRIPTEN__)
    using Value = std::invoke_result_t<std::decay_t<Work>>;
    std::promise<Value> promise;
    if constexpr (std::is_void_v<Value>) {
        work();
        promise.set_value();
    } else {
        promise.set_value(work());
    }
    return promise.get_future();
#else
    return std::async(std::launch::async, std::forward<Work>(work));
#endif
}

}  // namespace qb
