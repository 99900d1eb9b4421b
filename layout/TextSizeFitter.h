#pragma once
// The rich document panel: each document in a rich-text element whose web addresses become links
// (TextHyperlinks), one shown at a time under a scroll view. The documents are read when the component
// is created; whenever a document element is shown, RectUpdate keeps the content sized to it for a
// second, while the text settles.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace qb {

class Image;
class ScrollRect;

class TextSizeFitter : public Component {
public:
    TextSizeFitter();

    GameObject* activator = nullptr;  // the panel around the scroll view
    ScrollRect* scroll = nullptr;
    GameObject* content = nullptr;   // the scroll view's content
    std::vector<GameObject*> texts;  // document i's element (rich text and TextHyperlinks)
    std::vector<std::string> textName;
    // The document tabs, by document index, and their two sprites: 0 the shown document's, 1 the others.
    std::vector<Image*> tabs;
    std::vector<std::string> tabSprites;

    static constexpr float kSettleSeconds = 1;
    // Under a long document while the rest of it is still being set out.
    static constexpr const char* kStillLayingOut = "\n(Setting out the rest of the text... {percent}%)";
    // Bytes of a document whose links are made in one frame (see bench/layout).
    static constexpr std::size_t kLinkSliceBytes = std::size_t{1} << 20;

    void Select(std::int32_t id);
    void Select2(std::int32_t id);
    void Close();
    Routine LoadStreamAssets(std::string name, std::int32_t i);
    // Runs on the component that starts it (the shown element's TextHyperlinks).
    Routine RectUpdate();

protected:
    void Awake() override;

private:
    void MarkTab(std::int32_t id);
};

}  // namespace qb
