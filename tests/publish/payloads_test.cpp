// The payloads as a subscriber reads them: fixed keys, locale-free numbers, UTC times.
#include "publish/payloads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "publish/json_text.h"

namespace pelmar::publish {
namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

// Builds payloads, topics and their parts from fixed inputs and compares them with literal text,
// so a changed key, key order or number format shows up as a failed test. The small formatters for
// time, strings, numbers and units are checked first, then the state, identity and discovery
// messages. Times enter as milliseconds since the epoch through one helper, and one sample station
// serves both the identity and the discovery tests.
system_clock::time_point At(long long millisSinceEpoch) {
    return system_clock::time_point(milliseconds(millisSinceEpoch));
}

struct TimeCase {
    long long millis;
    const char* text;
};

// The row for -1 needs rounding down: it is second -1 plus 999 ms, giving 23:59:59.999 of the day
// before. Division that truncates towards zero would leave second 0 and a negative millisecond
// part.
TEST(IsoUtcMillis, WritesTheCivilDateInUtcWithMilliseconds) {
    const TimeCase cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {1798213278123LL, "2026-12-25T15:41:18.123Z"},
        {951782400000LL, "2000-02-29T00:00:00.000Z"},   // a leap day of a century year
        {4107542399999LL, "2100-02-28T23:59:59.999Z"},  // 2100 is no leap year
        {-1, "1969-12-31T23:59:59.999Z"},
    };
    for (const TimeCase& c : cases) EXPECT_EQ(IsoUtcMillis(At(c.millis)), c.text) << c.millis;
}

TEST(JsonText, EscapesQuotesBackslashesAndControlsAndKeepsUtf8) {
    EXPECT_EQ(JsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(JsonString(std::string("x\n\x01y", 4)), "\"x\\n\\u0001y\"");
    EXPECT_EQ(JsonString("мкЗв/ч"), "\"мкЗв/ч\"");
}

TEST(JsonText, NumbersIgnoreTheLocaleAndNonFiniteIsNull) {
    // setlocale gives null when this locale is not installed, and the checks then run under the
    // locale already in force. Where it is installed, its decimal separator is a comma, so a
    // formatter that follows the locale would write 0,12 and break the JSON.
    const char* previous = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
    EXPECT_EQ(JsonNumber(0.12), "0.12");
    EXPECT_EQ(JsonNumber(12345.5), "12345.5");
    EXPECT_EQ(JsonNumber(-3), "-3");
    // The locale belongs to the whole process, so it is put back for later tests. The checks above
    // are EXPECT, not ASSERT, so a failure there still reaches this line.
    if (previous != nullptr) std::setlocale(LC_NUMERIC, "C");
    // JSON has no literal for NaN or infinity.
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::infinity()), "null");
}

TEST(StatePayload, HoldsEveryFieldOfTheSampleWithTheModesBaseUnitInAsciiAndAsThePanelShowsIt) {
    history::Sample sample;
    sample.time = At(1798213278123LL);
    sample.mode = 1;
    sample.value = 0.14;
    sample.threshold = 0.3;
    sample.alarm = true;
    sample.background = 0.11;
    EXPECT_EQ(StatePayload(sample, 42),
              "{\"time\":\"2026-12-25T15:41:18.123Z\",\"seq\":42,\"mode\":1,"
              "\"quantity\":\"gamma_dose_rate\",\"value\":0.14,\"unit\":\"uSv/h\","
              "\"unit_text\":\"мкЗв/ч\",\"threshold\":0.3,\"alarm\":true,\"background\":0.11}");
}

struct UnitCase {
    int mode;
    const char* quantity;
    const char* unit;
};

// Modes outside the table, 9 and -1 here, keep both keys with empty strings, so a reader finds the
// same fields whatever the mode.
TEST(StatePayload, EachModeNamesItsQuantityAndAUnitAProgramCanRead) {
    const UnitCase cases[] = {
        {0, "count_rate", "CPM"},
        {1, "gamma_dose_rate", "uSv/h"},
        {2, "dose", "uSv"},
        {3, "alpha_flux", "1/(min*cm2)"},
        {4, "beta_flux", "1/(min*cm2)"},
        {9, "", ""},
        {-1, "", ""},
    };
    for (const UnitCase& c : cases) {
        history::Sample sample;
        sample.mode = c.mode;
        const std::string payload = StatePayload(sample, 1);
        // The closing quote is part of the search: without it "dose" would also accept a longer
        // name starting that way, and "uSv" would accept "uSv/h".
        EXPECT_NE(payload.find("\"quantity\":\"" + std::string(c.quantity) + "\""),
                  std::string::npos)
            << payload;
        EXPECT_NE(payload.find("\"unit\":\"" + std::string(c.unit) + "\""), std::string::npos)
            << payload;
        for (const char ch : std::string(c.unit)) {
            // Where char is signed, a byte of 0x80 or more is negative and would pass the
            // comparison; the cast prevents that.
            EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << c.unit;
        }
    }
}

TEST(ModeUnit, IsTheBaseUnitOfEachMode) {
    EXPECT_EQ(ModeUnit(0), "1/мин");
    EXPECT_EQ(ModeUnit(1), "мкЗв/ч");
    EXPECT_EQ(ModeUnit(2), "мкЗв");
    EXPECT_EQ(ModeUnit(3), "1/мин*см2");
    EXPECT_EQ(ModeUnit(4), "1/мин*см2");
    EXPECT_EQ(ModeUnit(-1), "");
}

// Year 21 with one-digit month and day must come out as 2021-03-09, which tests the century and
// the zero padding. The quote in the firmware tests escaping.
StationIdentity Identity() {
    StationIdentity identity;
    identity.kind = 6;
    identity.kindName = "KVELTA-6";
    identity.serial = 4321;
    identity.madeYear = 21;
    identity.madeMonth = 3;
    identity.madeDay = 9;
    identity.firmware = "3.1\"a";
    return identity;
}

TEST(IdentityPayload, HoldsKindSerialIsoDateAndEscapedFirmware) {
    EXPECT_EQ(IdentityPayload(Identity()),
              "{\"kind\":6,\"kind_name\":\"KVELTA-6\",\"serial\":4321,\"made\":\"2021-03-09\","
              "\"firmware\":\"3.1\\\"a\"}");
}

TEST(StationTopic, IsPrefixSerialLeafWithTheSerialUnsigned) {
    EXPECT_EQ(StationTopic("lab/roof", 4321, "state"), "lab/roof/4321/state");
    // Formatted as a signed number this serial would put -1 in the topic; with a 32-bit unsigned
    // it is 4294967295.
    EXPECT_EQ(StationTopic("p", static_cast<unsigned>(-1), "identity"), "p/4294967295/identity");
}

TEST(DiscoveryMessages, FiveQuantitiesAndTheAlarmAreRetainedConfigsOfOneDevice) {
    const std::vector<Message> messages = DiscoveryMessages("lab", Identity(), "0.1.0");
    const std::vector<std::string> topics = {
        "homeassistant/sensor/pelmar_4321/reading/config",
        "homeassistant/sensor/pelmar_4321/count_rate/config",
        "homeassistant/sensor/pelmar_4321/gamma_dose_rate/config",
        "homeassistant/sensor/pelmar_4321/dose/config",
        "homeassistant/sensor/pelmar_4321/alpha_flux/config",
        "homeassistant/sensor/pelmar_4321/beta_flux/config",
        "homeassistant/binary_sensor/pelmar_4321/alarm/config",
    };
    // Fatal on purpose: the loops and the fixed indexes below would read past the end of a shorter
    // list.
    ASSERT_EQ(messages.size(), topics.size());
    for (std::size_t i = 0; i < topics.size(); ++i) {
        EXPECT_EQ(messages[i].topic, topics[i]);
        EXPECT_TRUE(messages[i].retain) << topics[i];
    }
    // In MQTT an empty retained payload deletes the message the broker keeps for that topic. This
    // entry has no JSON, so the next loop starts at 1.
    EXPECT_EQ(messages[0].payload, "") << "the earlier single sensor is removed";
    for (std::size_t i = 1; i < messages.size(); ++i) {
        const std::string& p = messages[i].payload;
        EXPECT_NE(p.find("\"state_topic\":\"lab/4321/state\""), std::string::npos);
        EXPECT_NE(p.find("\"availability_topic\":\"lab/4321/availability\""), std::string::npos);
        EXPECT_NE(p.find("\"identifiers\":[\"pelmar_4321\"]"), std::string::npos);
        EXPECT_NE(p.find("\"serial_number\":\"4321\""), std::string::npos);
        EXPECT_NE(p.find("\"sw_version\":\"3.1\\\"a\""), std::string::npos) << p;
        EXPECT_NE(p.find("\"origin\":{\"name\":\"pelmar\",\"sw_version\":\"0.1.0\"}"),
                  std::string::npos);
        EXPECT_NE(p.find("\"expire_after\":30"), std::string::npos);
    }
    EXPECT_NE(messages[2].payload.find("\"unit_of_measurement\":\"µSv/h\""), std::string::npos);
    // Every sensor reads the same state topic, so its template must pick out its own mode; gamma
    // dose rate is mode 1.
    EXPECT_NE(messages[2].payload.find("value_json.mode == 1 else"), std::string::npos);
    EXPECT_NE(messages[3].payload.find("\"state_class\":\"total_increasing\""), std::string::npos);
    EXPECT_NE(messages[6].payload.find("value_json.alarm"), std::string::npos);
}

}  // namespace
}  // namespace pelmar::publish
