/*
 * Sizes and places UI rectangles from the preferred sizes of their content. LayoutSystem collects
 * the fitters and horizontal groups of a scene, then settles widths, arranges, settles heights and
 * arranges again. Fitters and groups both ask PreferredSizeOf, which consults the layout sources
 * on an object; a group's own preferred size asks the same of its children, so nested groups are
 * measured recursively. The results are written straight into the RectTransforms, which later
 * steps read back.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace qb {

// Takes an object naming some of the sides, the others keeping their defaults, or an array of
// exactly four in the order left, right, top, bottom. Both forms fill a local value first, so out
// changes only on success.
Status ValueTraits<RectOffset>::FromJson(const Json& j, RectOffset& out, const ValueContext& ctx) {
    if (j.is_object()) {
        RectOffset r;
        for (const auto& [key, value] : j.items()) {
            std::int32_t* slot = key == "left"     ? &r.left
                                 : key == "right"  ? &r.right
                                 : key == "top"    ? &r.top
                                 : key == "bottom" ? &r.bottom
                                                   : nullptr;
            if (slot == nullptr) return Error{"unknown key \"" + key + "\" (expected left, right, top, bottom)"};
            if (auto err = ValueTraits<std::int32_t>::FromJson(value, *slot, ctx); !err)
                return Error{key + ": " + err.ErrorText()};
        }
        out = r;
        return {};
    }
    if (!j.is_array() || j.size() != 4) return Error{"expected [left, right, top, bottom], got " + DescribeJson(j)};
    RectOffset r;
    std::int32_t* slots[4] = {&r.left, &r.right, &r.top, &r.bottom};
    for (std::size_t i = 0; i < 4; ++i) {
        if (auto err = ValueTraits<std::int32_t>::FromJson(j[i], *slots[i], ctx); !err) return err;
    }
    out = r;
    return {};
}

float LayoutElement::PreferredWidth() { return preferredWidth; }
float LayoutElement::PreferredHeight() { return preferredHeight; }

// The first source with an answer of zero or more wins, asked from the highest priority down; a
// negative answer means no opinion. If none answers, the result is the fallback, or the element's
// current size when the fallback is negative.
float PreferredSizeOf(GameObject& element, bool vertical, float fallback) {
    const RectTransform* rt = element.rectTransform();
    const float current = fallback >= 0 ? fallback : rt != nullptr ? (vertical ? rt->size().y : rt->size().x) : 0;
    std::vector<LayoutSource*> sources;
    for (const auto& c : element.components()) {
        if (c->destroyed() || !c->enabled()) continue;
        if (auto* s = dynamic_cast<LayoutSource*>(c.get())) sources.push_back(s);
    }
    // A stable sort, so sources of equal priority are asked in component order.
    std::stable_sort(sources.begin(), sources.end(), [](const LayoutSource* a, const LayoutSource* b) {
        return a->LayoutPriority() > b->LayoutPriority();
    });
    for (LayoutSource* s : sources) {
        const float v = vertical ? s->PreferredHeight() : s->PreferredWidth();
        if (v >= 0) return v;
    }
    return current;
}

namespace {

bool TakesPart(GameObject& child) {
    if (!child.activeInHierarchy() || child.rectTransform() == nullptr) return false;
    const LayoutElement* le = child.GetComponent<LayoutElement>();
    // ignoreLayout counts only while the LayoutElement is enabled.
    return le == nullptr || !le->enabled() || !le->ignoreLayout;
}

std::vector<GameObject*> LayoutChildren(const GameObject& group) {
    std::vector<GameObject*> out;
    for (std::size_t i = 0; i < group.childCount(); ++i) {
        GameObject* c = group.child(i);
        if (TakesPart(*c)) out.push_back(c);
    }
    return out;
}

// A child's own flexible value goes before forceExpand, so an explicit 0 keeps that child from
// growing while its siblings expand.
float Flexible(GameObject& child, bool vertical, bool forceExpand) {
    const LayoutElement* le = child.GetComponent<LayoutElement>();
    const float own = le != nullptr && le->enabled() ? (vertical ? le->flexibleHeight : le->flexibleWidth) : -1;
    if (own >= 0) return own;
    return forceExpand ? 1.0f : 0.0f;
}

}  // namespace

// Measures the children along the row first, then walks them from left to right, sharing out spare
// width and writing each one's anchors, size and position.
void HorizontalLayoutGroup::SetLayout() {
    RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    const std::vector<GameObject*> children = LayoutChildren(gameObject());
    // Also keeps size() - 1 below from wrapping round on an empty list.
    if (children.empty()) return;
    const Rect own = rt->rect();
    const Vec2 align = AnchorFraction(childAlignment);
    const float innerWidth = own.width - static_cast<float>(padding.left + padding.right);
    const float innerHeight = own.height - static_cast<float>(padding.top + padding.bottom);

    std::vector<float> widths, flex;
    float total = spacing * static_cast<float>(children.size() - 1);
    float flexTotal = 0;
    for (GameObject* c : children) {
        const float w = childControlWidth ? PreferredSizeOf(*c, false, 0) : c->rectTransform()->size().x;
        widths.push_back(w);
        flex.push_back(Flexible(*c, false, childForceExpandWidth));
        total += w;
        flexTotal += flex.back();
    }
    const float room = innerWidth - total;
    float x = static_cast<float>(padding.left);
    // Spare width moves the whole row only when no child is flexible; otherwise the slots use it
    // up. With too little width the row starts at the left padding and runs over on the right.
    if (room > 0 && flexTotal <= 0) x += room * align.x;
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform* c = children[i]->rectTransform();
        // For widths 50 and 100, spacing 10 and an inner width of 260, the room is 100; flex 1 and
        // 3 make slots of 75 and 175, which fill the row exactly.
        const float slot = widths[i] + (room > 0 && flexTotal > 0 ? room * flex[i] / flexTotal : 0);
        // A child whose width is not controlled keeps it and is aligned within its slot instead.
        const float w = childControlWidth ? slot : widths[i];
        const float childX = x + (slot - w) * align.x;
        float h = c->size().y;
        if (childControlHeight)
            h = childForceExpandHeight ? innerHeight : std::min(PreferredSizeOf(*children[i], true, 0), innerHeight);
        const float y = static_cast<float>(padding.top) + (innerHeight - h) * align.y;  // from the top
        // With both anchors on one point the size delta is the full size, so w and h can be
        // written directly.
        c->SetAnchorMin({0, 1});
        c->SetAnchorMax({0, 1});
        c->SetSizeDelta({w, h});
        // The position is that of the pivot: a child of 100 by 20 at childX 10 and y 5 with a
        // centred pivot goes to (60, -15).
        const Vec2 pivot = c->pivot();
        // The parent's anchor point (0, 1) is its top-left corner: x to the right, y downwards.
        c->SetAnchoredPosition({childX + w * pivot.x, -(y + h * (1 - pivot.y))});
        x += slot + spacing;
    }
}

// Must add up the same widths and gaps as SetLayout, or a group fitted to this size would have
// room left over or run short.
float HorizontalLayoutGroup::PreferredWidth() {
    const std::vector<GameObject*> children = LayoutChildren(gameObject());
    float total = static_cast<float>(padding.left + padding.right);
    for (GameObject* c : children)
        total += childControlWidth ? PreferredSizeOf(*c, false, 0) : c->rectTransform()->size().x;
    if (!children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    return total;
}

// Across the row the children don't add up: the tallest one decides.
float HorizontalLayoutGroup::PreferredHeight() {
    float tallest = 0;
    for (GameObject* c : LayoutChildren(gameObject()))
        tallest = std::max(tallest, childControlHeight ? PreferredSizeOf(*c, true, 0) : c->rectTransform()->size().y);
    return tallest + static_cast<float>(padding.top + padding.bottom);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    RectTransform* rt = rectTransform();
    if (rt == nullptr || horizontalFit == FitMode::Unconstrained) return;
    const float size = horizontalFit == FitMode::PreferredSize ? PreferredSizeOf(gameObject(), false) : 0;
    if (rt->size().x != size) rt->SetSizeWithCurrentAnchors(false, size);
}

void ContentSizeFitter::SetLayoutVertical() {
    RectTransform* rt = rectTransform();
    if (rt == nullptr || verticalFit == FitMode::Unconstrained) return;
    const float size = verticalFit == FitMode::PreferredSize ? PreferredSizeOf(gameObject(), true) : 0;
    if (rt->size().y != size) rt->SetSizeWithCurrentAnchors(true, size);
}

namespace {

template <class F>
void PostOrder(GameObject& o, F& f) {
    // Stops at an inactive or destroyed object, so nothing below it is laid out either.
    if (o.destroyed() || !o.activeInHierarchy()) return;
    for (std::size_t i = 0; i < o.childCount(); ++i) PostOrder(*o.child(i), f);
    f(o);
}

}  // namespace

void LayoutSystem::LayOutScene(Scene& scene) {
    // Collect the few objects that take part once, then run the passes over them only.
    std::vector<GameObject*> fitters, groups;
    auto collect = [&](GameObject& o) {
        for (const auto& c : o.components()) {
            if (c->destroyed() || !c->enabled()) continue;
            // An object carrying both a fitter and a group lands in both lists, as each component
            // is looked at by itself.
            if (dynamic_cast<ContentSizeFitter*>(c.get()) != nullptr) fitters.push_back(&o);
            else if (dynamic_cast<HorizontalLayoutGroup*>(c.get()) != nullptr) groups.push_back(&o);
        }
    };
    for (const auto& root : scene.roots()) PostOrder(*root, collect);  // children before parents
    if (fitters.empty() && groups.empty()) return;
    const auto fit = [](GameObject* o, bool vertical) {
        for (const auto& c : o->components()) {
            auto* f = dynamic_cast<ContentSizeFitter*>(c.get());
            if (f == nullptr || f->destroyed() || !f->enabled()) continue;
            if (vertical) f->SetLayoutVertical();
            else f->SetLayoutHorizontal();
        }
    };
    const auto arrange = [&] {
        // Parents before children: a group's size is settled before it places its own children.
        for (auto it = groups.rbegin(); it != groups.rend(); ++it)
            (*it)->GetComponent<HorizontalLayoutGroup>()->SetLayout();
    };
    // Fitters run children first, so a parent measured by its children's current sizes sees them
    // already fitted. Widths come before heights because a height can depend on the width, as with
    // wrapped text.
    for (GameObject* o : fitters) fit(o, false);
    arrange();
    for (GameObject* o : fitters) fit(o, true);
    // The second round is needed because the heights fitted since the first one change where
    // children sit.
    arrange();
}

void LayoutSystem::OnLayout(Engine& engine) { LayOutScene(engine.scene()); }

}  // namespace qb
