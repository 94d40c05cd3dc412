// The pages of the current project (see page_layout.h).
#include "model/page_layout.h"

#include <cstdlib>

// Holds the project's pages in zero-initialised storage, where item kind 0 means text, so
// Ard_free_page_item finds no free slot until Ard_reset_pages sets the kinds to 255.
PageLayout pagebase[ARD_MAXPAGES];
int currentPageA = -1;

void Ard_reset_pages()
{
    for (PageLayout &p : pagebase) {
        p.id = 0;
        p.landscape = 0;
        p.second_page = 0;
        p.logo_shown = 0;
        p.logo_xfactor = -1.0f;
        for (PagePatchItem &item : p.item) {
            item.kind = 255;
            std::free(item.text);
            // Cleared so that a repeated reset passes null to free, a no-op, rather than freeing
            // twice.
            item.text = nullptr;
        }
        for (PageCell &c : p.cell) {
            c.flags = 0;
            c.x = c.y = c.width = c.height = 0.0f;
            std::free(c.plot);
            c.plot = nullptr;
        }
    }
}
