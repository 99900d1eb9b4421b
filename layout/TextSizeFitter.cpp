/*
 * Loads each named document into its text element and shows one element at a time in a scroll
 * view. Awake prepares the rectangles and starts one LoadStreamAssets routine per document; that
 * routine turns addresses into links when the element has a TextHyperlinks. RectUpdate separately
 * matches the content's size to the shown element. One index ties a document's entries in texts,
 * textName and tabs together, so those lists must keep the same order.
 */
#include "layout/TextSizeFitter.h"

#include "gameplay/GameAccess.h"
#include "layout/DocumentFile.h"
#include "layout/Exstensions.h"
#include "layout/SizeFitter.h"
#include "layout/TextHyperlinks.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace qb {

TextSizeFitter::TextSizeFitter() : textName(DocumentNames()) {}

void TextSizeFitter::Awake() {
    if (content != nullptr) {
        if (RectTransform* r = content->transform().AsRect())
            Exstensions::SetAnchors(*r, Exstensions::Anchors::StretchTop);
    }
    for (GameObject* t : texts) {
        // A long document is set out a slice a frame while it shows; this says how far it has got.
        if (auto* text = t != nullptr ? t->GetComponent<Text>() : nullptr) text->unfinishedNote = kStillLayingOut;
        RectTransform* r = t != nullptr ? t->transform().AsRect() : nullptr;
        if (r == nullptr) continue;
        Exstensions::SetAnchors(*r, Exstensions::Anchors::StretchTop);
        Exstensions::SetPivot(*r, Exstensions::Pivot::TopLeft);
    }
    // The shorter list sets the limit: with three texts and two names only indices 0 and 1 load,
    // and the third element keeps the text it has.
    for (std::size_t i = 0; i < texts.size() && i < textName.size(); ++i)
        StartRoutine(LoadStreamAssets(textName[i] + ".txt", static_cast<std::int32_t>(i)));
}

Routine TextSizeFitter::LoadStreamAssets(std::string name, std::int32_t i) {
    std::shared_ptr<DocumentRead> read = StartDocumentRead(engine(), name);
    co_await WaitUntilDone{read};
    std::string document = read->TakeText();
    co_await WaitForSeconds{0.001f};
    // The element is looked up after the waits, so texts counts as it stands then. A negative i
    // turns into a huge index and fails the same bounds check.
    const auto index = static_cast<std::size_t>(i);
    GameObject* element = index < texts.size() ? texts[index] : nullptr;
    if (element == nullptr) co_return;
    auto* text = element->GetComponent<Text>();
    auto* links = element->GetComponent<TextHyperlinks>();
    if (text == nullptr) co_return;
    if (links == nullptr) {
        text->text = std::move(document);
        co_return;
    }
    // The links are made a slice a frame, so that a document of megabytes costs no long frame; the
    // element shows its placeholder until the linked text is whole.
    TextHyperlinks::LinkedText linked(*links, std::move(document));
    while (!linked.Step(kLinkSliceBytes)) co_await NextFrame{};
    text->text = linked.Take();
}

// A pass runs before the clock is checked, so there is at least one. With frames of 0.25 s, passes
// run at t = 0, 0.25, 0.5 and 0.75, and the routine ends when t reaches 1.
Routine TextSizeFitter::RectUpdate() {
    float t = 0;
    for (;;) {
        RectTransform* contentRect = content != nullptr ? content->transform().AsRect() : nullptr;
        Transform* viewport = contentRect != nullptr ? contentRect->parent() : nullptr;
        RectTransform* viewportRect = viewport != nullptr ? viewport->AsRect() : nullptr;
        if (Shown(activator) && contentRect != nullptr && viewportRect != nullptr) {
            for (GameObject* element : texts) {
                if (!Shown(element)) continue;
                RectTransform* r = element->transform().AsRect();
                if (r == nullptr) continue;
                // The width comes from the viewport and the height stays the element's own. The
                // content then copies that size, so this has to come first. If several elements
                // are shown, the last one decides the content's size.
                r->SetSizeDelta({viewportRect->sizeDelta().x, r->sizeDelta().y});
                contentRect->SetSizeDelta(r->sizeDelta());
                r->SetPosition(contentRect->position());
            }
        }
        co_await NextFrame{};
        t += Time().deltaTime;
        if (t >= kSettleSeconds) co_return;
    }
}

void TextSizeFitter::Select(std::int32_t id) {
    ShowDocument(scroll, content, texts, id);
    MarkTab(id);
}

void TextSizeFitter::MarkTab(std::int32_t id) {
    // Both sprite indices, 0 and 1, are used below, so with fewer than two the tabs stay as they
    // are.
    if (tabSprites.size() < 2) return;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        // With id 1 and three tabs the sprites are 1, 0, 1. An id that matches no tab gives them
        // all sprite 1.
        if (tabs[i] != nullptr) tabs[i]->sprite = tabSprites[static_cast<std::int32_t>(i) == id ? 0 : 1];
    }
}

void TextSizeFitter::Select2(std::int32_t id) {
    // The panel is shown before the document is chosen, because RectUpdate skips its sizing while
    // the activator is hidden.
    Show(activator);
    Select(id);
}

void TextSizeFitter::Close() { Hide(activator); }

}  // namespace qb
