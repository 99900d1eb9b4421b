#include "app/LeaderboardOverlay.h"

#include <string>

#include "gameplay/KeyPanel.h"
#include "platform/core/Canvas.h"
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
constexpr std::size_t kShown = 10;

GameObject& Element(Scene& scene, GameObject& parent, const char* name, Vec2 position, Vec2 size) {
    GameObject& o = scene.CreateObject(name, &parent, true);
    o.rectTransform()->SetAnchoredPosition(position);
    o.rectTransform()->SetSizeDelta(size);
    return o;
}

Text& Label(GameObject& o, std::string text, float size, bool bold) {
    auto& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.bold = bold;
    t.color = kInk;
    t.alignment = TextAnchor::MiddleCenter;
    t.raycastTarget = false;
    return t;
}

std::string ScoreLines(const std::vector<ScoreEntry>& scores) {
    if (scores.empty()) return "No scores yet";
    std::string lines;
    for (std::size_t i = 0; i < scores.size() && i < kShown; ++i) {
        if (i > 0) lines += "\n";
        lines += std::to_string(i + 1) + ".   " + std::to_string(scores[i].score);
        if (scores[i].helped) lines += "   (prize)";
    }
    return lines;
}

}  // namespace

void ShowLeaderboardOverlay(Scene& scene, const std::vector<ScoreEntry>& scores) {
    if (GameObject* old = scene.Find(kOverlayName)) scene.Destroy(*old);
    GameObject& root = scene.CreateObject(kOverlayName, nullptr, true);
    root.AddComponent<CanvasScaler>();
    root.AddComponent<Canvas>().sortingOrder = 100;  // above every canvas of the game

    // The dim layer takes every tap, so nothing below reacts while the card is open.
    GameObject& dim = Element(scene, root, "Dim", {0, 0}, {0, 0});
    dim.rectTransform()->SetAnchorMin({0, 0});
    dim.rectTransform()->SetAnchorMax({1, 1});
    dim.AddComponent<Image>().color = {0.16f, 0.12f, 0.2f, 0.6f};

    Element(scene, root, "Card", {0, 0}, {860, 1100}).AddComponent<Image>().sprite = "Images/Panel";
    Label(Element(scene, root, "Title", {0, 430}, {760, 120}), "Leaderboard", 84, true);
    Label(Element(scene, root, "Scores", {0, -40}, {700, 780}), ScoreLines(scores), 60, false).lineSpacing = 1.2f;

    GameObject& close = Element(scene, root, "Close", {350, 470}, {120, 120});
    close.AddComponent<Image>().sprite = "Images/Close";
    close.AddComponent<Button>().onClick.AddListener([&scene, &root] { scene.Destroy(root); });
    // The topmost panel while it is open: Esc and Enter close it, and no key reaches what lies below.
    auto& keys = root.AddComponent<KeyPanel>();
    keys.enterButton = &close;
    keys.closeButton = &close;
}

}  // namespace qb
