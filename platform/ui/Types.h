#pragma once
// The user-interface module's component types in the one registry: Image, Text, Button, Slider,
// ScrollRect, RectMask2D, HorizontalLayoutGroup, ContentSizeFitter and LayoutElement with their fields,
// and the console state keys.
// Registering again is harmless: a type registered before keeps its description, also the fields
// and operations another module added to it.

namespace qb {

void RegisterUiTypes();

}  // namespace qb
