#include "gameplay/Generator.h"

#include <cmath>

#include "gameplay/GameAccess.h"
#include "platform/core/Scene.h"
#include "gameplay/GameManager.h"
#include "gameplay/PreferenceKeys.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Image.h"

namespace qb {
namespace {

constexpr float kMaxSpeed = 2.5f;
constexpr float kSpeedStep = 0.0001f;     // per playing frame of 1/60 s; longer frames gain more
constexpr float kStepFrame = 1.0f / 60;   // seconds: the frame the step is counted for
constexpr float kScrollPerSecond = 2;     // world units at speed 1
constexpr float kRecycleX = -5;           // world x left of which an item may be reused
constexpr float kExtendX = 10;            // the chain grows while its end is left of this
constexpr float kChainBand = 125;         // layout units; beyond it the chain turns back
constexpr int kMaxAngle = 30;             // degrees per item
constexpr Vec2 kColliderOffset{-115, 0};  // layout units: the capsule's centre from the right end

}  // namespace

Color32 Generator::Pastel(Color32 tint) {
    // The sky keeps its light: the tint is laid over it softened by white.
    const auto soften = [](std::uint8_t c) {
        return static_cast<std::uint8_t>(std::lround(255 * kPastelWhite + c * (1 - kPastelWhite)));
    };
    return {soften(tint.r), soften(tint.g), soften(tint.b), tint.a};
}

const char* Generator::KindName(int kind) {
    static constexpr const char* kNames[] = {"Sausage", "Confet", "Confet2", "Carrot", "HotDog", "IceCream"};
    return kind >= 0 && kind < 6 ? kNames[kind] : "";
}

void Generator::Start() {
    gameManager = GetComponent<GameManager>();
    thisGenerator = generator != nullptr ? &generator->transform() : nullptr;
    particle1PS = particle1 != nullptr ? particle1->GetComponent<ParticleSystem>() : nullptr;
    particle2PS = particle2 != nullptr ? particle2->GetComponent<ParticleSystem>() : nullptr;
}

void Generator::Update() {
    if (gameManager != nullptr && gameManager->paused) return;  // a paused run gains no speed
    if (gameManager != nullptr && gameManager->gameStatus == GameManager::kPlaying) {
        if (speed >= kMaxSpeed) return;  // at full speed the food kind and particles stay as they are
        // Counted by the frame time, so that every refresh rate speeds up alike (60 frames a second
        // gain exactly one step a frame); a character still waiting for its first tap gains nothing.
        if (!gameManager->WaitingForFirstTap()) speed += kSpeedStep * (Time().deltaTime / kStepFrame);
    }
    timer -= Time().deltaTime;
    if (Time().frameCount % 200 != 0 || timer > 0) return;
    timer = 5;
    ChangeKindAndParticles();
}

void Generator::ChangeKindAndParticles() {
    const int winIndex = PrefInt(*this, keys::kWinIndex);
    const int limit = winIndex == keys::kPrizeNewFood ? 5 : 2;
    random = random < limit ? random + 1 : 0;

    const int r = engine().random().Range(0, 100);
    randomParticle = r;
    if (r < 70) {
        if (particle1PS != nullptr && particle1PS->isStopped()) {
            const int n = winIndex == keys::kPrizeNewParticles ? engine().random().Range(1, 4) : 1;
            particle1PS->material.SetMainTexture("Images/Fortuna/Particle" + std::to_string(n));
            particle1PS->Play();
        }
        if (particle2PS != nullptr && particle2PS->isPlaying()) particle2PS->Stop();
    } else {
        if (particle1PS != nullptr && particle1PS->isPlaying()) particle1PS->Stop();
        if (particle2PS != nullptr && particle2PS->isStopped()) particle2PS->Play();
    }
}

void Generator::LateUpdate() {
    if (gameManager == nullptr || gameManager->gameStatus != GameManager::kPlaying || thisGenerator == nullptr) return;
    thisGenerator->Translate(Vec3{-1, 0, 0} * (Time().deltaTime * kScrollPerSecond * speed), Space::Self);
}

void Generator::Play() {
    speed = 1;
    SwitchCollidersOn();
}

void Generator::SwitchCollidersOn() {
    for (GameObject* item : sausages) {
        if (item == nullptr) continue;
        if (auto* capsule = item->GetComponent<CapsuleCollider2D>(); capsule != nullptr && !capsule->enabled())
            capsule->SetEnabled(true);
    }
}

void Generator::Stop() { CancelInvoke(); }

void Generator::Generate() {
    for (GameObject* item : sausages) {
        if (item != nullptr && item->activeSelf() && item->transform().position().x < kRecycleX) item->SetActive(false);
    }
    const char* kind = KindName(random);
    for (GameObject* item : sausages) {
        if (item != nullptr && item->transform().position().x < kRecycleX && item->name() == kind) {
            SetPos(*item);
            return;
        }
    }
}

void Generator::SetPos(GameObject& item) {
    RectTransform* rt = item.rectTransform();
    if (rt == nullptr || lastSausage == nullptr) return;
    rt->SetPivot({0, 0.5f});
    const Vec3 end = lastSausage->transform().localPosition();
    rt->SetLocalPosition({end.x, end.y, 0});

    minY = end.y < -kChainBand ? 0 : -kMaxAngle;
    maxY = end.y > kChainBand ? 0 : kMaxAngle;
    const int angle = engine().random().Range(minY, maxY);
    rt->SetRotation(static_cast<float>(angle));

    // Move the pivot to the right end without moving the item: the pivot change, scaled by the
    // rectangle's size and turned by the item's rotation, is taken off the local position.
    const Vec2 oldPivot = rt->pivot();
    const Vec2 size = rt->rect().Size();
    const Vec2 delta = Rotate((oldPivot - _newPivot).Scale(size), rt->rotation());
    _deltaPosition = {delta.x, delta.y, 0};
    rt->SetPivot(_newPivot);
    rt->SetLocalPosition(rt->localPosition() - _deltaPosition);

    if (auto* capsule = item.GetComponent<CapsuleCollider2D>()) capsule->SetOffset(kColliderOffset);
    lastSausage = &item;
    item.SetActive(true);
    ++sausageCount;
    if (sausageCount % 30 == 0) StartRoutine(ChangeBackground());
}

Routine Generator::ChangeBackground() {
    _rand = _rand > 4 ? 0 : _rand + 1;
    if (background == nullptr) co_return;
    const Color32 target = Pastel(colors[static_cast<std::size_t>(_rand) % colors.size()]);
    float t = 0;
    background->color = Color32::Lerp(Color32::FromColor(background->color), target, t).ToColor();
    co_await NextFrame{};
    for (;;) {
        t += 2 * Time().deltaTime;
        if (t >= 1) co_return;  // no final assignment: the repeated blend has all but reached the tint
        background->color = Color32::Lerp(Color32::FromColor(background->color), target, t).ToColor();
        co_await NextFrame{};
    }
}

void GeneratePanel::Start() {
    if (GameObject* manager = gameObject().scene().Find("GameManager")) generator = manager->GetComponent<Generator>();
}

void GeneratePanel::OnTriggerEnter2D(Collider2D&) {
    if (generator == nullptr || generator->lastSausage == nullptr) return;
    if (generator->lastSausage->transform().position().x < kExtendX) generator->Generate();
}

}  // namespace qb
