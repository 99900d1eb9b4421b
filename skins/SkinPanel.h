#pragma once
// Shows and hides its own object: the picker panel's open and close controls use it beside the
// controller's operations.
#include "platform/core/Component.h"

namespace qb {

class SkinPanel : public Component {
public:
    void Open();
    void Close();
};

}  // namespace qb
