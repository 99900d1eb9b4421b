#pragma once
// Points of the current run and the best score ever. A point is scored whenever a collider enters the
// score object's trigger area; prize 0 doubles the gain.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsListener.h"
#include "platform/core/Result.h"

namespace qb {

class Text;
class GameManager;

class Score : public Component, public PhysicsListener {
public:
    std::int32_t currentScore = 0;
    std::int32_t bestScore = 0;
    // The best as it stood when the current run started from the home screen (a continue keeps it):
    // what "new best" on the result panel is measured against.
    std::int32_t bestBeforeRun = 0;
    Text* txtBestScore = nullptr;
    Text* txtFinishScore = nullptr;
    Text* txtFinishWord = nullptr;  // the word under the result's number

    // "SAUSAGE" for one point, "SAUSAGES" for any other count.
    static const char* SausageWord(std::int32_t count);

    // The score keeping of a game over: best score, the stored collection total (the live collected
    // count plus this run) and the result text. Fails when the best score or the total did not reach
    // the disk (both stay in memory for this run).
    [[nodiscard]] Status KeepAtGameOver(std::int32_t collected);

    void OnTriggerEnter2D(Collider2D& other) override;

protected:
    void Start() override;

private:
    GameManager* gameManager_ = nullptr;  // found by name at the first point
};

}  // namespace qb
