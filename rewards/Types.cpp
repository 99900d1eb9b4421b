// The reward component types as scene data, buttons, delayed calls and the console see them.
#include "rewards/Types.h"

#include "platform/anim/ParticleSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "gameplay/Generator.h"
#include "gameplay/GameManager.h"
#include "gameplay/Score.h"
#include "rewards/Fortuna.h"
#include "rewards/FortunaArrow.h"
#include "rewards/Probability.h"

namespace qb {

// Binds text names to members and methods. The strings are the contract: StomAction's
// Invoke("Close", 2.5f) relies on the name given to Probability::Close below, so a renamed string
// has to change together with whatever uses it, while a renamed C++ member only needs its pointer
// changed here.
void RegisterRewardsTypes() {
    Registry& r = Registry::Get();
    // `startR` and `endR` go through a getter and a setter since they are held as Quat. Writing 90
    // to either replaces the whole rotation with Quat::FromDegrees(90) rather than turning the
    // present one further.
    r.Add<Fortuna>("Fortuna")
        .Field("fortunaArrow", &Fortuna::fortunaArrow)
        .Field("menu", &Fortuna::menu)
        .Field("fortuneBtn", &Fortuna::fortuneBtn)
        .Field("fortunaCanvas", &Fortuna::fortunaCanvas)
        .Field("wheelRotating", &Fortuna::wheelRotating)
        .Field("fortunaLight", &Fortuna::fortunaLight)
        .Field("fortuna", &Fortuna::fortuna)
        .Field("parents", &Fortuna::parents)
        .Field("prefabsIcons", &Fortuna::prefabsIcons)
        .Field("prefabsList", &Fortuna::prefabsList)
        .Field("isRotated", &Fortuna::isRotated)
        .Field("toast", &Fortuna::toast)
        .Field("screenPos", &Fortuna::screenPos)
        .Field("dragStartPos", &Fortuna::dragStartPos)
        .Field("dragEndPos", &Fortuna::dragEndPos)
        // The rotations as the console shows them: degrees about the view axis.
        .Property<float>(
            "startR", [](const Fortuna& c) { return c.startR.Degrees(); },
            [](Fortuna& c, float degrees) { c.startR = Quat::FromDegrees(degrees); })
        .Property<float>(
            "endR", [](const Fortuna& c) { return c.endR.Degrees(); },
            [](Fortuna& c, float degrees) { c.endR = Quat::FromDegrees(degrees); })
        .Field("angleOffset", &Fortuna::angleOffset)
        .Field("startTime", &Fortuna::startTime)
        .Field("differentTime", &Fortuna::differentTime)
        .Field("fakeSpeed", &Fortuna::fakeSpeed)
        .Field("isRightRot", &Fortuna::isRightRot)
        .Field("isDown", &Fortuna::isDown)
        .Field("isRotatedFortunaAction", &Fortuna::isRotatedFortunaAction)
        .Field("source", &Fortuna::source)
        .Field("clip", &Fortuna::clip)
        .Field("hint", &Fortuna::hint)
        .Op("Fill", &Fortuna::Fill)
        .Op("CheckTime", &Fortuna::CheckTime)
        .Op("Rotate", &Fortuna::Rotate)
        .Op("CloseToast", &Fortuna::CloseToast)
        .Op("StopFortunaLight", &Fortuna::StopFortunaLight)
        .Op("FortunaAction", &Fortuna::FortunaAction);
    // `leftTime` is a double shown as a float, which still resolves about a thousandth of a second
    // at the prize's 10,800 seconds. `winTime` and `currentTime` are not registered; a float near
    // 1.7 billion seconds would move in steps of 128. Award and GiftAnimate need a sector, so code
    // has to call them; the two operations here take no arguments.
    r.Add<FortunaArrow>("FortunaArrow")
        .Field("generator", &FortunaArrow::generator)
        .Field("fortuna", &FortunaArrow::fortuna)
        .Field("names", &FortunaArrow::names)
        .Field("index", &FortunaArrow::index)
        .Field("winPanel", &FortunaArrow::winPanel)
        .Field("winTxt", &FortunaArrow::winTxt)
        .Field("leftTimeTxt", &FortunaArrow::leftTimeTxt)
        .Field("youWinPanel", &FortunaArrow::youWinPanel)
        .Field("youWinGift", &FortunaArrow::youWinGift)
        .Field("source", &FortunaArrow::source)
        .Field("rotClip", &FortunaArrow::rotClip)
        .Field("rotEnd", &FortunaArrow::rotEnd)
        .Field("homePrize", &FortunaArrow::homePrize)
        .Field("homePrizeIcon", &FortunaArrow::homePrizeIcon)
        .Field("homeLeftTimeTxt", &FortunaArrow::homeLeftTimeTxt)
        .Property<float>(
            "leftTime", [](const FortunaArrow& a) { return static_cast<float>(a.leftTime); },
            [](FortunaArrow& a, float seconds) { a.leftTime = seconds; })
        .Op("LoadPrize", &FortunaArrow::LoadPrize)
        .Op("Dezactivate", &FortunaArrow::Dezactivate);
    // Start reads `sausageCount`, `openCount` and `level` from the store, so values given to them
    // earlier do not last. A `level` set later changes the threshold at the next Update and the
    // price of the next unlock, but StomAction then reads the stored level again before raising
    // it. `percentSize` is recalculated in every Update. `sliderRT` has no entry because Start
    // derives it from `slider`, and SnapTo, which needs an element, is reached through Close.
    r.Add<Probability>("Probability")
        .Field("gameManager", &Probability::gameManager)
        .Field("score", &Probability::score)
        .Field("sausageCount", &Probability::sausageCount)
        .Field("txtSausageCounts", &Probability::txtSausageCounts)
        .Field("slider", &Probability::slider)
        .Field("btnStom", &Probability::btnStom)
        .Field("stom", &Probability::stom)
        .Field("settingsBtn", &Probability::settingsBtn)
        .Field("vec", &Probability::vec)
        .Field("openCount", &Probability::openCount)
        .Field("openPanel", &Probability::openPanel)
        .Field("openPreview", &Probability::openPreview)
        .Field("scrollRect", &Probability::scrollRect)
        .Field("content", &Probability::content)
        .Field("id", &Probability::id)
        .Field("level", &Probability::level)
        .Field("percentCount", &Probability::percentCount)
        .Field("percentSize", &Probability::percentSize)
        .Field("obj", &Probability::obj)
        .Field("openSource", &Probability::openSource)
        .Field("openClip", &Probability::openClip)
        .Op("StomAction", &Probability::StomAction)
        .Op("Close", &Probability::Close)
        .Op("UseNewFace", &Probability::UseNewFace);
}

}  // namespace qb
