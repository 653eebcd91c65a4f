// A new option is one row here and its field in PanelOptions; the help lists it by itself.
#include "app/command_line.h"

namespace pelmar {

namespace {

const char* const kDescription =
    "The control panel for a portable dosimeter-radiometer. It finds the meter, plugged in\n"
    "as a removable disk, by itself, polls it once a second and stores nothing on the PC.\n";

// The environment the panel reads, as the help tells it: each entry is a variable's line(s)
// and what it does, on the platforms it names.
struct EnvironmentRow {
    const char* text;
    unsigned platforms;
};

const EnvironmentRow kEnvironment[] = {
    {"  PELMAR_DRIVE_D=FOLDER   makes FOLDER the removable drive D: (likewise E to Z)\n", kOnLinux},
    {"  QT_LOGGING_RULES=\"pelmar.*=true\"\n"
     "                          says on stderr where it looked for the meter, why each\n"
     "                          drive was passed over and why a transfer failed\n",
     kOnLinux},
    {"  PELMAR_LOGGING_RULES=\"pelmar.*=true\" (or QT_LOGGING_RULES)\n"
     "                          says on stderr and to the debugger where it looked for\n"
     "                          the meter, why each drive was passed over and why a\n"
     "                          transfer failed\n",
     kOnWindows},
};

CommandLineAnswer Refused(const std::string& problem) {
    CommandLineAnswer answer;
    answer.runPanel = false;
    answer.exitStatus = kExitUsage;
    answer.refused = true;
    answer.text = "pelmar: " + problem + "\nTry 'pelmar --help' for more information.";
    return answer;
}

}  // namespace

const char* PlatformName(unsigned platform) {
    return platform == kOnWindows ? "Windows" : "Linux";
}

const std::vector<OptionRow<PanelOptions>>& PanelOptionRows() {
    static const std::vector<OptionRow<PanelOptions>> rows = {
        {"help", 'h', nullptr, "Show this text and exit.", kOnEvery, &PanelOptions::help},
        // The help as Windows programs are used to asking for it.
        {"help", 0, nullptr, nullptr, kOnWindows, &PanelOptions::help, nullptr, "/?"},
        {"version", 'v', nullptr, "Show the version and exit.", kOnEvery, &PanelOptions::version},
    };
    return rows;
}

std::string HelpText(const FrontEnd& front) {
    std::string text = "Usage: " + front.program + " [options]\n" + kDescription;
    text += "\nEnvironment:\n";
    for (const EnvironmentRow& row : kEnvironment) {
        if ((row.platforms & front.platform) != 0) text += row.text;
    }
    text += "\nOptions:\n" + OptionsHelp(PanelOptionRows(), front.platform);
    text.pop_back();
    return text;
}

CommandLineAnswer AnswerCommandLine(const std::vector<std::string>& args, const FrontEnd& front) {
    const ParsedLine<PanelOptions> line = ParseOptions(args, PanelOptionRows(), front.platform);
    if (!line.problem.empty()) return Refused(line.problem);
    if (!line.positional.empty()) {
        std::string given;
        for (const std::string& arg : line.positional)
            given += (given.empty() ? "'" : " '") + arg + "'";
        return Refused("the panel takes no arguments, but was given " + given + ".");
    }
    CommandLineAnswer answer;
    answer.options = line.fields;
    if (answer.options.help || answer.options.version) {
        answer.runPanel = false;
        answer.text = answer.options.help ? HelpText(front) : "pelmar " + front.version;
    }
    return answer;
}

}  // namespace pelmar
