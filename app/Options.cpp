#include "app/Options.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/core/Clock.h"

namespace qb {

std::string Usage() {
    return "usage: quillabee [options]\n"
           "  --headless              no window and no audio device; frames as fast as possible\n"
           "  --script FILE           run automation commands from FILE (- for standard input)\n"
           "  --data-dir DIR          where preferences, custom characters and the log are kept\n"
           "  --cache-dir DIR         where screenshots are written\n"
           "  --assets DIR            the game's assets folder (scenes, Resources, StreamingAssets, fonts)\n"
           "  --seed N                seed of the random generator\n"
           "  --clock YYYY-MM-DDTHH:MM:SS  start the local clock there; it then follows the frames\n"
           "  --screen WxH            screen size in pixels (headless default 1080x1920)\n"
           "  --scene NAME            the first scene (default Launch)\n"
           "  --dt SECONDS            headless frame time (default 1/60)\n"
           "  --frames N              headless: stop after N frames\n"
           "  --probe-url URL         address of the connectivity probe\n"
           "  --help, --version\n";
}

ParsedOptions ParseOptions(int argc, const char* const* argv) {
    ParsedOptions result;
    Options& o = result.options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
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
        } else if (arg == "--seed") {
            if (!value(v)) return result;
            char* end = nullptr;
            const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || v[0] == '-') {
                result.error = "--seed expects a non-negative integer, got \"" + v + "\"";
                return result;
            }
            o.seed = n;
        } else if (arg == "--clock") {
            if (!value(o.clock)) return result;
            if (!Clock::Parse(o.clock)) {
                result.error = "--clock expects YYYY-MM-DDTHH:MM:SS, got \"" + o.clock + "\"";
                return result;
            }
        } else if (arg == "--screen") {
            if (!value(v)) return result;
            int w = 0, h = 0;
            char tail = 0;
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
            if (v.empty() || *end != '\0' || !std::isfinite(o.dt) || o.dt <= 0 || o.dt > 1) {
                result.error = "--dt expects seconds between 0 and 1, got \"" + v + "\"";
                return result;
            }
        } else if (arg == "--frames") {
            if (!value(v)) return result;
            char* end = nullptr;
            o.frames = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || o.frames < 0) {
                result.error = "--frames expects a non-negative integer, got \"" + v + "\"";
                return result;
            }
        } else {
            result.error = "unknown option \"" + std::string(arg) + "\"";
            return result;
        }
    }
    return result;
}

}  // namespace qb
