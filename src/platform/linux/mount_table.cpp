// Mount table reading through libmount.
#include "platform/linux/mount_table.h"

#include <libmount/libmount.h>
#include <sys/sysmacros.h>

#include <memory>

namespace pelmar {
namespace {

// Turns a mountinfo file into plain entries: libmount parses it into a table, an iterator walks
// that, and each mount's strings are copied out, since table and iterator are freed on return.
struct TableUnref {
    void operator()(libmnt_table* table) const { mnt_unref_table(table); }
};
struct IterFree {
    void operator()(libmnt_iter* iter) const { mnt_free_iter(iter); }
};

// A std::string must not be built from null, so a field libmount has no value for becomes empty
// text.
const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// A positive result makes libmount drop the line and parse on; a negative one would abort the
// parse.
int SkipBadLine(libmnt_table*, const char*, int) {
    return 1;
}

}  // namespace

std::vector<MountEntry> ReadMountTable(const std::filesystem::path& mountinfo) {
    std::vector<MountEntry> mounts;
    std::unique_ptr<libmnt_table, TableUnref> table(mnt_new_table());
    std::unique_ptr<libmnt_iter, IterFree> iter(mnt_new_iter(MNT_ITER_FORWARD));
    if (!table || !iter) return mounts;
    mnt_table_set_parser_errcb(table.get(), SkipBadLine);
    if (mnt_table_parse_file(table.get(), mountinfo.c_str()) != 0) return mounts;

    libmnt_fs* fs = nullptr;
    while (mnt_table_next_fs(table.get(), iter.get(), &fs) == 0) {
        dev_t device = mnt_fs_get_devno(fs);
        mounts.push_back(MountEntry{OrEmpty(mnt_fs_get_target(fs)), OrEmpty(mnt_fs_get_fstype(fs)),
                                    OrEmpty(mnt_fs_get_root(fs)), major(device), minor(device)});
    }
    return mounts;
}

}  // namespace pelmar
