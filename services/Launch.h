#pragma once
// The launch scene: it probes connectivity once, storing the answer under "launchNet", and loads the
// game scene "SampleScene" in the background side by side. `Loading` hides its overlay 7 s after it
// starts.
#include <functional>

#include "platform/core/Component.h"

namespace qb {

class Engine;

class Launch : public Component {
public:
    Routine InternetConnection(std::function<void(bool)> action);
    Routine Loading();

protected:
    void Start() override;
};

class Loading : public Component {
public:
    void Close();

protected:
    void Start() override;
};

// Stores the launch probe's answer under "launchNet".
void StoreLaunchNet(Engine& engine, bool connected);

}  // namespace qb
