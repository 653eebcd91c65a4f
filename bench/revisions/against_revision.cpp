// A base revision against the working tree, in one run: the status parse alone, and one poll
// through the channel and through the services, each in turns with the same system calls
// made by hand. Built and run by against-revision; `--count SIDE WHAT N` runs N of one thing
// alone, for an instruction count under callgrind; `--equivalence N [LOCALE]` reads N
// generated texts with both sides' number readers and counts where they differ.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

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
double base_read_real(const char* text, std::size_t size);
std::size_t base_real_prefix(const char* text, std::size_t size);
int base_read_int(const char* text, std::size_t size);
double base_next_real(const unsigned char* block, int* pos);
int base_next_int(const unsigned char* block, int* pos);
double current_read_real(const char* text, std::size_t size);
std::size_t current_real_prefix(const char* text, std::size_t size);
int current_read_int(const char* text, std::size_t size);
double current_next_real(const unsigned char* block, int* pos);
int current_next_int(const unsigned char* block, int* pos);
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
// Each side's disk: a panel's claim on a meter's drive keeps a second one off the same disk.
std::string g_sideFolders[2];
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
    void* rigs[2] = {kSides[0].open(g_sideFolders[0].c_str()),
                     kSides[1].open(g_sideFolders[1].c_str())};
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
    void* rigs[2] = {kSides[0].open(g_sideFolders[0].c_str()),
                     kSides[1].open(g_sideFolders[1].c_str())};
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

// A text for the readers: the grammar's bytes at random, printf's forms over a double's whole
// range, the bounds of the exact conversion (2^53, 19 and 20 digits, exponents near 22),
// meter-like values, integers near 32 bits with leading zeros, long digit runs, and values
// with blanks, signs and trailing text.
std::string GenerateText(std::mt19937_64& random) {
    static const char kAlphabet[] =
        "0123456789012345678901234567890123456789..--++eeEE  \t\n\v\f\r,,ZzxXabinf\0\x80\xff";
    const auto pick = [&random] { return kAlphabet[random() % (sizeof kAlphabet - 1)]; };
    const auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const auto sign = [&random] { return random() % 2 == 0 ? -1.0 : 1.0; };
    char buffer[96];
    std::string text;
    switch (random() % 8) {
        case 0:
            for (int n = static_cast<int>(random() % 24); n > 0; --n) text += pick();
            break;
        case 1:
            std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(random() % 20),
                          sign() * std::pow(10.0, uniform(-25, 25)));
            text = buffer;
            break;
        case 2:
            std::snprintf(buffer, sizeof buffer, random() % 2 == 0 ? "%.*e" : "%.*g",
                          static_cast<int>(random() % 19),
                          sign() * std::pow(10.0, uniform(-330, 310)));
            text = buffer;
            break;
        case 3: {
            std::uint64_t mantissa = (std::uint64_t{1} << 53) + random() % 2001 - 1000;
            if (random() % 3 == 0) mantissa = random() % 10000000000000000000u;
            text = std::to_string(mantissa);
            if (random() % 2 == 0) text.insert(random() % (text.size() + 1), ".");
            if (random() % 2 == 0) {
                text += random() % 2 == 0 ? 'e' : 'E';
                text += std::to_string(static_cast<int>(random() % 61) - 30);
            }
            break;
        }
        case 4:
            std::snprintf(buffer, sizeof buffer, "%s%u.%0*u", random() % 5 == 0 ? "-" : "",
                          static_cast<unsigned>(random() % 100000), static_cast<int>(random() % 5),
                          static_cast<unsigned>(random() % 10000));
            text = buffer;
            break;
        case 5:
            text = std::string(random() % 4, '0') +
                   std::to_string(static_cast<long long>(random() % 5000000000u) - 2500000000LL);
            if (random() % 4 == 0) text.insert(0, std::string(random() % 25, '0'));
            break;
        case 6:
            for (int n = 15 + static_cast<int>(random() % 30); n > 0; --n) {
                text += static_cast<char>('0' + random() % 10);
            }
            if (random() % 2 == 0) text.insert(random() % text.size(), ".");
            if (random() % 3 == 0) text.insert(0, "0.000000000000");
            break;
        default:
            std::snprintf(buffer, sizeof buffer, "%.*g", 1 + static_cast<int>(random() % 17),
                          uniform(-1e6, 1e6));
            text = std::string(random() % 3, random() % 2 == 0 ? ' ' : '\t') +
                   (random() % 4 == 0 ? "+" : "") + buffer;
            if (random() % 2 == 0) text += pick();
            if (random() % 4 == 0) text += "e";
            break;
    }
    return text;
}

std::uint64_t Bits(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Whether both sides read `text` alike: ReadReal by its bits, RealPrefixLength, ReadInt, and
// NextReal and NextInt in place in a block (value and cursor), the text at a random place
// (often near the end) among random bytes, followed by "," or not.
bool ReadAlike(const std::string& text, std::mt19937_64& random) {
    const char* t = text.data();
    const std::size_t n = text.size();
    if (Bits(base_read_real(t, n)) != Bits(current_read_real(t, n))) return false;
    if (base_real_prefix(t, n) != current_real_prefix(t, n)) return false;
    if (base_read_int(t, n) != current_read_int(t, n)) return false;
    alignas(4096) unsigned char block[512];
    for (unsigned char& byte : block) byte = static_cast<unsigned char>(random());
    const int at = random() % 2 == 0 ? static_cast<int>(random() % 512)
                                     : 512 - static_cast<int>(random() % 40);
    const std::size_t placed = std::min(n, static_cast<std::size_t>(512 - at));
    std::memcpy(block + at, t, placed);
    if (at + static_cast<int>(placed) < 512 && random() % 4 != 0) block[at + placed] = ',';
    int basePos = at;
    int currentPos = at;
    if (Bits(base_next_real(block, &basePos)) != Bits(current_next_real(block, &currentPos)) ||
        basePos != currentPos) {
        return false;
    }
    basePos = at;
    currentPos = at;
    return base_next_int(block, &basePos) == current_next_int(block, &currentPos) &&
           basePos == currentPos;
}

int Equivalence(long long total, const char* locale) {
    if (locale != nullptr && std::setlocale(LC_ALL, locale) == nullptr) {
        std::fprintf(stderr, "against-revision: no locale %s\n", locale);
        return 2;
    }
    const int workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::atomic<long long> differences{0};
    std::vector<std::thread> pool;
    for (int w = 0; w < workers; ++w) {
        pool.emplace_back([&, w] {
            std::mt19937_64 random(0x5eed0000u + static_cast<unsigned>(w));
            const long long share = total / workers + (w < total % workers ? 1 : 0);
            for (long long k = 0; k < share; ++k) {
                const std::string text = GenerateText(random);
                if (!ReadAlike(text, random) && differences++ < 10) {
                    std::printf("differs: \"%s\"\n", text.c_str());
                }
            }
        });
    }
    for (std::thread& worker : pool) worker.join();
    std::printf("%lld texts%s%s: %lld read differently\n", total, locale ? " under " : "",
                locale ? locale : "", differences.load());
    return differences == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string pattern = "/dev/shm/pelmar-revisions-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return 1;
    g_folder = pattern;
    const std::string record = pelmar::StatusRecord::Full().Text();
    std::memcpy(g_record, record.data(), std::min(record.size(), sizeof g_record));
    for (int s = 0; s < 2; ++s) {
        g_sideFolders[s] = g_folder + "/" + kSides[s].name;
        std::filesystem::create_directory(g_sideFolders[s]);
    }
    for (const std::string& folder : {g_folder, g_sideFolders[0], g_sideFolders[1]}) {
        std::ofstream(folder + "/DATA.TXT", std::ios::binary) << record;
        std::ofstream(folder + "/ZATA.TXT", std::ios::binary) << std::string(512, '\0');
    }
    int status = 0;
    if (argc == 5 && std::strcmp(argv[1], "--count") == 0) {
        status = Count(argv[2], argv[3], std::atoi(argv[4]));
    } else if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--equivalence") == 0) {
        status = Equivalence(std::llround(std::atof(argv[2])), argc == 4 ? argv[3] : nullptr);
    } else {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
    return status;
}
