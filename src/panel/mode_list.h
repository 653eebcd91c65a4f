// The mode list shows the modes in its own order (gamma, dose, beta, alpha, search), not in
// the order the meter numbers them; both directions of that mapping live here.
#pragma once

#include <array>
#include <iterator>

#include "device/modes.h"
#include "panel/texts.h"

namespace pelmar {

// One mode for each entry of the list's texts.
inline constexpr std::array<int, std::size(text::kModeItems)> kModeOfListIndex = {
    MODE_GAMMA, MODE_DOSE, MODE_BETA, MODE_ALPHA, MODE_SEARCH};

constexpr bool ListsEachModeOnce() {
    for (int mode = MODE_SEARCH; mode <= MODE_BETA; ++mode) {
        int entries = 0;
        for (const int listed : kModeOfListIndex) entries += listed == mode ? 1 : 0;
        if (entries != 1) return false;
    }
    return kModeOfListIndex.size() == MODE_BETA + 1;
}
static_assert(ListsEachModeOnce(), "one list entry for each of the five modes");

// The list index showing a mode; -1 for a mode outside 0..4, which selects nothing.
constexpr int ModeListIndex(int mode) {
    for (int i = 0; i < static_cast<int>(kModeOfListIndex.size()); ++i) {
        if (kModeOfListIndex[static_cast<std::size_t>(i)] == mode) return i;
    }
    return -1;
}

// The mode an index of the list asks for; an index the list does not hold asks for gamma.
constexpr int ModeOfListIndex(int index) {
    if (index < 0 || index >= static_cast<int>(kModeOfListIndex.size())) return MODE_GAMMA;
    return kModeOfListIndex[static_cast<std::size_t>(index)];
}

}  // namespace pelmar
