// A new option is one row here and its field in PanelOptions; the help lists it by itself.
#include "app/command_line.h"

#include "link/drive_path.h"
#include "publish/broker_url.h"

namespace pelmar {

namespace {

// Each "\n" in these texts is where a terminal's line ends; a message box wraps by itself.
const char* const kDescription =
    "The control panel for a portable dosimeter-radiometer. It finds the meter, plugged in\n"
    "as a removable disk, by itself and polls it once a second. It stores nothing on the\n"
    "PC unless asked to record the readings.";

// The environment the panel reads, as the help tells it, on the platforms each row names.
struct EnvironmentRow {
    // The left column's text, not a bare name: it may carry a value such as "=FOLDER" or mention a
    // second variable in brackets.
    std::string variable;
    // Has "\n" only between its lines and none at the end, since EnvironmentHelp adds the last
    // one.
    std::string does;
    // A bit mask: the row is listed when it shares a bit with the platform asked for.
    unsigned platforms;
};

// The rows are built on the first call and kept, so the reference returned stays valid. The drive
// letters come from the constants and DriveLetter, so the help follows a change made there.
const std::vector<EnvironmentRow>& Environment() {
    const std::string first(1, kFirstDriveLetter);
    const std::string others = std::string(1, DriveLetter(1)) + " to " + kLastDriveLetter;
    static const std::vector<EnvironmentRow> rows = {
        {"PELMAR_DRIVE_" + first + "=FOLDER",
         "makes FOLDER the removable drive " + first + ": (likewise " + others + ")", kOnLinux},
        {"QT_LOGGING_RULES=\"pelmar.*=true\"",
         "says on stderr where it looked for the meter, why each\n"
         "drive was passed over, why a transfer failed and when\n"
         "no notification service answered",
         kOnLinux},
        {"PELMAR_MQTT_PASSWORD", "the password for --publish (or --password-file)", kOnLinux},
        {"PELMAR_LOGGING_RULES=\"pelmar.*=true\" (or QT_LOGGING_RULES)",
         "says on stderr and to the debugger where it looked for\n"
         "the meter, why each drive was passed over and why a\n"
         "transfer failed",
         kOnWindows},
    };
    return rows;
}

// The column a terminal's help text lines up what each variable does in.
constexpr std::size_t kEnvironmentColumn = 26;

// `text` with each line end replaced by `between`.
std::string Joined(const std::string& text, const std::string& between) {
    std::string joined;
    for (const char c : text) {
        if (c == '\n') {
            joined += between;
        } else {
            joined += c;
        }
    }
    return joined;
}

std::string EnvironmentHelp(unsigned platform, HelpLayout layout) {
    std::string text;
    for (const EnvironmentRow& row : Environment()) {
        if ((row.platforms & platform) == 0) continue;
        if (layout == HelpLayout::kTabs) {
            // A tab parts the variable from its text, and the whole entry stays on one line.
            text.append(row.variable).append("\t").append(Joined(row.does, " ")).append("\n");
            continue;
        }
        const std::string indent(kEnvironmentColumn, ' ');
        // The two leading spaces count towards the column. "  PELMAR_MQTT_PASSWORD" is 22
        // characters, so 4 spaces bring it to 26; the QT_LOGGING_RULES entry is 34, so its text
        // starts on the next line. The test lets at most 24 characters through, which leaves a gap
        // of two spaces or more and keeps the unsigned subtraction from wrapping round.
        std::string variable = std::string("  ") + row.variable;
        // A variable too long for its column has what it does on the lines below.
        variable += variable.size() + 1 < kEnvironmentColumn
                        ? std::string(kEnvironmentColumn - variable.size(), ' ')
                        : "\n" + indent;
        // The indent goes after each inner line end too, so continuation lines start in the same
        // column.
        text.append(variable).append(Joined(row.does, "\n" + indent)).append("\n");
    }
    return text;
}

// The options of a refused answer stay at their defaults, whatever was parsed. No full stop is
// added to `problem`, so the callers below that word their own end it with one.
CommandLineAnswer Refused(const std::string& problem) {
    CommandLineAnswer answer;
    answer.runPanel = false;
    answer.exitStatus = kExitUsage;
    answer.refused = true;
    answer.text = "pelmar: " + problem + "\nTry 'pelmar --help' for more information.";
    return answer;
}

}  // namespace

// Compares for equality, not by bits: any value other than kOnWindows itself gives "Linux".
const char* PlatformName(unsigned platform) {
    return platform == kOnWindows ? "Windows" : "Linux";
}

const std::vector<OptionRow<PanelOptions>>& PanelOptionRows() {
    // A flag's row points to a bool member; a row that names a value, such as FILE, has nullptr
    // there and points to a string member instead.
    static const std::vector<OptionRow<PanelOptions>> rows = {
        {"help", 'h', nullptr, "Show this text and exit.", kOnEvery, &PanelOptions::help},
        // The help as Windows programs are used to asking for it.
        {"help", 0, nullptr, nullptr, kOnWindows, &PanelOptions::help, nullptr, "/?"},
        {"version", 'v', nullptr, "Show the version and exit.", kOnEvery, &PanelOptions::version},
        {"record", 0, "FILE", "Append each reading to the CSV file FILE from the connect on.",
         kOnEvery, nullptr, &PanelOptions::record},
        {"view", 0, "FILE", "Show the record FILE in a chart; no meter is needed.", kOnEvery,
         nullptr, &PanelOptions::view},
        {"no-notify", 0, nullptr, "Tell the desktop nothing when the alarm begins.", kOnEvery,
         &PanelOptions::noNotify},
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
    const bool box = front.layout == HelpLayout::kTabs;
    std::string text = "Usage: " + front.program + " [options]\n";
    if (box) text += "\n";
    text += box ? Joined(kDescription, " ") : kDescription;
    // kDescription ends without a line end, so the first "\n" closes its last line and the second
    // leaves a blank one.
    text += "\n\nEnvironment:\n" + EnvironmentHelp(front.platform, front.layout);
    text += "\nOptions:\n" + OptionsHelp(PanelOptionRows(), front.platform, front.layout);
    // Drops the last line end, as CommandLineAnswer promises a text without one; OptionsHelp must
    // therefore go on ending its text with "\n".
    text.pop_back();
    return text;
}

// The first problem found is the one reported: parsing, then stray arguments, then options that do
// not go together.
CommandLineAnswer AnswerCommandLine(const std::vector<std::string>& args, const FrontEnd& front) {
    const ParsedLine<PanelOptions> line = ParseOptions(args, PanelOptionRows(), front.platform);
    // Checked before help and version, so a line that does not parse is refused even if it also
    // holds --help.
    if (!line.problem.empty()) return Refused(line.problem);
    if (!line.positional.empty()) {
        std::string given;
        // Two stray arguments a and b are reported as 'a' 'b'.
        for (const std::string& arg : line.positional)
            given += (given.empty() ? "'" : " '") + arg + "'";
        return Refused("the panel takes no arguments, but was given " + given + ".");
    }
    CommandLineAnswer answer;
    answer.options = line.fields;
    const PanelOptions& options = answer.options;
    // Help and version skip the checks of combinations: --help with a lone --ca still shows the
    // help.
    if (!options.help && !options.version) {
        // A past record is only looked at: nothing recorded, published or run headless.
        if (!options.view.empty() &&
            (!options.record.empty() || !options.publish.empty() || options.headless)) {
            return Refused("--view goes with none of --record, --publish and --headless.");
        }
        // An option with a text value counts as given only when that text is not empty.
        if (!options.publish.empty()) {
            const publish::BrokerUrlResult url = publish::ParseBrokerUrl(options.publish);
            // The URL is parsed here only to refuse a bad one before the panel runs; the answer
            // keeps the text as typed.
            if (!url.problem.empty()) return Refused("--publish: " + url.problem + ".");
            if (!options.ca.empty() && !url.url.tls) return Refused("--ca is for mqtts:// only.");
        } else if (!options.ca.empty() || !options.passwordFile.empty() || options.haDiscovery) {
            // Without --publish there is no broker for these three to apply to.
            return Refused("--ca, --password-file and --ha-discovery go with --publish.");
        }
    }
    // With both given, help wins over version. The exit status keeps its default, kExitOperator,
    // so neither counts as an error.
    if (answer.options.help || answer.options.version) {
        answer.runPanel = false;
        answer.text = answer.options.help ? HelpText(front) : "pelmar " + front.version;
    }
    return answer;
}

}  // namespace pelmar
