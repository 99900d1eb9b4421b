#pragma once
// The fortune wheel screen. The player grabs the wheel and turns it; a fast flick (over 3000 screen
// pixels per second in the drag's last frame) spins it for real once per cooldown, and the pointer
// (FortunaArrow) awards the sector it comes to rest on; a slow release only lets it coast. The
// cooldown end is kept in "openTime" and "openDateTime" (StoredEnd.h); a refused spin shows a notice; the home screen's wheel button
// carries a ready mark. The icons are shuffled over the sectors at start and whenever the screen closes.
//
// Spaces: pointer positions are screen pixels (lower-left origin); angles are degrees about the view
// axis, counter-clockwise; the screen is open when this object's local scale is (1, 1, 1).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace qb {

class FortunaArrow;
class ParticleSystem;
class AudioSource;

class Fortuna : public Component {
public:
    static constexpr float kSpinSpeed = 30;  // hundreds of pixels per second; exactly 30 still coasts

    FortunaArrow* fortunaArrow = nullptr;
    GameObject* menu = nullptr;
    GameObject* fortuneBtn = nullptr;  // first child: the ready mark
    GameObject* fortunaCanvas = nullptr;
    GameObject* wheelRotating = nullptr;  // the body the drag and the real spin turn
    ParticleSystem* fortunaLight = nullptr;
    GameObject* fortuna = nullptr;          // the holder the coast turns and Shuffle straightens
    std::vector<GameObject*> parents;       // the six sectors
    std::vector<GameObject*> prefabsIcons;  // templates named like the prizes
    std::vector<GameObject*> prefabsList;   // the copies, in template order; the order never changes
    bool isRotated = false;                 // a real spin has come to rest and awaits its award
    GameObject* toast = nullptr;            // first child: the notice text
    Vec3 screenPos{};
    Vec3 dragStartPos{};
    Vec3 dragEndPos{};
    Quat startR{};
    Quat endR{};
    float angleOffset = 0;
    float startTime = 0;      // game clock, seconds
    float differentTime = 0;  // seconds
    float fakeSpeed = 0;
    bool isRightRot = false;
    bool isDown = false;
    bool isRotatedFortunaAction = true;  // no real spin is running
    AudioSource* source = nullptr;
    AudioClip clip;  // the click

    void Fill();
    void CheckTime();
    bool MouseOverCenter();
    static bool GetRotateDirection(Quat from, Quat to);
    // A release this fast (hundreds of pixels per second) spins for real; anything slower coasts.
    static bool IsRealSpin(float releaseSpeed) { return releaseSpeed > kSpinSpeed; }
    void Rotate();
    Routine RotateAnimate();
    Routine FakeRotateAnimate();
    Routine RotateSound();
    Routine Shuffle();
    void CloseToast();
    void StopFortunaLight();
    void FortunaAction();

    // The notice of a refused spin, for what remains of the cooldown (seconds).
    static std::string CooldownText(std::int64_t remaining);

protected:
    void Start() override;
    void Update() override;

private:
    // Seconds until the stored cooldown ends (negative once past); empty when none is stored.
    std::optional<std::int64_t> Remaining() const;
    void StartShuffle();
};

}  // namespace qb
