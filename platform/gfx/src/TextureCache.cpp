#include "platform/gfx/src/TextureCache.h"

#include "platform/gfx/Renderable.h"
#include "platform/gfx/src/RasterBands.h"
#include "platform/gfx/src/RasterWorkers.h"
#include "platform/gfx/src/SurfaceRaster.h"
#include "platform/gfx/src/TextureShape.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <cmath>
#include <thread>

namespace qb {
namespace {
constexpr float kGrowBeyond = 1.25f;
constexpr float kShrinkBelow = 0.75f;
// Nearest sampling shows a raster off its drawn size as dropped or doubled texel rows; within 4% that
// is one in 25, while a sprite scaled by an animation is not rasterised again every frame.
constexpr float kCloseGrowBeyond = 1.04f;
constexpr float kCloseShrinkBelow = 0.96f;
constexpr int kLargestRaster = 4096;              // pixels along either side
constexpr std::int64_t kForgetAfterFrames = 300;  // generated pictures nobody drew for this long may go
constexpr std::int64_t kPassingFrames = 30;       // and those kept only while drawn (NextPassingTextureId)
// Memory budgets in screens of pixels (four bytes each): the rasters of sprites not drawn lately (what
// the next run draws again) and the generated pictures nobody draws at the moment.
constexpr std::size_t kUndrawnScreens = 4;
constexpr std::size_t kGeneratedScreens = 2;
constexpr std::int64_t kPrefetchFrames = 600;  // rasters asked for at start wait this long
constexpr std::int64_t kSaveDrawnEvery = 120;  // frames between saves of the drawn list
constexpr std::size_t kDrawnSizesPerSprite = 3;
constexpr auto kPollBudget = std::chrono::milliseconds(2);  // taking arrived rasters, per frame
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, Resources& resources, bool keepPixels, bool wait)
    : renderer_(renderer),
      resources_(&resources),
      keepPixels_(keepPixels),
      wait_(wait),
      growBeyond_(keepPixels ? kCloseGrowBeyond : kGrowBeyond),
      shrinkBelow_(keepPixels ? kCloseShrinkBelow : kShrinkBelow),
      workers_(std::make_unique<RasterWorkers>()) {
    InstallSpriteLoader(resources);
}

TextureCache::~TextureCache() {
    if (drawnChanged_) SaveDrawn();  // the workers finish their writes before they stop
    for (auto& [path, entry] : sprites_) {
        if (entry.pending) entry.pending->job->Cancel();
        Release(entry.texture);
        Release(entry.spare);
    }
    for (auto& [path, pending] : prefetched_) pending.job->Cancel();
    for (auto& [id, entry] : generated_) Release(entry.texture);
}

void TextureCache::Release(Texture& texture) {
    if (texture.handle_ != nullptr) SDL_DestroyTexture(texture.handle_);
    texture.handle_ = nullptr;
    texture.pixels_.clear();
    texture.pixels_.shrink_to_fit();
}

void TextureCache::Release(const Texture& texture) {
    if (texture.handle_ != nullptr) SDL_DestroyTexture(texture.handle_);
}

std::size_t TextureCache::Bytes(const Texture& texture) {
    if (!Loaded(texture)) return 0;
    return static_cast<std::size_t>(texture.rasterWidth_) * static_cast<std::size_t>(texture.rasterHeight_) * 4;
}

std::size_t TextureCache::Bytes(const RasterKey& key) {
    return static_cast<std::size_t>(key.rasterWidth) * static_cast<std::size_t>(key.rasterHeight) * 4;
}

std::size_t TextureCache::ScreenBytes() const {
    return static_cast<std::size_t>(std::max(screenWidth_, 1)) * static_cast<std::size_t>(std::max(screenHeight_, 1)) * 4;
}

void TextureCache::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

bool TextureCache::Upload(Texture& texture, const Bitmap& pixels, int width, int height,
                          std::vector<std::uint32_t>* converted) {
    if (keepPixels_ && converted != nullptr && !converted->empty()) {
        // Boxed down on a raster worker already (to width x height).
        texture.pixels_ = std::move(*converted);
        texture.rasterWidth_ = width;
        texture.rasterHeight_ = height;
        DescribeUpload(texture, texture.pixels_, width, height);
        return true;
    }
    if (pixels.empty()) return false;
    DescribeUpload(texture, pixels);
    if (keepPixels_) {
        if (width <= 0 || height <= 0) {
            width = pixels.width;
            height = pixels.height;
        }
        texture.pixels_ = PremultipliedPicture(pixels, width, height);
        texture.rasterWidth_ = width;
        texture.rasterHeight_ = height;
        return true;
    }
    if (texture.handle_ == nullptr || texture.rasterWidth_ != pixels.width || texture.rasterHeight_ != pixels.height) {
        Release(texture);
        texture.handle_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
        if (texture.handle_ == nullptr) return false;
        SDL_SetTextureBlendMode(texture.handle_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.handle_, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(texture.handle_, nullptr, pixels.rgba.data(), pixels.width * 4);
    texture.rasterWidth_ = pixels.width;
    texture.rasterHeight_ = pixels.height;
    return true;
}

TextureCache::RasterKey TextureCache::ScaleKey(const SpriteEntry& entry, float scale) const {
    const Vec2 natural = entry.sprite->size();
    const float longest = std::max(natural.x, natural.y);
    if (longest * scale > kLargestRaster) scale = kLargestRaster / longest;
    const RasterPixels size = entry.sprite->RasterSize(scale);
    return {size.width, size.height, 0, 0, scale};
}

TextureCache::RasterKey TextureCache::PixelsKey(const SpriteEntry& entry, Vec2 pixels) const {
    const Vec2 natural = entry.sprite->size();
    const int width = std::clamp(static_cast<int>(std::lround(pixels.x)), 1, kLargestRaster);
    const int height = std::clamp(static_cast<int>(std::lround(pixels.y)), 1, kLargestRaster);
    // The SVG keeps its aspect: rasterise fine enough for both axes, then box it down to the drawn size.
    float scale = 1;
    if (natural.x > 0 && natural.y > 0)
        scale = std::max(static_cast<float>(width) / natural.x, static_cast<float>(height) / natural.y);
    const float longest = std::max(natural.x, natural.y);
    if (longest * scale > kLargestRaster) scale = kLargestRaster / longest;
    const RasterPixels size = entry.sprite->RasterSize(scale);
    return {size.width, size.height, width, height, scale};
}

namespace {

// Without worker threads such a raster is made in bands of this many rows one after another: beside
// the raster only a band's surface is held, not a second whole raster. With them a raster of
// kBandedPixels or more is made in bands side by side on the workers, the job that asked making the
// first band itself: a 900 px wheel a frame waits for costs a quarter of the time.
constexpr int kSequentialBandRows = KeptRasterBands::kBandRows;

// Copies `band` into `out` from row `row0` on; false when it is not a band of `out`.
bool PlaceBand(Bitmap& out, const Bitmap& band, int row0) {
    if (band.width != out.width || band.height < 1) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 4;
    const int count = std::min(band.height, out.height - row0);
    std::memcpy(out.rgba.data() + static_cast<std::size_t>(row0) * rowBytes, band.rgba.data(),
                rowBytes * static_cast<std::size_t>(count));
    return true;
}

Bitmap RasteriseInBands(const std::shared_ptr<const Sprite>& sprite, int width, int height, RasterWorkers& workers,
                        bool urgent) {
    const RasterPixels full = sprite->SizedPixels(width, height);
    if (!sprite->CanRasteriseInRows() || std::int64_t{full.width} * full.height < kBandedPixels)
        return sprite->RasteriseSized(width, height);
    Bitmap out(full.width, full.height);
    const int bands = std::min(4, workers.threadCount() + 1);
    if (bands < 2) {
        for (int row0 = 0; row0 < full.height; row0 += kSequentialBandRows) {
            const int count = std::min(kSequentialBandRows, full.height - row0);
            if (!PlaceBand(out, sprite->RasteriseRows(width, height, row0, count), row0))
                return sprite->RasteriseSized(width, height);
        }
        return out;
    }
    const int rows = (full.height + bands - 1) / bands;
    std::vector<std::shared_ptr<RasterJob>> jobs;
    for (int b = 1; b < bands && b * rows < full.height; ++b) {
        const int row0 = b * rows, count = std::min(rows, full.height - row0);
        jobs.push_back(workers.Submit(
            [sprite, width, height, row0, count](bool&) {
                auto band = std::make_shared<RasterResult>();
                band->rgba = sprite->RasteriseRows(width, height, row0, count);
                return band;
            },
            urgent));
    }
    bool whole = PlaceBand(out, sprite->RasteriseRows(width, height, 0, rows), 0);
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        jobs[j]->Wait();  // runs it here when no worker has taken it yet
        const std::shared_ptr<RasterResult> band = jobs[j]->TakeResult();
        whole = band != nullptr && PlaceBand(out, band->rgba, static_cast<int>(j + 1) * rows) && whole;
    }
    return whole ? out : sprite->RasteriseSized(width, height);
}

}  // namespace

std::shared_ptr<RasterJob> TextureCache::Submit(const std::shared_ptr<const qb::Sprite>& sprite, const RasterKey& key,
                                                bool keepOnDisk) {
    ++stats_.rasterised;
    RasterWorkers* workers = workers_.get();
    const bool urgent = !ahead_;
    // Without worker threads and with no raster kept on disk (the browser), kept pixels are made band
    // by band, each band a step of the job of its own, and never held whole beside them.
    auto bands = keepPixels_ && workers_->threadCount() == 0 && !RasterDiskCache::KeepsEntries()
                     ? std::make_shared<KeptRasterBands>(sprite, key.rasterWidth, key.rasterHeight, key.drawnWidth,
                                                         key.drawnHeight)
                     : nullptr;
    if (bands != nullptr && !bands->Possible()) bands.reset();
    // The job's steps: a band each where the raster is made so, else the whole raster (read back, or
    // made, kept pixels boxed down) at once.
    auto steps = [sprite, key, workers, disk = disk_, gate = gate_, made = made_, keep = keepPixels_, keepOnDisk,
                  urgent, bands, started = false](std::shared_ptr<RasterResult>& result, bool& readBack) mutable {
        if (!started) {
            started = true;
            while (gate && !gate()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (bands != nullptr) {
            if (bands->Next()) {
                if (!bands->finished()) return false;
                result = std::make_shared<RasterResult>();
                result->wordsWidth = bands->wordsWidth();
                result->wordsHeight = bands->wordsHeight();
                result->words = bands->TakeWords();
                ++*made;
                return true;
            }
            bands.reset();  // a band failed: the raster is made whole
        }
        const std::uint64_t hash = sprite->contentHash();
        Bitmap raster;
        if (disk != nullptr) raster = disk->Read(hash, key.rasterWidth, key.rasterHeight);
        readBack = !raster.empty();
        std::shared_ptr<const Bitmap> write;  // a raster made here is kept on disk
        if (!readBack) {
            raster = RasteriseInBands(sprite, key.rasterWidth, key.rasterHeight, *workers, urgent);
            ++*made;
            if (disk != nullptr && keepOnDisk && !raster.empty())
                write = std::make_shared<const Bitmap>(keep ? std::move(raster) : raster);
        }
        result = std::make_shared<RasterResult>();
        const Bitmap& rows = write != nullptr && keep ? *write : raster;
        if (keep && !rows.empty()) {
            // Kept pixels are boxed down to their drawn size here, off the loop; the rows are not kept.
            result->wordsWidth = key.drawnWidth > 0 ? key.drawnWidth : rows.width;
            result->wordsHeight = key.drawnHeight > 0 ? key.drawnHeight : rows.height;
            result->words = PremultipliedPicture(rows, result->wordsWidth, result->wordsHeight);
        } else {
            result->rgba = std::move(raster);
        }
        // Written after the raster is made: the loop does not wait for the disk.
        if (write != nullptr) workers->Post([disk, hash, write] { disk->Write(hash, *write); }, /*urgent=*/true);
        return true;
    };
    return workers_->Submit(RasterSteps(std::move(steps)), urgent);
}

void TextureCache::Request(SpriteEntry& entry, const RasterKey& key, bool wait) {
    if (entry.failed && *entry.failed == key) return;
    if (Loaded(entry.texture) && entry.key == key) return;
    if (Loaded(entry.spare) && entry.spareKey == key) {
        std::swap(entry.texture, entry.spare);
        std::swap(entry.key, entry.spareKey);
        entry.texture.size_ = entry.sprite->size();
        entry.rasterScale = entry.key.scale;
        if (entry.pending) entry.pending->job->Cancel();
        entry.pending.reset();
        return;
    }
    // A window draws a sprite without a raster as soon as any raster of it arrives: a size that changes
    // every frame does not start it over and over.
    // A raster on its way that is within the size rules' tolerance of this one serves as well, as it
    // would once there (a panel prepared at rest and first drawn a pixel larger as it pulses).
    const bool keepFirst =
        !Loaded(entry.texture) && entry.pending.has_value() && (!wait_ || Close(entry.pending->key, key));
    if (!keepFirst && (!entry.pending || !(entry.pending->key == key))) {
        if (entry.pending) entry.pending->job->Cancel();
        entry.pending.reset();
        auto [from, to] = prefetched_.equal_range(entry.sprite->path());
        for (auto it = from; it != to; ++it) {
            if (it->second.key == key) {
                entry.pending = std::move(it->second);
                prefetched_.erase(it);
                break;
            }
        }
        // A step of an animation is not worth a file (nor the room it takes from sizes drawn at rest).
        if (!entry.pending) entry.pending = Pending{key, Submit(entry.sprite, key, !entry.resizing), ahead_};
    }
    if (queueOnly_) return;
    if (wait_) {
        if (!wait) return;
        entry.pending->job->Wait();
        Install(entry);
    } else if (entry.pending->job->done()) {
        Install(entry);
    }
}

bool TextureCache::Close(const RasterKey& have, const RasterKey& want) const {
    if (have.drawnWidth > 0 || want.drawnWidth > 0) {
        const auto near = [this](int h, int w) {
            return static_cast<float>(w) <= static_cast<float>(h) * growBeyond_ &&
                   static_cast<float>(w) >= static_cast<float>(h) * shrinkBelow_;
        };
        return near(have.drawnWidth, want.drawnWidth) && near(have.drawnHeight, want.drawnHeight);
    }
    return want.scale <= have.scale * growBeyond_ && want.scale >= have.scale * shrinkBelow_;
}

void TextureCache::Install(SpriteEntry& entry) {
    Pending pending = std::move(*entry.pending);
    entry.pending.reset();
    const std::shared_ptr<RasterResult> result = pending.job->TakeResult();
    if (result == nullptr || result->empty()) {
        entry.failed = pending.key;
        return;
    }
    if (pending.job->readBack()) ++stats_.readBack;
    // The raster before stays as the spare: a size that comes back needs no raster.
    Release(entry.spare);
    if (Loaded(entry.texture) && Bytes(entry.texture) <= ScreenBytes() / 4) {
        std::swap(entry.spare, entry.texture);
        entry.spareKey = entry.key;
    }
    const bool boxed = !result->words.empty();
    if (!Upload(entry.texture, result->rgba, boxed ? result->wordsWidth : pending.key.drawnWidth,
                boxed ? result->wordsHeight : pending.key.drawnHeight, &result->words))
        return;
    entry.texture.size_ = entry.sprite->size();
    entry.key = pending.key;
    entry.rasterScale = pending.key.scale;
    // Only sizes drawn at rest go on the list for the next start: not every step of an animation, nor
    // what was made ahead for a panel that start may never show.
    if (!entry.resizing && !pending.ahead) Remember(entry.sprite->path(), pending.key);
}

const Texture* TextureCache::Drawable(SpriteEntry& entry, std::int64_t frame) {
    if (Loaded(entry.texture)) return &entry.texture;
    if (!entry.failed || entry.pending) entry.missing = frame;  // not a picture that cannot be made
    return nullptr;
}

const Texture* TextureCache::DrawnSizeSprite(SpriteEntry& entry, Vec2 pixelSize) {
    const Vec2 natural = entry.sprite->size();
    Vec2 want = natural;
    if (natural.x > 0 && natural.y > 0 && pixelSize.x != 0 && pixelSize.y != 0)
        want = {std::abs(pixelSize.x), std::abs(pixelSize.y)};
    // A request beyond the largest raster is served by the largest raster, not rasterised again.
    const float longest = std::max(want.x, want.y);
    if (longest > kLargestRaster) want = want * (kLargestRaster / longest);
    entry.largestPixels = {std::max(entry.largestPixels.x, want.x), std::max(entry.largestPixels.y, want.y)};
    const auto w = static_cast<float>(entry.texture.rasterWidth_), h = static_cast<float>(entry.texture.rasterHeight_);
    const bool loaded = Loaded(entry.texture);
    if (!loaded || want.x > w * growBeyond_ || want.y > h * growBeyond_) {
        // While the size keeps changing the old raster is drawn; the settled size gets its own.
        if (!loaded || !entry.resizing || wait_) Request(entry, PixelsKey(entry, entry.largestPixels), true);
    }
    return Drawable(entry, entry.lastUsed);
}

TextureCache::SpriteEntry& TextureCache::Entry(std::string_view path) {
    auto it = sprites_.find(path);
    if (it == sprites_.end()) {
        SpriteEntry entry;
        entry.sprite = resources_->Load<qb::Sprite>(path);
        it = sprites_.emplace(std::string(path), std::move(entry)).first;
    }
    SpriteEntry& entry = it->second;
    if (entry.letGo) {
        entry.sprite = resources_->Load<qb::Sprite>(path);
        entry.letGo = false;
    }
    return entry;
}

std::optional<SpriteShape> TextureCache::Shape(std::string_view path) {
    const SpriteEntry& entry = Entry(path);
    if (entry.sprite == nullptr) return std::nullopt;
    return SpriteShape{entry.sprite->size(), entry.sprite->border()};
}

const Texture* TextureCache::Sprite(std::string_view path, Vec2 pixelSize, std::int64_t frame) {
    SpriteEntry& entry = Entry(path);
    if (entry.sprite == nullptr) return nullptr;
    if (entry.lastUsed != frame) {
        entry.largestThisFrame = 0;
        entry.largestPixels = {};
    }
    entry.lastUsed = frame;
    if (entry.sprite->kind() == SpriteKind::Pixels) {
        if (!Loaded(entry.texture)) {
            if (!Upload(entry.texture, entry.sprite->pixels())) return nullptr;
            entry.texture.size_ = entry.sprite->size();
            entry.rasterScale = 1;
            ++stats_.rasterised;
        }
        return &entry.texture;
    }
    if (keepPixels_) return DrawnSizeSprite(entry, pixelSize);
    // Vector: the scale that makes the raster at least as fine as the screen needs, both ways.
    const Vec2 natural = entry.sprite->size();
    float scale = 1;
    if (natural.x > 0 && natural.y > 0 && pixelSize.x > 0 && pixelSize.y > 0)
        scale = std::max(std::abs(pixelSize.x) / natural.x, std::abs(pixelSize.y) / natural.y);
    // A request beyond the largest raster is served by the largest raster, not rasterised again.
    const float longest = std::max(natural.x, natural.y);
    if (longest * scale > kLargestRaster) scale = kLargestRaster / longest;
    entry.largestThisFrame = std::max(entry.largestThisFrame, scale);
    const bool loaded = Loaded(entry.texture);
    if (!loaded || scale > entry.rasterScale * growBeyond_) {
        if (!loaded || !entry.resizing || wait_) Request(entry, ScaleKey(entry, scale), true);
    }
    return Drawable(entry, frame);
}

bool TextureCache::MayGenerate() {
    if (!generateUntil_ || !generatedAny_ || std::chrono::steady_clock::now() < *generateUntil_) return true;
    generatedLeft_ = true;
    return false;
}

const Texture* TextureCache::Generated(std::uint64_t id, std::uint64_t version, const std::function<Bitmap()>& make,
                                       std::int64_t frame) {
    auto [it, fresh] = generated_.try_emplace(id);
    GeneratedEntry& entry = it->second;
    entry.lastUsed = frame;
    if (fresh || entry.version != version || !Loaded(entry.texture)) {
        if (!MayGenerate()) {  // the next pass makes it
            if (fresh) generated_.erase(it);
            return nullptr;
        }
        generatedAny_ = true;
        entry.version = version;
        const Bitmap pixels = make();
        if (!Upload(entry.texture, pixels)) {
            Release(entry.texture);
            return nullptr;
        }
        entry.texture.size_ = {static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
        ++stats_.generated;
    }
    return &entry.texture;
}

void TextureCache::Poll() {
    // Arrived rasters are taken here, a couple of milliseconds' worth a frame (at least one); a waiting
    // cache takes them only where its frames wait for them.
    if (wait_) return;
    const auto start = std::chrono::steady_clock::now();
    for (auto& [path, entry] : sprites_) {
        if (!entry.pending || !entry.pending->job->done() || entry.sprite == nullptr) continue;
        Install(entry);
        if (std::chrono::steady_clock::now() - start > kPollBudget) break;
    }
}

void TextureCache::EndFrame(std::int64_t frame) {
    // Rasters drawn smaller all frame shrink once the size has settled; all of them are asked for
    // before any is waited for, so that they are made side by side.
    std::vector<std::pair<SpriteEntry*, RasterKey>> shrink;
    for (auto& [path, entry] : sprites_) {
        if (entry.sprite == nullptr || entry.sprite->kind() != SpriteKind::Vector || entry.lastUsed != frame) continue;
        const Vec2 size = keepPixels_ ? entry.largestPixels : Vec2{entry.largestThisFrame, 0};
        const bool settled = !entry.resizing || wait_;
        const bool drawnBefore = entry.lastFrameSize.x > 0;
        entry.resizing = drawnBefore && (size.x != entry.lastFrameSize.x || size.y != entry.lastFrameSize.y);
        entry.lastFrameSize = size;
        if (!settled || !Loaded(entry.texture)) continue;
        if (keepPixels_) {
            const Vec2 largest = entry.largestPixels;
            const auto w = static_cast<float>(entry.texture.rasterWidth_),
                       h = static_cast<float>(entry.texture.rasterHeight_);
            if (largest.x > 0 && largest.y > 0 && (largest.x < w * shrinkBelow_ || largest.y < h * shrinkBelow_))
                shrink.emplace_back(&entry, PixelsKey(entry, largest));
            continue;
        }
        if (entry.largestThisFrame > 0 && entry.largestThisFrame < entry.rasterScale * shrinkBelow_)
            shrink.emplace_back(&entry, ScaleKey(entry, entry.largestThisFrame));
    }
    const bool queueOnly = queueOnly_;
    queueOnly_ = true;
    for (auto& [entry, key] : shrink) Request(*entry, key, true);
    queueOnly_ = queueOnly;
    for (auto& [entry, key] : shrink) Request(*entry, key, true);

    std::erase_if(generated_, [&](auto& item) {
        if (!IsPassingTextureId(item.first) || frame - item.second.lastUsed <= kPassingFrames) return false;
        Release(item.second.texture);
        return true;
    });
    // Generated pictures nobody drew lately go, least recently drawn first, beyond the budget.
    const std::size_t screen = ScreenBytes();
    std::size_t bytes = 0;
    for (const auto& [id, entry] : generated_) bytes += Bytes(entry.texture);
    if (bytes > kGeneratedScreens * screen) {
        std::vector<std::pair<std::int64_t, std::uint64_t>> idle;
        for (const auto& [id, entry] : generated_)
            if (frame - entry.lastUsed > kForgetAfterFrames) idle.emplace_back(entry.lastUsed, id);
        std::sort(idle.begin(), idle.end());
        for (const auto& [used, id] : idle) {
            if (bytes <= kGeneratedScreens * screen) break;
            auto found = generated_.find(id);
            bytes -= Bytes(found->second.texture);
            Release(found->second.texture);
            generated_.erase(found);
        }
    }
    if (frame > kPrefetchFrames && !prefetched_.empty()) {
        for (auto& [path, pending] : prefetched_) pending.job->Cancel();
        prefetched_.clear();
    }
    if (drawnChanged_ && frame - drawnSavedAt_ >= kSaveDrawnEvery) {
        drawnSavedAt_ = frame;
        SaveDrawn();
    }
}

void TextureCache::DropUndrawn(std::int64_t frame) {
    std::size_t bytes = 0;
    std::vector<std::pair<std::int64_t, std::string_view>> undrawn;
    for (auto& [path, entry] : sprites_) {
        if (entry.lastUsed >= frame) continue;
        Release(entry.spare);
        bytes += Bytes(entry.texture);
        undrawn.emplace_back(entry.lastUsed, path);
        // A raster prepared ahead (a panel not shown yet) stays on its way with its sprite: it is what
        // that panel will draw.
        if (entry.pending) {
            bytes += Bytes(entry.pending->key);
            continue;
        }
        if (entry.sprite != nullptr) entry.letGo = true;
        entry.sprite.reset();
    }
    // Beyond the budget the least recently drawn go, rasters on their way too.
    std::sort(undrawn.begin(), undrawn.end());
    for (const auto& [used, path] : undrawn) {
        if (bytes <= kUndrawnScreens * ScreenBytes()) break;
        auto found = sprites_.find(path);
        SpriteEntry& entry = found->second;
        bytes -= Bytes(entry.texture);
        if (entry.pending) {
            bytes -= Bytes(entry.pending->key);
            entry.pending->job->Cancel();
        }
        Release(entry.texture);
        sprites_.erase(found);
    }
    // Missing sprites are looked up again next time (the file may be there by then).
    std::erase_if(sprites_, [frame](const auto& item) {
        return item.second.lastUsed < frame && item.second.sprite == nullptr && !item.second.letGo;
    });
}

TextureMemory TextureCache::Memory(std::int64_t frame, std::size_t largest) const {
    TextureMemory m;
    for (const auto& [path, entry] : sprites_) {
        const std::size_t bytes = Bytes(entry.texture);
        const bool drawn = entry.lastUsed >= frame;
        if (bytes > 0) {
            (drawn ? m.drawnSprites : m.undrawnSprites).Add(bytes);
            m.largest.push_back({path, entry.texture.rasterWidth_, entry.texture.rasterHeight_, bytes, drawn});
        }
        if (Loaded(entry.spare)) m.spares.Add(Bytes(entry.spare));
        if (entry.pending) m.coming.Add(Bytes(entry.pending->key));
    }
    for (const auto& [path, pending] : prefetched_) m.coming.Add(Bytes(pending.key));
    for (const auto& [id, entry] : generated_)
        if (Loaded(entry.texture))
            (frame - entry.lastUsed <= 1 ? m.drawnGenerated : m.idleGenerated).Add(Bytes(entry.texture));
    std::sort(m.largest.begin(), m.largest.end(), [](const auto& a, const auto& b) { return a.bytes > b.bytes; });
    if (m.largest.size() > largest) m.largest.resize(largest);
    return m;
}

void TextureCache::KeepRastersIn(const std::string& folder, int screenWidth, int screenHeight) {
    disk_ = std::make_shared<const RasterDiskCache>(folder);
    drawn_ = disk_->ReadDrawn(screenWidth, screenHeight);
    drawnScreenWidth_ = screenWidth;
    drawnScreenHeight_ = screenHeight;
    for (const DrawnRaster& d : drawn_) {
        std::shared_ptr<const qb::Sprite> sprite = resources_->Load<qb::Sprite>(d.path);
        if (sprite == nullptr || sprite->kind() != SpriteKind::Vector) continue;
        const RasterKey key{d.rasterWidth, d.rasterHeight, d.drawnWidth, d.drawnHeight, d.scale};
        prefetched_.emplace(d.path, Pending{key, Submit(sprite, key, true)});
    }
    workers_->Post([disk = disk_] { disk->Trim(); });
}

void TextureCache::Remember(const std::string& path, const RasterKey& key) {
    if (disk_ == nullptr) return;
    const DrawnRaster d{path, key.rasterWidth, key.rasterHeight, key.drawnWidth, key.drawnHeight, key.scale};
    if (std::find(drawn_.begin(), drawn_.end(), d) != drawn_.end()) return;
    // The newest sizes of a sprite are kept; older ones go.
    const auto sizes = std::count_if(drawn_.begin(), drawn_.end(), [&](const DrawnRaster& o) { return o.path == path; });
    if (static_cast<std::size_t>(sizes) >= kDrawnSizesPerSprite) {
        drawn_.erase(std::find_if(drawn_.begin(), drawn_.end(), [&](const DrawnRaster& o) { return o.path == path; }));
    }
    drawn_.push_back(d);
    drawnChanged_ = true;
}

void TextureCache::SaveDrawn() {
    if (disk_ == nullptr) return;
    drawnChanged_ = false;
    workers_->Post(
        [disk = disk_, w = drawnScreenWidth_, h = drawnScreenHeight_, list = drawn_] { disk->WriteDrawn(w, h, list); });
}

bool TextureCache::Outstanding(std::int64_t frame) const {
    return std::any_of(sprites_.begin(), sprites_.end(), [frame](const auto& item) {
        const SpriteEntry& e = item.second;
        return e.missing == frame || (e.lastUsed == frame && e.pending.has_value());
    });
}

bool TextureCache::Coming() const {
    const auto unfinished = [](const Pending& p) { return !p.job->done(); };
    return std::any_of(prefetched_.begin(), prefetched_.end(), [&](const auto& item) { return unfinished(item.second); }) ||
           std::any_of(sprites_.begin(), sprites_.end(), [&](const auto& item) {
               return item.second.pending.has_value() && unfinished(*item.second.pending);
           });
}

bool TextureCache::HurryUnready(std::int64_t frame) {
    bool unready = false;
    for (auto& [path, entry] : sprites_) {
        if (entry.lastUsed != frame || Loaded(entry.texture) || !entry.pending || entry.pending->job->done()) continue;
        workers_->Hurry(entry.pending->job);
        unready = true;
    }
    return unready;
}

RasterSlices TextureCache::TakeSlices() { return workers_->TakeSlices(); }

void TextureCache::HelpWorkers(std::chrono::microseconds budget) {
    if (workers_->threadCount() > 0) return;  // threads do it beside the loop
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < budget && workers_->RunOne()) {
    }
}

void TextureCache::WaitForWorkers() const {
    while (workers_->outstanding() > 0) {
        if (!workers_->RunOne()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace qb
