/*
 * Fills a panel's text elements with documents and keeps the visible one fitted to its scroll
 * view. Awake starts one loading routine per document; the first to finish sets allowUpdate, which
 * lets the periodic KeepSizes pass begin. Select changes which element is visible, and that
 * visibility decides what KeepSizes works on.
 */
#include "layout/SizeFitter.h"

#include "gameplay/GameAccess.h"
#include "layout/DocumentFile.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace qb {

std::vector<std::string> DocumentNames() { return {"PrivacyPolicy", "TermsOfUse"}; }

void ShowDocument(ScrollRect* scroll, GameObject* content, const std::vector<GameObject*>& texts, std::int32_t id) {
    if (scroll != nullptr) scroll->StopMovement();
    if (content != nullptr) {
        const Vec3 p = content->transform().localPosition();
        content->transform().SetLocalPosition({p.x, 0, 0});
    }
    for (GameObject* t : texts) Hide(t);
    // Checked after the hiding, so an id out of range leaves no document visible.
    if (id < 0 || static_cast<std::size_t>(id) >= texts.size()) return;
    GameObject* shown = texts[static_cast<std::size_t>(id)];
    Show(shown);
    Hide(shown);
    Show(shown);
}

SizeFitter::SizeFitter() : textName(DocumentNames()) {}

void SizeFitter::Awake() {
    for (std::size_t i = 0; i < texts.size() && i < textName.size(); ++i)
        StartRoutine(AndroidLoadStreamAssets(textName[i] + ".txt", static_cast<std::int32_t>(i)));
}

// The name is taken by value because the routine outlives the caller's temporary string.
Routine SizeFitter::AndroidLoadStreamAssets(std::string name, std::int32_t id) {
    std::shared_ptr<DocumentRead> read = StartDocumentRead(engine(), name);
    co_await WaitUntilDone{read};
    const auto index = static_cast<std::size_t>(id);
    // Documents may arrive in a different order from their indices, so the list grows to fit
    // whichever comes first.
    if (textAssets.size() <= index) textAssets.resize(index + 1);
    textAssets[index] = read->TakeText();
    if (index < texts.size() && texts[index] != nullptr) {
        if (auto* text = texts[index]->GetComponent<Text>()) text->text = textAssets[index];
    }
    allowUpdate = true;
}

void SizeFitter::Update() {
    if (Time().frameCount % 10 == 0) KeepSizes();
}

void SizeFitter::KeepSizes() {
    if (!allowUpdate || !Shown(documentPanel) || content == nullptr) return;
    RectTransform* contentRect = content->transform().AsRect();
    Transform* viewport = content->transform().parent();
    RectTransform* viewportRect = viewport != nullptr ? viewport->AsRect() : nullptr;
    if (contentRect == nullptr || viewportRect == nullptr) return;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!Shown(texts[i])) continue;
        // texts[i] and the content's i-th child have to be the same element: visibility is tested
        // on one, sizes are set on the other.
        GameObject* child = content->child(i);
        RectTransform* c = child != nullptr ? child->transform().AsRect() : nullptr;
        if (c == nullptr) continue;
        const Vec2 wanted{viewportRect->sizeDelta().x, c->sizeDelta().y};
        // Sizes and position are written only when they differ, so a settled panel is left alone.
        // The width goes first because the content then copies the element's size.
        if (c->sizeDelta() != wanted) c->SetSizeDelta(wanted);
        if (contentRect->sizeDelta() != c->sizeDelta()) contentRect->SetSizeDelta(c->sizeDelta());
        const Vec3 at = content->transform().position();
        if (c->position() != at) c->SetPosition(at);
    }
}

void SizeFitter::Select(std::int32_t id) { ShowDocument(scroll, content, texts, id); }

// Opens the panel first, so the document is switched on inside a visible parent.
void SizeFitter::Select2(std::int32_t id) {
    Show(documentPanel);
    Select(id);
}

void SizeFitter::Close() { Hide(documentPanel); }

}  // namespace qb
