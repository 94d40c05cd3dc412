// The page files of the current project: "PageSetting" (pages in use,
// their logo and their cells with the saved plot each shows),
// "PageAnnotations" (the annotation items of each page) and "PaperSize"
// (the custom paper size and the plot size).
//
// Pages are written in pagebase order and read back to positions 0, 1, 2,
// ... in file order; the annotation blocks and the current page of the
// header name a page by its rank among the pages in use, which is where
// reading puts it, so a page keeps its annotations after an earlier page
// was deleted. A cell is written when its width is above 0. Numbers are
// written and read in the "C" locale. Reading keeps 50 pages, 36 cells a
// page and 64 items a page; what lies beyond is read and dropped.
#pragma once

#include <cstddef>
#include <string>

// The files' texts for pagebase and currentPageA.
std::string Plot_format_pageset();
std::string Plot_format_pageano();
// The paper file's text for (width, height, plot size).
std::string Plot_format_paper(float width, float height, float plot_size);

// Reads a "PageSetting" text into the (emptied) pages and currentPageA;
// *count receives the page count of the header. 0 on a malformed header
// or page line (what was read stays), else 1.
int Plot_parse_pageset(const char *text, size_t size, int *count);
// Reads a "PageAnnotations" text of at most `count` page blocks into the
// pages' items; 1.
int Plot_parse_pageano(const char *text, size_t size, int count);
// Up to three numbers of a paper file over v (missing ones kept).
void Plot_parse_paper(const char *text, size_t size, float v[3]);

// Each page file is written whole or left as it was; one that cannot be
// written is named, with the reason, in the message window.
// Writes "PaperSize" then "PageSetting" of the current project.
void PlotWritePagesetBase();
// Writes "PageAnnotations" of the current project.
void PlotWritePageAnoBase();
// The custom paper size: 100, 30 and -1, then what "PaperSize" holds.
void read_papercustomfile();
// Writes "PaperSize" from the paper record.
void save_papercustomfile();
// Reads both page files of the current project after the index (the pages
// were emptied): 0 when "PageSetting" is malformed or "PageAnnotations"
// is missing, else 1.
int Plot_read_page_files();
