#include "platform/store/Database.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/core/Log.h"

namespace qb {

struct Database::Cache {
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements;
};

namespace {

#if defined(__EMSCRIPTEN__)
// The browser's files are the page's alone (each tab holds its own copy, written back to IndexedDB
// between the page's tasks), so the store keeps its lock and its journal file open from one write to the
// next instead of looking for other writers and making and deleting the journal at every one.
constexpr std::string_view kPragmas = "PRAGMA locking_mode=EXCLUSIVE; PRAGMA synchronous=FULL;";
#else
constexpr std::string_view kPragmas = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";
#endif

std::string TimeStamp() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

enum class Outcome { Open, Damaged, Unavailable };

// Only these mean the file's contents are bad. Anything else (locked by another copy of the game, no such
// folder, read-only disk) leaves the file alone: setting aside a healthy store would lose the player's data.
bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Opens the file and proves it is a usable database: the pragmas, the schema and an integrity check all
// pass. On failure, closes it and says why.
Outcome TryOpen(const std::string& path, std::string_view schema, sqlite3*& out, std::string& reason) {
    out = nullptr;
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    auto fail = [&](Outcome outcome, std::string why) {
        reason = std::move(why);
        sqlite3_close(db);
        return outcome;
    };
    if (const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr); rc != SQLITE_OK) {
        return fail(IsDamage(rc) ? Outcome::Damaged : Outcome::Unavailable, sqlite3_errstr(rc));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 1000);
    const std::string setup = std::string(kPragmas) + std::string(schema);
    if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        const int rc = sqlite3_extended_errcode(db);
        return fail(IsDamage(rc) ? Outcome::Damaged : Outcome::Unavailable, sqlite3_errmsg(db));
    }
    std::string check;
    auto collect = [](void* text, int, char** values, char**) {
        *static_cast<std::string*>(text) += values[0] != nullptr ? values[0] : "";
        return 0;
    };
    if (sqlite3_exec(db, "PRAGMA quick_check;", collect, &check, nullptr) != SQLITE_OK) {
        const int rc = sqlite3_extended_errcode(db);
        return fail(IsDamage(rc) ? Outcome::Damaged : Outcome::Unavailable, sqlite3_errmsg(db));
    }
    if (check != "ok") return fail(Outcome::Damaged, "integrity check: " + check);
    out = db;
    return Outcome::Open;
}

// "file:" URI of a path, for the query parameters below.
std::string FileUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            static const char* const hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri;
}

// Opens an existing file for reading only, without touching its journal: first as usual (which reads a
// journal left by a crash), then as immutable, which needs no side files at all.
sqlite3* TryOpenReadOnly(const std::string& path) {
    for (const std::string& name : {FileUri(path), FileUri(path) + "?immutable=1"}) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) ==
                SQLITE_OK &&
            sqlite3_exec(db, "PRAGMA quick_check;", nullptr, nullptr, nullptr) == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            return db;
        }
        sqlite3_close(db);
    }
    return nullptr;
}

void SetAside(const std::string& path) {
    const std::string aside = path + ".broken-" + TimeStamp();
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        Log("store: could not move " + path + " aside: " + ec.message());
        std::filesystem::remove(path, ec);
    } else {
        Log("store: set aside as " + aside);
    }
    // The journal files belong to the broken database; a fresh one must not replay them.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::rename(path + suffix, aside + suffix, ec);
        if (ec) std::filesystem::remove(path + suffix, ec);
    }
}

}  // namespace

std::unique_ptr<Database> Database::OpenOrReplace(const std::string& path, std::string_view schema) {
    std::string reason;
    sqlite3* db = nullptr;
    Outcome outcome = TryOpen(path, schema, db, reason);
    if (outcome == Outcome::Damaged) {
        Log("store: " + path + " is not a valid database (" + reason + ")");
        SetAside(path);
        outcome = TryOpen(path, schema, db, reason);
        if (outcome == Outcome::Open) Log("store: started a fresh database at " + path);
    }
    if (outcome == Outcome::Open) return std::unique_ptr<Database>(new Database(db, path, false));
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        if (sqlite3* readable = TryOpenReadOnly(path)) {
            Log("store: cannot write " + path + " (" + reason +
                "); opened it read-only: its values are there, but changes made in this run will not be kept");
            return std::unique_ptr<Database>(new Database(readable, path, false, true));
        }
    }
    Log("store: cannot use " + path + " (" + reason + "); keeping its values in memory for this run");
    TryOpen(":memory:", schema, db, reason);
    return std::unique_ptr<Database>(new Database(db, path, true));
}

Database::Database(sqlite3* handle, std::string filePath, bool memory, bool readOnlyFile)
    : db_(handle),
      path_(std::move(filePath)),
      inMemory_(memory),
      readOnly_(readOnlyFile),
      cache_(std::make_unique<Cache>()) {}

Database::~Database() {
    cache_.reset();  // statements first: sqlite3_close refuses while any is alive
    sqlite3_close(db_);
}

Statement* Database::Prepare(std::string_view sql) {
    if (auto found = cache_->statements.find(sql); found != cache_->statements.end()) return found->second.get();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
        SQLITE_OK) {
        Log("store: cannot prepare \"" + std::string(sql) + "\": " + sqlite3_errmsg(db_));
        return nullptr;
    }
    auto statement = std::unique_ptr<Statement>(new Statement(*this, stmt));
    Statement* raw = statement.get();
    cache_->statements.emplace(std::string(sql), std::move(statement));
    return raw;
}

Statement::Statement(Database& database, sqlite3_stmt* handle) : owner_(database), stmt_(handle) {}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::ResetIfStepped() {
    if (stepped_) Reset();
}

void Statement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    stepped_ = false;
    failed_ = false;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    ResetIfStepped();
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    ResetIfStepped();
    // SQLITE_TRANSIENT: SQLite copies the text, so the view may end before the step.
    sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
}

bool Statement::Step() {
    if (failed_) return false;
    stepped_ = true;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        failed_ = true;
        lastSystemError_ = sqlite3_system_errno(owner_.db_);
        // SQLite often keeps no errno. It reports ENOSPC as SQLITE_FULL, and a write refused for want of
        // room otherwise (a quota, the largest file allowed) as a failed write.
        const int primary = rc & 0xFF;
        if (lastSystemError_ == 0 && (primary == SQLITE_FULL || rc == SQLITE_IOERR_WRITE)) lastSystemError_ = ENOSPC;
        if (lastSystemError_ == 0 && primary == SQLITE_READONLY) lastSystemError_ = EROFS;
        Log("store: " + owner_.path_ + ": " + sqlite3_errmsg(owner_.db_));
    }
    return false;
}

bool Statement::Run() {
    while (Step()) {
    }
    const bool ok = !failed_;
    Reset();
    return ok;
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

bool Statement::IsInteger(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_INTEGER; }

std::int64_t Statement::Integer(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

}  // namespace qb
