// The browser's durable write: the page's storage (app/web/shell/pre.js) writes the folder holding `path`
// back to IndexedDB now instead of after its short wait.
#include <emscripten.h>

#include "platform/core/src/FolderFlush.h"

namespace qb {
namespace {

// clang-format off
EM_JS(void, qb_flush_folder_of, (const char* path), {
    if (Module.qbFlushPath) Module.qbFlushPath(UTF8ToString(path));
});
// clang-format on

}  // namespace

void FlushFolderOf(const std::string& path) { qb_flush_folder_of(path.c_str()); }

}  // namespace qb
