// The resource script written from the template data: every control of the template stands
// in it once, in order, with its identifier, text and place, and texts survive the script's
// quoting. The values Windows makes of it are checked under Wine (tests/win32).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/gen/resource_script.h"
#include "res/alarm_sound.h"
#include "res/dialog_template.h"
#include "res/icon.h"

namespace pelmar {
namespace {

// Reads one resource-script string literal starting at `pos` (at its opening quote) as the
// resource compiler does: "" is a quote, \\ a backslash, \ooo an octal byte.
std::string Unquote(const std::string& line, std::size_t& pos) {
    // On success pos ends just past the closing quote, so the caller can go on from there.
    // Failures return a marker text in angle brackets, which then fails the caller's comparison.
    std::string out;
    if (pos >= line.size() || line[pos] != '"') return "<no string>";
    for (++pos; pos < line.size(); ++pos) {
        const char ch = line[pos];
        if (ch == '"') {
            // A doubled quote has to be recognised before a closing one. In the two-character
            // literal for an empty text nothing follows the second quote, so it closes the string
            // and pos becomes 2.
            if (pos + 1 < line.size() && line[pos + 1] == '"') {
                out += '"';
                ++pos;
                continue;
            }
            ++pos;
            return out;
        }
        if (ch == '\\' && pos + 1 < line.size()) {
            const char next = line[pos + 1];
            // An octal escape is read as exactly three digits: \011 gives byte 9, a tab. pos moves
            // on by 3 here and the loop's own step passes the last digit.
            if (next >= '0' && next <= '7' && pos + 3 < line.size()) {
                out += static_cast<char>(std::stoi(line.substr(pos + 1, 3), nullptr, 8));
                pos += 3;
                continue;
            }
            out += next;
            ++pos;
            continue;
        }
        // Other bytes are copied one by one, so a multi-byte UTF-8 character comes through
        // unchanged.
        out += ch;
    }
    return "<unterminated>";
}

// The defaults matter: a line with the wrong number of fields leaves everything but the text at
// zero or empty, and the comparison with the template then shows it.
struct ControlLine {
    std::string text;
    int id = 0;
    std::string windowClass;
    std::string styles;
    int x = 0, y = 0, width = 0, height = 0;
    std::string exStyle;
};

// "  CONTROL "text", id, "class", styles, x, y, w, h, exstyle"
ControlLine ParseControl(const std::string& line) {
    ControlLine c;
    std::size_t pos = line.find('"');
    c.text = Unquote(line, pos);
    // The text is taken off before the split at commas, because it may contain commas itself.
    // Unquote has moved pos past it, so the rest starts with the comma that follows.
    std::istringstream rest(line.substr(pos));
    std::string field;
    std::vector<std::string> fields;
    while (std::getline(rest, field, ',')) {
        const std::size_t first = field.find_first_not_of(' ');
        fields.push_back(first == std::string::npos ? "" : field.substr(first));
    }
    // fields[0] is empty (the comma after the text)
    if (fields.size() != 9) return c;
    c.id = std::stoi(fields[1]);
    // Leading spaces were stripped from each field, so the class name's opening quote is at
    // position 0.
    std::size_t classPos = 0;
    c.windowClass = Unquote(fields[2], classPos);
    c.styles = fields[3];
    c.x = std::stoi(fields[4]);
    c.y = std::stoi(fields[5]);
    c.width = std::stoi(fields[6]);
    c.height = std::stoi(fields[7]);
    c.exStyle = fields[8];
    return c;
}

// Blank lines are kept, and a last line without a line break still counts.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool HasWord(const std::string& styles, const std::string& word) {
    // Separators are added at both ends so that only a whole entry matches, even the first or
    // last. In "WS_CHILD | NOT WS_VISIBLE" the word WS_VISIBLE is not found, since "NOT " stands
    // before it instead of a separator.
    return (" | " + styles + " | ").find(" | " + word + " | ") != std::string::npos;
}

TEST(ResourceScript, DialogHoldsEveryControlOfTheTemplateInOrder) {
    const DialogTemplate& t = PanelTemplate();
    std::vector<ControlLine> controls;
    for (const std::string& line : Lines(DialogScript(t))) {
        if (line.rfind("  CONTROL ", 0) == 0) controls.push_back(ParseControl(line));
    }
    // This must stop the test on a mismatch, as the loop below indexes both lists with the same i.
    ASSERT_EQ(controls.size(), t.controlCount);
    for (std::size_t i = 0; i < t.controlCount; ++i) {
        const ControlTemplate& want = t.controls[i];
        const ControlLine& got = controls[i];
        // The trace adds the control's place, counted from 1, and its identifier to each failure
        // message in this pass.
        SCOPED_TRACE("control #" + std::to_string(i + 1) + " id " + std::to_string(want.id));
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.height, want.height);
        EXPECT_TRUE(HasWord(got.styles, "WS_CHILD"));
        EXPECT_EQ(HasWord(got.styles, "WS_TABSTOP"), (want.styles & kTabStop) != 0);
        // A hidden control must say NOT WS_VISIBLE outright; merely leaving out WS_VISIBLE fails.
        // Together with the next check, exactly one of the two forms is accepted.
        EXPECT_EQ(HasWord(got.styles, "NOT WS_VISIBLE"), (want.styles & kHidden) != 0);
        EXPECT_EQ(HasWord(got.styles, "WS_VISIBLE"), (want.styles & kHidden) == 0);
    }
}

TEST(ResourceScript, DialogHeadIsTheTemplatesWindowAndFont) {
    const DialogTemplate& t = PanelTemplate();
    const std::vector<std::string> lines = Lines(DialogScript(t));
    // Guards lines[0] below.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], std::to_string(t.resourceId) + " DIALOGEX 0, 0, " +
                            std::to_string(t.width) + ", " + std::to_string(t.height));
    std::string caption;
    std::string font;
    for (const std::string& line : lines) {
        // Caption and font are found by keyword, not by line number, so the order of the head's
        // statements is free. If one is missing, its string stays empty and differs from the
        // expected text.
        if (line.rfind("CAPTION ", 0) == 0) {
            std::size_t pos = line.find('"');
            caption = Unquote(line, pos);
        }
        if (line.rfind("FONT ", 0) == 0) font = line;
    }
    EXPECT_EQ(caption, t.caption);
    EXPECT_EQ(font, "FONT " + std::to_string(t.font.pointSize) + ", \"" + t.font.face + "\", " +
                        std::to_string(t.font.weight) + ", 0, " + std::to_string(t.font.charSet));
}

TEST(ResourceScript, TextsSurviveTheQuoting) {
    // The cases cover what quoting can break: an empty text, doubled spaces and non-ASCII letters,
    // quotes, backslashes, control characters, and a backslash directly before a quote.
    const std::vector<std::string> texts = {
        "",
        "Записать в  журнал",
        "a \"quoted\" word",
        "back\\slash",
        "tab\there, line\nbreak",
        "\"",
        "\\\"",
    };
    for (const std::string& text : texts) {
        const std::string quoted = RcString(text);
        std::size_t pos = 0;
        EXPECT_EQ(Unquote(quoted, pos), text) << quoted;
        // The closing quote must be the literal's last character; an inner quote left undoubled
        // would end the reading earlier.
        EXPECT_EQ(pos, quoted.size()) << quoted;
        EXPECT_EQ(quoted.find('\n'), std::string::npos) << "a line break ends a script line";
    }
}

// The three resources the program's interfaces name, each once, under its type.
TEST(ResourceScript, NamesTheDialogIconSoundManifestAndVersion) {
    const ResourceFiles files{"dir/pelmar.ico", "dir/alarm.wav", "src/pelmar.exe.manifest"};
    const std::string script = ResourceScript(PanelTemplate(), files, {1, 2, 3});
    // Counters are used instead of flags so that a resource written twice fails as well as a
    // missing one.
    int dialogs = 0;
    int icons = 0;
    int waves = 0;
    int manifests = 0;
    int versions = 0;
    for (const std::string& line : Lines(script)) {
        // Only the start of the dialog's line is compared, because its size follows; the other
        // resources must match as whole lines.
        if (line.rfind(std::to_string(PanelTemplate().resourceId) + " DIALOGEX ", 0) == 0)
            ++dialogs;
        if (line == std::to_string(IDR_MAINFRAME) + " ICON " + RcString(files.icon)) ++icons;
        if (line ==
            std::to_string(IDR_ALARM_WAVE) + " " + kAlarmWaveType + " " + RcString(files.wave)) {
            ++waves;
        }
        // Windows looks for an executable's manifest under resource identifier 1.
        if (line == "1 RT_MANIFEST " + RcString(files.manifest)) ++manifests;
        // The version is given in three parts and FILEVERSION has four, so {1, 2, 3} is written
        // with a final 0.
        if (line == "FILEVERSION 1,2,3,0") ++versions;
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(icons, 1);
    EXPECT_EQ(waves, 1);
    EXPECT_EQ(manifests, 1);
    EXPECT_EQ(versions, 1);
    // UTF-8 texts need the script's code page declared before any of them.
    EXPECT_LT(script.find("#pragma code_page(65001)"), script.find("CAPTION"));
}

}  // namespace
}  // namespace pelmar
