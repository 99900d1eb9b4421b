/*
 * Tells the player about failed saves on a toast, one time for each kind of failure. Failures
 * arrive by two routes: SaveFailed called from other components, and Update noticing that the
 * PreferenceStore's failure count has changed. Both end in Say, which drops a kind already told
 * and sets the time at which Update closes the toast.
 */
#include "gameplay/Notice.h"

#include "gameplay/GameAccess.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/SaveProblem.h"
#include "platform/ui/Text.h"

namespace qb {
namespace {

constexpr const char* kNoticesObject = "Notices";

// These strings are the keys Say remembers, so the same problem reported by both routes is told
// once.
const char* KindOf(SaveProblem problem) {
    switch (problem) {
        case SaveProblem::DiskFull: return "save: disk full";
        case SaveProblem::ReadOnly: return "save: read-only";
        case SaveProblem::Other: break;
    }
    return "save: other";
}

}  // namespace

std::string Notice::SaveFailedLine(const Error& error) {
    switch (SaveProblemOf(error)) {
        case SaveProblem::DiskFull: return "Could not save: the disk is full";
        case SaveProblem::ReadOnly: return "Could not save: the data folder is read-only";
        case SaveProblem::Other: break;
    }
    return "Could not save: the data folder cannot be written";
}

bool Notice::Say(std::string_view kind, std::string line) {
    if (said_.contains(kind)) return false;
    said_.emplace(kind);
    // Logged before the next statement, which may move the line's contents away.
    Log("notice: " + line);
    if (text != nullptr && text->text != line) text->text = std::move(line);
    Show(toast);
    // A different kind arriving while the toast is up replaces its line and restarts the time.
    hideAt = Time().unscaledTime + kShowSeconds;
    return true;
}

void Notice::Close() {
    Hide(toast);
    hideAt = -1;
}

Notice* Notice::Find(const Component& from) {
    GameObject* holder = from.gameObject().scene().Find(kNoticesObject, true);
    return holder != nullptr ? holder->GetComponent<Notice>() : nullptr;
}

void Notice::SaveFailed(const Component& from, const Error& error) {
    if (Notice* notice = Find(from)) notice->Say(KindOf(SaveProblemOf(error)), SaveFailedLine(error));
}

void Notice::Start() {
    // Only what fails from now on is told; a scene loaded again does not repeat older failures.
    if (auto* prefs = engine().Service<PreferenceStore>()) failedWritesSeen_ = prefs->FailedWrites();
}

void Notice::Update() {
    if (auto* prefs = engine().Service<PreferenceStore>();
        prefs != nullptr && prefs->FailedWrites() != failedWritesSeen_) {
        // Stored before telling, so the same failures are not picked up next frame; several
        // between two updates give one line, for the last.
        failedWritesSeen_ = prefs->FailedWrites();
        Say(KindOf(SaveProblemOf(prefs->LastFailure())), SaveFailedLine(prefs->LastFailure()));
    }
    if (hideAt >= 0 && Time().unscaledTime >= hideAt) Close();
}

}  // namespace qb
