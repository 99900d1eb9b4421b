#pragma once
// The browser build has no threads: its raster workers run in slices of a few milliseconds between
// the page's frames. What those slices took since the last look (all zero where workers are threads).

namespace qb {

struct RasterSlices {
    int count = 0;
    double totalMs = 0;    // wall-clock milliseconds
    double longestMs = 0;  // the longest single slice
};

}  // namespace qb
