#pragma once
// Collection progress: every point scored also counts as a sausage collected. The count fills the
// bar beside the progress badge on the home screen; once it reaches the level's threshold (250 per
// level, at most level 4) the badge's button unlocks one ready-made face, shown in the "open" panel,
// after which the home strip scrolls to that face's entry and blinks it. The panel celebrates the face
// (a sound; its pop, star and confetti are scene animations) and offers to put it on at once.
//
// Units: the bar's fill is sized in layout units of its canvas (263 wide, 2.89 per percent high);
// the badge moves in world units relative to the settings button.
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace qb {

class GameManager;
class Score;
class Text;
class Button;
class Image;
class AudioSource;
class ScrollRect;
class Random;
class PreferenceStore;

class Probability : public Component {
public:
    static constexpr int kPerLevel = 250;
    static constexpr int kMaxLevel = 4;
    static constexpr float kFillWidth = 263;
    static constexpr float kFillPerPercent = 2.89f;
    static constexpr float kHomeOffset = 1.75f;  // world units left of the settings button at home
    // The most sausages and unlocks the game keeps count of: far beyond any player's reach, and low
    // enough that a run's points, a threshold or a percentage added to them cannot overflow.
    static constexpr std::int32_t kMaxCount = 1'000'000'000;

    GameManager* gameManager = nullptr;
    Score* score = nullptr;
    std::int32_t sausageCount = 0;  // the live count; the store moves ahead of it at a game over
    Text* txtSausageCounts = nullptr;
    GameObject* slider = nullptr;
    Button* btnStom = nullptr;
    GameObject* stom = nullptr;
    GameObject* settingsBtn = nullptr;
    Vec3 vec{};
    RectTransform* sliderRT = nullptr;
    std::int32_t openCount = 0;
    GameObject* openPanel = nullptr;
    Image* openPreview = nullptr;
    ScrollRect* scrollRect = nullptr;
    GameObject* content = nullptr;
    std::int32_t id = -1;
    std::int32_t level = 1;
    float percentCount = 0;
    float percentSize = 0;
    GameObject* obj = nullptr;
    AudioSource* openSource = nullptr;  // plays `openClip` as the "open" panel appears
    AudioClip openClip;

    static int Threshold(int level) { return kPerLevel * level; }
    // The stored values as the rules can reach them: the count and the unlocks 0 to kMaxCount, the
    // level 1 to 4. A store edited by hand or damaged reads inside those bounds.
    static std::int32_t StoredCount(const PreferenceStore& prefs);
    static std::int32_t StoredOpenCount(const PreferenceStore& prefs);
    static std::int32_t StoredLevel(const PreferenceStore& prefs);
    // Height of the bar's fill for a count: whole percent of the threshold, 2.89 units each.
    static float FillHeight(int count, int threshold);
    // The face an unlock awards: a tenth unlock prefers a face of the tenth-unlock set that is still
    // locked, any other one a locked regular face; with every regular face unlocked, any regular one.
    static int ChooseFace(const std::vector<std::int32_t>& skinsSimple, int openCount, Random& random);
    static bool IsRegularFace(int skin);

    // The unlock, bound to the badge's button (rewards/ProbabilityUnlock.cpp).
    void StomAction();
    void Close();
    // The "open" panel's button: the new face is put on as a tap on its entry in the home strip
    // would, and the panel closes at once (the strip still scrolls to it).
    void UseNewFace();
    void SnapTo(RectTransform& element);

    Routine StomChangePosition(std::int32_t gameStatus);
    Routine Animate();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace qb
