// The cost of one poll (command "2" written, the status block read and parsed) through
// DriveChannel and LinuxDriveServices, against a loop of the same system calls made by hand.
// The folder is PELMAR_BENCH_DIR, or a fresh one under /dev/shm.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "link/drive_channel.h"
#include "platform/linux/linux_drive_services.h"
#include "support/status_record_text.h"

namespace pelmar {
namespace {

namespace fs = std::filesystem;

class IgnoreFailures : public LinkFailureHandler {
public:
    void OnLinkFailure(FailedTransfer) override {}
};

// A meter's disk: DATA.TXT holding a full status record, in a folder removed afterwards.
class BenchDisk {
public:
    BenchDisk() {
        const char* given = std::getenv("PELMAR_BENCH_DIR");
        std::string pattern = std::string(given != nullptr ? given : "/dev/shm") + "/pelmar-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;
        m_folder = pattern;
        std::ofstream(m_folder / "DATA.TXT", std::ios::binary) << StatusRecord::Full().Text();
        // A meter's disk carries its command file; only a scan would create it.
        std::ofstream(m_folder / "ZATA.TXT", std::ios::binary) << std::string(512, '\0');
    }
    ~BenchDisk() {
        std::error_code ignored;
        if (!m_folder.empty()) fs::remove_all(m_folder, ignored);
    }
    const fs::path& Folder() const { return m_folder; }

private:
    fs::path m_folder;
};

// The services with the disk at D:.
class BenchDrives {
public:
    explicit BenchDrives(const BenchDisk& disk)
        : m_drives("/", [folder = disk.Folder().string()](const std::string& name) {
              return name == "PELMAR_DRIVE_D" ? std::optional<std::string>(folder) : std::nullopt;
          }) {}
    LinuxDriveServices& Drives() { return m_drives; }

private:
    LinuxDriveServices m_drives;
};

// Drive services that make the poll's system calls and nothing else: no name resolved, no
// handle checked, nothing noted. The channel over them is the floor of this design, its
// parse included, that real services can come near but not pass.
class CallsOnlyDrives final : public DriveServices {
public:
    explicit CallsOnlyDrives(const BenchDisk& disk)
        : m_data((disk.Folder() / "DATA.TXT").string()),
          m_command((disk.Folder() / "ZATA.TXT").string()) {}
    DriveServices& Drives() { return *this; }

    DriveKind KindOfDrive(const char* root) override {
        return std::string_view(root) == "D:" ? DriveKind::Removable : DriveKind::NoRoot;
    }
    FileHandle OpenForRead(const char* path) override { return Open(path, O_RDONLY); }
    FileHandle OpenForWrite(const char* path, CreateMode) override { return Open(path, O_WRONLY); }
    bool QuerySize(FileHandle) override { return true; }
    long ReadBlock(FileHandle file, void* block, std::size_t size) override {
        return ::pread(static_cast<int>(file), block, size, 0);
    }
    long WriteBlock(FileHandle file, const void* block, std::size_t size) override {
        return ::pwrite(static_cast<int>(file), block, size, 0);
    }
    void Close(FileHandle file) override { ::close(static_cast<int>(file)); }

private:
    FileHandle Open(const char* path, int flags) {
        const std::string_view name(path);
        const std::string* file = name == "D:DATA.TXT"   ? &m_data
                                  : name == "D:ZATA.TXT" ? &m_command
                                                         : nullptr;
        if (file == nullptr) return kNoFile;
        const int fd = ::open(file->c_str(), flags | kCommon | O_DIRECT);
        if (fd >= 0) ::fstat(fd, &m_status);
        return fd;
    }

    static constexpr int kCommon = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    std::string m_data;
    std::string m_command;
    struct stat m_status {};
};

// A poll through DriveChannel::ReadStatus over the given services, connected by a scan.
template <typename Drives>
class ChannelOn {
public:
    explicit ChannelOn(const BenchDisk& disk)
        : m_drives(disk),
          m_channel(std::make_unique<DriveChannel>(m_device, m_drives.Drives(), m_failures)) {
        m_channel->ScanDrives();
    }
    bool Connected() const { return m_channel->m_bLinkDown == 0; }
    void Run() {
        m_channel->ReadStatus();
        benchmark::DoNotOptimize(m_device.m_nSerial);
    }

private:
    Drives m_drives;
    DeviceState m_device;
    IgnoreFailures m_failures;
    std::unique_ptr<DriveChannel> m_channel;
};

// The real poll.
using ChannelPoll = ChannelOn<BenchDrives>;
using ChannelOverCallsOnly = ChannelOn<CallsOnlyDrives>;

// The poll's transfers through the services alone, without composing or parsing.
class ServicesPoll {
public:
    explicit ServicesPoll(const BenchDisk& disk) : m_bench(disk), m_connected(Run()) {}
    bool Connected() const { return m_connected; }
    bool Run() {
        LinuxDriveServices& drives = m_bench.Drives();
        DriveServices::FileHandle file =
            drives.OpenForWrite("D:ZATA.TXT", CreateMode::ExistingOnly);
        long moved = drives.WriteBlock(file, m_out.get(), kBlockSize);
        drives.Close(file);
        file = drives.OpenForRead("D:DATA.TXT");
        if (drives.QuerySize(file)) moved = drives.ReadBlock(file, m_in.get(), kBlockSize);
        drives.Close(file);
        return moved > 0;
    }

private:
    BenchDrives m_bench;
    AlignedBlock m_out = AlignedBlock::Allocate();
    AlignedBlock m_in = AlignedBlock::Allocate();
    bool m_connected;
};

// Exactly the calls one poll makes: per file an open, the fstat that proves it regular, the
// transfer, a close; where O_DIRECT is refused, the synced open with its sync and cache drops.
// The command file is opened as the poll opens it, existing, without O_CREAT.
class BarePoll {
public:
    explicit BarePoll(const BenchDisk& disk)
        : m_command((disk.Folder() / "ZATA.TXT").string()),
          m_data((disk.Folder() / "DATA.TXT").string()) {
        const int probe = ::open(m_data.c_str(), O_RDONLY | kCommon | O_DIRECT);
        m_direct = probe >= 0 || errno != EINVAL;
        if (probe >= 0) ::close(probe);
        m_cacheFlag = m_direct ? O_DIRECT : O_SYNC;
    }
    bool Direct() const { return m_direct; }
    // The status block the last run read.
    const unsigned char (&Received() const)[kBlockSize] {
        return *reinterpret_cast<const unsigned char(*)[kBlockSize]>(m_in.get());
    }
    void Run() {
        int fd = ::open(m_command.c_str(), O_WRONLY | kCommon | m_cacheFlag);
        ::fstat(fd, &m_status);
        benchmark::DoNotOptimize(::pwrite(fd, m_out.get(), kBlockSize, 0));
        if (!m_direct) {
            ::fdatasync(fd);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        }
        ::close(fd);
        fd = ::open(m_data.c_str(), O_RDONLY | kCommon | m_cacheFlag);
        ::fstat(fd, &m_status);
        if (!m_direct) ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        benchmark::DoNotOptimize(::pread(fd, m_in.get(), kBlockSize, 0));
        ::close(fd);
    }

private:
    static constexpr int kCommon = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    std::string m_command;
    std::string m_data;
    bool m_direct = true;
    int m_cacheFlag = O_DIRECT;
    struct stat m_status {};
    AlignedBlock m_out = AlignedBlock::Allocate();
    AlignedBlock m_in = AlignedBlock::Allocate();
};

void PollThroughChannel(benchmark::State& state) {
    BenchDisk disk;
    ChannelPoll poll(disk);
    if (!poll.Connected()) {
        state.SkipWithError("no meter's disk at D:");
        return;
    }
    for (auto _ : state) poll.Run();
    if (!poll.Connected()) state.SkipWithError("a poll failed");
}

void PollThroughServices(benchmark::State& state) {
    BenchDisk disk;
    ServicesPoll poll(disk);
    bool good = true;
    for (auto _ : state) good = poll.Run() && good;
    if (!good) state.SkipWithError("a transfer failed");
}

void SameSystemCallsByHand(benchmark::State& state) {
    BenchDisk disk;
    BarePoll poll(disk);
    state.SetLabel(poll.Direct() ? "O_DIRECT" : "synced fallback");
    for (auto _ : state) poll.Run();
}

// The parse of the same status block alone: the part of a poll that is neither a system
// call nor this layer.
void ParseOneStatusBlock(benchmark::State& state) {
    struct Block {
        unsigned char bytes[kBlockSize] = {};
    };
    auto block = std::make_unique<Block>();
    const std::string text = StatusRecord::Full().Text();
    std::copy(text.begin(), text.end(), block->bytes);
    DeviceState device;
    for (auto _ : state) {
        ParseStatusBlock(block->bytes, device);
        benchmark::DoNotOptimize(device.m_nSerial);
    }
}

// The parse of a poll's status block alone, taken in turns with the bare calls below: its
// `ratio` is the parse's share of the system calls it follows.
class ParseOnly {
public:
    explicit ParseOnly(const BenchDisk&) {
        const std::string text = StatusRecord::Full().Text();
        std::copy(text.begin(), text.end(), m_block->bytes);
    }
    bool Connected() const { return true; }
    void Run() {
        ParseStatusBlock(m_block->bytes, m_device);
        benchmark::DoNotOptimize(m_device.m_nSerial);
    }

private:
    struct Block {
        unsigned char bytes[kBlockSize] = {};
    };
    std::unique_ptr<Block> m_block = std::make_unique<Block>();
    DeviceState m_device;
};

// The bare calls, then the parse of the block they read: its `ratio` less one is the parse's
// share with its caches as cold as the poll leaves them (ParseOnly's are warm).
class ParseAfterBareCalls {
public:
    explicit ParseAfterBareCalls(const BenchDisk& disk) : m_bare(disk) {}
    bool Connected() const { return true; }
    void Run() {
        m_bare.Run();
        ParseStatusBlock(m_bare.Received(), m_device);
        benchmark::DoNotOptimize(m_device.m_nSerial);
    }

private:
    BarePoll m_bare;
    DeviceState m_device;
};

// A poll and the bare calls in turns within each iteration, so that drift in the machine's
// load falls on both alike; the counter `ratio` is the figure the target speaks of.
template <typename Poll>
void AgainstBareCalls(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kTurn = 8;
    BenchDisk disk;
    Poll poll(disk);
    BarePoll bare(disk);
    if (!poll.Connected()) {
        state.SkipWithError("no meter's disk at D:");
        return;
    }
    Clock::duration inPoll{};
    Clock::duration inBare{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kTurn; ++i) poll.Run();
        const Clock::time_point middle = Clock::now();
        for (int i = 0; i < kTurn; ++i) bare.Run();
        inPoll += middle - start;
        inBare += Clock::now() - middle;
    }
    const double polls = static_cast<double>(state.iterations()) * kTurn;
    using Nanoseconds = std::chrono::duration<double, std::nano>;
    state.counters["poll_ns"] = Nanoseconds(inPoll).count() / polls;
    state.counters["bare_ns"] = Nanoseconds(inBare).count() / polls;
    state.counters["ratio"] = Nanoseconds(inPoll).count() / Nanoseconds(inBare).count();
    state.SetLabel(bare.Direct() ? "O_DIRECT" : "synced fallback");
}

BENCHMARK(PollThroughChannel);
BENCHMARK(PollThroughServices);
BENCHMARK(SameSystemCallsByHand);
BENCHMARK(ParseOneStatusBlock);
BENCHMARK_TEMPLATE(AgainstBareCalls, ChannelPoll);
BENCHMARK_TEMPLATE(AgainstBareCalls, ServicesPoll);
BENCHMARK_TEMPLATE(AgainstBareCalls, ChannelOverCallsOnly);
BENCHMARK_TEMPLATE(AgainstBareCalls, ParseOnly);
BENCHMARK_TEMPLATE(AgainstBareCalls, ParseAfterBareCalls);

}  // namespace
}  // namespace pelmar
