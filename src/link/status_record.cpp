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

// Kept small, since the parse follows the poll's system calls with its caches cold: a byte
// per key's kind and index, the members in two short lists (a triple's three in a row).
struct KeySlot {
    KeyKind kind = KeyKind::None;
    unsigned char index = 0;
};

struct KeyTable {
    std::array<KeySlot, 256> slots{};
    std::array<double DeviceState::*, 32> reals{};
    std::array<int DeviceState::*, 24> integers{};
    std::string DeviceState::*text = nullptr;
    unsigned char realCount = 0;
    unsigned char integerCount = 0;
};

constexpr KeyTable BuildKeyTable() {
    KeyTable table{};
    const auto real = [&table](char key, double DeviceState::*member) {
        table.slots[static_cast<unsigned char>(key)] = {KeyKind::Real, table.realCount};
        table.reals[table.realCount++] = member;
    };
    const auto integer = [&table](char key, int DeviceState::*member) {
        table.slots[static_cast<unsigned char>(key)] = {KeyKind::Integer, table.integerCount};
        table.integers[table.integerCount++] = member;
    };
    const auto triple = [&table](char key, int DeviceState::*first, int DeviceState::*second,
                                 int DeviceState::*third) {
        table.slots[static_cast<unsigned char>(key)] = {KeyKind::Triple, table.integerCount};
        for (int DeviceState::*member : {first, second, third}) {
            table.integers[table.integerCount++] = member;
        }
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
    table.slots['Y'].kind = KeyKind::Text;
    table.text = &DeviceState::m_strFirmware;
    table.slots['Z'].kind = KeyKind::End;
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
    table.slots['z'].kind = KeyKind::End;
    return table;
}

// Built by the compiler: the walk reads it with no guard for its first use.
constexpr KeyTable kKeys = BuildKeyTable();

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

double ReadFullReal(const unsigned char* block, int& pos) {
    return ReadValue<double>(block, pos, [](const char* p, const char* end, double* value) {
        return number_scan::ScanReal(p, end, value);
    });
}

int ReadFullInt(const unsigned char* block, int& pos) {
    return ReadValue<int>(block, pos, [](const char* p, const char* end, int* value) {
        return number_scan::ScanInt(p, end, value);
    });
}

// Whether the block's last byte ends every digit run inside it (no digit nor "."): the
// meter's numbers can then be read without a bounds check per byte.
bool StopsPlainScan(const unsigned char* block) {
    return number_scan::StopsPlainScan(static_cast<char>(block[kBlockEnd - 1]));
}

// With kPlain (StopsPlainScan holds), a value in the meter's own form ended by its "," is
// read by the plain scan; any other value, and every value without kPlain, by the full
// reader from the same cursor. These three are inlined into the walk: called, they cost
// about what the plain scan saves.
template <bool kPlain, typename Number, typename Plain, typename Full>
[[gnu::always_inline]] inline Number ReadNumber(const unsigned char* block, int& pos, Plain plain,
                                                Full full) {
    if constexpr (kPlain) {
        const char* first = reinterpret_cast<const char*>(block);
        if (pos >= 0 && pos < kBlockEnd && number_scan::IsDigit(first[pos])) {
            Number value{};
            const char* stop = plain(first + pos, &value);
            if (stop != nullptr && *stop == ',') {
                pos = static_cast<int>(stop - first) + 1;
                return value;
            }
        }
    }
    return full(block, pos);
}

template <bool kPlain>
[[gnu::always_inline]] inline double ReadReal(const unsigned char* block, int& pos) {
    return ReadNumber<kPlain, double>(
        block, pos,
        [](const char* p, double* value) { return number_scan::ScanPlainReal(p, value); },
        ReadFullReal);
}

template <bool kPlain>
[[gnu::always_inline]] inline int ReadInt(const unsigned char* block, int& pos) {
    return ReadNumber<kPlain, int>(
        block, pos, [](const char* p, int* value) { return number_scan::ScanPlainInt(p, value); },
        ReadFullInt);
}

}  // namespace

double NextReal(const unsigned char* block, int& pos) {
    return StopsPlainScan(block) ? ReadReal<true>(block, pos) : ReadReal<false>(block, pos);
}

int NextInt(const unsigned char* block, int& pos) {
    return StopsPlainScan(block) ? ReadInt<true>(block, pos) : ReadInt<false>(block, pos);
}

bool HoldsStatusKey(const unsigned char* block) {
    // The bytes before the first key are stepped over by the parse: the first byte that is a
    // key or an end decides.
    for (int pos = 0; pos < kBlockEnd; ++pos) {
        switch (kKeys.slots[block[pos]].kind) {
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

// The parse's walk, with the block's choice of number readers made once, not per value;
// with kNote, `met` collects the keys whose entries it read (the poll's parse notes none).
// True when an end key, not the block's end, ended the record.
template <bool kPlain, bool kNote>
bool Walk(const unsigned char* block, int& pos, DeviceState& state, std::bitset<256>* met) {
    pos = 0;
    while (pos < kBlockEnd) {
        const unsigned char key = block[pos++];
        const KeySlot slot = kKeys.slots[key];
        if constexpr (kNote) {
            if (slot.kind != KeyKind::None) met->set(key);
        }
        switch (slot.kind) {
            case KeyKind::None:
                break;
            case KeyKind::End:
                return true;
            case KeyKind::Real:
                state.*kKeys.reals[slot.index] = ReadReal<kPlain>(block, pos);
                break;
            case KeyKind::Integer:
                state.*kKeys.integers[slot.index] = ReadInt<kPlain>(block, pos);
                break;
            case KeyKind::Text: {
                // Assigned only when it changed, which a firmware text hardly ever does.
                const std::string_view text = NextToken(block, pos);
                std::string& kept = state.*kKeys.text;
                if (kept != text) kept = text;
                break;
            }
            case KeyKind::Triple:
                state.*kKeys.integers[slot.index] = ReadInt<kPlain>(block, pos);
                state.*kKeys.integers[slot.index + 1] = ReadInt<kPlain>(block, pos);
                state.*kKeys.integers[slot.index + 2] = ReadInt<kPlain>(block, pos);
                break;
        }
    }
    return false;
}

}  // namespace

void ParseStatusRecord(const unsigned char* block, int& pos, DeviceState& state) {
    if (StopsPlainScan(block)) {
        Walk<true, false>(block, pos, state, nullptr);
    } else {
        Walk<false, false>(block, pos, state, nullptr);
    }
}

bool HoldsMeterRecord(const unsigned char* block) {
    DeviceState scratch;
    std::bitset<256> met;
    int pos = 0;
    // Once per drive the scan looks at: the full readers, which read every value alike.
    if (!Walk<false, true>(block, pos, scratch, &met)) return false;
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
