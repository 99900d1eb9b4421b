#pragma once
// Which panel the keys belong to. Keyboard and pad keys go to the topmost open panel only, whatever
// lies below it: Enter presses its `enterButton`, Escape and pad B its `closeButton`, Space, Up, W and
// pad A its `tapButton`; a key the panel has no button for does nothing, and no key reaches a panel
// or a run underneath. The home screen is the lowest such panel (Space and Enter press Start); with
// no panel open, a run takes the keys (PlayControls and the character).
//
// "Topmost" is drawing order: the panel on the canvas with the highest sorting order, and among those
// the one drawn last (later in the scene). A panel counts as open while its object is shown and not
// scaled to nothing (the wheel's screen stays active while closed, scaled to nothing).
#include "platform/core/Component.h"

namespace qb {

class Scene;

class KeyPanel : public Component {
public:
    GameObject* enterButton = nullptr;  // Enter
    GameObject* closeButton = nullptr;  // Escape, pad B
    GameObject* tapButton = nullptr;    // Space, Up, W, pad A

    bool Open() const;
};

// The open panel drawn last, or null when none is open.
KeyPanel* TopmostKeyPanel(const Scene& scene);

// Presses the button on `o` as a click would (a hidden, guarded or non-interactable one does nothing).
void PressButton(GameObject* o);

}  // namespace qb
