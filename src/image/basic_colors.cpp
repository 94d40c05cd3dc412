// The basic colour table with its initial contents (entries 4 and 7 are
// both magenta; entry 5, "Transparent", is black).
#include "image/basic_colors.h"

BasicColor RGB[ARD_BASIC_COLORS] = {
    {0, 0, 0, 0, 0, 0, "Black"},        {255, 255, 255, 1, 0, 0, "White"},
    {255, 0, 0, 2, 0, 0, "Red"},        {0, 255, 0, 3, 0, 0, "Green"},
    {255, 0, 255, 4, 0, 0, "Magenta"},  {0, 0, 0, 5, 0, 0, "Transparent"},
    {0, 0, 255, 6, 0, 0, "Blue"},       {255, 0, 255, 7, 0, 0, "Magenta"},
    {80, 159, 105, 8, 0, 0, "Forest"},  {150, 82, 45, 9, 0, 0, "Sienna"},
    {255, 255, 0, 10, 0, 0, "Yellow"},  {255, 114, 86, 11, 0, 0, "Coral"},
    {156, 62, 206, 12, 0, 0, "Violet"}, {243, 62, 150, 13, 0, 0, "Plum"},
    {0, 255, 255, 14, 0, 0, "Cyan"},    {25, 204, 223, 15, 0, 0, "Turquoise"},
};
