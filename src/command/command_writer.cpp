// The command-file writer: file, header, window commands up to the colour
// scales, the page of cells and the page annotations. The axis, circular
// diagram, annotation and legend sections are in command_writer_axes.cpp.
#include "command/command_writer.h"

#include "analysis/curve_formula.h"
#include "analysis/fit_frame.h"
#include "base/globals.h"
#include "base/message.h"
#include "base/output_stream.h"
#include "base/read_stack.h"
#include "base/replace_file.h"
#include "base/staged_file.h"
#include "base/units.h"
#include "command/command_writer_axes.h"
#include "command/writer_words.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/screen.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "model/page_layout.h"
#include "model/page_patch.h"
#include "model/view3d.h"
#include "page/page_base.h"
#include "print/page_print.h"
#include "print/paper.h"
#include "print/print_pipeline.h"
#include "print/ps_device.h"
#include "project/plot_file.h"
#include "read/colfilter.h"
#include "surface/contour_panel.h"
#include "surface/lut.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <strings.h>

namespace {

// Starts with a line end, so it also closes a line left open before it, and its visible part is a
// comment to the command reader.
constexpr const char *kSeparator = "\n#############################################################\n";

// A line, commented out when `live` is false: every physical line of it,
// so that a line end inside a text cannot start a live command.
void put_line(std::string &out, const std::string &line, bool live)
{
    // A live line goes out unchanged, inner line ends included; the caller has already decided
    // that its texts read back.
    if (live) {
        out += line;
        return;
    }
    out += '#';
    // Each line end inside the text is followed by a new "#", except the last one: "a\nb\n"
    // becomes "#a\n#b\n", so the next command written does not start behind a stray "#".
    for (size_t i = 0; i < line.size(); ++i) {
        out += line[i];
        if (line[i] == '\n' && i + 1 < line.size())
            out += '#';
    }
}

// ---- Read commands ------------------------------------------------------

// A data block of a read-command text, from its "DataBlock name <<" line
// at `at` to the line holding its ">>" (or the text's end, *closed then
// false): where it ends, npos when the line at `at` opens none.
size_t data_block_end(const std::string &text, size_t at, bool *closed)
{
    // Blanks and tabs may stand before the keyword, which is compared without regard to case.
    size_t first = at;
    while (first < text.size() && (text[first] == ' ' || text[first] == '\t'))
        ++first;
    if (strncasecmp(text.c_str() + first, "DATABLOCK", 9) != 0)
        return std::string::npos;
    // The search starts at the end of the opening line, so a ">>" on that line itself does not
    // close the block. It stops when no further line with text follows.
    for (size_t line = text.find('\n', at); line != std::string::npos && line + 1 < text.size();) {
        const size_t next = text.find('\n', line + 1);
        const size_t end = next == std::string::npos ? text.size() : next + 1;
        // The marker may stand anywhere in a line; the whole line holding it belongs to the block.
        if (text.substr(line + 1, end - line - 1).find(">>") != std::string::npos) {
            *closed = true;
            // One past the line end, or the text's size when the closing line has none, so the
            // caller can go on reading from here.
            return end;
        }
        // When this was the last line, next is npos and the loop ends with the block unclosed.
        line = next;
    }
    *closed = false;
    // Without a closing line everything up to the end of the text counts as block data.
    return text.size();
}

// The read-command text, one logical line at a time: a line whose command
// word is one the read recorders write goes out as it stands, and a data
// block that a read of it carries; any other is commented out (a plot file
// may come from someone else).
void put_read_text(std::string &out, const std::string &text)
{
    size_t at = 0;
    while (at < text.size()) {
        bool closed = false;
        // Blocks are looked for first, because their data lines must not be judged as commands one
        // by one and commented out.
        if (const size_t block = data_block_end(text, at, &closed); block != std::string::npos) {
            out.append(text, at, block - at);
            // A block that ends with the text may lack its final line end; without one, the ">>"
            // or the next command would be glued to its last data line.
            if (out.back() != '\n')
                out += '\n';
            // Closes a block that the text left open, since otherwise the commands written after
            // it would be taken as its data.
            if (!closed)
                out += ">>\n";
            at = block;
            continue;
        }
        // The logical line: physical lines joined by a final backslash.
        size_t end = at;
        // Each turn takes one physical line and moves end past it. The loop goes on only while the
        // line taken ends in a backslash.
        for (;;) {
            size_t nl = text.find('\n', end);
            if (nl == std::string::npos) {
                end = text.size();
                break;
            }
            size_t last = nl;
            while (last > end && text[last - 1] == ' ')
                --last;
            end = nl + 1;
            // The first test keeps text[last - 1] from reaching before the logical line, which
            // matters for an empty line at index 0. For an empty continuation line, text[last - 1]
            // is the previous line end, so the joining stops there.
            if (last == at || text[last - 1] != '\\')
                break;
        }
        std::string line = text.substr(at, end - at);
        at = end;
        // The last line of the text may have no line end; it gets one so that what the caller
        // appends starts on its own line.
        if (line.empty() || line.back() != '\n')
            line += '\n';
        size_t first = line.find_first_not_of(" \t");
        // Blank lines and lines that are comments already go out as they stand, so they do not get
        // a second "#".
        const bool comment = first == std::string::npos || line[first] == '#' || line[first] == '\n';
        // The decision covers the whole logical line: if its first word is not a recorded read
        // command, put_line comments out the continuation lines with it.
        put_line(out, line, comment || is_recorded_read_command(line.c_str()));
    }
}

// The filter's ColumnFilter line, when a filter is in force.
void put_column_filter(std::string &out)
{
    char *buffer = nullptr;
    size_t size = 0;
    // CDFR_print_filter writes to a stream, so its output is caught in memory. When the stream
    // cannot be opened, the filter line is left out and the rest of the file is still written.
    std::FILE *m = open_memstream(&buffer, &size);
    if (!m)
        return;
    CDFR_print_filter(m);
    // The buffer and its size are final only once the stream is closed, so the close has to come
    // before the append. The buffer is then ours to free.
    std::fclose(m);
    if (buffer)
        out.append(buffer, size);
    std::free(buffer);
}

// ---- Window facts --------------------------------------------------------

struct WindowFacts {
    bool data = false;         // some shown curve is a plain curve or an arrow field
    bool surface = false;      // some shown contour line or overlay, or a mapped image
    bool annotation_only = false;
};

// Gathers what decides which sections Plot_toshellcell writes. data and surface can both be true,
// and a mapped image counts as surface even without any contour curve.
WindowFacts window_facts(int w)
{
    const GraphWindow &g = GRAPH[w];
    WindowFacts f;
    for (int c = 0; c < ARD_MAXCURVES; ++c) {
        if (!is_a_curve(c, w))
            continue;
        const int type = g.curve_type[c];
        if (is_classicplot(type))
            f.data = true;
        else if (type == CURVE_CONTOUR || type == CURVE_OVERLAY)
            f.surface = true;
    }
    if (is_a_domap(w))
        f.surface = true;
    f.annotation_only = !nothing_to_draw(w) && get_emptywin(w) == 0;
    return f;
}

// ---- Curve styles ---------------------------------------------------------

void put_curve_style(std::string &out, const GraphWindow &g, int c, int n)
{
    // Here c is the slot in the window and n the number the curve will have when the file is run.
    // They differ as soon as a slot is skipped. A curve drawn without a line gets the word NoLine
    // instead of its stored style.
    const char *line = g.line_off[c] ? "NoLine" : writer_word(LINE_TYPE, g.line_style[c]);
    writer_printf(out, "LineStyle     Curve=%d   Style=%-15s Color=%-10s   Thickness=%d\n", n, line,
                  writer_word(COLOR_TYPE, g.color[c]), g.line_width[c]);
    const char *mark = g.marker_on[c] ? writer_word(SYMB_TYPE, g.marker_type[c]) : "NoMark";
    writer_printf(out, "MarkStyle     Curve=%d   Style=%-15s Size=%d\n", n, mark, g.marker_size[c]);
    // A step of 1 is what Ftr_xplotsets2 gives every slot before a command file runs, so only
    // other steps need a line.
    if (g.point_step[c] != 1)
        writer_printf(out, "Sampling      Curve=%d   Step=%d\n", n, g.point_step[c]);
}

// A contour level is written (and so made again) when its traced curve is
// a shown contour line.
bool level_written(const GraphWindow &g, int w, int i)
{
    // The slot is checked before it is used as an index: a level need not have a traced curve.
    const int c = g.contour.level_curves[i];
    return Ard_valid_slot(c) && is_a_curve(c, w) && g.curve_type[c] == CURVE_CONTOUR;
}

// Applies the same test as the loops that write the DrawContour lines and the contour styles. All
// three must agree, or the curve numbers of the overlays would be shifted.
int written_levels(const GraphWindow &g, int w)
{
    int count = 0;
    for (int i = 0; i < g.contour.nlevels && i < ARD_MAXLEVELS; ++i)
        if (level_written(g, w, i))
            ++count;
    return count;
}

// ---- Sections -------------------------------------------------------------

void put_surface_reads(std::string &out, const ReadCommandStack &stack)
{
    // Recorded reads go through put_read_text; without any, a commented template is written for
    // the user to fill in.
    if (!stack.surfaces.empty()) {
        put_read_text(out, stack.surfaces);
        out += "\n";
        return;
    }
    out += "#ReadSurface    File=\"FileName\" Mode=Regular|Irregular  \\\n"
           "#\tNcolumns=   Nlines=    LinesToSkip=   Xcolumn=   Ycolumn=   Zcolumn=    \\\n"
           "#\tUndefValue=   Zmin=   Zmax=  \n"
           "#ReadBinSurface File=\"FileName\" DataType=TiffGif|8bit|8bitsigned|16bit|16bitsigned|Integer|Float\\\n"
           "#\t Ncolumns=   Nlines=   [ Cutmin=  Cutmax=   UndefValue=     Zmin=   Zmax= ]\n\n";
}

// Unlike the surface reads, this section also writes the column filter, in both cases.
void put_data_reads(std::string &out, const ReadCommandStack &stack)
{
    if (!stack.curves.empty()) {
        // The filter goes before the reads, so that it is in force when they run.
        put_column_filter(out);
        put_read_text(out, stack.curves);
        out += "\n";
        return;
    }
    out += "#ReadFile      File=\"FileName\" [Mode=Cartesian|Polar] \\\n"
           "#ReadBinFile   File=\"FileName\" DataType=8bit|8bitsigned|16bit|16bitsigned|Integer|Float\\\n"
           "#\t[Style=LinePlot|ScatterPlot|ErrorBarsX|ErrorBarsY|Stepplot] \\\n"
           "#\t[NColumns=  XColumn=  YColumn=  NLines=  ErrorColumn=   LinesToSkip=  UndefValue=]\n\n";
    put_column_filter(out);
}

// The title line is built apart from the rest because it is commented out as a whole when the
// title would not read back from its quotes.
void put_frame(std::string &out, const GraphWindow &g)
{
    std::string line = "PlotTitle     Title=";
    print_text_filtr_bis(line, g.title);
    writer_printf(line, " Height=%.2f\n", static_cast<double>(g.title_size));
    put_line(out, line, quoted_label_reads_back(g.title));

    out += "Grid          Frame=";
    out += g.frame ? "Yes   Xgrid=" : "No    Xgrid=";
    // Grid codes are 10 for Yes, 11 for Light and 12 for No. Each X word brings the "Ygrid=" key
    // with it, which the second switch completes.
    switch (g.axis[AXIS_X].grid) {
    case 10: out += "Yes      Ygrid="; break;
    case 11: out += "Light    Ygrid="; break;
    case 12: out += "No       Ygrid="; break;
    default: break;
    }
    switch (g.axis[AXIS_Y].grid) {
    case 10: out += "Yes "; break;
    case 11: out += "Light"; break;
    case 12: out += "No "; break;
    default: break;
    }
    out += " [Yes | Light | No] \n";
    // The command is live only for fit_frame 0; the resets set the field to 1, so a window left at
    // its defaults gets the commented form.
    out += g.fit_frame == 0 ? "ScaleToFrame\n" : "#ScaleToFrame\n";
}

// The last fit made in the program, as a commented template.
void put_fit_template(std::string &out)
{
    if (fit.method <= 0)
        return;
    // The method number packs three facts: 100 is added for a fit in the Y variable and 10 for a
    // merged one, and the rest is the kind. So 114 gives Variable=Y, then 14 gives Mode=MERGE,
    // then 4 gives AdvancedFit.
    int method = fit.method;
    const bool x_of_y = method >= 100;
    if (x_of_y)
        method -= 100;
    const bool merged = method >= 10;
    if (merged)
        method -= 10;
    // A fit in Y has its own pair of limits, so the range must be chosen by the same flag as the
    // Variable word.
    const double lo = x_of_y ? fit.ystart : fit.given_start;
    const double hi = x_of_y ? fit.yend : fit.given_end;
    const char *merge = merged ? "Mode=MERGE" : "";
    const char *replace = fit.replaced ? "Mode=REPLACE" : "";
    const char *variable = x_of_y ? "Variable=Y" : "Variable=X";
    switch (method) {
    case 1:
        writer_printf(out,
                      "\n#Fit     Function=Polynomial Curve=-1  Min=%g Max=%g Npoints=%d Step=%g Order=%d %s %s "
                      "[Mode=Add|Replace|Merge] %s \\\n",
                      lo, hi, fit.npoints, fit.xstep, fit.order, merge, replace, variable);
        break;
    case 2:
    // Smooth and Bezier take the same arguments and share one form; only the function word
    // differs.
    case 5:
        writer_printf(out,
                      "\n#Fit     Function=%s     Curve=-1  Min=%g Max=%g WindowSize=%g  %s %s "
                      "[Mode=Add|Replace|Merge] %s \n",
                      method == 2 ? "Smooth" : "Bezier", lo, hi, static_cast<double>(fit.window), merge, replace,
                      variable);
        break;
    case 3:
        writer_printf(out,
                      "\n#Fit     Function=Spline     Curve=-1  Min=%g Max=%g  Npoints=%d Step=%g  %s %s "
                      "[Mode=Add|Replace|Merge] %s \n",
                      lo, hi, fit.npoints, fit.xstep, merge, replace, variable);
        break;
    case 4:
        writer_printf(out,
                      "\n#Fit     Function=AdvancedFit  Curve=-1  Min=%g Max=%g Npoints=%d Step=%g Error=%g  %s %s "
                      "[Mode=Add|Replace|Merge] %s\\\n",
                      lo, hi, fit.npoints, fit.xstep, static_cast<double>(fit.tolerance), merge, replace, variable);
        // These lines have no "#" of their own. The backslash ending each line before them joins
        // them to the commented Fit line, so it must stay the last character before the line end.
        out += "\tFormula=";
        print_text_filtr(out, fit_formula);
        out += "  Init=";
        print_text_filtr(out, fit_initia);
        out += " \\\n";
        break;
    // A kind outside 1 to 5 writes nothing, and the return also skips the result lines below.
    default:
        return;
    }
    // Only the polynomial and advanced fits end their text with a backslash, which the line added
    // here needs to be joined to the commented command.
    if (method == 1 || method == 4) {
        out += "\tFIT_RESULT_AS_ANNOTATION=No XStart=0.21%  YStart=0.00% Color=Black Style=Plain Height=1.00 \n";
        // Appended as plain text and not through writer_printf, since its percent signs are part
        // of the command and must reach the file as they are.
        out += "#FitResultFormat  \"Standard deviation: %g \\nCorrelation       :%g\\n  C00= %.6g C01= %.6g \","
               "std,cor,c0,c1\n";
    }
}

void put_formula_template(std::string &out)
{
    // A formula of one character or less counts as none.
    if (std::strlen(algeb_formula) <= 1)
        return;
    writer_printf(out, "\n#Formula       Min=%g   Max=%g   Npoints=%d   Formula=", static_cast<double>(formula_x.xstart),
                  static_cast<double>(formula_x.xend), formula_x.npoints);
    print_text_filtr(out, algeb_formula);
    out += "\n\n";
}

// Data curves in slot order, as the read lines make them again; masked
// ones get their Mask line. Returns the last curve number written.
int put_data_styles(std::string &out, const GraphWindow &g, int w, int n)
{
    // Numbers are given in slot order without gaps: data curves in slots 0, 2 and 5 become curves
    // 1, 2 and 3.
    for (int c = 0; c < ARD_MAXCURVES; ++c) {
        if (!is_just_a_curve(c, w) || !is_classicplot(g.curve_type[c]))
            continue;
        ++n;
        // A masked curve still uses up a number, because the read lines make it again. It gets a
        // Mask line and no styles.
        if (is_a_maskcurve(c, w)) {
            writer_printf(out, "Mask          Curve=%d \n", n);
            continue;
        }
        put_curve_style(out, g, c, n);
        if (g.curve_type[c] == CURVE_VECTOR) {
            const CurveData &d = g.curves[c];
            // An arrow field keeps its two factors in its first point, the length in X[0] and the
            // head in Y[0]. Without points both count as 1.0, and a line is written only if one of
            // them differs from that.
            const double length = d.held > 0 ? d.X[0] : 1.0, head = d.held > 0 ? d.Y[0] : 1.0;
            if (length != 1.0 || head != 1.0)
                writer_printf(out, "ArrowStyle   Curve=%d   LengthFactor=%f ArrowFactor=%f\n", n, length, head);
        }
    }
    return n;
}

// n is the number of the last data curve written, so the first contour line gets n + 1. The window
// is not const because a flag is set in it further down.
void put_surface_settings(std::string &out, GraphWindow &g, int w, int n)
{
    out += "#BE CAREFUL!! Xmin, Xmax, Ymin and Ymax allows a surface rescale \n"
           "#REMOVE Square brackets if you use optional limits \n";
    const ContourSet &cs = g.contour;
    writer_printf(out, "SurfaceGeometry [Xmin=%g Xmax=%g Ymin=%g Ymax=%g]    DistanceFactor=%g XYRatio=%g %s\n",
                  static_cast<double>(cs.xmin), static_cast<double>(cs.xmax), static_cast<double>(cs.ymin),
                  static_cast<double>(cs.ymax), static_cast<double>(g.mapping.regdist),
                  static_cast<double>(g.mapping.aspect), writer_word(inter_style, g.mapping.nearpix ? 1 : 0));

    // Contour labels: tens digit the foreground (1 Undef, 2 White, 3
    // Black), units digit the background (0 transparent, else white).
    std::string line = "ContourDef ";
    // Labels switched off stay off: the DrawContour lines below would turn
    // them on.
    if (g.clabels_drawn == 0)
        line += " Label=No ";
    // Both forms go into the same line: the live option when smoothing is on, else a bracketed
    // reminder of the choice.
    line += get_contour_smooth() ? " Smooth=Yes " : " [Smooth=Yes|No] ";
    const int word = g.clabel_background;
    // For 31 the tens digit gives word 3 - 1 = 2, Black, and the units digit 1 a white background.
    // For 20 it is White on a transparent one.
    const char *fore = writer_word(label_style, word / 10 % 10 - 1);
    writer_printf(line,
                  word % 10 == 0 ? " BackGround=Transp [White] ForeGround=%s [Undef|White|Black]"
                                 : " BackGround=White [Transp] ForeGround=%s [Undef|White|Black]",
                  fore);
    // No format of its own: the one the labels are drawn with.
    const char *format = g.clabel_format ? g.clabel_format : "%.3g";
    writer_printf(line, "\\\n\tIdealDistance=%g Size=%g CFormat=\"%s\" \n", static_cast<double>(g.clabel_scale),
                  static_cast<double>(g.clabel_height), format);
    // The format stands in plain quotes, so one that would not read back turns the whole command,
    // both physical lines of it, into a comment.
    put_line(out, line, plain_quote_reads_back(format));

    // The count is also held to the size of the level arrays, here and in the other loops over the
    // levels.
    for (int i = 0; i < cs.nlevels && i < ARD_MAXLEVELS; ++i) {
        if (!level_written(g, w, i))
            continue;
        const ContourLevel &l = cs.levels[i];
        writer_printf(out, "DrawContour Value=%g Color=%-10s LineStyle=%-10s MarkStyle=%-14s %s\n",
                      static_cast<double>(l.to), writer_word(color_style, l.color), writer_word(line_style, l.line),
                      writer_word(mark_style, l.mark), writer_word(do_label_option, l.label));
    }

    const View3D &v = VIEW3D[w];
    if (v.on) {
        writer_printf(out, "3DView  Up/Down=%g  Right/Left=%g ", static_cast<double>(v.up_down),
                      static_cast<double>(v.right_left));
        // The stretch is written at half its stored value: a stored 3 goes out as 1.5.
        writer_printf(out, " GroundLevel=%g Stretch=%g Shift=%g ", static_cast<double>(v.ground),
                      static_cast<double>(v.stretch) / 2.0, static_cast<double>(v.shift));
        writer_printf(out, " GridSize=%d Color=%s Thickness=%d\n ", v.grid_size, writer_word(color_style, v.grid_color),
                      v.grid_thickness);
        out += "Add3DView      ";
        for (int i = 0; i < 6; ++i)
            if (v.adding[i])
                writer_printf(out, "%s ", do_adding_3D[i]);
        out += " [Top Bottom Grid Surface TopCurve BottomCurve]\n";
    }

    // A mapped image is treated as if its object had been chosen, so that the AddObject line below
    // names it. This changes the window's own record, not a copy.
    if (is_a_domap(w))
        g.addings.flags[1] = 1;

    // Replayed, the DrawContour lines make the contour lines before the
    // AddObject line makes the overlays: numbers follow that order.
    const int contours_from = n;
    // With two data curves and three written levels the contours become curves 3, 4 and 5, and the
    // first overlay 6. With the 3D view on, no AddObject line is written and this number is not
    // used.
    int overlay_n = n + (v.on ? 0 : written_levels(g, w));
    if (!v.on) {
        // Entry 0 of do_adding stands for an object that is not chosen, entry i + 1 for object i,
        // so there are four words in the line whatever the flags are.
        writer_printf(out, "AddObject      %s %s %s %s  [Region Surface Dots Triangles]\n",
                      do_adding[g.addings.flags[0] ? 1 : 0], do_adding[g.addings.flags[1] ? 2 : 0],
                      do_adding[g.addings.flags[2] ? 3 : 0], do_adding[g.addings.flags[3] ? 4 : 0]);
        for (int i = 0; i < 4; ++i) {
            const int c = g.addings.curves[i];
            // A flag alone is not enough: a number is used up only when the object's slot holds an
            // overlay curve, as an image may be chosen without one.
            if (!g.addings.flags[i] || !is_just_a_curve(c, w) || g.curve_type[c] != CURVE_OVERLAY)
                continue;
            ++overlay_n;
            if (is_a_maskcurve(c, w))
                writer_printf(out, "Mask        Curve=%d \n", overlay_n);
            else
                put_curve_style(out, g, c, overlay_n);
        }
    }

    // The contour styles follow the overlay styles in the file but carry the lower numbers, so the
    // count starts again from the last data curve.
    n = contours_from;
    for (int i = 0; i < cs.nlevels && i < ARD_MAXLEVELS; ++i)
        if (level_written(g, w, i))
            put_curve_style(out, g, cs.level_curves[i], ++n);
}

// Adds the label part to a ColorScale line begun by the caller, starting with a backslash to join
// it. live can only go from true to false here, so one text that does not read back is enough to
// comment out the whole scale.
void put_scale_labels(std::string &out, bool &live, const ColourScaleLabels &l, int notick)
{
    if (!l.shown || l.count == 0)
        return;
    const char *format = l.format ? l.format : "";
    live = live && plain_quote_reads_back(format);
    writer_printf(out, "\\\n\tColor=%s Position=%s NoTick=%s CFormat=\"%s\" Size=%g \\\n\tList=",
                  writer_word(color_style, l.color_label), l.position == 0 ? "DownRight" : "UpLeft",
                  notick == 0 ? "No" : "Yes", format, static_cast<double>(l.size_label));
    for (int i = 0; i < l.count && i < 256; ++i) {
        const char *text = l.texts ? l.texts[i] : nullptr;
        // An entry is either a value with its text in quotes or, when the text is null or empty, a
        // pair of numbers. The reader can tell them apart by the quote.
        if (text && *text) {
            live = live && plain_quote_reads_back(text);
            writer_printf(out, " %g \"%s\"", static_cast<double>(l.values[i]), text);
        } else {
            writer_printf(out, " %g %g", static_cast<double>(l.values[i]), static_cast<double>(l.values2[i]));
        }
    }
}

void put_colour_scale(std::string &out, const char *mode, const ColourScalePlacement &p, const ColourScaleLabels &l)
{
    // A scale without width has not been placed and gets no line.
    if (p.x1 == p.x2)
        return;
    std::string line;
    // Positions are stored as fractions and written in percent: 0.25 goes out as 25%.
    writer_printf(line, "ColorScale\tMode=%s\tXStart=%g%% YStart=%g%% XEnd=%g%% YEnd=%g%% Min=%d Max=%d  ", mode,
                  100.0 * p.x1, 100.0 * p.y1, 100.0 * p.x2, 100.0 * p.y2, p.first_color, p.last_color);
    bool live = true;
    put_scale_labels(line, live, l, p.NoTick);
    line += "\n";
    // Written only now because the labels, added last, may have made the line unfit to go out
    // live.
    put_line(out, line, live);
}

void put_colour_table(std::string &out, const GraphWindow &g, int w, const WindowFacts &f)
{
    // A colour table matters only where a surface or a colour scale is shown. An image's own
    // palette is left out, as no command is written for it.
    if ((f.surface || is_rainbow_box(w)) && USER_LUT.id != ARD_LUT_IMAGE_PALETTE) {
        if (USER_LUT.id >= 1 && USER_LUT.id <= 14) {
            // Tables 1 to 14 are known by number, but the command uses another numbering, so the
            // id is translated first.
            writer_printf(out, "SurfaceLUT          LutNumber=%d\n", conv_inv_lut_index[USER_LUT.id]);
        } else if (USER_LUT.path && *USER_LUT.path) {
            // Any other table is named by its file, when it has one; the line is commented out if
            // the path would not read back from plain quotes.
            std::string line;
            writer_printf(line, "SurfaceLUT          File=\"%s\"\n", USER_LUT.path);
            put_line(out, line, plain_quote_reads_back(USER_LUT.path));
        } else {
            writer_printf(out, "SurfaceLUT          LutNumber=%s\n", kNoWord);
        }
    }
    // Equal limits mean that no stretch was set.
    if (g.stretch_min != g.stretch_max)
        writer_printf(out, "SurfaceStretch\t        Zmin=%g Zmax=%g FirstLevel=%d LastLevel=%d\n",
                      static_cast<double>(g.stretch_min), static_cast<double>(g.stretch_max), g.stretch_first,
                      g.stretch_last);
    if (is_rainbow_box(w)) {
        put_colour_scale(out, "Linear [|Boxes]", g.bar, g.bar_labels);
        put_colour_scale(out, "Boxes [|Linear]", g.box, g.box_labels);
    }
}

// ---- Page annotations -------------------------------------------------------

void put_page_item(std::string &out, const PagePatchItem &a)
{
    // Every length of the item goes through CmToInch, its size included; the angle does not.
    const double x1 = CmToInch(a.x1), y1 = CmToInch(a.y1), x2 = CmToInch(a.x2), y2 = CmToInch(a.y2);
    const double size = CmToInch(a.size);
    const char *colour = writer_word(COLOR_TYPE, a.color);
    switch (a.kind) {
    // The text is built in its own string so that an unreadable one comments out the command with
    // all its physical lines.
    case 0: {
        std::string line;
        writer_printf(line, "PageText    XStart=%.4f  YStart=%.4f   Color=%s  Style=%s  Height=%.4f  Angle=%.2f Text=", x1,
                      y1, colour, writer_word(CARA_TYPE, a.bold ? 1 : 0), size, static_cast<double>(a.angle));
        print_text_filtr_bis(line, a.text);
        line += " \n";
        put_line(out, line, quoted_label_reads_back(a.text));
        break;
    }
    case 1:
    case 2:
    case 3:
        // Boxes, lines and arrows share one form. For them the size is the thickness, while for a
        // text it is the height.
        writer_printf(out, "%s XStart=%.4f  YStart=%.4f  XEnd=%.4f YEnd=%.4f   Color=%s   Style=%s  Thickness=%.4f \n",
                      a.kind == 1 ? "PageBox    " : a.kind == 2 ? "PageLine   " : "PageArrow  ", x1, y1, x2, y2, colour,
                      writer_word(LINE_TYPE, a.line), size);
        break;
    default:
        break;
    }
}

// ---- The file ---------------------------------------------------------------

void put_header(std::string &out)
{
    // Every line here is a comment or empty, so running the file does nothing with it.
    out += "#Command file for Ardeno to generate PostScript plots\n\n"
           "#The sign # comments the line\n"
           "#Square brackets ([...]) indicate that the enclosed element is optional\n"
           "#Quotes (\"...\") are used around literal characters\n"
           "#The sign \\ joins the line with the next line\n"
           "#Set up and uncomment the ReadFile and the SendToFile/SendToPrinter lines\n"
           "#Ardeno -help  provides a description of the command file\n\n"
           "#Color  options: Red Blue Magenta Black Green Forest Sienna Yellow\n"
           "#               Coral Violet Plum Cyan Turquoise Whitel\n"
           "#Line   options: Solid NoLine MicroDash  SmallDash Dash LongDash Dashdot LineDot\n"
           "#Marker options: NoMark  BigDot SmallDot Cross X\n"
           "#                Square  Diamond  TriangleUp  TriangleDown  Circle\n"
           "#               FSquare FDiamond FTriangleUp FTriangleDown FCircle\n"
           "\n\n#Verbose\n";
}

// The pixel size of the window's last drawing: the drawing area of the
// target it was last given, else its back picture.
void window_size(int w, int *width, int *height)
{
    // The target's size is used only if both sides are positive; otherwise the back picture's size
    // is tried.
    if (const LocalWindow *t = Ard_window_target(w); t && t->dev.area_width > 0 && t->dev.area_height > 0) {
        *width = t->dev.area_width;
        *height = t->dev.area_height;
        return;
    }
    *width = mainplotwindow[w].pixmap_width;
    *height = mainplotwindow[w].pixmap_height;
    // One side of 1 or less is enough to replace both, so 1 by 500 also becomes 640 by 640.
    if (*width <= 1 || *height <= 1)   // never drawn on a screen: the default size
        *width = *height = 640;
}

// The bracketed words are reminders of the other choices. A paper type without a case of its own
// gets the commented line, which leaves the paper as the run set it.
void put_paper(std::string &out)
{
    switch (PAPER.type) {
    case PAPER_A3: out += "SetPaper   A3 [A4 | B5 | USLETTER | USLEGAL | CUSTOM]\n"; break;
    case PAPER_B5: out += "SetPaper   B5 [A4 | A3 | USLETTER | USLEGAL | CUSTOM]\n"; break;
    case PAPER_LETTER: out += "SetPaper   USLETTER [A4 | A3 | B5 | USLEGAL | CUSTOM]\n"; break;
    case PAPER_LEGAL: out += "SetPaper   USLEGAL [A4 | A3 | B5 | USLETTER  | CUSTOM]\n"; break;
    case PAPER_CUSTOM:
        writer_printf(out, "SetPaper   CUSTOM Width=%.2f Height=%.2f  [A4 | A3 | B5 | USLEGAL  | USLETTER]\n",
                      static_cast<double>(CmToInch(PAPER.custom_width)),
                      static_cast<double>(CmToInch(PAPER.custom_height)));
        break;
    default: out += "#SetPaper   [A4 | A3 | B5 | USLETTER | USLEGAL | CUSTOM  Width= Height= ]\n"; break;
    }
}

void put_logo(std::string &out, const PageLayout *page)
{
    // A page has its own logo position, scale and switch, and its line names no file.
    if (page) {
        writer_printf(out, "%s XStart=%.3f YStart=%.3f XScale=%.3f YScale=%.3f\n",
                      page->logo_shown ? "AddLogo    " : "#AddLogo   ", static_cast<double>(CmToInch(page->logo_x)),
                      static_cast<double>(CmToInch(page->logo_y)), static_cast<double>(page->logo_xfactor),
                      static_cast<double>(page->logo_yfactor));
        return;
    }
    const double x = CmToInch(Main_Logo.x), y = CmToInch(Main_Logo.y);
    // Four blanks after the keyword when commented, five when live.
    std::string line = Main_Logo.on ? "AddLogo     " : "AddLogo    ";
    // The "#" that put_line adds takes the place of the fifth blank, which keeps the columns of
    // both forms in line.
    bool live = Main_Logo.on != 0;
    // A name of one character or less counts as no file; Ftr_xplotsets2 leaves it empty.
    if (std::strlen(Main_Logo_FILE) > 1) {
        writer_printf(line, "File=\"%s\"  ", Main_Logo_FILE);
        live = live && plain_quote_reads_back(Main_Logo_FILE);
    }
    writer_printf(line, "XStart=%.3f YStart=%.3f XScale=%.3f YScale=%.3f\n", x, y,
                  static_cast<double>(Main_Logo.scale_x), static_cast<double>(Main_Logo.scale_y));
    put_line(out, line, live);
}

void put_output_templates(std::string &out, const PrintRequest &request, const PageLayout *page, int type,
                          int copies)
{
    const std::string file = Plot_field_file_name(request.file.c_str());
    const char *type_word = writer_word(PRINT_TYPE, type);
    std::string lines;
    // For a page the size and the frame are left out, since each DrawCell line gives its own
    // cell's size.
    if (page) {
        const char *orientation = page->landscape ? "Landscape" : "Portrait";
        writer_printf(lines, "SendTo[EPS]File   File=\"%s\"  Type=%s    [Copies=%d]   Orientation=%s\n", file.c_str(),
                      type_word, copies, orientation);
        // Both output commands are written as comments in every case, so running the file prints
        // nothing and creates no plot file until the user has edited one of them.
        put_line(out, lines, false);
        // writer_printf appends, so without this the second template would begin with a copy of
        // the first.
        lines.clear();
        writer_printf(lines, "SendToPrinter  Command=\"%s\"  Type=%s   [Copies=%d]   Orientation=%s\n",
                      request.spooler.c_str(), type_word, copies, orientation);
        put_line(out, lines, false);
        return;
    }
    const char *orientation = ROTATE ? "Landscape" : "Portrait";
    const char *square = SQUARE ? "Yes" : "No";
    const double size = CmToInch(PAPER.plot_size);
    writer_printf(lines, "SendTo[EPS]File   File=\"%s\"  Type=%s  Size=%.4f SquareFrame=%s  Copies=%d Orientation=%s\n",
                  file.c_str(), type_word, size, square, copies, orientation);
    put_line(out, lines, false);
    lines.clear();
    writer_printf(lines, "SendToPrinter  Command=\"%s\"  Type=%s  Size=%.4f SquareFrame=%s  Copies=%d Orientation=%s\n",
                  request.spooler.c_str(), type_word, size, square, copies, orientation);
    put_line(out, lines, false);
}

// The name shown to the user: the start-up directory and the name
// without its leading "./".
std::string shown_name(const char *name)
{
    return std::string(dirUser) + (std::strncmp(name, "./", 2) == 0 ? name + 2 : name);
}

// Writes the text into the file reserved for it, through its descriptor,
// and keeps it under its name; false (errno set) when the text is not all
// written or the name names another file by now.
bool write_whole(StagedFile &file, const std::string &text)
{
    // Cleared first so that the test after a failed write sees only an error from that write and
    // not an older one.
    errno = 0;
    if (!Ard_write_whole(file.fd(), text.data(), text.size())) {
        // A write can fall short without setting errno; EIO then gives the message something to
        // report.
        if (!errno)
            errno = EIO;
        return false;
    }
    // The file gets to stay under its name only after the full text is in it.
    return file.keep();
}

}  // namespace

// ---------------------------------------------------------------------------

int is_classicplot(int type) { return type == CURVE_DATA || type == CURVE_VECTOR ? 1 : 0; }

bool is_recorded_read_command(const char *line)
{
    static const char *const kWords[] = {"ReadFile",       "ReadBinFile", "ReadArrows",      "Statistics",
                                         "Histogram",      "ReadSurface", "ReadBinSurface",  "ReadXYandBuildSurface",
                                         "ReadCompSurface", "ConvertToSurface", "Formula", "Fit", "Polynomial",
                                         "Smooth",         "Spline",      "AdvancedFit"};
    if (!line)
        return false;
    while (*line == ' ' || *line == '\t')
        ++line;
    // The command word ends at a blank, a tab, a line end, a backslash or the end of the text.
    size_t n = 0;
    while (line[n] && line[n] != ' ' && line[n] != '\t' && line[n] != '\n' && line[n] != '\\')
        ++n;
    // The lengths must be equal as well, so "readfile" matches but "FitResultFormat" does not pass
    // for "Fit".
    for (const char *w : kWords)
        if (std::strlen(w) == n && strncasecmp(line, w, n) == 0)
            return true;
    return false;
}

// Writes the current window in the order in which the file is run: reads first, then styles,
// because the curve numbers in the style lines refer to curves that the reads have made.
void Plot_toshellcell(std::string &out)
{
    const int w = windownum;
    if (!Ard_valid_window(w))
        return;
    GraphWindow &g = GRAPH[w];
    const WindowFacts f = window_facts(w);
    // The recorded reads may be kept under another window number than the one drawn. If that
    // number is not valid, the empty stack makes both read sections fall back to their templates.
    const int stack_window = find_windownum();
    static const ReadCommandStack kNone;
    const ReadCommandStack &stack = Ard_valid_window(stack_window) ? FILESTACK[stack_window] : kNone;

    out += kSeparator;
    out += "\n";
    if (f.surface && !f.annotation_only)
        put_surface_reads(out, stack);
    if (f.data && !f.annotation_only)
        put_data_reads(out, stack);

    if (f.annotation_only) {
        out += "AnnotationWindow\n";
    } else {
        put_frame(out, g);
        put_fit_template(out);
        put_formula_template(out);
        // One count runs through both sections: data curves take the first numbers and contour
        // lines and overlays go on from there. Without data curves the first contour line is curve
        // 1.
        int n = 0;
        if (f.data)
            n = put_data_styles(out, g, w, n);
        if (f.surface)
            put_surface_settings(out, g, w, n);
    }
    // Outside the branch above, so that an annotation window also gets its colour scale.
    put_colour_table(out, g, w, f);

    write_axis_commands(out, w);
    write_polar_commands(out, w);
    write_annotation_commands(out, w);
    write_legend_commands(out, w);
}

// The heading waits for the first used item and the closing line depends on it, so a page without
// annotations adds nothing.
void Plot_toshellpage(std::string &out)
{
    bool any = false;
    for (const PagePatchItem &a : page_patch) {
        if (a.kind == ARD_FREE)
            continue;
        if (!any) {
            out += kSeparator;
            out += "\n#   ********  Page annotations ********  \n";
            any = true;
        }
        put_page_item(out, a);
    }
    if (any)
        out += "#   ********  Page annotations: End ********  \n";
}

void Plot_toshell3(std::string &out, int type)
{
    PageLayout *page = Ard_current_page();
    if (!page)
        return;
    cop_patch(page->item);
    // At least one cell must have a width and a plot that passes the check. This is settled before
    // any global is changed, so the early return has nothing to put back.
    bool usable = false;
    for (const PageCell &cell : page->cell)
        if (cell.width > 0 && cell.plot && PlotCheckGraset(cell.plot))
            usable = true;
    if (!usable)
        return;

    // The cells load into window 0, as in page printing: the current
    // window keeps its plot, its read commands and its number.
    const int window = windownum;
    LocalWindow *target = gra_win_info;
    const int replace = REPLACE_PLOT, add = ADD_NEWPLOT, merge = MERGE_PLOT, rotate = ROTATE;
    // A copy, not a reference: loading the cells replaces what window 0 holds, and its reads are
    // needed again at the end.
    const ReadCommandStack reads0 = FILESTACK[0];
    Ard_set_current_window(0);
    // Cleared so that each cell's plot is loaded on its own and not combined with the one before
    // it.
    REPLACE_PLOT = ADD_NEWPLOT = MERGE_PLOT = 0;
    DRAW_PAGE_ANNOT = 1;
    PLOT_SETTING = 1;

    for (const PageCell &cell : page->cell) {
        if (cell.width <= 0 || !cell.plot)
            continue;
        Paper_pos[0] = cell.x;
        Paper_pos[1] = cell.y;
        Paper_pos[2] = cell.width;
        Paper_pos[3] = cell.height;
        // Nothing of the previous cell may remain, or its curves would be written again with this
        // one.
        Ard_empty_window0();
        if (!PlotGraRead(cell.plot)) {
            Plot_message("UNLOADABLE SAVED PLOT");
            // A plot that cannot be loaded costs only its own cell: it gets neither commands nor a
            // DrawCell line, and the loop goes on.
            continue;
        }
        Plot_toshellcell(out);
        // DrawCell ends a plot, so it has to follow the commands that build the cell.
        writer_printf(out, "DrawCell     XStart=%.4f   YStart=%.4f   Width=%.4f   Height=%.4f\\\n\tType=%s   ",
                      static_cast<double>(CmToInch(cell.x)), static_cast<double>(CmToInch(cell.y)),
                      static_cast<double>(CmToInch(cell.width)), static_cast<double>(CmToInch(cell.height)),
                      writer_word(PRINT_TYPE, type));
        // Two bits of the flags are independent: 1 is landscape and 2 is ScaleToFrame, so 3 gives
        // both.
        out += cell.flags & 1 ? "Orientation=Landscape  " : "Orientation=Portrait  ";
        out += cell.flags & 2 ? "Mode=ScaleToFrame[|Margin] " : "Mode=Margin[|ScaleToFrame] ";
        out += "\n";
    }
    // The page annotations belong to the page and not to a cell, so they are written once, after
    // the last cell.
    Plot_toshellpage(out);

    Ard_empty_window0();
    // Put back only after the last emptying of window 0, so that the saved reads are what remains.
    FILESTACK[0] = reads0;
    REPLACE_PLOT = replace;
    ADD_NEWPLOT = add;
    MERGE_PLOT = merge;
    ROTATE = rotate;
    PLOT_SETTING = DRAW_PAGE_ANNOT = 0;
    Ard_set_current_window(window);
    // Comes after the window switch, so that the drawing target is the saved one whatever the
    // switch has set.
    gra_win_info = target;
}

void Plot_toshell(const PrintRequest &request)
{
    const int copies = Plot_read_copies(request.copies);
    Plot_read_plot_size(request.size);
    const int type = Plot_print_type();

    char name[4096] = "./Ardeno";
    std::optional<StagedFile> file;
    // The name is reserved before any text is made, so a directory that cannot be written to is
    // reported at once. From here on, file owns the reservation.
    if (!Plot_reserve_file_name(name, ".com", file)) {
        Plot_message(("Unable to open: " + shown_name(name) + " (" + Ard_error_text(errno) + ")").c_str());
        return;
    }

    // Stays null when a single plot is written; the helpers below take that as the sign to use the
    // window's own logo and output form.
    PageLayout *page = PRINT_FROM_PAGESET ? Ard_current_page() : nullptr;
    std::string out;
    out.reserve(8192);
    put_header(out);

    int width = 0, height = 0;
    window_size(windownum, &width, &height);
    // For a page the window size is only a remark; for a single plot the command is live unless
    // the size is the default 640 by 640.
    if (PRINT_FROM_PAGESET) {
        writer_printf(out, "\n#WindowSize Width=%d Height=%d\n", width, height);
    } else {
        out += "\n";
        if (width == 640 && height == 640)
            out += "#";
        writer_printf(out, "WindowSize Width=%d Height=%d\n", width, height);
    }
    // Stands before the paper, logo and page lines, whose lengths are read after it.
    if (INCH)
        out += "\nSetUnit Inch\n";
    put_paper(out);
    out += GRWIN->smooth_line ? "LineJoin    Round[|Sharp]\n" : "#LineJoin   [Round|Sharp]\n";

    // The signature that command files start with goes out commented.
    std::string signature;
    writer_printf(signature, "SetSignature\t\"%s\"\n", SIGNATURE);
    put_line(out, signature,
             std::strcmp(SIGNATURE, "Q.E.V. Computer Team") != 0 && plain_quote_reads_back(SIGNATURE));

    put_logo(out, PRINT_FROM_PAGESET ? page : nullptr);
    out += "\n";

    // A page writes its cells and page annotations from within Plot_toshell3; a single plot writes
    // the current window and then the annotations.
    if (PRINT_FROM_PAGESET) {
        Plot_toshell3(out, type);
        out += "\n";
    } else {
        Plot_toshellcell(out);
        Plot_toshellpage(out);
        out += "\n";
    }
    // Last in the file, because an output command ends the plot built by the lines before it.
    put_output_templates(out, request, PRINT_FROM_PAGESET ? page : nullptr, type, copies);

    // The whole text is written in one go at the end, so no half-built file is ever kept under the
    // name.
    if (!write_whole(*file, out)) {
        // The file made goes with `file`, while its name still names it.
        const std::string message = "Unable to write: " + shown_name(name) + " (" + Ard_error_text(errno) + ")";
        Plot_message(message.c_str());
        return;
    }
    Plot_message((shown_name(name) + " is created").c_str());
}
