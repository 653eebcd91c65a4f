// A new option is one row here and its field in PanelOptions; the help lists it by itself.
#include "app/command_line.h"

#include "publish/broker_url.h"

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
    {"  PELMAR_MQTT_PASSWORD=PW the password for --publish (or --password-file)\n", kOnLinux},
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
        // Stations: Windows has no MQTT client library for the cross build.
        {"publish", 0, "URL", "Publish each reading to an MQTT broker at URL.", kOnLinux, nullptr,
         &PanelOptions::publish},
        {"ca", 0, "FILE", "For mqtts://: trust the broker by this CA, not the system's.", kOnLinux,
         nullptr, &PanelOptions::ca},
        {"password-file", 0, "FILE", "For --publish: the password is the first line of FILE.",
         kOnLinux, nullptr, &PanelOptions::passwordFile},
        {"ha-discovery", 0, nullptr, "For --publish: announce the station to Home Assistant.",
         kOnLinux, &PanelOptions::haDiscovery},
        {"headless", 0, nullptr, "Run as a station: no window, no display; a signal stops it.",
         kOnLinux, &PanelOptions::headless},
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
    const PanelOptions& options = answer.options;
    if (!options.help && !options.version) {
        if (!options.publish.empty()) {
            const publish::BrokerUrlResult url = publish::ParseBrokerUrl(options.publish);
            if (!url.problem.empty()) return Refused("--publish: " + url.problem + ".");
            if (!options.ca.empty() && !url.url.tls) return Refused("--ca is for mqtts:// only.");
        } else if (!options.ca.empty() || !options.passwordFile.empty() || options.haDiscovery) {
            return Refused("--ca, --password-file and --ha-discovery go with --publish.");
        }
    }
    if (answer.options.help || answer.options.version) {
        answer.runPanel = false;
        answer.text = answer.options.help ? HelpText(front) : "pelmar " + front.version;
    }
    return answer;
}

}  // namespace pelmar
