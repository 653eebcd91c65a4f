// Where a station publishes: mqtt://[USER@]HOST[:PORT][,HOST[:PORT]...]/PREFIX, or mqtts://
// for TLS; several hosts are the nodes of one cluster, tried in turn.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pelmar::publish {

constexpr int kMqttPort = 1883;
constexpr int kMqttsPort = 8883;

// The most brokers one URL may name: a cluster has a few nodes, not dozens.
constexpr std::size_t kMostBrokers = 16;

struct BrokerHost {
    std::string host;  // a name, an IPv4 address, or an IPv6 address without its brackets
    int port = kMqttPort;
};

struct BrokerUrl {
    bool tls = false;
    std::string user;                 // empty: no user name is sent; the same for every broker
    std::vector<BrokerHost> brokers;  // one or more, each named once, in the order given
    std::string prefix;               // one or more topic levels, no wildcard, no empty level
};

// The URL read, or `problem` set to what is wrong with it. The problem never repeats the text
// after the user name, which might be a password typed where it does not belong.
struct BrokerUrlResult {
    BrokerUrl url;
    std::string problem;  // empty when the URL is good
};

BrokerUrlResult ParseBrokerUrl(std::string_view text);

// "mqtt://host:port,host2:port/prefix" (with the user name, never a password), for messages.
std::string BrokerUrlText(const BrokerUrl& url);
// The same for the one broker of the list at `index`: "mqtt://host2:port/prefix".
std::string BrokerUrlText(const BrokerUrl& url, std::size_t index);

}  // namespace pelmar::publish
