/*
 * Awards the sector under the pointer after a real spin and runs the countdown of the prize. Award
 * waits for isRotated from Fortuna, finds the sector's icon among the names and stores the prize
 * number and its end; LoadPrize then reads both back and fills the panels, the same path OnEnable
 * takes for a prize won earlier. Update works out leftTime from winTime in each frame and clears
 * the stored prize once the time is up.
 */
#include "rewards/FortunaArrow.h"

#include <cmath>
#include <cstdio>

#include "gameplay/GameAccess.h"
#include "gameplay/Generator.h"
#include "gameplay/PreferenceKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/StoredEnd.h"
#include "rewards/Fortuna.h"

namespace qb {
namespace {

constexpr Vec3 kGiftInset{0.15f, 0.15f, 0.15f};  // the gift starts a little smaller than the sector

Image* ChildImage(const GameObject* o) {
    // A missing object, a missing child and a child without an image all give null, so callers
    // test one result.
    GameObject* first = o != nullptr ? o->child(0) : nullptr;
    return first != nullptr ? first->GetComponent<Image>() : nullptr;
}

}  // namespace

std::string FortunaArrow::PanelText(const std::string& iconName) {
    std::string text = "• " + iconName;
    constexpr std::string_view kClone = "(Clone)";
    // "Star(Clone)" becomes "• Star •"; a name without the suffix keeps just the leading bullet.
    for (std::size_t at = text.find(kClone); at != std::string::npos; at = text.find(kClone, at + 2))
        text.replace(at, kClone.size(), " •");
    return text;
}

std::string FortunaArrow::LeftTimeText(double seconds) {
    // Rounds down, so 10799.6 seconds read 02:59:59.
    const auto whole = static_cast<long long>(std::floor(seconds));
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "<b>%02lld:%02lld:%02lld</b>", whole % 86400 / 3600, whole % 3600 / 60,
                  whole % 60);
    return buffer;
}

void FortunaArrow::OnEnable() { LoadPrize(); }

void FortunaArrow::LoadPrize() {
    PreferenceStore& prefs = Prefs(*this);
    const int p = prefs.GetInt(keys::kWinIndex);
    if (p == -1) return;
    // Only the six prize numbers have a name; any other stored number is left to expire.
    if (p >= 0 && static_cast<std::size_t>(p) < names.size()) {
        Show(winPanel);
        if (winTxt != nullptr) winTxt->text = PanelText(names[static_cast<std::size_t>(p)]);
        Show(homePrize);
        if (homePrizeIcon != nullptr) homePrizeIcon->sprite = "Images/Fortuna/Prize" + std::to_string(p);
    }
    const std::int64_t now = engine().clock().NowSeconds();
    currentTime = engine().clock().NowExact();
    // A text that does not read leaves the end where it was: at first the earliest time, so it expires.
    if (const EndReading end = ReadEnd(prefs, kPrizeEnd, now); end.state == EndReading::State::At)
        winTime = static_cast<double>(end.at);
}

// Reported for as long as the overlap lasts, so a wheel that stops with the pointer already inside
// a sector is still awarded; the moment of entry would come too early.
void FortunaArrow::OnTriggerStay2D(Collider2D& other) { Award(other.gameObject()); }

void FortunaArrow::Award(GameObject& sector) {
    if (fortuna == nullptr || !fortuna->isRotated) return;
    fortuna->isRotated = false;  // only the first overlap after a spin counts
    PreferenceStore& prefs = Prefs(*this);
    if (prefs.GetInt(keys::kSoundStatus) == 0 && source != nullptr) source->PlayOneShot(rotEnd);
    GameObject* icon = sector.child(0);
    // The flag is already cleared here, so a sector without an icon, or with a name not in the
    // list, uses up the spin without a prize.
    if (icon == nullptr) return;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (icon->name() != names[i]) continue;
        Show(winPanel);
        if (winTxt != nullptr) winTxt->text = PanelText(names[i]);
        // The end is kept in whole seconds: the fraction of the win's second is dropped.
        const auto end = static_cast<std::int64_t>(std::floor(currentTime)) + kPrizeSeconds;
        // Number and end must both be stored before LoadPrize runs, since it takes winTime and the
        // home screen's icon from the store.
        prefs.SetInt(keys::kWinIndex, static_cast<int>(i));
        WriteEnd(prefs, kPrizeEnd, end);
        if (generator != nullptr && i == keys::kPrizeNewFood) generator->random = 3;
        if (generator != nullptr && i == keys::kPrizeNewBackground && generator->background != nullptr)
            generator->background->sprite = "Images/Background/" + std::to_string(engine().random().Range(1, 4));
        LoadPrize();
        Show(youWinPanel);
        if (youWinGift != nullptr) {
            GameObject& gift = youWinGift->gameObject();
            // The gift starts in the sector's place, angle and size, and GiftAnimate moves it on
            // from wherever it stands, so the pose has to be set before the routine starts.
            gift.transform().SetPosition(sector.transform().position());
            gift.transform().SetRotation(sector.transform().rotation());
            gift.transform().SetLocalScale(sector.transform().localScale() - kGiftInset);
            if (RectTransform* rt = gift.rectTransform()) rt->SetPivot({0.5f, 0});
            // The previous animation left both images faded out, so they need their full colour
            // back.
            youWinGift->color = Color{1, 1, 1, 1};
            Image* wonIcon = ChildImage(&gift);
            if (wonIcon != nullptr) wonIcon->color = Color{1, 1, 1, 1};
            gift.SetActive(true);
            if (Image* sectorIcon = ChildImage(&sector); wonIcon != nullptr && sectorIcon != nullptr)
                wonIcon->sprite = sectorIcon->sprite;
            StartRoutine(GiftAnimate(&sector));
        }
        // Matches the length of GiftAnimate: 1 second out, 1.5 seconds of rest and 1 second back.
        // Change them together, or the gift vanishes too early or lingers. Until then the open
        // panel also keeps Fortuna from taking a new drag.
        Invoke("Dezactivate", 3.5f);
        return;
    }
}

Routine FortunaArrow::GiftAnimate(GameObject* sector) {
    Transform& gift = youWinGift->gameObject().transform();
    RectTransform* rt = youWinGift->gameObject().rectTransform();
    // Blends from the current pose, not from the starting one, so the steps build on each other:
    // from 100 towards 0, t = 0.1 gives 90 and t = 0.2 then gives 72. By the end of a loop almost
    // nothing of the distance is left.
    auto pose = [&](Vec3 position, float degrees, Vec2 scale, Vec2 pivot, float t) {
        const Vec3 p = gift.position();
        gift.SetPosition({Lerp(p.x, position.x, t), Lerp(p.y, position.y, t), Lerp(p.z, position.z, t)});
        gift.SetRotation(Quat::Slerp(gift.quat(), Quat::FromDegrees(degrees), t).Degrees());
        const Vec3 s = gift.localScale();
        gift.SetLocalScale({Lerp(s.x, scale.x, t), Lerp(s.y, scale.y, t), 0});
        if (rt != nullptr) {
            const Vec2 v = rt->pivot();
            rt->SetPivot({Lerp(v.x, pivot.x, t), Lerp(v.y, pivot.y, t)});
        }
    };
    for (float t = 0; t < 1; t += Time().deltaTime) {
        pose({0, 0, 0}, 0, {1.5f, 1.5f}, {0.5f, 0.5f}, t);
        co_await NextFrame{};
    }
    co_await WaitForSeconds{1.5f};
    Image* wonIcon = ChildImage(&youWinGift->gameObject());
    auto fade = [](Color c, float t) {
        return Color{Lerp(c.r, 0, t), Lerp(c.g, 0, t), Lerp(c.b, 0, t), Lerp(c.a, 0, t)};
    };
    for (float t = 0; t < 1; t += Time().deltaTime) {
        // Read anew in each frame, so the gift finds its sector even if that has moved.
        const Transform& home = sector->transform();
        const Vec3 back = home.localScale() - kGiftInset;
        pose(home.position(), home.rotation(), back.xy(), {0.5f, 0}, t);
        youWinGift->color = fade(youWinGift->color, t);
        // Fades the gift's already faded colour once more, so the icon runs ahead: from 1 at t =
        // 0.5 the gift has 0.5 and the icon 0.25.
        if (wonIcon != nullptr) wonIcon->color = fade(youWinGift->color, t);
        co_await NextFrame{};
    }
}

void FortunaArrow::Dezactivate() {
    Hide(youWinPanel);
    if (youWinGift != nullptr) youWinGift->gameObject().SetActive(false);
}

void FortunaArrow::Update() {
    currentTime = engine().clock().NowExact();
    leftTime = winTime - currentTime;
    if (leftTime <= 0) {
        if (index == -1) return;
        // Rewritten only when the store holds something else: this runs in every frame without a prize.
        PreferenceStore& prefs = Prefs(*this);
        // LoadPrize takes -1 for no prize, so enabling this object again does not bring the panels
        // back.
        if (prefs.GetInt(keys::kWinIndex) != -1) prefs.SetInt(keys::kWinIndex, -1);
        ClearEnd(prefs, kPrizeEnd);
        Hide(winPanel);
        Hide(homePrize);
        return;
    }
    // The clock went back: the prize keeps running, for no more than its three hours from now.
    if (leftTime > static_cast<double>(kPrizeSeconds)) {
        // A fresh win does not get here: its end is the whole second plus 10800, so at most 10800
        // seconds are left. winTime has to take the corrected end, or the next frame would start
        // from the old one.
        const auto now = static_cast<std::int64_t>(std::floor(currentTime));
        winTime = static_cast<double>(KeepWithinSpan(Prefs(*this), kPrizeEnd, static_cast<std::int64_t>(winTime), now));
        leftTime = winTime - currentTime;
    }
    // Short enough to stay inside the string's own buffer; assigned only when it changes.
    const auto show = [this](Text* line) {
        const std::string shown = LeftTimeText(leftTime);
        if (line->text != shown) line->text = shown;
    };
    // The two lines are checked separately, and one that is not on view is left alone; it catches
    // up in the first frame it shows again.
    if (homeLeftTimeTxt != nullptr && homeLeftTimeTxt->gameObject().activeInHierarchy()) show(homeLeftTimeTxt);
    if (fortuna == nullptr || fortuna->transform().localScale() == Vec3{0, 0, 0} || leftTimeTxt == nullptr) return;
    show(leftTimeTxt);
}

}  // namespace qb
