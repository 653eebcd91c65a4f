// The status record's key table and the walk over the block.
#include "link/status_record.h"

#include <array>
#include <bitset>
#include <climits>
#include <cstring>
#include <string>

#include "device/number_scan.h"

namespace pelmar {

namespace {

constexpr int kBlockEnd = static_cast<int>(kBlockSize);

enum class KeyKind : unsigned char { None, Real, Integer, Text, Triple, End };

struct KeySlot {
    KeyKind kind = KeyKind::None;
    double DeviceState::*real = nullptr;
    int DeviceState::*integer[3] = {};
    std::string DeviceState::*text = nullptr;
};

using KeyTable = std::array<KeySlot, 256>;

KeyTable BuildKeyTable() {
    KeyTable table{};
    const auto real = [&table](char key, double DeviceState::*member) {
        KeySlot& slot = table[static_cast<unsigned char>(key)];
        slot.kind = KeyKind::Real;
        slot.real = member;
    };
    const auto integer = [&table](char key, int DeviceState::*member) {
        KeySlot& slot = table[static_cast<unsigned char>(key)];
        slot.kind = KeyKind::Integer;
        slot.integer[0] = member;
    };
    const auto triple = [&table](char key, int DeviceState::*first, int DeviceState::*second,
                                 int DeviceState::*third) {
        KeySlot& slot = table[static_cast<unsigned char>(key)];
        slot.kind = KeyKind::Triple;
        slot.integer[0] = first;
        slot.integer[1] = second;
        slot.integer[2] = third;
    };

    real('A', &DeviceState::m_dAlphaThr);
    real('B', &DeviceState::m_dBetaThr);
    real('C', &DeviceState::m_dGammaThr);
    real('D', &DeviceState::m_dDoseThr);
    real('E', &DeviceState::m_dKeyE);
    real('F', &DeviceState::m_dAlphaCoef);
    real('G', &DeviceState::m_dBetaCoef);
    real('H', &DeviceState::m_dGammaCoef);
    integer('I', &DeviceState::m_nKeyI);
    real('J', &DeviceState::m_dCorrExp);
    real('K', &DeviceState::m_dCorrGain);
    integer('L', &DeviceState::m_nKeyL);
    integer('M', &DeviceState::m_nSerial);
    integer('N', &DeviceState::m_nKeyN);
    integer('O', &DeviceState::m_nSound);
    integer('R', &DeviceState::m_nLogInterval);
    integer('S', &DeviceState::m_nMode);
    table['Y'].kind = KeyKind::Text;
    table['Y'].text = &DeviceState::m_strFirmware;
    table['Z'].kind = KeyKind::End;
    real('a', &DeviceState::m_dAccumTime);
    real('b', &DeviceState::m_dDose);
    real('c', &DeviceState::m_dCountRate);
    real('d', &DeviceState::m_dDoseRate);
    real('e', &DeviceState::m_dBetaFlux);
    real('f', &DeviceState::m_dAlphaFlux);
    real('g', &DeviceState::m_dPercent);
    integer('h', &DeviceState::m_nStatusBits);
    real('i', &DeviceState::m_dKeyi);
    real('j', &DeviceState::m_dKeyj);
    integer('k', &DeviceState::m_nLogCount);
    integer('l', &DeviceState::m_nPcLink);
    real('m', &DeviceState::m_dKeym);
    integer('n', &DeviceState::m_nKeyn);
    real('o', &DeviceState::m_dCorrStart);
    real('p', &DeviceState::m_dSearchThr);
    integer('q', &DeviceState::m_nBacklight);
    real('s', &DeviceState::m_dBackground);
    triple('t', &DeviceState::m_nHour, &DeviceState::m_nMinute, &DeviceState::m_nSecond);
    triple('u', &DeviceState::m_nYear, &DeviceState::m_nMonth, &DeviceState::m_nDay);
    triple('v', &DeviceState::m_nMadeYear, &DeviceState::m_nMadeMonth, &DeviceState::m_nMadeDay);
    integer('y', &DeviceState::m_nKind);
    table['z'].kind = KeyKind::End;
    return table;
}

const KeyTable& Keys() {
    static const KeyTable table = BuildKeyTable();
    return table;
}

}  // namespace

std::string_view NextToken(const unsigned char* block, int& pos) {
    if (pos < 0 || pos >= kBlockEnd) {
        if (pos < INT_MAX) ++pos;
        return {};
    }
    // The meter's text is a C string: a zero byte ends the value even before its ",", but the
    // cursor still moves on to that ",".
    const int start = pos;
    int end = start;
    int zero = -1;
    for (; end < kBlockEnd; ++end) {
        const unsigned char byte = block[end];
        if (byte == ',') break;
        if (byte == 0 && zero < 0) zero = end;
    }
    pos = end + 1;
    const char* text = reinterpret_cast<const char*>(block) + start;
    const std::size_t length = static_cast<std::size_t>((zero >= 0 ? zero : end) - start);
    return {text, length};
}

namespace {

// A number is read in place, in the one pass that finds its end: its grammar holds neither
// "," nor a zero byte, so it stops inside the value, and only the rest up to the "," is
// stepped over afterwards.
template <typename Number, typename Scan>
Number ReadValue(const unsigned char* block, int& pos, Scan scan) {
    Number value{};
    if (pos < 0 || pos >= kBlockEnd) {
        if (pos < INT_MAX) ++pos;
        return value;
    }
    const char* first = reinterpret_cast<const char*>(block);
    const char* last = first + kBlockEnd;
    const char* stop = scan(first + pos, last, &value);
    // Most numbers end at their ",": only trailing text needs the search.
    if (stop < last && *stop != ',') {
        stop =
            static_cast<const char*>(std::memchr(stop, ',', static_cast<std::size_t>(last - stop)));
        if (stop == nullptr) stop = last;
    }
    pos = static_cast<int>(stop - first) + 1;
    return value;
}

}  // namespace

double NextReal(const unsigned char* block, int& pos) {
    return ReadValue<double>(block, pos, [](const char* p, const char* end, double* value) {
        return number_scan::ScanReal(p, end, value);
    });
}

int NextInt(const unsigned char* block, int& pos) {
    return ReadValue<int>(block, pos, [](const char* p, const char* end, int* value) {
        return number_scan::ScanInt(p, end, value);
    });
}

bool HoldsStatusKey(const unsigned char* block) {
    const KeyTable& keys = Keys();
    // The bytes before the first key are stepped over by the parse: the first byte that is a
    // key or an end decides.
    for (int pos = 0; pos < kBlockEnd; ++pos) {
        switch (keys[block[pos]].kind) {
            case KeyKind::None:
                break;
            case KeyKind::End:
                return false;
            case KeyKind::Real:
            case KeyKind::Integer:
            case KeyKind::Text:
            case KeyKind::Triple:
                return true;
        }
    }
    return false;
}

namespace {

// The parse's walk; `met` collects the keys whose entries it read. True when an end key,
// not the block's end, ended the record.
bool WalkRecord(const unsigned char* block, int& pos, DeviceState& state, std::bitset<256>* met) {
    const KeyTable& keys = Keys();
    pos = 0;
    while (pos < kBlockEnd) {
        const unsigned char key = block[pos++];
        const KeySlot& slot = keys[key];
        if (met != nullptr && slot.kind != KeyKind::None) met->set(key);
        switch (slot.kind) {
            case KeyKind::None:
                break;
            case KeyKind::End:
                return true;
            case KeyKind::Real:
                state.*slot.real = NextReal(block, pos);
                break;
            case KeyKind::Integer:
                state.*slot.integer[0] = NextInt(block, pos);
                break;
            case KeyKind::Text:
                // Assigned in place: a firmware text keeps its buffer from poll to poll.
                state.*slot.text = NextToken(block, pos);
                break;
            case KeyKind::Triple:
                for (int DeviceState::*member : slot.integer) {
                    state.*member = NextInt(block, pos);
                }
                break;
        }
    }
    return false;
}

}  // namespace

void ParseStatusRecord(const unsigned char* block, int& pos, DeviceState& state) {
    WalkRecord(block, pos, state, nullptr);
}

bool HoldsMeterRecord(const unsigned char* block) {
    DeviceState scratch;
    std::bitset<256> met;
    int pos = 0;
    if (!WalkRecord(block, pos, scratch, &met)) return false;
    for (const char key : kIdentityKeys) {
        if (!met.test(static_cast<unsigned char>(key))) return false;
    }
    return true;
}

void ParseStatusBlock(const unsigned char (&block)[kBlockSize], DeviceState& state) {
    int pos = 0;
    ParseStatusRecord(block, pos, state);
}

}  // namespace pelmar
