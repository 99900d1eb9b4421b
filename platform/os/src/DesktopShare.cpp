#include "platform/os/DesktopShare.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace qb {
namespace {

// Paths and texts come from the game, but a dump must never throw on a stray byte.
std::string Line(const nlohmann::json& entry) {
    return entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void DesktopShare::ShareMedia(const std::string& path, std::function<void(bool)> done) {
    // A path starting with a dash would read as an option to xdg-open; "./" keeps it a file name.
    const std::string target = !path.empty() && path[0] == '-' ? "./" + path : path;
    const bool opened = launcher_.Launch({"xdg-open", target});
    Log("share: media " + path + (opened ? "" : " (could not open)"));
    requests_.push_back(Line({{"kind", "media"}, {"path", path}, {"opened", opened}}));
    if (done) done(opened);
}

void DesktopShare::StartChooser(const AndroidIntent& intent) {
    nlohmann::json extras = nlohmann::json::object();
    for (const auto& [key, value] : intent.extras) extras[key] = value;
    const nlohmann::json entry = {{"kind", "intent"},
                                  {"action", intent.action},
                                  {"type", intent.type},
                                  {"extras", extras},
                                  {"chooser", intent.chooserTitle}};
    Log("share: intent " + Line(entry));
    requests_.push_back(Line(entry));
}

std::string DesktopShare::ShareLog() const {
    std::string log;
    for (const std::string& line : requests_) log += line + "\n";
    return log;
}

}  // namespace qb
