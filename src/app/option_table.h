// A command line's grammar as a table: each option is one row naming how it is spelled, the
// value it takes, its help line, the platforms that offer it and the field it sets.
#pragma once

#include <string>
#include <vector>

namespace pelmar {

// The platforms an option is offered on, as a mask.
enum Platform : unsigned {
    kOnLinux = 1U,
    kOnWindows = 2U,
    kOnEvery = kOnLinux | kOnWindows,
};

// "Linux" or "Windows", for a refusal that names where an option is missing.
const char* PlatformName(unsigned platform);

template <class Fields>
struct OptionRow {
    const char* name;                      // "record": given as --record (or -record)
    char letter = 0;                       // 'h': given as -h; 0 for none
    const char* valueName = nullptr;       // "FILE" when it takes a value, nullptr for a switch
    const char* help = nullptr;            // its help line; nullptr keeps it out of the help
    unsigned platforms = kOnEvery;         // where it is offered
    bool Fields::*flag = nullptr;          // the field a switch sets
    std::string Fields::*value = nullptr;  // the field a value goes to
    const char* literal = nullptr;         // set: the row's only spelling, as it is ("/?")
};

template <class Fields>
struct ParsedLine {
    Fields fields;
    std::vector<std::string> positional;  // the arguments that are no option
    std::string problem;                  // why the line is refused; empty when it is not
};

// Reads `args` (without the program's name) by `rows` as offered on `platform`. An option is
// --name or -name, or -letter; a value follows as --name=VALUE or as the next argument;
// after "--" every argument is positional. The first problem ends the reading.
template <class Fields>
ParsedLine<Fields> ParseOptions(const std::vector<std::string>& args,
                                const std::vector<OptionRow<Fields>>& rows, unsigned platform) {
    ParsedLine<Fields> line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const OptionRow<Fields>* row = nullptr;
        std::string key;
        std::string inlineValue;
        bool hasInlineValue = false;
        if (!optionsEnded) {
            // A literal spelling is only an option where it is offered, as "/?" on Windows.
            for (const OptionRow<Fields>& candidate : rows) {
                if (candidate.literal != nullptr && arg == candidate.literal &&
                    (candidate.platforms & platform) != 0) {
                    row = &candidate;
                }
            }
        }
        if (row == nullptr) {
            if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
                line.positional.push_back(arg);
                continue;
            }
            if (arg == "--") {
                optionsEnded = true;
                continue;
            }
            key = arg.substr(arg[1] == '-' ? 2 : 1);
            const std::size_t equals = key.find('=');
            if (equals != std::string::npos) {
                inlineValue = key.substr(equals + 1);
                hasInlineValue = true;
                key.resize(equals);
            }
            for (const OptionRow<Fields>& candidate : rows) {
                if (candidate.literal != nullptr) continue;
                const bool byLetter =
                    candidate.letter != 0 && key.size() == 1 && key[0] == candidate.letter;
                if (key == candidate.name || byLetter) row = &candidate;
            }
        }
        if (row == nullptr) {
            line.problem = "unknown option '" + arg + "'.";
            return line;
        }
        const std::string spelled = std::string("--") + row->name;
        if ((row->platforms & platform) == 0) {
            line.problem =
                "the option '" + spelled + "' is not offered on " + PlatformName(platform) + ".";
            return line;
        }
        if (row->valueName == nullptr) {
            if (hasInlineValue) {
                line.problem = "the option '" + spelled + "' takes no value.";
                return line;
            }
            line.fields.*(row->flag) = true;
            continue;
        }
        if (!hasInlineValue && i + 1 < args.size()) inlineValue = args[++i];
        // An empty file name or address names nothing: it is a line to correct, not a default.
        if (inlineValue.empty()) {
            line.problem = "the option '" + spelled + "' needs a value, " + row->valueName + ".";
            return line;
        }
        line.fields.*(row->value) = inlineValue;
    }
    return line;
}

// How a help text is laid out: in fixed columns on a terminal, or for a message box, whose
// font is proportional and which wraps long lines itself: a tab before each help line.
enum class HelpLayout { kColumns, kTabs };

// The options' part of a help text: one line per row offered on `platform` that has a help
// line, "  -h, --help" or "      --record FILE", the help lines in one column.
template <class Fields>
std::string OptionsHelp(const std::vector<OptionRow<Fields>>& rows, unsigned platform,
                        HelpLayout layout = HelpLayout::kColumns) {
    std::vector<std::pair<std::string, std::string>> lines;
    std::size_t width = 0;
    for (const OptionRow<Fields>& row : rows) {
        if (row.help == nullptr || (row.platforms & platform) == 0) continue;
        std::string spelled = row.letter != 0 ? std::string("-") + row.letter + ", " : "    ";
        spelled += std::string("--") + row.name;
        if (row.valueName != nullptr) spelled += std::string(" ") + row.valueName;
        width = spelled.size() > width ? spelled.size() : width;
        lines.emplace_back(spelled, row.help);
    }
    std::string text;
    for (const auto& [spelled, help] : lines) {
        if (layout == HelpLayout::kTabs) {
            // A box's proportional font keeps no column for a missing letter.
            const std::size_t start = spelled.find_first_not_of(' ');
            text.append(spelled, start, std::string::npos).append("\t");
        } else {
            text.append("  ").append(spelled).append(width - spelled.size() + 2, ' ');
        }
        text.append(help).append("\n");
    }
    return text;
}

}  // namespace pelmar
