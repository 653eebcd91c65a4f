// The PNG layout: the signature, then chunks of length, type, data and a CRC over type and
// data. The pixels go in a zlib stream whose deflate blocks are stored, each behind its
// length and that length's complement, and the stream ends with the Adler-32 of the bytes.
#include "res/png/png_image.h"

#include <array>
#include <limits>

namespace pelmar {
namespace {

constexpr std::size_t kMostStored = 65535;  // a stored block's length field is 16 bits
// A side the format takes: 1 to 2^31 - 1.
constexpr std::uint32_t kLargestSide = 0x7FFFFFFFu;

std::array<std::uint32_t, 256> CrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5],
              const std::vector<std::uint8_t>& data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, Crc32(out.data() + typeAt, 4 + data.size()));
}

}  // namespace

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> table = CrcTable();
    std::uint32_t c = crc ^ 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler) {
    constexpr std::uint32_t kBase = 65521;
    // 5552 bytes is the most that can be summed before the sums could pass 32 bits.
    constexpr std::size_t kRun = 5552;
    std::uint32_t a = adler & 0xFFFFu;
    std::uint32_t b = adler >> 16;
    while (size > 0) {
        const std::size_t run = size < kRun ? size : kRun;
        for (std::size_t i = 0; i < run; ++i) {
            a += data[i];
            b += a;
        }
        a %= kBase;
        b %= kBase;
        data += run;
        size -= run;
    }
    return b << 16 | a;
}

std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    const std::size_t blocks = data.empty() ? 1 : (data.size() + kMostStored - 1) / kMostStored;
    out.reserve(2 + data.size() + 5 * blocks + 4);
    // Deflate with a 32 KB window, no preset dictionary; the check bits make 0x7801 a
    // multiple of 31.
    out.push_back(0x78);
    out.push_back(0x01);
    std::size_t at = 0;
    do {
        const std::size_t length = data.size() - at < kMostStored ? data.size() - at : kMostStored;
        const bool last = at + length == data.size();
        out.push_back(last ? 1 : 0);  // BFINAL, and BTYPE 00: stored
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < data.size());
    PutBig32(out, Adler32(data.data(), data.size()));
    return out;
}

std::vector<std::uint8_t> PngFrame(std::uint32_t width, std::uint32_t height, PngColour colour,
                                   const std::vector<std::uint8_t>& zlibStream) {
    std::vector<std::uint8_t> header;
    PutBig32(header, width);
    PutBig32(header, height);
    header.push_back(8);  // bits per sample
    header.push_back(static_cast<std::uint8_t>(colour));
    header.push_back(0);  // deflate
    header.push_back(0);  // the five filters, chosen per row
    header.push_back(0);  // not interlaced

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.reserve(8 + 25 + 12 + zlibStream.size() + 12);
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", zlibStream);
    PutChunk(out, "IEND", {});
    return out;
}

std::vector<std::uint8_t> PngOfRgb(const RgbPicture& picture) {
    if (picture.width < 1 || picture.height < 1) return {};
    const auto width = static_cast<std::uint64_t>(picture.width);
    const auto height = static_cast<std::uint64_t>(picture.height);
    if (width > kLargestSide || height > kLargestSide) return {};
    const std::uint64_t rowBytes = width * 3;
    if (picture.rgb.size() != rowBytes * height) return {};
    // One IDAT's length is 32 bits: a picture larger than that is refused, not cut.
    if ((rowBytes + 1) * height + (rowBytes + 1) * height / kMostStored * 5 + 64 >
        std::numeric_limits<std::uint32_t>::max()) {
        return {};
    }
    std::vector<std::uint8_t> rows;
    rows.reserve(static_cast<std::size_t>((rowBytes + 1) * height));
    for (std::uint64_t y = 0; y < height; ++y) {
        rows.push_back(0);  // filter: none
        const auto from = picture.rgb.begin() + static_cast<std::ptrdiff_t>(y * rowBytes);
        rows.insert(rows.end(), from, from + static_cast<std::ptrdiff_t>(rowBytes));
    }
    return PngFrame(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                    PngColour::Rgb, StoredZlib(rows));
}

}  // namespace pelmar
