// PNG files in memory on the standard library alone: the checksums, a zlib stream of stored
// deflate blocks, the chunk layout, and an RGB picture as a file. The chart's saved picture
// is written this way; the icon's generator wraps its own deflated rows in the same chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelmar {

// The CRC-32 of the format (and of zlib): polynomial 0xEDB88320, reflected, starting and
// ending inverted. `crc` carries a previous part's result on.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
// zlib's Adler-32 of the uncompressed bytes; `adler` carries a previous part's result on.
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler = 1);

// A zlib stream (RFC 1950) of `data` in stored deflate blocks of at most 65,535 bytes each:
// nothing compressed, so nothing to get wrong, and a reader inflates it as any other.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& data);

// PNG colour types the program writes.
enum class PngColour : std::uint8_t { Rgb = 2, Rgba = 6 };

// The file around an IDAT's zlib stream: the signature, IHDR (8 bits per sample, no
// interlace), one IDAT and IEND, each chunk with its CRC.
std::vector<std::uint8_t> PngFrame(std::uint32_t width, std::uint32_t height, PngColour colour,
                                   const std::vector<std::uint8_t>& zlibStream);

// An 8-bit RGB picture: `rgb` holds `height` rows from the top, each `width` * 3 bytes.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// The PNG file of the picture, its rows unfiltered and stored; empty when a side is below 1,
// the pixels are not width * height * 3 bytes, or a side is larger than the format takes.
std::vector<std::uint8_t> PngOfRgb(const RgbPicture& picture);

}  // namespace pelmar
