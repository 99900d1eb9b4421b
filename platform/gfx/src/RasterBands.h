#pragma once
// A large vector raster made as kept pixels (pre-multiplied words at the size it is drawn at) a band of
// source rows at a time, each band boxed down as it comes: the whole raster is never held beside the
// words, and each band is a step of its own, so that the browser's slices of the loop can stop between
// two bands of one picture.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gfx/Sprite.h"

namespace qb {

// A raster of this many pixels or more is made in bands of rows (one of each of them costs the SVG's
// parse again, so a smaller one is made whole).
constexpr std::int64_t kBandedPixels = std::int64_t{512} * 512;

class KeptRasterBands {
public:
    // Source rows a band holds at most.
    static constexpr int kBandRows = 256;

    // Words at wordsWidth x wordsHeight (the raster's own size where those are 0) of `sprite` rasterised
    // at width x height.
    KeptRasterBands(std::shared_ptr<const Sprite> sprite, int width, int height, int wordsWidth, int wordsHeight);

    // False when the sprite cannot be made in bands, or is too small for them to be worth it: it is
    // then made whole.
    bool Possible() const;
    // Makes the next band; false when it failed (the words are then not to be used).
    [[nodiscard]] bool Next();
    bool finished() const { return y_ >= wordsHeight_; }
    // The source rows [first, last) of the band Next made last.
    std::pair<int, int> lastBand() const { return lastBand_; }

    int wordsWidth() const { return wordsWidth_; }
    int wordsHeight() const { return wordsHeight_; }
    std::vector<std::uint32_t> TakeWords() { return std::move(words_); }

private:
    std::shared_ptr<const Sprite> sprite_;
    int width_, height_;
    RasterPixels full_;
    int wordsWidth_, wordsHeight_;
    int y_ = 0;  // the next output row
    std::pair<int, int> lastBand_{0, 0};
    std::vector<std::uint32_t> words_;
};

}  // namespace qb
