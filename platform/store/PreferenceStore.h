#pragma once
// The per-app preference store: 32-bit integers and strings by key, kept in an SQLite file in the data
// folder (Preferences.db). Every write is durable when the call returns, so a crash right after a game over
// keeps the best score.
//
// Rules the game relies on:
// - a key that was never written reads 0 or "";
// - keys are case-sensitive and compared byte for byte;
// - a key holds one type: writing the other type replaces the value, and reading it as the type it does not
//   hold gives the default (0 or "").
// A damaged store file is set aside and replaced by an empty store (see Database.h); the game always starts.
// A write that fails (full disk, read-only file) still changes the value the game reads, is logged, and
// is written again with the next write that succeeds; a store opened read-only keeps changes in memory.
// Such a write is no success: Save says so to its caller, and every write that did not reach the file
// is counted (FailedWrites), so that the game can tell the player its progress is not being kept.
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/Result.h"

namespace qb {

class Database;

using PreferenceValue = std::variant<std::int32_t, std::string>;

class PreferenceStore {
public:
    // Opens or creates the store file; never fails (see above).
    [[nodiscard]] static std::unique_ptr<PreferenceStore> Open(const std::string& path);
    ~PreferenceStore();

    int GetInt(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    std::string GetString(std::string_view key) const;
    void SetString(std::string_view key, std::string_view value);
    // The same writes, saying whether the value reached the file.
    [[nodiscard]] Status Save(std::string_view key, int value);
    [[nodiscard]] Status Save(std::string_view key, std::string_view value);

    // The stored value, or nothing for a key never written (the console's `pref get KEY` prints null).
    std::optional<PreferenceValue> Find(std::string_view key) const;
    // Every key and value as one JSON object: integers as numbers, strings as strings.
    nlohmann::json All() const;

    // False when changes last only for this run: the file could not be used at all, or only read.
    bool IsPersistent() const;
    // Keys whose last write did not reach the file yet.
    std::size_t UnsavedCount() const { return unsaved_.size(); }
    // Writes since the store was opened that did not reach the file, and why the latest one did not.
    std::size_t FailedWrites() const { return failedWrites_; }
    const Error& LastFailure() const { return lastFailure_; }

private:
    explicit PreferenceStore(std::unique_ptr<Database> database);
    Status Write(std::string_view key, const PreferenceValue& value);
    Status Store(std::string_view key, const PreferenceValue& value);
    Status Failed(Error error);
    std::unique_ptr<Database> db_;
    // Every stored value, read once at open and kept in step with each write: the game reads keys
    // such as "winIndex" on every tap and point, and a read must not cost a query or an allocation.
    std::map<std::string, PreferenceValue, std::less<>> cache_;
    // Values that failed to reach the file, by key, written again after the next write that succeeds.
    std::map<std::string, PreferenceValue, std::less<>> unsaved_;
    std::size_t failedWrites_ = 0;
    Error lastFailure_;
};

}  // namespace qb
