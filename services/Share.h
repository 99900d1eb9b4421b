#pragma once
// Sharing the result screenshot. `Share` sits on the controller's object; its ShareAction is bound to
// the share button of the result view and hands the most recent screenshot to the system: the share
// sheet (way A), or on older Android versions an explicit share intent (way B).
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/os/ShareSheet.h"
#include "platform/os/System.h"

namespace qb {

class Share : public Component {
public:
    std::string screenPath;  // the file the last ShareAction handed over

    void ShareAction();
    Routine AndroidShare();

    enum class Way { ShareSheet, AndroidIntent };
    // On Android the character at position 11 of the system description ("Android OS 8.1.0 / ...") is
    // the major version's first digit: above '7' the share sheet serves, else the explicit intent.
    // Everywhere else, and for a description too short to tell, the share sheet.
    static Way ChooseWay(Platform platform, const std::string& operatingSystem);
    // The intent of way B for the file at `path`.
    static AndroidIntent ShareIntent(const std::string& path);
};

// The time stamp of a screenshot's name: the date "yyyyMMdd", then seconds, minutes and the hour of
// the 12-hour clock (1..12), without leading zeros. 5 October 2019 14:03:09 gives "20191005932".
std::string ScreenshotStamp(const LocalTime& t);
std::string ScreenshotFileName(const std::string& stamp);  // "Screenshot" + stamp + ".png"

// Pixel rows of the screen's top the capture leaves out: half of `shareSize` on a tall screen (height
// over width above 2), a quarter otherwise, cut towards zero and kept inside the screen.
int ScreenshotTrim(int width, int height, float shareSize);

void RegisterShareTypes();

}  // namespace qb
