// libFuzzer target for the command language: the line reader (from memory
// and from a stream), the lexical filters, the option and token scanners,
// aliases and data blocks, the print pass and the dispatcher (on a window
// that holds a small curve, so the fit commands fit it). Commands that
// read or write files are scanned but not run, so the fuzzer never opens a
// path it made up (fuzz_command_output runs the output commands, confined
// to a scratch directory); SetHomeDirectory and SetTmpDirectory, which end
// the program on a name that is not a folder, are scanned but not run
// either (ends_program.h).
//
// Each input runs as in a fresh process: before it, the twelve window
// records are emptied and put back as they were after the start, the
// surface sets are freed, and the settings a command can change (read
// modes, units, paper, fit and formula settings, 3-D views, names, flags)
// take their start values again, so that what one input leaves (a formula
// axis, piles of fit curves, a window in inches) never slows or changes
// the next.
#include "analysis/curve_formula.h"
#include "analysis/fit_frame.h"
#include "analysis/formula_history.h"
#include "analysis/histogram.h"
#include "axes/axis_dialog.h"
#include "axes/axis_scale.h"
#include "base/globals.h"
#include "base/sysutil.h"
#include "command/alias.h"
#include "command/command.h"
#include "command/dec_fit.h"
#include "command/dec_output.h"
#include "command/dispatch.h"
#include "command/lexer.h"
#include "command/options.h"
#include "command/tokens.h"
#include "draw/defaults.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "ends_program.h"
#include "model/funct_domain.h"
#include "model/surface_sets.h"
#include "model/view3d.h"
#include "print/paper.h"
#include "print/print_mode.h"
#include "scratch_file.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace {

std::string g_alias_file;

// A global of plain data and its value at the start.
struct SavedGlobal {
    void *at;
    std::vector<unsigned char> start;
};
std::vector<SavedGlobal> g_saved;

template <typename T>
void save(T &global)
{
    static_assert(std::is_trivially_copyable_v<T>);
    const auto *bytes = reinterpret_cast<const unsigned char *>(&global);
    g_saved.push_back({&global, std::vector<unsigned char>(bytes, bytes + sizeof global)});
}

// The settings the commands change that own no memory.
void save_settings()
{
    save(INCH), save(LINES_SCATT), save(BARS_FLAGX), save(BARS_FLAGY), save(HIST_FLAG);
    save(WindowSizeRef), save(WINDOW_WIDTH), save(WINDOW_HEIGHT), save(WINDOW_RESIZE);
    save(SIGNATURE), save(Main_Logo_FILE), save(Main_Logo);
    save(fit_curves), save(rep_curves), save(LAST_READ);
    save(UserWidth), save(UserHeight), save(UserLocX), save(UserLocY);
    save(Plot_extractname), save(Plot_extracttif), save(Plot_postfile), save(Plot_values);
    save(algeb_formula), save(fit_formula), save(fit_initia), save(FORMULALIST), save(LASTFOR), save(LASTCOL);
    save(color_def), save(mark_def), save(line_def);
    save(plot_typeanno), save(plot_typeline), save(plot_typesymb), save(plot_typecolor), save(plot_axispos);
    save(plot_legendcolor), save(ADD_NEWPLOT), save(REPLACE_PLOT), save(MERGE_PLOT), save(PRINT_FROM_PAGESET);
    save(dirTmp), save(dirHome), save(post_bwstr), save(post_grstr), save(post_costr), save(post_sw);
    save(post_filename), save(post_printer), save(text_set);
    save(VERBOSE), save(ALIAS), save(ASK_FOR_CLEAR), save(CLEARDATA), save(CELLEXIST);
    save(SENDTOFLAGF), save(SENDTOFLAGP), save(SENDTODISP), save(FORCE_BW);
    save(XLIMIT), save(YLIMIT), save(ZLIMIT), save(PAGE_LANDSCAPE), save(EPS), save(PAPER);
    save(fit), save(MERGEALL), save(COMPXFY), save(SMOOTHTYPE), save(fit_text), save(HISTOTYPE);
    save(AXIS_TYPE), save(axisXformula), save(axisYformula), save(FREEXTEXT);
    save(VIEW3D), save(funct_domain_save);
}

// Frees everything window w owns; its contour-label format is null after.
void release_window(int w)
{
    clear_all_all(w);
    Ard_reset_window_drawing(w);
    GraphWindow &g = GRAPH[w];
    for (AxisSettings &a : g.axis)
        clearaxis(&a);
    for (ExtraAxisPatch &p : g.patch)
        clear_one_axis_patch(&p);
    std::free(g.clabel_format);
    g.clabel_format = nullptr;
}

// The window records after the start, owning nothing but their
// contour-label formats (kept as texts).
GraphWindow g_start_window[ARD_MAXWIN];
std::string g_start_format[ARD_MAXWIN];
bool g_start_has_format[ARD_MAXWIN];

void save_windows()
{
    for (int w = 0; w < ARD_MAXWIN; ++w) {
        GraphWindow &g = GRAPH[w];
        g_start_has_format[w] = g.clabel_format != nullptr;
        g_start_format[w] = g.clabel_format ? g.clabel_format : "";
        release_window(w);
        g_start_window[w] = g;
        if (g_start_has_format[w])
            g.clabel_format = Ard_strdup(g_start_format[w].c_str());
    }
}

// Everything back as it was after the start.
void reset_to_start()
{
    for (int w = 0; w < ARD_MAXWIN; ++w) {
        release_window(w);
        GRAPH[w] = g_start_window[w];
        if (g_start_has_format[w])
            GRAPH[w].clabel_format = Ard_strdup(g_start_format[w].c_str());
    }
    for (int set = 0; set < ARD_MAXSETS; ++set) {
        clear_DataStructure(set);
        clear_GfxStructure(set);
        Tria[set].in_use = 0;
    }
    setpointer = -1;
    for (const SavedGlobal &s : g_saved)
        std::memcpy(s.at, s.start.data(), s.start.size());
    Ftr_clear_alias();
    Ftrdec_res_for(nullptr);
}

void init()
{
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    Ard_set_current_window(0);
    save_windows();
    save_settings();
    g_alias_file = fuzz_scratch_path("command");
}

// The small curve every input starts from, so that the fit commands have
// points and nothing piles up from one input to the next.
void reset_window0()
{
    clear_data(0);
    const float x[5] = {0, 1, 2, 3, 4}, y[5] = {1, 3, 2, 5, 4};
    fill_data(0, x, y, 5, 0, CURVE_DATA);
    xplot_limit(0, 0, 4, 0, 6);
}

// A command may make millions of points (Npoints=10000000 is allowed);
// fitting them under the sanitizers takes minutes, which the fuzzer would
// report as a hang. Past a bound, the current window is emptied (window 0
// gets its small curve back) before the next command.
void bound_current_window()
{
    long total = 0;
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        if (GRWIN->exist[c])
            total += GRWIN->curves[c].held;
    if (total <= 100000)
        return;
    if (windownum == 0)
        reset_window0();
    else
        clear_data(windownum);
}

// A fit line asking for millions of output points (a large count, or a
// tiny step) is legal and takes minutes under the sanitizers; it is scanned
// but not run.
bool too_many_points(const CommandEntry &row, const std::string &line)
{
    static const char *const fits[] = {"FIT", "POLYNOMIAL", "SMOOTH", "SPLINE", "ADVANCEDFIT"};
    bool fit = false;
    for (const char *k : fits)
        fit = fit || strcasecmp(row.keyword, k) == 0;
    if (!fit)
        return false;
    std::string lower = line;
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool small_matters =
        strcasecmp(row.keyword, "ADVANCEDFIT") != 0 || lower.find("step") != std::string::npos;
    const char *p = line.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '.') {
            char *end = nullptr;
            const double v = std::fabs(std::strtod(p, &end));
            if (v > 10000 || (small_matters && v > 0 && v < 1e-3) || v != v)
                return true;
            p = end > p ? end : p + 1;
        } else {
            ++p;
        }
    }
    return false;
}

void scan_line(std::string line)
{
    std::string copy = line;
    Ftr_filter_text(copy.c_str());
    std::string word, s;
    size_t args = 0;
    if (!Ftr_scan_command(line, word, &args))
        return;
    const char *a = line.c_str() + args;
    size_t rest = 0;
    int n = 0, colour = 0, merge = 0, replace = 0, exchange = 0, land = 0, mode = 0, last = 0;
    float v[8];
    Ftr_anallineoptions(a);
    Ftrfind_filename(a, s, &rest);
    Ftrfind_file(a, s);
    Ftrfind_label(a, s);
    Ftrfind_label_bis(a, s);
    Ftrfind_str(a, s, &rest);
    Ftrfind_letters(a, s, &last);
    Ftr_string(a, "format", s);
    get_str(a, "COMMAND", s);
    Ftr_find_pos(a, 6, &v[0], &v[1], &v[2], &v[3]);
    Ftr_decode_text(a, 8, v);
    Ftrfind_digit_collab(a);
    Ftr_analoptions(a, &n, &rest);
    Ftr_anal_col(a, &colour, &n, &rest);
    Ftr_anal_label_col(a);
    Ftr_str_function(a);
    Ftr_decod_mode(a, &merge, &replace, &exchange);
    Ftrfind_opt_prt(a, &land, &mode);
    std::string subst = a;
    Ftr_alias_name(subst);

    const CommandEntry *row = Ftr_find_command(word.c_str());
    if (!row || strncasecmp(row->keyword, "READ", 4) == 0 || strncasecmp(row->keyword, "SENDTO", 6) == 0 ||
        strcasecmp(row->keyword, "DRAWCELL") == 0 || strcasecmp(row->keyword, "ANNOTATIONWINDOW") == 0 ||
        strcasecmp(row->keyword, "EXTRACT") == 0 || strcasecmp(row->keyword, "STATISTICS") == 0 ||
        strcasecmp(row->keyword, "HISTOGRAM") == 0)
        return;
    if (fuzz_ends_program(*row) || too_many_points(*row, line))
        return;
    bound_current_window();
    Ftr_run_command(*row, line, args);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = (init(), true);
    (void)ready;
    reset_to_start();
    std::string text(reinterpret_cast<const char *>(data), size);

    // Aliases defined by the input as if it were a data file.
    if (std::FILE *fp = std::fopen(g_alias_file.c_str(), "w")) {
        std::fwrite(text.data(), 1, text.size(), fp);
        std::fclose(fp);
        get_all_aliases(g_alias_file.c_str());
    }

    Ard_set_current_window(0);
    reset_window0();

    // The same bytes as a command block: print pass and block pass from
    // memory, then every logical line through the scanners.
    FROMNET = 1;
    DATANET = text.c_str();
    Ftr_Get_file_read_print(nullptr);
    DATANET = text.c_str();
    Ftr_Get_file_read_block(nullptr);
    DATANET = text.c_str();
    std::string line;
    int c;
    do {
        c = Ftr_get_line(nullptr, line);
        scan_line(line);
    } while (c != -1);
    FROMNET = 0;
    DATANET = nullptr;

    // From a stream, zero bytes included, without data-block skipping.
    std::FILE *fp = size ? fmemopen(const_cast<uint8_t *>(data), size, "r") : nullptr;
    if (fp) {
        do {
            c = Ftr_get_line(fp, line, 0);
        } while (c != -1);
        std::fclose(fp);
    }

    Ftr_clear_alias();
    return 0;
}
