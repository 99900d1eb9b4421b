#pragma once
// Resources by path: "Images/MusicOn" names a file under the asset root (assets/Resources) whose
// extension the loader of that kind tries in turn (".svg" then ".png" for sprites). Loaded resources
// are shared: asking again for the same kind and path returns the same object while anything holds it.
//
// Each kind of resource (sprites from gfx, clips from audio) installs its loader once with SetLoader.
// ReleaseUnused drops every cached resource that nobody but the cache holds; the game calls it at every
// game over. A missing resource is logged once with its path and loads as null; asking again costs a
// lookup, not a file system probe.
//
// Game-loop thread only; nothing here takes a lock.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qb {

class Resources {
public:
    // Turns a located file into a resource of one kind; null when the file is unreadable or broken.
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::filesystem::path& file, std::string_view path)>;

    explicit Resources(std::filesystem::path root = "assets/Resources") : root_(std::move(root)) {}

    // Changing the root forgets what was found missing (the new folder may have it).
    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }

    // `extensions` are tried in order (".svg", ".png"); a path that already names a file is taken as is.
    template <class T>
    void SetLoader(std::vector<std::string> extensions, Loader<T> load);
    template <class T>
    bool HasLoader() const {
        return loaders_.contains(std::type_index(typeid(T)));
    }

    template <class T>
    [[nodiscard]] std::shared_ptr<T> Load(std::string_view path);

    // The file that a resource path stands for, or empty when there is none.
    [[nodiscard]] std::filesystem::path Locate(std::string_view path, const std::vector<std::string>& extensions) const;

    // Runs the release hooks (caches of other modules drop what they no longer draw), then drops every
    // resource that only the cache holds. Returns how many were dropped.
    std::size_t ReleaseUnused();
    // Returns an id for RemoveReleaseHook (an owner that goes away before the resources removes its hook).
    std::size_t AddReleaseHook(std::function<void()> hook);
    void RemoveReleaseHook(std::size_t id);

    std::size_t loadedCount() const { return loaded_.size(); }
    bool IsLoaded(std::string_view path) const;

private:
    struct Key {
        std::type_index type;
        std::string path;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::string>{}(k.path) ^ (k.type.hash_code() * 31u);
        }
    };
    struct ErasedLoader {
        std::vector<std::string> extensions;
        std::function<std::shared_ptr<void>(const std::filesystem::path&, std::string_view)> load;
    };

    std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
    void ReportMissing(const Key& key, const std::string& why);

    std::filesystem::path root_;
    std::unordered_map<std::type_index, ErasedLoader> loaders_;
    std::unordered_map<Key, std::shared_ptr<void>, KeyHash> loaded_;
    std::unordered_set<Key, KeyHash> missing_;
    std::vector<std::pair<std::size_t, std::function<void()>>> releaseHooks_;
    std::size_t nextHookId_ = 1;
};

template <class T>
void Resources::SetLoader(std::vector<std::string> extensions, Loader<T> load) {
    loaders_[std::type_index(typeid(T))] =
        ErasedLoader{std::move(extensions),
                     [load = std::move(load)](const std::filesystem::path& file, std::string_view path)
                         -> std::shared_ptr<void> { return load(file, path); }};
}

template <class T>
std::shared_ptr<T> Resources::Load(std::string_view path) {
    return std::static_pointer_cast<T>(LoadErased(std::type_index(typeid(T)), path));
}

}  // namespace qb
