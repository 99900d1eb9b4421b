// The browser's sound device opens at the first frame after the player's first touch, click or key
// (src/FirstTouchBackend.h); the page warms the browser's audio service before that (shell/page.js).
#include <emscripten.h>

#include "platform/audio/DeferredBackend.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/audio/src/FirstTouchBackend.h"

namespace qb {
namespace {

// clang-format off
EM_JS(int, qb_page_was_touched, (), {
    if (navigator.userActivation) return navigator.userActivation.hasBeenActive ? 1 : 0;
    return Module.qbTouched ? 1 : 0;
});
// clang-format on

}  // namespace

std::unique_ptr<AudioBackend> OpenAudioDeviceInBackground() {
    return std::make_unique<FirstTouchBackend>([] { return qb_page_was_touched() != 0; },
                                               [] { return OpenAudioDevice(); });
}

}  // namespace qb
