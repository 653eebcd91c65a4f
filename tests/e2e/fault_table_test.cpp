// End to end: the real pelmar program, offscreen, against a meter-sim that plays one fault
// each. For every fault: the messages the operator is shown, that the panel ends soon after
// a fatal one (or goes on after a harmless one), that the closing commands are tried while
// the meter is there, and that nothing lands on the PC's own disk.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "mounted_meter.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using metersim::MountedMeter;
using metersim::ReadWholeFile;

const std::string kLinkLost = "Нарушена связь с прибором";
const std::string kNoMeter = "Прибор не найден";
const std::vector<std::string> kClosing = {"Z", "l0", "a"};

// Not a speed check: a guard against waiting for ever on a panel that hangs.
constexpr auto kPatience = std::chrono::seconds(20);
// How soon after a fatal fault the panel must have ended, and a stalled one polled again.
constexpr auto kEndWithin = std::chrono::seconds(2);

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every name below a folder, as paths relative to it; what the panel must not have made.
void ListBelow(const std::string& top, const std::string& rel, std::vector<std::string>& out) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir((top + rel).c_str()), closedir);
    if (!dir) return;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        out.push_back(rel + "/" + name);
        ListBelow(top, rel + "/" + name, out);
    }
}

std::vector<std::string> Contents(const std::string& folder) {
    std::vector<std::string> names;
    ListBelow(folder, "", names);
    return names;
}

// The commands the meter took, in order, from its --log: SECONDS VERDICT "COMMAND" [...].
std::vector<std::string> Commands(const MountedMeter& meter) {
    std::vector<std::string> commands;
    for (const std::string& line : meter.LogLines()) {
        const std::size_t open = line.find('"');
        const std::size_t close = line.rfind('"');
        if (open != std::string::npos && close > open)
            commands.push_back(line.substr(open + 1, close - open - 1));
    }
    return commands;
}

int CountOf(const std::vector<std::string>& commands, const std::string& text) {
    int n = 0;
    for (const std::string& c : commands) n += c == text;
    return n;
}

// A name for a folder of the panel's own, made and removed again so that Panel makes it;
// empty when none could be had.
std::string UnusedFolder(const char* pattern) {
    std::string folder = pattern;
    if (mkdtemp(folder.data()) == nullptr) return {};
    rmdir(folder.c_str());
    return folder;
}

// The real panel as a child process with a private home, working folder and temporary
// folder, so that anything it wrote can be found.
class Panel {
public:
    // `answerBoxes`: every message box answers itself (No, or OK) the moment it shows; without
    // it a box waits, as for an operator who is not there.
    // `extraEnv`: further bindings, such as logging rules.
    Panel(const std::string& folder, const std::string& meterFolder, bool answerBoxes = true,
          const std::vector<std::string>& extraEnv = {})
        : m_folder(folder) {
        for (const char* sub : {"", "/home", "/cwd", "/tmp", "/runtime", "/nodisk"})
            mkdir((folder + sub).c_str(), 0700);
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string v = *e;
            // Only our stand-in may be a drive; no operator's settings leak in.
            if (v.rfind("PELMAR_", 0) == 0 || v.rfind("HOME=", 0) == 0 ||
                v.rfind("TMPDIR=", 0) == 0 || v.rfind("XDG_", 0) == 0 ||
                v.rfind("QT_QPA_PLATFORM=", 0) == 0 || v.rfind("QT_LOGGING_RULES=", 0) == 0)
                continue;
            env.push_back(v);
        }
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        env.push_back("QT_QPA_PLATFORM=offscreen");
        if (answerBoxes) env.push_back("PELMAR_ANSWER_BOXES=no");
        env.push_back("PELMAR_DRIVE_D=" + meterFolder);
        // Every other letter an empty folder: a scan that passes D over must not reach a
        // disk of this machine, least of all another run's stand-in.
        for (char letter = 'E'; letter <= 'Z'; ++letter)
            env.push_back(std::string("PELMAR_DRIVE_") + letter + "=" + folder + "/nodisk");
        env.push_back("HOME=" + folder + "/home");
        env.push_back("TMPDIR=" + folder + "/tmp");
        env.push_back("XDG_RUNTIME_DIR=" + folder + "/runtime");
        std::vector<char*> envp;
        for (std::string& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::string program = PELMAR_PROGRAM;
        char* argv[] = {program.data(), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = OutputPath();
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const std::string cwd = folder + "/cwd";
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv, envp.data()) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Panel() {
        if (Running()) {
            kill(m_pid, SIGKILL);
            WaitForEnd(Clock::now() + kPatience);
        }
        for (const char* sub : {"/home", "/cwd", "/tmp", "/runtime", "/nodisk"})
            rmdir((m_folder + sub).c_str());
        unlink(OutputPath().c_str());
        rmdir(m_folder.c_str());
    }
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    bool Started() const { return m_pid > 0; }
    bool Running() {
        if (m_pid <= 0 || m_ended) return false;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_ended = true;
            m_endedAt = Clock::now();
            m_status = status;
        }
        return !m_ended;
    }
    // True once it has ended, false at the deadline.
    bool WaitForEnd(Clock::time_point deadline) {
        while (Running()) {
            if (Clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    void Stop() { Signal(SIGTERM); }
    void Signal(int signal) {
        if (Running()) kill(m_pid, signal);
    }
    Clock::time_point EndedAt() const { return m_endedAt; }
    // Its exit status; -1 when a signal ended it.
    int ExitStatus() const { return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1; }

    // The message boxes it showed, from the answering hook's lines on stderr.
    std::vector<std::string> Boxes() const {
        static const std::string kPrefix = "pelmar: message box: ";
        std::vector<std::string> boxes;
        for (const std::string& line : Lines(Output())) {
            if (line.rfind(kPrefix, 0) == 0) boxes.push_back(line.substr(kPrefix.size()));
        }
        return boxes;
    }
    std::string Output() const { return ReadWholeFile(OutputPath()); }
    // What it left in its home, working and temporary folders.
    std::vector<std::string> LeftBehind() const {
        std::vector<std::string> names;
        for (const char* sub : {"/home", "/cwd", "/tmp", "/runtime", "/nodisk"}) {
            for (const std::string& n : Contents(m_folder + sub)) names.push_back(sub + n);
        }
        return names;
    }

private:
    std::string OutputPath() const { return m_folder + "/output.txt"; }
    std::string m_folder;
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = 0;
    Clock::time_point m_endedAt;
};

// Waits until meter-sim has said `cue` on stderr; the moment it was seen, or nothing.
bool WaitForCue(const MountedMeter& meter, const std::string& cue, Panel& panel,
                Clock::time_point& seen) {
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
        if (meter.Said().find(cue) != std::string::npos) {
            seen = Clock::now();
            return true;
        }
        // A panel that is gone before the fault will never meet it.
        if (!panel.Running()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

enum class After {
    Ends,    // the panel ends by itself, within kEndWithin of the cue
    GoesOn,  // the panel keeps polling; it is stopped with SIGTERM afterwards
};

struct Fault {
    const char* name;
    std::vector<std::string> options;
    // meter-sim's stderr line from which the time runs; null: meter-sim is killed (SIGKILL)
    // once it has answered this many polls, and the time runs from then.
    const char* cue;
    std::vector<std::string> boxes;
    After after;
    bool closing;  // "Z", "l0", "a" reach the meter as its last commands
    int killAfterPolls = 0;
    // The commands the meter took, when the fault leaves it only these (a disk the scan
    // passed over); null: not checked beyond the closing commands.
    const std::vector<std::string>* only = nullptr;
};

const std::vector<std::string> kNothing = {};
const std::vector<std::string> kThePollOnly = {"2"};

// Read 1 is the scan's probe, read 2 the scan's poll, read 3 the connect sequence's refresh,
// read 4 on one a tick each; block 1 is the scan's "2", block 2 "l1", block 3 the refresh's
// "2".
const Fault kFaults[] = {
    {"EIO on a tick's read", {"--fail-read", "4"}, "fault: read 4", {kLinkLost}, After::Ends, true},
    {"EIO on a tick's poll command",
     {"--fail-write", "5"},
     "fault: command block 5",
     {kLinkLost},
     After::Ends,
     true},
    {"empty block on a tick",
     {"--empty-read", "4"},
     "fault: read 4",
     {kLinkLost},
     After::Ends,
     true},
    {"short block on a tick", {"--short-read", "4:100"}, "fault: read 4", {}, After::GoesOn, true},
    {"stall of 3 s on a tick", {"--stall", "4:3"}, "fault: stall over", {}, After::GoesOn, true},
    {"the disk goes away",
     {"--vanish-after", "3"},
     "fault: the disk goes away",
     {kLinkLost},
     After::Ends,
     false},
    {"empty block at the scan's probe",
     {"--empty-read", "1"},
     "fault: read 1",
     {kNoMeter},
     After::Ends,
     false,
     0,
     &kNothing},
    // A record cut short is no meter's: nothing is written before a whole one is seen, and
    // none of it becomes the title.
    {"one byte at the scan's probe",
     {"--short-read", "1:1"},
     "fault: read 1",
     {kNoMeter},
     After::Ends,
     false,
     0,
     &kNothing},
    {"one byte at the scan's poll",
     {"--short-read", "2:1"},
     "fault: read 2",
     {kNoMeter},
     After::Ends,
     false,
     0,
     &kThePollOnly},
    // Every open then fails (the connection is gone), the poll command's and the read's.
    {"the stand-in killed", {}, nullptr, {kLinkLost}, After::Ends, false, 4},
    {"EIO on the scan's probe",
     {"--fail-read", "1"},
     "fault: read 1",
     {kNoMeter},
     After::Ends,
     false,
     0,
     &kNothing},
    {"EIO on the scan's poll",
     {"--fail-read", "2"},
     "fault: read 2",
     {kLinkLost},
     After::Ends,
     false},
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

class FaultTable : public ::testing::TestWithParam<Fault> {};

TEST_P(FaultTable, OneMessageAPromptEndTheClosingCommandsAndNothingOffTheMeter) {
    const Fault& fault = GetParam();
    std::string whyNot;
    bool fuseMissing = false;
    auto meter = MountedMeter::Start(fault.options, &whyNot, &fuseMissing);
    if (!meter && fuseMissing) GTEST_SKIP() << "FUSE is not usable here: " << whyNot;
    ASSERT_TRUE(meter) << whyNot;

    const std::string folder = UnusedFolder("/tmp/pelmar-fault-XXXXXX");
    ASSERT_FALSE(folder.empty());
    Panel panel(folder, meter->MountPoint());
    ASSERT_TRUE(panel.Started()) << "cannot start " << PELMAR_PROGRAM;

    Clock::time_point cue;
    if (fault.cue != nullptr) {
        ASSERT_TRUE(WaitForCue(*meter, fault.cue, panel, cue))
            << "meter-sim never said \"" << fault.cue << "\"; the panel said:\n"
            << panel.Output();
    } else {
        const auto deadline = Clock::now() + kPatience;
        while (CountOf(Commands(*meter), "2") < fault.killAfterPolls && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        meter->Stop(SIGKILL);
        cue = Clock::now();
    }
    std::string outcome;
    if (fault.after == After::Ends) {
        ASSERT_TRUE(panel.WaitForEnd(cue + kPatience)) << "the panel hangs after the fault";
        const auto took = panel.EndedAt() - cue;
        EXPECT_LE(took, kEndWithin);
        outcome = "ended " + std::to_string(std::chrono::duration<double>(took).count()) +
                  " s after the fault";
    } else {
        // Harmless, or over once it ends: the panel polls again, and only a stop ends it.
        const int pollsAtCue = CountOf(Commands(*meter), "2");
        const auto deadline = cue + kEndWithin;
        while (CountOf(Commands(*meter), "2") == pollsAtCue && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto took = Clock::now() - cue;
        EXPECT_GT(CountOf(Commands(*meter), "2"), pollsAtCue) << "no poll after the fault";
        EXPECT_TRUE(panel.Running()) << "the panel ended on a harmless fault";
        outcome = "polled again " + std::to_string(std::chrono::duration<double>(took).count()) +
                  " s after the fault, ran on until stopped";
        panel.Stop();
        EXPECT_TRUE(panel.WaitForEnd(Clock::now() + kPatience)) << "SIGTERM did not end it";
    }
    // A lost link ends the program with 3, the operator's exit (here SIGTERM) with 0.
    EXPECT_EQ(panel.ExitStatus(), fault.after == After::Ends ? 3 : 0) << panel.Output();
    EXPECT_EQ(panel.Boxes(), fault.boxes) << panel.Output();

    meter->TakeDown();
    const std::vector<std::string> commands = Commands(*meter);
    const bool closed = commands.size() >= kClosing.size() &&
                        std::equal(kClosing.begin(), kClosing.end(),
                                   commands.end() - static_cast<long>(kClosing.size()));
    EXPECT_EQ(closed, fault.closing)
        << "the meter's last commands: " << ::testing::PrintToString(commands);
    if (fault.only != nullptr) {
        EXPECT_EQ(commands, *fault.only);
    }
    // Nothing on the PC's disk: not in the bare mount-point folder (the stand-in is down by
    // now), nor where the panel lives.
    const std::vector<std::string> underMount = Contents(meter->MountPoint());
    EXPECT_TRUE(underMount.empty())
        << "left under the mount point: " << ::testing::PrintToString(underMount);
    for (const std::string& name : underMount) unlink((meter->MountPoint() + name).c_str());
    EXPECT_TRUE(panel.LeftBehind().empty()) << ::testing::PrintToString(panel.LeftBehind());
    std::cout << "fault table: " << fault.name << ": " << panel.Boxes().size() << " message(s), "
              << outcome << (closed ? ", closing commands reached the meter" : "") << std::endl;
}

// A row's name with only its letters and digits, as test names must be.
template <typename Row>
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    std::string name;
    for (const char* c = info.param.name; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(MeterFaults, FaultTable, ::testing::ValuesIn(kFaults), RowName<Fault>);

// --- stop signals: however many arrive together, the exit action runs once and the meter
// is let go.

struct StopCase {
    const char* name;
    std::vector<std::string> options;
    // meter-sim's stderr line after which the signals are sent; null: once the panel's first
    // tick has polled.
    const char* cue;
    std::vector<int> signals;
    int gapMicroseconds;  // between one signal and the next
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.name;
}

// "0 ms apart": well under a millisecond, but after the first has been taken, which is what
// two signals sent in one go (at once) seldom are.
const StopCase kStops[] = {
    {"two SIGTERMs at once", {}, nullptr, {SIGTERM, SIGTERM}, 0},
    {"two SIGTERMs 0 ms apart", {}, nullptr, {SIGTERM, SIGTERM}, 300},
    // A closed terminal: the shell passes its SIGHUP on, and the kernel's follows within a
    // millisecond.
    {"the shell's SIGHUP then the kernel's", {}, nullptr, {SIGHUP, SIGHUP}, 300},
    {"SIGINT then SIGTERM 0 ms apart", {}, nullptr, {SIGINT, SIGTERM}, 300},
    // The panel waits in the read: the signals wait with it, and the exit action follows.
    {"two SIGTERMs during a 3 s stall",
     {"--stall", "4:3"},
     "fault: read 4",
     {SIGTERM, SIGTERM},
     300},
    {"the SIGHUP pair during a 3 s stall",
     {"--stall", "4:3"},
     "fault: read 4",
     {SIGHUP, SIGHUP},
     300},
};

class StopTable : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopTable, TheExitActionRunsOnceAndTheMeterIsLetGo) {
    const StopCase& c = GetParam();
    std::string whyNot;
    bool fuseMissing = false;
    auto meter = MountedMeter::Start(c.options, &whyNot, &fuseMissing);
    if (!meter && fuseMissing) GTEST_SKIP() << "FUSE is not usable here: " << whyNot;
    ASSERT_TRUE(meter) << whyNot;

    const std::string folder = UnusedFolder("/tmp/pelmar-stop-XXXXXX");
    ASSERT_FALSE(folder.empty());
    Panel panel(folder, meter->MountPoint());
    ASSERT_TRUE(panel.Started()) << "cannot start " << PELMAR_PROGRAM;

    Clock::time_point cue;
    if (c.cue != nullptr) {
        ASSERT_TRUE(WaitForCue(*meter, c.cue, panel, cue)) << panel.Output();
        // Well inside the stall: the panel is in its read.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } else {
        const auto deadline = Clock::now() + kPatience;
        // The scan's poll, the first refresh's, the first tick's.
        while (CountOf(Commands(*meter), "2") < 3 && Clock::now() < deadline && panel.Running())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(panel.Running()) << panel.Output();
    }
    for (std::size_t i = 0; i < c.signals.size(); ++i) {
        if (i > 0 && c.gapMicroseconds > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(c.gapMicroseconds));
        panel.Signal(c.signals[i]);
    }
    ASSERT_TRUE(panel.WaitForEnd(Clock::now() + kPatience)) << "the panel hangs";
    EXPECT_EQ(panel.ExitStatus(), 0) << "killed, or ended as a lost link\n" << panel.Output();
    EXPECT_TRUE(panel.Boxes().empty()) << ::testing::PrintToString(panel.Boxes());

    meter->TakeDown();
    const std::vector<std::string> commands = Commands(*meter);
    ASSERT_GE(commands.size(), kClosing.size()) << ::testing::PrintToString(commands);
    EXPECT_TRUE(std::equal(kClosing.begin(), kClosing.end(),
                           commands.end() - static_cast<long>(kClosing.size())))
        << "the meter's last commands: " << ::testing::PrintToString(commands);
    EXPECT_EQ(CountOf(commands, "l0"), 1) << ::testing::PrintToString(commands);
    std::cout << "stop table: " << c.name << ": exit status " << panel.ExitStatus()
              << ", \"l0\" reached the meter " << CountOf(commands, "l0") << " time(s)"
              << std::endl;
}

INSTANTIATE_TEST_SUITE_P(StopSignals, StopTable, ::testing::ValuesIn(kStops), RowName<StopCase>);

// --- panels started together

// Twenty panels started in one go against one meter: while they scan, the meter reads PC
// link 0 to each of them, so only the claim on its drive keeps a second from taking it. The
// second read of the data file is answered a second late, so that every other panel's
// transfers queue up behind it, as on a slow disk, and the scans overlap.
TEST(SimultaneousStarts, ExactlyOneOfTwentyPanelsTakesTheMeter) {
    constexpr int kPanels = 20;
    std::string whyNot;
    bool fuseMissing = false;
    auto meter = MountedMeter::Start({"--stall", "2:1"}, &whyNot, &fuseMissing);
    if (!meter && fuseMissing) GTEST_SKIP() << "FUSE is not usable here: " << whyNot;
    ASSERT_TRUE(meter) << whyNot;

    std::vector<std::unique_ptr<Panel>> panels;
    for (int i = 0; i < kPanels; ++i) {
        const std::string folder = UnusedFolder("/tmp/pelmar-start-XXXXXX");
        ASSERT_FALSE(folder.empty());
        panels.push_back(std::make_unique<Panel>(folder, meter->MountPoint()));
        ASSERT_TRUE(panels.back()->Started()) << "cannot start " << PELMAR_PROGRAM;
    }
    const auto running = [&panels] {
        int n = 0;
        for (auto& p : panels) n += p->Running() ? 1 : 0;
        return n;
    };
    // The ones that found the meter held end with "Прибор не найден"; the one that took it
    // polls on.
    const auto deadline = Clock::now() + kPatience;
    while (running() > 1 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Two ticks more, so that a late second taker would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    const int took = running();
    EXPECT_EQ(took, 1);
    EXPECT_EQ(CountOf(Commands(*meter), "l1"), 1) << ::testing::PrintToString(Commands(*meter));
    for (auto& p : panels) {
        if (p->Running()) {
            EXPECT_TRUE(p->Boxes().empty()) << p->Output();
            p->Stop();
            EXPECT_TRUE(p->WaitForEnd(Clock::now() + kPatience));
            EXPECT_EQ(p->ExitStatus(), 0) << p->Output();
        } else {
            EXPECT_EQ(p->ExitStatus(), 3) << p->Output();
            EXPECT_EQ(p->Boxes(), std::vector<std::string>{kNoMeter}) << p->Output();
        }
    }
    meter->TakeDown();
    const std::vector<std::string> commands = Commands(*meter);
    EXPECT_EQ(CountOf(commands, "l0"), 1) << ::testing::PrintToString(commands);
    std::cout << "simultaneous starts: " << took << " of " << kPanels
              << " panels took the meter; \"l1\" reached it " << CountOf(commands, "l1")
              << " time(s)" << std::endl;
}

// --- a stop signal while a box waits for an answer

// No meter: "Прибор не найден" stays on screen, as nobody answers it; a SIGTERM closes it
// and the program ends as the box's OK would end it.
TEST(StopWithABoxOpen, SigtermClosesTheNotFoundBoxAndEndsTheProgram) {
    const std::string folder = UnusedFolder("/tmp/pelmar-box-XXXXXX");
    ASSERT_FALSE(folder.empty());
    char empty[] = "/tmp/pelmar-empty-XXXXXX";
    ASSERT_NE(mkdtemp(empty), nullptr);
    {
        // The scan's last diagnostic comes just before the box, and after the stop handler is
        // in place: a signal sent sooner, on a loaded machine, would meet the default action.
        Panel panel(folder, empty, false, {"QT_LOGGING_RULES=pelmar.drives=true"});
        ASSERT_TRUE(panel.Started());
        const auto deadline = Clock::now() + kPatience;
        while (panel.Running() && Clock::now() < deadline &&
               panel.Output().find("pelmar.drives: no meter answered") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Time for the box to open; the panel must still be there, waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(panel.Running()) << panel.Output();
        ASSERT_NE(panel.Output().find("pelmar.drives: no meter answered"), std::string::npos)
            << panel.Output();
        panel.Stop();
        const auto stopped = Clock::now();
        ASSERT_TRUE(panel.WaitForEnd(stopped + kPatience)) << "SIGTERM left the box standing";
        EXPECT_LE(panel.EndedAt() - stopped, kEndWithin);
        EXPECT_EQ(panel.ExitStatus(), 3) << panel.Output();
        EXPECT_TRUE(panel.LeftBehind().empty()) << ::testing::PrintToString(panel.LeftBehind());
        std::cout << "stop with a box open: \"Прибор не найден\" closed, ended "
                  << std::chrono::duration<double>(panel.EndedAt() - stopped).count()
                  << " s after SIGTERM" << std::endl;
    }
    EXPECT_TRUE(Contents(empty).empty());
    rmdir(empty);
}

}  // namespace
