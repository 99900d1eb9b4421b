// The gameplay component types as scene data, buttons, delayed calls and the console see them.
#include "gameplay/Types.h"

#include "gameplay/AttractRest.h"
#include "gameplay/GameManager.h"
#include "gameplay/HitReaction.h"
#include "gameplay/Notice.h"
#include "gameplay/Generator.h"
#include "gameplay/KeyPanel.h"
#include "gameplay/PlayControls.h"
#include "gameplay/Player.h"
#include "gameplay/Presentation.h"
#include "gameplay/Score.h"
#include "gameplay/ShadowFade.h"
#include "gameplay/VolumeSettings.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Camera.h"
#include "platform/core/Registry.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Portrait.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace qb {

// Both helpers are defined below their caller, hence declared here first. They are not in an
// unnamed namespace, so a second function in qb with the same name and parameters would collide at
// link time. This one takes GameManager's builder by reference because it adds to that description
// instead of starting its own.
void RegisterPlayFeelTypes(Registry& r, TypeBuilder<GameManager>& manager);
void RegisterAttractRestTypes(Registry& r);

// Ties strings to component types, fields and operations. Users of the registry go by the strings,
// while the compiler checks the member pointers beside them: renaming a member breaks the build
// here, but a changed string still compiles and leaves whatever used the old one without its
// target. Private members, such as Score's gameManager_, cannot be named from here.
void RegisterGameplayTypes() {
    Registry& r = Registry::Get();
    // The builder is kept in a variable, unlike the others, because RegisterPlayFeelTypes appends
    // three more fields and PlayAgain to it at the end. A search for GameManager's registered
    // members has to cover both places: paused, for one, is not in this chain.
    auto manager = r.Add<GameManager>("GameManager")
                       .Field("menu", &GameManager::menu)
                       .Field("play", &GameManager::play)
                       .Field("settings", &GameManager::settings)
                       .Field("bottomPanel", &GameManager::bottomPanel)
                       .Field("pressPlay", &GameManager::pressPlay)
                       .Field("player", &GameManager::player)
                       .Field("score", &GameManager::score)
                       .Field("soundImage", &GameManager::soundImage)
                       .Field("backgroundMusic", &GameManager::backgroundMusic)
                       .Field("gameOverElements", &GameManager::gameOverElements)
                       .Field("btnNo", &GameManager::btnNo)
                       .Field("btn2Cont", &GameManager::btn2Cont)
                       .Field("btn2No", &GameManager::btn2No)
                       .Field("btnRefresh", &GameManager::btnRefresh)
                       .Field("botPlay", &GameManager::botPlay)
                       .Field("openSkin", &GameManager::openSkin)
                       .Field("blurPanel", &GameManager::blurPanel)
                       .Field("finallyShot", &GameManager::finallyShot)
                       .Field("borderFinallyShot", &GameManager::borderFinallyShot)
                       .Field("videoOnStart", &GameManager::videoOnStart)
                       .Field("txtStrokes2", &GameManager::txtStrokes2)
                       .Field("generatorInstance", &GameManager::generatorInstance)
                       .Field("skinType", &GameManager::skinType)
                       .Field("gameStatus", &GameManager::gameStatus)
                       .Field("gameOverCount", &GameManager::gameOverCount)
                       .Field("soundStatus", &GameManager::soundStatus)
                       .Field("botTime", &GameManager::botTime)
                       .Field("botPressed", &GameManager::botPressed)
                       .Field("dezactivateBotDistance", &GameManager::dezactivateBotDistance)
                       .Field("strokes2", &GameManager::strokes2)
                       .Field("leaderbordId", &GameManager::leaderbordId)
                       .Op("PressStart", &GameManager::PressStart)
                       .Op("Refresh", &GameManager::Refresh)
                       .Op("Sound", &GameManager::Sound)
                       .Op("SettingsAction", &GameManager::SettingsAction)
                       .Op("CloseSettingsAction", &GameManager::CloseSettingsAction)
                       .Op("onVideoOnStart", &GameManager::onVideoOnStart)
                       .Op("EnableBotPlay", &GameManager::EnableBotPlay)
                       .Op("GameOver", &GameManager::GameOver)
                       .Op("PressGameOverAds", &GameManager::PressGameOverAds)
                       .Op("PressGameOverAdsNo", &GameManager::PressGameOverAdsNo)
                       .Op("LoadAfterAdsVoid", &GameManager::LoadAfterAdsVoid)
                       .Op("IsPressedGameOverAdss", &GameManager::IsPressedGameOverAdss)
                       .Op("EnableBodyType", &GameManager::EnableBodyType)
                       .Op("ResetAnimateFinallyShow", &GameManager::ResetAnimateFinallyShow)
                       .Op("LoadFilesTxt", &GameManager::LoadFilesTxt)
                       .Op("ShowLeaderboard", &GameManager::ShowLeaderboard)
                       // Result screenshot.
                       .Field("ssTxtScore", &GameManager::ssTxtScore)
                       .Field("homeBtn", &GameManager::homeBtn)
                       .Field("screenshotDate", &GameManager::screenshotDate)
                       // The bot of prize 4.
                       .Op("BotPress", &GameManager::BotPress)
                       .Op("CalculateDistance", &GameManager::CalculateDistance);
    r.Add<Player>("Player")
        .Field("gameManager", &Player::gameManager)
        .Field("updateCount", &Player::updateCount)
        .Field("forPlayers", &Player::forPlayers)
        .Field("selectedId", &Player::selectedId)
        .Op("AIJump", &Player::AIJump)
        .Op("SetPos", &Player::SetPos);
    // No fields or operations: the name alone lets scene data refer to the component, with nothing
    // to set on it. A public member added to AI stays out of reach by name until it is listed
    // here.
    r.Add<AI>("AI");
    // Range belongs to the field named just before it, sausageCount. A new field has to go before
    // that pair or after it; squeezed in between, it would take over the limit and leave the count
    // without one.
    r.Add<Generator>("Generator")
        .Field("generator", &Generator::generator)
        .Field("sausages", &Generator::sausages)
        .Field("lastSausage", &Generator::lastSausage)
        .Field("random", &Generator::random)
        .Field("timer", &Generator::timer)
        .Field("speed", &Generator::speed)
        .Field("sausageCount", &Generator::sausageCount)
        .Range(0, 1e9)  // counted up by every item; data past this would overflow it
        .Field("minY", &Generator::minY)
        .Field("maxY", &Generator::maxY)
        .Field("_rand", &Generator::_rand)
        .Field("colors", &Generator::colors)
        .Field("background", &Generator::background)
        .Field("particle1", &Generator::particle1)
        .Field("particle2", &Generator::particle2)
        .Field("randomParticle", &Generator::randomParticle)
        .Op("Play", &Generator::Play)
        .Op("Stop", &Generator::Stop)
        .Op("Generate", &Generator::Generate);
    r.Add<GeneratePanel>("GeneratePanel");
    // bestScore is listed, but Score::Start overwrites it with the stored preference, so a value
    // set before Start is lost. currentScore is not touched there: set to 5, it makes the first
    // point 6, or 7 with the doubling prize. bestBeforeRun is left out, as Start fills it in.
    r.Add<Score>("Score")
        .Field("currentScore", &Score::currentScore)
        .Field("bestScore", &Score::bestScore)
        .Field("txtBestScore", &Score::txtBestScore)
        .Field("txtFinishScore", &Score::txtFinishScore)
        .Field("txtFinishWord", &Score::txtFinishWord);
    // popScale and popSeconds are listed so that scene data can tune them without a rebuild, as
    // are the amounts and durations of HitReaction and PanelIntro below.
    r.Add<ScoreLabel>("ScoreLabel")
        .Field("score", &ScoreLabel::score)
        .Field("gameManager", &ScoreLabel::gameManager)
        .Field("popScale", &ScoreLabel::popScale)
        .Field("popSeconds", &ScoreLabel::popSeconds);
    r.Add<TapHint>("TapHint")
        .Field("gameManager", &TapHint::gameManager)
        .Field("offset", &TapHint::offset)
        .Field("bob", &TapHint::bob);
    r.Add<BandTint>("BandTint")
        .Field("camera", &BandTint::camera)
        .Field("background", &BandTint::background)
        .Field("dims", &BandTint::dims);
    // One operation and no fields: a button can name this component and Close, and there is
    // nothing to set up in scene data.
    r.Add<PanelCloser>("PanelCloser").Op("Close", &PanelCloser::Close);
    r.Add<HitReaction>("HitReaction")
        .Field("gameManager", &HitReaction::gameManager)
        .Field("flash", &HitReaction::flash)
        .Field("camera", &HitReaction::camera)
        .Field("dizzy", &HitReaction::dizzy)
        .Field("flashAlpha", &HitReaction::flashAlpha)
        .Field("flashSeconds", &HitReaction::flashSeconds)
        .Field("shakeAmount", &HitReaction::shakeAmount)
        .Field("shakeSeconds", &HitReaction::shakeSeconds);
    r.Add<PanelIntro>("PanelIntro")
        .Field("dim", &PanelIntro::dim)
        .Field("parts", &PanelIntro::parts)
        .Field("fromScale", &PanelIntro::fromScale)
        .Field("seconds", &PanelIntro::seconds);
    r.Add<ContinueOffer>("ContinueOffer")
        .Field("gameManager", &ContinueOffer::gameManager)
        .Field("portrait", &ContinueOffer::portrait)
        .Field("hint", &ContinueOffer::hint)
        .Field("freeHint", &ContinueOffer::freeHint)
        .Field("extraHint", &ContinueOffer::extraHint);
    r.Add<Notice>("Notice")
        .Field("toast", &Notice::toast)
        .Field("text", &Notice::text)
        .Field("hideAt", &Notice::hideAt)
        .Op("Close", &Notice::Close);
    // Has to follow the GameManager chain, since it takes the builder made there. Without this
    // call the code would still compile, but the pause, key, countdown, result, shadow and volume
    // types would be unknown to the registry.
    RegisterPlayFeelTypes(r, manager);
    // Takes the registry alone: it describes a type of its own and extends none.
    RegisterAttractRestTypes(r);
}

// Play feel: the controller's pause and countdown state, keys, the hold bar, the result's best.
void RegisterPlayFeelTypes(Registry& r, TypeBuilder<GameManager>& manager) {
    // Continues the description begun in RegisterGameplayTypes. The result of the chain is
    // dropped, so these additions rely on the builder writing through to the registered type.
    manager.Field("flapGuardUntil", &GameManager::flapGuardUntil)
        .Field("continueAcceptedAt", &GameManager::continueAcceptedAt)
        .Field("paused", &GameManager::paused)
        .Op("PlayAgain", &GameManager::PlayAgain);
    r.Add<PlayControls>("PlayControls")
        .Field("gameManager", &PlayControls::gameManager)
        .Field("pausePanel", &PlayControls::pausePanel)
        .Field("resumeCount", &PlayControls::resumeCount)
        .Field("stillPanels", &PlayControls::stillPanels)
        .Field("resumeAt", &PlayControls::resumeAt)
        .Op("Pause", &PlayControls::Pause)
        .Op("Resume", &PlayControls::Resume)
        .Op("GoHome", &PlayControls::GoHome);
    r.Add<KeyPanel>("KeyPanel")
        .Field("enterButton", &KeyPanel::enterButton)
        .Field("closeButton", &KeyPanel::closeButton)
        .Field("tapButton", &KeyPanel::tapButton);
    r.Add<HoldCountdown>("HoldCountdown")
        .Field("gameManager", &HoldCountdown::gameManager)
        .Field("fill", &HoldCountdown::fill)
        .Field("width", &HoldCountdown::width)
        .Field("offset", &HoldCountdown::offset);
    // Score::bestBeforeRun, the value a new best is measured against, is not a registered field,
    // so it cannot be set here or on Score by name.
    r.Add<ResultBest>("ResultBest")
        .Field("score", &ResultBest::score)
        .Field("gameManager", &ResultBest::gameManager)
        .Field("panel", &ResultBest::panel)
        .Field("bestText", &ResultBest::bestText)
        .Field("newBestMark", &ResultBest::newBestMark);
    // These replace the defaults 30, 120 and 0.5. A fadeHeight of 0 or less makes LateUpdate
    // return early, so the shadow keeps the alpha and scale it has. The image and the companion
    // are not listed: they are taken from the object itself and from its parent, so the shadow has
    // to be a direct child of the companion.
    r.Add<ShadowFade>("ShadowFade")
        .Field("restHeight", &ShadowFade::restHeight)
        .Field("fadeHeight", &ShadowFade::fadeHeight)
        .Field("baseAlpha", &ShadowFade::baseAlpha);
    // Both operations take a float from 0 to 1, so they suit a slider's change event rather than a
    // plain button press. Either slider may stay unset: Start checks for null before positioning
    // it.
    r.Add<VolumeSettings>("VolumeSettings")
        .Field("musicSlider", &VolumeSettings::musicSlider)
        .Field("effectsSlider", &VolumeSettings::effectsSlider)
        .Op("SetMusicVolume", &VolumeSettings::SetMusicVolume)
        .Op("SetEffectsVolume", &VolumeSettings::SetEffectsVolume);
}

// Attract motion at rest: the home screen's idle settling.
void RegisterAttractRestTypes(Registry& r) {
    // Nothing on this type can be called by name, so a button or a delayed call cannot start the
    // settling; scene data can set just these two values.
    r.Add<AttractRest>("AttractRest")
        .Field("restAfter", &AttractRest::restAfter)
        .Field("easeSeconds", &AttractRest::easeSeconds);
}

}  // namespace qb
