#pragma once
// What the game asks about the device: the platform, the operating-system description (the share choice
// reads a digit from it on Android, "Android OS 13 / API-33 ..."), and the screen size in pixels, which
// the app fills in when the window or the offscreen target is made and whenever it changes.
#include <string>

namespace qb {

enum class Platform { Desktop, Android, IOS };

struct ScreenSize {
    int width = 0;   // in pixels
    int height = 0;  // in pixels
    bool operator==(const ScreenSize&) const = default;
};

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    virtual Platform GetPlatform() const = 0;
    virtual std::string OperatingSystem() const = 0;
    virtual ScreenSize Screen() const = 0;
    virtual void SetScreenSize(ScreenSize size) = 0;
};

// On Linux the description is "Linux " + the kernel release (uname -r); read once at construction.
class DesktopSystem : public SystemInfo {
public:
    DesktopSystem();
    Platform GetPlatform() const override { return Platform::Desktop; }
    std::string OperatingSystem() const override { return description_; }
    ScreenSize Screen() const override { return screen_; }
    void SetScreenSize(ScreenSize size) override { screen_ = size; }

private:
    std::string description_;
    ScreenSize screen_;
};

}  // namespace qb
