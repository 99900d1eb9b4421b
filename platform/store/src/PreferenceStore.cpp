#include "platform/store/PreferenceStore.h"

#include <limits>

#include "platform/core/Log.h"
#include "platform/core/WriteFile.h"
#include "platform/store/Database.h"

namespace qb {
namespace {

// The value column has no declared type, so SQLite keeps each value as written: an integer stays an
// integer and the string "12" stays a string.
constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
constexpr std::string_view kUpsert =
    "INSERT INTO preferences (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
    "excluded.value";
constexpr std::string_view kSelectAll = "SELECT key, value FROM preferences ORDER BY key";

// Only this code writes the file; a value outside the 32-bit range means the file was edited by hand.
std::optional<PreferenceValue> ColumnValue(const Statement& row, int column) {
    if (row.IsInteger(column)) {
        const std::int64_t wide = row.Integer(column);
        if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return PreferenceValue(static_cast<std::int32_t>(wide));
    }
    if (row.IsNull(column)) return std::nullopt;
    return PreferenceValue(row.Text(column));
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path) {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(Database::OpenOrReplace(path, kSchema)));
}

PreferenceStore::PreferenceStore(std::unique_ptr<Database> database) : db_(std::move(database)) {
    Statement* select = db_->Prepare(kSelectAll);
    if (select == nullptr) return;
    while (select->Step()) {
        if (auto value = ColumnValue(*select, 1)) cache_.emplace(select->Text(0), std::move(*value));
    }
    select->Reset();
}

PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::IsPersistent() const { return !db_->IsInMemory() && !db_->IsReadOnly(); }

std::optional<PreferenceValue> PreferenceStore::Find(std::string_view key) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return it->second;
}

int PreferenceStore::GetInt(std::string_view key) const {
    const auto it = cache_.find(key);
    if (it != cache_.end() && std::holds_alternative<std::int32_t>(it->second))
        return std::get<std::int32_t>(it->second);
    return 0;
}

std::string PreferenceStore::GetString(std::string_view key) const {
    const auto it = cache_.find(key);
    if (it != cache_.end() && std::holds_alternative<std::string>(it->second)) return std::get<std::string>(it->second);
    return {};
}

void PreferenceStore::SetInt(std::string_view key, int value) { static_cast<void>(Write(key, PreferenceValue(value))); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    static_cast<void>(Write(key, PreferenceValue(std::string(value))));
}

Status PreferenceStore::Save(std::string_view key, int value) { return Write(key, PreferenceValue(value)); }

Status PreferenceStore::Save(std::string_view key, std::string_view value) {
    return Write(key, PreferenceValue(std::string(value)));
}

Status PreferenceStore::Failed(Error error) {
    ++failedWrites_;
    lastFailure_ = error;
    return error;
}

// The game goes on with the new value whatever the disk says: a best score stays the best score.
Status PreferenceStore::Write(std::string_view key, const PreferenceValue& value) {
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second = value;
    } else {
        cache_.emplace(std::string(key), value);
    }
    // Said in the log once, at open. The open does not know why the file could not be written (a full
    // disk and a read-only folder look alike to it), so neither does the error.
    if (db_->IsReadOnly()) return Failed(Error{"the preference store can only be read"});
    if (db_->IsInMemory()) return Failed(Error{"the preference store lasts for this run only"});
    if (!FolderKeepsWrites(db_->Path()))
        return Failed(Error{"the browser keeps nothing for this page: the preferences last for this visit only"});
    if (Status stored = Store(key, value); !stored) {
        unsaved_.insert_or_assign(std::string(key), value);
        Log("store: preference \"" + std::string(key) + "\" was not saved; the game keeps it and tries again " +
            "with the next write");
        return Failed(stored.GetError());
    }
    unsaved_.erase(std::string(key));
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        if (!Store(it->first, it->second)) break;
        Log("store: preference \"" + it->first + "\" saved after all");
        it = unsaved_.erase(it);
    }
    return {};
}

Status PreferenceStore::Store(std::string_view key, const PreferenceValue& value) {
    Statement* upsert = db_->Prepare(kUpsert);
    if (upsert == nullptr) return Error{"the preference store cannot write"};
    upsert->Bind(1, key);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        upsert->Bind(2, std::int64_t{*number});
    } else {
        upsert->Bind(2, std::get<std::string>(value));
    }
    if (!upsert->Run()) return Error{"cannot write " + db_->Path(), Error::kNoOffset, upsert->LastSystemError()};
    return {};
}

// What the game reads, unsaved values included.
nlohmann::json PreferenceStore::All() const {
    nlohmann::json all = nlohmann::json::object();
    for (const auto& entry : cache_) std::visit([&](const auto& v) { all[entry.first] = v; }, entry.second);
    return all;
}

}  // namespace qb
