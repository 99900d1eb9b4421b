/*
 * Checks that names which can't be read or written as plain files give an error instead of a hang
 * or an exception. Opening a FIFO can block until its other end is opened, so a watcher thread
 * runs beside such calls and turns a hang into a failed expectation. The same bad names go through
 * the text reader and then the scene loader, which must report the same cause. The last test holds
 * the check of a data path and the joining of it to a folder to the same verdict.
 */
#include "platform/core/ReadFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "platform/core/DataPath.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "tests/support/TempFolder.h"

namespace qb::test {
namespace {

struct BadFile {
    std::string name;     // inside the test's folder
    const char* message;  // part of the error
};

// Opens the other end of a FIFO (`flags`) should an open of it still wait after two seconds: the open
// then goes on, and `unblocked` tells that it had waited.
class FifoWatch {
public:
    explicit FifoWatch(const std::string& path, int flags = O_WRONLY | O_NONBLOCK)
        : thread_([this, path, flags] {
              const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
              // Polls in short sleeps, so the thread ends soon after Done() instead of sitting out
              // the two seconds.
              while (!done_ && std::chrono::steady_clock::now() < until)
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              if (done_) return;
              unblocked = true;
              // With O_NONBLOCK the watcher can't get stuck itself: a write-only open of a FIFO
              // without a reader fails at once, and a read-only one succeeds at once.
              const int fd = ::open(path.c_str(), flags);
              std::this_thread::sleep_for(std::chrono::milliseconds(200));
              if (fd >= 0) ::close(fd);
          }) {}
    ~FifoWatch() {
        // Set here too, for a test that leaves before calling Done(). The join is required:
        // destroying a joinable std::thread ends the program.
        done_ = true;
        thread_.join();
    }
    void Done() { done_ = true; }
    std::atomic<bool> unblocked{false};

private:
    std::atomic<bool> done_{false};
    // Declared last: members are initialised in this order, and the thread reads both flags as
    // soon as it starts.
    std::thread thread_;
};

class ReadFileTest : public ::testing::TestWithParam<BadFile> {
protected:
    void SetUp() override {
        // A folder under a file's name, for the first case.
        std::filesystem::create_directories(folder.File("settings.json"));
        std::ofstream(folder.File("real.json")) << "{}";
        ASSERT_EQ(::mkfifo(folder.File("pipe.json").c_str(), 0600), 0);
    }
    TempFolder folder;
};

TEST_P(ReadFileTest, AFileThatCannotBeReadIsAnErrorNamingIt) {
    const std::string path = folder.File(GetParam().name);
    FifoWatch watch(folder.File("pipe.json"));
    const auto text = ReadText(path);
    watch.Done();
    EXPECT_FALSE(watch.unblocked) << "the read waited for a writer";
    ASSERT_FALSE(text);
    EXPECT_NE(text.ErrorText().find(GetParam().message), std::string::npos) << text.ErrorText();
    // A scene file goes the same way: an error, never an exception.
    Engine engine;
    const SceneLoadResult scene = LoadSceneFile(engine, path);
    EXPECT_FALSE(scene);
    EXPECT_NE(scene.ErrorText().find(GetParam().message), std::string::npos) << scene.ErrorText();
}

// The length 14 (9 + 1 + 4) keeps the bytes after the NUL. Passed on as a C string, the name would
// end there and open real.json, which exists.
INSTANTIATE_TEST_SUITE_P(Files, ReadFileTest,
                         ::testing::Values(BadFile{"settings.json", "a folder, not a file"},
                                           BadFile{std::string("real.json\0.txt", 14), "NUL byte"},
                                           BadFile{"missing.json", "cannot open"},
                                           BadFile{"pipe.json", "not a regular file"}));

TEST(LogFileTest, AFifoInPlaceOfTheLogIsRefusedWithoutWaiting) {
    TempFolder folder;
    const std::string path = folder.File("quillabee.log");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // The log is opened for writing, so the end that would release it is the reading one.
    FifoWatch watch(path, O_RDONLY | O_NONBLOCK);
    EXPECT_FALSE(SetLogFile(path));
    watch.Done();
    EXPECT_FALSE(watch.unblocked) << "the log's open waited for a reader";
    SetLogFile("");
}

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
    // ".." is refused as a whole path segment, even where "Images/.." would not leave the folder,
    // but it may be part of a name, as in "a..b".
    for (const auto& c : cases) {
        EXPECT_EQ(CheckDataPath(c.path).HasValue(), c.accepted) << c.path;
        const auto joined = PathInside("/assets", c.path);
        EXPECT_EQ(joined.HasValue(), c.accepted) << c.path;
        if (joined) {
            // The path is appended as it stands: "./Sound/click" gives "/assets/./Sound/click".
            EXPECT_EQ(joined.Value(), "/assets/" + c.path);
        }
    }
}

}  // namespace
}  // namespace qb::test
