// The message map: one handler per notification of a control that can raise it, and
// OnNotify runs exactly the handler its table names.
#include "panel/message_map.h"

#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "panel/control_ids.h"
#include "support/panel_rig.h"

namespace pelmar {
namespace {

// Copies the dialog's message map into a vector for two tests to walk. One checks each entry
// against the control or menu item it names; the other sends it through OnNotify on one rig, calls
// its member pointer on a second, and compares what both left in the model log and on the drive. A
// last test sends pairs the table lacks. An entry added to the map is therefore tested without a
// change here.
std::vector<MessageMapEntry> Table() {
    std::size_t count = 0;
    const MessageMapEntry* entries = MessageMap(&count);
    return std::vector<MessageMapEntry>(entries, entries + count);
}

bool CanRaise(ControlKind kind, Notification code) {
    switch (code) {
        case Notification::Clicked:
            return kind == ControlKind::PushButton || kind == ControlKind::DefaultPushButton ||
                   kind == ControlKind::CheckBox;
        case Notification::SelChange:
            return kind == ControlKind::DropDownList;
        case Notification::SetFocus:
        case Notification::KillFocus:
            return kind == ControlKind::Edit;
        case Notification::Command:
            return false;  // from the menu, not from a control
    }
    // Reached by a value that no case lists. Without a default label, a compiler that warns about
    // unhandled enumerators can point at a new Notification.
    return false;
}

TEST(MessageMap, EachEntryBindsOneNotificationThatItsControlCanRaise) {
    const std::vector<MessageMapEntry> table = Table();
    ASSERT_FALSE(table.empty());
    PanelRig rig;
    PanelModel& model = rig.model;
    std::set<int> items;
    for (const MenuItem& item : rig.dlg.PanelMenu()) items.insert(item.id);
    // The key is the pair, not the id alone: an edit control may have one entry for SetFocus and
    // another for KillFocus, but a second SetFocus entry for the same id makes insert return
    // false.
    std::set<std::pair<Notification, int>> seen;
    for (const MessageMapEntry& e : table) {
        if (e.code == Notification::Command) {
            EXPECT_EQ(items.count(e.id), 1u) << "a command of no menu item: " << e.id;
            EXPECT_TRUE(seen.insert({e.code, e.id}).second) << "bound twice: " << e.id;
            continue;
        }
        ASSERT_TRUE(model.Has(e.id)) << e.id;
        EXPECT_TRUE(CanRaise(model.Control(e.id).kind, e.code)) << e.id;
        EXPECT_NE(e.handler, nullptr) << e.id;
        EXPECT_TRUE(seen.insert({e.code, e.id}).second) << "bound twice: " << e.id;
    }
}

using Trace = std::vector<std::tuple<Op, int, std::string, int>>;

// Flattens the log into tuples so that two logs compare with ==: equal means the same operations
// in the same order, with the same ids, texts and values.
Trace TraceOf(const PanelModel& model) {
    Trace trace;
    for (const LoggedOp& e : model.Log()) trace.emplace_back(e.op, e.id, e.text, e.value);
    return trace;
}

StatusRecord FreeMeter() {
    return StatusRecord::Full().Set('S', "1").Set('l', "0");
}

// Two panels alike: one gets the notification, the other has the handler called directly.
TEST(MessageMap, DispatchRunsTheHandlerOfItsEntry) {
    for (const MessageMapEntry& e : Table()) {
        // Fresh rigs for each entry, because a handler can change what later ones do: the exit,
        // for one, ends the panel and leaves the link down.
        PanelRig notified;
        PanelRig called;
        for (PanelRig* rig : {&notified, &called}) {
            rig->Connect(FreeMeter());
            // A handler that asks first gets a Yes on both rigs, so the comparison reaches the
            // command behind the question; after a No there would be none to compare.
            rig->model.ScriptAnswer(true);
        }
        EXPECT_TRUE(notified.dlg.OnNotify(e.code, e.id)) << e.id;
        (called.dlg.*e.handler)();
        EXPECT_EQ(TraceOf(notified.model), TraceOf(called.model)) << e.id;
        EXPECT_EQ(notified.drives.CommandsWritten('E'), called.drives.CommandsWritten('E')) << e.id;
    }
}

TEST_F(PanelTest, ANotificationWithoutAnEntryIsLeftToTheWindow) {
    Connect(FreeMeter());
    const std::pair<Notification, int> unbound[] = {
        {Notification::Clicked, IDC_VALUE},      {Notification::SelChange, IDC_THRESHOLD},
        {Notification::KillFocus, IDC_TIME_SEP}, {Notification::SetFocus, IDC_DATE_SEP2},
        {Notification::Clicked, IDC_STATIC},     {Notification::Clicked, 4242},
    };
    for (const auto& [code, id] : unbound) EXPECT_FALSE(dlg.OnNotify(code, id)) << id;
    // Connect cleared both logs, so empty ones show that the refused notifications touched neither
    // the controls nor the drives.
    EXPECT_TRUE(model.Log().empty());
    EXPECT_TRUE(drives.Calls().empty());
}

}  // namespace
}  // namespace pelmar
