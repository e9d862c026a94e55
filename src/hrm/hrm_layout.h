// The rows of the HRM sections that hold several values per row, shared by
// the reader and the writer.
#pragma once

#include "recording.h"

// Where a row starts in its array and how many values it holds.
struct row_layout {
    int first;
    int count;
};

inline constexpr row_layout summary123_rows[] = {{0, 6}, {6, 4}, {10, 6}, {16, 4}, {20, 6}, {26, 4}, {30, 2}};
inline constexpr row_layout summary_th_rows[] = {{0, 6}, {6, 4}, {10, 2}};
// The five rows of a lap in lap::values; the first row starts with the lap
// time, which is held apart.
inline constexpr row_layout inttimes_rows[] = {{0, 4}, {4, 6}, {10, 5}, {15, 6}, {21, 6}};
