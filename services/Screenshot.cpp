// The controller's result screenshot: when a run has ended for good the framed result view is shown,
// the drawn frame captured and written as a PNG to the cache folder, where the share button finds it.
#include <filesystem>
#include <optional>
#include <vector>

#include "gameplay/GameAccess.h"
#include "gameplay/GameManager.h"
#include "gameplay/Score.h"
#include "platform/core/Log.h"
#include "platform/gfx/ImageWriter.h"
#include "platform/gfx/Renderer.h"
#include "platform/store/Folders.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Text.h"
#include "rewards/Probability.h"
#include "services/Share.h"

namespace qb {
namespace {

// Frames the picture waits at most for the result view to be on screen whole; after them the capture
// fills what is left itself.
constexpr int kMostFramesForAWholeView = 8;

}  // namespace

std::string GameManager::ResultCaption() const {
    const Score* s = score != nullptr ? score->GetComponent<Score>() : nullptr;
    const std::int32_t runScore = s != nullptr ? s->currentScore : 0;
    return std::to_string(runScore) + " " + Score::SausageWord(runScore);
}

Routine GameManager::ScreenshotAction() {
    Share* share = GetComponent<Share>();
    if (share != nullptr) share->ScreenshotStarted();
    const auto finished = [share] {
        if (share != nullptr) share->ScreenshotFinished();
    };
    if (ssTxtScore != nullptr) ssTxtScore->text = ResultCaption();
    // The collection badge stays out of the picture; going home shows it again.
    if (auto* probability = GetComponent<Probability>()) Hide(probability->stom);
    Show(finallyShot);
    Show(blurPanel);
    Show(borderFinallyShot);
    Show(homeBtn);
    co_await EndOfFrame{};  // the view just shown is in this frame

    Renderer* renderer = engine().Service<Renderer>();
    if (renderer == nullptr) {
        finished();
        co_return;
    }
    // A window's frame that changed more than it had time to fill shows the rest in the next frame or
    // two: the picture waits for the view to be on screen whole rather than have this frame fill it all.
    for (int frames = 0; frames < kMostFramesForAWholeView && renderer->FillPending(); ++frames) co_await EndOfFrame{};
    const int width = engine().screenWidth(), height = engine().screenHeight();
    // The share bar, where it was drawn in this frame, stays out of the picture at every screen size.
    const std::optional<Rect> bar = borderFinallyShot != nullptr ? ScreenRectOf(*borderFinallyShot) : std::nullopt;
    const int trim = bar ? ScreenshotTrim(height, bar->y) : 0;
    screenshotDate = ScreenshotStamp(engine().clock().Now());
    const Folders* folders = engine().Service<Folders>();
    const std::string cache = folders != nullptr ? folders->cache : std::string();
    const std::string path = JoinPath(cache, ScreenshotFileName(screenshotDate));
    Log(path);
    std::error_code error;
    if (!cache.empty()) std::filesystem::create_directories(cache, error);
    // The bottom W x (H - trim) pixels, from the left edge: the strip at the top stays out. Encoding a
    // full-screen PNG takes longer than a frame; the game goes on while it is written in the background.
    std::shared_ptr<PngWrite> write =
        renderer->SaveFrameInBackground({0, 0, static_cast<float>(width), static_cast<float>(height - trim)}, path);
    co_await EndOfFrame{};
    if (write == nullptr) {
        Log("Screenshot: the frame could not be read; nothing written");
        finished();
        co_return;
    }
    co_await WaitUntilDone{write};
    if (const Status& written = write->status(); written) {
        // Two a game over would fill the folder over the months: the newest few are enough to share.
        std::vector<std::string> spared{path};
        if (share != nullptr && !share->screenPath.empty()) spared.push_back(share->screenPath);
        if (!cache.empty()) KeepNewestScreenshots(cache, kKeptScreenshots, spared);
    } else {
        Log("Screenshot: " + path + " was not written, an earlier one stays: " + written.ErrorText());
    }
    finished();
}

}  // namespace qb
