// The mark-thinning map of the drawing engine: for a curve with many
// marks, the device positions that hold a mark already, so that curve
// drawing skips a mark that would fall on one of them. The map of the
// curve examined last is the one global record ANALHISTO.
#pragma once

#include <cstddef>
#include <cstdint>

struct LocalWindow;

// Mark-thinning map of the curve examined last: for a curve with many
// marks, one bit per device position of the region that holds the central
// 96 % of its points, so that curve drawing can skip marks that fall on
// positions already marked. The map is row_bits positions wide (the
// region's width down to whole bytes, and 16 more) and rows high; a mark
// beyond them is drawn and not recorded. The record owns `map`
// (thinning_map_bytes(row_bits, rows) bytes from Ard_alloc_block) until the
// next AnalDataHisto.
//
// The bits lie column by column, since the points of a long curve mostly
// advance along x and each mark looks at the cells above and below its
// own: the bit of position (x, y) is thinning_bit(x, y, rows). A border of
// clear cells, one column left and right and one cell above and below each
// column, stands for the cells beyond the map's edges, which count as
// clear.
struct AnalHisto {
    int32_t present;                        // 1: the map exists
    int32_t low_x, high_x, low_y, high_y;   // region covered, device units
    uint8_t *map;
    int32_t row_bits;                       // positions a row
    int32_t rows;
    int32_t marks_drawn, marks_skipped, beside_rows;   // counted by curve drawing
};
// Bits a column of the map takes: the rows and their two border cells, up
// to a whole byte.
inline long thinning_column_bits(int rows) { return 8L * ((rows + 9L) / 8); }
inline long thinning_bit(int x, int y, int rows) { return (x + 1L) * thinning_column_bits(rows) + y + 1; }
// Bytes of a map of `width` x `rows` positions: the columns with their
// border, and one byte more, so that two bytes can be read at any bit.
inline std::size_t thinning_map_bytes(int width, int rows)
{
    return static_cast<std::size_t>((width + 2L) * thinning_column_bits(rows) / 8 + 1);
}
extern AnalHisto ANALHISTO;

// Points and marks below which a curve gets no map.
inline constexpr int kThinningPoints = 5000;

// Builds the map for curve `curve` of the current window on `target`, or
// leaves it absent (marks off, fewer than 5000 points, or fewer than 5000
// of every second point (or every step-th) inside the target's limits).
void AnalDataHisto(int curve, const LocalWindow *target);
