// The bot of prize 4: switched on with its button, it keeps the character flying for a budget of 60 s
// of running time per run start. The character's colliders become triggers, so food no longer ends
// the run; in the first 3 s after the start a distance rule makes it jump, afterwards the sensor on
// its third child does (AI in Player.cpp).
#include "gameplay/GameAccess.h"
#include "gameplay/GameManager.h"
#include "gameplay/Generator.h"
#include "gameplay/Player.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace qb {
namespace {

constexpr const char* kBotOff = "Images/Fortuna/botBtn";
constexpr const char* kBotOn = "Images/Fortuna/botBtnOn";
constexpr float kJumpBelow = 0.25f;  // world units: jump when no higher than this above the item's end
constexpr float kFarAway = 1000;     // world units; nothing in the pool lies further ahead

void SetSprite(GameObject* o, const char* sprite) {
    if (auto* image = o != nullptr ? o->GetComponent<Image>() : nullptr) image->sprite = sprite;
}

}  // namespace

void GameManager::BotPress() {
    if (botTime == 0) return;
    GameObject* sensor = player != nullptr ? player->child(2) : nullptr;
    if (botPressed) {
        botPressed = false;
        SetSprite(botPlay, kBotOff);
        Hide(sensor);
        if (player != nullptr) SetPolygonTriggers(*player, false);
    } else {
        botPressed = true;
        SetSprite(botPlay, kBotOn);
        Show(sensor);
        if (player != nullptr) SetPolygonTriggers(*player, true);
    }
}

void GameManager::BotStep() {
    // The time before this frame's share is taken. In the minute's last half second no whole second is
    // left to show: the label and the button's glow go then, while the bot flies on to the end.
    std::string shown = FormatBotTime(botTime);
    const bool usedUp = shown == FormatBotTime(0);
    if (usedUp) {
        shown.clear();
        SetSprite(botPlay, kBotOff);
    }
    if (GameObject* label = botPlay != nullptr ? botPlay->child(0) : nullptr) {
        if (auto* text = label->GetComponent<Text>(); text != nullptr && text->text != shown)
            text->text = std::move(shown);
    }
    botTime -= Time().deltaTime;
    if (botTime < 0) {
        if (player != nullptr) SetPolygonTriggers(*player, false);
        botTime = 0;
        botPressed = false;
        Hide(botPlay);
        Hide(player != nullptr ? player->child(2) : nullptr);
    }
    if (!dezactivateBotDistance) CalculateDistance();
}

void GameManager::CalculateDistance() {
    if (generatorInstance == nullptr || play == nullptr || player == nullptr) return;
    const float line = play->transform().position().x;
    float best = kFarAway;
    GameObject* target = nullptr;
    // Every pooled item counts, shown or hidden; of two at the same distance the first stays.
    for (GameObject* item : generatorInstance->sausages) {
        if (item == nullptr) continue;
        const float x = item->transform().position().x;
        if (x > line && x - line < best) {
            best = x - line;
            target = item;
        }
    }
    if (target == nullptr) return;
    // An item's position is its right end.
    if (player->transform().position().y - target->transform().position().y <= kJumpBelow) {
        if (auto* p = player->GetComponent<Player>()) p->AIJump();
    }
}

}  // namespace qb
