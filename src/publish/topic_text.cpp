// The rules are those of libmosquitto's own check: a topic it would refuse to publish is one
// the station refuses to start with, rather than one that silently publishes nothing.
#include "publish/topic_text.h"

#include <cstdint>

namespace pelmar::publish {

namespace {

// The code point starting at `i`, which moves past it; false where the bytes are not UTF-8
// (a stray continuation byte, a short sequence, an overlong form, a surrogate, past U+10FFFF).
bool NextCodePoint(std::string_view text, std::size_t& i, char32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t lowest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        ++i;
        return true;
    }
    if ((lead & 0xe0) == 0xc0) {
        length = 2;
        codePoint = lead & 0x1f;
        lowest = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3;
        codePoint = lead & 0x0f;
        lowest = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4;
        codePoint = lead & 0x07;
        lowest = 0x10000;
    } else {
        return false;
    }
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xc0) != 0x80) return false;
        codePoint = (codePoint << 6) | (next & 0x3f);
    }
    i += length;
    if (codePoint < lowest || codePoint > 0x10ffff) return false;
    return codePoint < 0xd800 || codePoint > 0xdfff;
}

}  // namespace

std::string TopicTextProblem(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        if (!NextCodePoint(text, i, c)) return "is not UTF-8";
        if (c == 0) return "holds U+0000, which MQTT does not carry";
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) return "holds a control character";
        if ((c >= 0xfdd0 && c <= 0xfdef) || (c & 0xfffe) == 0xfffe) {
            return "holds a Unicode non-character";
        }
    }
    return {};
}

}  // namespace pelmar::publish
