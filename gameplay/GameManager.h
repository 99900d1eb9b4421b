#pragma once
// The controller of the game scene, on the object "GameManager". It owns the game state, starts a
// run, returns to the home screen, switches the sound, runs the game-over and continue flow and the
// connectivity listener. Its text-asset and leaderboard operations live in services/.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace qb {

class Generator;
class CreateSkin;
class AudioSource;
class Image;
class Text;
class WebRequest;

class GameManager : public Component {
public:
    static constexpr std::int32_t kHome = 0;
    static constexpr std::int32_t kPlaying = 1;
    static constexpr std::int32_t kEnded = 2;
    static constexpr float kStartHeight = 30;  // layout units: where the character hangs before a run

    // Set in the scene.
    GameObject* menu = nullptr;
    GameObject* play = nullptr;
    GameObject* settings = nullptr;
    GameObject* bottomPanel = nullptr;
    GameObject* pressPlay = nullptr;
    GameObject* player = nullptr;
    GameObject* score = nullptr;
    Image* soundImage = nullptr;
    GameObject* backgroundMusic = nullptr;
    std::vector<GameObject*> gameOverElements;  // 0 a further panel, 1 the continue offer, 2 the result
    GameObject* btnNo = nullptr;
    GameObject* btn2Cont = nullptr;
    GameObject* btn2No = nullptr;
    GameObject* btnRefresh = nullptr;
    GameObject* botPlay = nullptr;
    GameObject* openSkin = nullptr;
    GameObject* blurPanel = nullptr;
    GameObject* finallyShot = nullptr;
    GameObject* borderFinallyShot = nullptr;
    GameObject* videoOnStart = nullptr;
    std::vector<Text*> txtStrokes2;

    // Looked up when the scene starts.
    Generator* generatorInstance = nullptr;
    AudioSource* source = nullptr;
    AudioSource* playerSource = nullptr;
    std::int32_t skinType = 0;

    // Own values.
    std::int32_t gameStatus = kHome;
    std::int32_t gameOverCount = 0;
    std::int32_t soundStatus = 0;  // 1: sound off
    float botTime = 60;
    bool botPressed = false;
    bool dezactivateBotDistance = false;
    std::vector<std::string> strokes2;
    std::string leaderbordId;

    // Skins (skins/): the ready-made characters, the picker and which character is `player`.
    std::vector<GameObject*> Skins;              // the ready-made characters, one per skin
    std::vector<GameObject*> SkinsElements;      // the picker's entries; own image = highlight, child 2 = marker
    std::vector<GameObject*> SkinsElementsHome;  // the same entries in the home screen's strip
    std::vector<std::int32_t> SkinsSubscribe;    // 0 never stored, 1 available, 2 selected
    std::vector<std::int32_t> SkinsSimple;       // 1 unlocked by the collection; a stored 2 marks a choice
    std::int32_t oldId = 0;                      // the ready-made skin when the picker was opened
    std::int32_t doneId = 0;                     // the ready-made skin selected now
    GameObject* standartSkins = nullptr;
    GameObject* mySkins = nullptr;
    std::vector<GameObject*> skinTypeObjs;   // 0, 1 on the ready-made tab; 2 on the custom tab
    std::vector<Image*> buttonSwitchImages;  // tab highlights: 0 custom, 1 ready-made
    GameObject* skinStoreDelete = nullptr;
    std::vector<GameObject*> noSkinsFound;
    CreateSkin* createSkin = nullptr;  // looked up on the controller's own object

    void LoadData();
    void SkinAction(std::int32_t id);
    void SwitchSkins(std::int32_t id);
    void SwitchSkinsHelp();
    void OpenCloseSelectFacesAction(std::int32_t id);
    void DoneSkinAction();
    void OpenCloseAddon();
    void InvokeOpenCloseSelectFacesAction();

    // The home screen and the run.
    void PressStart();
    void Refresh();
    void Sound();
    void SettingsAction();
    void CloseSettingsAction();
    void onVideoOnStart();
    void EnableBotPlay();

    // Game over and continue.
    void GameOver();
    void PressGameOverAds(std::int32_t id);
    void PressGameOverAdsNo();
    Routine LoadAfterAds();
    void LoadAfterAdsVoid();
    void IsPressedGameOverAdss();
    void EnableBodyType();
    void ResetAnimateFinallyShow();
    // While the continue offer is up, the result's texts are made ahead, one a frame, so that the frame
    // that opens the result (and takes its picture) only shows them.
    void PrepareResultTexts();

    // Connectivity.
    Routine Listener();
    Routine InternetConnection(std::function<void(bool)> action);
    // The launch scene's probe when it outlasted that scene: its answer is stored when it comes, and
    // the text assets load then when it says online.
    Routine LaunchProbeAnswer(std::shared_ptr<WebRequest> request);

    // Text assets and leaderboard (services/).
    void LoadFilesTxt();
    Routine AndroidLoadStreamAssets(std::string name, std::int32_t id);
    void ProcessAuthentication(bool success);
    void ReportScore(std::int64_t score, const std::string& leaderboardID);
    void ShowLeaderboard();

    // Result screenshot (services/Screenshot.cpp).
    Text* ssTxtScore = nullptr;     // the score caption inside the result view
    GameObject* homeBtn = nullptr;  // the way home from the result view
    std::string screenshotDate;     // time stamp of the latest screenshot's name; empty before the first
    Routine ScreenshotAction();
    std::string ResultCaption() const;  // the result view's score caption: the run's score and its word

    // The bot of prize 4 (gameplay/Bot.cpp).
    void BotPress();
    void CalculateDistance();

    // Play feel (gameplay/PlayFeel.cpp): held character, start guard, continue countdown, pause.
    static constexpr float kReleaseDelay = 1.5f;    // seconds from an accepted continue to the release
    static constexpr float kStartFlapGuard = 0.2f;  // seconds after Start in which a tap does not flap
    double flapGuardUntil = -1;                     // unscaled seconds: taps before this take no flap
    double continueAcceptedAt = -1;                 // scaled seconds of the accepted continue; -1: none running
    bool paused = false;                            // the player paused the run: the field stands still
    // The character hangs still in a run (before its first tap, or from a continue to its release):
    // nothing scores then.
    bool CharacterHeld() const;
    // Held after Start and not yet tapped (a continue's hold does not count): the chain gains no
    // speed and the "Tap to fly!" hint shows.
    bool WaitingForFirstTap() const;
    bool FlapAllowed() const;
    // The result panel's second button: home, then straight into a new run.
    void PlayAgain();
    // The desktop's own game service: signed in at start (a best score already kept is reported as on
    // iOS), and every best beaten later is reported at its game over, so the leaderboard fills.
    void SignInDesktop();
    // Files the kept best on the desktop board when the board lacks it, and the scores reported
    // before the leaderboard's id was known under that id: at sign-in and once the id is read.
    void ReportKeptBest();
    // At a game over that beat the best: the run's row on the desktop board, made at its first such
    // game over and raised at a later one (after a continue), so that one run is one entry.
    void ReportRaisedBest(std::int32_t bestBefore);
    std::int64_t runScoreRow = 0;  // the desktop board's row of this run's best; 0: none yet

    // The label of the bot button: whole seconds with no digits under half a second, then " s".
    static std::string FormatBotTime(float seconds);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void PlayClick();
    void ApplyVolume(float volume);
    void BotStep();                    // one frame of a running bot: label, budget, the distance rule
    bool filesTxtLoading_ = false;     // LoadFilesTxt has run in this scene (the listener or the launch probe)
    std::int64_t gameOverFrame_ = -1;  // the frame of the latest game over
};

}  // namespace qb
