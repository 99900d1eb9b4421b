// The offscreen quad filler alone: one 115 x 58 picture (two thirds opaque, a rim half clear) filled
// 500 times into a 1080 x 1920 frame, upright or turned. Reports pixels per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/gfx/src/SurfaceRaster.h"

namespace qb {
namespace {

// Starts with an opaque black frame and paints the picture as an ellipse.
struct Setup {
    Setup() : frame(1080u * 1920u, 0xFF000000u), picture(115u * 58u) {
        for (int y = 0; y < 58; ++y)
            for (int x = 0; x < 115; ++x) {
                // Scales both axes to about -1 to 1: the centre (57, 29) gives r = 0 and is
                // opaque, the corner (0, 0) gives r = 2 and is clear.
                const float dx = (static_cast<float>(x) - 57) / 57, dy = (static_cast<float>(y) - 29) / 29;
                const float r = dx * dx + dy * dy;
                const Color32 c =
                    r < 0.8f ? Color32{200, 80, 40, 255} : (r < 1 ? Color32{60, 40, 20, 128} : Color32{0, 0, 0, 0});
                picture[static_cast<std::size_t>(y) * 115 + static_cast<std::size_t>(x)] = PremultipliedArgb(c);
            }
    }
    std::vector<std::uint32_t> frame;
    std::vector<std::uint32_t> picture;
};

void Fill500(benchmark::State& state, float degrees) {
    // Shared by both benchmarks and not cleared between iterations, so fills land on what earlier
    // ones left.
    static Setup s;
    const FramePixels frame{s.frame.data(), 1080, 1920, 1080};
    const PictureView view{s.picture.data(), 115, 58};
    const float c = std::cos(degrees * 3.14159265f / 180), sn = std::sin(degrees * 3.14159265f / 180);
    std::int64_t pixels = 0;
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i) {
            // Centres run from (30, 20) to (1038, 1844). The first upright quad starts at x =
            // -27.5, so quads also reach past the frame's edge.
            const Vec2 centre{static_cast<float>(i % 25) * 42 + 30, static_cast<float>(i / 25) * 96 + 20};
            RasterQuad q;
            const Vec2 half[4] = {{-57.5f, 29}, {-57.5f, -29}, {57.5f, -29}, {57.5f, 29}};
            for (int k = 0; k < 4; ++k)
                q.corners[k] = centre + Vec2{half[k].x * c - half[k].y * sn, half[k].x * sn + half[k].y * c};
            q.picture = &view;
            FillQuad(frame, q, {0, 0, 1080, 1920});
        }
        // Counts the full picture area, 3,335,000 per iteration, whatever the angle and including
        // parts beyond the frame.
        pixels += 500 * 115 * 58;
        // Makes the compiler treat the frame's pixels as read, so the fills cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.counters["pixels_per_s"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate);
}

void Upright(benchmark::State& state) { Fill500(state, 0); }
void Turned(benchmark::State& state) { Fill500(state, 37); }

BENCHMARK(Upright)->Unit(benchmark::kMillisecond);
BENCHMARK(Turned)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qb

BENCHMARK_MAIN();
