#pragma once
// The plain document panel: each document (privacy policy, terms of use) in a plain text element
// under a scroll view's content, one shown at a time. The documents are read when the component is
// created; every tenth frame the shown element takes the viewport's width and the content its size.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace qb {

class ScrollRect;

class SizeFitter : public Component {
public:
    SizeFitter();

    GameObject* content = nullptr;  // the scroll view's content; its i-th child is document i's element
    ScrollRect* scroll = nullptr;
    std::vector<GameObject*> texts;  // document i's element (a plain text element)
    GameObject* documentPanel = nullptr;
    std::vector<std::string> textAssets;  // the documents' texts, by index
    std::vector<std::string> textName;    // base names, by index
    bool allowUpdate = false;             // set once the first document has arrived

    void Select(std::int32_t id);
    void Select2(std::int32_t id);
    void Close();
    Routine AndroidLoadStreamAssets(std::string name, std::int32_t id);

    // One pass of the size keeping (the tenth-frame step).
    void KeepSizes();

protected:
    void Awake() override;
    void Update() override;
};

// The documents, by index: "PrivacyPolicy" and "TermsOfUse" (each read from its name + ".txt").
std::vector<std::string> DocumentNames();

// Select's steps shared by both panels: stop the scroll, back to the top, show only document `id`
// (hidden and shown once more, so that the freshly shown text lays itself out again).
void ShowDocument(ScrollRect* scroll, GameObject* content, const std::vector<GameObject*>& texts, std::int32_t id);

}  // namespace qb
