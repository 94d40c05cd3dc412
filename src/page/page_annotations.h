// The page annotations of the current page (texts, boxes, lines, arrows in
// centimetres on the paper): the page-annotation dialog's operations. They
// read and write page_dialogs.annotation; every stored change rewrites the
// project's annotation file and redraws the page view.
#pragma once

// The dialog's working state: type 0 Text, 1 Line, 2 Box, 3 Arrow (stored
// as kinds 0, 2, 1, 3), line style 0..7, colour 0..12, bold; DELETE_ANNO
// is 1 while "Delete all" waits for confirmation.
extern int pageannottype, pageannolinetype, pageannocolortype, pageannobold, DELETE_ANNO;

// Line menu (code 1..8), colour menu (code 1..13), "Bold" toggle.
void Plot_typepage(int code);
void Plot_colorpage(int code);
void Plot_pageannobold();
// Type menu (0..3): the type and the editors it shows.
void Plot_pageType(int type);

// Stores one annotation from the editors: Add (replace 0) in the first
// free slot, Replace (1) in the selected slot (as Add without one). A text
// of blanks only stores nothing; a text height of 0 or less becomes 0.5
// cm, a thickness is kept within 0.01 and 1 cm. With every slot in use Add
// stores nothing and reports "No free page annotation slot".
void Plot_pageannotAddRep(int replace);
void Plot_pageannotextadd();
void Plot_pageannotextrep();

// Store an item in the current page's own list: in *slot when it is 0..63
// (its text freed), else in the first free slot; the slot used is written
// back. A null or empty text stores nothing.
void gra_text_pagenew(int *slot, double x, double y, double height, double angle, int colour, int bold,
                      const char *text);
void gra_line_pagenew(int *slot, int colour, int line_style, double thickness, double x1, double y1, double x2,
                      double y2);
void gra_box_pagenew(int *slot, int colour, int line_style, double thickness, double x1, double y1, double x2,
                     double y2);
void gra_arr_pagenew(int *slot, int colour, int line_style, double thickness, double x1, double y1, double x2,
                     double y2);

// Used slots of the current page; used slots among 0..slot (0 for -1).
int Plot_getpageannonb();
int Plot_getpageannonbnext(int slot);

// Browsing (direction 1 next, 0 previous, wrapping): the found annotation
// becomes the selection and fills the editors and menus; redraw 1 redraws
// the page view. "No annotation" when the page has none.
void Plot_pageshownext(int direction);
void Plot_pageshownextdraw(int direction, int redraw);

// "Delete": the selected annotation, then the next one is selected.
void Plot_pageclearanno();
// Deletes every annotation of the current page.
void Plot_pagecleardoit();
// "Delete all annotations" asks for confirmation (Set_doit shows the
// confirmation layout); "Do it!" and "Cancel".
void Plot_pageclear();
void Set_doit();
void DeleteAllAnnotDoit();
void DeleteAllAnnotaCancel();
// "Clear editor".
void Plot_pagecleartext();
// "Create with mouse": the position editors from a placement on the page
// view, then Add.
void Plot_pageannotextfilleditors();

// Opens or closes the dialog after the page-setting toggle "Page
// annotation" (page_dialogs.setting.page_annotation) changed. Without a
// current page, or with the toggle off, the toggle goes off and the dialog
// down. Otherwise the dialog opens (built the first time, the page view
// opened with it), the first time with no selection and type Text; it
// shows "No annotation" on a page without annotations, else the selected
// annotation, the first one when none is selected.
void Plot_pageannot();
// "Close": the dialog goes down and the page-setting toggle off.
void Plot_pageannoexit();
// The dialog was destroyed: neither built nor shown any more (the next
// opening builds it again); the page-setting toggle goes off.
void Plot_destroypageanno();
