#pragma once
// Rasterises the pictures of hidden panels a few objects per frame on the home screen, so that the
// frame in which a panel first opens has nothing to rasterise. `panels` (those a run ends in) are made
// from the start; `panelsAtRest` (the character picker, the editor, the wheel), which a plain start and
// a run never show, only once the home screen comes to rest, so that their rasters take no memory
// before then. One of them that opens earlier is made at once: until its pictures are all there, each
// frame waits for the rasters it draws (nothing shows late or blank), and the walk goes on beside it.
// Rasters are made at the size the panel would draw them at now (a panel closed by a zero scale, as the
// wheel is, at its open scale of 1); a panel drawn at another size later simply rasterises again.
#include <chrono>
#include <cstddef>
#include <vector>

#include "platform/core/Component.h"

namespace qb {

class PanelWarmup : public Component {
public:
    std::vector<GameObject*> panels;
    std::vector<GameObject*> panelsAtRest;
    float startDelay = 0.1f;  // seconds after the scene starts: once a frame has set the drawn sizes
    float budgetMs = 3;       // wall-clock milliseconds per frame

    bool done() const { return done_; }
    // `panels` are made; `panelsAtRest` are still to come.
    bool firstDone() const { return firstDone_; }

protected:
    void Update() override;
    void LateUpdate() override;

private:
    // Prepares objects from the next_-th in depth-first order on; false once the budget is spent.
    // The panels are walked afresh every frame, so objects made or destroyed meanwhile do no harm.
    bool Walk(GameObject& object, std::size_t& ordinal, std::chrono::steady_clock::time_point start);
    bool WalkPanel(GameObject& panel, std::size_t& ordinal, std::chrono::steady_clock::time_point start);
    bool AnyShown() const;
    std::size_t next_ = 0;
    float waited_ = 0;
    bool firstDone_ = false;
    bool done_ = false;
};

}  // namespace qb
