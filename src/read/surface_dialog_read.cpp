// The read dialog's surface files (see surface_dialog_read.h).
#include "read/surface_dialog_read.h"

#include "base/globals.h"
#include "base/message.h"
#include "base/read_stack.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "model/surface_sets.h"
#include "read/read_panel.h"
#include "read/readers_internal.h"
#include "read/surface_files.h"
#include "read/zequation.h"
#include "surface/contour_panel.h"
#include "surface/grids.h"
#include "surface/lut.h"
#include "surface/point_grid.h"
#include "surface/surface_view.h"

#include <cstdint>
#include <cstring>

// Turns the read panel's text fields into checked numbers, has the reader for the chosen kind fill
// a surface set, and gives the current window the colours and state to show it. The readers fill
// the set named by setpointer rather than one passed to them, so a set is chosen before they are
// called, and a failure after that choice releases it. The same values feed the reader and the
// recorded command line, so repeating the line repeats the read with the sizes that were found,
// not the ones typed.
int FILETYPE = 0;

int Plot_contourtypeget() { return FILETYPE == 1 ? 1 : 0; }

// A kind outside 0..5 leaves each flag false: a picture brings its own size. Kind 4, for example,
// shows the sizes, the sign, the cut and the stretch, but neither the skip nor the X, Y and Z
// columns.
SurfaceKindFields Ard_surface_kind_fields(int kind)
{
    SurfaceKindFields f{};
    f.sizes = kind >= 0 && kind <= 5;
    f.columns = kind == 1;
    f.skip = kind == 0 || kind == 1;
    f.is_signed = kind >= 2 && kind <= 4;
    f.cut = kind >= 2 && kind <= 5;
    f.stretch = kind >= 0 && kind <= 5;
    return f;
}

namespace {

const char *data_type(int kind, bool is_signed)
{
    switch (kind) {
    case 2: return is_signed ? "8bitsigned" : "8bit";
    case 3: return is_signed ? "16bitsigned" : "16bit";
    case 4: return "Integer";
    case 5: return "Float";
    default: return "TiffGif";
    }
}

// A Z equation can follow in the recorded line only between its quotes.
bool equation_recordable(const char *equation)
{
    // A quote would close the value early and a line end would break the command in two.
    return !std::strpbrk(equation, "\"\n\r");
}

// Releases set s whatever its in-use mark says (a read may have filled its
// arrays before it failed).
void release(int s)
{
    if (s < 0 || s >= ARD_MAXSETS)
        return;
    Tria[s].in_use = 1;
    clear_DataStructure(s);
}

void record(int w, const char *given, const SurfaceReadValues &v)
{
    const char *equation = ZCOMPUTED.on && ZCOMPUTED.equation ? ZCOMPUTED.equation : nullptr;
    // One unwritable part drops the whole line: a line without its equation would repeat the read
    // with other Z values.
    if (!Ard_path_recordable(given) || (equation && !equation_recordable(equation))) {
        Plot_message("The file name or the Z equation holds a quote, a line end or a control code: "
                     "the read is not recorded and a saved plot or command file will not repeat it");
        return;
    }
    Ard_readstack_add_surface(w, Ard_surface_read_line(given, v, equation).c_str());
}

// The values of the dialog's fields for a file of this kind, with the
// column fields of a text of points set to the columns used.
SurfaceReadValues values_of_fields(SurfaceReadFields &f, int kind)
{
    SurfaceReadValues v;
    v.kind = kind;
    // A picture keeps the -1 defaults here, since its size comes from the file and it has no cut.
    if (kind != 6) {
        v.columns = Ard_field_int(f.columns.c_str(), -1);
        v.lines = Ard_field_int(f.lines.c_str(), -1);
        v.cut_min = Ard_field_real(f.cut_min.c_str(), -1.0f);
        v.cut_max = Ard_field_real(f.cut_max.c_str(), -1.0f);
    }
    v.undefined = Ard_field_real(f.undefined.c_str(), -8421.0f);
    if (kind == 0 || kind == 1) {
        v.skip = Ard_field_int(f.skip.c_str(), -1);
        if (v.skip < 1)
            v.skip = 0;
    } else {
        v.is_signed = f.is_signed;
    }
    if (kind == 1) {
        // The row length is raised first because it is the upper limit of the three column checks.
        // Fields of length 2 and Z column 7 thus end as length 3 and Z column 3.
        if (v.columns < 3)
            v.columns = 3;
        v.xcolumn = Ard_field_int(f.xcolumn.c_str(), -1);
        v.ycolumn = Ard_field_int(f.ycolumn.c_str(), -1);
        v.zcolumn = Ard_field_int(f.zcolumn.c_str(), -1);
        if (v.xcolumn < 1 || v.xcolumn > v.columns)
            v.xcolumn = 1;
        if (v.ycolumn < 1 || v.ycolumn > v.columns)
            v.ycolumn = 2;
        if (v.zcolumn < 1 || v.zcolumn > v.columns)
            v.zcolumn = 3;
        // Written back so that the panel shows the columns used, still counted from 1.
        f.xcolumn = std::to_string(v.xcolumn);
        f.ycolumn = std::to_string(v.ycolumn);
        f.zcolumn = std::to_string(v.zcolumn);
    }
    v.new_min = Ard_field_real(f.new_min.c_str(), -1.0f);
    v.new_max = Ard_field_real(f.new_max.c_str(), -1.0f);
    return v;
}

}  // namespace

std::string Ard_surface_read_line(const char *given, const SurfaceReadValues &v, const char *equation)
{
    const std::string name = given ? given : "";
    auto n = [](int x) { return std::to_string(x); };
    auto g = [](double x) { return Ard_fmt_g(x); };
    std::string line;
    switch (v.kind) {
    case 0:
        line = "ReadSurface      File=\"" + name + "\" Mode=REGULAR  \\\n\tNcolumns=" + n(v.columns) +
               " Nlines=" + n(v.lines) + " LinesToSkip=" + n(v.skip) + "  \\\n\tUndefValue=" + g(v.undefined) +
               " Zmin=" + g(v.new_min) + " Zmax=" + g(v.new_max) + "\n";
        break;
    case 1:
        line = "ReadSurface      File=\"" + name + "\" Mode=IRREGULAR  \\\n\tNcolumns=" + n(v.columns) +
               " Nlines=" + n(v.lines) + "  LinesToSkip=" + n(v.skip) + " Xcolumn=" + n(v.xcolumn) +
               " Ycolumn=" + n(v.ycolumn) + " Zcolumn=" + n(v.zcolumn) + "  \\\n\tUndefValue=" + g(v.undefined) +
               " Zmin=" + g(v.new_min) + " Zmax=" + g(v.new_max) + "\n";
        break;
    case 2:
    case 3:
    case 4:
    case 5: {
        // Bounds that are equal or reversed cut nothing in the reader, so the line carries a
        // bracketed text in place of values.
        const std::string cut = v.cut_min < v.cut_max ? "Cutmin=" + g(v.cut_min) + " Cutmax=" + g(v.cut_max)
                                                      : std::string("[Cutmin=-1. Cutmax=-1.]");
        line = "ReadBinSurface File=\"" + name + "\" DataType=" + data_type(v.kind, v.is_signed) +
               "  Ncolumns=" + n(v.columns) + " Nlines=" + n(v.lines) + " " + cut + "  UndefValue=" +
               g(v.undefined) + "   Zmin=" + g(v.new_min) + " Zmax=" + g(v.new_max) + "\n";
        break;
    }
    default:
        line = "ReadBinSurface File=\"" + name + "\" DataType=TiffGif  UndefValue=" + g(v.undefined) + "  \n";
        break;
    }
    if (equation) {
        // Each case above ends its line with a line end; it is taken off so that the backslash can
        // continue the command.
        line.pop_back();
        line += "  \\\n        ZEquation= \"";
        line += equation;
        line += "\"\n";
    }
    return line;
}

SurfaceReadOutcome Ard_surface_dialog_read(SurfaceReadFields &f, const char *path, const char *given)
{
    if (Ard_contour_apply_busy())
        return SurfaceReadOutcome::Busy;
    const int w = windownum;
    if (!Ard_valid_window(w) || !path)
        return SurfaceReadOutcome::NoSet;
    // An unknown kind is read as a text grid.
    const int kind = FILETYPE >= 0 && FILETYPE <= 6 ? FILETYPE : 0;
    // When replacing, the window is cleared before the set is chosen.
    if (!ADD_NEWPLOT)
        clear_all_all(w);
    const int s = Ard_point_surface_set();
    if (s < 0)
        return SurfaceReadOutcome::NoSet;

    SurfaceReadValues v = values_of_fields(f, kind);

    // This comes before the size search, which counts numbers byte by byte and would find no true
    // size in wide text.
    if ((kind == 0 || kind == 1) && ard_wide_text_said(path)) {
        release(s);
        return SurfaceReadOutcome::Failed;
    }
    if (kind == 0 || kind == 1) {
        const int least = kind == 0 ? 2 : 3;
        if (v.columns < least) {
            // This counts the numbers of the first line after the skipped ones and replaces both
            // sizes, even a number of lines that was typed.
            Iso_Calculate_nxny(path, &v.columns, &v.lines, v.skip);
            if (v.columns < least || v.lines < 2) {
                Plot_message("UNABLE TO GET LINES OR COLUMNS NO");
                release(s);
                return SurfaceReadOutcome::NoSize;
            }
        }
        if (v.lines < 2) {
            // The columns are known here, so only the lines are derived from the count of numbers.
            Iso_Calculate_ny(path, v.columns, &v.lines, v.skip);
            if (v.lines < 2) {
                Plot_message("UNABLE TO GET LINES NO");
                release(s);
                return SurfaceReadOutcome::NoSize;
            }
        }
    } else if (kind != 6) {
        // Fills in whichever of the two sizes is missing. With both missing neither changes, and
        // the binary reader then refuses the read.
        Bin_Calculate_xy(path, &v.columns, &v.lines, kind);
    }
    if (kind != 6) {
        f.columns = std::to_string(v.columns);
        f.lines = std::to_string(v.lines);
    }

    std::memset(DOPL, 0, sizeof DOPL);
    ContourSet &c = Gfx[s];
    for (int i = 0; i < ARD_MAXLEVELS; ++i)
        c.level_curves[i] = -1;
    // The mode and the undefined value have to be in place before the read, because the readers
    // take them from the set and not as arguments.
    c.mode = Plot_contourtypeget();
    c.undefined = static_cast<float>(v.undefined);
    c.window = w;

    int ok = 0;
    if (kind == 0 || kind == 1) {
        // The panel counts columns from 1, the reader from 0.
        ok = Contour_Read_and_Compute(path, v.columns, v.lines, v.skip, v.xcolumn - 1, v.ycolumn - 1,
                                      v.zcolumn - 1, v.new_min, v.new_max);
    } else if (kind == 6) {
        uint16_t red[256] = {}, green[256] = {}, blue[256] = {};
        int lowest = 0, highest = 0;
        ok = Contour_Read_and_Compute_Tiff(w, path, &lowest, &highest, red, green, blue);
        if (!ok) {
            release(s);
            Plot_message("Read file error not a Tiff/gif format!");
            return SurfaceReadOutcome::Failed;
        }
        USER_LUT.id = 8421;
        set_mapping_color(w, 2, red, green, blue);
        load_lut_on_window_sht(w, red, green, blue);
        set_mapping_strech(w, lowest, highest, lowest, highest);
        xplot_do_nearpix(w, 1);
        NEAR_PIXEL[s] = 1;
    } else {
        ok = Contour_Read_and_Compute_Bin(path, v.columns, v.lines, kind, v.is_signed ? 1 : 0, v.cut_min,
                                          v.cut_max, v.new_min, v.new_max);
    }
    if (!ok) {
        release(s);
        return SurfaceReadOutcome::Failed;
    }
    Ard_set_built(s, w);
    // Recorded last, so a failed read leaves no command behind.
    record(w, given, v);
    return SurfaceReadOutcome::Read;
}
