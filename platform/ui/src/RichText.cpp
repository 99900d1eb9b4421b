/*
 * Turns text with tags such as <b>, <color=...>, <size=...> and <link=...> into runs of text that
 * each have one style. The parser gathers plain characters until a recognised tag comes, closes
 * them off as a run in the style in force, and then changes its style stacks and counters. A tag
 * it can't read stays in the text as written. ParseRichText does this in one go; RichTextParse
 * drives the same parser in slices, so long texts can be spread over several calls: Step until it
 * returns true, then Take once.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/core/Compat.h"  // floating-point std::from_chars on the browser build

namespace qb {
namespace {

constexpr std::size_t kLongestTag = 512;  // anything longer is text with a stray '<'

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips only a matching pair; a lone quote stays, and a colour or number holding one then fails
// to parse.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> ParseHexColor(std::string_view v) {
    // Only these two lengths pass, so each digit below has its partner and v[i + 1] stays in
    // range.
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    // Alpha stays 1 when only six digits are given.
    std::array<float, 4> ch{1, 1, 1, 1};
    for (std::size_t i = 1, k = 0; i < v.size(); i += 2, ++k) {
        const auto hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
        if (!hi || !lo) return std::nullopt;
        ch[k] = static_cast<float>(*hi * 16 + *lo) / 255.0f;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

std::optional<Color> ParseColorValue(std::string_view v) {
    v = Unquote(v);
    if (auto hex = ParseHexColor(v)) return hex;
    struct Named {
        const char* name;
        Color color;
    };
    static constexpr std::array<Named, 9> names{{{"black", {0, 0, 0, 1}},
                                                 {"white", {1, 1, 1, 1}},
                                                 {"red", {1, 0, 0, 1}},
                                                 {"green", {0, 1, 0, 1}},
                                                 {"blue", {0, 0, 1, 1}},
                                                 {"yellow", {1, 0.92f, 0.016f, 1}},
                                                 {"orange", {1, 0.5f, 0, 1}},
                                                 {"purple", {0.63f, 0.13f, 0.94f, 1}},
                                                 {"grey", {0.5f, 0.5f, 0.5f, 1}}}};
    const std::string lower = Lower(v);
    for (const Named& n : names) {
        if (lower == n.name) return n.color;
    }
    return std::nullopt;
}

// The whole value must be a number above 0 and up to 10000, so "12px" is refused. Zero is refused
// too, since the size stack uses it for "not given".
std::optional<float> ParseNumber(std::string_view v) {
    v = Unquote(v);
    if (v.empty()) return std::nullopt;
    float out = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc{} || end != v.data() + v.size() || !std::isfinite(out) || out <= 0 || out > 10000)
        return std::nullopt;
    return out;
}

}  // namespace

class RichTextParse::Parser {
public:
    RichText Run(std::string_view src) {
        Step(src, src.size());
        return Finish();
    }

    // Parses on from where the last step stopped until `until` bytes of `src` are passed.
    bool Step(std::string_view src, std::size_t until) {
        // The position, the pending text and the open styles outlive the call, so slices give the
        // same result as one pass, provided src is the same each time. The limit is checked
        // between characters only: a tag is looked up in the full source and taken whole, even if
        // that ends beyond until.
        std::size_t& i = at_;
        while (i < src.size() && i < until) {
            if (src[i] == '<') {
                const std::size_t limit = std::min(src.size(), i + kLongestTag);
                std::size_t close = std::string_view::npos;
                for (std::size_t k = i + 1; k < limit; ++k) {
                    if (src[k] == '>') {
                        close = k;
                        break;
                    }
                    // A second '<' before any '>' shows the first was plain text: in "a < b <b>"
                    // only the last part is a tag.
                    if (src[k] == '<') break;
                }
                if (close != std::string_view::npos && Apply(src.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // A '<' that opens no valid tag is added alone, and parsing goes on right behind it.
            pending_ += src[i];
            ++i;
        }
        return i >= src.size();
    }

    // Closes off the last run, then moves the result out, so it is meant to be called once, at the
    // end. Tags still open need no closing.
    RichText Finish() {
        FlushText();
        return std::move(out_);
    }

    std::size_t at() const { return at_; }

private:
    // For colour, size and link the innermost open tag wins; a link of -1 means none.
    RichStyle Current() const {
        RichStyle s;
        if (!colors_.empty()) {
            s.hasColor = true;
            s.color = colors_.back();
        }
        if (!sizes_.empty()) {
            s.size = sizes_.back().first;
            s.sizePercent = sizes_.back().second;
        }
        s.bold = bold_ > 0;
        s.italic = italic_ > 0;
        s.underline = underline_ > 0;
        s.link = links_.empty() ? -1 : links_.back();
        return s;
    }

    // Must run before a tag changes any style, or the text read so far would take on the new one.
    // Neighbours of equal style are joined, so "a<b></b>c" gives the single run "ac".
    void FlushText() {
        if (pending_.empty()) return;
        const RichStyle style = Current();
        if (!out_.runs.empty() && out_.runs.back().style == style) out_.runs.back().text += pending_;
        else out_.runs.push_back({pending_, style});
        pending_.clear();
    }

    // A closing tag too many changes nothing, yet still counts as a tag and vanishes from the
    // text.
    static void Close(int& counter) {
        if (counter > 0) --counter;
    }
    template <class T>
    static void Pop(std::vector<T>& stack) {
        if (!stack.empty()) stack.pop_back();
    }

    // Applies a recognised tag (the text between '<' and '>'); false leaves it as text.
    bool Apply(std::string_view tag) {
        // Splits at the first '=' only, so "link=a=b" has the value "a=b". Spaces are not trimmed:
        // "<b >" stays text.
        const std::size_t eq = tag.find('=');
        const std::string name = Lower(tag.substr(0, eq));
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
        const bool hasValue = eq != std::string_view::npos;
        if (!hasValue) {
            static constexpr std::array<std::string_view, 9> simple{"b",  "/b",     "i",     "/i",   "u",
                                                                    "/u", "/color", "/size", "/link"};
            // A bare hex colour opens a colour like <color=...> does and is closed by </color>.
            if (!name.empty() && name[0] == '#') {
                auto c = ParseHexColor(tag);
                if (!c) return false;
                FlushText();
                colors_.push_back(*c);
                return true;
            }
            if (std::find(simple.begin(), simple.end(), name) == simple.end()) return false;
            FlushText();
            if (name == "b") ++bold_;
            else if (name == "/b") Close(bold_);
            else if (name == "i") ++italic_;
            else if (name == "/i") Close(italic_);
            else if (name == "u") ++underline_;
            else if (name == "/u") Close(underline_);
            else if (name == "/color") Pop(colors_);
            else if (name == "/size") Pop(sizes_);
            else Pop(links_);
            return true;
        }
        if (name == "color") {
            auto c = ParseColorValue(value);
            if (!c) return false;
            FlushText();
            colors_.push_back(*c);
            return true;
        }
        if (name == "size") {
            std::string_view v = Unquote(value);
            const bool percent = !v.empty() && v.back() == '%';
            auto n = ParseNumber(percent ? v.substr(0, v.size() - 1) : v);
            if (!n) return false;
            FlushText();
            // Exactly one of the pair is set: "24" pushes {24, 0} and "150%" pushes {0, 150}.
            sizes_.emplace_back(percent ? 0.0f : *n, percent ? *n : 0.0f);
            return true;
        }
        if (name == "link") {
            std::string_view v = value;
            if (!v.empty() && (v.front() == '"' || v.front() == '\'')) {
                // An opening quote without its match makes the tag invalid, so it is shown as
                // text.
                if (v.size() < 2 || v.back() != v.front()) return false;
                v = v.substr(1, v.size() - 2);
            }
            FlushText();
            out_.links.emplace_back(v);
            // Runs refer to a link by its index in out_.links, which only grows, so the index
            // still holds after the tag is closed.
            links_.push_back(static_cast<int>(out_.links.size()) - 1);
            return true;
        }
        return false;
    }

    RichText out_;
    std::size_t at_ = 0;
    std::string pending_;
    std::vector<Color> colors_;
    // Absolute size first, percentage second.
    std::vector<std::pair<float, float>> sizes_;
    std::vector<int> links_;
    // Counters and not flags, so nested <b><b> needs two closing tags.
    int bold_ = 0, italic_ = 0, underline_ = 0;
};

RichText ParseRichText(std::string_view source) { return RichTextParse::Parser().Run(source); }

RichTextParse::RichTextParse(std::string_view source) : source_(source), parser_(std::make_unique<Parser>()) {}
// Defined here because destroying the unique_ptr needs the complete Parser type.
RichTextParse::~RichTextParse() = default;

bool RichTextParse::Step(std::size_t sliceBytes) {
    // Capping the slice at the source's length keeps the sum from overflowing for a huge
    // sliceBytes. A slice of 0 makes no headway.
    const std::size_t until = parser_->at() + std::min(sliceBytes, source_.size());
    return parser_->Step(source_, until);
}

double RichTextParse::Progress() const {
    // An empty source counts as done, which also avoids dividing by zero.
    return source_.empty() ? 1 : static_cast<double>(parser_->at()) / static_cast<double>(source_.size());
}

RichText RichTextParse::Take() { return parser_->Finish(); }

// Reads no tags, so a '<' stays as it is; empty text gives no runs at all, not one empty run.
RichText PlainText(std::string_view source) {
    RichText out;
    if (!source.empty()) out.runs.push_back({std::string(source), RichStyle{}});
    return out;
}

}  // namespace qb
