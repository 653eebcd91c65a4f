// FUSE low-level handlers for the meter's two files. Every reply carries zero timeouts and
// every open asks for direct I/O, so the kernel neither caches a record nor merges writes.
#define FUSE_USE_VERSION 34
#include "meter_disk.h"

#include <fcntl.h>
#include <fuse_lowlevel.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "command_log.h"

namespace metersim {

namespace {

constexpr fuse_ino_t kRootInode = FUSE_ROOT_ID;
constexpr fuse_ino_t kDataInode = 2;
constexpr fuse_ino_t kCommandInode = 3;
constexpr char kDataName[] = "DATA.TXT";
constexpr char kCommandName[] = "ZATA.TXT";

MeterDisk& Disk(fuse_req_t req) {
    return *static_cast<MeterDisk*>(fuse_req_userdata(req));
}

fuse_ino_t InodeOf(const char* name) {
    if (std::strcmp(name, kDataName) == 0) return kDataInode;
    if (std::strcmp(name, kCommandName) == 0) return kCommandInode;
    return 0;
}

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
    st.st_size = static_cast<off_t>(kBlockSize);
    st.st_blocks = 1;
    return true;
}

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
    if (toSet & (FUSE_SET_ATTR_MODE | FUSE_SET_ATTR_UID | FUSE_SET_ATTR_GID)) {
        fuse_reply_err(req, EPERM);
        return;
    }
    // Truncating the command file (a shell's ">") is harmless; the record is the meter's.
    if ((toSet & FUSE_SET_ATTR_SIZE) && ino != kCommandInode) {
        fuse_reply_err(req, ino == kRootInode ? EISDIR : EACCES);
        return;
    }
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
    for (off_t i = offset; i >= 0 && i < static_cast<off_t>(std::size(kRows)); ++i) {
        struct stat st;
        FillAttr(kRows[i].ino, st);
        const std::size_t need =
            fuse_add_direntry(req, buffer.data() + used, size - used, kRows[i].name, &st, i + 1);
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
    if (ino == kDataInode && ((fi->flags & O_ACCMODE) != O_RDONLY || (fi->flags & O_TRUNC) != 0)) {
        fuse_reply_err(req, EACCES);
        return false;
    }
    if (ino != kDataInode && ino != kCommandInode) {
        fuse_reply_err(req, ENOENT);
        return false;
    }
    fi->direct_io = 1;
    fi->keep_cache = 0;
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
    if (fi->flags & O_EXCL) {
        fuse_reply_err(req, EEXIST);
        return;
    }
    if (!PrepareOpen(req, ino, fi)) return;
    const fuse_entry_param entry = EntryOf(ino);
    fuse_reply_create(req, &entry, fi);
}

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
        disk.Stall(answer.stallSeconds);
        if (answer.error != 0) {
            fuse_reply_err(req, answer.error);
        } else {
            ReplySlice(req, disk.Status(fi->fh, true), std::min(size, answer.bytes), offset);
        }
        // The reader's close still reaches the meter; the disk goes once the file is let go.
        if (answer.goAway) disk.GoAwayOnRelease(fi->fh);
    } else if (ino == kDataInode) {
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
        fuse_reply_write(req, size);
    }
}

void OnRelease(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi) {
    MeterDisk& disk = Disk(req);  // the request is gone once answered
    if (ino == kDataInode) disk.CloseStatus(fi->fh);
    fuse_reply_err(req, 0);
    if (ino == kDataInode && disk.GoingAwayWith(fi->fh)) disk.GoAway();
}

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

fuse_lowlevel_ops Operations() {
    fuse_lowlevel_ops ops;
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
    ops.rmdir = OnUnlink;
    ops.mkdir = OnMkdir;
    ops.mknod = OnMknod;
    ops.symlink = OnSymlink;
    ops.rename = OnRename;
    return ops;
}

// libfuse reports why a mount failed through its log; the last message becomes our one line.
std::string g_lastFuseMessage;
bool g_quietFuse = true;

void CaptureFuseLog(fuse_log_level level, const char* fmt, va_list ap) {
    char text[512];
    std::vsnprintf(text, sizeof text, fmt, ap);
    std::string message(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
        message.pop_back();
    }
    if (g_quietFuse) {
        if (level <= FUSE_LOG_ERR) g_lastFuseMessage = message;
    } else if (level <= FUSE_LOG_WARNING) {
        std::cerr << "meter-sim: " << message << std::endl;
    }
}

struct SessionDeleter {
    void operator()(fuse_session* se) const { fuse_session_destroy(se); }
};

// The session the signal handlers end; set only while the loop runs.
fuse_session* volatile g_session = nullptr;

void EndSession(int) {
    // fuse_session_exit only sets a flag; the interrupted read then lets the loop see it.
    if (g_session != nullptr) fuse_session_exit(g_session);
}

// SIGINT, SIGTERM and SIGHUP end the loop, whatever disposition the process inherited: a
// background job of a shell starts with SIGINT ignored, and libfuse's own handlers would
// then leave it ignored. The old dispositions come back when the run ends.
class StopSignals {
public:
    explicit StopSignals(fuse_session* se) {
        g_session = se;
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = EndSession;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: the blocking read must return EINTR
        for (std::size_t i = 0; i < std::size(kSignals); ++i) {
            sigaction(kSignals[i], &action, &m_old[i]);
        }
        struct sigaction ignore;
        std::memset(&ignore, 0, sizeof ignore);
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &m_oldPipe);
    }
    ~StopSignals() {
        for (std::size_t i = 0; i < std::size(kSignals); ++i) {
            sigaction(kSignals[i], &m_old[i], nullptr);
        }
        sigaction(SIGPIPE, &m_oldPipe, nullptr);
        g_session = nullptr;
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction m_old[std::size(kSignals)];
    struct sigaction m_oldPipe;
};

// The mount, taken off when the run ends.
class Mount {
public:
    Mount(fuse_session* se, const std::string& mountPoint)
        : m_ok(fuse_session_mount(se, mountPoint.c_str()) == 0), m_se(se) {}
    ~Mount() {
        if (m_ok) fuse_session_unmount(m_se);
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    bool ok() const { return m_ok; }

private:
    bool m_ok;
    fuse_session* m_se;
};

int CannotUse(const std::string& what) {
    std::cerr << "meter-sim: " << what
              << (g_lastFuseMessage.empty() ? "" : ": " + g_lastFuseMessage) << std::endl;
    return 1;
}

}  // namespace

bool CommandLog::Open(const std::string& path) {
    if (path.empty()) return true;
    m_file.open(path, std::ios::out | std::ios::app);
    return m_file.is_open();
}

void CommandLog::Record(double secondsSinceStart, const CommandOutcome& outcome) {
    const std::string line = FormatLogLine(secondsSinceStart, outcome);
    if (m_file.is_open()) m_file << line << std::endl;  // flushed: a crash keeps the log
    if (outcome.verdict != Verdict::Done) std::cerr << "meter-sim: ignored: " << line << std::endl;
}

MeterDisk::MeterDisk(MeterModel& model, const MonotonicClock& clock, CommandLog& log,
                     const FaultConfig& faults)
    : m_model(model), m_clock(clock), m_log(log), m_faults(faults) {}

namespace {

void SayFault(const std::string& played) {
    if (!played.empty()) std::cerr << "meter-sim: fault: " << played << std::endl;
}

}  // namespace

ReadAnswer MeterDisk::PlanRead() {
    ReadAnswer answer = m_faults.OnRead();
    SayFault(answer.played);
    return answer;
}

void MeterDisk::Stall(double seconds) {
    if (seconds <= 0) return;
    const double until = m_clock.Seconds() + seconds;
    while (m_session == nullptr || !fuse_session_exited(m_session)) {
        const double left = until - m_clock.Seconds();
        if (left <= 0) break;
        // Short naps, so that a stop signal ends the stall at once.
        const double nap = std::min(left, 0.05);
        timespec pause{0, static_cast<long>(nap * 1e9)};
        nanosleep(&pause, nullptr);
    }
    SayFault("stall over");
}

void MeterDisk::GoAwayOnRelease(std::uint64_t handle) {
    m_goAwayHandle = handle;
}

void MeterDisk::GoAway() {
    SayFault("the disk goes away");
    if (m_session != nullptr) fuse_session_exit(m_session);
}

std::uint64_t MeterDisk::OpenStatus() {
    const std::uint64_t handle = m_nextHandle++;
    unsigned char block[kBlockSize];
    m_model.RenderStatus(block);
    std::memcpy(m_snapshots[handle].data(), block, kBlockSize);
    return handle;
}

const MeterDisk::Block& MeterDisk::Status(std::uint64_t handle, bool fresh) {
    Block& snapshot = m_snapshots[handle];
    if (fresh) {
        unsigned char block[kBlockSize];
        m_model.RenderStatus(block);
        std::memcpy(snapshot.data(), block, kBlockSize);
    }
    return snapshot;
}

void MeterDisk::CloseStatus(std::uint64_t handle) {
    m_snapshots.erase(handle);
}

int MeterDisk::Receive(const unsigned char* data, std::size_t size, std::int64_t offset) {
    CommandOutcome outcome;
    if (offset == 0) {
        const WriteAnswer answer = m_faults.OnWrite();
        SayFault(answer.played);
        if (answer.error != 0) return answer.error;
        m_lastCommand.fill(0);
        std::memcpy(m_lastCommand.data(), data, std::min(size, kBlockSize));
        outcome = m_model.HandleBlock(data, size);
        if (outcome.verdict == Verdict::Done && outcome.text == "2") m_faults.OnPoll();
    } else {
        outcome.verdict = Verdict::Malformed;
        outcome.text = Printable(data, size);
        outcome.note = "written at offset " + std::to_string(offset) + ", not at the start";
    }
    m_log.Record(m_clock.Seconds(), outcome);
    return 0;
}

int MeterDisk::Run(const std::string& mountPoint) {
    fuse_set_log_func(CaptureFuseLog);
    const char* argv[] = {"meter-sim", "-o", "fsname=meter-sim,subtype=pelmar-meter"};
    fuse_args args = FUSE_ARGS_INIT(3, const_cast<char**>(argv));
    const fuse_lowlevel_ops ops = Operations();
    std::unique_ptr<fuse_session, SessionDeleter> session(
        fuse_session_new(&args, &ops, sizeof ops, this));
    fuse_opt_free_args(&args);
    if (!session) return CannotUse("FUSE cannot be used");
    const StopSignals signals(session.get());
    const Mount mount(session.get(), mountPoint);
    if (!mount.ok()) return CannotUse("FUSE cannot mount at " + mountPoint);
    g_quietFuse = false;
    m_session = session.get();
    // One request at a time: blocks are handled in the order they were written.
    const int result = fuse_session_loop(session.get());
    m_session = nullptr;
    // 0 after a signal or an unmount from outside: a clean stop.
    if (result < 0) {
        std::cerr << "meter-sim: the FUSE session failed: " << std::strerror(-result) << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace metersim
