// Building WAVE files for the sound tests.
#include "wave_builder.h"

namespace pelmar::testing {
namespace {

// Assembles WAVE bytes from the inside out: Put appends a number lowest byte first, Chunk wraps a
// body in id and size, FmtChunk fills such a body, and Riff joins finished chunks behind the file
// header.
void Put(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

}  // namespace

Bytes Chunk(const std::string& id, const Bytes& body, std::int64_t declaredSize) {
    Bytes out(id.begin(), id.end());
    // A declared size of zero or more is written even when it is untrue, which is how malformed
    // files are made.
    Put(out, static_cast<std::uint32_t>(declaredSize < 0 ? body.size() : declaredSize), 4);
    out.insert(out.end(), body.begin(), body.end());
    // The pad byte is left out of the size.
    if (body.size() % 2 != 0) out.push_back(0);
    return out;
}

Bytes FmtChunk(const WaveFormat& format, std::size_t size) {
    Bytes body;
    Put(body, format.formatTag, 2);
    Put(body, format.channels, 2);
    Put(body, format.sampleRate, 4);
    Put(body, format.sampleRate * format.blockAlign, 4);
    Put(body, format.blockAlign, 2);
    Put(body, format.bits, 2);
    body.resize(size, 0);
    return Chunk("fmt ", body);
}

Bytes Riff(const std::vector<Bytes>& chunks, std::int64_t declaredSize) {
    Bytes all;
    for (const Bytes& chunk : chunks) all.insert(all.end(), chunk.begin(), chunk.end());
    Bytes out{'R', 'I', 'F', 'F'};
    Put(out, static_cast<std::uint32_t>(declaredSize < 0 ? all.size() + 4 : declaredSize), 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), all.begin(), all.end());
    return out;
}

}  // namespace pelmar::testing
