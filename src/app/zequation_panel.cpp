// Switching the read dialog between the Z-equation panel and its file-name
// fields.
#include "app/zequation_panel.h"

#include "read/zequation.h"

#include <Xm/Text.h>
#include <Xm/ToggleB.h>

// Shows either the Z-equation panel or the four file-name widgets, managing one set while
// unmanaging the other. The choice is held in ZCOMPUTED.on, which RecomputeZvalues takes from the
// toggle before set_ZCOMPUTED acts on it.
ZEquationWidgets *ZEQUATION_PANEL = nullptr;

namespace {

void show(Widget w, bool on)
{
    if (!w)
        return;
    if (on)
        XtManageChild(w);
    else
        XtUnmanageChild(w);
}

}  // namespace

void RecomputeZvalues()
{
    // Without a dialog or a toggle the stored option keeps its value.
    if (ZEQUATION_PANEL && ZEQUATION_PANEL->toggle)
        ZCOMPUTED.on = XmToggleButtonGetState(ZEQUATION_PANEL->toggle) ? 1 : 0;
    set_ZCOMPUTED();
}

void set_ZCOMPUTED()
{
    if (!ZCOMPUTED.on) {
        unset_ZCOMPUTED();
        return;
    }
    ZEquationWidgets *z = ZEQUATION_PANEL;
    if (!z)
        return;
    show(z->panel, true);
    show(z->name_label, false);
    show(z->filter_label, false);
    show(z->name, false);
    show(z->filter, false);
    // Without a stored equation the field keeps the text it has.
    if (ZCOMPUTED.equation && z->equation)
        XmTextSetString(z->equation, ZCOMPUTED.equation);
}

void unset_ZCOMPUTED()
{
    ZEquationWidgets *z = ZEQUATION_PANEL;
    if (!z)
        return;
    show(z->panel, false);
    show(z->name_label, true);
    show(z->filter_label, true);
    show(z->name, true);
    show(z->filter, true);
}
