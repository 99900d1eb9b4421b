/*
 * Switches the owning object's active flag; opening or closing creates and destroys nothing.
 */
#include "skins/SkinPanel.h"

#include "platform/core/GameObject.h"

namespace qb {

void SkinPanel::Open() { gameObject().SetActive(true); }
void SkinPanel::Close() { gameObject().SetActive(false); }

}  // namespace qb
