// Stand-in for the page code's copy of the plot index (see page_base.h).
#include "page/page_base.h"

void Load_BASELOC() {}
