// The payloads are flat JSON objects with fixed keys, so a dashboard or a database can take
// them without knowing the meter.
#include "publish/payloads.h"

#include <cstdio>

#include "device/mode_table.h"
#include "publish/json_text.h"
#include "publish/quantities.h"

namespace pelmar::publish {

namespace {

constexpr const char* kDiscoveryPrefix = "homeassistant";

// The device as Home Assistant lists it. The meter's maker is named nowhere in the panel, so
// the device says what it is rather than who made it.
std::string DeviceBlock(const StationIdentity& identity) {
    const std::string serial = std::to_string(identity.serial);
    std::string name = identity.kindName.empty() ? std::string("pelmar") : identity.kindName;
    name += " " + serial;
    const std::string model =
        identity.kindName.empty() ? "kind " + std::to_string(identity.kind) : identity.kindName;
    return "{\"identifiers\":[" + JsonString("pelmar_" + serial) +
           "],\"name\":" + JsonString(name) + ",\"manufacturer\":\"Radiation meter\"" +
           ",\"model\":" + JsonString(model) + ",\"serial_number\":" + JsonString(serial) +
           ",\"sw_version\":" + JsonString(identity.firmware) + "}";
}

// What every entity of the station shares: where its states and availability come from, how
// long a state stays current, the device and the program that announced it.
std::string EntityCommon(const std::string& prefix, const StationIdentity& identity,
                         const std::string& version) {
    return ",\"state_topic\":" + JsonString(StationTopic(prefix, identity.serial, "state")) +
           ",\"expire_after\":" + std::to_string(kExpireAfterSeconds) + ",\"availability_topic\":" +
           JsonString(StationTopic(prefix, identity.serial, "availability")) +
           ",\"payload_available\":\"online\",\"payload_not_available\":\"offline\"" +
           ",\"device\":" + DeviceBlock(identity) +
           ",\"origin\":{\"name\":\"pelmar\",\"sw_version\":" + JsonString(version) + "}";
}

// A sensor of one quantity. States of another mode render empty, which Home Assistant ignores
// for a numeric sensor: the entity keeps its last value while the meter measures something
// else, and every state, of any mode, restarts its expiry.
Message QuantityConfig(const Quantity& quantity, const std::string& node,
                       const std::string& common) {
    Message config;
    config.topic =
        std::string(kDiscoveryPrefix) + "/sensor/" + node + "/" + quantity.key + "/config";
    config.payload =
        "{\"name\":" + JsonString(quantity.name) +
        ",\"unique_id\":" + JsonString(node + "_" + quantity.key) +
        ",\"unit_of_measurement\":" + JsonString(quantity.entityUnit) +
        ",\"state_class\":" + JsonString(quantity.stateClass) +
        ",\"suggested_display_precision\":" + std::to_string(quantity.precision) +
        ",\"value_template\":" +
        JsonString("{{ value_json.value if value_json.mode == " + std::to_string(quantity.mode) +
                   " else '' }}") +
        common + "}";
    config.retain = true;
    return config;
}

}  // namespace

std::string StationTopic(const std::string& prefix, unsigned serial, const char* leaf) {
    return prefix + "/" + std::to_string(serial) + "/" + leaf;
}

std::string ModeUnit(int mode) {
    const ModeRow* row = ModeRowOf(mode);
    return row != nullptr ? row->units.Base() : "";
}

std::string StatePayload(const history::Sample& sample, std::uint64_t seq) {
    const Quantity* quantity = QuantityOf(sample.mode);
    return "{\"time\":" + JsonString(IsoUtcMillis(sample.time)) +
           ",\"seq\":" + std::to_string(seq) + ",\"mode\":" + std::to_string(sample.mode) +
           ",\"quantity\":" + JsonString(quantity != nullptr ? quantity->key : "") +
           ",\"value\":" + JsonNumber(sample.value) +
           ",\"unit\":" + JsonString(quantity != nullptr ? quantity->unit : "") +
           ",\"unit_text\":" + JsonString(ModeUnit(sample.mode)) +
           ",\"threshold\":" + JsonNumber(sample.threshold) +
           ",\"alarm\":" + (sample.alarm ? "true" : "false") +
           ",\"background\":" + JsonNumber(sample.background) + "}";
}

std::string IdentityPayload(const StationIdentity& identity) {
    // The meter counts its year of manufacture from 2000 in two digits.
    const unsigned year = static_cast<unsigned>(identity.madeYear) +
                          (identity.madeYear >= 0 && identity.madeYear < 100 ? 2000U : 0U);
    char made[48];
    std::snprintf(made, sizeof made, "%04u-%02u-%02u", year,
                  static_cast<unsigned>(identity.madeMonth),
                  static_cast<unsigned>(identity.madeDay));
    return "{\"kind\":" + std::to_string(identity.kind) +
           ",\"kind_name\":" + JsonString(identity.kindName) +
           ",\"serial\":" + std::to_string(identity.serial) + ",\"made\":" + JsonString(made) +
           ",\"firmware\":" + JsonString(identity.firmware) + "}";
}

std::vector<Message> DiscoveryMessages(const std::string& prefix, const StationIdentity& identity,
                                       const std::string& version) {
    const std::string node = "pelmar_" + std::to_string(identity.serial);
    const std::string common = EntityCommon(prefix, identity, version);
    std::vector<Message> messages;
    // Earlier versions had one "reading" sensor whose unit followed the mode; an empty
    // retained config removes it from the broker and from Home Assistant.
    messages.push_back(
        Message{std::string(kDiscoveryPrefix) + "/sensor/" + node + "/reading/config", "", true});
    for (const Quantity& quantity : kQuantities) {
        messages.push_back(QuantityConfig(quantity, node, common));
    }

    Message alarm;
    alarm.topic = std::string(kDiscoveryPrefix) + "/binary_sensor/" + node + "/alarm/config";
    alarm.payload = "{\"name\":\"Alarm\",\"unique_id\":" + JsonString(node + "_alarm") +
                    ",\"device_class\":\"safety\",\"payload_on\":\"ON\",\"payload_off\":\"OFF\","
                    "\"value_template\":\"{{ 'ON' if value_json.alarm else 'OFF' }}\"" +
                    common + "}";
    alarm.retain = true;
    messages.push_back(std::move(alarm));
    return messages;
}

}  // namespace pelmar::publish
