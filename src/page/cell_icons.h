// Icons of the cells of the current page.
#pragma once

#include <cstdint>

// One cell icon: 8-bit colour indices, owned. 0 x 0 and null: no icon.
struct CellIconImage {
    int32_t width;
    int32_t height;
    uint8_t *pixels;
};

extern CellIconImage CellIcon[36];

// Reloads the icons of the 36 cells of page (0..49): each icon is freed,
// then read from the cell's saved plot when the cell has a width above 0
// and a link whose file is there.
void load_cellicon(int page);
// The same for one cell.
void load_one_cellicon(int page, int cell);
