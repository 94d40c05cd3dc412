// Page annotations of the page being printed (page_patch, 64 items).
#pragma once

#include <cstdint>

inline constexpr int ARD_PAGE_PATCHES = 64;

// One page annotation, in centimetres. kind 255 free; the item owns text.
struct PagePatchItem {
    uint8_t kind;       // 255 free, 0 text, 1 box, 2 line, 3 arrow
    uint8_t color;
    int32_t line;       // line style
    float size;         // text size or line thickness
    uint8_t bold;
    uint8_t bold_next;  // the byte that follows bold
    char *text;         // malloc'd, owned
    float x1, y1, x2, y2;
    float angle;        // degrees
};

extern PagePatchItem page_patch[ARD_PAGE_PATCHES];

// Index of the first free item (kind 255) of an array of 64 page
// annotations (page_patch or a page's own items), -1 when all are in use.
int Ard_free_page_item(const PagePatchItem *items);
