// Colour scales of a window: the colour bar and the boxed scale.
#pragma once

// Zeroes both scales' shown flags, placements and coordinate modes and
// marks the window for redraw (the area is not cleared).
void clear_rainbow(int window);
