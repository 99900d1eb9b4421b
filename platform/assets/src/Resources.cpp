/*
 * Loads resources by kind and path and shares them through a cache of type-erased pointers. A
 * request goes through the loaded cache, the set of known failures, the loader for the kind, the
 * path check and the file search before the loader runs; a failure on the way is remembered, so
 * the next request stops early. Dropping unused entries relies on the reference counts of the
 * shared pointers.
 */
#include "platform/assets/Resources.h"

#include <system_error>

#include "platform/core/DataPath.h"
#include "platform/core/Log.h"

namespace qb {

void Resources::SetRoot(std::filesystem::path root) {
    // Resources already loaded stay cached, so their paths keep returning the object from the old
    // root until it is released.
    root_ = std::move(root);
    missing_.clear();
}

std::filesystem::path Resources::Locate(std::string_view path, const std::vector<std::string>& extensions) const {
    std::error_code ec;
    const std::filesystem::path base = root_ / std::filesystem::path(path);
    for (const std::string& ext : extensions) {
        std::filesystem::path candidate = base;
        // Appends to the file name without a separator: "Images/MusicOn" becomes
        // "Images/MusicOn.svg", where /= would make a folder of it.
        candidate += ext;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    if (std::filesystem::is_regular_file(base, ec)) return base;
    return {};
}

bool Resources::IsLoaded(std::string_view path) const {
    // The key also holds the type, which the caller does not give, so this scans the whole cache
    // and matches a path of any kind.
    for (const auto& [key, value] : loaded_) {
        if (key.path == path) return true;
    }
    return false;
}

void Resources::ReportMissing(const Key& key, const std::string& why) {
    // insert reports true only for a new key, which keeps the log to one line per kind and path.
    if (missing_.insert(key).second) Log("Resources: " + why + ": " + key.path);
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path) {
    Key key{type, std::string(path)};
    if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
    if (missing_.contains(key)) return nullptr;
    auto loader = loaders_.find(type);
    if (loader == loaders_.end()) {
        ReportMissing(key, "no loader for this kind of resource");
        return nullptr;
    }
    if (!path.empty()) {
        // This has to come before Locate joins the path to the root, because joining an absolute
        // path with / would discard the root.
        if (auto checked = CheckDataPath(path); !checked) {
            ReportMissing(key, "refused " + checked.ErrorText());
            return nullptr;
        }
    }
    // An empty path skips the search, which would otherwise try names such as ".svg" in the root,
    // and ends as a missing resource.
    const std::filesystem::path file = path.empty() ? std::filesystem::path{} : Locate(path, loader->second.extensions);
    if (file.empty()) {
        ReportMissing(key, "missing resource");
        return nullptr;
    }
    std::shared_ptr<void> resource = loader->second.load(file, path);
    if (resource == nullptr) {
        ReportMissing(key, "unreadable resource " + file.string());
        return nullptr;
    }
    loaded_.emplace(std::move(key), resource);
    return resource;
}

std::size_t Resources::AddReleaseHook(std::function<void()> hook) {
    releaseHooks_.emplace_back(nextHookId_, std::move(hook));
    return nextHookId_++;
}

void Resources::RemoveReleaseHook(std::size_t id) {
    std::erase_if(releaseHooks_, [id](const auto& h) { return h.first == id; });
}

std::size_t Resources::ReleaseUnused() {
    // Hooks must not add or remove hooks, since that would change the vector during this loop.
    for (const auto& [id, hook] : releaseHooks_) hook();
    std::size_t dropped = 0;
    for (auto it = loaded_.begin(); it != loaded_.end();) {
        // A count of 1 is the cache's own pointer. This is a single pass, so a resource held by
        // another cached one may survive until the next call if it is visited before its holder.
        if (it->second.use_count() == 1) {
            it = loaded_.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

}  // namespace qb
