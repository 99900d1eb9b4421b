#pragma once
// Sharing the result screenshot. `Share` sits on the controller's object; its ShareAction is bound to
// the share button of the result view and hands the most recent screenshot to the system: the share
// sheet (way A), or on older Android versions an explicit share intent (way B). The share bar then
// says for a few seconds that it went ("Shared"), or on a desktop, where the picture only opens in a
// viewer, where the file is; a second press meanwhile hands nothing over again.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/os/ShareSheet.h"
#include "platform/os/System.h"

namespace qb {

class Text;

class Share : public Component {
public:
    std::string screenPath;              // the file the last ShareAction handed over
    Text* sharedNote = nullptr;          // the share bar's confirmation line, hidden until a share
    GameObject* shareCaption = nullptr;  // the bar's own caption, which the confirmation stands in for
    float noteSeconds = 3;               // how long the confirmation shows

    void ShareAction();
    Routine AndroidShare();
    void HideSharedNote();

    // What the share bar says once the picture at `path` went: "Shared" where it went on to the
    // system, else where it lies (the home folder written "~"), saying so too when no viewer opened.
    static std::string SharedText(bool opensInPlace, bool opened, const std::string& path, const std::string& home);

    // The result screenshot being taken, from the result view's appearance until its file is written
    // (or failed): a share pressed meanwhile hands the new file over once it is there.
    void ScreenshotStarted();
    void ScreenshotFinished();

    enum class Way { ShareSheet, AndroidIntent };
    // On Android the character at position 11 of the system description ("Android OS 8.1.0 / ...") is
    // the major version's first digit: above '7' the share sheet serves, else the explicit intent.
    // Everywhere else, and for a description too short to tell, the share sheet.
    static Way ChooseWay(Platform platform, const std::string& operatingSystem);
    // The intent of way B for the file at `path`.
    static AndroidIntent ShareIntent(const std::string& path);

private:
    void ShowSharedNote(const std::string& text);
    int screenshotsPending_ = 0;
    bool shareWhenWritten_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // answers that come late check it
};

// The time stamp of a screenshot's name: the date "yyyyMMdd", then seconds, minutes and the hour of
// the 12-hour clock (1..12), without leading zeros. 5 October 2019 14:03:09 gives "20191005932".
std::string ScreenshotStamp(const LocalTime& t);
std::string ScreenshotFileName(const std::string& stamp);  // "Screenshot" + stamp + ".png"

// Pixel rows of the screen's top the capture leaves out: everything above `barBottom`, the lower edge
// of the share bar as drawn (pixels from the bottom edge), kept inside the screen with one row left.
int ScreenshotTrim(int height, float barBottom);

// How many result screenshots the cache folder keeps: the newest, by modification time.
inline constexpr std::size_t kKeptScreenshots = 10;
// Deletes the "Screenshot….png" files of `folder` beyond the newest `keep`, except those in `spared`
// (the one being shared). Other files are not touched.
void KeepNewestScreenshots(const std::string& folder, std::size_t keep, const std::vector<std::string>& spared);

}  // namespace qb
