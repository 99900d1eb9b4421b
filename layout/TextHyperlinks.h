#pragma once
// Turns the web addresses in a document element's rich text into coloured links and opens the one
// under a tap in the browser. Sits on each document element of the TextSizeFitter panel (`container`),
// beside the element's text and size fitter; whenever the element is shown it centres the text and
// has the panel size its scroll content.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/EventSystem.h"

namespace qb {

class ContentSizeFitter;
class Text;

class TextHyperlinks : public Component, public PointerClickHandler {
public:
    // Web addresses: a start of "http://", "https://" or "www.", characters of letters, digits and the
    // range "." to ":", a last dot, then two or more of letters, digits and ?;~&#=-_./, in any case.
    static constexpr std::string_view kAddressPattern =
        "((http://|https://|www\\.)([A-Z0-9.-:]{1,})\\.[0-9A-Z?;~&#=\\-_\\./]{2,})";
    // Appended to repeated addresses so that only the last copy wraps the text: quotation mark, U+1160
    // (Hangul jungseong filler) and quotation mark, which no document contains.
    static constexpr std::string_view kDuplicateMarker = "\"\xE1\x85\xA0\"";

    Color color{0, 0, 1, 1};
    bool isCursive = false;
    bool isBold = false;
    bool isUnderline = true;
    GameObject* container = nullptr;                 // the object with the panel's TextSizeFitter
    ContentSizeFitter* contentSizeFitter = nullptr;  // the element's own; set at start
    Text* text = nullptr;                            // the element's own; set at start

    void SetAlignment();
    // Rewrites every address of the current text into link markup, each once wherever it occurs.
    void GetLink();
    std::string SetLink(const std::string& link) const;

    void OnPointerClick(PointerEventData& data) override;

    // The addresses in `text`, left to right, as the pattern finds them.
    static std::vector<std::string> FindAddresses(std::string_view text);
    // RRGGBBAA, each channel x 255 rounded to nearest (halves to even) and kept within 0..255.
    static std::string HexRgba(Color c);

protected:
    void Start() override;
    void OnEnable() override;
};

}  // namespace qb
