/*
 * Lets a test compare the order of component callbacks as plain text. Handlers and pings pass
 * their name to one private function, which prefixes the object and appends to the journal shared
 * by all recorders. Registration exposes the fields and both pings by name.
 */
#pragma once
// Shared test helpers: a component that writes every handler call into a shared journal.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace qb::test {

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    std::string Joined() const {
        std::string out;
        // The space is added only once there is text, so "A.Awake" and "A.Start" give "A.Awake
        // A.Start".
        for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
        return out;
    }
    void Clear() { lines.clear(); }
};

// Writes "<label>.<Handler>" for each handler; label defaults to the object's name.
class Recorder : public Component {
public:
    // Not owned: the journal must outlive its use here or be unset first, since a late OnDestroy
    // still writes through it.
    static inline Journal* journal = nullptr;
    std::string label;
    std::int32_t counter = 0;
    GameObject* target = nullptr;
    Recorder* peer = nullptr;
    void Ping() {
        Note("Ping");
        ++counter;
    }
    void PingInt(std::int32_t v) {
        Note("PingInt(" + std::to_string(v) + ")");
        // Ping and then PingInt(3) take the counter from 0 to 4.
        counter += v;
    }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const std::string& what) {
        // Without a journal, nothing is recorded, but the pings still count.
        if (journal != nullptr) journal->Add((label.empty() ? gameObject().name() : label) + "." + what);
    }
};

inline void RegisterRecorder() {
    Registry::Get()
        .Add<Recorder>("Recorder")
        .Field("label", &Recorder::label)
        .Field("counter", &Recorder::counter)
        .Field("target", &Recorder::target)
        .Field("peer", &Recorder::peer)
        .Op("Ping", &Recorder::Ping)
        .Op("PingInt", &Recorder::PingInt);
}

}  // namespace qb::test
