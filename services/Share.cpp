#include "services/Share.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "gameplay/GameAccess.h"
#include "gameplay/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/store/Folders.h"
#include "platform/ui/Text.h"

namespace qb {

std::string ScreenshotStamp(const LocalTime& t) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", t.year, t.month, t.day);
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    return date + std::to_string(t.second) + std::to_string(t.minute) + std::to_string(hour12);
}

std::string ScreenshotFileName(const std::string& stamp) { return "Screenshot" + stamp + ".png"; }

int ScreenshotTrim(int height, float barBottom) {
    if (height <= 0) return 0;
    // A bar's partly covered row goes with it; a bar off the screen leaves nothing out, and one that
    // reaches the bottom still leaves a row to capture.
    const float rows = std::ceil(static_cast<float>(height) - barBottom);
    if (!(rows > 0)) return 0;
    if (rows >= static_cast<float>(height - 1)) return height - 1;
    return static_cast<int>(rows);
}

void KeepNewestScreenshots(const std::string& folder, std::size_t keep, const std::vector<std::string>& spared) {
    struct Shot {
        std::filesystem::file_time_type written;
        std::filesystem::path path;
    };
    std::vector<Shot> shots;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        std::error_code statError;
        if (!name.starts_with("Screenshot") || !name.ends_with(".png") || !entry.is_regular_file(statError)) continue;
        const auto written = entry.last_write_time(statError);
        if (!statError) shots.push_back({written, entry.path()});
    }
    // Newest first; the time-stamped names break a tie.
    std::sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) {
        return a.written != b.written ? a.written > b.written : a.path.filename() > b.path.filename();
    });
    for (std::size_t i = keep; i < shots.size(); ++i) {
        const std::string path = shots[i].path.string();
        if (std::find(spared.begin(), spared.end(), path) != spared.end()) continue;
        std::error_code removeError;
        if (!std::filesystem::remove(shots[i].path, removeError) && removeError)
            Log("Screenshot: cannot delete the old " + path + ": " + removeError.message());
    }
}

Share::Way Share::ChooseWay(Platform platform, const std::string& operatingSystem) {
    if (platform != Platform::Android || operatingSystem.size() < 12) return Way::ShareSheet;
    return operatingSystem[11] > '7' ? Way::ShareSheet : Way::AndroidIntent;
}

AndroidIntent Share::ShareIntent(const std::string& path) {
    AndroidIntent intent;
    intent.action = "android.intent.action.SEND";
    intent.extras.emplace_back("android.intent.extra.STREAM", "file://" + path);
    intent.type = "image/png";
    intent.extras.emplace_back("android.intent.extra.SUBJECT", "Quillabee");
    intent.extras.emplace_back("android.intent.extra.TEXT", "Quillabee! Try to beat my record! You can?");
    intent.chooserTitle = "Share your high score";
    return intent;
}

std::string Share::SharedText(bool opensInPlace, bool opened, const std::string& path, const std::string& home) {
    if (!opensInPlace) return opened ? "Shared" : "";
    std::string shown = path;
    if (!home.empty() && shown.size() > home.size() && shown.starts_with(home) && shown[home.size()] == '/')
        shown = "~" + shown.substr(home.size());
    // The folder on the first line and the file's name on the second: a path has no spaces to wrap at.
    const std::size_t slash = shown.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : shown.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? shown : shown.substr(slash + 1);
    return (opened ? "Saved to " : "No viewer opened it. Saved to ") + folder + "\n" + name;
}

void Share::ShowSharedNote(const std::string& text) {
    if (sharedNote == nullptr || text.empty()) return;
    sharedNote->text = text;
    Show(&sharedNote->gameObject());
    Hide(shareCaption);
    CancelInvoke();  // the note shows its full time from the latest share
    Invoke("HideSharedNote", noteSeconds);
}

void Share::HideSharedNote() {
    if (sharedNote != nullptr) Hide(&sharedNote->gameObject());
    Show(shareCaption);
}

void Share::ScreenshotStarted() {
    ++screenshotsPending_;
    HideSharedNote();  // a new result view starts with its own caption
}

void Share::ScreenshotFinished() {
    if (screenshotsPending_ > 0) --screenshotsPending_;
    if (screenshotsPending_ > 0 || !shareWhenWritten_) return;
    shareWhenWritten_ = false;
    ShareAction();
}

void Share::ShareAction() {
    // A second press while the bar still says the picture went (a double tap) hands it over only once.
    if (sharedNote != nullptr && sharedNote->gameObject().activeSelf()) return;
    if (screenshotsPending_ > 0) {
        // The file of this result is not there yet (the last one may be): it goes once written.
        shareWhenWritten_ = true;
        return;
    }
    const Folders* folders = engine().Service<Folders>();
    const auto* manager = GetComponent<GameManager>();
    screenPath = JoinPath(folders != nullptr ? folders->cache : std::string(),
                          ScreenshotFileName(manager != nullptr ? manager->screenshotDate : std::string()));
    // Before the first screenshot (or after a failed write) there is nothing to share; the share
    // sheet would only show an error.
    std::error_code error;
    if (!std::filesystem::is_regular_file(screenPath, error)) {
        Log("Share: no screenshot at " + screenPath + " to share");
        return;
    }
    const SystemInfo* system = engine().Service<SystemInfo>();
    const Way way = system != nullptr ? ChooseWay(system->GetPlatform(), system->OperatingSystem()) : Way::ShareSheet;
    if (way == Way::AndroidIntent) {
        StartRoutine(AndroidShare());
        return;
    }
    auto* sheet = engine().Service<ShareSheet>();
    if (sheet == nullptr) return;
    const bool inPlace = sheet->OpensInPlace();
    const char* home = std::getenv("HOME");
    // The answer may come later (a phone's sheet); it is shown only while this component still exists.
    std::weak_ptr<bool> alive = alive_;
    sheet->ShareMedia(screenPath,
                      [this, alive, inPlace, path = screenPath, home = std::string(home ? home : "")](bool opened) {
                          if (!alive.expired()) ShowSharedNote(SharedText(inPlace, opened, path, home));
                      });
}

Routine Share::AndroidShare() {
    co_await EndOfFrame{};
    co_await WaitForSeconds{1};
    if (auto* sender = engine().Service<IntentSender>()) {
        sender->StartChooser(ShareIntent(screenPath));
        ShowSharedNote(SharedText(false, true, screenPath, ""));
    }
}

}  // namespace qb
