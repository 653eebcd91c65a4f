// The panel's command line on each platform: what each argument list shows, and the exit
// status after it.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmar {
namespace {

// The version is made up, so a row that finds "9.8.7" in the text shows that it came from the
// record handed in. The layout is left at its default here, and that default must give the
// space-aligned columns which the whole Linux help text below expects.
const FrontEnd kLinux{kOnLinux, "pelmar", "9.8.7"};
// The program name with its ".exe" shows in the usage line only: the version text is expected as
// "pelmar 9.8.7" and a refusal as "pelmar: ..." on this front end too.
const FrontEnd kWindows{kOnWindows, "pelmar.exe", "9.8.7", HelpLayout::kTabs};

// One row of the table: an argument list, the front end it is given to and the answer expected.
// Fields are filled by position, so a new one in the middle shifts the values in each row after
// it.
struct Case {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Points at one of the two constants above. They live as long as the program, so the pointer
    // stays good in the copies of the row that the test framework keeps.
    const FrontEnd* front;
    // The arguments without the program's own name: an empty list is a start with nothing typed,
    // while a list holding "" is one empty argument, which is refused.
    std::vector<std::string> args;
    // Also decides whether text is expected: none when the panel is to run, some when it is not.
    bool runPanel;
    // Also decides whether a refusal is expected: kExitUsage means refused, and other values mean
    // not refused.
    int status;
    // Rows that run the panel give "" here, which is found in any string, so for them the check on
    // empty text is the one that counts.
    const char* shows;  // a piece of the text shown
};

// The test framework finds this by its name and argument type. Without it a row would be printed
// as raw bytes, pointers included, which differ between builds.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class PanelCommandLine : public testing::TestWithParam<Case> {};

TEST(PanelCommandLineRecord, TheFileNamedGoesToTheOptions) {
    // The space is inside one argument, so the file name must arrive whole and not be split again.
    EXPECT_EQ(AnswerCommandLine({"--record", "a b.csv"}, kLinux).options.record, "a b.csv");
    // An empty name is how the options say that no recording was asked for.
    EXPECT_EQ(AnswerCommandLine({}, kWindows).options.record, "");
}

TEST(PanelCommandLineView, TheFileNamedGoesToTheOptionsOnEveryPlatform) {
    // Unlike --publish and --headless, which Windows refuses, this option has to work on both
    // front ends.
    for (const FrontEnd* front : {&kLinux, &kWindows}) {
        const CommandLineAnswer answer = AnswerCommandLine({"--view", "r 1.csv"}, *front);
        EXPECT_TRUE(answer.runPanel);
        EXPECT_EQ(answer.options.view, "r 1.csv");
        EXPECT_EQ(answer.options.record, "") << "nothing is recorded while a record is viewed";
    }
    // The form with "=" must give the same result as two separate arguments, with the colon and
    // backslash kept in the value, and a switch after it must not disturb it.
    EXPECT_EQ(AnswerCommandLine({"--view=C:\\r.csv", "--no-notify"}, kWindows).options.view,
              "C:\\r.csv");
}

TEST(PanelCommandLineNoNotify, TheSwitchGoesToTheOptions) {
    EXPECT_TRUE(AnswerCommandLine({"--no-notify"}, kLinux).options.noNotify);
    EXPECT_TRUE(AnswerCommandLine({"--no-notify"}, kWindows).options.noNotify);
    // Another option alone must leave the switch off.
    EXPECT_FALSE(AnswerCommandLine({"--record", "r.csv"}, kLinux).options.noNotify);
}

// Runs once for each row. The row states only the platform, the arguments, whether the panel runs,
// the status and a piece of text; the other expectations are derived from these, so they hold for
// the whole table without being repeated in it.
TEST_P(PanelCommandLine, AnswersOrRefuses) {
    const Case& c = GetParam();
    const CommandLineAnswer answer = AnswerCommandLine(c.args, *c.front);
    EXPECT_EQ(answer.runPanel, c.runPanel);
    EXPECT_EQ(answer.exitStatus, c.status);
    // Not running the panel is no refusal in itself: --help and --version also end without it, but
    // with kExitOperator. For {"--help", "x"} the status is kExitUsage, so the answer must be
    // marked refused.
    EXPECT_EQ(answer.refused, c.status == kExitUsage);
    // Text and panel exclude each other: an answer that runs the panel says nothing, and one that
    // does not must tell the operator why.
    EXPECT_EQ(answer.text.empty(), c.runPanel) << answer.text;
    EXPECT_NE(answer.text.find(c.shows), std::string::npos) << answer.text;
    if (answer.refused) {
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // for a text that begins with the prefix and npos for one that has it further on.
        EXPECT_EQ(answer.text.rfind("pelmar: ", 0), 0U) << answer.text;
        EXPECT_NE(answer.text.find("Try 'pelmar --help'"), std::string::npos) << answer.text;
    }
    EXPECT_NE(answer.text.back(), '\n') << "the platform ends the line";
}

// The rows also fix which rule wins. Help beats version in {"-v", "-h"}, but a stray argument
// beats help in {"--help", "x"}. "/?" is help on Windows and a plain argument on Linux. "-help" is
// accepted with one dash, yet "-hv" is one unknown option and is not split into two letters. After
// "--" even "--help" is a plain argument. In {"--view", "a.csv", "b.csv"} the option takes one
// file, and the second is reported as left over.
INSTANTIATE_TEST_SUITE_P(
    EachLine, PanelCommandLine,
    testing::Values(
        Case{"LinuxNone", &kLinux, {}, true, kExitOperator, ""},
        Case{"WindowsNone", &kWindows, {}, true, kExitOperator, ""},
        Case{"LinuxHelp", &kLinux, {"--help"}, false, kExitOperator, "Usage: pelmar [options]"},
        Case{"LinuxHelpShort", &kLinux, {"-h"}, false, kExitOperator, "--version"},
        Case{"LinuxHelpOneDash", &kLinux, {"-help"}, false, kExitOperator, "Usage:"},
        Case{"LinuxHelpAndVersion", &kLinux, {"-v", "-h"}, false, kExitOperator, "Usage:"},
        Case{"WindowsHelp", &kWindows, {"--help"}, false, kExitOperator, "Usage: pelmar.exe"},
        Case{"WindowsHelpShort", &kWindows, {"-h"}, false, kExitOperator, "--version"},
        Case{"WindowsHelpSlash", &kWindows, {"/?"}, false, kExitOperator, "--help"},
        Case{"LinuxSlashIsAnArgument", &kLinux, {"/?"}, false, kExitUsage, "given '/?'"},
        Case{"LinuxVersion", &kLinux, {"--version"}, false, kExitOperator, "pelmar 9.8.7"},
        Case{"LinuxRecord", &kLinux, {"--record", "r.csv"}, true, kExitOperator, ""},
        Case{"WindowsRecord", &kWindows, {"--record=C:\\r.csv"}, true, kExitOperator, ""},
        Case{"LinuxNoNotify", &kLinux, {"--no-notify"}, true, kExitOperator, ""},
        Case{"WindowsNoNotify",
             &kWindows,
             {"--no-notify", "--record", "r.csv"},
             true,
             kExitOperator,
             ""},
        Case{"NoNotifyTakesNoValue",
             &kLinux,
             {"--no-notify=yes"},
             false,
             kExitUsage,
             "takes no value"},
        Case{"HelpNamesTheRecord", &kWindows, {"/?"}, false, kExitOperator, "--record FILE"},
        Case{"RecordWithoutItsFile", &kLinux, {"--record"}, false, kExitUsage, "needs a value"},
        Case{"WindowsVersionShort", &kWindows, {"-v"}, false, kExitOperator, "pelmar 9.8.7"},
        Case{"HelpAndMore", &kWindows, {"--help", "x"}, false, kExitUsage, "given 'x'"},
        Case{"TwoArguments", &kLinux, {"a", "b"}, false, kExitUsage, "given 'a' 'b'."},
        Case{"Unknown", &kWindows, {"--colour=red"}, false, kExitUsage, "'--colour=red'"},
        Case{"QtOption", &kLinux, {"-platform", "xcb"}, false, kExitUsage, "'-platform'"},
        Case{"LettersTogether", &kLinux, {"-hv"}, false, kExitUsage, "unknown option '-hv'"},
        Case{"SwitchWithValue", &kLinux, {"--help=x"}, false, kExitUsage, "takes no value"},
        Case{"DataFile", &kWindows, {"E:\\DATA.TXT"}, false, kExitUsage, "'E:\\DATA.TXT'"},
        Case{"Cyrillic",
             &kWindows,
             {"\xD0\x94\xD0\xB0"},
             false,
             kExitUsage,
             "'\xD0\x94\xD0\xB0'"},  // "Да" in UTF-8
        Case{"AfterDashDash", &kLinux, {"--", "--help"}, false, kExitUsage, "given '--help'"},
        Case{"Empty", &kLinux, {""}, false, kExitUsage, "given ''"},
        Case{"Dash", &kLinux, {"-"}, false, kExitUsage, "given '-'"},
        Case{"Station",
             &kLinux,
             {"--headless", "--publish", "mqtt://h/site"},
             true,
             kExitOperator,
             ""},
        Case{"StationTls",
             &kLinux,
             {"--publish=mqtts://u@h:8884/a/b", "--ca", "ca.pem", "--password-file", "pw",
              "--ha-discovery"},
             true,
             kExitOperator,
             ""},
        Case{"PublishBadUrl",
             &kLinux,
             {"--publish", "http://h/p"},
             false,
             kExitUsage,
             "--publish: the broker URL must begin with mqtt:// or mqtts://."},
        Case{"PublishPasswordInUrl",
             &kLinux,
             {"--publish", "mqtt://u:secret@h/p"},
             false,
             kExitUsage,
             "PELMAR_MQTT_PASSWORD"},
        Case{
            "PublishWithoutValue", &kLinux, {"--publish"}, false, kExitUsage, "needs a value, URL"},
        Case{"CaWithoutTls",
             &kLinux,
             {"--publish", "mqtt://h/p", "--ca", "c"},
             false,
             kExitUsage,
             "--ca is for mqtts:// only."},
        Case{"DiscoveryAlone", &kLinux, {"--ha-discovery"}, false, kExitUsage, "go with --publish"},
        Case{"PasswordFileAlone",
             &kLinux,
             {"--password-file", "pw"},
             false,
             kExitUsage,
             "go with --publish"},
        Case{"WindowsHeadless",
             &kWindows,
             {"--headless"},
             false,
             kExitUsage,
             "'--headless' is not offered on Windows."},
        Case{"ViewWithoutItsFile", &kLinux, {"--view"}, false, kExitUsage, "needs a value, FILE"},
        Case{"ViewAndRecord",
             &kWindows,
             {"--view", "a.csv", "--record", "b.csv"},
             false,
             kExitUsage,
             "--view goes with none of --record, --publish and --headless."},
        Case{"ViewAndPublish",
             &kLinux,
             {"--publish", "mqtt://h/p", "--view", "a.csv"},
             false,
             kExitUsage,
             "--view goes with none"},
        Case{"ViewHeadless",
             &kLinux,
             {"--headless", "--view=a.csv"},
             false,
             kExitUsage,
             "--view goes with none"},
        Case{
            "ViewTwice", &kLinux, {"--view", "a.csv", "b.csv"}, false, kExitUsage, "given 'b.csv'"},
        Case{"HelpNamesTheView", &kLinux, {"--help"}, false, kExitOperator, "--view FILE"},
        Case{"WindowsPublish",
             &kWindows,
             {"--publish", "mqtt://h/p"},
             false,
             kExitUsage,
             "'--publish' is not offered on Windows."}),
    [](const auto& test) { return std::string(test.param.name); });

// The help on Linux, whole: what --help printed before the core wrote it.
TEST(PanelHelp, LinuxTellsTheDrivesTheRulesAndTheOptions) {
    // Compared whole, so a changed word, space or line break fails. Option texts start after 28
    // characters, which the longest entry sets: 6 of indent, 20 for "--password-file FILE" and 2
    // spaces. Environment texts start after 26; the QT_LOGGING_RULES entry is 34 long, so its text
    // begins on the next line. The last line has no line end.
    EXPECT_EQ(
        HelpText(kLinux),
        "Usage: pelmar [options]\n"
        "The control panel for a portable dosimeter-radiometer. It finds the meter, "
        "plugged in\n"
        "as a removable disk, by itself and polls it once a second. It stores nothing on "
        "the\n"
        "PC unless asked to record the readings.\n"
        "\n"
        "Environment:\n"
        "  PELMAR_DRIVE_D=FOLDER   makes FOLDER the removable drive D: (likewise E to Z)\n"
        "  QT_LOGGING_RULES=\"pelmar.*=true\"\n"
        "                          says on stderr where it looked for the meter, why each\n"
        "                          drive was passed over, why a transfer failed and when\n"
        "                          no notification service answered\n"
        "  PELMAR_MQTT_PASSWORD    the password for --publish (or --password-file)\n"
        "\n"
        "Options:\n"
        "  -h, --help                Show this text and exit.\n"
        "  -v, --version             Show the version and exit.\n"
        "      --record FILE         Append each reading to the CSV file FILE from the connect "
        "on.\n"
        "      --view FILE           Show the record FILE in a chart; no meter is needed.\n"
        "      --no-notify           Tell the desktop nothing when the alarm begins.\n"
        "      --publish URL         Publish each reading to an MQTT broker at URL.\n"
        "      --ca FILE             For mqtts://: trust the broker by this CA, not the "
        "system's.\n"
        "      --password-file FILE  For --publish: the password is the first line of FILE.\n"
        "      --ha-discovery        For --publish: announce the station to Home Assistant.\n"
        "      --headless            Run as a station: no window, no display; a signal stops "
        "it.");
}

// In a message box, which wraps by itself in a proportional font: no line end inside a
// paragraph and a tab before each help line. Windows names its own rules variable and has
// real drive letters.
TEST(PanelHelp, WindowsLaysItOutForAMessageBox) {
    // The options refused on Windows, --publish and --headless, must be missing here, and with
    // them --ca, --password-file, --ha-discovery and the password variable. An option offered on
    // both platforms needs its line in both expected texts.
    EXPECT_EQ(HelpText(kWindows),
              "Usage: pelmar.exe [options]\n"
              "\n"
              "The control panel for a portable dosimeter-radiometer. It finds the meter, plugged "
              "in as a removable disk, by itself and polls it once a second. It stores nothing "
              "on the PC unless asked to record the readings.\n"
              "\n"
              "Environment:\n"
              "PELMAR_LOGGING_RULES=\"pelmar.*=true\" (or QT_LOGGING_RULES)\tsays on stderr and "
              "to the debugger where it looked for the meter, why each drive was passed over and "
              "why a transfer failed\n"
              "\n"
              "Options:\n"
              "-h, --help\tShow this text and exit.\n"
              "-v, --version\tShow the version and exit.\n"
              "--record FILE\tAppend each reading to the CSV file FILE from the connect on.\n"
              "--view FILE\tShow the record FILE in a chart; no meter is needed.\n"
              "--no-notify\tTell the desktop nothing when the alarm begins.");
}

}  // namespace
}  // namespace pelmar
