// Formula, Rescale and Extract: the command-language entries of the curve
// formulas, the default limits and the curve file of data export.
#include "command/dec_formula.h"

#include "analysis/curve_formula.h"
#include "base/message.h"
#include "draw/default_limits.h"
#include "print/extract_file.h"
#include "base/globals.h"
#include "base/input_file.h"
#include "base/numscan.h"
#include "base/sysutil.h"
#include "command/command.h"
#include "model/formula.h"
#include "command/options.h"
#include "command/tokens.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "print/ps_device.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A null pointer counts as blank, as does a line holding only spaces, tabs and line ends, so
// callers need no null test of their own.
bool blank(const char *text)
{
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r')
            return false;
    return true;
}

// The positional form "%g %g %d %s"; -1 for each missing number.
void positional(const char *text, float *xs, float *xe, int *np, std::string &formula)
{
    *xs = *xe = -1;
    *np = -1;
    const char *p = text;
    // Each number is tried only once the one before it has been found, so the values fill strictly
    // from left to right. "0 10 50 y=sin(x)" gives xs 0, xe 10, np 50 and leaves p just before the
    // formula.
    ScanResult r = scan_number(p, *xs);
    if (r.found()) {
        p = r.end;
        r = scan_number(p, *xe);
        if (r.found()) {
            p = r.end;
            r = scan_number(p, *np);
            if (r.found())
                p = r.end;
        }
    }
    // -1 doubles as the mark of a missing number: when all three hold it, the formula word is
    // taken from the start of the line.
    if (*xs == -1 && *xe == -1 && *np == -1)
        p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    // The formula ends at the first blank, so this form cannot hold spaces: from "0 10 50 y = x"
    // only "y" is kept.
    const char *e = p;
    while (*e && *e != ' ' && *e != '\t' && *e != '\n')
        ++e;
    formula.assign(p, e);
}

}  // namespace

void Ftrdec_formula(char *text)
{
    if (blank(text)) {
        Ftr_command_error("\nERROR: FORMULA \n");
        return;
    }
    // Preset before parsing, so that an option absent from this line reads as 0 and not as a value
    // stored by an earlier command.
    Set_Word("min=", 0);
    Set_Word("max=", 0);
    Set_Word("Npoints=", 0);
    std::string formula;
    const int options = Ftr_anallineoptions(text);
    const int quoted = Ftr_string(text, "formula", formula);
    // The positional reading is a fallback for a line with neither number options nor a quoted
    // string. Its results go back through Set_Word so that both forms pass the same checks below.
    if (!options && !quoted) {
        float xs, xe;
        int np;
        positional(text, &xs, &xe, &np, formula);
        Set_Word("min=", xs);
        Set_Word("max=", xe);
        Set_Word("Npoints=", np);
    }
    const float xs = Get_Word("min="), xe = Get_Word("max=");
    int np;
    // These values size an allocation and set the point spacing, so non-finite limits or an
    // unusable count must be refused before either is computed.
    if (!std::isfinite(xs) || !std::isfinite(xe) || !Ftr_checked_int(Get_Word("Npoints="), INT_MIN, INT_MAX, &np)) {
        Ftr_command_error("\nERROR: FORMULA \n");
        return;
    }
    std::erase(formula, '"');
    if (formula.find_first_not_of(" \t") == std::string::npos) {
        // With number options the formula is read after Formula= only.
        if (options && std::strchr(text, '"'))
            Ftr_command_error("Formula ERROR : no Formula=: on a line with Min=, Max= or Npoints= the formula is "
                              "read after Formula= (Formula=\"y=sin(x)\")\n");
        else
            Ftr_command_error("Formula ERROR : no formula on the line\n");
        return;
    }
    if (VERBOSE)
        std::printf("\nFormula: %g %g : %d ::%s\n", xs, xe, np, formula.c_str());
    // A count above the limit drops to 100 and is not clamped to the limit: Npoints=200000 gives
    // 100 points. The trace above still shows the number asked for.
    if (np > 100000)
        np = 100;
    // A formula that makes no curve says why, Verbose or not.
    if (formula.size() > static_cast<size_t>(kFormulaTextMax)) {
        Ftr_command_error("Formula ERROR : %s\n", "formula longer than 4095 characters");
        return;
    }

    formula_x = FormulaDomain{xs, xe, np, nullptr};
    // Equal limits or fewer than two points leave values null, meaning no X domain. The test on np
    // also keeps the divisor np - 1 from being zero.
    if (xs != xe && np > 1) {
        formula_x.values = static_cast<float *>(std::malloc(sizeof(float) * np));
        // Min=0, Max=10 and Npoints=5 give a step of 2.5 and the points 0, 2.5, 5, 7.5 and 10.
        // Each point is computed from k in double, so rounding does not build up along the domain.
        const double step = (static_cast<double>(xe) - xs) / (np - 1);
        if (formula_x.values)
            for (int k = 0; k < np; ++k)
                formula_x.values[k] = cut_float(xs + k * step);
    }
    // The solver takes a writable buffer, so it gets a copy ending in two zero bytes: "y=x" takes
    // five. The formula itself stays intact for the messages.
    std::vector<char> buffer(formula.begin(), formula.end());
    buffer.resize(buffer.size() + 2, 0);
    char message[kFormulaMessageLen];
    FormulaReport report;
    const std::string shown = Ard_visible(formula);
    if (Ard_formula_solve(buffer.data(), message, report)) {
        // The curve is made; a value the evaluator could not compute is
        // said, with the value used in its place, or it would pass for a
        // point of the curve.
        if (report.domain_error[0])
            std::printf("Formula WARNING : \"%s\": %s\n", shown.c_str(), Ard_formula_domain_said(report.domain_error));
    } else if (report.need == FormulaNeed::Domain) {
        Ftr_command_error("Formula ERROR : \"%s\" is computed over an X domain: give Min= and Max= (different) "
                          "and Npoints= (2 or more)\n",
                          shown.c_str());
    } else if (report.need == FormulaNeed::DomainOrCurve) {
        Ftr_command_error("Formula ERROR : \"%s\" names no x and no curve to take its points from: give Min=, "
                          "Max= and Npoints= (2 or more), or name an existing curve (y1=...)\n",
                          shown.c_str());
    } else {
        Ftr_command_error("Formula ERROR : %s\n", message);
    }
    // formula_x is shared beyond this function, so the pointer is cleared once freed. No path
    // returns between the allocation and this point, which keeps the array from leaking.
    std::free(formula_x.values);
    formula_x.values = nullptr;

    // Reached after a failed formula too, not only after a new curve.
    if (!YLIMIT)
        Ftrdec_rescale(nullptr);
    else if (VERBOSE)
        std::printf("\nFormula: Result may be out of bounds\n");
}

void Ftrdec_rescale(char *)
{
    const int w = windownum;
    if (get_plotwin_no(w) == 0)
        return;
    float lim[4];
    // A result of 0 leaves the window's limits and defaults as they were.
    if (Ard_curve_extent(w, -1, lim) == 0)
        return;
    xmiDef[w] = lim[0];
    xmaDef[w] = lim[1];
    ymiDef[w] = lim[2];
    ymaDef[w] = lim[3];
    xplot_limit(w, lim[0], lim[1], lim[2], lim[3]);
}

void Ftrdec_extract(char *text)
{
    if (blank(text))
        return;
    if (get_plotwin_no(windownum) == 0) {
        // As an output command with nothing to draw says it: after an
        // output command the usual cause is that command, which ends the
        // plot; before any, no line gave the window a curve.
        if (PLOT_ENDED)
            std::fprintf(stderr, "Extract: no curve in the current window (an Extract goes before the SendToFile, "
                                 "SendToEPSFile or SendToPrinter of its plot): nothing written\n");
        else
            std::fprintf(stderr, "Extract: no curve in the current window (no line before it read or made one): "
                                 "nothing written\n");
        Ftr_command_failed();
        return;
    }
    std::string name = text;
    // Quotes go after the leading blanks, so blanks inside the quotes survive: "my data" stays one
    // name with its space.
    name.erase(0, name.find_first_not_of(" \t"));
    std::erase(name, '"');
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
        name.pop_back();
    // The >= keeps room for the terminating zero. An empty or overlong name ends the command
    // without a message.
    if (name.empty() || name.size() >= sizeof Plot_extractname)
        return;
    // The reservation works on a local copy, so Plot_extractname keeps its old value if no file
    // can be made.
    char path[sizeof Plot_extractname];
    Ard_strlcpy(path, name.c_str());
    std::optional<StagedFile> file;
    if (!Plot_reserve_file_name(path, ".data", file)) {
        // Saved at once, since the calls that build and print the message may change errno.
        const int why = errno;
        std::printf("%s\n", Ard_cannot_open_text(path, why).c_str());
        Ftr_command_failed();
        return;
    }
    Ard_strlcpy(Plot_extractname, path);
    if (VERBOSE)
        std::printf("\nExtract: %s\n", Ard_visible(Plot_extractname).c_str());
    // The order here is xmin, ymin, xmax, ymax, unlike the lim array of Ftrdec_rescale. The box is
    // filled before the write call, which receives only the file and a flag.
    const GraphWindow &g = *GRWIN;
    BOX_EXTR[0] = 0;
    BOX_EXTR[1] = g.xmin;
    BOX_EXTR[2] = g.ymin;
    BOX_EXTR[3] = g.xmax;
    BOX_EXTR[4] = g.ymax;
    if (!Ard_write_extract(*file, false))
        Ftr_command_failed();
}
