#pragma once
// The home strip's entry for the player's own character. It shows once a custom character exists and
// carries a small copy of the one chosen last; it is lit while that character is the one in use, as a
// ready-made entry is, and then no ready-made entry is lit. A tap on it flies with it again.
#include <optional>

#include "platform/core/Component.h"
#include "skins/CreateSkin.h"

namespace qb {

class GameManager;

class HomeStripMine : public Component {
public:
    GameObject* entry = nullptr;   // the strip's entry; its own image is its highlight
    GameObject* holder = nullptr;  // where the copy of the character goes
    float previewScale = 0.15f;    // skin units -> strip layout units
    float previewY = -12;          // layout units: a character's hair rises above its face

    void Select();

protected:
    void LateUpdate() override;

private:
    GameManager* Manager();
    bool CustomInUse(const GameManager& gm) const;
    void ShowCopyOf(GameObject* storeEntry);

    GameManager* gameManager_ = nullptr;
    GameObject* copy_ = nullptr;
    // The character the copy shows; a saved character never changes, so this tells when to copy again.
    std::optional<CreateSkin::SkinDataSerializable> shown_;
};

}  // namespace qb
