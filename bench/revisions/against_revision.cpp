// A base revision against the working tree, in one run: the status parse alone, and one poll
// through the channel and through the services, each in turns with the same system calls
// made by hand. Built and run by against-revision; `--count SIDE WHAT N` runs N of one thing
// alone, for an instruction count under callgrind.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/status_record_text.h"

extern "C" {
void* base_open(const char* folder);
void base_close(void* rig);
void base_poll_channel(void* rig);
void base_poll_services(void* rig);
int base_parse(void* rig, const unsigned char* block);
void* current_open(const char* folder);
void current_close(void* rig);
void current_poll_channel(void* rig);
void current_poll_services(void* rig);
int current_parse(void* rig, const unsigned char* block);
}

namespace {

using Clock = std::chrono::steady_clock;

struct Side {
    const char* name;
    void* (*open)(const char*);
    void (*close)(void*);
    void (*channel)(void*);
    void (*services)(void*);
    int (*parse)(void*, const unsigned char*);
};
const Side kSides[2] = {
    {"base", base_open, base_close, base_poll_channel, base_poll_services, base_parse},
    {"current", current_open, current_close, current_poll_channel, current_poll_services,
     current_parse},
};

std::string g_folder;
alignas(4096) unsigned char g_record[512] = {};

// Exactly the calls one poll makes, on O_DIRECT: per file an open, an fstat, the transfer, a
// close.
class BarePoll {
public:
    void Run() {
        constexpr int kCommon = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_DIRECT;
        int fd = ::open(m_command.c_str(), O_WRONLY | kCommon);
        ::fstat(fd, &m_status);
        benchmark::DoNotOptimize(::pwrite(fd, m_out, 512, 0));
        ::close(fd);
        fd = ::open(m_data.c_str(), O_RDONLY | kCommon);
        ::fstat(fd, &m_status);
        benchmark::DoNotOptimize(::pread(fd, m_in, 512, 0));
        ::close(fd);
    }

private:
    std::string m_command = g_folder + "/ZATA.TXT";
    std::string m_data = g_folder + "/DATA.TXT";
    struct stat m_status {};
    alignas(4096) unsigned char m_out[512] = {};
    alignas(4096) unsigned char m_in[512] = {};
};

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Each iteration: the bare calls, then each side's `what`, kTurn times each; the counters are
// each side's time over the bare calls', and the bare poll in nanoseconds.
template <bool kChannel>
void PollAgainstBareCalls(benchmark::State& state) {
    constexpr int kTurn = 4;
    BarePoll bare;
    void* rigs[2] = {kSides[0].open(g_folder.c_str()), kSides[1].open(g_folder.c_str())};
    if (rigs[0] == nullptr || rigs[1] == nullptr) {
        state.SkipWithError("no meter's disk at D:");
        return;
    }
    Clock::duration inBare{};
    Clock::duration inSide[2]{};
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kTurn; ++i) bare.Run();
        inBare += Clock::now() - start;
        for (int s = 0; s < 2; ++s) {
            start = Clock::now();
            for (int i = 0; i < kTurn; ++i)
                (kChannel ? kSides[s].channel : kSides[s].services)(rigs[s]);
            inSide[s] += Clock::now() - start;
        }
    }
    state.counters["bare_ns"] =
        Seconds(inBare) * 1e9 / (static_cast<double>(state.iterations()) * kTurn);
    for (int s = 0; s < 2; ++s) {
        state.counters[kSides[s].name] = Seconds(inSide[s]) / Seconds(inBare);
        kSides[s].close(rigs[s]);
    }
}
BENCHMARK_TEMPLATE(PollAgainstBareCalls, true)->Name("ChannelPollOverBareCalls");
BENCHMARK_TEMPLATE(PollAgainstBareCalls, false)->Name("ServicesPollOverBareCalls");

// The parse of a meter's full record, the two sides in turns; `current` is its time over the
// base's.
void ParseAgainstBase(benchmark::State& state) {
    constexpr int kTurn = 16;
    void* rigs[2] = {kSides[0].open(g_folder.c_str()), kSides[1].open(g_folder.c_str())};
    if (rigs[0] == nullptr || rigs[1] == nullptr) {
        state.SkipWithError("no meter's disk at D:");
        return;
    }
    Clock::duration inSide[2]{};
    for (auto _ : state) {
        for (int s = 0; s < 2; ++s) {
            const Clock::time_point start = Clock::now();
            for (int i = 0; i < kTurn; ++i)
                benchmark::DoNotOptimize(kSides[s].parse(rigs[s], g_record));
            inSide[s] += Clock::now() - start;
        }
    }
    const double parses = static_cast<double>(state.iterations()) * kTurn;
    state.counters["base_ns"] = Seconds(inSide[0]) * 1e9 / parses;
    state.counters["current_ns"] = Seconds(inSide[1]) * 1e9 / parses;
    state.counters["current"] = Seconds(inSide[1]) / Seconds(inSide[0]);
    for (int s = 0; s < 2; ++s) kSides[s].close(rigs[s]);
}
BENCHMARK(ParseAgainstBase);

// N of one thing alone: `--count base|current|bare channel|services|parse N`.
int Count(const char* side, const char* what, int n) {
    if (std::strcmp(side, "bare") == 0) {
        BarePoll bare;
        for (int i = 0; i < n; ++i) bare.Run();
        return 0;
    }
    const Side& s = kSides[std::strcmp(side, "base") == 0 ? 0 : 1];
    void* rig = s.open(g_folder.c_str());
    if (rig == nullptr) return 1;
    for (int i = 0; i < n; ++i) {
        if (std::strcmp(what, "channel") == 0) {
            s.channel(rig);
        } else if (std::strcmp(what, "services") == 0) {
            s.services(rig);
        } else {
            s.parse(rig, g_record);
        }
    }
    s.close(rig);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string pattern = "/dev/shm/pelmar-revisions-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return 1;
    g_folder = pattern;
    const std::string record = pelmar::StatusRecord::Full().Text();
    std::memcpy(g_record, record.data(), std::min(record.size(), sizeof g_record));
    std::ofstream(g_folder + "/DATA.TXT", std::ios::binary) << record;
    std::ofstream(g_folder + "/ZATA.TXT", std::ios::binary) << std::string(512, '\0');
    int status = 0;
    if (argc == 5 && std::strcmp(argv[1], "--count") == 0) {
        status = Count(argv[2], argv[3], std::atoi(argv[4]));
    } else {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
    return status;
}
