// Read modes, curve styles, the column and arrow reads of the read dialog,
// their recorded command lines, the read-warning texts and the preview's
// load (see the header).
#include "read/read_panel.h"

#include "base/file.h"
#include "base/globals.h"
#include "base/input_file.h"
#include "base/message.h"
#include "base/numscan.h"
#include "base/read_stack.h"
#include "draw/contour_labels.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "read/colfilter.h"
#include "read/compress.h"
#include "read/lexer.h"
#include "read/readers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

// Ard_column_line turns only 0 and 1 into a command line. Any other value gives an empty line,
// which record drops without a message.
int ACTION = 0;
int OLDACTION = -1;
int OLDFILE_TYPE = -1;

namespace {

// std::to_chars ignores the locale, so a recorded number keeps its decimal point where printf
// could write a comma. The precision counts significant digits: the default undefined value
// FLT_MAX comes out as 3.40282e+38.
std::string fmt_g(double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    std::string s(buf, r.ptr);
    // "%g" writes the exponent with at least two digits and a sign.
    size_t e = s.find('e');
    if (e != std::string::npos) {
        std::string mant = s.substr(0, e);
        std::string exp = s.substr(e + 1);
        char sign = '+';
        if (!exp.empty() && (exp[0] == '-' || exp[0] == '+')) {
            sign = exp[0];
            exp.erase(0, 1);
        }
        // Built by appending: inserting a literal at the front makes GCC 12
        // warn (-Wrestrict) on the inlined copy.
        s = mant;
        s += 'e';
        s += sign;
        if (exp.size() < 2) s += '0';
        s += exp;
    }
    return s;
}

// Six decimals, whatever the locale: 1 gives 1.000000. The callers pass floats, whose longest form
// (39 digits, a point, six decimals and a sign) fits in the 64 bytes; a much larger double would
// not.
std::string fmt_f(double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}

// The tests run from weakest to strongest: when several flags are set the last match wins, so a
// step plot hides error bars and these hide scatter. Ard_style_code keeps the same order, and the
// two must agree.
std::string style_word()
{
    const char *w = "LinePlot";
    if (LINES_SCATT)
        w = "ScatterPlot";
    if (BARS_FLAGX)
        w = "ErrorBarsX";
    if (BARS_FLAGY)
        w = "ErrorBarsY";
    if (HIST_FLAG)
        w = "Stepplot";
    return w;
}

// Signedness matters only for the 8- and 16-bit types. An unknown type gives an empty word, not an
// error.
std::string data_type_word()
{
    switch (FILEBINTYPE) {
    case 2: return FILEBINSIGNE ? "8bitsigned" : "8bit";
    case 3: return FILEBINSIGNE ? "16bitsigned" : "16bit";
    case 4: return "Integer";
    case 5: return "Float";
    default: return "";
    }
}

bool ends_with_slash(const char *path)
{
    size_t n = path ? std::strlen(path) : 0;
    return n > 0 && path[n - 1] == '/';
}

void record(const char *given, const std::string &line)
{
    // Tested before the path, so that an action with nothing to record does not bring up the
    // message about the file name.
    if (line.empty())
        return;
    if (!Ard_path_recordable(given)) {
        Plot_message("The file name holds a quote, a line end, a control code or a blank at an end: "
                     "the read is not recorded and a saved plot or command file will not repeat it");
        return;
    }
    Ard_readstack_add(windownum, line.c_str());
}

// Checks shared by both reads before the window is touched: distinct X and
// Y columns, a path that names a readable file. Read when they pass.
ReadOutcome checks_before_read(const char *path, int xcolumn, int ycolumn)
{
    // Column 0 is no real column (X then is the row number, Y every other column), so 0 and 0 may
    // go together while 2 and 2 are refused.
    if (xcolumn != 0 && xcolumn == ycolumn) {
        Plot_message("Error: X column = Y column");
        return ReadOutcome::SameColumns;
    }
    if (ends_with_slash(path))
        return ReadOutcome::Directory;
    int size = 0;
    if (Ard_data_file_kind(path) == DataFileKind::Other) {
        // A directory named without its "/", or a device: nothing to read.
        struct stat st {};
        if (stat(path, &st) == 0 && S_ISDIR(st.st_mode))
            return ReadOutcome::Directory;
    }
    // Only the result counts here: the size is dropped, and the call serves to find out whether
    // the file opens before any curve is cleared.
    if (!GetFileSize(&size, path)) {
        Plot_message("No file");
        return ReadOutcome::NoFile;
    }
    return ReadOutcome::Read;
}

// What a reader's answer means: 0 a file it could not read, 2 a failure
// it reported itself.
ReadOutcome reader_outcome(int r)
{
    if (r == 0) {
        Plot_message("No file or Binary file");
        return ReadOutcome::Failed;
    }
    // Result 2 has had its message from the reader, so none is added here. Any value other than 0
    // and 2 counts as a read.
    return r == 2 ? ReadOutcome::Reported : ReadOutcome::Read;
}

// What the read mode in force clears of window w before a read, when the
// window holds something: a new set its curves (and its record when
// reset_record), replace its curves and contour labels; both their fit
// curves; all but merge LAST_READ.
void clear_for_mode(int w, bool has_content, bool reset_record)
{
    // An empty window skips every step below, the reset of LAST_READ included.
    if (!has_content)
        return;
    // A new set has no flag of its own: it is the case where all three flags are 0. Add mode
    // matches neither this test nor the next and only loses LAST_READ.
    if (!ADD_NEWPLOT && !REPLACE_PLOT && !MERGE_PLOT) {
        clear_all_all(w);
        if (reset_record)
            xplot_init_winmcurve(w);
        for (int16_t &c : fit_curves[w])
            c = -1;
    }
    if (REPLACE_PLOT) {
        clear_contourlabel(w);
        clear_data(w);
        for (int16_t &c : fit_curves[w])
            c = -1;
    }
    // A merge appends its points to the curves of the last read, which it finds through LAST_READ,
    // so the slots must survive until the reader runs.
    if (!MERGE_PLOT)
        for (int &r : LAST_READ)
            r = -1;
}

}  // namespace

int Ard_choose_mode(int mode)
{
    // A mode out of range changes nothing and gives back the item already in force.
    if (mode < 1 || mode > 4)
        return codeplotmode;
    codeplotmode = mode - 1;
    ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;
    if (mode == 2)
        ADD_NEWPLOT = 1;
    if (mode == 3)
        REPLACE_PLOT = 1;
    if (mode == 4)
        MERGE_PLOT = 1;
    // Replace and merge need curves to work on. With none, all flags go back to 0, which is a new
    // set; the result still names the chosen item, so mode 3 on such a window returns 2 while
    // codeplotmode is 0.
    if ((REPLACE_PLOT || MERGE_PLOT) && get_plotwin_no(windownum) == 0) {
        REPLACE_PLOT = MERGE_PLOT = 0;
        codeplotmode = 0;
    }
    return mode - 1;
}

int Ard_choose_style(int style)
{
    if (style < 1 || style > 5)
        return Ard_style_code();
    // All four flags are cleared first, so that at most one is set afterwards; style 1, the line
    // plot, is the case where none is.
    LINES_SCATT = BARS_FLAGX = BARS_FLAGY = HIST_FLAG = 0;
    if (style == 2)
        LINES_SCATT = 1;
    if (style == 3)
        BARS_FLAGX = 1;
    if (style == 4)
        HIST_FLAG = 1;
    if (style == 5)
        BARS_FLAGY = 1;
    return style - 1;
}

// Codes are the style number minus 1, so Y error bars (style 5) give 4 and steps (style 4) give 3.
// A line plot gives -1 here, although Ard_choose_style(1) returns 0.
int Ard_style_code()
{
    int code = -1;
    if (LINES_SCATT)
        code = 1;
    if (BARS_FLAGX)
        code = 2;
    if (BARS_FLAGY)
        code = 4;
    if (HIST_FLAG)
        code = 3;
    return code;
}

int Ard_field_int(const char *text, int dflt)
{
    int v = dflt;
    // Returns dflt itself when no number is found, so the result does not depend on what the scan
    // left in v.
    if (!scan_number(text, v).found())
        return dflt;
    return v;
}

float Ard_field_real(const char *text, float dflt)
{
    float v = dflt;
    // An infinity or a NaN counts as no number, which keeps it out of the undefined value and the
    // length factors.
    if (!scan_number(text, v).found() || !std::isfinite(v))
        return dflt;
    return v;
}

std::string Ard_fmt_g(double v) { return fmt_g(v); }

// Builds the line from the globals as they stand at the call, so it belongs to the read just made.
// The path goes between quotes with no escaping; record tests it before the line is stored. Each
// form spans two lines, joined by a backslash at the end of the first.
std::string Ard_column_line(const char *given, const ColumnFields &f)
{
    const std::string path = given ? given : "";
    const std::string exch = EXCHANGECL ? "ExchangeLinesColumns" : "";
    const std::string mode = ROTETA ? "Polar" : "Cartesian";
    const std::string undef = fmt_g(f.undef);
    auto n = [](int v) { return std::to_string(v); };
    // The order of the cases matters: error bars are tested before the file type, and only this
    // form carries ErrorColumn.
    if (ACTION == 0 && (BARS_FLAGX || BARS_FLAGY))
        return "ReadFile     File=\"" + path + "\" " + exch + " Mode=" + mode + "  Style=" + style_word() +
               "  \\\n\tNColumns=" + n(f.columns) + "  XColumn=" + n(f.xcolumn) + "  YColumn=" + n(f.ycolumn) +
               "  ErrorColumn= " + n(f.ecolumn) + "  NLines=" + n(f.lines) + "  LinesToSkip=" + n(f.skip) +
               " UndefValue=" + undef + "\n";
    if (ACTION == 0 && FILE_TYPE == 5)
        return "ReadBinFile  File=\"" + path + "\" " + exch + " DataType=" + data_type_word() + " Style=" +
               style_word() + " \\\n\tNColumns=" + n(f.columns) + "  XColumn=" + n(f.xcolumn) +
               " YColumn=" + n(f.ycolumn) + " NLines=" + n(f.lines) + " LinesToSkip=" + n(f.skip) +
               " UndefValue=" + undef + "\n";
    if (ACTION == 0)
        return "ReadFile     File=\"" + path + "\" " + exch + " Mode=" + mode + "  Style=" + style_word() +
               "  \\\n\tNColumns=" + n(f.columns) + "  XColumn=" + n(f.xcolumn) + "  YColumn=" + n(f.ycolumn) +
               "  NLines=" + n(f.lines) + "  LinesToSkip=" + n(f.skip) + " UndefValue=" + undef + "\n";
    if (ACTION == 1)
        return "Statistics   File=\"" + path + "\" \\\n\tNcolumns=" + n(f.columns) + "  Xcolumn=" + n(f.xcolumn) +
               " Ycolumn=" + n(f.ycolumn) + " Nlines=" + n(f.lines) + " LinesToSkip=" + n(f.skip) +
               " UndefValue=" + undef + "\n";
    return "";
}

// Unlike the column line, this one does not look at ACTION or the style flags. The two factors are
// written with six decimals, and the plot step is left out.
std::string Ard_arrow_line(const char *given, const ArrowFields &f)
{
    auto n = [](int v) { return std::to_string(v); };
    return "ReadArrows     File=\"" + std::string(given ? given : "") + "\" \\\n\tNColumns=" + n(f.columns) +
           "  XColumn=" + n(f.xcolumn) + "  YColumn=" + n(f.ycolumn) + " RhoColumn=" + n(f.rho) +
           "  ThetaColumn=" + n(f.theta) + " \\\n            LengthFactor=" + fmt_f(f.length) +
           " ArrowFactor=" + fmt_f(f.arrow) + " NLines=" + n(f.lines) + "  LinesToSkip=" + n(f.skip) + "\n";
}

bool Ard_path_recordable(const char *path)
{
    if (!path || !path[0])
        return false;
    size_t n = std::strlen(path);
    if (path[0] == ' ' || path[n - 1] == ' ')
        return false;
    for (size_t i = 0; i < n; ++i) {
        // The cast matters where char is signed: a byte of a UTF-8 name, such as 0xC3, would be
        // negative and fail the test for codes up to 9.
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (c == '"' || c == '\n' || c == '\r' || c <= 9)
            return false;
    }
    return true;
}

void Ard_prepare_read()
{
    const int w = windownum;
    const bool newset = !ADD_NEWPLOT && !REPLACE_PLOT && !MERGE_PLOT;
    clear_for_mode(w, get_emptywin(w) != 0, !AXIS_FIXED);
    // Done outside clear_for_mode, so the stored commands go even when the window was already
    // empty.
    if (newset)
        Ard_readstack_clear(w);
}

ReadOutcome Ard_draw_columns(const char *path, const char *given, ColumnFields &f)
{
    if (const ReadOutcome why = checks_before_read(path, f.xcolumn, f.ycolumn); why != ReadOutcome::Read)
        return why;
    // The reader gets pointers to lines, columns and step and may overwrite them. A request for 0
    // columns (count them) must be recorded as NColumns=0, not as the count found, so the fields
    // are copied first.
    const ColumnFields asked = f;
    // From here on the window is changed, which is why each check that can refuse the read comes
    // earlier.
    Ard_prepare_read();
    int r = EXCHANGECL ? ReadGraFileExchange(&f.lines, &f.columns, f.skip, f.xcolumn, f.ycolumn, &f.step,
                                             f.undef, f.ecolumn, path, nullptr)
                       : ReadGraFile(&f.lines, &f.columns, f.skip, f.xcolumn, f.ycolumn, &f.step, f.undef,
                                     f.ecolumn, path, nullptr);
    const ReadOutcome out = reader_outcome(r);
    // The fields as read, not the reader's corrections, are recorded.
    if (out == ReadOutcome::Read)
        record(given, Ard_column_line(given, asked));
    return out;
}

// Follows the same steps as Ard_draw_columns, with no transposed form. The step is passed by
// value, so the reader can change only lines and columns. The check for distinct columns covers X
// and Y, not rho and theta.
ReadOutcome Ard_draw_arrows(const char *path, const char *given, ArrowFields &f)
{
    if (const ReadOutcome why = checks_before_read(path, f.xcolumn, f.ycolumn); why != ReadOutcome::Read)
        return why;
    const ArrowFields asked = f;
    Ard_prepare_read();
    int r = ReadGraFileArrows(&f.lines, &f.columns, f.skip, f.xcolumn, f.ycolumn, f.rho, f.theta, f.length,
                              f.arrow, f.step, path, nullptr);
    const ReadOutcome out = reader_outcome(r);
    if (out == ReadOutcome::Read)
        record(given, Ard_arrow_line(given, asked));
    return out;
}

int GetFileSize(int *size, const char *path) { return get_file_size(path, size); }

// The longest line and the translated characters do not open the panel by themselves; they only
// appear in it.
bool Ard_warning_wanted(bool shown) { return shown || SKIP != 0 || STAR != 0 || OVER != 0; }

WarningTexts Ard_warning_texts()
{
    auto line = [](int v, const char *what) {
        char buf[96];
        // The count is right-aligned in five places so that the labels line up: 12 gives three
        // blanks, then "12 : ".
        std::snprintf(buf, sizeof buf, "%5d : %s", v, what);
        return std::string(buf);
    };
    WarningTexts t;
    t.caption = "First file line:";
    // The length is bounded by the array, so a line that fills FIRST_LINE without a closing code 0
    // is not read past its end.
    t.first_line = std::string(FIRST_LINE, strnlen(FIRST_LINE, sizeof FIRST_LINE));
    t.skipped = line(SKIP, "Number of lines skipped");
    t.starred = line(STAR, "Number of lines skipped with \"***\"");
    t.longest = line(BUFL, "Maximun line length");
    t.translated = line(CARA, "Number of translated characters");
    t.overflow = line(OVER, "Number of overflow skipped lines");
    return t;
}

PreviewLoad Ard_preview_load(const char *path, bool limited)
{
    PreviewLoad p;
    if (!path || !path[0])
        return p;
    File f(Ard_open_data(path));
    if (!f) {
        p.status = -1;
        return p;
    }
    // Must come before the first fread, since it decides from the start of the stream whether the
    // text can be shown at all.
    const TextStart start = Ard_skip_byte_order_mark(f.get());
    p.status = 1;
    if (start != TextStart::Text) {
        // Shown as a binary file is, with the line that says why.
        p.binary = true;
        p.text = Ard_wide_text_refusal(Ard_data_name(path), start);
        return p;
    }
    long long size = Ard_data_bytes(f.get());
    struct stat st {};
    // For a regular file the size on disk replaces the first figure; anything else keeps what
    // Ard_data_bytes gave.
    if (fstat(fileno(f.get()), &st) == 0 && S_ISREG(st.st_mode))
        size = st.st_size;
    // A file of 5,000,000 bytes gives 2,000,000 when limited and 5,000,000 otherwise; one of 300
    // MiB is cut at 268,435,456 even when not limited.
    long long want = limited ? std::min(size, ARD_PREVIEW_FIRST) : std::min(size, ARD_PREVIEW_MAX);
    std::string buf;
    // The first part is read and judged before anything more: a large
    // binary file is never loaded whole.
    long long first = std::min(want, ARD_PREVIEW_FIRST);
    buf.resize(static_cast<size_t>(first));
    size_t got = std::fread(buf.data(), 1, buf.size(), f.get());
    // Cut to the bytes really read, so that the zero padding from resize is not judged as file
    // content.
    buf.resize(got);
    if (!isstringascii(buf.data(), static_cast<long>(buf.size()))) {
        p.binary = true;
        p.text = ARD_PREVIEW_BINARY;
        return p;
    }
    if (want > first) {
        char chunk[1 << 16];
        while (static_cast<long long>(buf.size()) < want) {
            // The smaller of the chunk and what is still wanted, so the text never grows past
            // want.
            size_t n = std::fread(chunk, 1, std::min<size_t>(sizeof chunk, static_cast<size_t>(want) - buf.size()),
                                  f.get());
            // End of file or a read error: without this exit a file shorter than expected would
            // loop for ever.
            if (n == 0)
                break;
            buf.append(chunk, n);
        }
    }
    // Takes the planned size, not buf.size(): skipping a three-byte mark leaves 97 characters of a
    // 100-byte file, and comparing those with the size would claim that more remains.
    const long long load = want;
    long lines = 0;
    for (char c : buf)
        lines += c == '\n';
    // A text holds no code 0: the text area ends a text there.
    for (char &c : buf)
        if (c == 0)
            c = ' ';
    char info[128];
    std::snprintf(info, sizeof info, "File size:%8lld Preview size:%8lld Lines no:%6ld  ", size, load, lines);
    p.info = info;
    p.text = std::move(buf);
    p.more = load != size;
    return p;
}

int Ard_preview_plot(const char *text, int xcolumn, int ycolumn, float undef)
{
    if (!text || std::strlen(text) <= 1)
        return -1;
    // Differs from Ard_prepare_read: the stored commands stay, the window counts as filled only
    // when it holds curves, and the record is reset whatever AXIS_FIXED says.
    clear_for_mode(windownum, get_plotwin_no(windownum) != 0, true);
    // Zero lines and columns let the reader take its default row limit and count the columns
    // itself; step 1 keeps it from choosing a coarser plot step.
    int lines = 0, columns = 0, step = 1;
    return ReadGraFile(&lines, &columns, 0, xcolumn, ycolumn, &step, undef, 0, nullptr, text);
}

int Ard_filter_apply_text(const char *text)
{
    // Comes first for both paths, so no condition of the former rules outlives an empty or a
    // faulty text.
    clear_CFILTERstack();
    if (!text || !text[0]) {
        CFILTER.count = 0;
        return 0;
    }
    // The filter gets its own heap copy, so the editor's text may change or go afterwards. It must
    // be set before Ard_CDRFAnal, which takes no argument.
    CFILTER.rules = strdup(text);
    int r = Ard_CDRFAnal();
    // Only result 1 saves the rules; any other result leaves the saved file as it was and goes
    // back to the caller.
    if (r == 1)
        Ard_CDRFSave();
    return r;
}
