/*
 * Runs the program from parsed options to exit status. Folders are settled first, then created,
 * then the log is opened inside one of them, and only then does the session start. After that
 * either a script drives the frames through the console or a plain loop runs them. Both use the
 * same frame function, and both finish through one helper that turns a scene failure into status
 * 2.
 */
#include "app/Program.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/Console.h"
#include "app/Session.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ReadFile.h"

namespace qb {
namespace fs = std::filesystem;

namespace {

// A variable that is set but empty counts as unset, so the fallback is used.
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::string(v) : fallback;
}

std::string ExecutableDir(const std::string& argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = fs::absolute(argv0, ec);
    return self.parent_path().string();
}

}  // namespace

std::string FindAssets(const std::string& executable) {
    const fs::path dir = ExecutableDir(executable);
    for (const fs::path& candidate : {dir / "../share/quillabee/assets", dir / "assets", fs::path(QB_SOURCE_ASSETS)}) {
        std::error_code ec;
        // The scenes folder inside is the test, so an unrelated folder named assets is passed
        // over. The canonical form drops the dots: without links,
        // /opt/bin/../share/quillabee/assets becomes /opt/share/quillabee/assets.
        if (fs::is_directory(candidate / "scenes", ec)) return fs::weakly_canonical(candidate, ec).string();
    }
    return QB_SOURCE_ASSETS;
}

Folders ResolveFolders(const Options& options, const std::string& executable) {
    Folders f;
    const std::string home = EnvOr("HOME", "/tmp");
    // The same per-user folder SDL's preference path gives on Linux.
    f.data = !options.dataDir.empty() ? options.dataDir : EnvOr("XDG_DATA_HOME", home + "/.local/share") + "/quillabee";
    // An explicit folder is used as it stands; /quillabee is added only to the environment's one.
    // With HOME /home/bee and XDG_CACHE_HOME unset this gives /home/bee/.cache/quillabee.
    f.cache = !options.cacheDir.empty() ? options.cacheDir : EnvOr("XDG_CACHE_HOME", home + "/.cache") + "/quillabee";
    f.assets = !options.assetsDir.empty() ? options.assetsDir : FindAssets(executable);
    f.streamingAssets = f.assets + "/StreamingAssets";
    return f;
}

int RunProgram(const Options& options, const std::string& executable) {
    const Folders folders = ResolveFolders(options, executable);
    std::error_code ec;
    fs::create_directories(folders.data, ec);
    fs::create_directories(folders.cache, ec);
    if (!SetLogFile(folders.data + "/quillabee.log")) Log("cannot write the log file in " + folders.data);

    Session session(options, folders);
    if (auto started = session.Start(); !started) {
        std::cerr << started.ErrorText() << "\n";
        return 2;
    }
    Engine& engine = session.engine();
    // A scene that fails to load later (the game scene, loaded by the launch scene) stops the run as a
    // broken first scene does, with status 2 and the loader's message.
    auto runFrame = [&] {
        session.RunFrame();
        // A Status tests true while all is well, so the negation means that a scene has failed.
        if (!session.scenes().failure()) engine.RequestQuit();
    };
    // A scene failure outranks the status passed in, even the 0 of a script that ran through.
    auto finish = [&](int status) {
        if (session.scenes().failure()) return status;
        std::cerr << session.scenes().failure().ErrorText() << "\n";
        return 2;
    };

    if (!options.script.empty()) {
        Console console(engine, runFrame, std::cout);
        session.AddConsoleCommands(console);
        if (options.script == "-") return finish(console.Run(std::cin, std::cerr));
        // A pipe (a shell's <(...)) is read as it comes; everything else goes through the file reader,
        // which refuses folders and names with a NUL byte.
        if (fs::status(options.script, ec).type() == fs::file_type::fifo) {
            std::ifstream pipe(options.script);
            return finish(console.Run(pipe, std::cerr));
        }
        auto text = ReadText(options.script);
        if (!text) {
            std::cerr << "quillabee: cannot read the script: " << text.ErrorText() << "\n";
            return 2;
        }
        std::istringstream file(std::move(text.Value()));
        return finish(console.Run(file, std::cerr));
    }
    // A negative limit never ends the loop; 3 runs frames 0, 1 and 2. A quit requested during a
    // frame is seen before the next one starts.
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (engine.quitRequested()) break;
        runFrame();
    }
    return finish(0);
}

}  // namespace qb
