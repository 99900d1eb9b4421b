/*
 * Turns a JSON scene file into a Scene. The text is read and parsed, then Builder creates the
 * objects depth first and sets component fields in a second pass, when references can find their
 * targets. Problems in the scene are gathered as lines of text instead of ending the build at the
 * first, and a single one makes Finish return the error in place of the scene. BuildScene does
 * this in one go; SceneBuild runs the same Builder in pieces: construct it, call Step until it
 * returns true, then Take once.
 */
#include "platform/core/SceneLoader.h"

#include <deque>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/ReadFile.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/src/SceneText.h"

namespace qb {
namespace {

using nlohmann::json;

// Finds the object a reference names. Paths that start with "./" or "../" walk from the object
// holding the reference, "." is that object itself, and other paths start at the scene's roots.
class PathResolver final : public RefResolver {
public:
    explicit PathResolver(const Scene& scene) : scene_(&scene) {}
    GameObject* Resolve(const std::string& path, const GameObject& from) const override {
        if (path == ".") return const_cast<GameObject*>(&from);
        if (path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0) {
            const GameObject* current = &from;
            std::size_t start = 0;
            while (start < path.size()) {
                // From a/x, "../b/c" goes to a, then its child b, then c. Empty parts and "." are
                // skipped, and ".." above a root gives nullptr.
                const std::size_t slash = path.find('/', start);
                const std::string part =
                    path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                if (part == "..") {
                    current = current->parent();
                } else if (part != "." && !part.empty()) {
                    current = current->FindChildByPathPart(part);
                }
                if (current == nullptr) return nullptr;
                if (slash == std::string::npos) break;
                start = slash + 1;
            }
            return const_cast<GameObject*>(current);
        }
        return scene_->FindPath(path);
    }

private:
    const Scene* scene_;
};

// A field value put aside until the tree is complete. The JSON value is a copy, because the
// expanded object it came from is gone once its children are finished.
struct PendingField {
    Component* component;
    const FieldInfo* field;
    json value;
    std::string where;  // object path and Type.field for messages
};

// An object built whose children are still to come.
struct OpenObject {
    nlohmann::json data;  // the object's keys with its template's applied
    GameObject* object;
    std::string where;
    int depth;
    std::size_t next = 0;  // the next child to build
    // A null result also covers a "children" that is not a list, which BuildObject has already
    // reported.
    const nlohmann::json* Children() const {
        const auto it = data.find("children");
        return it != data.end() && it->is_array() ? &*it : nullptr;
    }
};

// Call Begin once, then Step until it returns false, then Finish. open_ is the chain of unfinished
// objects from a root down to the current one; it takes the place of recursion, so the build can
// pause between two objects.
class Builder {
public:
    Builder(Engine& engine, std::string file, const json& data)
        : file_(std::move(file)), data_(data), scene_(std::make_unique<Scene>(engine, SceneName(file_))) {}

    // Builds the whole scene at once.
    SceneLoadResult Run() {
        Begin();
        while (Step()) {
        }
        return Finish();
    }

    // The checks of the file's top level; the objects come piece by piece from Step.
    void Begin() {
        if (!data_.is_object()) {
            Report("", "the file must hold a JSON object");
            // Done makes Step return false at once, so Finish can follow with the error.
            phase_ = Phase::Done;
            return;
        }
        for (auto it = data_.begin(); it != data_.end(); ++it) {
            if (it.key() != "settings" && it.key() != "templates" && it.key() != "objects" && it.key() != "name")
                Report("", "unknown top-level key \"" + it.key() + "\"");
        }
        if (data_.contains("settings")) {
            if (!data_["settings"].is_object()) Report("", "settings must be an object");
            else scene_->settings() = data_["settings"];
        }
        if (data_.contains("templates") && !data_["templates"].is_object()) Report("", "templates must be an object");
        if (!data_.contains("objects") || !data_["objects"].is_array()) {
            Report("", "objects must be a list");
            phase_ = Phase::Done;
            return;
        }
        phase_ = Phase::Objects;
    }

    // One piece: an object (depth first, in file order, as the file nests them) or, once every object
    // is there, one field value (references need the whole tree). False once nothing is left.
    bool Step() {
        if (phase_ == Phase::Objects) {
            while (!open_.empty()) {
                OpenObject& open = open_.back();
                const json* children = open.Children();
                if (children != nullptr && open.next < children->size()) {
                    // Advanced before the build, so a child that is refused is passed over instead
                    // of tried again.
                    const std::size_t index = open.next++;
                    BuildObject((*children)[index], open.object, index, open.depth + 1);
                    return true;
                }
                // With its children done the object is closed, and the loop goes on with its
                // parent's next child.
                FinishObject(open);
                open_.pop_back();
            }
            const json& objects = data_["objects"];
            if (top_ < objects.size()) {
                const std::size_t index = top_++;
                BuildObject(objects[index], nullptr, index, 0);
                return true;
            }
            // Goes on into the Fields block in the same call, so a true result still means that a
            // piece was done.
            phase_ = Phase::Fields;
            resolver_ = std::make_unique<PathResolver>(*scene_);
        }
        if (phase_ == Phase::Fields) {
            if (field_ < pending_.size()) {
                const PendingField& p = pending_[field_++];
                const ValueContext ctx{resolver_.get(), &p.component->gameObject()};
                if (auto err = p.field->set(*p.component, p.value, ctx); !err) Report(p.where, err.ErrorText());
                return true;
            }
            phase_ = Phase::Done;
        }
        return false;
    }

    SceneLoadResult Finish() {
        // One reported error rejects the whole scene, which is then freed with the Builder. On
        // success the scene is moved out, so Finish can give it once.
        if (!errors_.empty()) return Error{errors_};
        return std::move(scene_);
    }

private:
    // "levels/one.json" gives "one". Without a slash, npos + 1 wraps to 0 and the whole name is
    // used; the last dot cuts, so "a.b.json" gives "a.b".
    static std::string SceneName(const std::string& file) {
        std::string base = file.substr(file.find_last_of('/') + 1);
        const auto dot = base.rfind('.');
        return dot == std::string::npos ? base : base.substr(0, dot);
    }

    void Report(const std::string& where, const std::string& message) {
        if (!errors_.empty()) errors_ += "\n";
        errors_ += file_ + ": " + (where.empty() ? "" : where + ": ") + message;
    }
    SceneLoadResult Fail(const std::string& where, const std::string& message) {
        Report(where, message);
        return Error{errors_};
    }

    // Resolves "template" recursively and applies the instance's own keys over it.
    bool Expand(const json& in, json& out, const std::string& where, int depth) {
        if (!in.contains("template")) {
            out = in;
            return true;
        }
        // Depths 0 to 16 are allowed; the limit also ends a template that names itself.
        if (depth > 16) {
            Report(where, "templates nest too deeply (a template that uses itself?)");
            return false;
        }
        const json& name = in["template"];
        const json* templates = data_.contains("templates") ? &data_["templates"] : nullptr;
        if (!name.is_string() || templates == nullptr || !templates->is_object() ||
            !templates->contains(name.get<std::string>())) {
            Report(where, "unknown template " + DescribeJson(name));
            return false;
        }
        // The template fills out first, so the instance's keys below land on top. Templates named
        // by children stay unexpanded until BuildObject reaches them.
        if (!Expand((*templates)[name.get<std::string>()], out, where, depth + 1)) return false;
        // Keys of rect and set are merged one by one and children are appended; other keys,
        // components among them, replace the template's value. Template children [a] with instance
        // children [b] give [a, b], but components [a] with [b] give just [b].
        for (auto it = in.begin(); it != in.end(); ++it) {
            if (it.key() == "template") continue;
            if (it.key() == "rect" && it.value().is_object() && out.contains("rect") && out["rect"].is_object()) {
                for (auto r = it.value().begin(); r != it.value().end(); ++r) out["rect"][r.key()] = r.value();
            } else if (it.key() == "children" && out.contains("children") && out["children"].is_array() &&
                       it.value().is_array()) {
                for (const auto& c : it.value()) out["children"].push_back(c);
            } else if (it.key() == "set" && out.contains("set") && out["set"].is_object() && it.value().is_object()) {
                for (auto s = it.value().begin(); s != it.value().end(); ++s) out["set"][s.key()] = s.value();
            } else {
                out[it.key()] = it.value();
            }
        }
        return true;
    }

    bool ReadVec(const json& j, const std::string& where, const char* key, Vec3& out) {
        if (auto err = ValueTraits<Vec3>::FromJson(j, out, {}); !err) {
            Report(where, std::string(key) + ": " + err.ErrorText());
            return false;
        }
        return true;
    }

    // Creates one object from its expanded JSON and pushes it on open_ for its children. An object
    // that fails a check before creation is reported and dropped together with its children, while
    // its siblings are still built.
    void BuildObject(const json& raw, GameObject* parent, std::size_t index, int depth) {
        const std::string parentPath = parent == nullptr ? std::string() : parent->Path() + "/";
        std::string where = parentPath + "[" + std::to_string(index) + "]";
        // Roots have depth 0, so the deepest level allowed is kMaxSceneDepth - 1.
        if (depth >= kMaxSceneDepth) {
            Report(where, "objects nest more than " + std::to_string(kMaxSceneDepth) + " deep");
            return;
        }
        if (objectCount_ >= kMaxSceneObjects) {
            // Said once: templates that copy templates can ask for millions of objects.
            if (objectCount_++ == kMaxSceneObjects)
                Report(where, "more than " + std::to_string(kMaxSceneObjects) + " objects");
            // The count has moved past the limit by now, so the message's test holds just once.
            return;
        }
        ++objectCount_;
        if (!raw.is_object()) {
            Report(where, "an object must be a JSON object");
            return;
        }
        json o;
        if (!Expand(raw, o, where, 0)) return;
        if (!o.contains("name") || !o["name"].is_string()) {
            Report(where, "every object needs a \"name\" string");
            return;
        }
        const std::string name = o["name"].get<std::string>();
        where = parentPath + name;
        static const char* const kKeys[] = {"name",  "tag",  "active",     "position", "rotation",
                                            "scale", "rect", "components", "children", "set"};
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool known = false;
            for (const char* k : kKeys) known = known || it.key() == k;
            if (!known) Report(where, "unknown key \"" + it.key() + "\"");
        }
        // The kind of transform is chosen at creation: a "rect" key in the instance or its
        // template asks for a RectTransform.
        const bool rect = o.contains("rect");
        GameObject& object = scene_->CreateObject(name, parent, rect);
        if (o.contains("tag")) {
            if (o["tag"].is_string()) object.SetTag(o["tag"].get<std::string>());
            else Report(where, "tag: expected a string");
        }
        ApplyTransform(o, object, where);
        if (o.contains("components")) {
            if (!o["components"].is_array()) Report(where, "components must be a list");
            else
                for (const auto& c : o["components"]) BuildComponent(c, object, where);
        }
        // Comes after the components, since it looks them up on the object.
        if (o.contains("set")) ApplySets(o["set"], object, where);
        if (o.contains("children") && !o["children"].is_array()) Report(where, "children must be a list");
        // The children come next (Step); the object is shown or hidden once they are all there.
        open_.push_back({std::move(o), &object, std::move(where), depth});
    }

    // Runs after the children are built, so they are created before their parent is switched off.
    // A missing "active" leaves the object as created.
    void FinishObject(OpenObject& open) {
        const json& o = open.data;
        if (o.contains("active")) {
            if (!o["active"].is_boolean()) Report(open.where, "active: expected true or false");
            else if (!o["active"].get<bool>()) open.object->SetActive(false);
        }
    }

    void ApplyTransform(const json& o, GameObject& object, const std::string& where) {
        Transform& t = object.transform();
        if (RectTransform* r = object.rectTransform()) {
            // The key is there, as BuildObject asks for a RectTransform just when the JSON has
            // "rect"; a const JSON object must not be indexed with a missing key.
            const json& rj = o["rect"];
            if (!rj.is_object()) {
                Report(where, "rect must be an object");
                return;
            }
            for (auto it = rj.begin(); it != rj.end(); ++it) {
                const std::string& key = it.key();
                // z is a single number, unlike the pairs below. Passing back the current x and y
                // leaves the anchored position unchanged.
                if (key == "z") {
                    float z = 0;
                    if (auto err = ValueTraits<float>::FromJson(it.value(), z, {}); !err)
                        Report(where, "rect.z: " + err.ErrorText());
                    else r->SetLocalPosition({r->localPosition().xy(), z});
                    continue;
                }
                Vec2 v;
                if (auto err = ValueTraits<Vec2>::FromJson(it.value(), v, {}); !err) {
                    Report(where, "rect." + key + ": " + err.ErrorText());
                    continue;
                }
                if (key == "anchorMin") r->SetAnchorMin(v);
                else if (key == "anchorMax") r->SetAnchorMax(v);
                else if (key == "pivot") r->SetPivot(v);
                else if (key == "anchoredPosition") r->SetAnchoredPosition(v);
                else if (key == "sizeDelta") r->SetSizeDelta(v);
                else Report(where, "rect: unknown key \"" + key + "\"");
            }
            if (o.contains("position"))
                Report(where, "position: a rectangle transform is placed by rect.anchoredPosition");
        } else if (o.contains("position")) {
            Vec3 p;
            if (ReadVec(o["position"], where, "position", p)) t.SetLocalPosition(p);
        }
        if (o.contains("rotation")) {
            float degrees = 0;
            if (auto err = ValueTraits<float>::FromJson(o["rotation"], degrees, {}); !err)
                Report(where, "rotation: expected degrees: " + err.ErrorText());
            else t.SetLocalRotation(degrees);
        }
        if (o.contains("scale")) {
            // Three forms: 2 scales x, y and z by 2, [2, 3] gives (2, 3, 1), and other values must
            // read as a Vec3.
            Vec3 s{1, 1, 1};
            if (o["scale"].is_number()) {
                float f = 1;
                if (auto err = ValueTraits<float>::FromJson(o["scale"], f, {}); !err)
                    Report(where, "scale: " + err.ErrorText());
                else t.SetLocalScale({f, f, f});
            } else if (o["scale"].is_array() && o["scale"].size() == 2) {
                Vec2 v;
                if (auto err = ValueTraits<Vec2>::FromJson(o["scale"], v, {}); err) t.SetLocalScale({v.x, v.y, 1});
                else Report(where, "scale: " + err.ErrorText());
            } else if (ReadVec(o["scale"], where, "scale", s)) {
                t.SetLocalScale(s);
            }
        }
    }

    // Adds the component now but leaves its field values in pending_, since a reference may name
    // an object that comes later in the file. An unknown field is reported and the others go on.
    void BuildComponent(const json& c, GameObject& object, const std::string& where) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Report(where, "a component needs a \"type\" string");
            return;
        }
        const std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = Registry::Get().Find(typeName);
        if (type == nullptr) {
            Report(where, "unknown component type \"" + typeName + "\"");
            return;
        }
        // Nothing in the loader wakes the component; Scene::Activate does that for active objects.
        Component& component = object.AddComponentDeferred(*type);
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() == "type") continue;
            // Belongs to the component itself rather than to its field list and refers to no
            // object, so it is set at once.
            if (it.key() == "enabled") {
                if (!it.value().is_boolean()) Report(where, typeName + ".enabled: expected true or false");
                else component.SetEnabled(it.value().get<bool>());
                continue;
            }
            const FieldInfo* field = type->FindField(it.key());
            if (field == nullptr) {
                Report(where, typeName + "." + it.key() + ": unknown field");
                continue;
            }
            pending_.push_back({&component, field, it.value(), where + ": " + typeName + "." + it.key()});
        }
    }

    // "set": { "Type.field": value } patches a component that the object (usually from a template) has.
    void ApplySets(const json& sets, GameObject& object, const std::string& where) {
        if (!sets.is_object()) {
            Report(where, "set must be an object");
            return;
        }
        for (auto it = sets.begin(); it != sets.end(); ++it) {
            const std::string& key = it.key();
            // Split at the first dot: "T.f.g" means field "f.g" of T.
            const auto dot = key.find('.');
            if (dot == std::string::npos) {
                Report(where, "set: \"" + key + "\" must be Type.field");
                continue;
            }
            const std::string typeName = key.substr(0, dot), fieldName = key.substr(dot + 1);
            Component* target = nullptr;
            // No early exit: with several components of the type, the last one is patched.
            for (const auto& comp : object.components()) {
                if (comp->type() != nullptr && comp->type()->name == typeName) target = comp.get();
            }
            if (target == nullptr) {
                Report(where, "set: the object has no " + typeName + " component");
                continue;
            }
            if (fieldName == "enabled" && it.value().is_boolean()) {
                target->SetEnabled(it.value().get<bool>());
                continue;
            }
            const FieldInfo* field = target->type()->FindField(fieldName);
            if (field == nullptr) {
                Report(where, key + ": unknown field");
                continue;
            }
            // A later entry for the same field wins over the component's own value.
            pending_.push_back({target, field, it.value(), where + ": " + key});
        }
    }

    // The build moves forward through these. In Start, Step returns false, so Begin must come
    // first.
    enum class Phase { Start, Objects, Fields, Done };

    // Declared before scene_, whose initializer takes the scene's name from it.
    std::string file_;
    // Not a copy: the caller must keep the JSON alive as long as the Builder works.
    const json& data_;
    std::unique_ptr<Scene> scene_;
    Phase phase_ = Phase::Start;
    std::size_t top_ = 0;          // the next root object of the file
    std::deque<OpenObject> open_;  // the objects whose children are being built, the innermost last
    std::vector<PendingField> pending_;
    std::size_t field_ = 0;  // the next of pending_ to set
    std::unique_ptr<PathResolver> resolver_;
    std::string errors_;
    std::size_t objectCount_ = 0;
};

// The library's own reader of the whole tree, keeping its message where the text is not JSON: the
// browser build has no exceptions to carry it.
class TreeWithMessage : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    // false turns exceptions off in the base, so a syntax error comes out as a false result.
    explicit TreeWithMessage(json& tree) : json_sax_dom_parser(tree, false) {}
    // Hides the base's method rather than overriding it; sax_parse is a template on the handler's
    // own type and so calls this one.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
        message = ex.what();
        return json_sax_dom_parser::parse_error(position, token, ex);
    }
    std::string message;
};

}  // namespace

Result<nlohmann::json> ParseSceneText(const std::string& path, const std::string& text) {
    json tree;
    TreeWithMessage reader(tree);
    if (!json::sax_parse(text, &reader)) return Error{path + ": not valid JSON: " + reader.message};
    return tree;
}

Result<nlohmann::json> ReadSceneJson(const std::string& path) {
    auto text = ReadText(path);
    if (!text) return Error{path + ": cannot read the scene file: " + text.ErrorText()};
    return ParseSceneText(path, text.Value());
}

SceneLoadResult BuildScene(Engine& engine, const std::string& file, const nlohmann::json& data) {
    return Builder(engine, file, data).Run();
}

SceneLoadResult LoadSceneFile(Engine& engine, const std::string& path) {
    auto data = ReadSceneJson(path);
    if (!data) return data.GetError();
    return BuildScene(engine, path, data.Value());
}

// data comes before builder, which refers to it: it is built first and destroyed last. Both live
// on the heap, so the reference does not depend on where the SceneBuild is.
struct SceneBuild::Pieces {
    Pieces(Engine& engine, std::string file, nlohmann::json json)
        : data(std::move(json)), builder(engine, file, data) {}
    nlohmann::json data;
    Builder builder;
};

SceneBuild::SceneBuild(Engine& engine, std::string file, nlohmann::json data)
    : pieces_(std::make_unique<Pieces>(engine, std::move(file), std::move(data))) {
    // The top-level checks run here, so Step can follow directly; their errors come out of Take.
    pieces_->builder.Begin();
}

// Defined here because unique_ptr needs the complete Pieces to delete it.
SceneBuild::~SceneBuild() = default;

// Does pieces until the build is finished or enough says to stop. enough is asked after a piece,
// so a call makes progress even if the answer is true at once. A true result means that nothing is
// left and Take may follow.
bool SceneBuild::Step(const std::function<bool()>& enough) {
    while (pieces_->builder.Step()) {
        if (enough()) return false;
    }
    return true;
}

// Call once, after Step returned true; earlier, the scene could lack objects or field values.
SceneLoadResult SceneBuild::Take() { return pieces_->builder.Finish(); }

}  // namespace qb
