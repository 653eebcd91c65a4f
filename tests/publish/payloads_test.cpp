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

// Pins the exact text that goes out over MQTT: times, JSON strings and numbers first, then the
// state, identity and discovery messages built from them. At() turns epoch milliseconds into the
// time points these need, and Identity() gives the station that the identity and discovery tests
// share. State and identity payloads are compared as whole strings, so key order and spacing count
// too; the longer discovery payloads are only searched for the parts that matter.
system_clock::time_point At(long long millisSinceEpoch) {
    return system_clock::time_point(milliseconds(millisSinceEpoch));
}

struct TimeCase {
    long long millis;
    const char* text;
};

TEST(IsoUtcMillis, WritesTheCivilDateInUtcWithMilliseconds) {
    const TimeCase cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {1798213278123LL, "2026-12-25T15:41:18.123Z"},
        {951782400000LL, "2000-02-29T00:00:00.000Z"},   // a leap day of a century year
        {4107542399999LL, "2100-02-28T23:59:59.999Z"},  // 2100 is no leap year
        {-1, "1969-12-31T23:59:59.999Z"},
    };
    // The -1 case needs rounding down: one millisecond before the epoch is second -1 plus 999 ms.
    // Division that truncates toward zero would give second 0 and a negative millisecond part.
    for (const TimeCase& c : cases) EXPECT_EQ(IsoUtcMillis(At(c.millis)), c.text) << c.millis;
}

TEST(JsonText, EscapesQuotesBackslashesAndControlsAndKeepsUtf8) {
    EXPECT_EQ(JsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(JsonString(std::string("x\n\x01y", 4)), "\"x\\n\\u0001y\"");
    EXPECT_EQ(JsonString("мкЗв/ч"), "\"мкЗв/ч\"");
}

TEST(JsonText, NumbersIgnoreTheLocaleAndNonFiniteIsNull) {
    // The Russian locale has a decimal comma, so a printf-style conversion would write 0,12 and
    // break the JSON. Where the locale is not installed, setlocale returns null and changes
    // nothing, so there is nothing to put back below.
    const char* previous = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
    EXPECT_EQ(JsonNumber(0.12), "0.12");
    EXPECT_EQ(JsonNumber(12345.5), "12345.5");
    EXPECT_EQ(JsonNumber(-3), "-3");
    if (previous != nullptr) std::setlocale(LC_NUMERIC, "C");
    // JSON has no literal for NaN or infinity; null keeps the payload parseable.
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::infinity()), "null");
}

TEST(StatePayload, HoldsEveryFieldOfTheSampleWithTheModesBaseUnit) {
    history::Sample sample;
    sample.time = At(1798213278123LL);
    sample.mode = 1;
    sample.value = 0.14;
    sample.threshold = 0.3;
    sample.alarm = true;
    sample.background = 0.11;
    EXPECT_EQ(StatePayload(sample, 42),
              "{\"time\":\"2026-12-25T15:41:18.123Z\",\"seq\":42,\"mode\":1,\"value\":0.14,"
              "\"unit\":\"мкЗв/ч\",\"threshold\":0.3,\"alarm\":true,\"background\":0.11}");
}

TEST(StatePayload, AModeOutsideTheTableHasAnEmptyUnit) {
    history::Sample sample;
    sample.mode = 9;
    // The key stays in the payload with an empty string, so a subscriber finds the same fields
    // whatever the mode.
    EXPECT_NE(StatePayload(sample, 1).find("\"unit\":\"\""), std::string::npos);
}

TEST(ModeUnit, IsTheBaseUnitOfEachMode) {
    EXPECT_EQ(ModeUnit(0), "1/мин");
    EXPECT_EQ(ModeUnit(1), "мкЗв/ч");
    EXPECT_EQ(ModeUnit(2), "мкЗв");
    EXPECT_EQ(ModeUnit(3), "1/мин*см2");
    EXPECT_EQ(ModeUnit(4), "1/мин*см2");
    // A number below the table is handled like one above it: an empty text, no read outside the
    // table.
    EXPECT_EQ(ModeUnit(-1), "");
}

StationIdentity Identity() {
    StationIdentity identity;
    identity.kind = 6;
    identity.kindName = "KVELTA-6";
    identity.serial = 4321;
    identity.madeYear = 21;
    identity.madeMonth = 3;
    identity.madeDay = 9;
    // The quote inside is there to make the identity payload escape it.
    identity.firmware = "3.1\"a";
    return identity;
}

// The two-digit year 21 becomes 2021, and month 3 and day 9 are padded to 03 and 09, as an ISO
// date needs.
TEST(IdentityPayload, HoldsKindSerialIsoDateAndEscapedFirmware) {
    EXPECT_EQ(IdentityPayload(Identity()),
              "{\"kind\":6,\"kind_name\":\"KVELTA-6\",\"serial\":4321,\"made\":\"2021-03-09\","
              "\"firmware\":\"3.1\\\"a\"}");
}

TEST(StationTopic, IsPrefixSerialLeafWithTheSerialUnsigned) {
    EXPECT_EQ(StationTopic("lab/roof", 4321, "state"), "lab/roof/4321/state");
    // With a 32-bit unsigned, -1 becomes 4294967295; printed as a signed number it would put "-1"
    // into the topic.
    EXPECT_EQ(StationTopic("p", static_cast<unsigned>(-1), "identity"), "p/4294967295/identity");
}

// Home Assistant reads these configs from the broker. Retained, they also reach a subscriber that
// connects later, and the shared identifier pelmar_4321 joins both entities into one device.
TEST(DiscoveryMessages, ReadingAndAlarmAreRetainedConfigsOfOneDevice) {
    const std::vector<Message> messages = DiscoveryMessages("lab", Identity(), 2);
    ASSERT_EQ(messages.size(), 2U);
    EXPECT_EQ(messages[0].topic, "homeassistant/sensor/pelmar_4321/reading/config");
    EXPECT_EQ(messages[1].topic, "homeassistant/binary_sensor/pelmar_4321/alarm/config");
    for (const Message& m : messages) {
        EXPECT_TRUE(m.retain);
        EXPECT_NE(m.payload.find("\"state_topic\":\"lab/4321/state\""), std::string::npos);
        EXPECT_NE(m.payload.find("\"availability_topic\":\"lab/4321/availability\""),
                  std::string::npos);
        EXPECT_NE(m.payload.find("\"identifiers\":[\"pelmar_4321\"]"), std::string::npos);
    }
    // Mode 2 was asked for, so the unit is that of the dose. The closing quote in the search text
    // keeps "мкЗв/ч" from matching.
    EXPECT_NE(messages[0].payload.find("\"unit_of_measurement\":\"мкЗв\""), std::string::npos);
    EXPECT_NE(messages[1].payload.find("value_json.alarm"), std::string::npos);
}

}  // namespace
}  // namespace pelmar::publish
