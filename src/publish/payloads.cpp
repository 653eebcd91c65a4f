// The payloads are flat JSON objects with fixed keys, so a dashboard or a database can take
// them without knowing the meter.
#include "publish/payloads.h"

#include <cstdio>

#include "device/sample_fields.h"
#include "history/sample_fields.h"
#include "publish/json_text.h"

namespace pelmar::publish {

namespace {

constexpr const char* kDiscoveryPrefix = "homeassistant";

std::string DeviceBlock(const StationIdentity& identity) {
    const std::string serial = std::to_string(identity.serial);
    std::string name = identity.kindName.empty() ? std::string("pelmar") : identity.kindName;
    name += " " + serial;
    return "{\"identifiers\":[" + JsonString("pelmar_" + serial) +
           "],\"name\":" + JsonString(name) + ",\"model\":" + JsonString(identity.kindName) +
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
    std::string json;
    for (const SampleField& field : kSampleFields) {
        if (!field.inState) continue;
        json += (json.empty() ? "{" : ",") + JsonString(field.name) + ":" +
                history::Written(history::ValueOf(field.id, sample, none), JsonFormat{});
        // The message's own number follows its time, so a gap shows at a glance.
        if (field.id == FieldId::Time) json += ",\"seq\":" + std::to_string(seq);
    }
    return json + "}";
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
                                       int mode) {
    const std::string serial = std::to_string(identity.serial);
    const std::string node = "pelmar_" + serial;
    const std::string common =
        ",\"state_topic\":" + JsonString(StationTopic(prefix, identity.serial, "state")) +
        ",\"availability_topic\":" +
        JsonString(StationTopic(prefix, identity.serial, "availability")) +
        ",\"payload_available\":\"online\",\"payload_not_available\":\"offline\",\"device\":" +
        DeviceBlock(identity);

    Message reading;
    reading.topic = std::string(kDiscoveryPrefix) + "/sensor/" + node + "/reading/config";
    reading.payload = "{\"name\":\"Reading\",\"unique_id\":" + JsonString(node + "_reading") +
                      ",\"unit_of_measurement\":" + JsonString(ModeUnit(mode)) +
                      ",\"state_class\":\"measurement\","
                      "\"value_template\":\"{{ " +
                      ValueOf(FieldId::Value) + " }}\"" + common + "}";
    reading.retain = true;

    Message alarm;
    alarm.topic = std::string(kDiscoveryPrefix) + "/binary_sensor/" + node + "/alarm/config";
    alarm.payload = "{\"name\":\"Alarm\",\"unique_id\":" + JsonString(node + "_alarm") +
                    ",\"device_class\":\"safety\",\"payload_on\":\"ON\",\"payload_off\":\"OFF\","
                    "\"value_template\":\"{{ 'ON' if " +
                    ValueOf(FieldId::Alarm) + " else 'OFF' }}\"" + common + "}";
    alarm.retain = true;
    return {reading, alarm};
}

}  // namespace pelmar::publish
