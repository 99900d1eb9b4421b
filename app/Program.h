#pragma once
// The program around the engine: folders, log, the modules' systems and services, the first scene,
// and the loop (a window, or headless frames driven by --frames or the automation console).
#include <memory>
#include <string>

#include "app/Options.h"
#include "platform/store/Folders.h"

namespace qb {

// Finds the assets folder without options: next to the binary after `cmake --install`
// (../share/quillabee/assets), then the source tree the binary was built from.
std::string FindAssets(const std::string& executable);
Folders ResolveFolders(const Options& options, const std::string& executable);

// Runs the program; returns the process exit status.
int RunProgram(const Options& options, const std::string& executable);

}  // namespace qb
