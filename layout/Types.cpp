/*
 * Describes the layout components to the shared registry, so that their fields and operations can
 * be reached by name. Each Add opens one type's entry, and the chained Field and Op calls pair a
 * string with a member pointer. The strings are the outward names: a C++ member can be renamed by
 * changing its pointer alone, while changing a string breaks data that uses it. A member that is
 * not listed gets no name here.
 */
#include "layout/Types.h"

#include "layout/ColumnSpacing.h"
#include "layout/ConstraintDevice.h"
#include "layout/ConstraintFitter.h"
#include "layout/ConstraintsAlignment.h"
#include "layout/MeshSizeFitter.h"
#include "layout/SizeFitter.h"
#include "layout/TextHyperlinks.h"
#include "layout/TextSizeFitter.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace qb {

void RegisterLayoutTypes() {
    // Held by reference, since entries added to a copy would be lost with it.
    Registry& r = Registry::Get();
    // The type name given to Add is a string as well, separate from the template argument, so
    // renaming the class does not change it.
    r.Add<ConstraintDevice>("ConstraintDevice")
        .Field("shareSize", &ConstraintDevice::shareSize)
        .Field("forThisProject", &ConstraintDevice::forThisProject)
        .Field("horizontalLayoutGroup", &ConstraintDevice::horizontalLayoutGroup)
        .Field("align", &ConstraintDevice::align)
        .Field("stretch", &ConstraintDevice::stretch)
        .Field("sizeY", &ConstraintDevice::sizeY)
        .Op("Place", &ConstraintDevice::Place);
    r.Add<ColumnSpacing>("ColumnSpacing")
        .Field("elements", &ColumnSpacing::elements)
        .Field("followers", &ColumnSpacing::followers)
        .Field("hook", &ColumnSpacing::hook)
        .Field("gap", &ColumnSpacing::gap)
        .Field("maxScale", &ColumnSpacing::maxScale)
        .Field("scale", &ColumnSpacing::scale)
        .Op("Apply", &ColumnSpacing::Apply);
    // Each side and its offset are separate fields, and resizeXScreen exists for the horizontal
    // direction only.
    r.Add<ConstraintFitter>("ConstraintFitter")
        .Field("top", &ConstraintFitter::top)
        .Field("bottom", &ConstraintFitter::bottom)
        .Field("left", &ConstraintFitter::left)
        .Field("right", &ConstraintFitter::right)
        .Field("offsetTop", &ConstraintFitter::offsetTop)
        .Field("offsetBottom", &ConstraintFitter::offsetBottom)
        .Field("offsetRight", &ConstraintFitter::offsetRight)
        .Field("offsetLeft", &ConstraintFitter::offsetLeft)
        .Field("resizeX", &ConstraintFitter::resizeX)
        .Field("resizeXScreen", &ConstraintFitter::resizeXScreen)
        .Field("resizeXValue", &ConstraintFitter::resizeXValue)
        .Field("resizeY", &ConstraintFitter::resizeY)
        .Field("resizeYValue", &ConstraintFitter::resizeYValue)
        .Op("Fit", &ConstraintFitter::Fit);
    // Two operations are registered here, so Initialize and SetConstraints can be called
    // separately by name.
    r.Add<ConstraintsAlignment>("ConstraintsAlignment")
        .Field("hook", &ConstraintsAlignment::hook)
        .Field("offset", &ConstraintsAlignment::offset)
        .Field("margin", &ConstraintsAlignment::margin)
        .Field("resizeCoordY", &ConstraintsAlignment::resizeCoordY)
        .Field("resizeValueY", &ConstraintsAlignment::resizeValueY)
        .Field("resizeCoordX", &ConstraintsAlignment::resizeCoordX)
        .Field("resizeValueX", &ConstraintsAlignment::resizeValueX)
        .Op("Initialize", &ConstraintsAlignment::Initialize)
        .Op("SetConstraints", &ConstraintsAlignment::SetConstraints);
    r.Add<MeshSizeFitter>("MeshSizeFitter")
        .Field("fullscreen", &MeshSizeFitter::fullscreen)
        .Field("originalVideoSize", &MeshSizeFitter::originalVideoSize)
        .Field("constraints", &MeshSizeFitter::constraints)
        .Op("Initialize", &MeshSizeFitter::Initialize);
    // Select, Select2 and Close are also operation names of TextSizeFitter; the entry of each type
    // binds them to its own methods.
    r.Add<SizeFitter>("SizeFitter")
        .Field("content", &SizeFitter::content)
        .Field("scroll", &SizeFitter::scroll)
        .Field("texts", &SizeFitter::texts)
        .Field("documentPanel", &SizeFitter::documentPanel)
        .Field("textAssets", &SizeFitter::textAssets)
        .Field("textName", &SizeFitter::textName)
        .Field("allowUpdate", &SizeFitter::allowUpdate)
        .Op("Select", &SizeFitter::Select)
        .Op("Select2", &SizeFitter::Select2)
        .Op("Close", &SizeFitter::Close);
    // TextSizeFitter's Awake reads texts and textName once to start the loads, so values written
    // after it load nothing, while tabs and tabSprites are read again at each Select. textName
    // starts out as DocumentNames() from the constructor. LoadStreamAssets and RectUpdate are
    // routines and are not offered as operations. The header only forward-declares Image and
    // ScrollRect, which is why the ui headers are included above.
    r.Add<TextSizeFitter>("TextSizeFitter")
        .Field("activator", &TextSizeFitter::activator)
        .Field("scroll", &TextSizeFitter::scroll)
        .Field("content", &TextSizeFitter::content)
        .Field("texts", &TextSizeFitter::texts)
        .Field("textName", &TextSizeFitter::textName)
        .Field("tabs", &TextSizeFitter::tabs)
        .Field("tabSprites", &TextSizeFitter::tabSprites)
        .Op("Select", &TextSizeFitter::Select)
        .Op("Select2", &TextSizeFitter::Select2)
        .Op("Close", &TextSizeFitter::Close);
    // Both operations take no arguments; SetLink, which needs a string and returns one, is left
    // out. GetLink works on text already in the element, whereas documents loaded by
    // TextSizeFitter get their links through LinkedText, with no GetLink call.
    r.Add<TextHyperlinks>("TextHyperlinks")
        .Field("color", &TextHyperlinks::color)
        .Field("isCursive", &TextHyperlinks::isCursive)
        .Field("isBold", &TextHyperlinks::isBold)
        .Field("isUnderline", &TextHyperlinks::isUnderline)
        .Field("container", &TextHyperlinks::container)
        .Field("contentSizeFitter", &TextHyperlinks::contentSizeFitter)
        .Field("text", &TextHyperlinks::text)
        .Field("alignment", &TextHyperlinks::alignment)
        .Op("SetAlignment", &TextHyperlinks::SetAlignment)
        .Op("GetLink", &TextHyperlinks::GetLink);
}

}  // namespace qb
