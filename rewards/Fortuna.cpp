/*
 * Turns drags on the wheel into a coast or a real spin and keeps the cooldown that gates the real
 * one. Update turns the wheel under the pointer and measures the release; Rotate asks Remaining
 * whether a spin is due and starts RotateAnimate, which ends by setting isRotated for FortunaArrow
 * to collect. While that runs, isRotatedFortunaAction is false, which blocks both dragging and
 * closing the screen. The ready mark and the hint line are fed by Remaining too, which can itself
 * store a new cooldown.
 */
#include "rewards/Fortuna.h"

#include <cmath>
#include <cstdio>

#include "gameplay/GameAccess.h"
#include "gameplay/PreferenceKeys.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Text.h"
#include "platform/core/Log.h"
#include "rewards/StoredEnd.h"
#include "rewards/FortunaArrow.h"

namespace qb {
namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kPointerDepth = 10;  // world units before the camera, where the screen canvases lie

// An exact comparison is enough, because FortunaAction closes the screen by writing literal zeros.
bool Closed(const Transform& t) { return t.localScale() == Vec3{0, 0, 0}; }

}  // namespace

void Fortuna::Start() {
    Fill();
    CheckTime();
    // The ready mark is polled, so it can lag behind the end of the cooldown by up to two seconds.
    InvokeRepeating("CheckTime", 2, 2);
}

void Fortuna::Fill() {
    for (std::size_t i = 0; i < prefabsIcons.size() && i < parents.size(); ++i) {
        // A missing template or sector is skipped, so prefabsList can be shorter than
        // prefabsIcons; Shuffle therefore draws by the list's own size.
        if (prefabsIcons[i] == nullptr || parents[i] == nullptr) continue;
        GameObject& copy = gameObject().scene().Instantiate(*prefabsIcons[i], parents[i]);
        copy.transform().SetPosition({0, 0, 0});
        // Copy 0 stands at 30 degrees, copy 1 at 90 and copy 5 at 330. Shuffle swaps these angles
        // together with the parents.
        copy.transform().SetRotation(30 + 60 * static_cast<float>(i));
        copy.SetActive(true);
        prefabsList.push_back(&copy);
    }
    StartShuffle();
}

void Fortuna::StartShuffle() { StartRoutine(Shuffle()); }

Routine Fortuna::Shuffle() {
    co_await WaitForSeconds{0.1f};
    // A coast may have left the holder turned, so it is straightened before any angle is read
    // below.
    if (fortuna != nullptr) fortuna->transform().SetRotation(0);
    const int count = static_cast<int>(prefabsList.size());
    for (std::size_t n = 0; n < prefabsIcons.size() && count > 0; ++n) {
        GameObject* a = prefabsList[static_cast<std::size_t>(engine().random().Range(0, count))];
        GameObject* b = prefabsList[static_cast<std::size_t>(engine().random().Range(0, count))];
        // The parent and angle of a are saved first, since the next two calls overwrite them.
        // Drawing the same copy twice changes nothing.
        Transform* parentA = a->transform().parent();
        const float rotationA = a->transform().rotation();
        a->transform().SetParent(b->transform().parent(), true);
        a->transform().SetRotation(b->transform().rotation());
        b->transform().SetParent(parentA, true);
        b->transform().SetRotation(rotationA);
    }
    for (GameObject* icon : prefabsList) {
        // Fill put the copies at the world origin and the swaps change only parent and angle, so
        // each copy is now brought to the origin of the sector it ended up in.
        icon->transform().SetLocalPosition({0, 0, 0});
        icon->transform().SetLocalScale({1, 1, 0});
    }
}

std::optional<std::int64_t> Fortuna::Remaining() const {
    PreferenceStore& prefs = Prefs(*this);
    const std::int64_t now = engine().clock().NowSeconds();
    const EndReading end = ReadEnd(prefs, kWheelCooldownEnd, now);
    switch (end.state) {
        case EndReading::State::Nothing: return std::nullopt;
        case EndReading::State::At: return end.at - now;
        case EndReading::State::Unreadable: break;
    }
    // A stored end that does not read gives no spin: a whole cooldown runs from now instead.
    Log("The wheel's stored cooldown end does not read (\"" + prefs.GetString(keys::kOpenTime) + "\", \"" +
        prefs.GetString(keys::kOpenDateTime) + "\"): a new 24-hour cooldown starts now");
    // Without this write the next call would meet the same unreadable text and start the full day
    // over again, so the cooldown would never run down.
    WriteEnd(prefs, kWheelCooldownEnd, now + kWheelCooldownSeconds);
    return kWheelCooldownSeconds;
}

void Fortuna::CheckTime() {
    if (!Shown(menu) || fortuneBtn == nullptr) return;
    const auto remaining = Remaining();
    // Exactly 0 still counts as waiting, as in Rotate and HintText, so mark, hint and refusal
    // agree: an end at second 100 frees the wheel at second 101.
    const bool ready = !remaining || *remaining < 0;
    GameObject* mark = fortuneBtn->child(0);
    if (ready) {
        Show(mark);
    } else {
        Hide(mark);
    }
}

bool Fortuna::MouseOverCenter() {
    Camera* camera = Camera::Main(gameObject().scene());
    auto* physics = engine().Service<PhysicsWorld>();
    if (camera == nullptr || physics == nullptr) return false;
    const Vec2 screen = engine().input().mousePosition();
    const Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, kPointerDepth});
    Collider2D* hit = physics->OverlapPoint(world.xy());
    // The wheel is recognised by its object name, so the object that carries its collider must
    // keep this one.
    return hit != nullptr && hit->gameObject().name() == "WheelRotating";
}

float Fortuna::ReleaseSpeed(float pixels, float seconds, float scale) {
    // 50 pixels at scale 0.5 are 100 layout units; in 0.02 seconds that is 5000 per second, so the
    // result is 50 and the wheel spins for real. The seconds must not be zero, which Update checks
    // before the call.
    return pixels / (scale > 0 ? scale : 1) / seconds / 100;
}

float Fortuna::CanvasScale() const {
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    return canvas != nullptr ? canvas->scaleFactor() : 1.0f;
}

std::string Fortuna::HintText(std::optional<std::int64_t> remaining) {
    if (!remaining || *remaining < 0) return "Flick the wheel hard to spin it!";
    char buffer[48];
    // Hours are not padded: 3725 seconds read "1:02:05".
    std::snprintf(buffer, sizeof buffer, "Next spin in %lld:%02lld:%02lld", static_cast<long long>(*remaining / 3600),
                  static_cast<long long>(*remaining % 3600 / 60), static_cast<long long>(*remaining % 60));
    return buffer;
}

void Fortuna::RefreshHint() {
    if (hint == nullptr) return;
    // Assigned only when it changes: the line redraws once a second while the cooldown runs.
    const std::string shown = HintText(Remaining());
    if (hint->text != shown) hint->text = shown;
}

void Fortuna::Update() {
    if (Closed(transform())) return;
    // Rotate stores the new cooldown as the spin begins; without this condition the hint would
    // count down while the wheel still turns.
    if (isRotatedFortunaAction) RefreshHint();
    if (fortunaArrow != nullptr && Shown(fortunaArrow->youWinPanel)) return;
    if (!isRotatedFortunaAction || wheelRotating == nullptr) return;
    // Only the grab has to hit the wheel. Once isDown is set, the drag goes on when the pointer
    // slips off it.
    if (!isDown && !MouseOverCenter()) return;
    Camera* camera = Camera::Main(gameObject().scene());
    if (camera == nullptr) return;
    const Input& input = engine().input();
    const Vec2 pointer = input.mousePosition();
    Transform& wheel = wheelRotating->transform();

    if (input.GetMouseButtonDown()) {
        screenPos = camera->WorldToScreenPoint(wheel.position());
        const Vec2 d = pointer - screenPos.xy();
        const Vec2 r = qb::Rotate({1, 0}, wheel.rotation());
        // Keeps the wheel from jumping to the pointer when grabbed: with the wheel at 30 degrees
        // and the pointer at 100 the offset is -70, and moving the pointer to 110 turns the wheel
        // to 40.
        angleOffset = (std::atan2(r.y, r.x) - std::atan2(d.y, d.x)) * kRadToDeg;
        isDown = true;
    }
    if (input.GetMouseButton() && isDown) {
        const Vec2 d = pointer - screenPos.xy();
        wheel.SetRotation(std::atan2(d.y, d.x) * kRadToDeg + angleOffset);
        endR = wheel.quat();
        // Compares with the previous held frame, so startR may be overwritten only afterwards.
        // Position and time are renewed in every held frame too, which makes the release speed
        // that of the last stretch and not of the whole drag.
        isRightRot = GetRotateDirection(startR, endR);
        startR = wheel.quat();
        dragStartPos = {pointer, 0};
        startTime = static_cast<float>(Time().time);
    }
    if (input.GetMouseButtonUp()) {
        dragEndPos = {pointer, 0};
        const float distance = (dragEndPos.xy() - dragStartPos.xy()).Length();
        differentTime = static_cast<float>(Time().time) - startTime;
        // No time passes when the release shares a frame with the last held position; that would
        // divide by zero, so such a release starts nothing.
        if (differentTime != 0) {
            // Measured on the canvas, so that a small window takes the same flick as a phone.
            fakeSpeed = ReleaseSpeed(distance, differentTime, CanvasScale());
            if (IsRealSpin(fakeSpeed)) {
                Rotate();
            } else {
                // An earlier coast is ended first, since two at once would both turn the holder. A
                // real spin is not cut short here, because Update returns earlier while one runs.
                StopAllRoutines();
                StartRoutine(FakeRotateAnimate());
            }
        }
        isDown = false;
    }
}

bool Fortuna::GetRotateDirection(Quat from, Quat to) {
    const float a = from.Degrees();
    const float b = to.Degrees();
    float increase = 0, decrease = 0;
    if (a <= b) {
        increase = b - a;
        decrease = a + (360 - b);
    } else {
        increase = 360 - a + b;
        decrease = a - b;
    }
    // The shorter way round decides: from 350 to 10 degrees is 20 up or 340 down, so the turn is
    // counter-clockwise. No movement and an exact half turn count as counter-clockwise too.
    return increase <= decrease;
}

std::string Fortuna::CooldownText(std::int64_t remaining) {
    // A cooldown never lies more than a day ahead: exactly a day left (the spin's own second, or a
    // clock just set back) reads "24 hours", not "0 hours".
    const std::int64_t inDay = remaining > kWheelCooldownSeconds ? remaining % 86400 : remaining;
    return "The wheel can only be rotated after \n<color=#33BEF2><size=40>" + std::to_string(inDay / 3600) + " hours " +
           std::to_string(inDay % 3600 / 60) + " minutes " + std::to_string(inDay % 60) + " seconds</size></color>";
}

void Fortuna::Rotate() {
    const auto remaining = Remaining();
    if (remaining && *remaining >= 0) {
        // While the notice is up, another try leaves its text and its closing time as they are.
        if (Shown(toast)) return;
        Show(toast);
        GameObject* line = toast != nullptr ? toast->child(0) : nullptr;
        if (auto* text = line != nullptr ? line->GetComponent<Text>() : nullptr) text->text = CooldownText(*remaining);
        Invoke("CloseToast", 2);
        return;
    }
    StartRoutine(RotateAnimate());
    // The last prize's panel goes while the wheel spins; the next win brings it back.
    if (fortunaArrow != nullptr) Hide(fortunaArrow->winPanel);
    if (fortunaLight != nullptr) fortunaLight->Play();
    Invoke("StopFortunaLight", 3);
    // The very first spin of an installation leaves no cooldown; every later one starts 24 hours.
    const std::int64_t now = engine().clock().NowSeconds();
    // A first spin stores the present second as its end, so the next spin is due one second later;
    // that one finds a stored end and starts the full day. Writing at the start means that a spin
    // counts even if the player leaves before it stops.
    WriteEnd(Prefs(*this), kWheelCooldownEnd, remaining ? now + kWheelCooldownSeconds : now);
}

Routine Fortuna::RotateAnimate() {
    isRotatedFortunaAction = false;
    StartRoutine(RotateSound());
    float speed = 1;
    const float side = isRightRot ? 1.0f : -1.0f;
    float t = 5;
    for (;;) {
        if (wheelRotating != nullptr) {
            Transform& wheel = wheelRotating->transform();
            const float k = static_cast<float>(engine().random().Range(8, 15));
            wheel.SetLocalRotation(wheel.localRotation() + side * t * k);
        }
        // The values 0.2, 0.04, 0.008 and so on add up to only 0.25, so t falls from 5 mostly with
        // the clock and the spin lasts about 4.75 seconds.
        speed -= speed / 1.25f;
        co_await NextFrame{};
        t -= Time().deltaTime + speed;
        // Tested before the next turn, so a negative t never pushes the wheel backwards.
        if (t < 0) {
            isRotated = true;
            isRotatedFortunaAction = true;
            co_return;
        }
    }
}

Routine Fortuna::FakeRotateAnimate() {
    float speed = 1;
    const float side = isRightRot ? 1.0f : -1.0f;
    float t = 3;
    for (;;) {
        if (fortuna != nullptr) {
            Transform& holder = fortuna->transform();
            // Turns the holder and leaves isRotated alone, so a coast never brings a prize. At a
            // fakeSpeed of 20 the first step is 6 degrees.
            holder.SetLocalRotation(holder.localRotation() + side * t * (fakeSpeed / 10));
        }
        // The halves add up to 1, so a coast lasts about 2 seconds of its 3.
        speed -= speed * 0.5f;
        co_await NextFrame{};
        t -= Time().deltaTime + speed;
        if (t < 0) co_return;
    }
}

Routine Fortuna::RotateSound() {
    float gap = 0.01f;
    float t = 0;
    for (;;) {
        if (PrefInt(*this, keys::kSoundStatus) == 0 && source != nullptr) source->PlayOneShot(clip);
        gap += Time().deltaTime / 5;
        co_await WaitForSeconds{gap};
        // Adds one frame per click and not the whole gap: at 60 frames per second that makes about
        // 48 clicks, while the gap grows from 0.01 to about 0.17 seconds.
        t += Time().deltaTime;
        if (t >= 0.8f) co_return;
    }
}

void Fortuna::CloseToast() { Hide(toast); }

void Fortuna::StopFortunaLight() {
    if (fortunaLight != nullptr) fortunaLight->Stop();
}

void Fortuna::FortunaAction() {
    if (fortunaCanvas == nullptr) return;
    Transform& screen = fortunaCanvas->transform();
    if (Closed(screen)) {
        screen.SetLocalScale({1, 1, 1});
    } else if (isRotatedFortunaAction) {
        screen.SetLocalScale({0, 0, 0});
        // Runs only on closing, so the icons change places while the screen is scaled to nothing.
        StartShuffle();
    }
}

}  // namespace qb
