#pragma once
// The command line of `quillabee`.
#include <cstdint>
#include <optional>
#include <string>

namespace qb {

struct Options {
    bool headless = false;
    std::string script;  // "-" for standard input; empty for none
    std::string dataDir, cacheDir, assetsDir;
    std::optional<std::uint64_t> seed;
    std::string clock;                      // YYYY-MM-DDTHH:MM:SS; empty: the real clock
    int screenWidth = 0, screenHeight = 0;  // 0: 1080x1920 headless, a window-sized default otherwise
    std::string scene = "Launch";
    double dt = 1.0 / 60;           // headless frame time in seconds
    long frames = -1;               // headless: stop after this many frames; -1: no limit
    std::string probeUrl;           // overrides the connectivity probe's address
    std::string renderer = "auto";  // the window's drawing path: auto, gpu or software
    // Headless frames drawn as a window draws them (a frame whose pictures are still being made is not
    // shown) instead of each waiting for its pictures: for benchmarks of what a player sees; no option.
    bool windowFrames = false;
    bool help = false, version = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // non-empty: print it with the usage and exit with status 2
};

[[nodiscard]] ParsedOptions ParseOptions(int argc, const char* const* argv);
std::string Usage();

}  // namespace qb
