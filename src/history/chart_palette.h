// The chart's colours, one per ink and fill, so both painters draw the same chart.
#pragma once

#include <cstdint>

#include "history/chart_layout.h"

namespace pelmar::history {

struct Rgb {
    std::uint8_t r, g, b;
};

inline constexpr Rgb kTextRgb{0x20, 0x20, 0x20};

constexpr Rgb RgbOf(Ink ink) {
    switch (ink) {
        case Ink::Frame:
            return {0x60, 0x60, 0x60};
        case Ink::Grid:
            return {0xdc, 0xdc, 0xdc};
        case Ink::Reading:
            return {0x00, 0x46, 0xa0};
        case Ink::Threshold:
            return {0xd0, 0x20, 0x20};
        case Ink::Cursor:
            return {0x20, 0x20, 0x20};
    }
    return {0, 0, 0};
}

// The alarm's shade is light enough for the reading and the grid to show through; the
// background is the dialogs' usual grey.
constexpr Rgb RgbOf(Fill fill) {
    switch (fill) {
        case Fill::Background:
            return {0xf0, 0xf0, 0xf0};
        case Fill::Plot:
            return {0xff, 0xff, 0xff};
        case Fill::Alarm:
            return {0xff, 0xd8, 0xd8};
        case Fill::CursorLabel:
            return {0xff, 0xf8, 0xd0};
    }
    return {0xff, 0xff, 0xff};
}

}  // namespace pelmar::history
