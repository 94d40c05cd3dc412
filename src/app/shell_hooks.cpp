// The shell's answers to the upward calls of the lower floors.
#include "app/shell_hooks.h"

#include "analysis/axis_formula_eval.h"
#include "app/formula_dialog.h"
#include "app/message.h"
#include "app/pointer_select.h"
#include "app/usage.h"
#include "app/widget_utils.h"
#include "base/hooks.h"
#include "print/paper.h"
#include "read/compress.h"

void Ard_install_shell_hooks()
{
    shell_hooks = ShellHooks{
        .update_usage = [] { ArdenoUpdateCompta(); },
        .remove_temporary_files = Ard_remove_tmp,
        .show_message = Ard_show_message_window,
        .make_pointer_tools = init_cursors,
        .reset_paper_size = Paper_reset_size,
        .axis_formula_calc = Ard_axis_formula_calc,
        .axis_formula_uses_xy = Ard_axis_formula_uses_xy,
        .show_busy_button = [](void *button, int slot, int on) {
            set_red_button(static_cast<_WidgetRec *>(button), slot, on);
        },
        .formula_list_changed = Ard_formula_list_refresh,
    };
}
