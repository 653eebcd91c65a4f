// Validates every option against what the meter can hold; a bad value names the option.
#include "sim_options.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "civil_time.h"
#include "number_codec.h"

namespace metersim {

namespace {

using Setter = std::function<std::string(std::string_view, SimOptions&)>;

// One row of the option table. An empty string from set means the value was stored; other text
// says what the value must be, and ParseOptions puts "--name: " in front of it.
struct OptionSpec {
    const char* name;
    const char* valueName;
    const char* help;
    Setter set;
};

// Builds the setter for an int field chosen by member pointer, so one lambda body serves several
// rows. The cast to int relies on max being no larger than INT_MAX; the largest in the table is
// INT32_MAX, for the serial number.
Setter WholeNumber(int MeterConfig::*member, std::uint32_t max) {
    return [member, max](std::string_view value, SimOptions& options) -> std::string {
        const auto n = ParseUnsigned(value, max);
        if (!n) return "must be a whole number from 0 to " + std::to_string(max);
        options.config.*member = static_cast<int>(*n);
        return {};
    };
}

// The same bounds drive the check and the message, so changing a range in the table changes both.
Setter Real(double MeterConfig::*member, double min, double max) {
    return [member, min, max](std::string_view value, SimOptions& options) -> std::string {
        const auto x = ParseReal(value, min, max);
        if (!x) return "must be a number from " + FormatReal(min, 6) + " to " + FormatReal(max, 6);
        options.config.*member = *x;
        return {};
    };
}

std::string SetFirmware(std::string_view value, SimOptions& options) {
    // The record carries it as single-byte text up to the next ",".
    bool plain = !value.empty() && value.size() <= 16;
    // The two comparisons also reject bytes from 0x80 up: where char is signed they are negative
    // and fail the first, where it is unsigned they fail the second. A "," would end the record
    // entry early.
    for (char c : value) plain = plain && c >= 0x20 && c < 0x7F && c != ',';
    if (!plain) return "must be 1 to 16 printable ASCII characters without \",\"";
    options.config.firmware = std::string(value);
    return {};
}

// The date is parsed over a default CivilTime, and just its year, month and day are copied on, so
// the time of day there has no effect.
std::string SetMade(std::string_view value, SimOptions& options) {
    const auto made = WithFields(CivilTime{}, value, '-', kDateFields);
    if (!made) return "must be a date YY-MM-DD";
    options.config.madeYear = made->year;
    options.config.madeMonth = made->month;
    options.config.madeDay = made->day;
    return {};
}

std::string SetSource(std::string_view value, SimOptions& options) {
    const std::size_t colon = value.find(':');
    // Without a colon, substr(0, npos) is the whole text, so cps may still parse; the missing
    // delay is what rejects the value. "50:30" gives 50 counts per second after 30 seconds.
    const auto cps = ParseReal(value.substr(0, colon), 0, 1e5);
    const auto after =
        colon == std::string_view::npos ? std::nullopt : ParseReal(value.substr(colon + 1), 0, 1e7);
    // Both halves are checked before either is stored, so a bad value never leaves a half-set
    // source.
    if (!cps || !after)
        return "must be CPS:SECONDS, a count rate up to 100000 and a delay up to 10000000";
    options.config.sourceCps = *cps;
    options.config.sourceAfterSeconds = *after;
    return {};
}

std::string SetSeed(std::string_view value, SimOptions& options) {
    const auto seed = ParseUnsigned(value, UINT32_MAX);
    if (!seed) return "must be a whole number from 0 to 4294967295";
    options.config.seed = *seed;
    return {};
}

std::string SetLog(std::string_view value, SimOptions& options) {
    if (value.empty()) return "needs a file name";
    options.logPath = std::string(value);
    return {};
}

constexpr std::uint32_t kMaxCount = 1000000000;

// Counts are ordinals, the first read or write being 1, so 0 is refused just like text that is not
// a number.
std::optional<unsigned> ParseCount(std::string_view text) {
    const auto n = ParseUnsigned(text, kMaxCount);
    if (!n || *n == 0) return std::nullopt;
    return static_cast<unsigned>(*n);
}

Setter Count(unsigned FaultConfig::*member) {
    return [member](std::string_view value, SimOptions& options) -> std::string {
        const auto n = ParseCount(value);
        if (!n) return "must be a whole number from 1 to " + std::to_string(kMaxCount);
        options.faults.*member = *n;
        return {};
    };
}

// "N:REST": the count before the colon, and what follows it (nothing without a colon).
std::pair<std::optional<unsigned>, std::optional<std::string_view>> CountAnd(
    std::string_view value) {
    // "3:100" gives 3 and "100"; "3" gives 3 and no rest; "3:" gives 3 and an empty rest, which is
    // left to the caller's parser. The rest is a view into value and must not outlive it.
    const std::size_t colon = value.find(':');
    if (colon == std::string_view::npos) return {ParseCount(value), std::nullopt};
    return {ParseCount(value.substr(0, colon)), value.substr(colon + 1)};
}

std::string SetShortRead(std::string_view value, SimOptions& options) {
    const auto [n, rest] = CountAnd(value);
    // A whole block would be no fault.
    // 0 stands for "no number"; value_or keeps GCC's optimiser from a false warning.
    const unsigned bytes = rest ? ParseUnsigned(*rest, kBlockSize - 1).value_or(0) : 0;
    // A missing colon, an unreadable size, a size of 512 or more and a literal 0 all arrive here
    // as 0 and share one message.
    if (!n || bytes == 0) return "must be N:BYTES, a read from 1 and 1 to 511 bytes";
    options.faults.shortReadAt = *n;
    options.faults.shortReadBytes = bytes;
    return {};
}

std::string SetStall(std::string_view value, SimOptions& options) {
    const auto [n, rest] = CountAnd(value);
    const auto seconds = rest ? ParseReal(*rest, 0.001, 3600) : std::nullopt;
    if (!n || !seconds) return "must be N:SECONDS, a read from 1 and 0.001 to 3600 seconds";
    options.faults.stallReadAt = *n;
    options.faults.stallSeconds = *seconds;
    return {};
}

// Built on the first call and kept until exit, so the pointers FindSpec hands out stay valid.
// ParseOptions and HelpText both read this table, and its order is the order of the help. Defaults
// in the help texts are plain words, to be kept in step with the config structs by hand.
const std::vector<OptionSpec>& Specs() {
    static const std::vector<OptionSpec> specs = {
        {"kind", "N", "device kind 0..7 (3)", WholeNumber(&MeterConfig::kind, 7)},
        {"serial", "N", "serial number (1234)", WholeNumber(&MeterConfig::serial, INT32_MAX)},
        {"firmware", "TEXT", "firmware version text (2.05)", SetFirmware},
        {"made", "YY-MM-DD", "date of manufacture (09-12-22)", SetMade},
        {"coef-alpha", "X", "F: background per minute to alpha flux (0.1)",
         Real(&MeterConfig::alphaCoef, 0, 1000)},
        {"coef-beta", "X", "G: background per minute to beta flux (0.5)",
         Real(&MeterConfig::betaCoef, 0, 1000)},
        {"coef-gamma", "X", "H: counts per second to uSv/h (0.6)",
         Real(&MeterConfig::gammaCoef, 0, 1000)},
        {"corr-exp", "X", "J: exponent of the gamma background correction (0.5)",
         Real(&MeterConfig::corrExp, -1000, 1000)},
        {"corr-gain", "X", "K: gain of the gamma background correction (0.2)",
         Real(&MeterConfig::corrGain, -1000, 1000)},
        {"corr-start", "X", "o: uSv/h above which the correction applies (10)",
         Real(&MeterConfig::corrStart, 0, 1e6)},
        {"background", "CPS", "background count rate per second (0.2)",
         Real(&MeterConfig::backgroundCps, 0, 1e4)},
        {"source", "CPS:SECONDS",
         "a source adding CPS counts per second; it starts SECONDS after start and reaches "
         "full strength 10 s later (none)",
         SetSource},
        {"pc-link", "N", "PC link state at start, 0..255; not 0: another panel holds the meter (0)",
         WholeNumber(&MeterConfig::pcLink, 255)},
        {"seed", "N", "seed of the counting noise (1)", SetSeed},
        {"mode", "N", "measurement mode at start: 0 search, 1 gamma, 2 dose, 3 alpha, 4 beta (1)",
         WholeNumber(&MeterConfig::mode, 4)},
        {"log", "FILE", "append every command received to FILE, one line each", SetLog},
        {"fail-read", "N", "fault: the Nth read of DATA.TXT fails with EIO",
         Count(&FaultConfig::failReadAt)},
        {"fail-write", "N",
         "fault: the Nth command block written fails with EIO and never reaches the meter",
         Count(&FaultConfig::failWriteAt)},
        {"empty-read", "N", "fault: the Nth read of DATA.TXT returns no bytes",
         Count(&FaultConfig::emptyReadAt)},
        {"short-read", "N:BYTES", "fault: the Nth read of DATA.TXT returns only BYTES bytes",
         SetShortRead},
        {"stall", "N:SECONDS",
         "fault: the Nth read of DATA.TXT answers SECONDS late; the whole disk waits meanwhile",
         SetStall},
        {"vanish-after", "N",
         "fault: once the Nth poll has been answered, the disk unmounts itself and meter-sim "
         "exits 0",
         Count(&FaultConfig::vanishAfterPolls)},
    };
    return specs;
}

const OptionSpec* FindSpec(std::string_view name) {
    for (const OptionSpec& spec : Specs()) {
        // Compares characters, not pointers, and needs the full name: "--back" does not select
        // "background".
        if (name == spec.name) return &spec;
    }
    return nullptr;
}

// Starts from a fresh result, so ok stays false and options parsed before the error are dropped.
ParsedOptions Failure(std::string error) {
    ParsedOptions result;
    result.error = std::move(error);
    return result;
}

}  // namespace

// Goes through the arguments once, left to right, and stops at the first error. Setters overwrite
// their fields, so of "--seed 1 --seed 2" the last wins.
ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // The size test comes before arg[0], which protects the empty argument, and makes a lone
        // "-" positional. After "--" everything is positional, even a second "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            positional.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Parsing goes on after help or version, so a bad option later in the line still fails.
        if (arg == "-h" || arg == "--help") {
            result.options.help = true;
            continue;
        }
        if (arg == "--version") {
            result.options.version = true;
            continue;
        }
        if (arg.substr(0, 2) != "--") return Failure("unknown option " + std::string(arg));
        std::string_view name = arg.substr(2);
        std::string_view value;
        // Splits at the first "=", so "--log=a=b" names the file "a=b".
        const std::size_t equals = name.find('=');
        const bool inlineValue = equals != std::string_view::npos;
        if (inlineValue) {
            // The value must be cut out before name is shortened, since both come from the same
            // view.
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        const OptionSpec* spec = FindSpec(name);
        if (spec == nullptr) return Failure("unknown option --" + std::string(name));
        // Tests for "=", not for an empty value: "--log=" passes an empty value to its setter
        // instead of taking the next argument.
        if (!inlineValue) {
            if (i + 1 >= args.size()) return Failure("--" + std::string(name) + " needs a value");
            // Takes the next argument whatever it looks like, so "--corr-exp -2" passes "-2" on,
            // and steps i past it so that it is not read again as an option.
            value = args[++i];
        }
        const std::string problem = spec->set(value, result.options);
        if (!problem.empty()) return Failure("--" + std::string(name) + ": " + problem);
    }
    // Comes before the mount point check, so "--help" works alone.
    if (result.options.help || result.options.version) {
        result.ok = true;
        return result;
    }
    if (positional.size() != 1) return Failure("expects one mount point (see --help)");
    result.options.mountPoint = positional.front();
    result.ok = true;
    return result;
}

std::string HelpText() {
    std::string text =
        "Usage: meter-sim MOUNTPOINT [options]\n"
        "Mounts a stand-in for the meter's disk at MOUNTPOINT: DATA.TXT holds its status\n"
        "record, ZATA.TXT takes its command blocks. Runs in the foreground until SIGINT or\n"
        "SIGTERM, then unmounts.\n\nOptions:\n";
    for (const OptionSpec& spec : Specs()) {
        std::string left = "  --" + std::string(spec.name) + " " + spec.valueName;
        // Pads short entries only, because resize would cut a longer one. "  --seed N" has 10
        // characters and gets 16 spaces; with the separating space the help text lines up with the
        // fixed lines below.
        if (left.size() < 26) left.resize(26, ' ');
        text += left + " " + spec.help + "\n";
    }
    text +=
        "  -h, --help               this text\n"
        "  --version                the version, then exit\n"
        "Exit status: 0 after a clean unmount, 1 when FUSE cannot be used, 2 for bad options.\n";
    return text;
}

std::string VersionText() {
    return std::string("meter-sim ") + PELMAR_VERSION + "\n";
}

}  // namespace metersim
