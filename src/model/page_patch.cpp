// Page annotations of the page being printed.
#include "model/page_patch.h"

#include "model/limits.h"

PagePatchItem page_patch[ARD_PAGE_PATCHES];

int Ard_free_page_item(const PagePatchItem *items)
{
    if (!items)
        return -1;
    for (int i = 0; i < ARD_PAGE_PATCHES; ++i)
        if (items[i].kind == ARD_FREE)
            return i;
    return -1;
}
