#include "layout/TextHyperlinks.h"

#include <cmath>
#include <cstdio>

#include "layout/TextSizeFitter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/os/Browser.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"

namespace qb {
namespace {

bool IsAsciiAlnum(unsigned char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }
// [A-Z0-9.-:] without case: letters, digits and the range "." to ":" (full stop, slash, digits, colon).
bool InHost(unsigned char c) { return IsAsciiAlnum(c) || c == '.' || c == '/' || c == ':'; }
// [0-9A-Z?;~&#=\-_\./] without case.
bool InTail(unsigned char c) {
    switch (c) {
        case '?':
        case ';':
        case '~':
        case '&':
        case '#':
        case '=':
        case '-':
        case '_':
        case '.':
        case '/': return true;
        default: return IsAsciiAlnum(c);
    }
}

// The length of the start ("http://", "https://" or "www.", in any case) at `at`, or 0.
std::size_t StartAt(std::string_view s, std::size_t at) {
    auto is = [&](std::string_view word) {
        if (s.size() - at < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const auto c = static_cast<unsigned char>(s[at + i]);
            if ((c >= 'A' && c <= 'Z' ? c | 0x20 : c) != static_cast<unsigned char>(word[i])) return false;
        }
        return true;
    };
    if (is("http://")) return 7;
    if (is("https://")) return 8;
    if (is("www.")) return 4;
    return 0;
}

int Channel(float v) {
    const double scaled = std::nearbyint(static_cast<double>(v) * 255.0);  // the default mode rounds halves to even
    return scaled < 0 ? 0 : (scaled > 255 ? 255 : static_cast<int>(scaled));
}

}  // namespace

TextHyperlinks::Span TextHyperlinks::NextAddress(std::string_view s, std::size_t from, std::size_t limit) {
    const std::size_t n = s.size();
    std::size_t at = from;
    while (at < n && at < limit) {
        const std::size_t start = StartAt(s, at);
        if (start == 0) {
            ++at;
            continue;
        }
        // The start's own characters are host characters: the host run from `at` holds them. Its
        // greedy repetition gives back characters until a dot follows with two tail characters after
        // it, so the dot taken is the last such one in the run, at least one character past the start.
        std::size_t runEnd = at;
        std::size_t lastDot = std::string_view::npos;
        while (runEnd < n && InHost(static_cast<unsigned char>(s[runEnd]))) {
            if (s[runEnd] == '.' && runEnd + 2 < n && InTail(static_cast<unsigned char>(s[runEnd + 1])) &&
                InTail(static_cast<unsigned char>(s[runEnd + 2])))
                lastDot = runEnd;
            ++runEnd;
        }
        if (lastDot != std::string_view::npos && lastDot >= at + start + 1) {
            std::size_t end = lastDot + 1;
            while (end < n && InTail(static_cast<unsigned char>(s[end]))) ++end;
            return {at, end};
        }
        // Any later start inside this run has even less of it left: none matches before its end.
        at = runEnd;
    }
    const std::size_t none = at < n ? at : n;
    return {none, none};
}

std::vector<std::string> TextHyperlinks::FindAddresses(std::string_view source) {
    std::vector<std::string> found;
    for (Span m = NextAddress(source, 0); m.begin < m.end; m = NextAddress(source, m.end))
        found.emplace_back(source.substr(m.begin, m.end - m.begin));
    return found;
}

std::string TextHyperlinks::HexRgba(Color c) {
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X%02X", Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    return buffer;
}

void TextHyperlinks::Start() {
    text = GetComponent<Text>();
    contentSizeFitter = GetComponent<ContentSizeFitter>();
    // The element's height follows its text.
    if (contentSizeFitter != nullptr) contentSizeFitter->verticalFit = FitMode::PreferredSize;
}

void TextHyperlinks::OnEnable() {
    if (container != nullptr) {
        if (auto* fitter = container->GetComponent<TextSizeFitter>()) StartRoutine(fitter->RectUpdate());
    }
    Invoke("SetAlignment", 0.001f);
}

void TextHyperlinks::SetAlignment() {
    if (text != nullptr) text->alignment = alignment;
}

void TextHyperlinks::GetLink() {
    if (text == nullptr) text = GetComponent<Text>();
    if (text == nullptr) return;
    LinkedText linked(*this, std::move(text->text));
    linked.Step(std::string::npos);
    text->text = linked.Take();
}

TextHyperlinks::LinkedText::LinkedText(const TextHyperlinks& links, std::string source)
    : links_(links), source_(std::move(source)) {}

bool TextHyperlinks::LinkedText::Step(std::size_t sliceBytes) {
    const std::size_t until = sliceBytes > source_.size() - done_ ? source_.size() : done_ + sliceBytes;
    while (done_ < source_.size()) {
        const Span m = NextAddress(source_, done_, until);
        out_.append(source_, done_, m.begin - done_);
        if (m.begin < m.end) out_ += links_.SetLink(source_.substr(m.begin, m.end - m.begin));
        done_ = m.end;
        if (done_ >= until) break;
    }
    if (done_ < source_.size()) return false;
    source_.clear();
    return true;
}

std::string TextHyperlinks::SetLink(const std::string& link) const {
    std::string opening, closing;
    if (isCursive) {
        opening += "<i>";
        closing += "</i>";
    }
    if (isBold) {
        opening += "<b>";
        closing += "</b>";
    }
    if (isUnderline) {
        opening += "<u>";
        closing += "</u>";
    }
    return "<#" + HexRgba(color) + ">" + opening + "<link=\"" + link + "\">" + link + "</link>" + closing + "</color>";
}

void TextHyperlinks::OnPointerClick(PointerEventData& data) {
    if (text == nullptr) return;
    const LinkHit hit = text->FindIntersectingLink(data.position, data.pressEventCamera);
    if (hit.index == -1 || hit.value.empty()) return;
    // The browser service opens only http and https; "www." addresses go over as they stand in the text.
    if (auto* browser = engine().Service<Browser>()) browser->OpenUrl(hit.value);
}

}  // namespace qb
