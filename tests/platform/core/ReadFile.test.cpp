#include "platform/core/ReadFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/DataPath.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "tests/support/TempFolder.h"

namespace qb::test {
namespace {

struct BadFile {
    std::string name;     // inside the test's folder
    const char* message;  // part of the error
};

class ReadFileTest : public ::testing::TestWithParam<BadFile> {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.File("settings.json"));
        std::ofstream(folder.File("real.json")) << "{}";
    }
    TempFolder folder;
};

TEST_P(ReadFileTest, AFileThatCannotBeReadIsAnErrorNamingIt) {
    const std::string path = folder.File(GetParam().name);
    const auto text = ReadText(path);
    ASSERT_FALSE(text);
    EXPECT_NE(text.ErrorText().find(GetParam().message), std::string::npos) << text.ErrorText();
    // A scene file goes the same way: an error, never an exception.
    Engine engine;
    const SceneLoadResult scene = LoadSceneFile(engine, path);
    EXPECT_FALSE(scene);
    EXPECT_NE(scene.error.find(GetParam().message), std::string::npos) << scene.error;
}

INSTANTIATE_TEST_SUITE_P(Files, ReadFileTest,
                         ::testing::Values(BadFile{"settings.json", "a folder, not a file"},
                                           BadFile{std::string("real.json\0.txt", 14), "NUL byte"},
                                           BadFile{"missing.json", "cannot open"}));

TEST(DataPathTest, PathsFromDataStayInsideTheirFolder) {
    const struct {
        std::string path;
        bool accepted;
    } cases[] = {
        {"Images/MusicOn", true},
        {"a..b/c", true},
        {"./Sound/click", true},
        {"", false},
        {"/etc/passwd", false},
        {"../secret", false},
        {"Images/../../x", false},
        {"Images/..", false},
        {std::string("Images\0/x", 9), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckDataPath(c.path).empty(), c.accepted) << c.path;
        const auto joined = PathInside("/assets", c.path);
        EXPECT_EQ(joined.HasValue(), c.accepted) << c.path;
        if (joined) {
            EXPECT_EQ(joined.Value(), "/assets/" + c.path);
        }
    }
}

}  // namespace
}  // namespace qb::test
