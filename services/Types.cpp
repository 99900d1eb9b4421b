/*
 * Enters the service components in the shared registry under fixed names; Loading and Share also
 * list what can be reached by name, while AndroidShare and the screenshot notices stay callable
 * from code only.
 */
#include "services/Types.h"

#include "platform/core/Registry.h"
#include "platform/ui/Text.h"
#include "services/Launch.h"
#include "services/Share.h"

namespace qb {

void RegisterServiceTypes() {
    Registry& r = Registry::Get();
    r.Add<Launch>("Launch");
    r.Add<Loading>("Loading").Op("Close", &Loading::Close);
    r.Add<Share>("Share")
        .Field("screenPath", &Share::screenPath)
        .Field("sharedNote", &Share::sharedNote)
        .Field("shareCaption", &Share::shareCaption)
        .Field("noteSeconds", &Share::noteSeconds)
        .Op("ShareAction", &Share::ShareAction)
        .Op("HideSharedNote", &Share::HideSharedNote);
}

}  // namespace qb
