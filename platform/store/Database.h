#pragma once
// A small SQLite database owned by the game: the preference store and the desktop score table.
// Values reach SQL only as bound parameters; statements are prepared once and kept.
//
// OpenOrReplace never leaves the game without a database: a file that cannot be opened or is not a valid
// database is renamed aside (its name + ".broken-" + a time stamp), logged, and replaced by a fresh one. When
// even that fails (no folder, no space) the database lives in memory for this run and the log says so.
// An intact file that cannot be opened for writing (a read-only folder, a full disk that leaves no room
// for the journal's side files) is opened read-only instead, so that its values are there; the log says
// that changes will not be kept.
//
// Durability: WAL journal with synchronous=FULL, so a write call that returned is on disk.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace qb {

class Statement;

class Database {
public:
    // schema: statements run at every open (CREATE TABLE IF NOT EXISTS ...).
    [[nodiscard]] static std::unique_ptr<Database> OpenOrReplace(const std::string& path, std::string_view schema);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // A statement prepared once per text and kept for the life of the database. Returns nullptr (and logs)
    // when the text does not compile, which is a programmer error in our own SQL.
    Statement* Prepare(std::string_view sql);

    const std::string& Path() const { return path_; }
    bool IsInMemory() const { return inMemory_; }
    bool IsReadOnly() const { return readOnly_; }

private:
    Database(sqlite3* handle, std::string path, bool inMemory, bool readOnly = false);
    sqlite3* db_;
    std::string path_;
    bool inMemory_;
    bool readOnly_;
    struct Cache;
    std::unique_ptr<Cache> cache_;
    friend class Statement;
};

// One prepared statement. Bind, then Step while it returns true; then Reset, which ends the read transaction
// (a statement left mid-query would hold it open and stop the journal from being folded back).
class Statement {
public:
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, as in SQL. Each first Bind after a finished step resets the statement.
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view text);

    // Runs one step: true while a row is available. Errors are logged and end the steps.
    bool Step();
    // Steps to the end and resets; true when no error occurred.
    bool Run();
    // The errno behind the last failed step (ENOSPC for a full database, EROFS for a read-only one when
    // the system gave none); kept until the next failure.
    int LastSystemError() const { return lastSystemError_; }
    void Reset();

    bool IsNull(int column) const;
    bool IsInteger(int column) const;
    std::int64_t Integer(int column) const;
    std::string Text(int column) const;

private:
    Statement(Database& owner, sqlite3_stmt* handle);
    void ResetIfStepped();
    Database& owner_;
    sqlite3_stmt* stmt_;
    bool stepped_ = false;
    bool failed_ = false;
    int lastSystemError_ = 0;
    friend class Database;
};

}  // namespace qb
