// Where a station publishes: mqtt://[USER@]HOST[:PORT]/PREFIX, or mqtts:// for TLS.
#pragma once

#include <string>
#include <string_view>

namespace pelmar::publish {

constexpr int kMqttPort = 1883;
constexpr int kMqttsPort = 8883;

struct BrokerUrl {
    bool tls = false;
    std::string user;  // empty: no user name is sent
    std::string host;  // a name, an IPv4 address, or an IPv6 address without its brackets
    int port = kMqttPort;
    std::string prefix;  // one or more topic levels, no wildcard, no empty level
};

// The URL read, or `problem` set to what is wrong with it. The problem never repeats the text
// after the user name, which might be a password typed where it does not belong.
struct BrokerUrlResult {
    BrokerUrl url;
    std::string problem;  // empty when the URL is good
};

BrokerUrlResult ParseBrokerUrl(std::string_view text);

// "mqtt://host:port/prefix" (with the user name, never a password), for messages.
std::string BrokerUrlText(const BrokerUrl& url);

}  // namespace pelmar::publish
