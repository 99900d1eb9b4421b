#pragma once
// Sizes the how-to-play picture surface (an object whose local scale is its size in layout units) to
// the screen's width with the picture's proportions, places it by the screen's proportions and stacks
// a column of interface elements below it. Runs once, when it starts.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Value.h"
#include "platform/core/Result.h"

namespace qb {

class MeshSizeFitter : public Component {
public:
    struct Constraints {
        GameObject* rect = nullptr;  // the stacked element (has a rectangle)
        float paddingY = 0;          // layout units kept above and below it
        float sizeY = 0;             // reference height; 0: taken from the element on the first run
        bool resizeR = false;        // rescale the height by the screen's proportions
    };

    // Steps of the height search before it gives up; a width for which no whole height gives the
    // picture's cut ratio would otherwise search for ever.
    static constexpr int kMaxSearchSteps = 20000;

    GameObject* fullscreen = nullptr;      // as wide as the screen: its width is the reference
    Vec2 originalVideoSize{1920, 1080};    // the picture's size in pixels
    std::vector<Constraints> constraints;  // stacked below the surface, top to bottom

    void Initialize();

    // How the screen's proportions (height / width) place the surface: the base height, the factor of
    // the base in the surface's place, and the ratio that rescales the column's heights.
    struct Placement {
        float base, k, r;
    };
    static Placement PlacementFor(float ratio);

    // x / y cut to one decimal by reading the digits of its text form: the first character is the
    // units, the third (when a digit) the tenths. 1920/1080 gives 1.7, 12.5 gives 1.0 (the third
    // character is the point). A text that does not start with a digit (negative, infinite) fails.
    static Result<float> SimplifyFloat(float x, float y);

protected:
    void Start() override { Initialize(); }
};

template <>
struct ValueTraits<MeshSizeFitter::Constraints> {
    static constexpr const char* Name() { return "stacked element"; }
    static Json ToJson(const MeshSizeFitter::Constraints& c);
    static Status FromJson(const Json& j, MeshSizeFitter::Constraints& out, const ValueContext& ctx);
    static void Remap(MeshSizeFitter::Constraints& c, const CloneMap& map) { c.rect = map.Map(c.rect); }
};

}  // namespace qb
