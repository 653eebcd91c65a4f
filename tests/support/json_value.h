// A strict JSON reader for the tests that hold published payloads against what their readers
// expect: the whole text is one value, every object key at most once.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelmar::testing {

struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    bool integral = false;  // a number written without fraction or exponent
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    const JsonValue* Member(const std::string& key) const {
        const auto it = members.find(key);
        return it == members.end() ? nullptr : &it->second;
    }
};

// The value of `text`, or `problem` set to where it stopped being JSON.
JsonValue ParseJson(std::string_view text, std::string& problem);

}  // namespace pelmar::testing
