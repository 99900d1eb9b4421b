#include "services/Share.h"

#include <cstdio>
#include <filesystem>

#include "gameplay/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/store/Folders.h"

namespace qb {

std::string ScreenshotStamp(const LocalTime& t) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", t.year, t.month, t.day);
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    return date + std::to_string(t.second) + std::to_string(t.minute) + std::to_string(hour12);
}

std::string ScreenshotFileName(const std::string& stamp) { return "Screenshot" + stamp + ".png"; }

int ScreenshotTrim(int width, int height, float shareSize) {
    if (width <= 0 || height <= 0) return 0;
    const float ratio = static_cast<float>(height) / static_cast<float>(width);
    const float factor = ratio > 2 ? 0.5f : 0.25f;
    const float trim = factor * shareSize;
    // A negative or oversized strip would read outside the frame; at least one row is kept.
    if (!(trim > 0)) return 0;
    if (trim >= static_cast<float>(height - 1)) return height - 1;
    return static_cast<int>(trim);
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

void Share::ShareAction() {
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
    if (auto* sheet = engine().Service<ShareSheet>()) sheet->ShareMedia(screenPath);
}

Routine Share::AndroidShare() {
    co_await EndOfFrame{};
    co_await WaitForSeconds{1};
    if (auto* sender = engine().Service<IntentSender>()) sender->StartChooser(ShareIntent(screenPath));
}

void RegisterShareTypes() {
    Registry::Get().Add<Share>("Share").Field("screenPath", &Share::screenPath).Op("ShareAction", &Share::ShareAction);
}

}  // namespace qb
