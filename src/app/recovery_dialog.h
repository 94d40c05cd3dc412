// The project recovery dialog (dialog state 33): a list of the projects,
// the chosen project's name, the report of its index check, and "Apply",
// which rebuilds the index from the plot files. The check and the rebuild
// are done without widgets by project/recovery.
#pragma once

struct _WidgetRec;

inline constexpr int ARD_DLG_RECOVERY = 33;

// The dialog's 11 widget handles in creation order.
inline constexpr int ARD_RECOVERY_WIDGETS = 11;
struct ArdenoProjectRecoveryContext {
    _WidgetRec *w[ARD_RECOVERY_WIDGETS];
};
extern ArdenoProjectRecoveryContext *UxArdeno_project_recoveryContext;

enum ProjectRecoveryWidget {
    PR_TOP = 0, PR_PANEL = 1, PR_DIRECTORY_LABEL = 2, PR_LIST_LABEL = 3, PR_LIST_WINDOW = 4, PR_LIST = 5,
    PR_PROJECT = 6, PR_CLOSE = 7, PR_APPLY = 8, PR_REPORT_WINDOW = 9, PR_REPORT = 10,
};

_WidgetRec *create_Ardeno_project_recovery();

// "Project data base recovery" of a plot window: opens the dialog, which
// asks for a project.
void Plot_databaserecovery();
// Opens the dialog on the project (relative to base_dir) with the report of
// its check; the index loader calls it for a damaged or missing index.
// Nothing without a display.
void Plot_databaserecovery2(const char *base_dir, const char *project);
// Opens the dialog (the first time with "Select project name !!") and
// refills its project list.
void Plot_databaserec();
// Refills the project list from the base directory.
void Orb_reset_liste7();
// A selection in the project list; "Apply"; "Close"; the destroy handler.
void Plot_getfilelistrecover(_WidgetRec *list, void *client, void *call);
void Plot_Applyrecovery();
void Plot_recoveryexit();
void Plot_destroyprojrecov();
