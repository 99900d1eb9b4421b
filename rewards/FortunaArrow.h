#pragma once
// The wheel's pointer. When a real spin comes to rest (Fortuna::isRotated), the first sector its
// trigger area overlaps wins: the prize number goes to "winIndex" and its end, 3 hours on, to
// "winTime" and "winDateTime" (StoredEnd.h); the won icon flies to the middle of the screen and back; the prize panel shows the name
// and, while the wheel screen is open, the time left; a badge on the home screen shows the running
// prize's icon and its time left too; the prize is cleared when its time is up.
// The prizes themselves act in the gameplay code, which reads "winIndex".
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/physics/PhysicsListener.h"

namespace qb {

class Generator;
class Fortuna;
class Text;
class Image;
class AudioSource;

class FortunaArrow : public Component, public PhysicsListener {
public:
    static constexpr std::int64_t kEarliest = std::numeric_limits<std::int64_t>::min() / 2;

    Generator* generator = nullptr;
    Fortuna* fortuna = nullptr;
    std::vector<std::string> names{"Double Score(Clone)",
                                   "New Background(Clone)",
                                   "New Type Food(Clone)",
                                   "New Fall Particles(Clone)",
                                   "Auto Play Bot For 1 Minute In Each Game(Clone)",
                                   "+1 Extra Life In Each Game(Clone)"};
    std::int32_t index = 0;  // scene only; the expiry runs unless it is -1
    GameObject* winPanel = nullptr;
    Text* winTxt = nullptr;
    Text* leftTimeTxt = nullptr;
    GameObject* youWinPanel = nullptr;
    Image* youWinGift = nullptr;  // first child: the won icon's image
    AudioSource* source = nullptr;
    AudioClip rotClip;
    AudioClip rotEnd;
    GameObject* homePrize = nullptr;  // the home screen's badge of the running prize
    Image* homePrizeIcon = nullptr;   // takes "Images/Fortuna/Prize" + the prize number
    Text* homeLeftTimeTxt = nullptr;  // the time left, as on the wheel screen
    // Local date-times in seconds since 1970 local, with the fraction of the second; `winTime` starts
    // at the earliest time there is, so that no stored prize means an expired one.
    double currentTime = 0;
    double winTime = static_cast<double>(kEarliest);
    double leftTime = 0;  // seconds

    // Reads the stored prize and shows it (when enabled, and again right after a win).
    void LoadPrize();
    void Award(GameObject& sector);
    Routine GiftAnimate(GameObject* sector);
    void Dezactivate();

    // "• Double Score •" for "Double Score(Clone)".
    static std::string PanelText(const std::string& iconName);
    // "<b>02:59:59</b>" for what is left, in seconds.
    static std::string LeftTimeText(double seconds);

    void OnTriggerStay2D(Collider2D& other) override;

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace qb
