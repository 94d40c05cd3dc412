// Widget records of the plot windows.
#include "app/plot_window.h"

PlotWindowWidgets mainplotwindow[12];
