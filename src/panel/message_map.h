// The message map: which handler of CPelmarDlg answers which notification of which control.
// The window layer only reports notifications; programmatic changes never raise one.
#pragma once

#include <cstddef>

namespace pelmar {

class CPelmarDlg;

enum class Notification {
    Clicked,    // BN_CLICKED
    SelChange,  // CBN_SELCHANGE, a pick by the operator
    SetFocus,   // EN_SETFOCUS
    KillFocus,  // EN_KILLFOCUS
    Command,    // WM_COMMAND from a menu item or its key (panel_menu.h)
};

struct MessageMapEntry {
    Notification code;
    int id;
    void (CPelmarDlg::*handler)();
};

// The table itself, in the order it was written.
const MessageMapEntry* MessageMap(std::size_t* count);

}  // namespace pelmar
