#include "app/LeaderboardOverlay.h"

#include <array>
#include <string>

#include "gameplay/KeyPanel.h"
#include "platform/core/Canvas.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/os/DesktopGameService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace qb {
namespace {

constexpr const char* kOverlayName = "LeaderboardOverlay";
constexpr Color kInk{0.23f, 0.16f, 0.12f, 1};
constexpr Color kBestBand{1, 0.8f, 0.3f, 0.55f};
constexpr std::size_t kShown = 10;
constexpr float kRowHeight = 76;  // layout units; ten rows fill the card under its title

GameObject& Element(Scene& scene, GameObject& parent, const char* name, Vec2 position, Vec2 size) {
    GameObject& o = scene.CreateObject(name, &parent, true);
    o.rectTransform()->SetAnchoredPosition(position);
    o.rectTransform()->SetSizeDelta(size);
    return o;
}

Text& Label(GameObject& o, std::string text, float size, bool bold, TextAnchor anchor = TextAnchor::MiddleCenter) {
    auto& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.bold = bold;
    t.color = kInk;
    t.alignment = anchor;
    t.raycastTarget = false;
    return t;
}

// One row: rank, score, date and the prize note; the player's best on a gold band with a star.
void Row(Scene& scene, GameObject& rows, std::size_t i, const ScoreEntry& entry, bool best) {
    const std::string name = "Row" + std::to_string(i);
    GameObject& row = Element(scene, rows, name.c_str(), {0, 342 - kRowHeight * static_cast<float>(i)}, {760, 70});
    if (best) {
        row.AddComponent<Image>().color = kBestBand;
        Element(scene, row, "Star", {-322, 0}, {66, 66}).AddComponent<Image>().sprite = "Images/Star";
    }
    Label(Element(scene, row, "Rank", {-322, 0}, {90, 70}), std::to_string(i + 1) + ".", 40, true);
    Label(Element(scene, row, "Score", {-160, 0}, {210, 70}), std::to_string(entry.score), 52, true,
          TextAnchor::MiddleLeft);
    Label(Element(scene, row, "Date", {95, 0}, {290, 70}), BoardDate(entry.reportedAtMs), 36, false,
          TextAnchor::MiddleLeft);
    Label(Element(scene, row, "Note", {310, 0}, {130, 70}), entry.helped ? "prize" : "", 30, false);
}

}  // namespace

std::string BoardDate(std::int64_t reportedAtMs) {
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const LocalTime t = Clock::LocalFromSystemMs(reportedAtMs);
    return std::to_string(t.day) + " " + kMonths[static_cast<std::size_t>(t.month - 1) % 12] + " " +
           std::to_string(t.year);
}

void ShowLeaderboardOverlay(Scene& scene, const std::vector<ScoreEntry>& scores, std::int64_t best) {
    if (GameObject* old = scene.Find(kOverlayName)) scene.Destroy(*old);
    GameObject& root = scene.CreateObject(kOverlayName, nullptr, true);
    root.AddComponent<CanvasScaler>();
    root.AddComponent<Canvas>().sortingOrder = 100;  // above every canvas of the game

    // The dim layer takes every tap, so nothing below reacts while the card is open.
    GameObject& dim = Element(scene, root, "Dim", {0, 0}, {0, 0});
    dim.rectTransform()->SetAnchorMin({0, 0});
    dim.rectTransform()->SetAnchorMax({1, 1});
    dim.AddComponent<Image>().color = {0.16f, 0.12f, 0.2f, 0.6f};

    GameObject& card = Element(scene, root, "Card", {0, 0}, {860, 1100});
    card.AddComponent<Image>().sprite = "Images/Panel";
    // The shine along the card's top edge, as on the game's own cards.
    GameObject& gloss = Element(scene, card, "Gloss", {86, -48}, {430, 20});
    gloss.rectTransform()->SetAnchorMin({0, 1});
    gloss.rectTransform()->SetAnchorMax({0, 1});
    gloss.rectTransform()->SetPivot({0, 0.5f});
    gloss.AddComponent<Image>().sprite = "Images/Ui/Gloss";
    Label(Element(scene, root, "Title", {0, 430}, {760, 120}), "Leaderboard", 84, true);
    GameObject& rows = Element(scene, root, "Rows", {0, -40}, {760, 780});
    if (scores.empty()) Label(Element(scene, rows, "Empty", {0, 0}, {700, 100}), "No scores yet", 60, false);
    bool marked = false;  // equal scores: the first (the earliest) is the best
    for (std::size_t i = 0; i < scores.size() && i < kShown; ++i) {
        const bool isBest = !marked && best > 0 && scores[i].score == best;
        marked = marked || isBest;
        Row(scene, rows, i, scores[i], isBest);
    }

    GameObject& close = Element(scene, root, "Close", {350, 470}, {120, 120});
    close.AddComponent<Image>().sprite = "Images/Close";
    close.AddComponent<Button>().onClick.AddListener([&scene, &root] { scene.Destroy(root); });
    // The topmost panel while it is open: Esc and Enter close it, and no key reaches what lies below.
    auto& keys = root.AddComponent<KeyPanel>();
    keys.enterButton = &close;
    keys.closeButton = &close;
}

}  // namespace qb
