/*
 * Keeps reported scores in SQLite and answers the score queries from there. Both ReportScore
 * overloads end in ReportRunScore, which refuses until SignIn has run, then updates the run's row
 * or falls back to Insert. The row id ties a score to its note and is also the number a caller
 * passes back to update the same run.
 */
#include "platform/os/DesktopGameService.h"

#include <chrono>

#include "platform/core/Log.h"
#include "platform/store/Database.h"

namespace qb {
namespace {

// Whether a prize helped a run lives in a table of its own, so files written before it existed open
// unchanged; a score without a note was not helped.
constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS scores (id INTEGER PRIMARY KEY, leaderboard TEXT NOT NULL, "
    "score INTEGER NOT NULL, reported_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS score_notes (score_id INTEGER PRIMARY KEY, helped INTEGER NOT NULL);";
// RETURNING hands back the new row's id from the same Step, so no second query is needed.
constexpr std::string_view kInsert =
    "INSERT INTO scores (leaderboard, score, reported_at) VALUES (?1, ?2, ?3) RETURNING id";
// When no row has this id, nothing is returned and Step yields no row, which ReportRunScore takes
// as the sign to insert.
constexpr std::string_view kUpdateRun =
    "UPDATE scores SET leaderboard = ?2, score = ?3, reported_at = ?4 WHERE id = ?1 RETURNING id";
constexpr std::string_view kNoteRun = "INSERT OR REPLACE INTO score_notes (score_id, helped) VALUES (?1, ?2)";
// The left join keeps scores that have no note, and COALESCE reads the missing flag as 0.
constexpr std::string_view kSelectAll =
    "SELECT s.leaderboard, s.score, s.reported_at, COALESCE(n.helped, 0) FROM scores s "
    "LEFT JOIN score_notes n ON n.score_id = s.id ORDER BY s.score DESC, s.id";
// MAX over no rows still gives one row, holding NULL, so the readers test IsNull as well as Step.
constexpr std::string_view kSelectBest = "SELECT MAX(score) FROM scores WHERE leaderboard = ?1";
constexpr std::string_view kSelectBestAnywhere = "SELECT MAX(score) FROM scores";
// With 50 already on the board and 50 and 70 under the empty id, 70 moves over and 50 stays behind
// for kDropUnnamed.
constexpr std::string_view kFileUnnamed =
    "UPDATE scores SET leaderboard = ?1 WHERE leaderboard = '' AND score NOT IN "
    "(SELECT score FROM scores WHERE leaderboard = ?1)";
// What is left under the empty id is already on the board.
constexpr std::string_view kDropUnnamed = "DELETE FROM scores WHERE leaderboard = ''";
// SQLite can give a deleted row's id to a later score. A leftover note would then mark that score
// as helped, because Insert writes no note for an unhelped run.
constexpr std::string_view kDropLooseNotes = "DELETE FROM score_notes WHERE score_id NOT IN (SELECT id FROM scores)";

}  // namespace

// The constructor is private, which rules out std::make_unique here.
std::unique_ptr<DesktopGameService> DesktopGameService::Open(const std::string& path) {
    return std::unique_ptr<DesktopGameService>(new DesktopGameService(Database::OpenOrReplace(path, kSchema)));
}

DesktopGameService::DesktopGameService(std::unique_ptr<Database> database) : db_(std::move(database)) {}

// Defined here because the header only forward-declares Database, and unique_ptr needs the
// complete type to delete it.
DesktopGameService::~DesktopGameService() = default;

void DesktopGameService::SignIn(std::function<void(bool)> done) {
    signedIn_ = true;
    Log("game service: local player signed in (desktop)");
    if (done) done(true);
}

void DesktopGameService::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                     std::function<void(bool)> done) {
    ReportScore(score, leaderboardId, false, std::move(done));
}

void DesktopGameService::ReportScore(std::int64_t score, const std::string& leaderboardId, bool helped,
                                     std::function<void(bool)> done) {
    // Without a run row this adds a new row on each call, even for a repeated score.
    const bool stored = ReportRunScore(score, leaderboardId, helped) > 0;
    if (done) done(stored);
}

std::int64_t DesktopGameService::Now() const {
    if (clock_) return clock_();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

std::int64_t DesktopGameService::Insert(std::int64_t score, const std::string& leaderboardId, bool helped) {
    Statement* insert = db_->Prepare(kInsert);
    if (insert == nullptr) return 0;
    insert->Bind(1, leaderboardId).Bind(2, score).Bind(3, Now());
    const std::int64_t row = insert->Step() ? insert->Integer(0) : 0;
    insert->Reset();
    // Only a helped run gets a note, since a missing one already reads as not helped.
    if (row > 0 && helped) {
        Statement* note = db_->Prepare(kNoteRun);
        if (note == nullptr || !note->Bind(1, row).Bind(2, std::int64_t{1}).Run()) return 0;
    }
    return row;
}

std::int64_t DesktopGameService::ReportRunScore(std::int64_t score, const std::string& leaderboardId, bool helped,
                                                std::int64_t runRow) {
    if (!signedIn_) {
        Log("game service: score " + std::to_string(score) + " refused, no player signed in");
        return 0;
    }
    std::int64_t row = 0;
    if (runRow > 0) {
        if (Statement* update = db_->Prepare(kUpdateRun)) {
            update->Bind(1, runRow).Bind(2, leaderboardId).Bind(3, score).Bind(4, Now());
            row = update->Step() ? update->Integer(0) : 0;
            update->Reset();
        }
        // Unlike Insert, this writes the flag even when it is 0: the row may still carry a 1 from
        // the run's earlier report.
        Statement* note = db_->Prepare(kNoteRun);
        if (row > 0 && (note == nullptr || !note->Bind(1, row).Bind(2, std::int64_t{helped ? 1 : 0}).Run())) row = 0;
    }
    const bool replaced = row > 0;
    if (!replaced) row = Insert(score, leaderboardId, helped);
    Log("game service: score " + std::to_string(score) + (helped ? " (a prize helped)" : "") +
        (replaced ? " replaces its run's score on \"" : " reported to \"") + leaderboardId + "\"");
    return row;
}

void DesktopGameService::ShowLeaderboard() {
    // Set before the listener runs, so the listener already sees the request and may clear it.
    leaderboardRequested_ = true;
    Log("game service: leaderboard requested");
    if (onLeaderboard_) onLeaderboard_();
}

std::vector<ScoreEntry> DesktopGameService::Scores() const {
    std::vector<ScoreEntry> entries;
    Statement* select = db_->Prepare(kSelectAll);
    if (select == nullptr) return entries;
    while (select->Step())
        entries.push_back({select->Text(0), select->Integer(1), select->Integer(2), select->Integer(3) != 0});
    select->Reset();
    return entries;
}

std::int64_t DesktopGameService::BestScoreAnywhere() const {
    Statement* select = db_->Prepare(kSelectBestAnywhere);
    if (select == nullptr) return 0;
    std::int64_t best = 0;
    if (select->Step() && !select->IsNull(0)) best = select->Integer(0);
    select->Reset();
    return best;
}

void DesktopGameService::FileUnnamedUnder(const std::string& leaderboardId) {
    // An empty id must stop here: the update would move nothing, and the delete would then remove
    // all the unnamed scores.
    if (leaderboardId.empty()) return;
    Statement* file = db_->Prepare(kFileUnnamed);
    Statement* drop = db_->Prepare(kDropUnnamed);
    Statement* notes = db_->Prepare(kDropLooseNotes);
    if (file == nullptr || drop == nullptr || notes == nullptr) return;
    // The order matters. Deleting is allowed only after the move succeeded, or scores not yet on
    // the board would be lost; notes go last, once their rows are gone.
    if (file->Bind(1, leaderboardId).Run()) {
        (void)drop->Run();
        (void)notes->Run();
    }
}

std::int64_t DesktopGameService::BestScore(const std::string& leaderboardId) const {
    Statement* select = db_->Prepare(kSelectBest);
    if (select == nullptr) return 0;
    select->Bind(1, leaderboardId);
    std::int64_t best = 0;
    if (select->Step() && !select->IsNull(0)) best = select->Integer(0);
    select->Reset();
    return best;
}

}  // namespace qb
