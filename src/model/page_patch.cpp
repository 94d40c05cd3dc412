// Page annotations of the page being printed.
#include "page/page_patch.h"

PagePatchItem page_patch[ARD_PAGE_PATCHES];
