// The faults the stand-in plays: each falls on exactly the transfer it was asked for, and
// every other transfer is a plain one.
#include "fault_plan.h"

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace metersim {
namespace {

// One poll as the panel makes it: the poll command, the meter's acting on it, the read.
ReadAnswer Poll(FaultPlan& plan) {
    if (plan.OnWrite().error == 0) plan.OnPoll();
    return plan.OnRead();
}

bool Plain(const ReadAnswer& a) {
    return a.error == 0 && a.bytes == kBlockSize && a.stallSeconds == 0 && !a.goAway &&
           a.played.empty();
}

TEST(FaultPlan, PlaysEachReadFaultOnItsReadAndOnNoOther) {
    struct Case {
        const char* name;
        FaultConfig config;
        int error;
        std::size_t bytes;
        double stall;
    };
    auto with = [](auto set) {
        FaultConfig c;
        set(c);
        return c;
    };
    const Case cases[] = {
        {"EIO", with([](FaultConfig& c) { c.failReadAt = 3; }), EIO, kBlockSize, 0},
        {"empty", with([](FaultConfig& c) { c.emptyReadAt = 3; }), 0, 0, 0},
        {"short", with([](FaultConfig& c) { c.shortReadAt = 3, c.shortReadBytes = 37; }), 0, 37, 0},
        {"stall", with([](FaultConfig& c) { c.stallReadAt = 3, c.stallSeconds = 2.5; }), 0,
         kBlockSize, 2.5},
        // Two faults on one read: the reader gets the harder one, after the wait.
        {"stall then EIO",
         with([](FaultConfig& c) { c.stallReadAt = 3, c.stallSeconds = 1, c.failReadAt = 3; }), EIO,
         kBlockSize, 1},
        {"EIO over empty", with([](FaultConfig& c) { c.emptyReadAt = 3, c.failReadAt = 3; }), EIO,
         kBlockSize, 0},
    };
    for (const Case& c : cases) {
        FaultPlan plan(c.config);
        for (int read = 1; read <= 6; ++read) {
            const ReadAnswer a = plan.OnRead();
            if (read != 3) {
                EXPECT_TRUE(Plain(a)) << c.name << ", read " << read << ": " << a.played;
                continue;
            }
            EXPECT_EQ(a.error, c.error) << c.name;
            EXPECT_EQ(a.bytes, c.bytes) << c.name;
            EXPECT_EQ(a.stallSeconds, c.stall) << c.name;
            EXPECT_FALSE(a.goAway) << c.name;
            EXPECT_NE(a.played.find("read 3 of DATA.TXT"), std::string::npos) << a.played;
        }
    }
}

TEST(FaultPlan, FailsOnlyTheNthBlockWritten) {
    FaultConfig config;
    config.failWriteAt = 2;
    FaultPlan plan(config);
    std::vector<int> errors;
    for (int i = 0; i < 4; ++i) errors.push_back(plan.OnWrite().error);
    EXPECT_EQ(errors, (std::vector<int>{0, EIO, 0, 0}));
}

TEST(FaultPlan, GoesAwayWithTheAnswerToTheNthPollOnly) {
    FaultConfig config;
    config.vanishAfterPolls = 3;
    FaultPlan plan(config);
    // Reads without a poll command (a person looking at the file) do not count as polls.
    EXPECT_TRUE(Plain(plan.OnRead()));
    EXPECT_TRUE(Plain(Poll(plan)));
    EXPECT_TRUE(Plain(Poll(plan)));
    const ReadAnswer third = Poll(plan);
    EXPECT_TRUE(third.goAway);
    EXPECT_EQ(third.error, 0) << "the Nth poll itself is answered";
    EXPECT_EQ(third.bytes, kBlockSize);
    EXPECT_FALSE(Poll(plan).goAway) << "it goes away once";
}

TEST(FaultPlan, APollWhoseCommandFailedIsNoPoll) {
    FaultConfig config;
    config.failWriteAt = 2;
    config.vanishAfterPolls = 2;
    FaultPlan plan(config);
    EXPECT_FALSE(Poll(plan).goAway);
    EXPECT_FALSE(Poll(plan).goAway) << "its command never reached the meter";
    EXPECT_TRUE(Poll(plan).goAway);
}

TEST(FaultPlan, PlaysNothingUnlessAsked) {
    FaultPlan plan{FaultConfig{}};
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(plan.OnWrite().error, 0);
        plan.OnPoll();
        ASSERT_TRUE(Plain(plan.OnRead()));
    }
}

}  // namespace
}  // namespace metersim
