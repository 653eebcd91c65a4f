// Writes the resource script. Styles are written by their Windows names, so the script reads
// as one would write it by hand and windres takes their values from the system headers.
#include "platform/win32/gen/resource_script.h"

#include <cstdio>
#include <string>
#include <vector>

#include "res/alarm_sound.h"
#include "res/icon.h"

namespace pelmar {
namespace {

// The panel's frame: a pop-up with caption and system menu, a dialog frame, not resizable,
// no minimise or maximise box, with its own task-bar button.
constexpr const char* kWindowStyle =
    "DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU";
constexpr const char* kWindowExStyle = "WS_EX_APPWINDOW";

const char* ClassOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::StaticText:
            return "Static";
        case ControlKind::Edit:
            return "Edit";
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton:
        case ControlKind::CheckBox:
        case ControlKind::GroupBox:
            return "Button";
        case ControlKind::DropDownList:
            return "ComboBox";
        case ControlKind::ProgressBar:
            return "msctls_progress32";
    }
    return "Static";
}

void Add(std::vector<std::string>& words, const char* word) {
    words.emplace_back(word);
}

// The class's own style words: the kind and what the template says of alignment, scrolling
// and sorting.
void KindStyles(const ControlTemplate& c, std::vector<std::string>& words) {
    const unsigned s = c.styles;
    switch (c.kind) {
        case ControlKind::StaticText:
            Add(words, (s & kAlignCenter)  ? "SS_CENTER"
                       : (s & kAlignRight) ? "SS_RIGHT"
                                           : "SS_LEFT");
            break;
        case ControlKind::Edit:
            Add(words, (s & kAlignCenter)  ? "ES_CENTER"
                       : (s & kAlignRight) ? "ES_RIGHT"
                                           : "ES_LEFT");
            if (s & kAutoScroll) Add(words, "ES_AUTOHSCROLL");
            // An edit has a frame unless the template takes it away.
            if (!(s & kNoBorder)) Add(words, "WS_BORDER");
            break;
        case ControlKind::PushButton:
            Add(words, "BS_PUSHBUTTON");
            break;
        case ControlKind::DefaultPushButton:
            Add(words, "BS_DEFPUSHBUTTON");
            break;
        case ControlKind::CheckBox:
            Add(words, "BS_AUTOCHECKBOX");
            break;
        case ControlKind::GroupBox:
            Add(words, "BS_GROUPBOX");
            break;
        case ControlKind::DropDownList:
            Add(words, "CBS_DROPDOWNLIST");
            // Kept as the template has it: insertion at an index never sorts.
            if (s & kSortFlag) Add(words, "CBS_SORT");
            if (s & (kVScroll | kVScrollKept)) Add(words, "WS_VSCROLL");
            if (s & kVScrollKept) Add(words, "CBS_DISABLENOSCROLL");
            break;
        case ControlKind::ProgressBar:
            break;  // no PBS_SMOOTH: the segmented bar
    }
    if (c.kind != ControlKind::Edit && (s & kBorder)) Add(words, "WS_BORDER");
}

std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) {
        if (!out.empty()) out += " | ";
        out += w;
    }
    return out;
}

std::string StyleWords(const ControlTemplate& c) {
    std::vector<std::string> words = {"WS_CHILD"};
    // A control statement is visible unless told otherwise.
    if (c.styles & kHidden) {
        Add(words, "NOT WS_VISIBLE");
    } else {
        Add(words, "WS_VISIBLE");
    }
    if (c.styles & kTabStop) Add(words, "WS_TABSTOP");
    KindStyles(c, words);
    return Joined(words);
}

std::string ExStyleWord(const ControlTemplate& c) {
    if (c.styles & kSunkenEdge) return "WS_EX_CLIENTEDGE";
    if (c.styles & kThinEdge) return "WS_EX_STATICEDGE";
    return "0";
}

std::string Printf(const char* format, int a, int b, int c, int d) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
}

std::string VersionScript(const ProgramVersion& v) {
    const std::string dotted =
        std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
    const std::string commas = Printf("%d,%d,%d,%d", v.major, v.minor, v.patch, 0);
    std::string out;
    out += "1 VERSIONINFO\n";
    out += "FILEVERSION " + commas + "\n";
    out += "PRODUCTVERSION " + commas + "\n";
    out += "FILEOS VOS_NT_WINDOWS32\n";
    out += "FILETYPE VFT_APP\n";
    out += "BEGIN\n";
    out += "  BLOCK \"StringFileInfo\"\n";
    out += "  BEGIN\n";
    // Russian, in Unicode: the program's interface language.
    out += "    BLOCK \"041904B0\"\n";
    out += "    BEGIN\n";
    out += "      VALUE \"FileDescription\", " + RcString("Пульт дозиметра-радиометра") + "\n";
    out += "      VALUE \"FileVersion\", " + RcString(dotted) + "\n";
    out += "      VALUE \"InternalName\", \"pelmar\"\n";
    out += "      VALUE \"OriginalFilename\", \"pelmar.exe\"\n";
    out += "      VALUE \"ProductName\", \"pelmar\"\n";
    out += "      VALUE \"ProductVersion\", " + RcString(dotted) + "\n";
    out += "    END\n";
    out += "  END\n";
    out += "  BLOCK \"VarFileInfo\"\n";
    out += "  BEGIN\n";
    out += "    VALUE \"Translation\", 0x419, 1200\n";
    out += "  END\n";
    out += "END\n";
    return out;
}

}  // namespace

std::string RcString(const std::string& utf8) {
    std::string out = "\"";
    for (const char ch : utf8) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"') {
            out += "\"\"";
        } else if (ch == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string DialogScript(const DialogTemplate& t) {
    std::string out;
    out += std::to_string(t.resourceId) + " DIALOGEX 0, 0, " + std::to_string(t.width) + ", " +
           std::to_string(t.height) + "\n";
    out += std::string("STYLE ") + kWindowStyle + "\n";
    out += std::string("EXSTYLE ") + kWindowExStyle + "\n";
    out += "CAPTION " + RcString(t.caption) + "\n";
    out += "FONT " + std::to_string(t.font.pointSize) + ", " + RcString(t.font.face) + ", " +
           std::to_string(t.font.weight) + ", 0, " + std::to_string(t.font.charSet) + "\n";
    out += "BEGIN\n";
    for (std::size_t i = 0; i < t.controlCount; ++i) {
        const ControlTemplate& c = t.controls[i];
        out += "  CONTROL " + RcString(c.text) + ", " + std::to_string(c.id) + ", " +
               RcString(ClassOf(c.kind)) + ", " + StyleWords(c) + ", " +
               Printf("%d, %d, %d, %d", c.x, c.y, c.width, c.height) + ", " + ExStyleWord(c) + "\n";
    }
    out += "END\n";
    return out;
}

std::string ResourceScript(const DialogTemplate& t, const ResourceFiles& files,
                           const ProgramVersion& version) {
    std::string out;
    out += "// Generated at build time from the template, icon and sound data; do not edit.\n";
    out += "#pragma code_page(65001)\n";
    out += "#include <windows.h>\n";
    out += "#include <commctrl.h>\n\n";
    // The interface is Russian, and so are its resources.
    out += "LANGUAGE LANG_RUSSIAN, SUBLANG_DEFAULT\n\n";
    out += "1 RT_MANIFEST " + RcString(files.manifest) + "\n\n";
    out += std::to_string(IDR_MAINFRAME) + " ICON " + RcString(files.icon) + "\n\n";
    out +=
        std::to_string(IDR_ALARM_WAVE) + " " + kAlarmWaveType + " " + RcString(files.wave) + "\n\n";
    out += DialogScript(t) + "\n";
    out += VersionScript(version);
    return out;
}

}  // namespace pelmar
