/*
 * Adds two commands that pass a key press or a focus change to the engine. The handlers hold a
 * reference to the engine, so it must outlive them.
 */
#include "app/InputCommands.h"

#include <optional>
#include <string>
#include <vector>

#include "app/Console.h"
#include "platform/core/Engine.h"

namespace qb {

void AddInputCommands(Console& console, Engine& engine) {
    using W = const std::vector<std::string>&;
    using R = const std::string&;
    console.AddCommand("key", [&engine](W w, R) -> Status {
        // A wrong word count and an unknown name both leave `key` empty and give the usage error.
        const std::optional<Key> key = w.size() == 2 ? KeyFromName(w[1]) : std::nullopt;
        if (!key) return Error{"usage: key space|up|w|enter|escape|p|pad-a|pad-b|pad-start"};
        engine.input().QueueKey(*key);
        return {};
    });
    console.AddCommand("focus", [&engine](W w, R) -> Status {
        if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return Error{"usage: focus on|off"};
        engine.SetFocused(w[1] == "on");
        return {};
    });
}

}  // namespace qb
