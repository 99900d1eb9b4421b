/*
 * Builds a sprite's scaled pixels in steps. Each Next call picks a run of output rows, rasterises
 * just the source rows they need and writes their pre-multiplied words into place. The caller asks
 * Possible first, then repeats Next until finished.
 */
#include "platform/gfx/src/RasterBands.h"

#include "platform/gfx/src/SurfaceRaster.h"

namespace qb {

// The words' size comes from full_, and full_ from sprite_, so these members must stay declared in
// that order.
KeptRasterBands::KeptRasterBands(std::shared_ptr<const Sprite> sprite, int width, int height, int wordsWidth,
                                 int wordsHeight)
    : sprite_(std::move(sprite)),
      width_(width),
      height_(height),
      full_(sprite_->SizedPixels(width, height)),
      wordsWidth_(wordsWidth > 0 && wordsHeight > 0 ? wordsWidth : full_.width),
      wordsHeight_(wordsWidth > 0 && wordsHeight > 0 ? wordsHeight : full_.height) {}

bool KeptRasterBands::Possible() const {
    return sprite_->CanRasteriseInRows() && std::int64_t{full_.width} * full_.height >= kBandedPixels;
}

bool KeptRasterBands::Next() {
    if (finished()) return true;
    if (words_.empty()) words_.resize(static_cast<std::size_t>(wordsWidth_) * static_cast<std::size_t>(wordsHeight_));
    // As many output rows as come from about a band of source rows (at least one).
    int end = y_ + 1;
    // If each output row took 4 source rows, a band would be 64 output rows. A single row needing
    // more than kBandRows is still taken, so each successful call advances.
    const int first = SourceRows(full_.height, wordsHeight_, y_, end).first;
    while (end < wordsHeight_ && SourceRows(full_.height, wordsHeight_, y_, end + 1).second - first <= kBandRows) ++end;
    const auto [from, to] = SourceRows(full_.height, wordsHeight_, y_, end);
    const Bitmap band = sprite_->RasteriseRows(width_, height_, from, to - from);
    if (band.width != full_.width || band.height != to - from) return false;
    PremultipliedRows(band, from, full_.height, wordsWidth_, wordsHeight_, y_, end,
                      words_.data() + static_cast<std::size_t>(y_) * static_cast<std::size_t>(wordsWidth_));
    lastBand_ = {from, to};
    y_ = end;
    return true;
}

}  // namespace qb
