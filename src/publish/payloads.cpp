// The payloads are flat JSON objects with fixed keys, so a dashboard or a database can take
// them without knowing the meter.
#include "publish/payloads.h"

#include <cstdio>

#include "device/sample_fields.h"
#include "history/sample_fields.h"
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

// The state's spelling of each kind of field.
struct JsonFormat {
    std::string Time(std::chrono::system_clock::time_point t) const {
        return JsonString(IsoUtcMillis(t));
    }
    std::string Whole(long long n) const { return std::to_string(n); }
    std::string Number(double x) const { return JsonNumber(x); }
    std::string Text(const char* s) const { return JsonString(s); }
    std::string Flag(bool b) const { return b ? "true" : "false"; }
};

// A discovery config's template reading one key of the state.
std::string ValueOf(FieldId id) {
    return std::string("value_json.") + FieldName(id);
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
    config.payload = "{\"name\":" + JsonString(quantity.name) +
                     ",\"unique_id\":" + JsonString(node + "_" + quantity.key) +
                     ",\"unit_of_measurement\":" + JsonString(quantity.entityUnit) +
                     ",\"state_class\":" + JsonString(quantity.stateClass) +
                     ",\"suggested_display_precision\":" + std::to_string(quantity.precision) +
                     ",\"value_template\":" +
                     JsonString("{{ " + ValueOf(FieldId::Value) + " if " + ValueOf(FieldId::Mode) +
                                " == " + std::to_string(quantity.mode) + " else '' }}") +
                     common + "}";
    config.retain = true;
    return config;
}

}  // namespace

std::string StationTopic(const std::string& prefix, unsigned serial, const char* leaf) {
    return prefix + "/" + std::to_string(serial) + "/" + leaf;
}

std::string ModeUnit(int mode) {
    return BaseUnitOf(mode);
}

std::string StatePayload(const history::Sample& sample, std::uint64_t seq) {
    // The meter's serial and kind are not among the keys: the topic and the identity say them.
    const MeterIdentity none;
    const Quantity* quantity = QuantityOf(sample.mode);
    std::string json;
    for (const SampleField& field : kSampleFields) {
        if (!field.inState) continue;
        json += json.empty() ? "{" : ",";
        const std::string written =
            history::Written(history::ValueOf(field.id, sample, none), JsonFormat{});
        if (field.id == FieldId::Unit) {
            // A program reads the ASCII spelling; the panel's own text stays beside it.
            json += JsonString(field.name) + ":" +
                    JsonString(quantity != nullptr ? quantity->unit : "") +
                    ",\"unit_text\":" + written;
            continue;
        }
        json += JsonString(field.name) + ":" + written;
        // The message's own number follows its time, so a gap shows at a glance.
        if (field.id == FieldId::Time) json += ",\"seq\":" + std::to_string(seq);
        if (field.id == FieldId::Mode) {
            json += ",\"quantity\":" + JsonString(quantity != nullptr ? quantity->key : "");
        }
    }
    return json + "}";
}

std::string IdentityPayload(const StationIdentity& identity) {
    // The meter counts its year of manufacture from 2000 in two digits.
    const unsigned year = static_cast<unsigned>(identity.madeYear) +
                          (identity.madeYear >= 0 && identity.madeYear < 100 ? 2000U : 0U);
    // Room for the widest case: three unsigned numbers of ten digits, two hyphens and the
    // terminator take 33 characters.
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
                    "\"value_template\":\"{{ 'ON' if " +
                    ValueOf(FieldId::Alarm) + " else 'OFF' }}\"" + common + "}";
    alarm.retain = true;
    messages.push_back(std::move(alarm));
    return messages;
}

}  // namespace pelmar::publish
