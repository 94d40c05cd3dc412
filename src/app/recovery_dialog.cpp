// The project recovery dialog (see recovery_dialog.h): its opening, its
// project list, and the handlers that run the index check of
// project/recovery and show its report.
#include "app/recovery_dialog.h"

#include "app/dialog_runtime.h"
#include "app/placement.h"
#include "app/project_dialog.h"
#include "app/startup.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "project/project_base.h"
#include "project/recovery.h"

#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <string>

ArdenoProjectRecoveryContext *UxArdeno_project_recoveryContext;

namespace {

Widget W(int pos)
{
    if (!UxArdeno_project_recoveryContext || pos < 0 || pos >= ARD_RECOVERY_WIDGETS)
        return nullptr;
    return UxArdeno_project_recoveryContext->w[pos];
}

bool have_display() { return NODISPLAY == 0 && UxTopLevel != nullptr; }

// Runs the check of the project (and with apply the rebuild); the report
// replaces the shown one when a report was made.
void check(const char *base_dir, const std::string &project, int apply)
{
    std::string report;
    if (W(PR_REPORT) && Ardeno_recover_desc(base_dir, project.c_str(), report, apply) == 1)
        Ard_set_text(W(PR_REPORT), report);
}

}  // namespace

void Plot_databaserec()
{
    if (!have_display())
        return;
    const bool first = W_plotstate[ARD_DLG_RECOVERY].created == 0;
    Ard_dialog_open(ARD_DLG_RECOVERY, create_Ardeno_project_recovery);
    if (first) {
        XtVaSetValues(W(PR_LIST), XmNdoubleClickInterval, 0, nullptr);
        // Multi-line and scrollable both ways since it was made.
        XtVaSetValues(W(PR_REPORT), XmNeditable, False, XmNwordWrap, True, XmNcursorPositionVisible, True, nullptr);
        XtVaSetValues(W(PR_PROJECT), XmNeditable, False, nullptr);
        Ard_set_text(W(PR_REPORT), "Select project name !!");
    }
    Orb_reset_liste7();
}

void Plot_databaserecovery() { Plot_databaserec(); }

void Plot_databaserecovery2(const char *base_dir, const char *project)
{
    if (!have_display() || !base_dir || !project)
        return;
    Plot_databaserec();
    if (!W(PR_PROJECT))
        return;
    // It asks before the project is used: the windows that open with it
    // go under it.
    Ard_keep_on_top(W(PR_PROJECT));
    Ard_set_text(W(PR_PROJECT), project);
    check(base_dir, project, 0);
}

void Orb_reset_liste7()
{
    Widget list = W(PR_LIST);
    if (!list)
        return;
    Load_base_set_PRJ();
    Ard_fill_project_list(list);
}

void Plot_getfilelistrecover(Widget, void *, void *call)
{
    const std::string project = Ard_list_item_text(call);
    if (project.empty())
        return;
    Ard_set_text(W(PR_PROJECT), project);
    check(BASE.base_dir, project, 0);
}

void Plot_Applyrecovery()
{
    if (!W(PR_PROJECT))
        return;
    std::string project = Ard_text_of(W(PR_PROJECT));
    if (project.empty())
        return;
    if (project.size() > 347)
        project.resize(347);
    check(BASE.base_dir, project, 1);
}

void Plot_recoveryexit() { Ard_dialog_close(ARD_DLG_RECOVERY); }

void Plot_destroyprojrecov()
{
    Ard_dialog_destroyed(ARD_DLG_RECOVERY);
    UxArdeno_project_recoveryContext = nullptr;
}
