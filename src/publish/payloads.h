// The topics a station publishes under PREFIX/<serial>/ and their payloads, and the retained
// configurations of Home Assistant's MQTT discovery.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "history/sample.h"
#include "publish/station_identity.h"

namespace pelmar::publish {

// One MQTT message; every one goes out at QoS 1.
struct Message {
    std::string topic;
    std::string payload;
    bool retain = false;
};

inline constexpr const char* kOnline = "online";
inline constexpr const char* kOffline = "offline";

// MQTT carries a topic of at most 65535 bytes. The longest a station builds past its prefix is
// "/<serial>/availability" with a ten-digit serial; the prefix may take the rest.
inline constexpr std::size_t kMqttTopicMax = 65535;
inline constexpr std::size_t kLongestTopicPastPrefix = 1 + 10 + 1 + 12;
inline constexpr std::size_t kTopicPrefixMax = kMqttTopicMax - kLongestTopicPastPrefix;

// PREFIX/<serial>/<leaf>, the serial as an unsigned decimal number.
std::string StationTopic(const std::string& prefix, unsigned serial, const char* leaf);

// One good poll: {"time","seq","mode","value","unit","threshold","alarm","background"}; the
// unit is the base unit of the sample's mode, empty for a mode the table does not know.
std::string StatePayload(const history::Sample& sample, std::uint64_t seq);

// {"kind","kind_name","serial","made","firmware"}; made as an ISO date, the meter's two-digit
// year taken as 20YY.
std::string IdentityPayload(const StationIdentity& identity);

// The retained configurations that make the station a Home Assistant device: the reading, in
// the unit of `mode`, and the alarm as a binary sensor. Published again when the mode changes,
// so the reading's unit follows the meter.
std::vector<Message> DiscoveryMessages(const std::string& prefix, const StationIdentity& identity,
                                       int mode);

// The base unit's text of a mode; empty outside the mode table.
std::string ModeUnit(int mode);

}  // namespace pelmar::publish
