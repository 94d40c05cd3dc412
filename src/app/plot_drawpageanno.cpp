// The page annotations in the page view, drawn after the paper and cells.
#include "app/page_view.h"

// STAND-IN(page): draws each annotation of the current page (boxes and
// lines in their colour and width, texts, the selected one in Magenta).
void Plot_drawpageanno(Drawable, int, int, double, double) {}
