/*
 * Registers the UI components with the shared Registry, each under a string name with the fields,
 * properties and operations it offers there. An Add call returns a builder, and the calls chained
 * after it describe that one type. Button and Slider share a helper for the fields they have in
 * common, and Own adapts inherited members to the builder of the derived type. The strings are
 * separate from the C++ names, so renaming a member leaves its registered name as it was.
 */
#include "platform/ui/Types.h"

#include <algorithm>
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Portrait.h"
#include "platform/ui/Text.h"
#include "platform/ui/src/UiSpace.h"

namespace qb {
namespace {

// A base class's member as a member of T, so the registry can take inherited fields.
template <class T, class V, class B>
V T::*Own(V B::*member) {
    // A pointer to a base member converts implicitly to a pointer to a member of the derived
    // class, but template deduction does not make that conversion by itself. Callers name only T,
    // while V and B are deduced; a B that is neither T nor a base of it fails to compile.
    return member;
}

// Takes the builder by reference so that the caller can go on adding its own fields to the same
// type. T must have all five members, declared in itself or in a base.
template <class T>
void AddSelectableFields(TypeBuilder<T>& b) {
    b.Field("interactable", Own<T>(&T::interactable))
        .Field("targetGraphic", Own<T>(&T::targetGraphic))
        .Field("normalColor", Own<T>(&T::normalColor))
        .Field("pressedColor", Own<T>(&T::pressedColor))
        .Field("disabledColor", Own<T>(&T::disabledColor));
}

}  // namespace

void RegisterUiTypes() {
    Registry& r = Registry::Get();
    r.Add<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("color", Own<Image>(&Image::color))
        .Field("raycastTarget", Own<Image>(&Image::raycastTarget))
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("coverAspect", &Image::coverAspect);
    r.Add<Portrait>("Portrait").Field("source", &Portrait::source).Field("fill", &Portrait::fill);
    // Each Range belongs to the field just before it, so keep the pairs together when adding
    // fields: fontSize has 0 to kMaxFontSize, outlineWidth 0 to 100.
    r.Add<Text>("Text")
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Range(0, Text::kMaxFontSize)
        .Field("color", Own<Text>(&Text::color))
        .Field("alignment", &Text::alignment)
        .Field("wordWrap", &Text::wordWrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("bold", &Text::bold)
        .Field("richText", &Text::richText)
        .Field("outlineWidth", &Text::outlineWidth)
        .Range(0, 100)
        .Field("outlineColor", &Text::outlineColor)
        .Field("raycastTarget", Own<Text>(&Text::raycastTarget));
    // The builder is held in a variable so that the helper can add the shared fields before
    // Button's own. The name onClick stands for the member onClickBindings.
    auto button = r.Add<Button>("Button");
    AddSelectableFields(button);
    button.Field("onClick", &Button::onClickBindings).Field("guardSeconds", &Button::guardSeconds).Op("Press", &Button::Press);
    auto slider = r.Add<Slider>("Slider");
    AddSelectableFields(slider);
    // The value goes through accessors instead of a member pointer: a read calls value() and a
    // write calls SetStoredValue. The SetValue operation is a separate entry that leads to the
    // Slider method of that name.
    slider.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Property<float>(
            "value", [](const Slider& s) { return s.value(); }, [](Slider& s, float v) { s.SetStoredValue(v); })
        .Field("onValueChanged", &Slider::onValueChangedBindings)
        .Op("SetValue", &Slider::SetValue);
    r.Add<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("velocity", &ScrollRect::velocity)
        .Op("StopMovement", &ScrollRect::StopMovement);
    // Registered by name alone, with no fields or operations.
    r.Add<RectMask2D>("RectMask2D");
    r.Add<LayoutElement>("LayoutElement")
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight)
        .Field("ignoreLayout", &LayoutElement::ignoreLayout);
    r.Add<HorizontalLayoutGroup>("HorizontalLayoutGroup")
        .Field("padding", &HorizontalLayoutGroup::padding)
        .Field("spacing", &HorizontalLayoutGroup::spacing)
        .Field("childAlignment", &HorizontalLayoutGroup::childAlignment)
        .Field("childControlWidth", &HorizontalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalLayoutGroup::childForceExpandHeight)
        .Op("SetLayout", &HorizontalLayoutGroup::SetLayout);
    r.Add<ContentSizeFitter>("ContentSizeFitter")
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

}  // namespace qb
