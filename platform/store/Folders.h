#pragma once
// The app's folders and how file names are joined to them.
// - data: persistent and private (preferences, Data.dat, the log). On desktop the app passes SDL's per-user
//   pref path.
// - cache: temporary files the system may delete (screenshots).
// - assets: read-only files shipped with the game (scenes, Resources, fonts).
// - streamingAssets: the read-only text assets (assets/StreamingAssets). It may be a local path or a URL
//   ("file://...", "http://..."); a web URL is read with a web request instead of a file read, and a
//   file:// one as the local file it names.
#include <string>
#include <string_view>

namespace qb {

struct Folders {
    std::string data;
    std::string cache;
    std::string assets;
    std::string streamingAssets;
};

// $XDG_CACHE_HOME/quillabee, else $HOME/.cache/quillabee, else ./cache. Not created here.
std::string DefaultCacheFolder();

// folder + "/" + name, with exactly one separator between them; an empty folder gives the name alone.
// Works the same for paths and URLs.
std::string JoinPath(std::string_view folder, std::string_view name);

// True when the text names a URL rather than a local path: it contains "://".
bool IsUrl(std::string_view path);

// The local path a "file://" URL names ("file:///usr/share/x%20y" gives "/usr/share/x y"); empty for
// anything else.
std::string FileUrlPath(std::string_view url);

}  // namespace qb
