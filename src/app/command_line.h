// The program's command line, one for every window system: its options, the help and
// version texts and the exit statuses. A window layer only shows the answer's text (on
// stdout or stderr, or in a message box) and ends with its status, or runs the panel.
#pragma once

#include <string>
#include <vector>

#include "app/exit_status.h"
#include "app/option_table.h"

namespace pelmar {

// What the command line asks for: one field per option of PanelOptionRows().
struct PanelOptions {
    bool help = false;
    bool version = false;
    std::string record;     // the file the readings are appended to from the connect on
    bool noNotify = false;  // no desktop notification of the alarm
    // A past record shown in a chart window, without a meter; empty: the panel runs.
    std::string view;
    // A station (Linux): publishing to an MQTT broker, and the run without a window.
    std::string publish;  // mqtt://[USER@]HOST[:PORT]/PREFIX or mqtts://...; empty: none
    std::string ca;
    std::string passwordFile;
    bool haDiscovery = false;
    bool headless = false;
};

// The options, each offered on the platforms its row names.
const std::vector<OptionRow<PanelOptions>>& PanelOptionRows();

// Who asks: the platform, the program's name for the usage line as it was started, the
// project's version, and where the help is shown.
struct FrontEnd {
    unsigned platform = kOnEvery;
    std::string program;
    std::string version;
    HelpLayout layout = HelpLayout::kColumns;  // kTabs where the help shows in a message box
};

struct CommandLineAnswer {
    bool runPanel = true;            // the panel runs with `options`, nothing is shown
    int exitStatus = kExitOperator;  // otherwise: the program ends with this status
    std::string text;                // after showing this text (UTF-8, no final line end)
    bool refused = false;            // as an error (stderr, an error box), not information
    PanelOptions options;
};

// `args` are the arguments after the program's name.
CommandLineAnswer AnswerCommandLine(const std::vector<std::string>& args, const FrontEnd& front);

// The help text as `front`'s platform offers it.
std::string HelpText(const FrontEnd& front);

}  // namespace pelmar
