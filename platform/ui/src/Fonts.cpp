/*
 * Opens fonts from a root folder through SDL_ttf and keeps them, one per family, boldness and
 * pixel size. The library owns the handles it returns, so callers must not close them or use them
 * after it is gone.
 */
#include "platform/ui/Fonts.h"

#include <SDL_ttf.h>

#include "platform/core/DataPath.h"
#include "platform/core/Log.h"

namespace qb {

FontLibrary::FontLibrary(std::filesystem::path root) : root_(std::move(root)) {
    initialised_ = TTF_Init() == 0;
    if (!initialised_) Log(std::string("Fonts: SDL_ttf unavailable: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Closed before TTF_Quit, as the fonts need SDL_ttf still running.
    for (auto& [key, open] : fonts_) TTF_CloseFont(open.font);
    if (initialised_) TTF_Quit();
}

void FontLibrary::SetRoot(std::filesystem::path root) {
    root_ = std::move(root);
    // A file absent under the old root may exist under the new one, so failed names get another
    // try.
    missing_.clear();
}

std::filesystem::path FontLibrary::FileFor(const std::string& family, bool bold) const {
    // A full file name is used as it is, whatever bold says; otherwise "Body" in bold becomes
    // "Body-Bold.ttf".
    if (family.ends_with(".ttf") || family.ends_with(".otf")) return root_ / family;
    return root_ / (family + (bold ? "-Bold.ttf" : "-Regular.ttf"));
}

TTF_Font* FontLibrary::Get(const std::string& family, bool bold, int pixelSize, bool* syntheticBold) {
    if (syntheticBold != nullptr) *syntheticBold = false;
    if (!initialised_ || pixelSize <= 0) return nullptr;
    const auto key = std::make_tuple(family, bold, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        if (syntheticBold != nullptr) *syntheticBold = it->second.syntheticBold;
        return it->second.font;
    }
    if (auto checked = CheckDataPath(family); !checked) {
        if (missing_.insert(family).second) Log("Fonts: refused " + checked.ErrorText());
        return nullptr;
    }
    std::error_code ec;
    std::filesystem::path file = FileFor(family, bold);
    bool synthetic = false;
    // Without a bold file the regular one serves, and the flag tells the caller that its strokes
    // are not bold.
    if (bold && !std::filesystem::is_regular_file(file, ec)) {
        file = FileFor(family, false);
        synthetic = true;
    }
    const std::string name = file.string();
    if (missing_.contains(name)) return nullptr;
    TTF_Font* font = TTF_OpenFont(name.c_str(), pixelSize);
    if (font == nullptr) {
        missing_.insert(name);
        Log("Fonts: missing font " + name);
        return nullptr;
    }
    fonts_.emplace(key, Open{font, synthetic});
    if (syntheticBold != nullptr) *syntheticBold = synthetic;
    return font;
}

}  // namespace qb
