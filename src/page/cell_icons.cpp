// Icons of the cells of the current page.
#include "page/cell_icons.h"

CellIconImage CellIcon[36];
