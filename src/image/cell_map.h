// Mapping a 256-entry colour table onto fewer colour cells: which of the
// usable cells draws each entry. Distinct colours get cells of their own
// while there are enough; otherwise similar colours are clustered until the
// clusters fit the cells.
#pragma once

#include <cstdint>

// cells: the number of usable cells (1 ... 256), the first `cells` entries of
// pixels (256 entries); map (out, 256 entries): the pixel that draws each
// colour-table entry; red, green, blue: the colour table (0 ... 255).
void ColorCheckUsersFreeze(int cells, const int *pixels, int *map, const uint16_t *red, const uint16_t *green,
                           const uint16_t *blue);
