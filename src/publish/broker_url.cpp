// The broker URL is read strictly: a station that silently publishes somewhere else than its
// operator wrote, or under a topic with a wildcard, is worse than one that refuses to start.
#include "publish/broker_url.h"

#include <cctype>

#include "publish/payloads.h"
#include "publish/topic_text.h"

namespace pelmar::publish {

namespace {

// substr clamps the count to the text's length, so a text shorter than head compares unequal
// instead of being read past its end.
bool StartsWith(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

// The cast comes first because isalnum is undefined for a negative char, which a UTF-8 byte can
// be. ':' stays out, and HostText relies on that to tell an IPv6 address from a name.
bool IsHostChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) != 0 || c == '.' || c == '-' || c == '_';
}

// Printable ASCII without the space and without the URL's own separators, since UrlText writes the
// name back unescaped. The '@' matters for "a@b@host", where the split at the last '@' leaves
// "a@b" as the user.
bool IsUserChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f && c != ':' && c != '@' && c != '/';
}

// Port digits, 1..65535; 0 when they are not that.
int ParsePort(std::string_view digits) {
    // At most five digits keep the sum at 99999 or below, so it cannot overflow. Leading zeros
    // count towards the five: "00080" is 80, "000080" is refused.
    if (digits.empty() || digits.size() > 5) return 0;
    int port = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return 0;
        port = port * 10 + (c - '0');
    }
    return port <= 65535 ? port : 0;
}

std::string CheckPrefix(std::string_view prefix) {
    if (prefix.empty()) return "the topic prefix after the host is missing (mqtt://HOST/PREFIX)";
    if (prefix.front() == '$') return "a topic prefix may not begin with '$', the broker's own";
    if (prefix.size() > kTopicPrefixMax) {
        return "the topic prefix is longer than MQTT's topics allow (at most " +
               std::to_string(kTopicPrefixMax) + " bytes)";
    }
    // A non-empty answer is the rest of a sentence, which the words put in front of it complete.
    if (std::string problem = TopicTextProblem(prefix); !problem.empty()) {
        return "the topic prefix " + problem;
    }
    std::size_t levelStart = 0;
    // The loop runs one step past the last character, so the end closes a level just as a '/'
    // does. In "a//b" the first '/' sets levelStart to 2 and the second is found at 2: an empty
    // level. In "a/" the end itself is at levelStart. The test for the end stands first, and the
    // continue below skips the rest, so prefix[i] is not read at i == size.
    for (std::size_t i = 0; i <= prefix.size(); ++i) {
        if (i == prefix.size() || prefix[i] == '/') {
            if (i == levelStart)
                return "the topic prefix has an empty level ('//' or a '/' at an end)";
            levelStart = i + 1;
            continue;
        }
        if (prefix[i] == '+' || prefix[i] == '#') {
            return "the topic prefix may not hold the wildcards '+' or '#'";
        }
        // ParseBrokerUrl hands over everything after the first '/', so a query would otherwise
        // become part of the topic.
        if (prefix[i] == '?') return "the URL may not have a query ('?')";
    }
    return {};
}

// One HOST[:PORT] or [V6][:PORT], the scheme's port where none is given. The problem, or
// empty.
std::string ParseHost(std::string_view authority, int defaultPort, BrokerHost& broker) {
    std::string_view portText;
    // Kept apart from portText so that "host:" with nothing after the colon is refused, not given
    // the default port.
    bool hasPort = false;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return "the IPv6 address has no closing ']'";
        // For "[::1]:1884" close is 4, the host becomes "::1" and what follows is ":1884". "[]"
        // gives an empty host, refused below together with the other form's.
        broker.host = std::string(authority.substr(1, close - 1));
        for (const char c : broker.host) {
            if (std::isxdigit(static_cast<unsigned char>(c)) == 0 && c != ':' && c != '.') {
                return "the IPv6 address in brackets is not one";
            }
        }
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return "only ':PORT' may follow the IPv6 address";
            portText = after.substr(1);
            hasPort = true;
        }
    } else {
        // The first colon ends the host, so "h:1:2" leaves "1:2" as the port, which ParsePort
        // refuses. An IPv6 address therefore needs its brackets.
        const std::size_t colon = authority.find(':');
        broker.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            portText = authority.substr(colon + 1);
            hasPort = true;
        }
        for (const char c : broker.host) {
            if (!IsHostChar(c)) return "the host name holds a character not allowed there";
        }
    }
    if (broker.host.empty()) return "the broker URL names no host";
    broker.port = defaultPort;
    if (hasPort) {
        broker.port = ParsePort(portText);
        if (broker.port == 0) return "the port is not a number from 1 to 65535";
    }
    return {};
}

// HOST[:PORT],HOST[:PORT]...: each entry as one host, none empty, none twice.
std::string ParseBrokerList(std::string_view list, int defaultPort,
                            std::vector<BrokerHost>& brokers) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        // Without a further comma the count is npos - start, still far beyond the text, and substr
        // cuts it to the end. After a trailing comma start equals the list's size, which substr
        // accepts, and the entry is empty.
        const std::string_view entry = list.substr(start, comma - start);
        const std::string which = "broker " + std::to_string(brokers.size() + 1) + " of the list";
        if (entry.empty()) {
            return "the broker list has an empty entry (',,' or a ',' at an end): "
                   "mqtt://HOST1[:PORT],HOST2[:PORT]/PREFIX";
        }
        // Tested before the entry is read, so the seventeenth is refused whatever it holds.
        if (brokers.size() == kMostBrokers) {
            return "the broker list names more than " + std::to_string(kMostBrokers) + " brokers";
        }
        BrokerHost broker;
        const std::string problem = ParseHost(entry, defaultPort, broker);
        if (!problem.empty()) return std::string(which).append(": ").append(problem);
        for (const BrokerHost& earlier : brokers) {
            if (earlier.host == broker.host && earlier.port == broker.port) {
                return which + " repeats an earlier one";
            }
        }
        brokers.push_back(std::move(broker));
        if (comma == std::string_view::npos) return {};
        start = comma + 1;
    }
}

}  // namespace

BrokerUrlResult ParseBrokerUrl(std::string_view text) {
    BrokerUrlResult result;
    BrokerUrl& url = result.url;
    // A refused result keeps what was read up to then, perhaps some of the brokers, so callers
    // must look at problem before using url.
    auto refuse = [&result](std::string problem) {
        result.problem = std::move(problem);
        return result;
    };
    std::string_view rest;
    if (StartsWith(text, "mqtt://")) {
        rest = text.substr(7);
    } else if (StartsWith(text, "mqtts://")) {
        url.tls = true;
        rest = text.substr(8);
    } else {
        return refuse("the broker URL must begin with mqtt:// or mqtts://");
    }

    // The first '/' ends the hosts; later ones separate levels of the prefix. With no '/' the
    // prefix is empty, which CheckPrefix refuses.
    const std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    const std::string_view prefix =
        slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);

    // The last '@', so that a password holding one, as in "joe:p@ss@h1", stays whole in the user
    // part and meets the password refusal below.
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        const std::string_view user = authority.substr(0, at);
        // "h1,user@h2": the '@' belongs to a broker of the list, not to the URL.
        if (user.find(',') != std::string_view::npos) {
            return refuse(
                "the user name goes once, before the first broker: "
                "mqtt://USER@HOST1,HOST2/PREFIX");
        }
        // Only after the comma test: in "h1:1883,joe@h2" the ':' introduces a port, and talk of a
        // password would mislead.
        if (user.find(':') != std::string_view::npos) {
            return refuse(
                "the broker URL may not hold a password: give it in PELMAR_MQTT_PASSWORD or "
                "--password-file");
        }
        if (user.empty()) return refuse("the user name before '@' is empty");
        for (const char c : user) {
            if (!IsUserChar(c)) return refuse("the user name holds a character not allowed there");
        }
        url.user = std::string(user);
        authority = authority.substr(at + 1);
    }

    // One broker keeps the messages it always had; a list's name the broker at fault.
    const int defaultPort = url.tls ? kMqttsPort : kMqttPort;
    std::string problem;
    if (authority.find(',') == std::string_view::npos) {
        url.brokers.emplace_back();
        problem = ParseHost(authority, defaultPort, url.brokers.back());
    } else {
        problem = ParseBrokerList(authority, defaultPort, url.brokers);
    }
    if (!problem.empty()) return refuse(std::move(problem));

    problem = CheckPrefix(prefix);
    if (!problem.empty()) return refuse(std::move(problem));
    url.prefix = std::string(prefix);
    return result;
}

namespace {

// The port is written even when it is the scheme's default, and the brackets ParseHost took off
// are put back: "::1" with 1883 becomes "[::1]:1883".
std::string HostText(const BrokerHost& broker) {
    const bool v6 = broker.host.find(':') != std::string::npos;
    return (v6 ? "[" + broker.host + "]" : broker.host) + ":" + std::to_string(broker.port);
}

std::string UrlText(const BrokerUrl& url, const std::string& hosts) {
    std::string text = url.tls ? "mqtts://" : "mqtt://";
    if (!url.user.empty()) text += url.user + "@";
    return text + hosts + "/" + url.prefix;
}

}  // namespace

std::string BrokerUrlText(const BrokerUrl& url) {
    std::string hosts;
    for (const BrokerHost& broker : url.brokers) {
        hosts += (hosts.empty() ? "" : ",") + HostText(broker);
    }
    return UrlText(url, hosts);
}

std::string BrokerUrlText(const BrokerUrl& url, std::size_t index) {
    return UrlText(url, index < url.brokers.size() ? HostText(url.brokers[index]) : "");
}

}  // namespace pelmar::publish
