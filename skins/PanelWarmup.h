#pragma once
// Rasterises the pictures of hidden panels a few objects per frame on the home screen, so that the
// frame in which a panel first opens has nothing to rasterise. `panels` (those a run ends in) are made
// from the start, then `panelsSoon` (the wheel while its badge asks for the first tap: its 900 px
// picture is too big to make in the frame it opens in); `panelsAtRest` (the character picker, the
// editor, the settings, the documents), which a plain start and a run never show, only once the home
// screen comes to rest, so that their rasters take no memory before then. Where memory is tight
// (Renderer::KeepsPicturesAhead) they are not made ahead at all: each is made as its panel opens.
// One of them that opens before the walk is through (or at all, where they are not made ahead) is made
// at once: until the walk is through (while it is open), each frame shows every picture it draws
// (nothing shows late or blank: a window keeps the frame before on screen while one is still being
// made, headless the frame waits), and the walk goes on beside it.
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
    std::vector<GameObject*> panelsSoon;
    // `panelsSoon` are made soon only while this shows (the wheel's ready badge) once the end-of-run
    // panels are made; otherwise they wait for the rest with the others.
    GameObject* soonWhile = nullptr;
    std::vector<GameObject*> panelsAtRest;
    // Parts of those panels left to their first showing: the documents' texts, which draw only the band
    // in view as they scroll, would be rasterised whole here (tens of MiB for the game's own two).
    std::vector<GameObject*> leaveOut;
    float startDelay = 0.1f;  // seconds after the scene starts: once a frame has set the drawn sizes
    float budgetMs = 3;       // wall-clock milliseconds per frame

    bool done() const { return done_; }
    // `panels` and `panelsSoon` are made; `panelsAtRest` are still to come.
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
    bool WalkAll(const std::vector<GameObject*>& list, std::size_t& ordinal, std::chrono::steady_clock::time_point start);
    std::size_t next_ = 0;
    float waited_ = 0;
    bool firstDone_ = false;
    bool soonNow_ = false;  // decided once, as `panels` are through: the walk's order stays fixed after
    bool done_ = false;
};

}  // namespace qb
