#pragma once
// Scene data: JSON files under assets/scenes. A file holds scene settings, reusable templates and the
// object tree:
//
//   { "settings": { "gravity": [0, -9.81], "fixedDeltaTime": 0.02 },
//     "templates": { "Item": { "name": "Item", "rect": { "sizeDelta": [230, 60] },
//                              "components": [ { "type": "Image", "sprite": "Images/Food/Sausage" } ] } },
//     "objects": [
//       { "name": "Canvas", "rect": {}, "components": [ { "type": "Canvas" } ],
//         "children": [ { "template": "Item", "name": "Item (1)", "set": { "Image.color": [1, 0, 0, 1] } } ] } ] }
//
// Object keys: name, tag, active, position ([x, y] or [x, y, z]; local), rotation (degrees about z),
// scale, rect (anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, z; its presence makes a
// rectangle transform), components, children, template, set. A component lists its registered type and
// field values by name. References are object paths: from a root ("Canvas/Menu/Start"), or relative to
// the object that carries the component ("./Label", "../Sibling"); "#N" steps to the child at index N
// where siblings share a name ("Chain/#3"); a component reference names the
// object that carries it. Every mistake is reported with the file, the object path and the field.
//
// Bounds: a file holds at most kMaxSceneObjects objects (counting every copy of a template) nested at
// most kMaxSceneDepth deep; a text field holds at most kMaxFieldTextBytes, a list field at most
// kMaxFieldListLength entries (Value.h); counts and sizes have their own bounds at their registration
// (ParticleSystem.maxParticles, Text.fontSize). The file itself is at most kMaxReadBytes (ReadFile.h).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

namespace qb {

class Engine;
class Scene;

// The game's scenes hold a few hundred objects, five or six levels deep.
constexpr std::size_t kMaxSceneObjects = 50000;
constexpr int kMaxSceneDepth = 64;

// The built scene, or every mistake found in it, one line each.
using SceneLoadResult = Result<std::unique_ptr<Scene>>;

// Reads and parses a scene file without building it (safe on any thread).
[[nodiscard]] Result<nlohmann::json> ReadSceneJson(const std::string& path);

// Builds a scene from parsed data on the game-loop thread. `file` names the source in messages.
// The scene is not activated: Engine::SetScene runs the handlers.
[[nodiscard]] SceneLoadResult BuildScene(Engine& engine, const std::string& file, const nlohmann::json& data);

[[nodiscard]] SceneLoadResult LoadSceneFile(Engine& engine, const std::string& path);

// A scene built a piece at a time, for a loop that must not hold a frame long: each piece is one object
// (in file order, parents before children) or, once all are there, one field value. Built to the end it
// is the scene BuildScene makes from the same data, with the same messages. Game-loop thread only.
// A scene file read in its first slice and parsed a piece at a time: an object's list of children that is longer
// than `longPieceBytes` in text is parsed entry by entry. The tree, or the message, is the one
// ReadSceneJson gives for the same file. Safe on any thread.
class SceneParse {
public:
    explicit SceneParse(std::string path, std::size_t longPieceBytes = 8192);
    SceneParse(const SceneParse&) = delete;
    SceneParse& operator=(const SceneParse&) = delete;
    ~SceneParse();

    // Parses pieces until `enough()`, asked after each, says the slice is spent. True once the whole
    // file is parsed (or found broken); then Take gives it.
    bool Step(const std::function<bool()>& enough);
    [[nodiscard]] Result<nlohmann::json> Take();

private:
    struct Pieces;
    std::unique_ptr<Pieces> pieces_;
};

class SceneBuild {
public:
    SceneBuild(Engine& engine, std::string file, nlohmann::json data);
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;
    ~SceneBuild();

    // Builds pieces until `enough()`, asked after each, says the slice is spent. True once the scene
    // is complete (or found broken); then Take gives it.
    bool Step(const std::function<bool()>& enough);
    [[nodiscard]] SceneLoadResult Take();

private:
    struct Pieces;
    std::unique_ptr<Pieces> pieces_;
};

}  // namespace qb
