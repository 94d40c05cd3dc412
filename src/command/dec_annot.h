// Decoders of the plot-annotation commands: texts, lines, arrows, boxes,
// marks and extra axes added to the current window's annotation slots.
#pragma once

// PlotText, PlotLine, PlotArrow, PlotBox, PlotMark, PlotAxis. Each adds one
// annotation (nothing when the window's 100 slots or, for an axis, its 16
// axis patches are all in use; that is not reported).
void Ftrdec_addtext(char *text);
void Ftrdec_addline(char *text);
void Ftrdec_addarr(char *text);
void Ftrdec_addbox(char *text);
void Ftrdec_addsymb(char *text);
void Ftrdec_addaxs(char *text);
