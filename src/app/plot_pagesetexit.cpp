// Closing of the page-setting dialog, as the page view's "Close" and its
// destruction ask for it.
#include "app/page_view.h"

// STAND-IN(page): pops the page-setting dialog down and, when the
// page-annotation dialog is shown, that one too, its toggle set off.
void Plot_pagesetexit() {}
