// The discovery configurations held against the fields Home Assistant documents for its MQTT
// sensor and binary_sensor, over a run that visits every mode and reconnects between them: a
// change that Home Assistant would refuse, or that would change an entity's unit, fails here.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "publish/publisher.h"
#include "support/json_value.h"

namespace pelmar::publish {
namespace {

using testing::JsonValue;
using testing::ParseJson;
using Type = JsonValue::Type;

// What a field must hold, as the integration's documentation gives it.
enum class Field { String, PositiveInt, NonNegativeInt, Bool, Object, StringList };

// Pairs a key with the kind of value it must hold. The tables below are grouped by where a key may
// appear, and CheckFields is given the groups that apply to one object.
struct FieldRule {
    const char* key;
    Field kind;
};

// The documented keys of both platforms that a station might use; any other key is a typo
// Home Assistant would refuse the whole config for.
const FieldRule kCommonFields[] = {
    {"name", Field::String},
    {"unique_id", Field::String},
    {"object_id", Field::String},
    {"state_topic", Field::String},
    {"value_template", Field::String},
    {"availability_topic", Field::String},
    {"payload_available", Field::String},
    {"payload_not_available", Field::String},
    {"expire_after", Field::PositiveInt},
    {"force_update", Field::Bool},
    {"enabled_by_default", Field::Bool},
    {"qos", Field::NonNegativeInt},
    {"icon", Field::String},
    {"entity_category", Field::String},
    {"device_class", Field::String},
    {"json_attributes_topic", Field::String},
    {"json_attributes_template", Field::String},
    {"device", Field::Object},
    {"origin", Field::Object},
};
// Keys for the sensor component alone. They are kept out of the common list so that, say, a
// state_class on a binary_sensor is reported as undocumented.
const FieldRule kSensorFields[] = {
    {"unit_of_measurement", Field::String},
    {"state_class", Field::String},
    {"suggested_display_precision", Field::NonNegativeInt},
    {"last_reset_value_template", Field::String},
};
// Keys for the binary_sensor component alone; on a sensor they are reported.
const FieldRule kBinarySensorFields[] = {
    {"payload_on", Field::String},
    {"payload_off", Field::String},
    {"off_delay", Field::PositiveInt},
};
// Keys allowed inside the nested device object, which CheckFields does not enter by itself: the
// test makes a second call for it. The same holds for the origin keys.
const FieldRule kDeviceFields[] = {
    {"identifiers", Field::StringList},   {"name", Field::String},
    {"manufacturer", Field::String},      {"model", Field::String},
    {"model_id", Field::String},          {"serial_number", Field::String},
    {"sw_version", Field::String},        {"hw_version", Field::String},
    {"suggested_area", Field::String},    {"via_device", Field::String},
    {"configuration_url", Field::String},
};
const FieldRule kOriginFields[] = {
    {"name", Field::String},
    {"sw_version", Field::String},
    {"support_url", Field::String},
};

// The right type is not enough for this field: the string must also be one of these values, which
// the test checks separately from CheckFields.
const std::set<std::string> kStateClasses = {"measurement", "total", "total_increasing"};
const std::set<std::string> kBinarySensorClasses = {"battery",
                                                    "battery_charging",
                                                    "carbon_monoxide",
                                                    "cold",
                                                    "connectivity",
                                                    "door",
                                                    "garage_door",
                                                    "gas",
                                                    "heat",
                                                    "light",
                                                    "lock",
                                                    "moisture",
                                                    "motion",
                                                    "moving",
                                                    "occupancy",
                                                    "opening",
                                                    "plug",
                                                    "power",
                                                    "presence",
                                                    "problem",
                                                    "running",
                                                    "safety",
                                                    "smoke",
                                                    "sound",
                                                    "tamper",
                                                    "update",
                                                    "vibration",
                                                    "window"};

// Tells whether a parsed value fits a rule. Numbers must be integral as well as in range, so 0
// passes as NonNegativeInt but not as PositiveInt, and 2.5 passes as neither.
bool Holds(const JsonValue& value, Field kind) {
    switch (kind) {
        case Field::String:
            return value.type == Type::String;
        case Field::PositiveInt:
            return value.type == Type::Number && value.integral && value.number > 0;
        case Field::NonNegativeInt:
            return value.type == Type::Number && value.integral && value.number >= 0;
        case Field::Bool:
            return value.type == Type::Bool;
        case Field::Object:
            return value.type == Type::Object;
        case Field::StringList:
            // An empty array is refused too: a device without a single identifier could not be
            // told from another.
            if (value.type != Type::Array || value.items.empty()) return false;
            for (const JsonValue& item : value.items) {
                if (item.type != Type::String) return false;
            }
            return true;
    }
    // Reached just for a value outside the enum, as each enumerator returns above; the function
    // still needs a result on this path.
    return false;
}

// Every member known to one of the rule lists, and holding what it must; the problems found.
template <typename... Lists>
std::vector<std::string> CheckFields(const JsonValue& object, const std::string& where,
                                     const Lists&... lists) {
    // The lists are merged into one map first, so a member may match a rule from whichever list
    // was passed. If two lists held the same key, the later one would win.
    std::map<std::string, Field> rules;
    (..., [&rules](const auto& list) {
        for (const FieldRule& rule : list) rules[rule.key] = rule.kind;
    }(lists));
    std::vector<std::string> problems;
    // Walks the members the object has, not the rules, so a missing field is no problem here.
    // Required fields are checked by the test itself.
    for (const auto& [key, value] : object.members) {
        const auto rule = rules.find(key);
        if (rule == rules.end()) {
            problems.push_back(where + ": '" + key + "' is no documented field");
        } else if (!Holds(value, rule->second)) {
            problems.push_back(where + ": '" + key + "' holds the wrong type");
        }
    }
    return problems;
}

// Plain ASCII ranges, so the answer does not depend on the locale and bytes of a multi-byte
// character are refused.
bool IsIdChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// <prefix>/<component>/<node_id>/<object_id>/config, the ids of [a-zA-Z0-9_-].
bool IsDiscoveryTopic(const std::string& topic, std::string& component) {
    // Starts with one empty level and opens another at each slash, so four slashes give five
    // levels and a doubled slash leaves an empty one, which the id check below refuses.
    std::vector<std::string> levels(1);
    for (const char c : topic) {
        if (c == '/') {
            levels.emplace_back();
        } else {
            levels.back() += c;
        }
    }
    // For example homeassistant/sensor/a/b/config passes and yields the component sensor. The
    // station's own topics, such as site/roof/4321/state, fail here, which is how configs are told
    // from other messages.
    if (levels.size() != 5 || levels[0] != "homeassistant" || levels[4] != "config") return false;
    for (const std::string* id : {&levels[2], &levels[3]}) {
        if (id->empty()) return false;
        for (const char c : *id) {
            if (!IsIdChar(c)) return false;
        }
    }
    // Set on success alone: after a false result the caller's string is as it was. The component's
    // value is not judged here; the test reports one it does not know.
    component = levels[1];
    return true;
}

// Stands in for the broker connection: it accepts each message, numbers them from 1 and keeps them
// in order. It reports nothing back to the publisher, neither a connection nor a delivery, so the
// run has to play those events itself.
class ScriptedTransport : public MqttTransport {
public:
    // Starting does not connect; the run calls OnConnected when it wants the connection up.
    void Start(const std::string&, const Message&) override {}
    bool Publish(const Message& message, int& id) override {
        id = ++lastId;
        handed.push_back(message);
        return true;
    }
    int lastId = 0;
    std::vector<Message> handed;
};

class SilentLog : public PublishLog {
public:
    void Line(const std::string&) override {}
};

// A station with discovery on that goes through every mode, gamma to beta and back, losing
// and regaining the broker in each; every message it hands over, in order.
std::vector<Message> RunThroughEveryMode() {
    // The transport and the log are declared before the publisher, so they are destroyed after it
    // and stay valid for as long as it lives.
    ScriptedTransport transport;
    SilentLog log;
    PublisherOptions options;
    options.prefix = "site/roof";
    options.discovery = true;
    options.version = "0.1.0";
    // No delivery is confirmed in this run, so messages in flight only add up. The limit is set
    // far above what the run produces, to keep it from holding messages back.
    options.maxInFlight = 1000000;
    Publisher publisher(
        options,
        [] {
            StationIdentity identity;
            identity.kind = 6;
            identity.kindName = "KVELTA-6";
            identity.serial = 4321;
            identity.firmware = "3.1a";
            return identity;
        },
        transport, log);
    // The transport starts, and so connects, only after the first sample.
    const int modes[] = {1, 0, 2, 3, 4, 1, 2, 0};
    // Eight steps, each with three samples and one connection. Modes 0, 1 and 2 come up twice, so
    // the run also returns to a mode after others. The expected counts of 8 and 24 in the tests
    // below come from here and must change with this list.
    for (const int mode : modes) {
        for (int i = 0; i < 3; ++i) {
            history::Sample sample;
            sample.mode = mode;
            // Gives each sample of a step its own value: mode 2 sends 20, 21 and 22.
            sample.value = 10.0 * mode + i;
            publisher.OnSample(sample);
            // Connecting after the step's first sample means that this sample arrives while the
            // broker is away, at the start and again after each loss.
            if (i == 0) publisher.OnConnected();
        }
        publisher.OnConnectionLost();
    }
    return transport.handed;
}

struct Config {
    std::string component;
    JsonValue body;
};

// Picks the discovery configs out of a run and parses them, in the order they were handed over.
// The checks inside are non-fatal, so one bad message does not hide the ones after it.
std::vector<Config> ConfigsOf(const std::vector<Message>& messages) {
    std::vector<Config> configs;
    for (const Message& m : messages) {
        std::string component;
        if (!IsDiscoveryTopic(m.topic, component)) continue;
        EXPECT_TRUE(m.retain) << m.topic << ": Home Assistant finds a config at its start";
        // In MQTT an empty retained message clears the topic, so there is no JSON to parse. The
        // retain flag is checked before this, because a removal needs it as well.
        if (m.payload.empty()) continue;  // a removal
        std::string problem;
        Config config{component, ParseJson(m.payload, problem)};
        EXPECT_EQ(problem, "") << m.topic << ": " << m.payload;
        configs.push_back(std::move(config));
    }
    return configs;
}

// Gives null both for a missing member and for one that is not a string. The pointer leads into
// the object passed in, so it is good only while that object lives unchanged.
const std::string* StringMember(const JsonValue& object, const char* key) {
    const JsonValue* member = object.Member(key);
    return member != nullptr && member->type == Type::String ? &member->text : nullptr;
}

TEST(HomeAssistantDiscovery, EveryConfigHoldsOnlyDocumentedFieldsOfTheRightType) {
    const std::vector<Config> configs = ConfigsOf(RunThroughEveryMode());
    ASSERT_FALSE(configs.empty());
    for (const Config& config : configs) {
        // The id serves to name the config in the messages, with a fallback so that a config
        // without one can still be reported.
        const std::string id = StringMember(config.body, "unique_id") != nullptr
                                   ? *StringMember(config.body, "unique_id")
                                   : "(no unique_id)";
        // Problems are gathered and reported together at the end, so a single failure lists all
        // that was found in the config.
        std::vector<std::string> problems;
        if (config.component == "sensor") {
            problems = CheckFields(config.body, id, kCommonFields, kSensorFields);
        } else if (config.component == "binary_sensor") {
            problems = CheckFields(config.body, id, kCommonFields, kBinarySensorFields);
        } else {
            problems.push_back(id + ": component '" + config.component + "'");
        }
        // These must be present in both components. CheckFields has already looked at their types,
        // so presence is enough here.
        for (const char* required : {"state_topic", "unique_id", "name", "expire_after",
                                     "availability_topic", "device", "origin"}) {
            if (config.body.Member(required) == nullptr) {
                problems.push_back(id + ": no '" + required + "'");
            }
        }
        // A missing device was reported just above, so it is skipped here rather than reported
        // twice. The origin is handled the same way.
        if (const JsonValue* device = config.body.Member("device"); device != nullptr) {
            for (const std::string& p : CheckFields(*device, id + " device", kDeviceFields)) {
                problems.push_back(p);
            }
            for (const char* required :
                 {"identifiers", "name", "model", "serial_number", "sw_version"}) {
                if (device->Member(required) == nullptr) {
                    problems.push_back(id + ": the device has no '" + required + "'");
                }
            }
        }
        if (const JsonValue* origin = config.body.Member("origin"); origin != nullptr) {
            for (const std::string& p : CheckFields(*origin, id + " origin", kOriginFields)) {
                problems.push_back(p);
            }
            const std::string* name = StringMember(*origin, "name");
            if (name == nullptr || *name != "pelmar")
                problems.push_back(id + ": origin not pelmar");
        }
        // A config without a state_class passes, as the alarm has none; a value outside the set
        // does not.
        if (const std::string* stateClass = StringMember(config.body, "state_class");
            stateClass != nullptr && kStateClasses.count(*stateClass) == 0) {
            problems.push_back(id + ": state_class '" + *stateClass + "'");
        }
        if (config.component == "binary_sensor") {
            const std::string* deviceClass = StringMember(config.body, "device_class");
            if (deviceClass != nullptr && kBinarySensorClasses.count(*deviceClass) == 0) {
                problems.push_back(id + ": device_class '" + *deviceClass + "'");
            }
        }
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    }
}

// What each entity must be for its statistics to mean one thing over the years.
struct Entity {
    const char* uniqueId;
    const char* component;
    const char* unit;  // nullptr: none
    const char* stateClass;
};

// The 4321 in each id is the serial that the run's identity gives. Home Assistant keeps long-term
// statistics by unit and state class, so an edit to a row here stands for a break in users'
// recorded history. Only the dose accumulates, hence total_increasing; the other sensors are
// momentary readings.
const Entity kEntities[] = {
    {"pelmar_4321_count_rate", "sensor", "CPM", "measurement"},
    {"pelmar_4321_gamma_dose_rate", "sensor", "µSv/h", "measurement"},
    {"pelmar_4321_dose", "sensor", "µSv", "total_increasing"},
    {"pelmar_4321_alpha_flux", "sensor", "1/(min·cm²)", "measurement"},
    {"pelmar_4321_beta_flux", "sensor", "1/(min·cm²)", "measurement"},
    {"pelmar_4321_alarm", "binary_sensor", nullptr, nullptr},
};

TEST(HomeAssistantDiscovery, EachEntityKeepsOneUnitAndStateClassThroughEveryMode) {
    const std::vector<Config> configs = ConfigsOf(RunThroughEveryMode());
    std::map<std::string, std::set<std::string>> units;
    std::map<std::string, std::set<std::string>> classes;
    std::map<std::string, int> published;
    for (const Config& config : configs) {
        const std::string* id = StringMember(config.body, "unique_id");
        ASSERT_NE(id, nullptr);
        ++published[*id];
        const std::string* unit = StringMember(config.body, "unit_of_measurement");
        // Sets keep each distinct value seen over the run. If one config said CPM and a later one
        // for the same id said µSv/h, the set would hold two values and fail the comparison with a
        // single one below.
        units[*id].insert(unit != nullptr ? *unit : "(none)");
        const std::string* stateClass = StringMember(config.body, "state_class");
        classes[*id].insert(stateClass != nullptr ? *stateClass : "(none)");
    }
    // The size must be read before the loop: looking up a missing id with [] adds it to the map
    // with a count of 0. This check catches an entity too many, the loop one that is absent or
    // renamed.
    EXPECT_EQ(published.size(), std::size(kEntities)) << "one entity per quantity and the alarm";
    for (const Entity& entity : kEntities) {
        SCOPED_TRACE(entity.uniqueId);
        // Each entity is announced again on each of the eight connects, whatever mode the station
        // is in at that moment.
        EXPECT_EQ(published[entity.uniqueId], 8) << "published at each of the run's connects";
        EXPECT_EQ(units[entity.uniqueId],
                  std::set<std::string>{entity.unit != nullptr ? entity.unit : "(none)"});
        EXPECT_EQ(
            classes[entity.uniqueId],
            std::set<std::string>{entity.stateClass != nullptr ? entity.stateClass : "(none)"});
    }
}

TEST(HomeAssistantDiscovery, EveryStateNamesTheQuantityOfAnEntityThatTakesItsMode) {
    const std::vector<Message> messages = RunThroughEveryMode();
    std::map<std::string, std::string> templates;
    for (const Config& config : ConfigsOf(messages)) {
        // An entity is announced many times, and the last template seen stays in the map.
        templates[*StringMember(config.body, "unique_id")] =
            *StringMember(config.body, "value_template");
    }
    int states = 0;
    for (const Message& m : messages) {
        if (m.topic != "site/roof/4321/state") continue;
        ++states;
        std::string problem;
        const JsonValue state = ParseJson(m.payload, problem);
        ASSERT_EQ(problem, "") << m.payload;
        const std::string* quantity = StringMember(state, "quantity");
        ASSERT_NE(quantity, nullptr) << m.payload;
        // The quantity in a state is the tail of an entity's id: a state with quantity dose
        // belongs to pelmar_4321_dose. Renaming one without the other fails here.
        const auto entity = templates.find("pelmar_4321_" + *quantity);
        ASSERT_NE(entity, templates.end()) << m.payload;
        const std::string selects =
            "value_json.mode == " + std::to_string(static_cast<int>(state.Member("mode")->number));
        // The space after the number ends it, so a search for mode 1 would not match a template
        // that names mode 10. Templates therefore have to keep this exact spacing around the
        // comparison.
        EXPECT_NE(entity->second.find(selects + " "), std::string::npos)
            << entity->first << " does not take the states of its own mode: " << entity->second;
        for (const auto& [other, text] : templates) {
            // A second sensor naming the same mode would record a reading in the wrong unit. The
            // alarm is exempt because it is not a quantity tied to one mode.
            if (other != entity->first && other != "pelmar_4321_alarm") {
                EXPECT_EQ(text.find(selects + " "), std::string::npos) << other << " takes it too";
            }
        }
    }
    // Eight steps of three samples: the samples taken while the broker was away must come out as
    // states too, not just those sent while connected. It also keeps the test from passing on a
    // run with no states at all.
    EXPECT_EQ(states, 24);
}

struct JsonCase {
    const char* text;
    bool good;
};

// The tests above rely on this reader to notice bad payloads, so it is tested for strictness
// itself. A repeated key matters most: a lenient reader would keep one of the two values and hide
// the other from the field checks.
TEST(JsonReader, TakesJsonAndRefusesWhatIsNot) {
    const JsonCase cases[] = {
        {R"({"a":[1,2.5,-3e2,true,false,null,"x\"y"]})", true},
        {R"({"a":1,"a":2})", false},
        {R"({"a":01})", false},
        {R"({"a":1} x)", false},
        {R"({"a":"unterminated})", false},
        {R"({"a":1,})", false},
        {"", false},
    };
    for (const JsonCase& c : cases) {
        std::string problem;
        // The parsed value is dropped, since an empty problem is what marks success.
        ParseJson(c.text, problem);
        EXPECT_EQ(problem.empty(), c.good) << c.text << ": " << problem;
    }
}

}  // namespace
}  // namespace pelmar::publish
