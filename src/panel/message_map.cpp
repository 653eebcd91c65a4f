// The message map and the dispatch through it. One entry per line, in the order of the
// handlers' areas; a notification without an entry is left to the window.
#include "panel/message_map.h"

#include <vector>

#include "panel/control_ids.h"
#include "panel/cpelmar_dlg.h"

namespace pelmar {

namespace {

const std::vector<MessageMapEntry>& Entries() {
    static const std::vector<MessageMapEntry> entries = {};
    return entries;
}

}  // namespace

const MessageMapEntry* MessageMap(std::size_t* count) {
    const std::vector<MessageMapEntry>& entries = Entries();
    if (count != nullptr) *count = entries.size();
    return entries.data();
}

bool CPelmarDlg::OnNotify(Notification code, int id) {
    std::size_t count = 0;
    const MessageMapEntry* entries = MessageMap(&count);
    for (std::size_t i = 0; i < count; ++i) {
        if (entries[i].code == code && entries[i].id == id) {
            (this->*entries[i].handler)();
            return true;
        }
    }
    return false;
}

}  // namespace pelmar
