#pragma once
// The fortune wheel screen. The player grabs the wheel and turns it; a fast flick (over 3000 layout
// units of the wheel's canvas per second in the drag's last frame, which is 3000 pixels on the
// 1080x1920 phone and the same flick on any other screen) spins it for real once per cooldown, and the pointer
// (FortunaArrow) awards the sector it comes to rest on; a slow release only lets it coast. The
// cooldown end is kept in "openTime" and "openDateTime" (StoredEnd.h); a refused spin shows a notice; the home screen's wheel button
// carries a ready mark, and while a spin is not due the screen's hint line says when the next one is.
// The icons are shuffled over the sectors at start and whenever the screen closes.
//
// Spaces: pointer positions are screen pixels (lower-left origin); release speeds are layout units of
// the wheel's canvas; angles are degrees about the view axis, counter-clockwise; the screen is open
// when this object's local scale is (1, 1, 1).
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
class Text;

class Fortuna : public Component {
public:
    static constexpr float kSpinSpeed = 30;  // hundreds of layout units per second; exactly 30 still coasts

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
    float fakeSpeed = 0;      // hundreds of layout units per second
    bool isRightRot = false;
    bool isDown = false;
    bool isRotatedFortunaAction = true;  // no real spin is running
    AudioSource* source = nullptr;
    AudioClip clip;        // the click
    Text* hint = nullptr;  // the line under the title: how to spin, or when the next spin is due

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
    // The hint line: how to spin when a spin is due (no cooldown left), else "Next spin in 21:35:10".
    static std::string HintText(std::optional<std::int64_t> remaining);
    // Hundreds of layout units per second for a release `pixels` long, `seconds` after the last held
    // frame, on a canvas of `scale` pixels per layout unit.
    static float ReleaseSpeed(float pixels, float seconds, float scale);

protected:
    void Start() override;
    void Update() override;

private:
    // Seconds until the stored cooldown ends (negative once past); empty when none is stored.
    std::optional<std::int64_t> Remaining() const;
    void StartShuffle();
    void RefreshHint();
    float CanvasScale() const;
};

}  // namespace qb
