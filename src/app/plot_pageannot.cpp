// The page-setting dialog's "Page annotation" toggle.
#include "app/menu_pending.h"
#include "app/page_setting_dialog.h"
#include "page/page_annotations.h"

// STAND-IN(page): opens the page-annotation dialog while the toggle is on
// and a page is current, and closes it when the toggle goes off.
void Plot_pageannot()
{
    if (!Ard_page_annotation_toggle())
        return;
    Ard_set_page_annotation_toggle(false);
    Ard_not_available("Page annotation");
}
