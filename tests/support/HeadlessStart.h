#pragma once
// How the scenario tests and the benchmarks start the real game headless: the options and folders the
// program would take, with every folder inside one temporary folder, and the session started on them.
// QB_SOURCE_DIR names the checkout, whose assets the game reads.
#include <filesystem>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Session.h"
#include "platform/store/Folders.h"

namespace qb::test {

struct HeadlessStart {
    Options options;
    Folders folders;
};

// Headless on SampleScene at 1080 x 1920, data in `folder`/data, the cache in `folder`/cache and the
// checkout's assets.
inline HeadlessStart HeadlessStartIn(const std::string& folder) {
    HeadlessStart start;
    start.options.headless = true;
    start.options.screenWidth = 1080;
    start.options.screenHeight = 1920;
    start.options.scene = "SampleScene";
    start.folders.data = folder + "/data";
    start.folders.cache = folder + "/cache";
    start.folders.assets = std::string(QB_SOURCE_DIR) + "/assets";
    start.folders.streamingAssets = start.folders.assets + "/StreamingAssets";
    return start;
}

// Makes the data and cache folders and starts a session on them, or says why the game does not run
// (as the program would print it).
inline Result<std::unique_ptr<Session>> StartHeadless(const HeadlessStart& start) {
    std::error_code ignored;
    std::filesystem::create_directories(start.folders.data, ignored);
    std::filesystem::create_directories(start.folders.cache, ignored);
    auto session = std::make_unique<Session>(start.options, start.folders);
    if (const Status started = session->Start(); !started) return started.GetError();
    return session;
}

}  // namespace qb::test
