// The shell's answers to the upward calls of the lower floors.
#include "app/shell_hooks.h"

#include "app/message.h"
#include "app/usage.h"
#include "base/hooks.h"
#include "read/compress.h"

void Ard_install_shell_hooks()
{
    shell_hooks = ShellHooks{
        .update_usage = [] { ArdenoUpdateCompta(); },
        .remove_temporary_files = Ard_remove_tmp,
        .show_message = Ard_show_message_window,
    };
}
