#pragma once
// Turns the web addresses in a document element's rich text into coloured links and opens the one
// under a tap in the browser. Sits on each document element of the TextSizeFitter panel (`container`),
// beside the element's text and size fitter; whenever the element is shown it aligns the text
// (centred unless the scene says otherwise) and has the panel size its scroll content.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace qb {

class ContentSizeFitter;

class TextHyperlinks : public Component, public PointerClickHandler {
public:
    // Web addresses: a start of "http://", "https://" or "www.", characters of letters, digits and the
    // range "." to ":", a last dot, then two or more of letters, digits and ?;~&#=-_./, in any case.
    static constexpr std::string_view kAddressPattern =
        "((http://|https://|www\\.)([A-Z0-9.-:]{1,})\\.[0-9A-Z?;~&#=\\-_\\./]{2,})";
    // The addresses are found by a scan of our own that gives exactly this pattern's matches in one
    // pass over the text: the regex engine backtracks over every start in a long run without a dot
    // ("http://a" repeated), which is quadratic.

    Color color{0, 0, 1, 1};
    bool isCursive = false;
    bool isBold = false;
    bool isUnderline = true;
    GameObject* container = nullptr;                  // the object with the panel's TextSizeFitter
    ContentSizeFitter* contentSizeFitter = nullptr;   // the element's own; set at start
    Text* text = nullptr;                             // the element's own; set at start
    TextAnchor alignment = TextAnchor::MiddleCenter;  // what SetAlignment gives the text

    void SetAlignment();
    // Rewrites every address of the current text into link markup, each match once, in place: an
    // address that also occurs inside a longer one leaves the longer link whole.
    void GetLink();
    std::string SetLink(const std::string& link) const;
    // The current text's rewrite done a slice at a time: each Step takes matches until it has passed
    // `sliceBytes` of the text (a document of megabytes spreads over frames), and Take gives the result.
    class LinkedText {
    public:
        LinkedText(const TextHyperlinks& links, std::string source);
        bool Step(std::size_t sliceBytes);  // true once the whole text is done
        std::string Take() { return std::move(out_); }

    private:
        const TextHyperlinks& links_;
        std::string source_;
        std::string out_;
        std::size_t done_ = 0;  // bytes of source_ copied or linked so far
    };

    void OnPointerClick(PointerEventData& data) override;

    // The addresses in `text`, left to right, as the pattern finds them.
    static std::vector<std::string> FindAddresses(std::string_view text);
    // The next address that starts at or after `from` and before `limit`: its start and end. When there
    // is none, an empty range at `limit` or a little past it (where the search could stop without
    // missing one), or at the text's end.
    struct Span {
        std::size_t begin = 0, end = 0;
    };
    static Span NextAddress(std::string_view text, std::size_t from, std::size_t limit = std::string_view::npos);
    // RRGGBBAA, each channel x 255 rounded to nearest (halves to even) and kept within 0..255.
    static std::string HexRgba(Color c);

protected:
    void Start() override;
    void OnEnable() override;
};

}  // namespace qb
