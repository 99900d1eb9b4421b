// Feeds arbitrary bytes to the rich-text parser, then lays the runs out and rasterises them with the
// game's font. The first byte picks the element's font size (12, 36 or 120 layout units; <size> tags in
// the text pick any other). Every input must parse, and the raster must stay within its bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ui/Fonts.h"
#include "platform/ui/RichText.h"
#include "platform/ui/src/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static qb::FontLibrary fonts(QB_FONTS_DIR);
    if (size == 0) return 0;
    static constexpr float kSizes[] = {12, 36, 120};
    const float fontSize = kSizes[data[0] % 3];
    const std::string_view source(reinterpret_cast<const char*>(data + 1), size - 1);
    const qb::RichText text = qb::ParseRichText(source);
    for (const qb::RichRun& run : text.runs) {
        if (run.text.empty()) __builtin_trap();
        if (run.style.link >= static_cast<int>(text.links.size())) __builtin_trap();
    }
    qb::TextLayoutInput in;
    in.text = &text;
    in.family = "Quicksand";
    in.fontSize = fontSize;
    in.boxWidth = 300;
    in.alignment = static_cast<qb::TextAnchor>(data[0] % 9);
    in.boxHeight = 200;
    in.color = {1, 1, 1, 1};
    const qb::TextLayout layout = qb::LayOutText(fonts, in);
    const qb::Bitmap raster = qb::RasteriseText(layout);
    if (raster.width > qb::kMaxTextRasterWidth ||
        static_cast<std::int64_t>(raster.width) * raster.height > qb::kMaxTextRasterPixels)
        __builtin_trap();
    return 0;
}
