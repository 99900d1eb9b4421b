#pragma once
// The fonts of Text elements: TrueType files under a font folder (assets/fonts), opened through
// SDL_ttf at the pixel sizes the texts are drawn at and kept open. A family name ("Quicksand") stands
// for "<family>-Regular.ttf" and, for bold text, "<family>-Bold.ttf"; a name ending in ".ttf" is a
// file of its own. A missing file is logged once and its texts draw nothing.
//
// The app makes one library and provides it: engine.Provide<FontLibrary>(&fonts) (UiRuntime does).
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>

struct _TTF_Font;

namespace qb {

class FontLibrary {
public:
    explicit FontLibrary(std::filesystem::path root = "assets/fonts");
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }

    // Null when the file is missing (logged once). `syntheticBold` tells the caller that no bold file
    // exists, so bold must be made by the renderer's style.
    _TTF_Font* Get(const std::string& family, bool bold, int pixelSize, bool* syntheticBold = nullptr);

    std::size_t openCount() const { return fonts_.size(); }

private:
    std::filesystem::path FileFor(const std::string& family, bool bold) const;
    std::filesystem::path root_;
    struct Open {
        _TTF_Font* font;
        bool syntheticBold;
    };
    std::map<std::tuple<std::string, bool, int>, Open> fonts_;  // (family, bold, pixel size)
    std::set<std::string> missing_;
    bool initialised_ = false;
};

}  // namespace qb
