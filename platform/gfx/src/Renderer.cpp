#include "platform/gfx/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/src/SurfaceRaster.h"
#include "platform/gfx/src/TextureCache.h"

namespace qb {

std::uint64_t NextGeneratedTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

namespace {
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
Color32 Channels(const Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// A clip in SDL pixels as whole pixels; partly covered pixels are kept.
SDL_Rect ClipPixels(const Rect& r) {
    const int x = static_cast<int>(std::floor(r.x)), y = static_cast<int>(std::floor(r.y));
    SDL_Rect rect{x, y, static_cast<int>(std::ceil(r.x + r.width)) - x, static_cast<int>(std::ceil(r.y + r.height)) - y};
    if (rect.w <= 0 || rect.h <= 0) rect = {-2, -2, 1, 1};  // nothing visible: clip everything away
    return rect;
}

FramePixels FrameOf(SDL_Surface* surface) {
    return {static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
}
}  // namespace

Renderer::Renderer(RenderTarget& target, Resources& resources)
    : target_(&target),
      resources_(&resources),
      cache_(std::make_unique<TextureCache>(target.renderer(), resources, target.surface() != nullptr,
                                            dynamic_cast<OffscreenTarget*>(&target) != nullptr)),
      targetWaits_(dynamic_cast<OffscreenTarget*>(&target) != nullptr) {
    releaseHook_ = resources.AddReleaseHook([this] { cache_->DropUndrawn(frame_); });
    SDL_SetRenderDrawBlendMode(target.renderer(), SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(target.renderer(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_Surface* surface = target.surface();
    if (surface != nullptr && surface->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(surface))
        surface_ = surface;
}

Renderer::~Renderer() { resources_->RemoveReleaseHook(releaseHook_); }

void Renderer::OnInput(Engine& engine) {
    if (engine.screenWidth() != target_->width() || engine.screenHeight() != target_->height())
        engine.SetScreenSize(target_->width(), target_->height());
}

void Renderer::OnDraw(Engine& engine) { DrawFrame(engine); }

void Renderer::DrawFrame(Engine& engine) {
    ++frame_;
    stats_.quads = 0;
    stats_.batches = 0;
    SDL_Renderer* sdl = target_->renderer();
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
    if (surface_ != nullptr) {
        FillBox(FrameOf(surface_), {0, 0, surface_->w, surface_->h}, StraightArgb(Channels(bg)));
    } else {
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_SetRenderDrawColor(sdl, Channel(bg.r), Channel(bg.g), Channel(bg.b), Channel(bg.a));
        SDL_RenderClear(sdl);
    }

    items_.clear();
    for (const auto& root : scene.roots()) Collect(*root, items_);
    // Scene order breaks ties; std::sort, unlike stable_sort, needs no temporary buffer each frame.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    PrepareItems(scene);
    for (const Item& item : items_) {
        if (item.renderable != nullptr) item.renderable->Render(*this);
        else DrawTree(*item.canvas);
    }
    Flush();
    if (surface_ == nullptr) SDL_RenderSetClipRect(sdl, nullptr);
    cache_->EndFrame(frame_);
    ++stats_.frames;
    stats_.spriteRasters = cache_->stats().rasterised;
    stats_.generatedUploads = cache_->stats().generated;
    stats_.spriteReadBacks = cache_->stats().readBack;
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
    const Texture* GetGeneratedTexture(std::uint64_t id, std::uint64_t version,
                                       const std::function<Bitmap()>& make) override {
        return renderer_.GetGeneratedTexture(id, version, make);
    }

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
    for (const auto& c : object.components()) {
        if (!c->enabled() || c->destroyed()) continue;
        if (auto* r = dynamic_cast<Renderable*>(c.get())) r->Render(context);
    }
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

void Renderer::DrawTree(GameObject& object) {
    if (object.destroyed() || !object.activeInHierarchy()) return;
    std::size_t pushed = 0;
    for (const auto& c : object.components()) {
        if (!c->enabled() || c->destroyed()) continue;
        if (auto* r = dynamic_cast<Renderable*>(c.get())) r->Render(*this);
    }
    for (const auto& c : object.components()) {
        if (!c->enabled() || c->destroyed()) continue;
        if (const auto* clip = dynamic_cast<const ClipArea*>(c.get())) {
            const std::size_t before = clips_.size();
            PushClip(*clip);
            pushed += clips_.size() - before;
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) DrawTree(*object.child(i));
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
    Flush();
    clips_.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
    ApplyClip();
}

void Renderer::PopClip() {
    Flush();
    clips_.pop_back();
    ApplyClip();
}

void Renderer::ApplyClip() {
    if (surface_ != nullptr) return;  // read from clips_ by each quad
    if (clips_.empty()) {
        SDL_RenderSetClipRect(target_->renderer(), nullptr);
        return;
    }
    const SDL_Rect rect = ClipPixels(clips_.back());
    SDL_RenderSetClipRect(target_->renderer(), &rect);
}

Vec2 Renderer::ToPixel(Vec3 world) const {
    const float sx = (world.x - cameraPos_.x) / unitsPerPixel_ + halfScreen_.x;
    const float sy = (world.y - cameraPos_.y) / unitsPerPixel_ + halfScreen_.y;
    return {sx, screenHeight_ - sy};  // SDL rows run downwards
}

bool Renderer::DrawUpright(const Quad& quad, const Vec2 (&p)[4]) {
    // Lower-left, upper-left, upper-right, lower-right in SDL pixels: upright when the sides are
    // vertical and horizontal and nothing is mirrored.
    constexpr float kSlack = 0.01f;
    if (std::abs(p[0].x - p[1].x) > kSlack || std::abs(p[2].x - p[3].x) > kSlack ||
        std::abs(p[1].y - p[2].y) > kSlack || std::abs(p[0].y - p[3].y) > kSlack || p[2].x <= p[1].x || p[0].y <= p[1].y)
        return false;
    Flush();
    SDL_Renderer* sdl = target_->renderer();
    const SDL_FRect dst{p[1].x, p[1].y, p[2].x - p[1].x, p[0].y - p[1].y};
    const SDL_Color c{Channel(quad.color.r), Channel(quad.color.g), Channel(quad.color.b), Channel(quad.color.a)};
    if (quad.texture == nullptr) {
        SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(sdl, &dst);
    } else {
        SDL_Texture* t = quad.texture->handle();
        const float w = static_cast<float>(quad.texture->rasterWidth()),
                    h = static_cast<float>(quad.texture->rasterHeight());
        const SDL_Rect src{static_cast<int>(std::lround(quad.uv.x * w)), static_cast<int>(std::lround(quad.uv.y * h)),
                           static_cast<int>(std::lround(quad.uv.width * w)),
                           static_cast<int>(std::lround(quad.uv.height * h))};
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        SDL_RenderCopyF(sdl, t, &src, &dst);
    }
    ++stats_.quads;
    ++stats_.batches;
    return true;
}

void Renderer::FillOnSurface(const Quad& quad) {
    RasterQuad raster;
    for (int i = 0; i < 4; ++i) raster.corners[i] = ToPixel(quad.corners[i]);
    raster.uv = quad.uv;
    raster.tint = Channels(quad.color);
    PictureView picture;
    if (quad.texture != nullptr) {
        if (quad.texture->pixels().empty()) return;
        picture = {quad.texture->pixels().data(), quad.texture->rasterWidth(), quad.texture->rasterHeight()};
        raster.picture = &picture;
    }
    PixelBox clip{0, 0, surface_->w, surface_->h};
    if (!clips_.empty()) {
        const SDL_Rect r = ClipPixels(clips_.back());
        clip = {r.x, r.y, r.x + r.w, r.y + r.h};
    }
    if (!runOpen_ || quad.texture != batchTexture_) ++stats_.batches;
    runOpen_ = true;
    batchTexture_ = quad.texture;
    ++stats_.quads;
    FillQuad(FrameOf(surface_), raster, clip);
}

void Renderer::DrawQuad(const Quad& quad) {
    if (quad.color.a <= 0) return;
    if (surface_ != nullptr) {
        FillOnSurface(quad);
        return;
    }
    if (software_) {
        // SDL's software renderer fills triangles slowly; upright quads go through its blitters.
        Vec2 p[4];
        for (int i = 0; i < 4; ++i) p[i] = ToPixel(quad.corners[i]);
        if (DrawUpright(quad, p)) return;
    }
    if (!vertices_.empty() && quad.texture != batchTexture_) Flush();
    batchTexture_ = quad.texture;
    const SDL_Color color{Channel(quad.color.r), Channel(quad.color.g), Channel(quad.color.b), Channel(quad.color.a)};
    const Rect& uv = quad.uv;
    // Corners: lower-left, upper-left, upper-right, lower-right; v runs down from the top row.
    const SDL_FPoint tex[4] = {{uv.x, uv.y + uv.height},
                               {uv.x, uv.y},
                               {uv.x + uv.width, uv.y},
                               {uv.x + uv.width, uv.y + uv.height}};
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = ToPixel(quad.corners[i]);
        vertices_.push_back(SDL_Vertex{{p.x, p.y}, color, tex[i]});
    }
    for (const int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
    ++stats_.quads;
}

void Renderer::Flush() {
    runOpen_ = false;
    if (vertices_.empty()) return;
    SDL_RenderGeometry(target_->renderer(), batchTexture_ != nullptr ? batchTexture_->handle() : nullptr,
                       vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
    ++stats_.batches;
}

const Texture* Renderer::GetTexture(std::string_view resourcePath, Vec2 pixelSize) {
    return cache_->Sprite(resourcePath, pixelSize, frame_);
}

const Texture* Renderer::GetGeneratedTexture(std::uint64_t id, std::uint64_t version,
                                             const std::function<Bitmap()>& make) {
    return cache_->Generated(id, version, make, frame_);
}

Bitmap Renderer::CaptureFrame() const {
    return CaptureFrame({0, 0, static_cast<float>(target_->width()), static_cast<float>(target_->height())});
}

Bitmap Renderer::CaptureFrame(Rect screenRect) const {
    const int fw = target_->width(), fh = target_->height();
    int x0 = std::max(0, static_cast<int>(std::floor(screenRect.x)));
    int y0 = std::max(0, static_cast<int>(std::floor(screenRect.y)));
    int x1 = std::min(fw, static_cast<int>(std::ceil(screenRect.x + screenRect.width)));
    int y1 = std::min(fh, static_cast<int>(std::ceil(screenRect.y + screenRect.height)));
    if (x1 <= x0 || y1 <= y0) return {};
    Bitmap out(x1 - x0, y1 - y0);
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

namespace {

// Asks for the textures of every renderable the frame will draw, drawing nothing.
void PrepareTree(GameObject& object, RenderContext& context) {
    if (object.destroyed() || !object.activeInHierarchy()) return;
    for (const auto& c : object.components()) {
        if (!c->enabled() || c->destroyed()) continue;
        if (auto* r = dynamic_cast<Renderable*>(c.get())) r->Render(context);
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) PrepareTree(*object.child(i), context);
}

}  // namespace

void Renderer::PrepareItems(const Scene& scene) {
    cache_->SetScreenSize(target_->width(), target_->height());
    // A window waits only in the first frame of a scene it switches to: the launch scene shows at once,
    // the home screen never half drawn.
    const bool switched = lastScene_ != nullptr && lastScene_ != &scene;
    lastScene_ = &scene;
    cache_->SetWait(targetWaits_ || switched);
    cache_->Poll();
    if (!cache_->waits()) return;
    // A waiting frame first hands all its rasters to the workers, then draws (waiting for each in turn).
    PrepareContext context(*this);
    cache_->SetQueueOnly(true);
    for (const Item& item : items_) {
        if (item.renderable != nullptr) item.renderable->Render(context);
        else PrepareTree(*item.canvas, context);
    }
    cache_->SetQueueOnly(false);
}

void Renderer::KeepRastersIn(const std::string& folder) {
    cache_->KeepRastersIn(folder, target_->width(), target_->height());
}

bool Renderer::RastersOutstanding() const { return cache_->Outstanding(frame_); }

bool Renderer::RastersComing() const { return !targetWaits_ && cache_->Coming(); }

std::int64_t Renderer::SvgRasterisations() const { return cache_->svgRasterisations(); }

}  // namespace qb
