// The PNG writer against zlib as the oracle: the checksums equal zlib's, the stored stream
// inflates back to its bytes block by block, and a picture read back as a viewer reads it
// (every chunk's CRC, the inflated rows) holds every pixel, also where a row is longer than
// a stored block.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "res/png/png_image.h"
#include "support/png_reader.h"

namespace pelmar {
namespace {

// Bytes that differ from their neighbours, repeatable from a seed.
std::vector<std::uint8_t> Noise(std::size_t size, std::uint32_t seed) {
    std::vector<std::uint8_t> out(size);
    for (std::uint8_t& b : out) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(seed >> 24);
    }
    return out;
}

TEST(PngImage, ChecksumsAreZlibsOwn) {
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"nothing", {}},
        {"one byte", {'a'}},
        {"the check string", {'1', '2', '3', '4', '5', '6', '7', '8', '9'}},
        // All 0xFF: the sums grow fastest, so a reduction run too long would overflow.
        {"6,000 bytes of 0xFF", std::vector<std::uint8_t>(6000, 0xFF)},
        {"200,000 bytes of noise", Noise(200000, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uLong crc = crc32(0L, c.bytes.data(), static_cast<uInt>(c.bytes.size()));
        const uLong adler = adler32(1L, c.bytes.data(), static_cast<uInt>(c.bytes.size()));
        EXPECT_EQ(Crc32(c.bytes.data(), c.bytes.size()), crc);
        EXPECT_EQ(Adler32(c.bytes.data(), c.bytes.size()), adler);
        // In two parts, carried on, the same as at once.
        const std::size_t half = c.bytes.size() / 2;
        EXPECT_EQ(Crc32(c.bytes.data() + half, c.bytes.size() - half, Crc32(c.bytes.data(), half)),
                  crc);
        EXPECT_EQ(
            Adler32(c.bytes.data() + half, c.bytes.size() - half, Adler32(c.bytes.data(), half)),
            adler);
    }
    const std::uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(Crc32(check, sizeof check), 0xCBF43926u) << "the CRC-32 check value";
}

// The stored blocks of a stream: each header's final bit, length and complement, in order.
struct StoredBlock {
    bool final;
    std::size_t length;
};
std::vector<StoredBlock> BlocksOf(const std::vector<std::uint8_t>& stream, std::string& error) {
    std::vector<StoredBlock> blocks;
    std::size_t at = 2;
    while (at + 5 <= stream.size()) {
        const std::uint8_t head = stream[at];
        const std::size_t length = stream[at + 1] | stream[at + 2] << 8;
        const std::size_t complement = stream[at + 3] | stream[at + 4] << 8;
        if ((head & 0x06) != 0 || (length ^ complement) != 0xFFFF) {
            error = "not a stored block at " + std::to_string(at);
            return blocks;
        }
        blocks.push_back({(head & 1) != 0, length});
        at += 5 + length;
        if ((head & 1) != 0) break;
    }
    if (at + 4 != stream.size()) error = "the Adler-32 is not all that follows the last block";
    return blocks;
}

TEST(PngImage, StoredStreamInflatesBackInBlocksOfAtMost65535Bytes) {
    const struct {
        std::size_t size;
        std::size_t blocks;
    } cases[] = {{0, 1},     {1, 1},      {65534, 1},  {65535, 1},
                 {65536, 2}, {131070, 2}, {131071, 3}, {300000, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const std::vector<std::uint8_t> data = Noise(c.size, static_cast<std::uint32_t>(c.size));
        const std::vector<std::uint8_t> stream = StoredZlib(data);
        ASSERT_GE(stream.size(), 2u);
        EXPECT_EQ((stream[0] << 8 | stream[1]) % 31, 0) << "the header's check bits";
        std::string error;
        const std::vector<StoredBlock> blocks = BlocksOf(stream, error);
        EXPECT_EQ(error, "");
        ASSERT_EQ(blocks.size(), c.blocks);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(blocks[i].final, i + 1 == blocks.size()) << "block " << i;
            EXPECT_LE(blocks[i].length, 65535u);
        }
        std::vector<std::uint8_t> back(c.size + 1);
        uLongf got = static_cast<uLongf>(back.size());
        ASSERT_EQ(uncompress(back.data(), &got, stream.data(), static_cast<uLong>(stream.size())),
                  Z_OK);
        back.resize(got);
        EXPECT_EQ(back, data);
    }
}

RgbPicture Picture(int width, int height, std::uint32_t seed) {
    return {width, height,
            Noise(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, seed)};
}

TEST(PngImage, PictureReadsBackPixelForPixel) {
    const RgbPicture cases[] = {
        Picture(1, 1, 1),
        Picture(3, 2, 2),
        Picture(2, 3, 3),
        // A row of 21,846 pixels is 65,539 bytes with its filter byte: longer than one stored
        // block, so rows and blocks do not line up.
        Picture(21846, 2, 4),
        Picture(640, 400, 5),
    };
    for (const RgbPicture& picture : cases) {
        SCOPED_TRACE(std::to_string(picture.width) + " x " + std::to_string(picture.height));
        const std::vector<std::uint8_t> png = PngOfRgb(picture);
        const PngRead read = ReadPng(png);
        ASSERT_EQ(read.error, "");
        EXPECT_EQ(read.colourType, 2);
        ASSERT_EQ(read.width, static_cast<std::uint32_t>(picture.width));
        ASSERT_EQ(read.height, static_cast<std::uint32_t>(picture.height));
        ASSERT_EQ(read.argb.size() * 3, picture.rgb.size());
        for (std::size_t i = 0; i < read.argb.size(); ++i) {
            const std::uint8_t* p = &picture.rgb[i * 3];
            const std::uint32_t expected = 0xFF000000u | static_cast<std::uint32_t>(p[0]) << 16 |
                                           static_cast<std::uint32_t>(p[1]) << 8 | p[2];
            ASSERT_EQ(read.argb[i], expected) << "pixel " << i;
        }
        // The signature and three chunks around the stored rows: nothing else in the file.
        const std::size_t rows = (static_cast<std::size_t>(picture.width) * 3 + 1) *
                                 static_cast<std::size_t>(picture.height);
        const std::size_t blocks = (rows + 65534) / 65535;
        EXPECT_EQ(png.size(), 8 + 25 + 12 + (2 + rows + 5 * blocks + 4) + 12);
    }
}

TEST(PngImage, PictureWithoutPixelsOrWithWrongBytesGivesNoFile) {
    const struct {
        const char* what;
        RgbPicture picture;
    } cases[] = {
        {"no width", {0, 1, {}}},
        {"no height", {1, 0, {}}},
        {"a negative side", {-1, 1, {1, 2, 3}}},
        {"a byte short", {2, 1, {1, 2, 3, 4, 5}}},
        {"a byte over", {1, 1, {1, 2, 3, 4}}},
    };
    for (const auto& c : cases) EXPECT_TRUE(PngOfRgb(c.picture).empty()) << c.what;
}

}  // namespace
}  // namespace pelmar
