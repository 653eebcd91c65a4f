// pelmar.exe's command line: --help and --version, answered in a message box, as a GUI
// program has no console; every other argument is refused. The panel itself has no options.
#pragma once

#include <string>
#include <vector>

namespace pelmar {

struct CommandLineAnswer {
    bool runPanel = true;  // no arguments: the panel runs and nothing is shown here
    int exitStatus = 0;    // otherwise: the program ends with this status
    std::string text;      // after showing this text (UTF-8)
    bool refused = false;  // as an error rather than as information
};

constexpr int kExitUsage = 2;

// `args` are the arguments after the program's name; `version` the project's version.
CommandLineAnswer AnswerCommandLine(const std::vector<std::wstring>& args, const char* version);

}  // namespace pelmar
