#include "gameplay/Presentation.h"

#include <string>

#include "gameplay/GameManager.h"
#include "gameplay/Score.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace qb {

void ScoreLabel::LateUpdate() {
    Text* text = GetComponent<Text>();
    if (text == nullptr || score == nullptr || gameManager == nullptr) return;
    const std::int32_t value = gameManager->gameStatus == GameManager::kHome ? -1 : score->currentScore;
    if (value == shown_) return;  // unchanged text keeps its cached rendering
    shown_ = value;
    text->text = value < 0 ? std::string() : std::to_string(value);
}

void PanelCloser::Close() { gameObject().SetActive(false); }

}  // namespace qb
