// The browser's durable write: the page's storage (app/web/shell/pre.js) writes the folder holding `path`
// back to IndexedDB now instead of after its short wait. Where the browser refused the page its storage
// (at the first read or at any write back), the folders keep their files for this visit only.
#include <emscripten.h>

#include "platform/core/src/FolderFlush.h"

namespace qb {
namespace {

// clang-format off
EM_JS(void, qb_flush_folder_of, (const char* path), {
    if (Module.qbFlushPath) Module.qbFlushPath(UTF8ToString(path));
});
EM_JS(int, qb_storage_refused, (), {
    return Module.qbStorageRefused ? 1 : 0;
});
// clang-format on

}  // namespace

void FlushFolderOf(const std::string& path) { qb_flush_folder_of(path.c_str()); }

bool FolderKeepsWrites(const std::string&) { return qb_storage_refused() == 0; }

}  // namespace qb
