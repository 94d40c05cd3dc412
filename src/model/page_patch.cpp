// Page annotations of the page being printed.
#include "model/page_patch.h"

PagePatchItem page_patch[ARD_PAGE_PATCHES];
