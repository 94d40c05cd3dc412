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
