// FUSE low-level handlers for the meter's two files. Every reply carries zero timeouts and
// every open asks for direct I/O, so the kernel neither caches a record nor merges writes.
#include "disk_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "meter_disk.h"

namespace metersim {

namespace {

// Answers the kernel's requests for a fixed directory of two files, with inode numbers as the only
// key. Lookup or create turns a name into an inode, PrepareOpen checks the access mode and stores
// a status handle in fi->fh, and reads and release pass that handle back to the MeterDisk. Reads
// of the data file from offset 0 go through the disk's read plan, while writes to the command file
// go straight to Receive. Each request must be answered exactly once, and req must not be used
// after its reply.
constexpr fuse_ino_t kRootInode = FUSE_ROOT_ID;
constexpr fuse_ino_t kDataInode = 2;
constexpr fuse_ino_t kCommandInode = 3;
constexpr char kDataName[] = "DATA.TXT";
constexpr char kCommandName[] = "ZATA.TXT";

// The cast is unchecked: the session must have been created with a MeterDisk pointer as its user
// data.
MeterDisk& Disk(fuse_req_t req) {
    return *static_cast<MeterDisk*>(fuse_req_userdata(req));
}

// The match is case-sensitive. 0 is no valid inode here, so lookup and create use it to mean that
// the name does not exist.
fuse_ino_t InodeOf(const char* name) {
    if (std::strcmp(name, kDataName) == 0) return kDataInode;
    if (std::strcmp(name, kCommandName) == 0) return kCommandInode;
    return 0;
}

// False means an unknown inode, with st only partly filled; the handlers for getattr and setattr
// turn that into ENOENT.
bool FillAttr(fuse_ino_t ino, struct stat& st) {
    std::memset(&st, 0, sizeof st);
    st.st_ino = ino;
    st.st_uid = getuid();
    st.st_gid = getgid();
    const std::time_t now = std::time(nullptr);
    st.st_atime = st.st_mtime = st.st_ctime = now;
    st.st_blksize = static_cast<blksize_t>(kBlockSize);
    switch (ino) {
        case kRootInode:
            st.st_mode = S_IFDIR | 0755;
            st.st_nlink = 2;
            return true;
        case kDataInode:
            st.st_mode = S_IFREG | 0444;
            break;
        case kCommandInode:
            st.st_mode = S_IFREG | 0644;
            break;
        default:
            return false;
    }
    st.st_nlink = 1;
    // Both files report one full block whatever was last written or truncated, so the size tells a
    // reader nothing about the content.
    st.st_size = static_cast<off_t>(kBlockSize);
    st.st_blocks = 1;
    return true;
}

// The result of FillAttr is ignored, so callers must pass a known inode. The memset also leaves
// the generation number at 0.
fuse_entry_param EntryOf(fuse_ino_t ino) {
    fuse_entry_param entry;
    std::memset(&entry, 0, sizeof entry);
    entry.ino = ino;
    entry.attr_timeout = 0;
    entry.entry_timeout = 0;
    FillAttr(ino, entry.attr);
    return entry;
}

void OnInit(void*, fuse_conn_info* conn) {
    // Cached or reordered writes could let a command of a burst overtake another.
    conn->want &= ~(FUSE_CAP_WRITEBACK_CACHE | FUSE_CAP_ASYNC_DIO);
    // Requested only when the kernel offers it, as libfuse refuses to start with an unsupported
    // capability. With it, O_TRUNC arrives in the open flags, where PrepareOpen can judge it.
    if (conn->capable & FUSE_CAP_ATOMIC_O_TRUNC) conn->want |= FUSE_CAP_ATOMIC_O_TRUNC;
}

void OnLookup(fuse_req_t req, fuse_ino_t parent, const char* name) {
    const fuse_ino_t ino = parent == kRootInode ? InodeOf(name) : 0;
    if (ino == 0) {
        fuse_reply_err(req, ENOENT);
        return;
    }
    const fuse_entry_param entry = EntryOf(ino);
    fuse_reply_entry(req, &entry);
}

void OnGetattr(fuse_req_t req, fuse_ino_t ino, fuse_file_info*) {
    struct stat st;
    if (!FillAttr(ino, st)) {
        fuse_reply_err(req, ENOENT);
        return;
    }
    fuse_reply_attr(req, &st, 0);
}

void OnSetattr(fuse_req_t req, fuse_ino_t ino, struct stat*, int toSet, fuse_file_info*) {
    struct stat st;
    if (!FillAttr(ino, st)) {
        fuse_reply_err(req, ENOENT);
        return;
    }
    // Tested before the size, so a request that changes both mode and size gets EPERM.
    if (toSet & (FUSE_SET_ATTR_MODE | FUSE_SET_ATTR_UID | FUSE_SET_ATTR_GID)) {
        fuse_reply_err(req, EPERM);
        return;
    }
    // Truncating the command file (a shell's ">") is harmless; the record is the meter's.
    if ((toSet & FUSE_SET_ATTR_SIZE) && ino != kCommandInode) {
        fuse_reply_err(req, ino == kRootInode ? EISDIR : EACCES);
        return;
    }
    // Truncation and new timestamps are accepted but not stored: the reply holds freshly made
    // attributes, still 512 bytes long.
    fuse_reply_attr(req, &st, 0);
}

void OnReaddir(fuse_req_t req, fuse_ino_t ino, size_t size, off_t offset, fuse_file_info*) {
    if (ino != kRootInode) {
        fuse_reply_err(req, ENOTDIR);
        return;
    }
    struct Row {
        const char* name;
        fuse_ino_t ino;
    };
    static constexpr Row kRows[] = {{".", kRootInode},
                                    {"..", kRootInode},
                                    {kDataName, kDataInode},
                                    {kCommandName, kCommandInode}};
    std::vector<char> buffer(size);
    std::size_t used = 0;
    // The offset is the index of the next row to send. Each entry carries i + 1, so a later call
    // resumes after it; offset 4 sends an empty buffer, which ends the listing.
    for (off_t i = offset; i >= 0 && i < static_cast<off_t>(std::size(kRows)); ++i) {
        struct stat st;
        FillAttr(kRows[i].ino, st);
        const std::size_t need =
            fuse_add_direntry(req, buffer.data() + used, size - used, kRows[i].name, &st, i + 1);
        // fuse_add_direntry returns the space it needs even when the entry does not fit and was
        // not written, so such a row must not be added to used. The next call starts with it.
        if (need > size - used) break;
        used += need;
    }
    fuse_reply_buf(req, buffer.data(), used);
}

// Opens one of the two files; false when the request has already been answered with an error.
bool PrepareOpen(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi) {
    if (ino == kRootInode) {
        fuse_reply_err(req, EISDIR);
        return false;
    }
    // O_TRUNC is tested on its own because it can come together with O_RDONLY.
    if (ino == kDataInode && ((fi->flags & O_ACCMODE) != O_RDONLY || (fi->flags & O_TRUNC) != 0)) {
        fuse_reply_err(req, EACCES);
        return false;
    }
    if (ino != kDataInode && ino != kCommandInode) {
        fuse_reply_err(req, ENOENT);
        return false;
    }
    // Without direct I/O the page cache could answer a read, or round its size up, and OnRead
    // would not see what the reader asked for.
    fi->direct_io = 1;
    fi->keep_cache = 0;
    // The status handle is taken last, after every refusal, so a failed open leaves none to close.
    // The command file needs no handle and gets 0.
    fi->fh = ino == kDataInode ? Disk(req).OpenStatus() : 0;
    return true;
}

void OnOpen(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi) {
    if (PrepareOpen(req, ino, fi)) fuse_reply_open(req, fi);
}

void OnCreate(fuse_req_t req, fuse_ino_t parent, const char* name, mode_t, fuse_file_info* fi) {
    // The meter's disk holds its two files and takes no others.
    const fuse_ino_t ino = parent == kRootInode ? InodeOf(name) : 0;
    if (ino == 0) {
        fuse_reply_err(req, EACCES);
        return;
    }
    // Names that reach this point already exist, so an exclusive create must fail.
    if (fi->flags & O_EXCL) {
        fuse_reply_err(req, EEXIST);
        return;
    }
    if (!PrepareOpen(req, ino, fi)) return;
    const fuse_entry_param entry = EntryOf(ino);
    fuse_reply_create(req, &entry, fi);
}

// Cuts the reply at the end of the block: for 512 bytes, offset 500 and size 100 send 12 bytes. An
// offset at or past the end sends none, which a reader takes as end of file.
void ReplySlice(fuse_req_t req, const MeterDisk::Block& block, size_t size, off_t offset) {
    if (offset < 0 || offset >= static_cast<off_t>(block.size())) {
        fuse_reply_buf(req, nullptr, 0);
        return;
    }
    const std::size_t start = static_cast<std::size_t>(offset);
    fuse_reply_buf(req, reinterpret_cast<const char*>(block.data()) + start,
                   std::min(size, block.size() - start));
}

void OnRead(fuse_req_t req, fuse_ino_t ino, size_t size, off_t offset, fuse_file_info* fi) {
    MeterDisk& disk = Disk(req);
    if (ino == kDataInode && offset == 0) {
        // A read from the start is a fresh look at the meter, as after a poll.
        const ReadAnswer answer = disk.PlanRead();
        // The wait comes before Status is called, so a stalled reader gets the record as it is
        // after the delay.
        disk.Stall(answer.stallSeconds);
        if (answer.error != 0) {
            fuse_reply_err(req, answer.error);
        } else {
            // The smaller of the two sizes wins: a plan of 100 bytes cuts a 512-byte read to 100,
            // and a plan of 0 sends an empty reply.
            ReplySlice(req, disk.Status(fi->fh, true), std::min(size, answer.bytes), offset);
        }
        // The reader's close still reaches the meter; the disk goes once the file is let go.
        if (answer.goAway) disk.GoAwayOnRelease(fi->fh);
    } else if (ino == kDataInode) {
        // Reads further in pass false and skip the plan, so a reader taking the record in small
        // pieces counts as one read.
        ReplySlice(req, disk.Status(fi->fh, false), size, offset);
    } else if (ino == kCommandInode) {
        ReplySlice(req, disk.LastCommand(), size, offset);
    } else {
        fuse_reply_err(req, EISDIR);
    }
}

void OnWrite(fuse_req_t req, fuse_ino_t ino, const char* data, size_t size, off_t offset,
             fuse_file_info*) {
    if (ino != kCommandInode) {
        fuse_reply_err(req, EACCES);
        return;
    }
    // Handled before the reply, so the writer returns only once the meter has acted.
    const int error = Disk(req).Receive(reinterpret_cast<const unsigned char*>(data), size, offset);
    if (error != 0) {
        fuse_reply_err(req, error);
    } else {
        // Success reports the full size, so the writer has no remainder to send again as a second
        // block.
        fuse_reply_write(req, size);
    }
}

void OnRelease(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi) {
    MeterDisk& disk = Disk(req);  // the request is gone once answered
    if (ino == kDataInode) disk.CloseStatus(fi->fh);
    fuse_reply_err(req, 0);
    // Comes after the reply, so the closing program has its answer before the disk starts to go
    // away.
    if (ino == kDataInode && disk.GoingAwayWith(fi->fh)) disk.GoAway();
}

// Flush and fsync have nothing to do, because OnWrite hands over each block before it answers.
void ReplyOk(fuse_req_t req) {
    fuse_reply_err(req, 0);
}
void OnFlush(fuse_req_t req, fuse_ino_t, fuse_file_info*) {
    ReplyOk(req);
}
void OnFsync(fuse_req_t req, fuse_ino_t, int, fuse_file_info*) {
    ReplyOk(req);
}

void Refuse(fuse_req_t req) {
    fuse_reply_err(req, EACCES);
}
void OnUnlink(fuse_req_t req, fuse_ino_t, const char*) {
    Refuse(req);
}
void OnMkdir(fuse_req_t req, fuse_ino_t, const char*, mode_t) {
    Refuse(req);
}
void OnMknod(fuse_req_t req, fuse_ino_t, const char*, mode_t, dev_t) {
    Refuse(req);
}
void OnSymlink(fuse_req_t req, const char*, fuse_ino_t, const char*) {
    Refuse(req);
}
void OnRename(fuse_req_t req, fuse_ino_t, const char*, fuse_ino_t, const char*, unsigned) {
    Refuse(req);
}

}  // namespace

fuse_lowlevel_ops DiskOperations() {
    fuse_lowlevel_ops ops;
    // Handlers left null tell libfuse that the request is not supported, so the table must be
    // cleared before it is filled.
    std::memset(&ops, 0, sizeof ops);
    ops.init = OnInit;
    ops.lookup = OnLookup;
    ops.getattr = OnGetattr;
    ops.setattr = OnSetattr;
    ops.readdir = OnReaddir;
    ops.open = OnOpen;
    ops.create = OnCreate;
    ops.read = OnRead;
    ops.write = OnWrite;
    ops.release = OnRelease;
    ops.flush = OnFlush;
    ops.fsync = OnFsync;
    ops.unlink = OnUnlink;
    // Shares the unlink handler: the signature is the same and both only refuse.
    ops.rmdir = OnUnlink;
    ops.mkdir = OnMkdir;
    ops.mknod = OnMknod;
    ops.symlink = OnSymlink;
    ops.rename = OnRename;
    return ops;
}

}  // namespace metersim
