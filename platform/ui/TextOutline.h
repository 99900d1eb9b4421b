#pragma once
// A halo around a text, so that it reads on any background: the outline object sits just before the
// text's own object (so it is drawn first), carries a disabled Text in the halo's colour with the same
// rectangle, and draws that text several times around its place. It follows the source's words and
// type every frame; an unchanged text costs a comparison.
//
//   { "name": "ScoreOutline", "rect": <the label's>, "components": [
//       { "type": "Text", "enabled": false, "color": "#fff8ec", ... },
//       { "type": "TextOutline", "source": "Canvas/ScoreLabel", "distance": 5 } ] }
#include "platform/gfx/Renderable.h"

namespace qb {

class Text;

class TextOutline : public Renderable {
public:
    Text* source = nullptr;  // the text to surround
    float distance = 4;      // layout units from the text's place to each copy of the halo
    int directions = 8;      // copies around the text (4: the diagonals only, cheaper)

    void Render(RenderContext& context) override;

private:
    void Follow(Text& halo) const;
};

}  // namespace qb
