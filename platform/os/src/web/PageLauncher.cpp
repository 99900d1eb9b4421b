// The browser's stand-in for xdg-open. An http or https address (a link in the documents) opens in a new
// tab. A file (the result screenshot) goes to the system's share sheet through the Web Share API where the
// browser can share files (Android Chrome, iOS Safari), else it is downloaded. Both run within the few
// seconds a tap lets a page open a tab or a sheet: the call comes in the frame after the tap.
#include <emscripten.h>

#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/ReadFile.h"
#include "platform/os/ProcessLauncher.h"

namespace qb {
namespace {

// clang-format off
EM_JS(int, qb_open_tab, (const char* address), {
    const opened = window.open(UTF8ToString(address), "_blank", "noopener");
    return opened === null ? 0 : 1;
});

EM_JS(void, qb_share_file, (const char* name, const char* bytes, int length), {
    const fileName = UTF8ToString(name);
    const data = HEAPU8.slice(bytes, bytes + length);
    const type = fileName.toLowerCase().endsWith(".png") ? "image/png" : "application/octet-stream";
    const download = () => {
        const url = URL.createObjectURL(new Blob([data], {type}));
        const link = document.createElement("a");
        link.href = url;
        link.download = fileName;
        link.style.display = "none";
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 10000);
    };
    let file = null;
    try { file = new File([data], fileName, {type}); } catch (e) { file = null; }
    if (file && navigator.canShare && navigator.share && navigator.canShare({files: [file]})) {
        navigator.share({files: [file]}).catch((e) => {
            // The player closing the sheet is no failure; anything else falls back to the download.
            if (!e || e.name !== "AbortError") download();
        });
    } else {
        download();
    }
    if (Module.qbShared) Module.qbShared(fileName, type);
});
// clang-format on

bool IsWebAddress(std::string_view text) { return text.starts_with("http://") || text.starts_with("https://"); }

class PageLauncher final : public ProcessLauncher {
public:
    bool Launch(const std::vector<std::string>& argv) override {
        if (argv.size() != 2 || argv[0] != "xdg-open") {
            Log("os: the browser cannot start " + (argv.empty() ? std::string("nothing") : argv[0]));
            return false;
        }
        const std::string& target = argv[1];
        if (IsWebAddress(target)) return qb_open_tab(target.c_str()) != 0;
        const std::string path = target.starts_with("./") ? target.substr(2) : target;
        auto bytes = ReadText(path);
        if (!bytes) {
            Log("os: cannot share " + path + ": " + bytes.ErrorText());
            return false;
        }
        const std::size_t slash = path.find_last_of('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        qb_share_file(name.c_str(), bytes.Value().data(), static_cast<int>(bytes.Value().size()));
        return true;
    }
    bool OpensFilesInPlace() const override { return false; }
};

}  // namespace

std::unique_ptr<ProcessLauncher> OpenSystemLauncher() { return std::make_unique<PageLauncher>(); }

}  // namespace qb
