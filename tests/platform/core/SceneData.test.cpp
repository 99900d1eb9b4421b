/*
 * Checks how scene files become scenes, and that faulty ones end in a message rather than an
 * exception. Data goes from text to JSON and from JSON to a built scene; each stage can run at
 * once or in small steps, and the tests hold both ways to the same result. Errors are compared by
 * their text, which leads from the file through the object's path to the component and field. The
 * last tests check the limits on object count, nesting, text length and list length.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Canvas.h"
#include "platform/core/SceneLoader.h"
#include "tests/support/Recorder.h"
#include "tests/support/TempFolder.h"
#include "platform/core/Types.h"

namespace qb::test {
namespace {

class SceneDataTest : public ::testing::Test {
protected:
    // The data names component types by text, so they are registered before a scene is built.
    void SetUp() override {
        RegisterCoreTypes();
        RegisterRecorder();
    }
    // Reads no file: "bad.json" is just the name that the error messages begin with.
    SceneLoadResult Load(const nlohmann::json& data) { return BuildScene(engine, "bad.json", data); }
    Engine engine;
};

TEST_F(SceneDataTest, LoadsObjectsTemplatesFieldsAndReferences) {
    SceneLoadResult r = LoadSceneFile(engine, std::string(QB_TEST_DATA) + "/scenes/Good.json");
    ASSERT_TRUE(r) << r.ErrorText();
    // The loaded scene stands apart from the engine until it is handed over. The reference below
    // is taken afterwards, since engine.scene() is another scene from then on.
    engine.SetScene(std::move(r).Value());
    Scene& scene = engine.scene();
    EXPECT_EQ(scene.name(), "Good");
    GameObject* item1 = scene.FindPath("Canvas/Item (1)");
    GameObject* item2 = scene.FindPath("Canvas/Item (2)");
    // Stops here if a path finds nothing, as the lines below dereference both.
    ASSERT_TRUE(item1 && item2);
    EXPECT_EQ(item1->tag(), "Sausage");
    EXPECT_EQ(item1->GetComponent<Recorder>()->counter, 3);
    EXPECT_EQ(item1->GetComponent<Recorder>()->target, item1->child(0)) << "./Tip is the copy's own child";
    EXPECT_EQ(item2->GetComponent<Recorder>()->target, item2->child(0));
    EXPECT_FALSE(item2->activeSelf());
    EXPECT_EQ(item2->rectTransform()->anchoredPosition(), (Vec2{230, 0}));
    EXPECT_EQ(item2->rectTransform()->sizeDelta(), (Vec2{230, 60})) << "instance rect keys merge into the template's";
    GameObject* controller = scene.Find("Controller");
    // The reference names an object in the data, but the field receives that object's component.
    EXPECT_EQ(controller->GetComponent<Recorder>()->peer, item2->GetComponent<Recorder>());
    EXPECT_EQ(controller->transform().localRotation(), 45);
    EXPECT_EQ(controller->transform().localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(scene.settings()["gravity"][1], -9.81);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The message need only occur in the error text.
struct BadCase {
    const char* name;
    const char* json;
    const char* message;
};

// SceneDataTest already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SceneDataErrors : public SceneDataTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneDataErrors, NameTheFileTheObjectAndTheField) {
    const BadCase& c = GetParam();
    // The text itself must be valid JSON, since this parse throws otherwise; the faults under test
    // are found while building.
    SceneLoadResult r = Load(nlohmann::json::parse(c.json));
    EXPECT_FALSE(r);
    EXPECT_NE(r.ErrorText().find(c.message), std::string::npos) << "got: " << r.ErrorText();
    // Built one piece at a time, the file says the same.
    SceneBuild pieces(engine, "bad.json", nlohmann::json::parse(c.json));
    // Step returns false while work is left and true at the end, also when that end is an error,
    // which Take then hands out.
    while (!pieces.Step([] { return true; })) {
    }
    EXPECT_EQ(pieces.Take().ErrorText(), r.ErrorText());
}

// The number cases fail for different reasons: 1.5 is not whole, 1e30 is whole but far above the
// 32-bit maximum of 2147483647, and 1e300 exceeds the largest float, about 3.4e38. In the first
// case "A/B" shows that the message holds the path from the root, not just the object's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneDataErrors,
    ::testing::Values(
        BadCase{"unknownComponent",
                R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Nope"}]}]}]})",
                "bad.json: A/B: unknown component type \"Nope\""},
        BadCase{"unknownField", R"({"objects":[{"name":"A","components":[{"type":"Recorder","countr":1}]}]})",
                "bad.json: A: Recorder.countr: unknown field"},
        BadCase{"wrongType", R"({"objects":[{"name":"A","components":[{"type":"Recorder","counter":"x"}]}]})",
                "bad.json: A: Recorder.counter: expected a number, got \"x\""},
        BadCase{"notAnInteger", R"({"objects":[{"name":"A","components":[{"type":"Recorder","counter":1.5}]}]})",
                "bad.json: A: Recorder.counter: expected a 32-bit integer"},
        BadCase{"danglingReference",
                R"({"objects":[{"name":"A","components":[{"type":"Recorder","target":"A/Missing"}]}]})",
                "bad.json: A: Recorder.target: dangling reference: no object at \"A/Missing\""},
        BadCase{"referenceWithoutComponent",
                R"({"objects":[{"name":"A","components":[{"type":"Recorder","peer":"B"}]},{"name":"B"}]})",
                "bad.json: A: Recorder.peer: object \"B\" has no component"},
        BadCase{"badEnum",
                R"({"objects":[{"name":"A","rect":{},"components":[{"type":"Canvas","renderMode":"Sideways"}]}]})",
                "bad.json: A: Canvas.renderMode: unknown value \"Sideways\""},
        BadCase{"unknownTemplate", R"({"objects":[{"template":"Ghost"}]})", "unknown template \"Ghost\""},
        BadCase{"typoInObjectKey", R"({"objects":[{"name":"A","postion":[1,2]}]})", "bad.json: A: unknown key \"postion\""},
        BadCase{"integerPastRange", R"({"objects":[{"name":"A","components":[{"type":"Recorder","counter":1e30}]}]})",
                "bad.json: A: Recorder.counter: expected a 32-bit integer, got 1e+30"},
        BadCase{"floatPastRange", R"({"objects":[{"name":"A","position":[1e300,0,0]}]})",
                "bad.json: A: position: expected [x, y, z]: expected a number within the range of a float"},
        BadCase{"badVector", R"({"objects":[{"name":"A","position":[1]}]})", "bad.json: A: position: expected [x, y, z]"}),
    [](const auto& param) { return std::string(param.param.name); });

// valid tells whether the text parses as JSON, not whether it describes a scene: a bare list
// counts as valid here.
struct TextCase {
    const char* name;
    bool valid;
    const char* text;
};

class SceneTextInPieces : public SceneDataTest, public ::testing::WithParamInterface<TextCase> {};

// Parsed in pieces of a byte (every list of objects cut entry by entry), a file gives the tree, or the
// message, that it gives parsed at once.
TEST_P(SceneTextInPieces, GiveWhatTheWholeTextGives) {
    TempFolder folder;
    const std::string path = folder.File("scene.json");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read. Binary mode keeps the bytes as written.
    std::ofstream(path, std::ios::binary) << GetParam().text;
    const Result<nlohmann::json> whole = ReadSceneJson(path);
    ASSERT_EQ(static_cast<bool>(whole), GetParam().valid) << whole.ErrorText();
    // The second argument is the piece size in bytes; 1 puts a cut at each place where one can
    // fall.
    SceneParse pieces(path, 1);
    while (!pieces.Step([] { return true; })) {
    }
    const Result<nlohmann::json> cut = pieces.Take();
    // Compared for good texts as well, so the two ways must also agree on whether there is an
    // error.
    ASSERT_EQ(cut.ErrorText(), whole.ErrorText());
    if (whole) {
        EXPECT_EQ(cut.Value(), whole.Value());
    }
}

// The first case hides brackets, a comma and an escaped quote inside a name, which would mislead a
// cutter that counted brackets without following strings. With "children" given twice, the JSON
// parser keeps the last list, so the pieces must not join B and C. The faulty texts must fail with
// the same message both ways, though the cutter meets them in the middle of a list.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneTextInPieces,
    ::testing::Values(
        TextCase{"nested", true,
                 R"( {"settings":{"g":[0,-9.81]},"objects":[ {"name":"A \"]},{[","children":[{"name":"B","children":[]},)"
                 R"({"name":"C [1,2]","position":[1,2,3],"active":false}]} , {"name":"D","tag":"x,y"} ] } )"},
        TextCase{"noObjects", true, R"({"objects":[ ]})"},
        TextCase{"templatesAndSets", true,
                 R"({"templates":{"T":{"name":"T","children":[{"name":"Tip"}]}},)"
                 R"("objects":[{"template":"T","set":{"Recorder.counter":3},"children":[{"name":"More"}]}]})"},
        TextCase{"childrenTwice", true,
                 R"({"objects":[{"name":"A","children":[{"name":"B"}],"children":[{"name":"C"}]}]})"},
        TextCase{"trailingComma", false, R"({"objects":[{"name":"A","children":[{"name":"B"},]}]})"},
        TextCase{"missingComma", false, R"({"objects":[{"name":"A"} {"name":"B"}]})"},
        TextCase{"openString", false, R"({"objects":[{"name":"A","children":[{"name":"B}]}]})"},
        TextCase{"notAnObject", true, R"([{"name":"A"}])"}, TextCase{"empty", false, ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SceneDataTest, ObjectCountAndDepthAreBounded) {
    // Ten copies of ten copies ... of a template: 10^6 objects asked for by a file of a few lines.
    nlohmann::json templates = {{"T0", {{"name", "Leaf"}}}};
    // Each level holds ten of the one below plus its own node: 1, 11, 111, 1111, 11111, 111111,
    // 1111111. T4 would still fit under 50000; T5 is already past it.
    for (int level = 1; level <= 6; ++level) {
        nlohmann::json children = nlohmann::json::array();
        for (int i = 0; i < 10; ++i) children.push_back({{"template", "T" + std::to_string(level - 1)}});
        templates["T" + std::to_string(level)] = {{"name", "Node"}, {"children", children}};
    }
    // The extra braces make "objects" a list with one entry instead of an object.
    const SceneLoadResult wide = Load({{"templates", templates}, {"objects", {{{"template", "T6"}}}}});
    EXPECT_NE(wide.ErrorText().find("more than 50000 objects"), std::string::npos) << wide.ErrorText().substr(0, 300);

    nlohmann::json deep = {{"name", "Bottom"}};
    // Wraps the previous tree in a new parent each time, giving 101 levels with the innermost
    // object, well over the 64 allowed.
    for (int i = 0; i < 100; ++i) deep = {{"name", "Level"}, {"children", {deep}}};
    const SceneLoadResult tall = Load({{"objects", {deep}}});
    EXPECT_NE(tall.ErrorText().find("objects nest more than 64 deep"), std::string::npos)
        << tall.ErrorText().substr(0, 300);
}

TEST_F(SceneDataTest, TextsAndListsAreBounded) {
    const ValueContext none;
    std::string text;
    // Exactly at the limit is still accepted, shown by the empty error text; one byte more, 65537,
    // is refused.
    EXPECT_EQ(ValueTraits<std::string>::FromJson(std::string(kMaxFieldTextBytes, 'x'), text, none).ErrorText(), "");
    EXPECT_NE(ValueTraits<std::string>::FromJson(std::string(kMaxFieldTextBytes + 1, 'x'), text, none)
                  .ErrorText()
                  .find("a text of at most 65536 bytes"),
              std::string::npos);
    std::vector<std::int32_t> list;
    // One entry over the limit: 4097 zeros.
    EXPECT_NE(ValueTraits<std::vector<std::int32_t>>::FromJson(nlohmann::json(std::vector<int>(kMaxFieldListLength + 1)),
                                                               list, none)
                  .ErrorText()
                  .find("a list of at most 4096 entries"),
              std::string::npos);
}

}  // namespace
}  // namespace qb::test
