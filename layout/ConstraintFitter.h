#pragma once
// Places an element between up to four hook elements (above, below, left, right) and can size it to
// the room between them or to the screen's width. Hooks share the element's parent: their local
// positions and sizes (layout units) are mixed with the element's own. Works on every tenth frame.
#include "platform/core/Component.h"

namespace qb {

class ConstraintFitter : public Component {
public:
    GameObject* top = nullptr;
    GameObject* bottom = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
    float offsetTop = 0;  // layout units: gaps kept to the hooks
    float offsetBottom = 0;
    float offsetRight = 0;
    float offsetLeft = 0;
    bool resizeX = false;        // width from the room between left and right
    bool resizeXScreen = false;  // width from the screen's proportions (wins over resizeX)
    float resizeXValue = 0;      // layout units taken off the computed width
    bool resizeY = false;        // height from the room between top and bottom
    float resizeYValue = 0;      // layout units taken off the computed height

    // One fitting (the tenth-frame step); nothing happens while the element's scale is zero.
    void Fit();

    // What the hooks' pivots divide their heights by.
    static float TopDivisor(float pivotY);
    static float BottomDivisor(float pivotY);

protected:
    void Update() override;
};

}  // namespace qb
