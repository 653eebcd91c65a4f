// The topics a station publishes under PREFIX/<serial>/ and their payloads, and the retained
// configurations of Home Assistant's MQTT discovery.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "device/meter_identity.h"
#include "history/sample.h"

namespace pelmar::publish {

// A station is known by its meter.
using StationIdentity = MeterIdentity;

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

// One good poll: {"time","seq","mode","quantity","value","unit","unit_text","threshold",
// "alarm","background"}; "unit" is the mode's base unit in ASCII ("uSv/h"), "unit_text" the
// panel's own ("мкЗв/ч"); quantity and units are empty for a mode outside the table.
std::string StatePayload(const history::Sample& sample, std::uint64_t seq);

// {"kind","kind_name","serial","made","firmware"}; made as an ISO date, the meter's two-digit
// year taken as 20YY.
std::string IdentityPayload(const StationIdentity& identity);

// Seconds without a state after which Home Assistant shows every entity as unavailable: a
// meter that stops answering stops the states, while the station stays "online".
inline constexpr int kExpireAfterSeconds = 30;

// The retained configurations that make the station a Home Assistant device: one sensor per
// quantity, each with its fixed unit, taking the states of its own mode only, and the alarm
// as a binary sensor. First comes the removal (an empty retained payload) of the single
// "reading" sensor of earlier versions, whose unit followed the mode. `version` is pelmar's,
// for the configs' origin.
std::vector<Message> DiscoveryMessages(const std::string& prefix, const StationIdentity& identity,
                                       const std::string& version);

// The base unit's text of a mode as the panel shows it; empty outside the mode table.
std::string ModeUnit(int mode);

}  // namespace pelmar::publish
