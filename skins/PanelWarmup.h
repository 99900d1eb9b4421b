#pragma once
// Rasterises the pictures of hidden panels (the character picker, the editor) a few objects per frame
// while the home screen waits, so that the frame in which a panel first opens has nothing to rasterise.
// Rasters are made at the size the panel would draw them at now; a panel drawn at another size later
// simply rasterises again.
#include <chrono>
#include <cstddef>
#include <vector>

#include "platform/core/Component.h"

namespace qb {

class PanelWarmup : public Component {
public:
    std::vector<GameObject*> panels;
    float startDelay = 0.1f;  // seconds after the scene starts: once a frame has set the drawn sizes
    float budgetMs = 3;       // wall-clock milliseconds per frame

    bool done() const { return done_; }

protected:
    void Update() override;

private:
    // Prepares objects from the next_-th in depth-first order on; false once the budget is spent.
    // The panels are walked afresh every frame, so objects made or destroyed meanwhile do no harm.
    bool Walk(GameObject& object, std::size_t& ordinal, std::chrono::steady_clock::time_point start);
    std::size_t next_ = 0;
    float waited_ = 0;
    bool done_ = false;
};

}  // namespace qb
