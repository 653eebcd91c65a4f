// Which logging rules turn on the diagnostics topics, as Qt reads QT_LOGGING_RULES, and the
// log that tells only those topics to its sink.
#include "link/logging_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pelmar {
namespace {

// Rules are taken in order and the last one that matches a topic decides.
// "pelmar.*=true;pelmar.link=false" turns link on and then off again; with the two rules swapped,
// both topics end up on.
TEST(LinkLogRules, ReadAsQtReadsThem) {
    struct Case {
        const char* rules;
        bool drives;
        bool link;
    };
    // Rules are parted by ";" or a line break, and blanks around name and value are dropped. An
    // ".info" or ".debug" ending turns a topic on, ".warning" does not, and a value such as "yes"
    // leaves it off.
    const Case cases[] = {
        {"", false, false},
        {"pelmar.*=true", true, true},
        {"pelmar.drives=true", true, false},
        {"pelmar.link=true", false, true},
        {"*=true", true, true},
        {"pelmar.*=true;pelmar.link=false", true, false},
        {"pelmar.link=false\npelmar.*=true", true, true},
        {" pelmar.drives = true ", true, false},
        {"pelmar.drives.info=true", true, false},
        {"pelmar.drives.debug=true", true, false},
        {"pelmar.drives.warning=true", false, false},
        {"pelmar.drives=yes", false, false},
        {"pelmar.drive=true", false, false},
        {"pelmar.drivesx=true", false, false},
        {"qt.qpa.*=true", false, false},
        {"pelmar.drives", false, false},
        {"*.link=true", false, true},
        {"*drives*=true", true, false},
        {"*.drives.info=true;*=false", false, false},
        {"drives=true", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RulesEnable(c.rules, "pelmar.drives"), c.drives) << "'" << c.rules << "'";
        EXPECT_EQ(RulesEnable(c.rules, "pelmar.link"), c.link) << "'" << c.rules << "'";
    }
}

// Keeps the lines in the order they arrive, each with its topic, so that comparing the whole list
// also catches a line too many.
class RecordingSink final : public LogSink {
public:
    void Write(LogTopic topic, const std::string& line) override {
        lines.emplace_back(topic, line);
    }
    std::vector<std::pair<LogTopic, std::string>> lines;
};

TEST(RulesLinkLog, TellsTheTopicsTheRulesTurnOnAndNoOther) {
    // The log writes into this sink, so the sink is declared first and outlives it.
    RecordingSink sink;
    RulesLinkLog log("pelmar.*=true;pelmar.link=false", sink);
    EXPECT_TRUE(log.Enabled(LogTopic::Drives));
    EXPECT_FALSE(log.Enabled(LogTopic::Link));
    log.Say(LogTopic::Drives, "D: passed over");
    // Say is called without asking Enabled first: the log itself has to drop the line of a topic
    // that is off.
    log.Say(LogTopic::Link, "E:DATA.TXT does not open");
    const std::vector<std::pair<LogTopic, std::string>> told = {
        {LogTopic::Drives, "D: passed over"}};
    EXPECT_EQ(sink.lines, told);
}

TEST(RulesLinkLog, TopicsAreToldUnderTheirNames) {
    EXPECT_STREQ(TopicName(LogTopic::Drives), "pelmar.drives");
    EXPECT_STREQ(TopicName(LogTopic::Link), "pelmar.link");
    // Only the topic's name and ": " are put in front; the colon within the text stays as it is.
    EXPECT_EQ(TopicLine(LogTopic::Link, "Z: failed"), "pelmar.link: Z: failed");
}

}  // namespace
}  // namespace pelmar
