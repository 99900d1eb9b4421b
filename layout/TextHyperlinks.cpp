#include "layout/TextHyperlinks.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "layout/TextSizeFitter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/os/Browser.h"
#include "platform/text/Regex.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"

namespace qb {
namespace {

const Regex* AddressRegex() {
    static const std::optional<Regex> compiled = []() -> std::optional<Regex> {
        Result<Regex> r = Regex::Compile(TextHyperlinks::kAddressPattern, {.ignoreCase = true, .dotAll = true});
        if (!r) {
            Log("TextHyperlinks: " + r.ErrorText());
            return std::nullopt;
        }
        return std::move(r).Value();
    }();
    return compiled ? &*compiled : nullptr;
}

// Every occurrence of `from`, left to right and not overlapping, replaced by `to`.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    std::string out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t found = text.find(from, at);
        if (found == std::string::npos) break;
        out.append(text, at, found - at);
        out += to;
        at = found + from.size();
    }
    out.append(text, at, std::string::npos);
    return out;
}

int Channel(float v) {
    const double scaled = std::nearbyint(static_cast<double>(v) * 255.0);  // the default mode rounds halves to even
    return scaled < 0 ? 0 : (scaled > 255 ? 255 : static_cast<int>(scaled));
}

}  // namespace

std::vector<std::string> TextHyperlinks::FindAddresses(std::string_view source) {
    const Regex* regex = AddressRegex();
    return regex != nullptr ? regex->Matches(source) : std::vector<std::string>{};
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
    if (text != nullptr) text->alignment = TextAnchor::MiddleCenter;
}

void TextHyperlinks::GetLink() {
    if (text == nullptr) text = GetComponent<Text>();
    if (text == nullptr) return;
    std::vector<std::string> found = FindAddresses(text->text);
    for (std::size_t k = 0; k < found.size(); ++k) {
        // A repeated address is marked on all its entries but the last, so that the last one wraps
        // every occurrence at once and each is wrapped exactly once.
        for (std::size_t j = 0; j < found.size(); ++j) {
            if (j != k && found[k] == found[j]) found[k] += kDuplicateMarker;
        }
        text->text = ReplaceAll(text->text, found[k], SetLink(found[k]));
    }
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
