// Reads a PNG file back as a viewer does, through zlib, for the tests of what the program
// writes: the signature, each chunk's CRC, IHDR, the inflated IDAT data and each row's filter
// undone. 8-bit RGBA (the icon's) and RGB (the chart's picture) only.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace pelmar {

// Holds the outcome of ReadPng, which turns PNG bytes into packed pixels in one pass. It walks the
// chunks and gathers the compressed data, inflates that, undoes the row filters from the top down
// and then packs the colours. The first failure sets `error` and returns at once. The header
// fields may be filled by then, but `argb` is still empty, so a caller looks at `error` first.
struct PngRead {
    std::string error;  // empty when the file was read
    std::uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    std::vector<std::uint32_t> argb;  // row by row from the top, 0xAARRGGBB (RGB: alpha 0xFF)
};

inline std::uint32_t ReadBig32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // Each byte is widened before the shift; as a plain int, a first byte of 0x80 or more would
    // not fit when shifted by 24. The bytes 00 00 01 00 give 256, and at() throws if fewer than
    // four are left.
    return static_cast<std::uint32_t>(b.at(at)) << 24 |
           static_cast<std::uint32_t>(b.at(at + 1)) << 16 |
           static_cast<std::uint32_t>(b.at(at + 2)) << 8 | static_cast<std::uint32_t>(b.at(at + 3));
}

// The PNG file in `file`'s bytes from `at` to `at + size`; the file as a whole when size is 0.
inline PngRead ReadPng(const std::vector<std::uint8_t>& file, std::size_t at = 0,
                       std::size_t size = 0) {
    PngRead out;
    // `at` must not lie past the end of the file, nor may `at + size`.
    if (size == 0) size = file.size() - at;
    // With a copy of just this range, offsets count from the signature and the check for trailing
    // bytes concerns this picture alone, even inside a larger file.
    const std::vector<std::uint8_t> png(file.begin() + static_cast<std::ptrdiff_t>(at),
                                        file.begin() + static_cast<std::ptrdiff_t>(at + size));
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(signature, signature + 8, png.begin())) {
        out.error = "no PNG signature";
        return out;
    }
    std::vector<std::uint8_t> idat;
    bool ended = false;
    std::size_t pos = 8;
    std::vector<std::string> order;
    while (!ended) {
        // A chunk takes at least 12 bytes: four each for length, type and CRC.
        if (pos + 12 > png.size()) {
            out.error = "chunk past the end";
            return out;
        }
        const std::uint32_t length = ReadBig32(png, pos);
        // Must come before the CRC and the copying below, which read `length` bytes without a
        // bounds check of their own.
        if (pos + 12 + length > png.size()) {
            out.error = "chunk data past the end";
            return out;
        }
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(pos + 4),
                               png.begin() + static_cast<std::ptrdiff_t>(pos + 8));
        // The CRC covers the type and the data but not the length field, hence the start at pos +
        // 4 and the four extra bytes.
        const uLong crc = crc32(0L, png.data() + pos + 4, 4 + length);
        if (crc != ReadBig32(png, pos + 8 + length)) {
            out.error = "bad CRC on " + type;
            return out;
        }
        const std::size_t data = pos + 8;
        // An IHDR of another length leaves the fields at zero, and the bit depth check after the
        // loop then turns the picture down.
        if (type == "IHDR" && length == 13) {
            out.width = ReadBig32(png, data);
            out.height = ReadBig32(png, data + 4);
            out.bitDepth = png[data + 8];
            out.colourType = png[data + 9];
            out.interlace = png[data + 12];
        } else if (type == "IDAT") {
            // The IDAT chunks form one zlib stream that may be split at any byte, so they are
            // joined first and inflated together.
            idat.insert(idat.end(), png.begin() + static_cast<std::ptrdiff_t>(data),
                        png.begin() + static_cast<std::ptrdiff_t>(data + length));
        } else if (type == "IEND") {
            ended = true;
        }
        order.push_back(type);
        pos += 12 + length;
    }
    // The loop leaves normally only after IEND, so `order` has at least one entry and `pos` stands
    // just behind that last chunk.
    if (order.front() != "IHDR" || pos != png.size()) {
        out.error = "IHDR not first, or bytes after IEND";
        return out;
    }
    if (out.bitDepth != 8 || (out.colourType != 6 && out.colourType != 2) || out.interlace != 0) {
        out.error = "not 8-bit RGBA or RGB without interlace";
        return out;
    }
    const std::size_t channels = out.colourType == 6 ? 4 : 3;
    const std::size_t rowBytes = std::size_t{out.width} * channels;
    // Each row is stored with a filter byte in front: a 2 by 2 RGBA picture has 8 bytes a row and
    // inflates to (8 + 1) * 2 = 18.
    uLongf rawSize = static_cast<uLongf>((rowBytes + 1) * out.height);
    std::vector<std::uint8_t> raw(rawSize + 1);  // one spare byte shows data beyond the rows
    // Goes in as the room in the buffer and comes back as the bytes written, so both too little
    // and too much data differ from rawSize or fail outright.
    uLongf got = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &got, idat.data(), static_cast<uLong>(idat.size())) != Z_OK ||
        got != rawSize) {
        out.error = "IDAT does not inflate to the rows";
        return out;
    }
    std::vector<std::uint8_t> pixels(rowBytes * out.height);
    for (std::size_t y = 0; y < out.height; ++y) {
        const int filter = raw[y * (rowBytes + 1)];
        const std::uint8_t* in = raw.data() + y * (rowBytes + 1) + 1;
        std::uint8_t* row = pixels.data() + y * rowBytes;
        // Points into `pixels`, not `raw`: the filters predict from bytes already restored, which
        // is why the rows are done from the top down.
        const std::uint8_t* up = y > 0 ? row - rowBytes : nullptr;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            // The same channel of the pixel to the left, so `channels` bytes back rather than one.
            // Neighbours outside the picture count as 0.
            const int a = i >= channels ? row[i - channels] : 0;
            const int b = up != nullptr ? up[i] : 0;
            const int c = up != nullptr && i >= channels ? up[i - channels] : 0;
            int pred = 0;
            if (filter == 1) pred = a;
            if (filter == 2) pred = b;
            // The sum is taken as int and does not wrap at 256: 200 and 100 give 150.
            if (filter == 3) pred = (a + b) / 2;
            if (filter == 4) {
                const int p = a + b - c;
                const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                // Picks the neighbour closest to p, with ties going to left, then up, then the
                // diagonal. For a = 10, b = 20, c = 15, p is 15, the distances are 5, 5 and 0, and
                // c is taken.
                pred = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
            }
            if (filter > 4) {
                out.error = "unknown filter " + std::to_string(filter);
                return out;
            }
            // The cast keeps the sum modulo 256, as the filters require: 250 + 10 gives 4. Filter
            // 0 has pred 0 and copies the byte.
            row[i] = static_cast<std::uint8_t>(in[i] + pred);
        }
    }
    for (std::size_t i = 0; i < pixels.size(); i += channels) {
        const std::uint32_t alpha = channels == 4 ? pixels[i + 3] : 0xFFu;
        // The bytes 11 22 33 of an RGB pixel, in hex, become 0xFF112233.
        out.argb.push_back(alpha << 24 | static_cast<std::uint32_t>(pixels[i]) << 16 |
                           static_cast<std::uint32_t>(pixels[i + 1]) << 8 | pixels[i + 2]);
    }
    return out;
}

}  // namespace pelmar
