/*
 * Turns the argument list into an Options value, or into an error text that names the offending
 * option. One left-to-right pass matches each argument against the known names, takes the
 * following argument where a value is needed, and checks numbers, the clock, the screen size and
 * the renderer on the spot. Folders, scene, script and address are copied as given. The first
 * mistake ends the pass; nothing is printed here.
 */
#include "app/Options.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/core/Clock.h"

namespace qb {
namespace {

// About six months of frames at 60 a second: far past any run, still a plain long.
constexpr std::uint64_t kMaxFrames = 1'000'000'000;

// Decimal digits only (no sign, no blanks, no exponent), at most `max`.
std::optional<std::uint64_t> ParseCount(const std::string& text, std::uint64_t max) {
    // The largest 64-bit value has 20 digits, so longer text is refused before any arithmetic.
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::uint64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so n * 10 + digit can neither pass max nor wrap around. With
        // max 1000000000 and n 100000000, a digit 0 is accepted (100000000 is not above
        // 100000000), while a digit 1 is refused (999999999 / 10 is 99999999). The subtraction
        // needs max to be at least 9.
        if (n > (max - digit) / 10) return std::nullopt;
        n = n * 10 + digit;
    }
    return n;
}

}  // namespace

std::string Usage() {
    return "usage: quillabee [options]\n"
           "  --headless              no window and no audio device; frames as fast as possible\n"
           "  --script FILE           run automation commands from FILE (- for standard input)\n"
           "  --data-dir DIR          where preferences, custom characters and the log are kept\n"
           "  --cache-dir DIR         where screenshots and kept sprite rasters are written\n"
           "  --assets DIR            the game's assets folder (scenes, Resources, StreamingAssets, fonts)\n"
           "  --seed N                seed of the random generator\n"
           "  --clock YYYY-MM-DDTHH:MM:SS  start the local clock there; it then follows the frames\n"
           "  --screen WxH            screen size in pixels (headless default 1080x1920)\n"
           "  --scene NAME            the first scene (default Launch)\n"
           "  --dt SECONDS            headless frame time (default 1/60)\n"
           "  --frames N              headless: stop after N frames\n"
           "  --probe-url URL         address of the connectivity probe\n"
           "  --renderer auto|gpu|software  how the window draws: the GPU, or the game's own filler without\n"
           "                          GL (default auto: software where GL would be drawn by the processor)\n"
           "  --help, --version\n";
}

// A repeated option overwrites the earlier one, and --help or --version does not end the pass:
// `--help --foo` still comes back as an error.
ParsedOptions ParseOptions(int argc, const char* const* argv) {
    ParsedOptions result;
    Options& o = result.options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument and moves i onto it, so the loop does not read it again as an
        // option. Whatever follows is taken, even text starting with dashes: `--script --headless`
        // names a script called --headless.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                result.error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--script") {
            if (!value(o.script)) return result;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return result;
        } else if (arg == "--cache-dir") {
            if (!value(o.cacheDir)) return result;
        } else if (arg == "--assets") {
            if (!value(o.assetsDir)) return result;
        } else if (arg == "--scene") {
            if (!value(o.scene)) return result;
        } else if (arg == "--probe-url") {
            if (!value(o.probeUrl)) return result;
        } else if (arg == "--renderer") {
            if (!value(o.renderer)) return result;
            if (o.renderer != "auto" && o.renderer != "gpu" && o.renderer != "software") {
                result.error = "--renderer expects auto, gpu or software, got \"" + o.renderer + "\"";
                return result;
            }
        } else if (arg == "--seed") {
            if (!value(v)) return result;
            const auto n = ParseCount(v, std::numeric_limits<std::uint64_t>::max());
            if (!n) {
                result.error = "--seed expects an integer from 0 to 18446744073709551615, got \"" + v + "\"";
                return result;
            }
            o.seed = *n;
        } else if (arg == "--clock") {
            if (!value(o.clock)) return result;
            // Checked here because Session dereferences the result of Clock::Parse on this same
            // text without testing it.
            if (!Clock::Parse(o.clock)) {
                result.error = "--clock expects YYYY-MM-DDTHH:MM:SS, got \"" + o.clock + "\"";
                return result;
            }
        } else if (arg == "--screen") {
            if (!value(v)) return result;
            int w = 0, h = 0;
            char tail = 0;
            // The extra %c catches trailing text: 1080x1920 converts two fields and passes,
            // 1080x1920p converts three and is refused. The lower bound of 16 also keeps 0 free to
            // mean that no size was given.
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 16384 || h > 16384) {
                result.error = "--screen expects WxH in pixels, got \"" + v + "\"";
                return result;
            }
            o.screenWidth = w;
            o.screenHeight = h;
        } else if (arg == "--dt") {
            if (!value(v)) return result;
            char* end = nullptr;
            o.dt = std::strtod(v.c_str(), &end);
            // strtod stops at the first character it cannot use, so 1/60 leaves end at the slash
            // and is refused. isfinite is needed for NaN, which would slip through both
            // comparisons.
            if (v.empty() || *end != '\0' || !std::isfinite(o.dt) || o.dt <= 0 || o.dt > 1) {
                result.error = "--dt expects seconds between 0 and 1, got \"" + v + "\"";
                return result;
            }
        } else if (arg == "--frames") {
            if (!value(v)) return result;
            const auto n = ParseCount(v, kMaxFrames);
            if (!n) {
                result.error =
                    "--frames expects an integer from 0 to " + std::to_string(kMaxFrames) + ", got \"" + v + "\"";
                return result;
            }
            // At most 1000000000, which fits even a 32-bit long.
            o.frames = static_cast<long>(*n);
        } else {
            result.error = "unknown option \"" + std::string(arg) + "\"";
            return result;
        }
    }
    return result;
}

}  // namespace qb
