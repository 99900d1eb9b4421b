#pragma once
// The rich-text markup of Text elements, parsed into styled runs:
//   <b>…</b> <i>…</i> <u>…</u>                 bold, italic, underline (closing tags in any order)
//   <color=#RRGGBB>, <color=#RRGGBBAA>, <color="#…">, <color=red>, <#RRGGBB>, <#RRGGBBAA>   …</color>
//   <size=N>…</size>                           N layout units, or N% of the element's font size
//   <link="VALUE">…</link>, <link=VALUE>       a link whose value the element reports under a point
// Tag names are matched in any letter case. A tag that is unknown or malformed stays in the text as
// typed; a closing tag with nothing open is dropped. No input makes the parser fail.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace qb {

struct RichStyle {
    bool hasColor = false;
    Color color{1, 1, 1, 1};
    float size = 0;         // layout units; 0: the element's font size
    float sizePercent = 0;  // > 0: this percentage of the element's font size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int link = -1;  // index into RichText::links, -1 outside links
    bool operator==(const RichStyle&) const = default;
};

struct RichRun {
    std::string text;
    RichStyle style;
};

struct RichText {
    std::vector<RichRun> runs;       // non-empty texts; neighbours differ in style
    std::vector<std::string> links;  // link values, in the order the links open
};

RichText ParseRichText(std::string_view source);

// ParseRichText a slice at a time, for a text too long to parse in one frame. `source` must outlive it.
class RichTextParse {
public:
    explicit RichTextParse(std::string_view source);
    ~RichTextParse();
    RichTextParse(const RichTextParse&) = delete;
    RichTextParse& operator=(const RichTextParse&) = delete;

    // Parses about `sliceBytes` more of the source (a tag is never cut); true once all is parsed.
    bool Step(std::size_t sliceBytes);
    double Progress() const;  // the share of the source parsed, 0 to 1
    RichText Take();          // once Step has said true

    class Parser;

private:
    std::string_view source_;
    std::unique_ptr<Parser> parser_;
};

// The whole text as one run (rich text switched off).
RichText PlainText(std::string_view source);

}  // namespace qb
