#pragma once
// Spaces a column of elements hanging from the top edge (the home screen's logo, title and best
// score) to a taller screen: where the room between the top edge and `hook` (the character's top, an
// empty element placed as a share of the height) is larger than the column needs with `gap` kept
// under it, the column grows uniformly to fill it, up to `maxScale`: each element's depth under the
// top edge, its size and its text's size take the same factor, so pictures keep their proportions and
// text is drawn at its new size, never stretched. `followers` (the title, which would grow into the
// buttons beside it, and those buttons, whose own children are laid out in their units) only move:
// their depth under the top edge takes the factor.
// On the reference 9:16 phone and on wider screens
// the factor is 1 and the column stands as laid out. Works at start and on every tenth frame.
//
// Units: layout units of the parent; elements are anchored to the parent's top edge.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace qb {

class ColumnSpacing : public Component {
public:
    std::vector<GameObject*> elements;   // anchored to the top edge, in any order
    std::vector<GameObject*> followers;  // anchored to the top edge; they move with the column, same size
    GameObject* hook = nullptr;          // the column may reach down to this element's centre, less `gap`
    float gap = 90;                      // layout units kept between the column and the hook
    float maxScale = 1.25f;
    float scale = 1;  // the factor in use, for the console and the tests

    // The factor for a column whose lowest edge lies `columnBottom` below the top edge when it
    // stands as laid out, with `room` between the top edge and the hook (both layout units, >= 0).
    static float ScaleFor(float columnBottom, float room, float gap, float maxScale);
    void Apply();

protected:
    void Start() override;
    void Update() override;

private:
    struct Laid {
        GameObject* element;
        Vec2 position;   // anchored position as laid out
        Vec2 size;       // size delta as laid out
        float fontSize;  // of its text, 0 without one
        bool grows;      // an element; a follower only moves
    };
    std::vector<Laid> laid_;
    float columnBottom_ = 0;  // layout units below the top edge, as laid out
};

}  // namespace qb
