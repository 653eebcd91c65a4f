// The same two options as on Linux, and the same exit status for anything else.
#include "platform/win32/command_line.h"

#include "platform/win32/utf16_text.h"

namespace pelmar {

namespace {

// Sorts the arguments into an answer and leaves showing it and exiting to the caller: none runs
// the panel, a lone help or version switch gives text with status 0, anything else is refused.
const char* const kHelp =
    "Usage: pelmar.exe [--help | --version]\n"
    "\n"
    "The control panel for a portable dosimeter-radiometer. It finds the meter, plugged in "
    "as a removable disk, by itself, polls it once a second and stores nothing on the PC.\n"
    "\n"
    "  -h, --help\tShow this text.\n"
    "  -v, --version\tShow the version.";

}  // namespace

CommandLineAnswer AnswerCommandLine(const std::vector<std::wstring>& args, const char* version) {
    CommandLineAnswer answer;
    if (args.empty()) return answer;
    answer.runPanel = false;
    const std::wstring& first = args.front();
    // The switch must stand alone: --help --version fails both size tests and is refused.
    if (args.size() == 1 && (first == L"--help" || first == L"-h" || first == L"/?")) {
        answer.text = kHelp;
        return answer;
    }
    if (args.size() == 1 && (first == L"--version" || first == L"-v")) {
        answer.text = std::string("pelmar ") + version;
        return answer;
    }
    std::string given;
    // Quotes keep the bounds of arguments with spaces visible: a b and c come out as 'a b' 'c',
    // and an empty one as ''.
    for (const std::wstring& arg : args) given += (given.empty() ? "'" : " '") + Utf8(arg) + "'";
    answer.text = "The panel takes no arguments, but was given " + given +
                  ".\n\nStart it with --help to see what it takes.";
    answer.exitStatus = kExitUsage;
    answer.refused = true;
    return answer;
}

}  // namespace pelmar
