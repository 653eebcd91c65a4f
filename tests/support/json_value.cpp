// Recursive descent over RFC 8259; enough for payloads of a few kilobytes.
#include "support/json_value.h"

#include <charconv>
#include <cstdlib>

namespace pelmar::testing {

namespace {

// Parses JSON text in a single forward pass, with the offset m_at shared by all the methods. Each
// grammar method starts where its caller left the offset and moves it past what it takes. Value
// picks the branch by the first character, and Object and Array call back into Value one level
// deeper. A false result means Fail has already filled `problem`, so callers just pass it up.
// ParseJson makes one Reader per text and hands out either the finished value or the problem.
class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    bool Document(JsonValue& value) {
        if (!Value(value, 0)) return false;
        Space();
        return m_at == m_text.size() || Fail("text after the value");
    }
    std::string problem;

private:
    // Returns false so that a caller can report and leave in one statement. The offset is where
    // reading stands at the call, which may be past the culprit: "01" is reported at offset 2,
    // after its digits.
    bool Fail(const std::string& what) {
        if (problem.empty()) problem = what + " at offset " + std::to_string(m_at);
        return false;
    }
    void Space() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' ||
                                        m_text[m_at] == '\n' || m_text[m_at] == '\r')) {
            ++m_at;
        }
    }
    bool Word(std::string_view word) {
        // substr stops at the end of the text, so a cut-off "tr" compares unequal instead of
        // reading beyond it. Letters that follow the word are left for the caller: "nullx" passes
        // here and Document then finds text after the value at offset 4.
        if (m_text.substr(m_at, word.size()) != word) return Fail("a bad literal");
        m_at += word.size();
        return true;
    }
    bool Value(JsonValue& value, int depth) {
        // Bounds the recursion, and so the stack. The outermost value has depth 0, so 65 arrays
        // inside one another are read and a value inside the 65th is refused.
        if (depth > 64) return Fail("nesting too deep");
        Space();
        if (m_at >= m_text.size()) return Fail("the text ended");
        const char c = m_text[m_at];
        if (c == '{') return Object(value, depth);
        if (c == '[') return Array(value, depth);
        if (c == '"') {
            value.type = JsonValue::Type::String;
            return String(value.text);
        }
        if (c == 't' || c == 'f') {
            value.type = JsonValue::Type::Bool;
            value.boolean = c == 't';
            return Word(c == 't' ? "true" : "false");
        }
        // Nothing is stored for null: the callers pass a newly made JsonValue, whose type is Null
        // already.
        if (c == 'n') return Word("null");
        // Takes all other characters too, so a stray one is reported by Number: in "[1,]" the
        // bracket after the comma gives "a value expected at offset 3".
        return Number(value);
    }
    enum class After { Comma, Close, Bad };
    // What follows an item of an object or array: another item, its end, or nothing JSON.
    After Separator(char close) {
        Space();
        if (m_at < m_text.size() && (m_text[m_at] == ',' || m_text[m_at] == close)) {
            // Consumes the comma or the closing character, so the caller goes on right behind it.
            return m_text[m_at++] == ',' ? After::Comma : After::Close;
        }
        Fail(std::string("',' or '") + close + "' expected");
        return After::Bad;
    }
    // Past the opening character; true when the closing one follows at once.
    bool Empty(JsonValue& value, JsonValue::Type type, char close) {
        value.type = type;
        ++m_at;
        Space();
        // The offset moves past the closing character only if it is there; otherwise it stays on
        // the first item, with the white space already skipped.
        return m_at < m_text.size() && m_text[m_at] == close && (++m_at, true);
    }
    bool Object(JsonValue& value, int depth) {
        if (Empty(value, JsonValue::Type::Object, '}')) return true;
        for (;;) {
            Space();
            std::string key;
            if (m_at >= m_text.size() || m_text[m_at] != '"') return Fail("a key expected");
            if (!String(key)) return false;
            // Has to come before members[key] below, which would hand back the existing entry and
            // let the second value write into it.
            if (value.members.count(key) != 0) return Fail("the key '" + key + "' twice");
            Space();
            if (m_at >= m_text.size() || m_text[m_at] != ':') return Fail("':' expected");
            ++m_at;
            if (!Value(value.members[key], depth + 1)) return false;
            const After after = Separator('}');
            // Bad comes out as false here, with the problem set by Separator. After a comma the
            // loop insists on another key, so {"a":1,} fails at offset 7.
            if (after != After::Comma) return after == After::Close;
        }
    }
    bool Array(JsonValue& value, int depth) {
        if (Empty(value, JsonValue::Type::Array, ']')) return true;
        for (;;) {
            value.items.emplace_back();
            // The reference to the new item holds during the call, because the recursion adds only
            // to that item's own lists and never to this one.
            if (!Value(value.items.back(), depth + 1)) return false;
            const After after = Separator(']');
            if (after != After::Comma) return after == After::Close;
        }
    }
    // Expects the offset on the opening quote, which both callers have checked, and appends to
    // `out`, which they pass in empty.
    bool String(std::string& out) {
        ++m_at;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"') return true;
            // Where char is signed, bytes from 0x80 up are negative; without the cast they would
            // count as control characters and UTF-8 text would be refused.
            if (static_cast<unsigned char>(c) < 0x20)
                return Fail("a control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the very last character ends up as an unterminated string.
            if (m_at >= m_text.size()) break;
            const char e = m_text[m_at++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    if (m_at + 4 > m_text.size()) return Fail("a short \\u escape");
                    const std::string hex(m_text.substr(m_at, 4));
                    char* end = nullptr;
                    const long code = std::strtol(hex.c_str(), &end, 16);
                    if (end != hex.c_str() + 4) return Fail("a bad \\u escape");
                    m_at += 4;
                    // The payloads escape control characters only: one byte each.
                    if (code >= 0x80) return Fail("a \\u escape past ASCII");
                    out += static_cast<char>(code);
                    break;
                }
                default:
                    return Fail("a bad escape");
            }
        }
        return Fail("an unterminated string");
    }
    bool Number(JsonValue& value) {
        // Kept at the minus sign, so that the conversion at the end reads sign and digits
        // together.
        const std::size_t start = m_at;
        if (m_at < m_text.size() && m_text[m_at] == '-') ++m_at;
        auto digits = [this] {
            const std::size_t from = m_at;
            while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') ++m_at;
            return m_at - from;
        };
        const std::size_t intStart = m_at;
        const std::size_t intDigits = digits();
        if (intDigits == 0) return Fail("a value expected");
        // "0", "-0" and "0.5" pass, "01" and "-01" do not. The conversion below would accept the
        // extra zero, so it has to be caught here.
        if (intDigits > 1 && m_text[intStart] == '0') return Fail("a leading zero");
        value.integral = true;
        if (m_at < m_text.size() && m_text[m_at] == '.') {
            ++m_at;
            // Goes by the spelling, not the value: 1.0 and 1e3 are whole numbers but do not count
            // as integral.
            value.integral = false;
            if (digits() == 0) return Fail("digits expected after '.'");
        }
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
            ++m_at;
            value.integral = false;
            if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-')) ++m_at;
            if (digits() == 0) return Fail("digits expected in the exponent");
        }
        value.type = JsonValue::Type::Number;
        // Not strtod: the tests run under a decimal-comma locale too.
        const std::from_chars_result read =
            std::from_chars(m_text.data() + start, m_text.data() + m_at, value.number);
        // The scan above has settled the form, so what can still fail is the size, as with 1e999.
        return read.ec == std::errc() || Fail("a number out of range");
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

}  // namespace

JsonValue ParseJson(std::string_view text, std::string& problem) {
    Reader reader(text);
    JsonValue value;
    if (!reader.Document(value)) {
        problem = reader.problem;
        // Drops what was read before the failure. The caller gets a Null value, the same as for
        // the text "null", so only `problem` tells the two apart; it is cleared on success for
        // that reason.
        return JsonValue{};
    }
    problem.clear();
    return value;
}

}  // namespace pelmar::testing
