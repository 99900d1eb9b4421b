// The browser's durable write: the page's storage (app/web/shell/pre.js) writes the folder holding `path`
// back to IndexedDB now instead of after its short wait.
#include <emscripten.h>

#include "platform/core/src/FolderFlush.h"

namespace qb {

void FlushFolderOf(const std::string& path) {
    // clang-format off
    EM_ASM({ if (Module.qbFlushPath) Module.qbFlushPath(UTF8ToString($0)); }, path.c_str());
    // clang-format on
}

}  // namespace qb
