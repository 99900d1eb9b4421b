/*
 * Runs the game scene as a small state machine held in gameStatus: PressStart enters a run,
 * Refresh puts everything back for the home screen, and Update does different work in each state.
 * PressStart and Refresh are counterparts, so what one switches (physics, animator, bot,
 * generator) the other has to switch back. Start looks up the components that the later methods
 * use, while Awake launches Listener, a coroutine that keeps probing the connection until the text
 * assets can load. The sound setting lives in soundStatus, is kept in the preferences and is
 * pushed out to the audio sources.
 */
#include "gameplay/GameManager.h"

#include <cmath>

#include "gameplay/GameAccess.h"
#include "gameplay/Generator.h"
#include "gameplay/Player.h"
#include "gameplay/PreferenceKeys.h"
#include "gameplay/Score.h"
#include "skins/CreateSkin.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/net/ProbeSettings.h"
#include "platform/net/WebClient.h"
#include "platform/os/GameService.h"
#include "platform/os/Permissions.h"
#include "platform/os/System.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/Probability.h"

namespace qb {
namespace {

constexpr const char* kMusicOn = "Images/MusicOn";
constexpr const char* kMusicOff = "Images/MusicOff";
constexpr const char* kClick = "Sound/click";

// Without a SystemInfo service the answer is false for every platform, so the platform-specific
// steps in Awake and Start are skipped.
bool IsPlatform(const Component& c, Platform platform) {
    const SystemInfo* system = c.engine().Service<SystemInfo>();
    return system != nullptr && system->GetPlatform() == platform;
}

}  // namespace

void SetButtonInteractable(GameObject* o, bool interactable) {
    if (o == nullptr) return;
    if (auto* button = o->GetComponent<Button>()) button->interactable = interactable;
}

// Rounds halves away from zero: 59.5 gives "60 s", 0.5 gives "1 s" and 0.4 gives " s". BotStep
// compares against the text for 0 to see that the budget has run out, so both must come from here.
std::string GameManager::FormatBotTime(float seconds) {
    const double rounded = std::round(static_cast<double>(seconds));
    // The "#" format writes no digits at all for a value that rounds to zero.
    const std::string digits = rounded == 0 ? std::string() : std::to_string(static_cast<long long>(rounded));
    return digits + " s";
}

void GameManager::Awake() {
    if (IsPlatform(*this, Platform::Android)) {
        if (auto* permissions = engine().Service<Permissions>()) {
            for (const char* p :
                 {"android.permission.READ_EXTERNAL_STORAGE", "android.permission.WRITE_EXTERNAL_STORAGE"}) {
                if (!permissions->HasPermission(p)) permissions->RequestPermission(p);
            }
        }
    }
    engine().time().targetFrameRate = 60;
    StartRoutine(Listener());
}

void GameManager::Start() {
    generatorInstance = GetComponent<Generator>();
    createSkin = GetComponent<CreateSkin>();
    skinType = PrefInt(*this, keys::kSkinType);
    LoadData();
    if (IsPlatform(*this, Platform::Desktop)) SignInDesktop();
    if (IsPlatform(*this, Platform::IOS)) {
        if (auto* service = engine().Service<GameService>())
            service->SignIn([this](bool success) { ProcessAuthentication(success); });
    }
    // Looked up after LoadData, so it belongs to whichever character `player` names by then.
    playerSource = player != nullptr ? player->GetComponent<AudioSource>() : nullptr;
    source = GetComponent<AudioSource>();
    soundStatus = PrefInt(*this, keys::kSoundStatus);
    ApplyVolume(soundStatus == 1 ? 0.0f : 1.0f);
    if (soundImage != nullptr) soundImage->sprite = soundStatus == 1 ? kMusicOff : kMusicOn;
    Invoke("InvokeOpenCloseSelectFacesAction", 1);
}

// The controller's own source, the current character's and the music's.
void GameManager::ApplyVolume(float volume) {
    // The sources are looked up on each call instead of through the cached `source` and
    // `playerSource`, so the volume reaches the character that is current now.
    if (auto* own = GetComponent<AudioSource>()) own->SetVolume(volume);
    if (player != nullptr) {
        if (auto* s = player->GetComponent<AudioSource>()) s->SetVolume(volume);
    }
    if (backgroundMusic != nullptr) {
        if (auto* music = backgroundMusic->GetComponent<AudioSource>()) music->SetVolume(volume);
    }
}

void GameManager::Update() {
    // After a run, a press puts a changed time scale back to 1. The size checks guard the fixed
    // indices 0 to 2 of gameOverElements; once the result (2) shows, the other two panels are
    // hidden so that they don't overlap it.
    if (gameStatus == kEnded) {
        if (engine().input().GetMouseButtonDown() && engine().time().timeScale != 1) engine().time().timeScale = 1;
        if (gameOverElements.size() > 2 && Shown(gameOverElements[2])) {
            for (std::size_t i = 0; i < 2; ++i) {
                if (Shown(gameOverElements[i])) Hide(gameOverElements[i]);
            }
            if (Shown(menu)) Hide(menu);
        } else if (gameOverElements.size() > 2 && Shown(gameOverElements[1])) {
            PrepareResultTexts();
        }
        Hide(menu);
    } else if (gameStatus == kPlaying) {
        // The bot's budget is only spent here, so it stands still while the bot is switched off or
        // no run is on. The return also skips the volume check below during a run.
        if (botPressed) BotStep();
        return;
    }
    if (playerSource == nullptr) return;
    // Outside a run the cached sources are brought back in line with the sound setting if their
    // volume has drifted; comparing first avoids setting it every frame.
    const float wanted = soundStatus == 1 ? 0.0f : 1.0f;
    if (playerSource->volume() != wanted) playerSource->SetVolume(wanted);
    if (source != nullptr && source->volume() != wanted) source->SetVolume(wanted);
}

void GameManager::PlayClick() {
    if (source == nullptr) return;
    // This replaces whatever clip the source held, which is why PressStart first points `source`
    // back at the controller's own.
    source->SetClip(kClick);
    source->Play();
}

// Serves a new run and a continue alike. Only gameStatus tells them apart, so it must be read
// before it becomes kPlaying below; a continue keeps the run's earlier best and its leaderboard
// row.
void GameManager::PressStart() {
    if (gameStatus == kHome) {
        // Unscaled time keeps the guard's length independent of the time scale: a start at 10.0
        // holds flaps back until 10.2.
        flapGuardUntil = engine().time().unscaledTime + kStartFlapGuard;
        // A new run (not a continue), also straight from the result panel's play again.
        if (auto* s = score != nullptr ? score->GetComponent<Score>() : nullptr) s->bestBeforeRun = s->bestScore;
        runScoreRow = 0;  // the run has no row on the board yet
    }
    Hide(menu);
    GameObject* sensor = player != nullptr ? player->child(2) : nullptr;
    if (PrefInt(*this, keys::kWinIndex) == keys::kPrizeBot) {
        botTime = 60;
        Show(botPlay);
        Hide(sensor);
        // False lets BotStep apply the distance rule; EnableBotPlay, invoked 3 seconds later, ends
        // it.
        dezactivateBotDistance = false;
    } else {
        Hide(botPlay);
        Hide(sensor);
    }
    // Overrides the prize: from the second game over on, a continue offers no bot, until Refresh
    // clears the count.
    if (gameOverCount >= 2) Hide(botPlay);
    if (botPlay != nullptr) {
        if (auto* image = botPlay->GetComponent<Image>()) image->sprite = "Images/Fortuna/botBtn";
        SetButtonInteractable(botPlay, true);
        if (GameObject* label = botPlay->child(0)) {
            if (auto* text = label->GetComponent<Text>()) text->text = FormatBotTime(botTime);
        }
    }
    // The bot waits for its button: BotPress sets this flag, shows the sensor and makes the
    // colliders triggers.
    botPressed = false;
    Invoke("EnableBotPlay", 3);
    gameStatus = kPlaying;
    if (Shown(openSkin)) Hide(openSkin);
    if (AudioSource* own = GetComponent<AudioSource>(); source != own) source = own;
    PlayClick();
    if (generatorInstance != nullptr) generatorInstance->Play();
    if (player == nullptr) return;
    if (auto* animator = player->GetComponent<Animator>()) animator->SetEnabled(false);
    // Refresh leaves the body unsimulated and the animator on; a run needs the reverse, with
    // physics moving the character vertically and both sideways motion and rotation frozen.
    if (auto* body = player->GetComponent<Rigidbody2D>()) {
        body->SetSimulated(true);
        body->SetConstraints(BodyConstraints::FreezeXAndRotation());
    }
    player->transform().SetLocalRotation(0);
    SetPolygonTriggers(*player, false);
    if (auto* probability = GetComponent<Probability>()) probability->StartRoutine(probability->StomChangePosition(1));
}

void GameManager::Refresh() {
    PlayClick();
    SetButtonInteractable(btnRefresh, false);
    gameOverCount = 0;
    // Must leave kEnded before the menu is shown, since Update hides the menu in every frame of
    // that state. It also makes the next PressStart count as a new run.
    gameStatus = kHome;
    ResetAnimateFinallyShow();
    if (PrefInt(*this, keys::kSkinType) == 0) LoadData();
    Show(menu);
    if (player != nullptr) player->transform().SetLocalRotation(0);
    for (GameObject* element : gameOverElements) {
        if (Shown(element)) Hide(element);
    }
    if (player != nullptr) {
        // Hidden and shown again so that the character's disable and enable handlers run.
        player->SetActive(false);
        player->SetActive(true);
        if (auto* p = player->GetComponent<Player>()) p->updateCount = 0;
        if (auto* body = player->GetComponent<Rigidbody2D>()) body->SetSimulated(false);
        if (auto* animator = player->GetComponent<Animator>()) animator->SetEnabled(true);
    }
    std::vector<GameObject*> sausages;
    gameObject().scene().FindWithTag("Sausage", sausages);
    for (GameObject* s : sausages) {
        // Items left of x = 5 are parked off to the left at -10, while those at 5 or beyond stay
        // in place and get their capsule back.
        if (s->transform().position().x < 5) {
            s->transform().SetPosition({-10, 0, 0});
        } else if (auto* capsule = s->GetComponent<CapsuleCollider2D>()) {
            capsule->SetEnabled(true);
        }
    }
    if (player != nullptr) {
        // Only the height is reset; x and z keep their values.
        const Vec3 p = player->transform().localPosition();
        player->transform().SetLocalPosition({p.x, kStartHeight, p.z});
    }
    for (GameObject* button : {btnNo, btn2No, btnRefresh, btn2Cont}) {
        if (button == nullptr) continue;
        if (auto* animator = button->GetComponent<Animator>()) {
            animator->SetEnabled(false);
            animator->SetEnabled(true);
        }
        SetButtonInteractable(button, true);
    }
    if (generatorInstance != nullptr) generatorInstance->Stop();
    if (score != nullptr) {
        if (auto* s = score->GetComponent<Score>()) s->currentScore = 0;
    }
    // Drops pending calls such as EnableBotPlay, which would otherwise end the distance rule too
    // early in a run started soon after.
    CancelInvoke();
    if (generatorInstance != nullptr) {
        generatorInstance->SwitchCollidersOn();
        // Without the background prize this goes back to image 0; with it, each return home draws
        // again.
        const int n = PrefInt(*this, keys::kWinIndex) == keys::kPrizeNewBackground ? engine().random().Range(0, 4) : 0;
        if (generatorInstance->background != nullptr)
            generatorInstance->background->sprite = "Images/Background/" + std::to_string(n);
    }
    if (bottomPanel != nullptr && !bottomPanel->activeSelf()) Show(bottomPanel);
    if (auto* probability = GetComponent<Probability>()) {
        probability->sausageCount = Probability::StoredCount(Prefs(*this));
        probability->StartRoutine(probability->StomChangePosition(0));
    }
}

void GameManager::Sound() {
    float volume = 1;
    const char* sprite = kMusicOn;
    // Any stored value other than 0 counts as off here, so the switch always lands on 0 or 1.
    if (soundStatus != 0) {
        soundStatus = 0;
    } else {
        soundStatus = 1;
        volume = 0;
        sprite = kMusicOff;
    }
    ApplyVolume(volume);
    if (soundImage != nullptr) soundImage->sprite = sprite;
    Prefs(*this).SetInt(keys::kSoundStatus, soundStatus);
}

void GameManager::SettingsAction() {
    Show(settings);
    Hide(bottomPanel);
}

// Closes the skin panel as well, so one action leads back from either panel to the bottom bar.
void GameManager::CloseSettingsAction() {
    Hide(settings);
    Hide(openSkin);
    Show(bottomPanel);
}

void GameManager::onVideoOnStart() { Show(videoOnStart); }

// Despite its name this only ends the distance rule in BotStep; the button and the time budget are
// untouched.
void GameManager::EnableBotPlay() { dezactivateBotDistance = true; }

Routine GameManager::Listener() {
    // The launch scene went before its probe answered: the answer is still to be stored.
    if (auto* probe = engine().Service<ProbeSettings>(); probe != nullptr && probe->launchProbe != nullptr)
        StartRoutine(LaunchProbeAnswer(std::move(probe->launchProbe)));
    // Shared with the probes: one may still be in flight when the listener ends.
    auto isC = std::make_shared<bool>(false);
    // Each pass acts on what earlier probes reported, then starts another and waits: an answer
    // that comes after 1 second is noticed at 3. A nonzero kLaunchNet loads the assets without
    // waiting for a probe, and filesTxtLoading_ ends the loop once they have been loaded
    // elsewhere.
    for (;;) {
        if (filesTxtLoading_) co_return;
        if (*isC || PrefInt(*this, keys::kLaunchNet) != 0) {
            filesTxtLoading_ = true;
            LoadFilesTxt();
            co_return;
        }
        StartRoutine(InternetConnection([isC](bool connected) { *isC = connected; }));
        co_await WaitForSeconds{3};
    }
}

// Calls `action` once: at once with false when there is nothing to probe with, otherwise after the
// request ends. The callback is taken by value so that the coroutine keeps its own copy across the
// wait.
Routine GameManager::InternetConnection(std::function<void(bool)> action) {
    WebClient* web = engine().Service<WebClient>();
    const ProbeSettings* probe = engine().Service<ProbeSettings>();
    if (web == nullptr || probe == nullptr || probe->url.empty()) {
        action(false);
        co_return;
    }
    // The web layer's time-out bounds the wait, so a probe never hangs for ever.
    std::shared_ptr<WebRequest> request = web->Get(probe->url);
    co_await WaitUntilDone{request};
    // Any request that did not fail counts as online; the content of the answer is not looked at.
    action(!request->Failed());
}

}  // namespace qb
