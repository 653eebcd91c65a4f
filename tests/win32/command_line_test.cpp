// pelmar.exe's command line: what each argument list shows, and the exit status after it.
#include "platform/win32/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmar {
namespace {

// Runs a table of argument lists through AnswerCommandLine with the version text 9.8.7 and
// compares each answer with its row. Only the row with no arguments lets the panel run; a lone
// help or version argument ends with status 0, while a refused list ends with kExitUsage and has
// its arguments quoted back.
struct Case {
    std::vector<std::wstring> args;
    bool runPanel;
    int status;
    bool refused;
    const char* shows;  // a piece of the text shown
};

TEST(CommandLine, HelpAndVersionAnswerAndEverythingElseIsRefused) {
    const Case cases[] = {
        {{}, true, 0, false, ""},
        {{L"--help"}, false, 0, false, "Usage: pelmar.exe"},
        {{L"-h"}, false, 0, false, "--version"},
        {{L"/?"}, false, 0, false, "--help"},
        {{L"--version"}, false, 0, false, "pelmar 9.8.7"},
        {{L"-v"}, false, 0, false, "pelmar 9.8.7"},
        {{L"--help", L"x"}, false, kExitUsage, true, "'--help' 'x'"},
        {{L"--colour=red"}, false, kExitUsage, true, "'--colour=red'"},
        {{L"E:\\DATA.TXT"}, false, kExitUsage, true, "'E:\\DATA.TXT'"},
        {{L"\u0414\u0430"}, false, kExitUsage, true, "'\xD0\x94\xD0\xB0'"},  // "Да" as UTF-8
    };
    for (const Case& c : cases) {
        const CommandLineAnswer answer = AnswerCommandLine(c.args, "9.8.7");
        const std::string name = c.args.empty() ? "(none)" : std::string(c.shows);
        EXPECT_EQ(answer.runPanel, c.runPanel) << name;
        EXPECT_EQ(answer.exitStatus, c.status) << name;
        EXPECT_EQ(answer.refused, c.refused) << name;
        // A piece is enough, so the wording around it may change without breaking a row.
        EXPECT_NE(answer.text.find(c.shows), std::string::npos) << answer.text;
        // A row that runs the panel must have no text, and each other row must have some.
        EXPECT_EQ(answer.text.empty(), c.runPanel) << name;
    }
}

}  // namespace
}  // namespace pelmar
