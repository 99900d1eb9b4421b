#include "platform/gfx/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/gfx/ImageWriter.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/src/Damage.h"
#include "platform/gfx/src/GpuBatcher.h"
#include "platform/gfx/src/MemoryFrame.h"
#include "platform/gfx/src/SurfaceRaster.h"
#include "platform/gfx/src/TextureCache.h"

namespace qb {

namespace {
constexpr std::uint64_t kPassingBit = std::uint64_t{1} << 63;
std::atomic<std::uint64_t> nextGeneratedId{1};
}  // namespace

std::uint64_t NextGeneratedTextureId() { return nextGeneratedId++; }

std::uint64_t NextPassingTextureId() { return nextGeneratedId++ | kPassingBit; }

bool IsPassingTextureId(std::uint64_t id) { return (id & kPassingBit) != 0; }

namespace {
// How long at most the launch screen stays while the home screen's first frame waits for its pictures
// (in the browser, which makes them between its frames, they take longer than a panel's).
constexpr auto kLongestSceneHold = std::chrono::milliseconds(2000);
// Raster work a frame that is not drawn does itself in the browser (its workers have no threads), at
// most this long and not past kHeldFrameEnds after the frame began: the frame still ends in time.
constexpr auto kHelpWhileHeld = std::chrono::milliseconds(8);
constexpr auto kHeldFrameEnds = std::chrono::milliseconds(9);
// Text pictures (made on the loop) a frame that may be held makes before it lets the rest wait: for
// generateWhileHeld_ at most, and not past this long after the frame began (one at least).
constexpr auto kGenerateUntilInHeld = std::chrono::milliseconds(7);
// Of a window's 16.7 ms frame at 60 Hz, the part by which its filling stops: sending the filled rows to
// the screen takes about half as long again as filling them did (in the browser), and the game's own
// work comes before.
constexpr auto kWindowFillBudget = std::chrono::milliseconds(8);
// Rows filled between two looks at the clock: a few hundred microseconds of work at a phone's width.
constexpr int kFillBandRows = 64;
// The boxes kept for the next frame, joined to at most this many.
constexpr std::size_t kMostUnfilledBoxes = 32;

std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
Color32 Channels(const Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// A clip in SDL pixels as whole pixels; partly covered pixels are kept.
SDL_Rect ClipPixels(const Rect& r) {
    const int x = static_cast<int>(std::floor(r.x)), y = static_cast<int>(std::floor(r.y));
    SDL_Rect rect{x, y, static_cast<int>(std::ceil(r.x + r.width)) - x, static_cast<int>(std::ceil(r.y + r.height)) - y};
    if (rect.w <= 0 || rect.h <= 0) rect = {-2, -2, 1, 1};  // nothing visible: clip everything away
    return rect;
}

// The enabled renderables of `object` itself (not its children) hand their quads to `context`.
void RenderOwn(GameObject& object, RenderContext& context) {
    for (const auto& c : object.components()) {
        if (!c->enabled() || c->destroyed()) continue;
        if (auto* r = dynamic_cast<Renderable*>(c.get())) r->Render(context);
    }
}

int PixelFloor(float v) { return static_cast<int>(std::floor(std::clamp(v, -1e6f, 1e6f))); }
int PixelCeil(float v) { return static_cast<int>(std::ceil(std::clamp(v, -1e6f, 1e6f))); }

}  // namespace

Renderer::Renderer(RenderTarget& target, Resources& resources)
    : target_(&target),
      resources_(&resources),
      cache_(std::make_unique<TextureCache>(target.renderer(), resources, target.renderer() == nullptr,
                                            target.offscreen())),
      inMemory_(target.renderer() == nullptr),
      damage_(std::make_unique<Damage>()),
      gpu_(std::make_unique<GpuBatcher>(target.renderer())),
      targetWaits_(target.offscreen()) {
    if (!target.offscreen()) fillBudget_ = kWindowFillBudget;
    releaseHook_ = resources.AddReleaseHook([this] { cache_->DropUndrawn(frame_); });
}

Renderer::~Renderer() { resources_->RemoveReleaseHook(releaseHook_); }

void Renderer::OnInput(Engine& engine) {
    times_ = &engine.frameTimes();
    if (engine.screenWidth() != target_->width() || engine.screenHeight() != target_->height())
        engine.SetScreenSize(target_->width(), target_->height());
}

void Renderer::OnDraw(Engine& engine) { DrawFrame(engine); }

void Renderer::DrawFrame(Engine& engine) {
    engine_ = &engine;
    ++frame_;
    stats_.quads = 0;
    stats_.batches = 0;
    Scene& scene = engine.scene();
    const Camera* camera = Camera::Main(scene);
    const float w = static_cast<float>(target_->width()), h = static_cast<float>(target_->height());
    halfScreen_ = {w / 2, h / 2};
    screenHeight_ = h;
    unitsPerPixel_ = camera != nullptr ? camera->WorldUnitsPerPixel() : 1.0f;
    cameraPos_ = camera != nullptr ? camera->transform().position().xy() : Vec2{};

    const Color bg = camera != nullptr ? camera->backgroundColor : Color{0, 0, 0, 1};
    clips_.clear();
    runOpen_ = false;

    items_.clear();
    for (const auto& root : scene.roots()) Collect(*root, items_);
    // Scene order breaks ties; std::sort, unlike stable_sort, needs no temporary buffer each frame.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    held_ = PrepareItems(scene);
    if (held_) {
        // Nothing is recorded: the next frame drawn is compared with the one on screen.
        stats_.quads = 0;
        stats_.changed = false;
        stats_.unchangedFrames = 0;  // not a still screen: the loop goes on at its rate
        ++stats_.heldFrames;
        return;
    }
    damage_->BeginFrame();
    surface_ = inMemory_ && WordSurface(target_->surface()) ? target_->surface() : nullptr;
    for (const Item& item : items_) {
        if (item.renderable != nullptr) item.renderable->Render(*this);
        else DrawTree(*item.canvas, *this);
    }
    EndRun();
    EndFrameChanges(Channels(bg));
    if (surface_ != nullptr) {
        const FrameTimes::Scope fill(engine.frameTimes(), FramePhase::Fill);
        DrawDamage(Channels(bg));
    }
    // The GPU draws a frame only when it differs from the one on screen; a still frame sends nothing.
    gpuDrawn_ = !inMemory_ && stats_.changed;
    if (gpuDrawn_) DrawOnGpu(damage_->quads(), Channels(bg));
    cache_->EndFrame(frame_);
    ++stats_.frames;
    stats_.spriteRasters = cache_->stats().rasterised;
    stats_.generatedUploads = cache_->stats().generated;
    stats_.spriteReadBacks = cache_->stats().readBack;
}

void Renderer::EndFrameChanges(Color32 background) {
    damage_->EndFrame({background, target_->width(), target_->height(), surface_, target_->surfaceVersion()});
    // On the GPU any difference draws the frame whole; in memory only what shows counts.
    stats_.changed = inMemory_ ? !damage_->boxes().empty() || !unfilled_.empty() : damage_->differs();
    stats_.unchangedFrames = stats_.changed ? 0 : stats_.unchangedFrames + 1;
    if (stats_.changed) ++stats_.changedFrames;
    stats_.damageBoxes = static_cast<int>(damage_->boxes().size());
    stats_.damagedPixels = 0;
    for (const PixelBox& b : damage_->boxes())
        stats_.damagedPixels += std::int64_t{b.x1 - b.x0} * std::int64_t{b.y1 - b.y0};
}

// Redraws the damaged boxes into the target's surface and tells the target which they were.
void Renderer::DrawDamage(Color32 background) {
    clear_ = StraightArgb(background);
    std::optional<std::chrono::steady_clock::time_point> deadline;
    if (fillBudget_ && !waitNow_ && !verify_ && engine_ != nullptr) deadline = engine_->frameBegan() + *fillBudget_;
    const int left = target_->frameLeft(), top = target_->frameTop();
    if (damage_->whole() && !(deadline && damage_->wholeForBackground())) {
        unfilled_.clear();
        Note("filled whole");
        const FramePixels frame = FrameOf(surface_, *target_);
        FillDamage(*surface_, frame, *damage_, clear_);
        if (verify_) VerifyDamage(frame, clear_);
        target_->AddDamage({{-left, -top, surface_->w - left, surface_->h - top}});
        return;
    }
    std::vector<PixelBox> boxes;
    if (damage_->whole()) {
        // Only the background's colour changed (a panel's dimming tints the bands beside the frame
        // with it): the bands are cleared now, and the frame is filled as any change is.
        const PixelBox all{-left, -top, surface_->w - left, surface_->h - top};
        const FramePixels surface{static_cast<std::uint32_t*>(surface_->pixels), surface_->w, surface_->h,
                                  surface_->pitch / 4};
        const PixelBox inside{0, 0, target_->width(), target_->height()};
        for (const PixelBox& band :
             {PixelBox{all.x0, all.y0, all.x1, inside.y0}, PixelBox{all.x0, inside.y1, all.x1, all.y1},
              PixelBox{all.x0, inside.y0, inside.x0, inside.y1}, PixelBox{inside.x1, inside.y0, all.x1, inside.y1}}) {
            if (band.empty()) continue;
            FillBox(surface, {band.x0 + left, band.y0 + top, band.x1 + left, band.y1 + top}, clear_);
            target_->AddDamage({band});
        }
        unfilled_.clear();
        boxes.push_back(inside);
    } else {
        if (damage_->boxes().empty() && unfilled_.empty()) return;
        // What earlier frames had no time for is still to be filled, with this frame's quads.
        boxes = std::move(unfilled_);
        unfilled_.clear();
        boxes.insert(boxes.end(), damage_->boxes().begin(), damage_->boxes().end());
    }
    FillBands(boxes, deadline);
    if (verify_) VerifyDamage(FrameOf(surface_, *target_), clear_);
}

void Renderer::FillBands(const std::vector<PixelBox>& boxes,
                         std::optional<std::chrono::steady_clock::time_point> deadline) {
    const FramePixels frame = FrameOf(surface_, *target_);
    const int bands = (frame.height + kFillBandRows - 1) / kFillBandRows;
    if (bands <= 0) return;
    fillBand_ %= bands;
    // The rows of the i-th band from where this frame starts.
    const auto rowsOf = [&](int i) {
        const int band = (fillBand_ + i) % bands;
        return PixelBox{0, band * kFillBandRows, frame.width, std::min(frame.height, (band + 1) * kFillBandRows)};
    };
    std::vector<PixelBox> filled, parts;
    int done = 0;
    for (; done < bands; ++done) {
        if (done > 0 && deadline && std::chrono::steady_clock::now() >= *deadline) break;
        const PixelBox rows = rowsOf(done);
        parts.clear();
        for (const PixelBox& b : boxes) parts.push_back(Intersection(b, rows));
        // Boxes that overlap in the band are filled once, as their union.
        for (const PixelBox& part : MergeDamage(parts, kMostUnfilledBoxes)) {
            FillBox(frame, part, clear_);
            FillQuads(frame, damage_->quads(), part);
            filled.push_back(part);
        }
    }
    stats_.unfilledPixels = 0;
    if (done < bands) {
        // The bands not reached: from where this frame stopped round to where it started.
        for (int i = done; i < bands; ++i) {
            const PixelBox rows = rowsOf(i);
            for (const PixelBox& b : boxes) {
                const PixelBox part = Intersection(b, rows);
                if (part.empty()) continue;
                unfilled_.push_back(part);
                stats_.unfilledPixels += std::int64_t{part.x1 - part.x0} * std::int64_t{part.y1 - part.y0};
            }
        }
        unfilled_ = MergeDamage(unfilled_, kMostUnfilledBoxes);
        if (!unfilled_.empty()) {
            ++stats_.carriedFrames;
            Note(std::to_string(stats_.unfilledPixels) + " pixels left to the next frame");
        }
    }
    fillBand_ = (fillBand_ + done) % bands;
    if (!filled.empty()) target_->AddDamage(MergeDamage(filled, kMostUnfilledBoxes));
}

void Renderer::Note(std::string text) {
    if (times_ != nullptr && times_->on()) times_->Note(std::move(text));
}

void Renderer::FillUnfilled() {
    if (unfilled_.empty() || surface_ == nullptr) return;
    const std::vector<PixelBox> boxes = std::move(unfilled_);
    unfilled_.clear();
    Note("a capture filled what was left");
    FillBands(boxes, std::nullopt);
}

namespace {

// Passes texture requests on and drops the quads.
class PrepareContext final : public RenderContext {
public:
    explicit PrepareContext(RenderContext& renderer) : renderer_(renderer) {}
    void DrawQuad(const Quad&) override {}
    const Texture* GetTexture(std::string_view resourcePath, Vec2 pixelSize) override {
        return renderer_.GetTexture(resourcePath, pixelSize);
    }
    float PixelsPerUnit() const override { return renderer_.PixelsPerUnit(); }
    std::optional<SpriteShape> GetSpriteShape(std::string_view resourcePath) override {
        return renderer_.GetSpriteShape(resourcePath);
    }
    const Texture* GetGeneratedTexture(std::uint64_t id, std::uint64_t version,
                                       const std::function<Bitmap()>& make) override {
        return renderer_.GetGeneratedTexture(id, version, make);
    }
    std::optional<Rect> VisibleWorldRect() const override { return renderer_.VisibleWorldRect(); }
    bool MayGenerate() override { return renderer_.MayGenerate(); }

private:
    RenderContext& renderer_;
};

}  // namespace

void Renderer::Prepare(GameObject& object) {
    if (object.destroyed()) return;
    PrepareContext context(*this);
    // Made on the workers behind what frames need; the frame that shows them takes them.
    cache_->SetQueueOnly(true);
    cache_->SetAhead(true);
    RenderOwn(object, context);
    cache_->SetAhead(false);
    cache_->SetQueueOnly(false);
}

void Renderer::Collect(GameObject& object, std::vector<Item>& items) {
    if (object.destroyed() || !object.activeInHierarchy()) return;
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas != nullptr && canvas->enabled()) {
        items.push_back({canvas->sortingOrder, items.size(), nullptr, &object});
        return;
    }
    for (const auto& c : object.components()) {
        auto* r = dynamic_cast<Renderable*>(c.get());
        if (r != nullptr && r->enabled() && !r->destroyed())
            items.push_back({r->SortingOrder(), items.size(), r, nullptr});
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) Collect(*object.child(i), items);
}

void Renderer::DrawTree(GameObject& object, RenderContext& context) {
    if (object.destroyed() || !object.activeInHierarchy()) return;
    std::size_t pushed = 0;
    RenderOwn(object, context);
    for (const auto& c : object.components()) {
        if (!c->enabled() || c->destroyed()) continue;
        if (const auto* clip = dynamic_cast<const ClipArea*>(c.get())) {
            const std::size_t before = clips_.size();
            PushClip(*clip);
            pushed += clips_.size() - before;
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) DrawTree(*object.child(i), context);
    for (std::size_t i = 0; i < pushed; ++i) PopClip();
}

void Renderer::PushClip(const ClipArea& area) {
    Vec3 corners[4];
    if (!area.ClipCorners(corners)) return;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec3& c : corners) {
        const Vec2 p = ToPixel(c);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    if (!clips_.empty()) {
        const Rect& outer = clips_.back();
        x0 = std::max(x0, outer.x);
        y0 = std::max(y0, outer.y);
        x1 = std::min(x1, outer.x + outer.width);
        y1 = std::min(y1, outer.y + outer.height);
    }
    EndRun();
    clips_.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});  // read by each quad
}

void Renderer::PopClip() {
    EndRun();
    clips_.pop_back();
}

Vec2 Renderer::ToPixel(Vec3 world) const {
    const float sx = (world.x - cameraPos_.x) / unitsPerPixel_ + halfScreen_.x;
    const float sy = (world.y - cameraPos_.y) / unitsPerPixel_ + halfScreen_.y;
    return {sx, screenHeight_ - sy};  // SDL rows run downwards
}

// Draws the frame whole aside and compares: any pixel the damage left different is a fault.
void Renderer::VerifyDamage(const FramePixels& frame, std::uint32_t clear) {
    const std::optional<std::string> fault = FirstFillFault(frame, damage_->quads(), clear);
    if (!fault) return;
    ++stats_.damageFaults;
    if (stats_.firstDamageFault.empty())
        stats_.firstDamageFault = "frame " + std::to_string(stats_.frames + 1) + ", " + *fault;
}

std::optional<Rect> Renderer::VisibleWorldRect() const {
    const PixelBox clip = CurrentClip();
    if (clip.empty()) return Rect{};
    // ToPixel the other way round.
    const auto world = [this](int px, int py) {
        return Vec2{(static_cast<float>(px) - halfScreen_.x) * unitsPerPixel_ + cameraPos_.x,
                    (screenHeight_ - static_cast<float>(py) - halfScreen_.y) * unitsPerPixel_ + cameraPos_.y};
    };
    const Vec2 low = world(clip.x0, clip.y1), high = world(clip.x1, clip.y0);
    return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

PixelBox Renderer::CurrentClip() const {
    if (clips_.empty()) return {0, 0, target_->width(), target_->height()};
    const SDL_Rect r = ClipPixels(clips_.back());
    return Intersection({r.x, r.y, r.x + r.w, r.y + r.h}, {0, 0, target_->width(), target_->height()});
}

DrawnQuad Renderer::Drawn(const Quad& quad, const Vec2 (&p)[4]) const {
    return {quad.texture,
            quad.texture != nullptr ? quad.texture->serial() : 0,
            {p[0], p[1], p[2], p[3]},
            quad.uv,
            Channels(quad.color),
            CurrentClip(),
            {}};
}

void Renderer::Record(const Quad& quad, const Vec2 (&p)[4]) {
    DrawnQuad q = Drawn(quad, p);
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& c : p) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    q.bounds = Intersection({PixelFloor(x0), PixelFloor(y0), PixelCeil(x1) + 1, PixelCeil(y1) + 1}, q.clip);
    if (q.bounds.empty() || q.tint.a == 0) return;                                  // nothing of it shows
    if (inMemory_ && (!runOpen_ || quad.texture != runTexture_)) ++stats_.batches;  // the GPU's are its own
    runOpen_ = true;
    runTexture_ = quad.texture;
    ++stats_.quads;
    damage_->Record(q);
}

void Renderer::DrawQuad(const Quad& quad) {
    if (quad.color.a <= 0) return;
    if (quad.texture != nullptr && quad.texture->transparent()) return;
    if (inMemory_ && quad.texture != nullptr && quad.texture->pixels().empty()) return;
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = ToPixel(quad.corners[i]);
    // Only recorded here: filled in memory or sent to the GPU once the frame is known to differ.
    Record(quad, p);
}

void Renderer::DrawOnGpu(const std::vector<DrawnQuad>& quads, Color32 background) {
    const PixelBox whole{0, 0, target_->width(), target_->height()};
    stats_.batches += gpu_->Draw(quads, background, whole);
    target_->AddDamage({whole});
}

const Texture* Renderer::GetTexture(std::string_view resourcePath, Vec2 pixelSize) {
    return cache_->Sprite(resourcePath, pixelSize, frame_);
}

bool Renderer::MayGenerate() { return cache_->MayGenerate(); }

std::optional<SpriteShape> Renderer::GetSpriteShape(std::string_view resourcePath) {
    return cache_->Shape(resourcePath);
}

const Texture* Renderer::GetGeneratedTexture(std::uint64_t id, std::uint64_t version,
                                             const std::function<Bitmap()>& make) {
    return cache_->Generated(id, version, make, frame_);
}

bool Renderer::KeepsPicturesAhead() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    return true;
#endif
}

void Renderer::DescribeMemory(std::ostream& out) const {
    const auto mib = [](std::size_t bytes) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
        return std::string(text);
    };
    const auto count = [&mib](const TextureMemory::Count& c) {
        return std::to_string(c.pictures) + " (" + mib(c.bytes) + ")";
    };
    if (const SDL_Surface* s = target_->surface())
        out << "frame surface: " << s->w << "x" << s->h << " ("
            << mib(static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(s->h)) << ")\n";
    constexpr std::size_t kNamed = 12;
    const TextureMemory m = cache_->Memory(frame_, kNamed);
    out << "sprite rasters: drawn " << count(m.drawnSprites) << ", kept undrawn " << count(m.undrawnSprites)
        << ", spare " << count(m.spares) << ", coming " << count(m.coming) << "\n";
    out << "generated pictures: drawn " << count(m.drawnGenerated) << ", idle " << count(m.idleGenerated) << "\n";
    for (const TextureMemory::Picture& p : m.largest)
        out << "  " << mib(p.bytes) << " " << p.width << "x" << p.height << (p.drawn ? " drawn " : " kept ") << p.path
            << "\n";
}

Bitmap Renderer::CaptureFrame() {
    return CaptureFrame({0, 0, static_cast<float>(target_->width()), static_cast<float>(target_->height())});
}

void Renderer::DrawHeldFrame() {
    // A frame held back for its pictures is drawn now, waiting for them: a capture is of the game as it is.
    if (held_ && engine_ != nullptr) {
        waitNow_ = true;
        DrawFrame(*engine_);
        waitNow_ = false;
    }
}

PixelBox Renderer::FrameBlock(Rect screenRect) const {
    const int fw = target_->width(), fh = target_->height();
    return {std::max(0, static_cast<int>(std::floor(screenRect.x))),
            std::max(0, static_cast<int>(std::floor(screenRect.y))),
            std::min(fw, static_cast<int>(std::ceil(screenRect.x + screenRect.width))),
            std::min(fh, static_cast<int>(std::ceil(screenRect.y + screenRect.height)))};
}

std::shared_ptr<PngWrite> Renderer::SaveFrameInBackground(Rect screenRect, std::string path) {
    if (!inMemory_) {
        Bitmap capture = CaptureFrame(screenRect);
        if (capture.empty()) return nullptr;
        return SavePngInBackground(std::move(capture), std::move(path));
    }
    DrawHeldFrame();
    FillUnfilled();
    const PixelBox b = FrameBlock(screenRect);  // from the lower-left corner
    if (b.empty()) return nullptr;
    if (target_->pageCanvas()) {
        // The page copies the block from its canvas once this frame is in it: nothing read here.
        return SavePageBlockAfterPresent(target_->frameLeft() + b.x0, target_->frameTop() + target_->height() - b.y1,
                                         b.x1 - b.x0, b.y1 - b.y0, std::move(path));
    }
    constexpr int kBandRows = 64;
    PngBands png(b.x1 - b.x0, b.y1 - b.y0, std::move(path));
    for (int top = b.y1; top > b.y0; top -= kBandRows) {  // the picture's rows from the top
        const Bitmap band = ReadFrame(target_->surface(), *target_, b.x0, std::max(b.y0, top - kBandRows), b.x1, top);
        if (band.empty()) return nullptr;
        png.Add(band);
    }
    return png.Finish();
}

Bitmap Renderer::CaptureFrame(Rect screenRect) {
    DrawHeldFrame();
    const int fh = target_->height();
    const PixelBox block = FrameBlock(screenRect);
    const int x0 = block.x0, y0 = block.y0, x1 = block.x1, y1 = block.y1;
    if (x1 <= x0 || y1 <= y0) return {};
    std::optional<FrameTimes::Scope> reading;
    if (times_ != nullptr) reading.emplace(*times_, FramePhase::Capture);
    if (inMemory_) {
        FillUnfilled();
        return ReadFrame(target_->surface(), *target_, x0, y0, x1, y1);
    }
    Bitmap out(x1 - x0, y1 - y0);
    // A still frame was not sent to the GPU: what is to be read is drawn now (and presented with it).
    if (!gpuDrawn_ && damage_->ended()) {
        DrawOnGpu(damage_->quads(), damage_->ground().background);
        gpuDrawn_ = true;
    }
    // SDL reads in the whole output's pixels: a letterboxed window draws the frame into a viewport
    // away from the corner, so the frame's rows and columns start at the viewport's origin.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(target_->renderer(), &viewport);
    const SDL_Rect area{viewport.x + x0, viewport.y + fh - y1, out.width, out.height};  // lower-left origin to SDL rows
    if (SDL_RenderReadPixels(target_->renderer(), &area, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) != 0)
        return {};
    return out;
}

// Raster preparation

std::chrono::steady_clock::time_point Renderer::HeldWorkUntil(std::chrono::microseconds most,
                                                              std::chrono::microseconds sinceFrameBegan) const {
    const auto until = std::chrono::steady_clock::now() + most;
    return engine_ != nullptr ? std::min(until, engine_->frameBegan() + sinceFrameBegan) : until;
}

bool Renderer::PrepareItems(const Scene& scene) {
    cache_->SetScreenSize(target_->width(), target_->height());
    // A window shows every picture of the first frame of a scene it switches to (the home screen never
    // half drawn) and of frames asked to (a panel opening before its pictures were prepared).
    const bool switched = lastScene_ != nullptr && lastScene_ != &scene;
    lastScene_ = &scene;
    const bool whole = switched || waitOnce_ || waitNow_;
    waitOnce_ = false;
    if (targetWaits_ || !whole) {
        holdingSince_.reset();
        cache_->SetWait(targetWaits_);
        cache_->Poll();
        if (targetWaits_) QueueRasters();
        return false;
    }
    // Such a frame is not shown while a picture of it is still being made: the one before stays on
    // screen, the game runs on, and the rasters it waits for go first. Only after longestHold_, or when
    // the frame must be drawn now (a capture), does it wait for them.
    cache_->SetWait(false);
    cache_->Poll();
    // Pictures made on the loop (texts) are made a few milliseconds' worth a held frame.
    cache_->SetGenerateUntil(HeldWorkUntil(generateWhileHeld_, kGenerateUntilInHeld));
    QueueRasters();
    const bool textsLeft = cache_->GeneratedLeft();
    cache_->SetGenerateUntil(std::nullopt);
    const auto now = std::chrono::steady_clock::now();
    const bool unready = cache_->HurryUnready(frame_) || textsLeft;
    if (!unready) {
        holdingSince_.reset();
        return false;
    }
    if (!holdingSince_) {
        holdingSince_ = now;
        holdingScene_ = switched;
    }
    // The launch screen may stay longer than a panel's frame before: it is a loading screen.
    const auto longest = holdingScene_ ? std::max(longestHold_, kLongestSceneHold) : longestHold_;
    if (!waitNow_ && now - *holdingSince_ < longest) {
        waitOnce_ = true;  // the next frame is asked again
        // A frame not drawn has time to spare: where the workers are slices of the loop, some goes to them.
        const auto left = HeldWorkUntil(kHelpWhileHeld, kHeldFrameEnds) - std::chrono::steady_clock::now();
        cache_->HelpWorkers(
            std::max(std::chrono::duration_cast<std::chrono::microseconds>(left), std::chrono::microseconds(0)));
        return true;
    }
    holdingSince_.reset();
    cache_->SetWait(true);
    QueueRasters();
    return false;
}

// A frame about to wait first hands all its rasters to the workers, then draws (waiting for each in turn).
void Renderer::QueueRasters() {
    PrepareContext context(*this);
    cache_->SetQueueOnly(true);
    for (const Item& item : items_) {
        if (item.renderable != nullptr) item.renderable->Render(context);
        else DrawTree(*item.canvas, context);  // asks for every texture the frame will draw, drawing nothing
    }
    cache_->SetQueueOnly(false);
}

void Renderer::KeepRastersIn(const std::string& folder) {
    cache_->KeepRastersIn(folder, target_->width(), target_->height());
}

bool Renderer::RastersOutstanding() const { return cache_->Outstanding(frame_); }

bool Renderer::RastersComing() const { return !targetWaits_ && cache_->Coming(); }

RasterSlices Renderer::TakeRasterSlices() { return cache_->TakeSlices(); }

std::int64_t Renderer::SvgRasterisations() const { return cache_->svgRasterisations(); }

}  // namespace qb
