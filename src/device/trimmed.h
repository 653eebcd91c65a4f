// Blanks around an operator's entry, as the C library's isspace sees them in the C locale.
#pragma once

#include <string_view>

namespace pelmar {

// " ", and "\t", "\n", "\v", "\f", "\r", which lie together.
constexpr bool IsBlank(char c) {
    return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t';
}

constexpr std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace pelmar
