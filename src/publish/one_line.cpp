// Texts arrive here from libmosquitto, OpenSSL and the broker; none of them is ours to trust.
#include "publish/one_line.h"

namespace pelmar::publish {

std::string OneLine(std::string_view text) {
    std::string out;
    bool pendingBreak = false;
    bool pendingSpace = false;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\r') {
            pendingBreak = true;
            continue;
        }
        if (u < 0x20 || u == 0x7f || c == ' ') {
            pendingSpace = true;
            continue;
        }
        if (!out.empty()) {
            if (pendingBreak) {
                while (!out.empty() && (out.back() == ';' || out.back() == '.')) out.pop_back();
                out += "; ";
            } else if (pendingSpace) {
                out += ' ';
            }
        }
        pendingBreak = false;
        pendingSpace = false;
        out += c;
    }
    if (out.size() > kOneLineMax) {
        std::size_t cut = kOneLineMax;
        // Back to the first byte of a UTF-8 sequence, so the cut leaves no half character.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xc0) == 0x80) --cut;
        out.resize(cut);
        out += "…";
    }
    return out;
}

}  // namespace pelmar::publish
