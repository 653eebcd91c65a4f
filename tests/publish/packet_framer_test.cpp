// The framer over what brokers send: acknowledgements pass, whatever their split across
// reads; a header announcing more than the station takes is refused before its body.
#include "publish/packet_framer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pelmar::publish {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Case {
    const char* name;
    Bytes stream;
    bool passes;
    std::uint64_t refused;  // the whole packet's size the header announced
};

class FramerOver : public ::testing::TestWithParam<Case> {};

// Fed whole, and fed a byte at a time: the verdict is the same.
TEST_P(FramerOver, AStreamOfPackets) {
    const Case& c = GetParam();
    PacketFramer whole(1024);
    EXPECT_EQ(whole.Feed(c.stream.data(), c.stream.size()), c.passes);
    EXPECT_EQ(whole.Refused(), c.refused);
    PacketFramer bytewise(1024);
    bool passes = true;
    for (const std::uint8_t b : c.stream) passes = bytewise.Feed(&b, 1) && passes;
    EXPECT_EQ(passes, c.passes);
    EXPECT_EQ(bytewise.Refused(), c.refused);
}

Bytes Packet(std::uint8_t type, std::size_t bodySize) {
    Bytes out{type};
    std::size_t length = bodySize;
    do {
        std::uint8_t byte = length % 128;
        length /= 128;
        if (length > 0) byte |= 0x80;
        out.push_back(byte);
    } while (length > 0);
    out.resize(out.size() + bodySize, 0x5a);
    return out;
}

Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FramerOver,
    ::testing::Values(
        Case{"connack_pubacks_pingresp",
             Joined({Packet(0x20, 3), Packet(0x40, 2), Packet(0x40, 4), Packet(0xd0, 0)}), true, 0},
        Case{"largest_let_through", Packet(0x20, 1021), true, 0},  // 1 + 2 + 1021
        Case{"one_byte_over", Packet(0x20, 1022), false, 1025},
        Case{"after_good_packets", Joined({Packet(0x40, 2), Packet(0x30, 5000)}), false, 5003},
        Case{"announced_quarter_gigabyte", Bytes{0x20, 0xff, 0xff, 0xff, 0x7f}, false, 268435460},
        Case{"five_length_bytes", Bytes{0x20, 0x80, 0x80, 0x80, 0x80, 0x01}, false, 0},
        Case{"header_alone_waits", Bytes{0x40}, true, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PacketFramer, NothingPassesOnceAPacketWasRefused) {
    PacketFramer framer(16);
    const Bytes huge{0x30, 0x80, 0x01};  // 128 bytes announced
    ASSERT_FALSE(framer.Feed(huge.data(), huge.size()));
    const Bytes ping{0xd0, 0x00};
    EXPECT_FALSE(framer.Feed(ping.data(), ping.size()));
}

}  // namespace
}  // namespace pelmar::publish
