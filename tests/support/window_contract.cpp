// The window contract's cases and the runs that check a window against them.
#include "support/window_contract.h"

#include <climits>

#include "panel/control_ids.h"

namespace pelmar {

// The shown value is the position held to 0..100: 250 gives 100, -5 gives 0. The two extreme ints
// catch a window that narrows the position first; INT_MAX cut to 16 bits would be -1 and draw an
// empty bar.
const std::vector<BarCase> kBarCases = {
    {"inside", 37, 37},       {"above", 250, 100},
    {"below", -5, 0},         {"at the top", 100, 100},
    {"inside again", 40, 40}, {"lowest int", INT_MIN, 0},
    {"middle", 50, 50},       {"just above", 150, 100},
    {"at the bottom", 0, 0},  {"highest int", INT_MAX, 100},
    {"below again", -10, 0},
};

// Sets through the panel's operation and reads back through ShownControls, so a window that merely
// remembers the position is caught. Cases go on after a breach, and an empty result means the rule
// was kept.
std::vector<std::string> BarContractBreaches(PanelWindow& window, ShownControls& shown, int id) {
    std::vector<std::string> breaches;
    window.SetRange(id, 0, 100);
    for (const BarCase& c : kBarCases) {
        window.SetPos(id, c.position);
        const int drawn = shown.BarPosition(id);
        if (drawn != c.shown) {
            breaches.push_back(std::string("bar ") + c.name + ": position " +
                               std::to_string(c.position) + " shows " + std::to_string(drawn) +
                               ", not " + std::to_string(c.shown));
        }
    }
    return breaches;
}

namespace {

struct Insert {
    int index;
    const char* text;
};

// Cyrillic texts out of alphabetical order: a list that sorted them would show it.
constexpr Insert kInserts[] = {{1, "Б"}, {0, "В"}, {-1, "А"}, {9, "refused"}, {5, "refused"}};
// What kInserts makes of a list holding "Я": index 1 gives Я Б, index 0 gives В Я Б, and -1
// appends А. With four items, 9 and 5 lie past the append position 4 and must add nothing.
const std::vector<std::string> kInserted = {"В", "Я", "Б", "А"};

struct Pick {
    int index;
    int selected;
};

// The list holds four items, so 0..3 select and anything else must clear the selection to -1.
// Valid and invalid indexes alternate, so a call that did nothing would leave the previous answer
// and be reported.
constexpr Pick kPicks[] = {{2, 2}, {4, -1}, {1, 1}, {-3, -1}, {3, 3}, {-1, -1}, {0, 0}};

// Writes {"В", "Я"} for two items and {} for none; a size above 1 means an item already follows
// the brace.
std::string Listed(const std::vector<std::string>& items) {
    std::string out = "{";
    for (const std::string& item : items) out += (out.size() > 1 ? ", \"" : "\"") + item + "\"";
    return out + "}";
}

}  // namespace

std::vector<std::string> ListContractBreaches(PanelWindow& window, ShownControls& shown, int id) {
    std::vector<std::string> breaches;
    auto expectSelected = [&](const std::string& after, int expected) {
        const int selected = window.SelectedItem(id);
        if (selected != expected) {
            breaches.push_back("list " + after + ": selection " + std::to_string(selected) +
                               ", not " + std::to_string(expected));
        }
    };
    auto expectItems = [&](const std::string& after, const std::vector<std::string>& expected) {
        const std::vector<std::string> items = shown.ListItems(id);
        if (items != expected) {
            breaches.push_back("list " + after + ": shows " + Listed(items) + ", not " +
                               Listed(expected));
        }
    };

    // Emptied first, so the result doesn't depend on what the window put in the list before.
    window.ResetList(id);
    window.InsertItem(id, 0, "Я");
    expectSelected("after the first insertion", -1);
    for (const Insert& i : kInserts) window.InsertItem(id, i.index, i.text);
    expectItems("after the insertions", kInserted);
    for (const Pick& p : kPicks) {
        window.SelectItem(id, p.index);
        expectSelected("given index " + std::to_string(p.index), p.selected);
    }
    // The last pick left item 0 selected, so the reset has to drop the selection along with the
    // items.
    window.ResetList(id);
    expectItems("emptied", {});
    expectSelected("emptied", -1);
    return breaches;
}

// Each text is written on one side and read on the other, so a wrong conversion to or from UTF-8
// shows up as a differing string.
std::vector<std::string> TextContractBreaches(PanelWindow& window, ShownControls& shown) {
    std::vector<std::string> breaches;
    auto expect = [&](const std::string& what, const std::string& got, const std::string& want) {
        if (got != want) breaches.push_back(what + ": \"" + got + "\", not \"" + want + "\"");
    };
    window.SetText(IDC_THRESHOLD_UNIT, "1/мин*см2");
    expect("static text shown", shown.Text(IDC_THRESHOLD_UNIT), "1/мин*см2");
    window.SetText(IDC_THRESHOLD, "мкЗв/ч 0.5");
    expect("edit shown", shown.Text(IDC_THRESHOLD), "мкЗв/ч 0.5");
    expect("edit read back", window.GetText(IDC_THRESHOLD), "мкЗв/ч 0.5");
    // The edit changes without SetText being called, so GetText must ask the control and not
    // return a text it kept.
    shown.Type(IDC_THRESHOLD, "Порог 0,5");
    expect("edit typed into", window.GetText(IDC_THRESHOLD), "Порог 0,5");
    window.SetCaption("Номер ёЁ");
    expect("caption", shown.Caption(), "Номер ёЁ");
    // Three steps cover both changes, set to cleared and cleared to set, whatever mark the box had
    // at the start.
    for (bool mark : {true, false, true}) {
        window.SetCheck(IDC_CLICKS, mark);
        const std::string want = mark ? "checked" : "unchecked";
        expect("check box shown", shown.Checked(IDC_CLICKS) ? "checked" : "unchecked", want);
        expect("check box read", window.IsChecked(IDC_CLICKS) ? "checked" : "unchecked", want);
    }
    return breaches;
}

// No line break after the last breach, and an empty string when there are none.
std::string Joined(const std::vector<std::string>& breaches) {
    std::string out;
    for (const std::string& b : breaches) out += (out.empty() ? "" : "\n") + b;
    return out;
}

}  // namespace pelmar
