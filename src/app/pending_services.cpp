// Stand-ins for services of subsystems not built yet (see the header).
#include "app/pending_services.h"

#include "app/globals.h"
#include "draw/graph.h"
#include "image/stack_colors.h"

int ANIM_STOP;
void AnimatePlot(int) {}

void Plot_listreadinit() {}

void Ftrace_init_from_net()
{
    NODISPLAY = 1;
    Ard_set_current_window(0);
}
void Ftrace_init_from_net2() { Ftrace_init_from_net(); }

void init_stack_test_colors()
{
    StackWindowInit(1);
    Plot_init_vars2();
}
void create_cmaps() {}
void Plot_init_labels() {}
void init_lutbase() {}
void init_data_base() {}
void read_curve_type_base() {}

int main_plot_sub(int) { return -1; }
int Ard_dialog_shown(int) { return 0; }

void Test_digitalization(const _XEvent *) {}
void Test_mainplot_Motion(const _XEvent *) {}
