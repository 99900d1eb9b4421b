#pragma once
// Scenario tests of the rewards: the wheel screen, the prizes, the collection badge and the bot, on
// the real scene. The test screen is 270x480 pixels, a quarter of the layout's 1080x1920.
#include "tests/support/GameScenario.h"

#include "gameplay/PreferenceKeys.h"
#include "platform/core/Clock.h"
#include "platform/ui/Text.h"
#include "rewards/Fortuna.h"
#include "rewards/FortunaArrow.h"
#include "rewards/Probability.h"

namespace qb::test {

class RewardScenario : public GameScenario {
protected:
    static constexpr float kWheelX = 135;  // screen pixels: the wheel's centre on the test screen
    static constexpr float kWheelY = 262.5f;

    Fortuna& wheel() { return ComponentAt<Fortuna>("Wheel/FortunaScreen"); }
    FortunaArrow& arrow() { return ComponentAt<FortunaArrow>("Wheel/FortunaScreen/Arrow"); }
    Probability& probability() { return ComponentAt<Probability>("GameManager"); }
    GameObject& sector(int i) { return Object("Wheel/FortunaScreen/Fortuna/WheelRotating/Sector" + std::to_string(i)); }
    std::string Text(const std::string& path) { return Object(path).GetComponent<qb::Text>()->text; }

    // Starts the game at a fixed local time, so that every date the rewards store is known, and
    // waits for the wheel's first shuffle (0.1 s after the start).
    void BootAt(const std::string& when) {
        Boot();
        Run("clock = " + when);
        Frames(9);
    }
    void OpenWheel() {
        wheel().FortunaAction();
        Frames(2);
        ASSERT_EQ(Object("Wheel/FortunaScreen").transform().localScale(), (Vec3{1, 1, 1}));
    }
    // Grabs the wheel beside its centre, drags it a little and lets go `release` pixels further on:
    // the release speed is measured over that last frame, in layout units (80 pixels of the quarter-size
    // test screen in 1/60 s is 320 layout units, 192 hundred per second).
    void Flick(float release = 80) {
        auto at = [](float x, float y) { return std::to_string(x) + " " + std::to_string(y); };
        Run("down " + at(kWheelX + 20, kWheelY) + "\nframes 1\nmove " + at(kWheelX + 20, kWheelY + 15) +
            "\nframes 1\nup " + at(kWheelX + 20 - release * 0.6f, kWheelY + 15 + release * 0.8f) + "\nframes 1\n");
    }
    // A flick that spins, then the wait until the wheel has come to rest and the pointer has awarded.
    void SpinToRest() {
        Flick();
        for (int i = 0; i < 600 && !wheel().isRotatedFortunaAction; ++i) Frames(1);
        Frames(3);
    }
    // The sector that holds a prize's icon now (the icons are shuffled).
    int SectorOf(int prize) {
        for (int i = 0; i < 6; ++i) {
            if (sector(i).child(0)->name() == arrow().names[static_cast<std::size_t>(prize)]) return i;
        }
        ADD_FAILURE() << "no sector holds prize " << prize;
        return 0;
    }
    // Brings the wheel to rest with the prize's sector under the pointer, as the end of a real spin.
    void WinPrize(int prize) {
        if (Object("Wheel/FortunaScreen").transform().localScale() == Vec3{0, 0, 0}) OpenWheel();
        Object("Wheel/FortunaScreen/Fortuna").transform().SetLocalRotation(0);
        Object("Wheel/FortunaScreen/Fortuna/WheelRotating")
            .transform()
            .SetLocalRotation(-30.0f - 60.0f * static_cast<float>(SectorOf(prize)));
        wheel().isRotated = true;
        Frames(3);
        ASSERT_FALSE(wheel().isRotated) << "the pointer took the spin";
    }
    std::string Now() { return Clock::Format(engine().clock().Now()); }
};

}  // namespace qb::test
