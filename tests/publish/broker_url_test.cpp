// The broker URL: what a station is told to publish to, and every way of getting it wrong.
#include "publish/broker_url.h"

#include <gtest/gtest.h>

#include <string>

#include "publish/payloads.h"

namespace pelmar::publish {
namespace {

// One URL that must parse, with the parts it must give. The prefix is what follows the slash after
// the host, without that slash, and an empty user means that the URL named none. The name becomes
// part of the test's name, so it has to be unique and made of letters, digits and underscores.
struct GoodUrl {
    const char* name;
    const char* text;
    bool tls;
    const char* user;
    const char* host;
    int port;
    const char* prefix;
};

class GoodBrokerUrl : public ::testing::TestWithParam<GoodUrl> {};

TEST_P(GoodBrokerUrl, IsReadIntoItsParts) {
    const GoodUrl& c = GetParam();
    const BrokerUrlResult result = ParseBrokerUrl(c.text);
    // Fatal on purpose: after a refusal the parts below would mean nothing.
    ASSERT_EQ(result.problem, "");
    EXPECT_EQ(result.url.tls, c.tls);
    EXPECT_EQ(result.url.user, c.user);
    // The size is asserted before brokers[0] is read, since indexing an empty vector is undefined
    // behaviour.
    ASSERT_EQ(result.url.brokers.size(), 1U);
    EXPECT_EQ(result.url.brokers[0].host, c.host);
    EXPECT_EQ(result.url.brokers[0].port, c.port);
    EXPECT_EQ(result.url.prefix, c.prefix);
}

// Without a port the scheme decides: 1883 for mqtt, 8883 for mqtts. An IPv6 host loses its
// brackets, so [::1]:8884 gives host ::1 and port 8884. The last_plane bytes encode U+10FFFD, the
// highest code point that is not a non-character, which puts an accepted neighbour beside the
// refused ones in the bad cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodBrokerUrl,
    ::testing::Values(GoodUrl{"plain_default_port", "mqtt://broker/site", false, "", "broker", 1883,
                              "site"},
                      GoodUrl{"tls_default_port", "mqtts://broker.lab.example/site", true, "",
                              "broker.lab.example", 8883, "site"},
                      GoodUrl{"user_and_port", "mqtt://station7@10.0.0.2:1884/lab/roof", false,
                              "station7", "10.0.0.2", 1884, "lab/roof"},
                      GoodUrl{"ipv6_with_port", "mqtts://[::1]:8884/p", true, "", "::1", 8884, "p"},
                      GoodUrl{"highest_port", "mqtt://h:65535/p", false, "", "h", 65535, "p"},
                      GoodUrl{"cyrillic_prefix", "mqtt://h/склад", false, "", "h", 1883, "склад"},
                      GoodUrl{"four_byte_utf8", "mqtt://h/a\xf0\x9f\x98\x80", false, "", "h", 1883,
                              "a\xf0\x9f\x98\x80"},
                      GoodUrl{"last_plane", "mqtt://h/\xf4\x8f\xbf\xbd", false, "", "h", 1883,
                              "\xf4\x8f\xbf\xbd"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// One URL that must be refused. The third field is a fragment of the expected message, so the
// wording around it can change without breaking the case.
struct BadUrl {
    const char* name;
    const char* text;
    const char* problemHas;
};

class BadBrokerUrl : public ::testing::TestWithParam<BadUrl> {};

TEST_P(BadBrokerUrl, IsRefusedWithOneClearLine) {
    const BadUrl& c = GetParam();
    const BrokerUrlResult result = ParseBrokerUrl(c.text);
    // An accepted URL fails here too: its problem is empty, and no fragment is found in an empty
    // string.
    EXPECT_NE(result.problem.find(c.problemHas), std::string::npos) << result.problem;
    EXPECT_EQ(result.problem.find('\n'), std::string::npos);
}

// Several cases sit one step past a limit: port 65536, a list of 17 brokers, and f4 90 80 80,
// which would be U+110000. The bytes c2 85 are valid UTF-8 for U+0085, so that case must be
// refused as a control character and not as bad encoding. In list_repeated the third entry, a,
// takes the default port 1883 and so equals the first, a:1883; the message counts entries from 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBrokerUrl,
    ::testing::Values(
        BadUrl{"other_scheme", "http://h/p", "mqtt:// or mqtts://"},
        BadUrl{"no_scheme", "h/p", "mqtt:// or mqtts://"},
        BadUrl{"no_host", "mqtt:///p", "no host"},
        BadUrl{"no_host_with_user", "mqtt://u@:1883/p", "no host"},
        BadUrl{"no_prefix", "mqtt://h", "prefix after the host is missing"},
        BadUrl{"empty_prefix", "mqtt://h/", "prefix after the host is missing"},
        BadUrl{"trailing_slash", "mqtt://h/a/", "empty level"},
        BadUrl{"double_slash", "mqtt://h/a//b", "empty level"},
        BadUrl{"plus_wildcard", "mqtt://h/a/+", "wildcards"},
        BadUrl{"hash_wildcard", "mqtt://h/a#", "wildcards"},
        BadUrl{"system_topic", "mqtt://h/$SYS", "'$'"}, BadUrl{"port_zero", "mqtt://h:0/p", "port"},
        BadUrl{"port_too_big", "mqtt://h:65536/p", "port"},
        BadUrl{"port_letters", "mqtt://h:http/p", "port"},
        BadUrl{"port_empty", "mqtt://h:/p", "port"},
        BadUrl{"host_space", "mqtt://a b/p", "host name"},
        BadUrl{"unclosed_ipv6", "mqtt://[::1/p", "closing ']'"},
        BadUrl{"empty_user", "mqtt://@h/p", "user name"},
        BadUrl{"query", "mqtt://h/p?x=1", "query"},
        BadUrl{"control_in_prefix", "mqtt://h/a\tb", "control character"},
        BadUrl{"c1_control_in_prefix", "mqtt://h/a\xc2\x85", "control character"},
        BadUrl{"delete_in_prefix", "mqtt://h/a\x7f", "control character"},
        BadUrl{"latin1_byte", "mqtt://h/site\xff", "not UTF-8"},
        BadUrl{"stray_continuation", "mqtt://h/\x80site", "not UTF-8"},
        BadUrl{"cut_sequence", "mqtt://h/site\xd0", "not UTF-8"},
        BadUrl{"cut_before_slash", "mqtt://h/s\xe2\x82/x", "not UTF-8"},
        BadUrl{"overlong_nul", "mqtt://h/a\xc0\x80", "not UTF-8"},
        BadUrl{"overlong_slash", "mqtt://h/a\xe0\x80\xaf", "not UTF-8"},
        BadUrl{"surrogate", "mqtt://h/a\xed\xa0\x80", "not UTF-8"},
        BadUrl{"past_unicode", "mqtt://h/a\xf4\x90\x80\x80", "not UTF-8"},
        BadUrl{"five_byte_form", "mqtt://h/a\xf8\x88\x80\x80\x80", "not UTF-8"},
        BadUrl{"non_character_fffe", "mqtt://h/a\xef\xbf\xbe", "non-character"},
        BadUrl{"non_character_fdd0", "mqtt://h/a\xef\xb7\x90", "non-character"},
        BadUrl{"list_empty_entry", "mqtt://a,,b/p", "empty entry"},
        BadUrl{"list_trailing_comma", "mqtt://a,b,/p", "empty entry"},
        BadUrl{"list_leading_comma", "mqtt://,a/p", "empty entry"},
        BadUrl{"list_bad_port", "mqtt://a:1883,b:x/p", "broker 2 of the list: the port"},
        BadUrl{"list_empty_port", "mqtt://a,b:/p", "broker 2 of the list: the port"},
        BadUrl{"list_bad_host", "mqtt://a,b c/p", "broker 2 of the list: the host"},
        BadUrl{"list_no_host", "mqtt://a,:1884/p",
               "broker 2 of the list: the broker URL names no host"},
        BadUrl{"list_unclosed_ipv6", "mqtt://a,[::1/p", "broker 2 of the list: the IPv6"},
        BadUrl{"list_repeated", "mqtt://a:1883,b,a/p", "broker 3 of the list repeats"},
        BadUrl{"list_repeated_default_port", "mqtt://a,a:1883/p", "repeats"},
        BadUrl{"list_user_inside", "mqtt://a:1883,station@b/p", "user name goes once"},
        BadUrl{"list_too_long",
               "mqtt://a1,a2,a3,a4,a5,a6,a7,a8,a9,a10,a11,a12,a13,a14,a15,a16,a17/p",
               "more than 16"},
        BadUrl{"list_without_prefix", "mqtt://a,b", "prefix after the host is missing"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(BrokerUrlPrefix, NulIsRefusedWhereverTheTextComesFrom) {
    const std::string text("mqtt://h/a\0b", 12);
    EXPECT_NE(ParseBrokerUrl(text).problem.find("U+0000"), std::string::npos);
}

// Every topic the station builds stays within MQTT's 65535 bytes, with the largest serial.
TEST(BrokerUrlPrefix, IsAsLongAsTheLongestTopicAllowsAndNoLonger) {
    const std::string longest(kTopicPrefixMax, 'a');
    const BrokerUrlResult fits = ParseBrokerUrl("mqtt://h/" + longest);
    ASSERT_EQ(fits.problem, "");
    // The serial is the largest 32-bit value, ten digits long, so a real serial of that width
    // cannot make a topic longer than these.
    for (const char* leaf : {"state", "identity", "availability", "diagnostics"}) {
        EXPECT_LE(StationTopic(fits.url.prefix, 4294967295U, leaf).size(), kMqttTopicMax) << leaf;
    }
    // Of the four leaves, availability is the longest at 12 characters. With two slashes and the
    // ten digits it adds 24 bytes to the prefix. Equality, not just a bound, shows that the prefix
    // limit gives nothing away; a longer leaf added later would need a lower limit.
    EXPECT_EQ(StationTopic(fits.url.prefix, 4294967295U, "availability").size(), kMqttTopicMax);
    const BrokerUrlResult over = ParseBrokerUrl("mqtt://h/" + longest + "b");
    EXPECT_NE(over.problem.find("longer than MQTT"), std::string::npos) << over.problem;
    // Here the prefix alone is already past 65535 bytes, whatever the serial and leaf add.
    EXPECT_NE(ParseBrokerUrl("mqtt://h/" + std::string(70000, 'a')).problem, "");
}

// The user and the prefix belong to the whole list, while each broker has its own host and port. A
// port given for the first node does not carry over to the next: 8884 stays with node1.lab and the
// other two get 8883.
TEST(BrokerUrlList, NamesEachNodeInOrderWithTheSchemesPortWhereNoneIsGiven) {
    const BrokerUrlResult result =
        ParseBrokerUrl("mqtts://station@node1.lab:8884,[fd00::2],10.0.0.3/site/roof");
    ASSERT_EQ(result.problem, "");
    ASSERT_EQ(result.url.brokers.size(), 3U);
    EXPECT_EQ(result.url.brokers[0].host, "node1.lab");
    EXPECT_EQ(result.url.brokers[0].port, 8884);
    EXPECT_EQ(result.url.brokers[1].host, "fd00::2");
    EXPECT_EQ(result.url.brokers[1].port, 8883);
    EXPECT_EQ(result.url.brokers[2].host, "10.0.0.3");
    EXPECT_EQ(result.url.brokers[2].port, 8883);
    EXPECT_EQ(result.url.user, "station");
    EXPECT_EQ(result.url.prefix, "site/roof");
    // The text form writes out each port, even a default one, and puts the brackets back around an
    // IPv6 host.
    EXPECT_EQ(BrokerUrlText(result.url),
              "mqtts://station@node1.lab:8884,[fd00::2]:8883,10.0.0.3:8883/site/roof");
    // With an index, counted from 0, the text names just that broker and keeps the user and
    // prefix.
    EXPECT_EQ(BrokerUrlText(result.url, 1), "mqtts://station@[fd00::2]:8883/site/roof");
    EXPECT_EQ(ParseBrokerUrl("mqtt://a:1884,a:1885/p").url.brokers.size(), 2U)
        << "two nodes on one host are two brokers";
}

TEST(BrokerUrlList, APasswordInAListIsRefusedAndNeverRepeated) {
    // The comma inside the password is also the list separator, so a split on commas could cut the
    // password in two and quote a piece as a bad entry.
    const BrokerUrlResult result = ParseBrokerUrl("mqtt://station:pw,9x@a,b/p");
    EXPECT_NE(result.problem, "");
    EXPECT_EQ(result.problem.find("pw,9x"), std::string::npos) << result.problem;
}

TEST(BrokerUrlPassword, IsRefusedAndNeverRepeated) {
    const BrokerUrlResult result = ParseBrokerUrl("mqtt://station:s3cret-pw@h/p");
    // The refusal has to name the setting that takes the password, so that the reader knows where
    // it goes instead.
    EXPECT_NE(result.problem.find("PELMAR_MQTT_PASSWORD"), std::string::npos);
    EXPECT_EQ(result.problem.find("s3cret-pw"), std::string::npos);
}

TEST(BrokerUrlText, NamesUserHostPortAndPrefix) {
    // Parsing and writing back is not an exact round trip: a URL without a port comes back with
    // the scheme's default, here 8883.
    EXPECT_EQ(BrokerUrlText(ParseBrokerUrl("mqtts://u@h/a/b").url), "mqtts://u@h:8883/a/b");
    EXPECT_EQ(BrokerUrlText(ParseBrokerUrl("mqtt://[::1]/p").url), "mqtt://[::1]:1883/p");
}

}  // namespace
}  // namespace pelmar::publish
