/*
 * Turns the command line into an exit status: a parse error prints the usage and gives 2, --help
 * wins over --version, anything else runs the program.
 */
#include <iostream>

#include "app/Options.h"
#include "app/Program.h"

int main(int argc, char** argv) {
    const qb::ParsedOptions parsed = qb::ParseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::cerr << "quillabee: " << parsed.error << "\n" << qb::Usage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << qb::Usage();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << "quillabee " << QB_VERSION << "\n";
        return 0;
    }
    return qb::RunProgram(parsed.options, argv[0]);
}
