// The operations of the page-setting dialog on the pages of the current
// project: moving between pages and cells, creating, duplicating and
// deleting pages, creating, replacing, filling and deleting cells, the
// page orientation, the cell flags, the logo and the confirmation of the
// two mass deletions. They read and write page_dialogs.setting, work on
// the current page and the selected cell, return quietly when these are
// missing, write the page file at once after a change and redraw the page
// view. Editor texts that are not numbers leave their value as it was.
#pragma once

// Shows the selected cell: cell label, link label, cell editors, toggles.
void Plot_setpageshow();
// The link label of the selected cell.
void Plot_filllabel54();
// The page label: "Page number:%2d  Total:%2d".
void Ard_set_page_label();
// Next (forward 1) or previous cell in use, wrapping; none when no cell is
// in use.
void Plot_pagesetnextcell(int forward);
// "Create new cell": the first cell not in use takes the editors' rectangle,
// clamped to the paper, and becomes the selection (none when all 36 are
// in use).
void Plot_settapply();
// "Replace current cell": the selected cell takes the editors' rectangle.
void Plot_settpageapply();
// "Create with mouse": a box dragged on the page view fills the editors,
// then creates the cell.
void Plot_settfillwithm();
// "Fill cell(Selected plot)": the selected cell in use links the plot
// chosen in the other project's list.
void Plot_settfillselec();
// "Fill cell(Main window plot)": the current window is saved as a new plot
// of the current project and the selected cell links it.
void Plot_settfillcellcurren();
// The cell toggles: flags = "Landscape" + 2 x "Fit frame".
void Plot_cellrotate2();
void Plot_cellfit();
// "Delete cell": clears the selected cell, selects the next one in use.
void Plot_pagesetclearcell();
// "Clear all cells": asks for confirmation; after it, clears every cell.
void Plot_clearallpageset();
void Plot_clearallpagesetdoit();
// New page in the lowest free slot, a copy of the current page without its
// links ("%d pages maximum!!" when all 50 are pages). Both page files are
// written.
void Plot_createnewps();
// Next (forward 1) or previous page, wrapping; a blank page is made when
// none exists.
void Plot_pagesetnextps(int forward);
// "Delete page": asks for confirmation; after it, deletes the current page
// and moves to the next one (a blank one when none is left).
void Plot_pagesetclearps();
void Plot_pagesetclearpsdoit();
// "Landscape page" toggle.
void Plot_rotate2();
// "Draw logo" and "Clear logo".
void Plot_addQEV();
void plot_clearQEV();
// The confirmation box: shown, "Do it!" (runs the pending deletion),
// "Cancel".
void set_doit();
void Ardeno_pageDeleteDoit();
void Ardeno_pageDeleteCancel();
