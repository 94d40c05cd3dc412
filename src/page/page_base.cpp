// Stand-in for the page code's copy of the plot index (see page_base.h).
#include "page/page_base.h"

// STAND-IN(page): copies the current project's plot index into the page
// code's working copy.
void Load_BASELOC() {}
