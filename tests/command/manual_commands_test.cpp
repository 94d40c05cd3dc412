// The manual's command chapter and its example command file, in both
// languages, against the command decoders: every command form of the
// chapter is made a command line (placeholders replaced by values, each
// "A|B" choice tried), run in a fresh window, and must name a command, have
// every option word and every capitalised word read by its decoder, and,
// for the reading commands, read something. Each form must also do
// something: the output of a run with it (the files written, PostScript
// without its date lines, and what was printed) differs from the output
// without it, and no complaint is printed; the forms that act on the screen
// only say so in the chapter. The example file must run without a
// complaint and draw its three curves.
#include "command_fixture.h"

#include "analysis/fft.h"
#include "analysis/statistics.h"
#include "base/globals.h"
#include "base/sysutil.h"
#include "command/dec_fit.h"
#include "command/dispatch.h"
#include "command/options.h"
#include "command/tokens.h"
#include "image/gif_file.h"
#include "image/tiff_file.h"
#include "model/surface_sets.h"
#include "print/ps_device.h"
#include "setup/manual.h"
#include "support/ghostscript.h"
#include "surface/lut.h"
#include "surface/surface_init.h"
#include "test_paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <strings.h>
#include <tuple>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string lower(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

size_t indent_of(const std::string &line)
{
    size_t i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    return i;
}

// The text of a form line up to its description column (two blanks).
std::string form_part(const std::string &line)
{
    const size_t i = indent_of(line);
    const size_t gap = line.find("  ", i);
    std::string s = line.substr(i, gap == std::string::npos ? std::string::npos : gap - i);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

bool has_column(const std::string &line) { return line.find("  ", indent_of(line)) != std::string::npos; }

bool ends_sentence(const std::string &line)
{
    return !line.empty() && line.back() == '.' && (line.size() < 3 || line.compare(line.size() - 3, 3, "...") != 0);
}

// The command forms of section 2.3: a line at the section's indent that is
// not prose, with its continuation lines (deeper than the indent, shallower
// than the description column). Prose is a paragraph of lines without a
// description column that ends a sentence; a paragraph that begins with a
// command word is put in *misread (a form whose description lost its column).
std::vector<std::string> command_forms(const std::string &text, std::vector<std::string> *misread = nullptr)
{
    const std::vector<std::string> lines = lines_of(text);
    size_t first = 0, last = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("2.3 ", 0) == 0)
            first = i + 1;
        if (lines[i].rfind("2.4 ", 0) == 0) {
            last = i;
            break;
        }
    }
    std::vector<std::string> forms;
    std::vector<size_t> run;   // consecutive lines at indent 5
    auto flush = [&](bool prose) {
        if (prose && misread && !run.empty()) {
            std::string first = form_part(lines[run.front()]);
            first = first.substr(0, first.find_first_of(" ,"));
            if (Ftr_find_command(first.c_str()))
                misread->push_back(lines[run.front()]);
        }
        if (!prose)
            for (size_t k : run)
                forms.push_back(form_part(lines[k]));
        run.clear();
    };
    for (size_t i = first; i < last; ++i) {
        const std::string &l = lines[i];
        const size_t ind = indent_of(l);
        if (l.empty() || ind == 0) {
            flush(false);
            continue;
        }
        if (ind == 5) {
            run.push_back(i);
            bool column = false;
            for (size_t k : run)
                column = column || has_column(lines[k]);
            if (ends_sentence(l) && !column) {
                flush(true);
            } else if (has_column(l)) {
                flush(false);
            }
            continue;
        }
        if (ind < 30 && !forms.empty() && run.empty()) {
            forms.back() += " " + form_part(l);
        } else if (ind < 30 && !run.empty()) {
            const size_t k = run.back();
            run.pop_back();
            flush(false);
            forms.push_back(form_part(lines[k]) + " " + form_part(l));
        } else {
            flush(false);
        }
    }
    flush(false);
    return forms;
}

// The lines of the example command file of section 2.5 (the lines of the
// section that start at the left margin, the heading excepted).
std::vector<std::string> example_file(const std::string &text)
{
    std::vector<std::string> out;
    bool in = false;
    for (const std::string &l : lines_of(text)) {
        if (l.rfind("2.5 ", 0) == 0) {
            in = true;
            continue;
        }
        if (l.rfind("2.6 ", 0) == 0)
            break;
        if (in && !l.empty() && l[0] != ' ')
            out.push_back(l);
    }
    return out;
}

// Words of a form, quoted texts kept whole.
std::vector<std::string> words_of(const std::string &s)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        if (i >= s.size())
            break;
        size_t j = i;
        while (j < s.size() && s[j] != ' ') {
            if (s[j] == '"') {
                const size_t q = s.find('"', j + 1);
                j = q == std::string::npos ? s.size() : q + 1;
            } else {
                ++j;
            }
        }
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// One command of a form: its word and its argument words.
struct Alternative {
    std::string command;
    std::vector<std::string> args;
};

// "A x, B y" gives A x and B y; an alternative without arguments (or with
// only "...") takes those of the first that has some.
std::vector<Alternative> alternatives(const std::string &form)
{
    std::vector<Alternative> out;
    Alternative cur;
    for (std::string w : words_of(form)) {
        const bool comma = w.size() > 1 && w.back() == ',' && (w.front() != '"' || w[w.size() - 2] == '"');
        if (comma)
            w.pop_back();
        if (cur.command.empty())
            cur.command = w;
        else if (w != "...")
            cur.args.push_back(w);
        if (comma) {
            out.push_back(cur);
            cur = {};
        }
    }
    if (!cur.command.empty())
        out.push_back(cur);
    std::vector<std::string> common;
    for (const Alternative &a : out)
        if (!a.args.empty()) {
            common = a.args;
            break;
        }
    for (Alternative &a : out)
        if (a.args.empty())
            a.args = common;
    return out;
}

bool is_placeholder(const std::string &w)
{
    if (w.empty())
        return true;
    for (char c : w)
        if (!std::islower(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80)
            return false;
    return true;
}

// The fixtures of the run, in the working folder.
constexpr int kGridColumns = 16, kGridLines = 12;

// A value for an option word whose value the manual leaves open.
std::string option_value(const std::string &command, const std::string &name)
{
    const std::string n = lower(name);
    const bool surface = strncasecmp(command.c_str(), "READ", 4) == 0 && lower(command).find("surface") != std::string::npos;
    static const std::map<std::string, std::string> values = {
        {"curve", "1"},        {"step", "2"},          {"scale", "Linear"},    {"min", "0"},
        {"max", "10"},         {"delta", "1"},         {"reference", "0"},     {"newmin", "0"},
        {"newmax", "1"},       {"xcolumn", "1"},       {"ycolumn", "2"},       {"zcolumn", "3"},
        {"errorcolumn", "3"},  {"linestoskip", "0"},   {"missingvalue", "-999"}, {"undefvalue", "-999"},
        {"readstep", "1"},     {"rhocolumn", "3"},     {"thetacolumn", "4"},   {"xcenter", "0"},
        {"ycenter", "0"},      {"radiusmax", "1"},     {"deltatheta", "30"},   {"deltaradius", "0.5"},
        {"deltaphi", "30"},    {"labelposition", "0"}, {"order", "2"},         {"windowsize", "5"},
        {"npoints", "50"},     {"error", "0.001"},     {"classsize", "0.5"},   {"value", "0.5"},
        {"xmin", "0"},         {"xmax", "1"},          {"xstep", "0.1"},       {"ymin", "0"},
        {"ymax", "1"},         {"ystep", "0.1"},       {"zmin", "0"},          {"zmax", "1"},
        {"firstlevel", "0"},   {"lastlevel", "255"},   {"lutnumber", "3"},     {"up/down", "30"},
        {"right/left", "30"},  {"groundlevel", "0.5"}, {"stretch", "1"},       {"shift", "0"},
        {"gridsize", "10"},    {"distancefactor", "3"}, {"xstart", "1"},       {"ystart", "1"},
        {"xend", "5"},         {"yend", "5"},          {"xscale", "1"},        {"yscale", "1"},
        {"labelstep", "1"},    {"labelheight", "1"},   {"height", "1"},        {"width", "20"},
        {"size", "2"},         {"thickness", "2"},     {"lengthfactor", "1"},  {"arrowfactor", "1"},
        {"xsampling", "1"},    {"list", "1"},
    };
    if (n == "ncolumns")
        return surface ? std::to_string(kGridColumns) : strcasecmp(command.c_str(), "ReadArrows") == 0 ? "4" : "3";
    if (n == "function")
        return "Smooth";
    if (n == "nlines")
        return surface ? std::to_string(kGridLines) : "20";
    const auto it = values.find(n);
    return it == values.end() ? "1" : it->second;
}

// A value for a bare placeholder word.
std::string bare_value(const std::string &command, const std::string &w, const std::string &dir)
{
    static const std::map<std::string, std::string> words = {
        {"colour", "Red"}, {"couleur", "Red"}, {"mark", "FCircle"}, {"marque", "FCircle"},
        {"type", "FLOAT"}, {"kind", "Linear"}, {"function", "Smooth"}, {"fonction", "Smooth"},
        {"name", "A4"},    {"nom", "A4"},
    };
    if (w == "dir" || w == "r\xe9p")
        return dir;
    if (w == "style")
        return strcasecmp(command.c_str(), "ReadFile") == 0 ? "ScatterPlot" : "Solid";
    const auto it = words.find(w);
    return it == words.end() ? "1" : it->second;
}

// The quoted argument of a form, made to name a fixture where it names a file.
std::string quoted_value(const std::string &command, const std::string &q)
{
    const std::string inner = q.substr(1, q.size() - 2);
    const std::string c = lower(command);
    if (inner == "file" || inner == "fichier") {
        if (c == "readbinfile" || c == "readbinsurface")
            return "\"grid.bin\"";
        if (c == "readsurface")
            return "\"grid.dat\"";
        if (c == "readarrows")
            return "\"arrows.dat\"";
        if (c == "readcompsurface" || c == "readxyandbuildsurface")
            return "\"points.dat\"";
        if (c == "extract")
            return "\"extracted\"";
        if (c == "contourlut" || c == "surfacelut")
            return "\"grey.lut\"";
        return "\"data.dat\"";
    }
    if (inner == "command" || inner == "commande")
        return "\"true\"";
    return q;
}

// The command lines of one alternative: each "A|B" choice (also written
// "A | B") gives its own line; the other choices take their first word.
std::vector<std::string> command_lines(const Alternative &a, const std::string &dir)
{
    std::vector<std::vector<std::string>> choices;   // per argument word
    for (size_t i = 0; i < a.args.size(); ++i) {
        const std::string &w = a.args[i];
        if (w == "|" && !choices.empty() && i + 1 < a.args.size()) {
            choices.back().push_back(a.args[++i]);
            continue;
        }
        std::vector<std::string> options;
        if (w.front() != '"' && w.find('|') != std::string::npos) {
            const size_t eq = w.find('=');
            const std::string head = eq == std::string::npos ? "" : w.substr(0, eq + 1);
            std::string rest = w.substr(head.size());
            size_t p = 0;
            while (true) {
                const size_t bar = rest.find('|', p);
                options.push_back(head + rest.substr(p, bar == std::string::npos ? std::string::npos : bar - p));
                if (bar == std::string::npos)
                    break;
                p = bar + 1;
            }
        } else {
            options.push_back(w);
        }
        choices.push_back(options);
    }
    auto make = [&](size_t which, size_t pick) {
        std::string line = a.command;
        for (size_t i = 0; i < choices.size(); ++i) {
            std::string w = choices[i][i == which ? pick : 0];
            if (w.front() == '"') {
                w = quoted_value(a.command, w);
            } else if (const size_t eq = w.find('='); eq != std::string::npos && eq > 0) {
                const std::string value = w.substr(eq + 1);
                if (is_placeholder(value))
                    w = w.substr(0, eq + 1) + option_value(a.command, w.substr(0, eq));
            } else if (is_placeholder(w)) {
                w = bare_value(a.command, w, dir);
            }
            line += " " + w;
        }
        return line;
    };
    std::vector<std::string> out{make(0, 0)};
    for (size_t i = 0; i < choices.size(); ++i)
        for (size_t k = 1; k < choices[i].size(); ++k)
            out.push_back(make(i, k));
    return out;
}

// The capitalised words of a line that a decoder should read: bare words
// outside quotes that begin with a capital letter (the option words with
// "=" are the runner's to report).
std::vector<std::string> keyword_args(const std::string &line)
{
    std::vector<std::string> out;
    const std::vector<std::string> w = words_of(line);
    for (size_t i = 1; i < w.size(); ++i)
        if (std::isupper(static_cast<unsigned char>(w[i][0])) && w[i].find('=') == std::string::npos &&
            !(w[i].size() >= 2 && w[i][0] == 'C' && std::isdigit(static_cast<unsigned char>(w[i][1]))))
            out.push_back(w[i]);
    return out;
}

bool word_read(const std::string &word, const std::vector<std::string> &reads)
{
    for (const std::string &r : reads)
        if (!r.empty() && strncasecmp(word.c_str(), r.c_str(), r.size()) == 0)
            return true;
    return false;
}

// What a reading command must leave behind.
enum class Reads { Nothing, Curves, Surface };
Reads reads_of(const std::string &command)
{
    const std::string c = lower(command);
    if (c == "readfile" || c == "readbinfile" || c == "readarrows")
        return Reads::Curves;
    if (c == "readsurface" || c == "readbinsurface" || c == "readcompsurface" || c == "readxyandbuildsurface" ||
        c == "converttosurface")
        return Reads::Surface;
    return Reads::Nothing;
}

// What runs before the line: data for the curve commands, a grid for the
// surface ones.
std::string prefix_of(const std::string &command)
{
    const std::string c = lower(command);
    if (reads_of(command) == Reads::Curves || c.rfind("readsurface", 0) == 0 || c == "readbinsurface" ||
        c == "readcompsurface" || c == "readxyandbuildsurface" || c.rfind("set_", 0) == 0 || c.rfind("sethome", 0) == 0 ||
        c.rfind("settmp", 0) == 0)
        return "";
    static const char *const kSurface[] = {"drawcontour", "contouraddings", "addobject", "contourparam",
                                           "contourdef", "surfacegeometry", "colorscale", "drawcolorscale",
                                           "drawcontourcolorscale", "drawcolorscalelabels", "drawboxcolorscale",
                                           "contourlut", "surfacelut", "surfacestretch", "surfacestrech",
                                           "3dview", "add3dview"};
    for (const char *s : kSurface)
        if (c == s)
            return "ReadSurface \"grid.dat\"\n";
    return "ReadFile \"data.dat\" NColumns=3 XColumn=1\n";
}

// The print-pass decoder of a row whose options that pass reads.
int (*print_pass_decoder(const std::string &command))(char *)
{
    const std::string c = lower(command);
    if (c == "setpaper" || c == "papersize")
        return Ftrdec_paper;
    if (c == "sendtodisplay")
        return Ftrdec_std;
    if (c == "setunit")
        return Ftrdec_unit;
    return nullptr;
}

// What a form of the chapter needs around it to show its effect in the
// output: the lines before it (in place of what prefix_of reads), the lines
// after it, and the line itself where the chapter's placeholders give a
// value that changes nothing (A4 is the paper already, a window size of 1
// is ignored). A context serves the lines that begin with its words.
struct EffectContext {
    const char *form;     // lower case
    const char *before;   // nullptr: prefix_of
    const char *after;
    const char *line;     // nullptr: the line of the chapter
};
constexpr const char *kData = "ReadFile \"data.dat\" NColumns=3 XColumn=1 YColumn=2\n";
constexpr const char *kGrid = "ReadSurface \"grid.dat\"\n";
constexpr const char *kPolar = "ReadFile \"data.dat\" NColumns=3 XColumn=1 YColumn=2\n"
                               "PolarAxis XCenter=5 YCenter=0 RadiusMax=1\n";
constexpr const char *kPage = "ReadFile \"data.dat\" NColumns=3 XColumn=1 YColumn=2\n"
                              "DrawCell XStart=1 YStart=1 Width=10 Height=8\n";
constexpr EffectContext kEffectContexts[] = {
    {"windowsize", nullptr, "", "WindowSize 300 600"},
    {"linejoin sharp", "ReadFile \"data.dat\" NColumns=3 XColumn=1 YColumn=2\nSmoothLineJoin\n", "", nullptr},
    {"arrowstyle", "ReadArrows \"arrows.dat\" NColumns=4 XColumn=1 YColumn=2 RhoColumn=3 ThetaColumn=4\n", "",
     "ArrowStyle Curve=1 LengthFactor=3 ArrowFactor=2"},
    {"columnfilter", "", kData, "ColumnFilter 0 <= C2 <= 1"},
    {"radialaxis", kPolar, "", nullptr},
    {"zenithal", kPolar, "", nullptr},
    {"azimuthaxis", kPolar, "", nullptr},
    {"azimuthal", kPolar, "", nullptr},
    {"thetalist", kPolar, "", "ThetaList 30 60"},
    {"radiuslist", kPolar, "", "RadiusList 0.5"},
    {"philist", kPolar, "", "PhiList 45"},
    {"fitresultformat", nullptr,
     "Fit Curve=1 Function=Polynomial Order=2 Fit_Result_As_Annotation=Yes\n",
     "FitResultFormat \"Deviation %g\",std"},
    {"rescale", "ReadFile \"data.dat\" NColumns=3 XColumn=1 YColumn=2\nXLimits Min=2 Max=3\n", "", nullptr},
    {"readsurface", "", "ContourAddings Surface\n", nullptr},
    {"readbinsurface", "", "ContourAddings Surface\n", nullptr},
    {"readcompsurface", "", "ContourAddings Surface\n", nullptr},
    {"readxyandbuildsurface", "", "ContourAddings Surface\n", nullptr},
    {"converttosurface", "ReadFile \"points.dat\" NColumns=3 XColumn=1 YColumn=2\n", "ContourAddings Surface\n",
     nullptr},
    {"contourparam", kGrid, "DrawContour Value=0.5\n", nullptr},
    {"contourdef", kGrid, "DrawContour Value=0.5\n", nullptr},
    {"surfacegeometry", kGrid, "ContourAddings Surface\n", nullptr},
    {"drawcolorscalelabels", "ReadSurface \"grid.dat\"\nContourAddings Surface\n"
                             "DrawColorScale XStart=10% YStart=10% XEnd=20% YEnd=90%\n", "", nullptr},
    {"contourlut", kGrid, "ContourAddings Surface\n", nullptr},
    {"surfacelut", kGrid, "ContourAddings Surface\n", nullptr},
    {"surfacestretch", kGrid, "ContourAddings Surface\n", nullptr},
    {"surfacestrech", kGrid, "ContourAddings Surface\n", nullptr},
    {"add3dview", kGrid, "3DView Up/Down=30 Right/Left=30\n", "Add3DView Top Grid"},
    {"sendtoprinter", nullptr, "", "SendToPrinter \"./keep.sh\""},
    {"setpaper a4", "ReadFile \"data.dat\" NColumns=3 XColumn=1 YColumn=2\nPaperSize A3\n", "", nullptr},
    {"papersize a4", "ReadFile \"data.dat\" NColumns=3 XColumn=1 YColumn=2\nPaperSize A3\n", "", nullptr},
    {"pagetext", kPage, "", nullptr},
    {"pagebox", kPage, "", nullptr},
    {"pageline", kPage, "", nullptr},
    {"pagearrow", kPage, "", nullptr},
    {"setalias", "", "ReadFile \"alias.dat\" NColumns=2 XColumn=1 YColumn=2\nPlotTitle \"@title\"\n", nullptr},
    {"setunit cm", "ReadFile \"data.dat\" NColumns=3 XColumn=1 YColumn=2\nInch\n", "PageText \"P\" XStart=1 YStart=2\n",
     nullptr},
    {"setunit", nullptr, "PageText \"P\" XStart=1 YStart=2\n", nullptr},
    {"inch", nullptr, "PageText \"P\" XStart=1 YStart=2\n", nullptr},
};

// The forms that set where the run reads and writes its own files: they
// change no output, and their test checks the directory they set.
constexpr const char *kRunDirectories[] = {"set_home_directory", "sethomedirectory", "set_tmp_directory",
                                           "settmpdirectory"};

// The forms whose effect is on the screen only: the manual says so in
// their description, and the output of a run does not show them.
constexpr const char *kScreenOnly[] = {"reverse", "sendtodisplay"};

// The fixtures of the folder, which a run's output leaves out.
const std::set<std::string> kFixtures = {"data.dat",  "arrows.dat", "grid.dat",  "points.dat", "grey.lut",
                                         "grid.bin",  "alias.dat",  "keep.sh",   "run.com",    "h.dat",
                                         "sec.dat",   "line.dat",   "xf.dat",    "big.dat",    "two.dat",
                                         "eb.dat",    "iso.dat",    "comma.dat", "three.dat",  "logv.dat",
                                         "logp.dat",  "four.dat",   "b.dat",     "pair.dat",   "xa.dat",
                                         "xb.dat",    "f.bin",      "f8.bin",    "fs.bin",     "f8s.bin",
                                         "line3.dat", "arr4.dat",   "arr4r.dat", "arr4o.dat",  "boxes2.dat",
                                         "u16.dat",   "u32.dat",    "u8.dat",    "day.dat",
                                         "far.dat"};

class ManualCommandsTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        NODISPLAY = 1;   // as a command file given to the program runs
        dirTmp[0] = 0;   // a SetTmpDirectory of an earlier test named a folder now gone
        for (int16_t &f : fit_curves[0])
            f = -1;   // as the program's start-up leaves them
        if (!hard_count)
            STR_hard_devices();
        for (int s = 0; s < ARD_MAXSETS; ++s)
            clear_DataStructure(s);
        init_Gfx();
        setpointer = -1;
        ASSERT_TRUE(cwd_.enter(dir_.path()));
        std::string data, arrows, grid, points;
        for (int i = 0; i < 20; ++i) {
            const double x = i * 0.5;
            data += std::to_string(x) + " " + std::to_string(std::sin(x)) + " 0.1\n";
            arrows += std::to_string(x) + " " + std::to_string(std::cos(x)) + " 1 " + std::to_string(i * 15) + "\n";
        }
        std::vector<float> bin;
        for (int r = 0; r < kGridLines; ++r) {
            for (int c = 0; c < kGridColumns; ++c) {
                const float v = static_cast<float>(std::sin(c * 0.4) * std::cos(r * 0.5));
                grid += std::to_string(v) + " ";
                bin.push_back(v);
            }
            grid += "\n";
        }
        for (int k = 0; k < 60; ++k) {
            const double x = std::fmod(k * 0.618, 1.0), y = std::fmod(k * 0.377, 1.0);
            points += std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x * x + y) + "\n";
        }
        std::string lut;   // level, red, green, blue: a ramp from blue to yellow
        for (int i = 0; i < 256; ++i)
            lut += std::to_string(i) + " " + std::to_string(i) + " " + std::to_string(i) + " " +
                   std::to_string(255 - i) + "\n";
        write("data.dat", data);
        write("arrows.dat", arrows);
        write("grid.dat", grid);
        write("points.dat", points);
        write("grey.lut", lut);
        write("alias.dat", "@title Aliased\n1 2\n2 3\n3 1\n");
        write("keep.sh", "#!/bin/sh\ncp \"$1\" printed.ps\n");
        std::filesystem::permissions(file("keep.sh"), std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
        write("grid.bin", std::string(reinterpret_cast<const char *>(bin.data()), bin.size() * sizeof(float)));
    }
    void TearDown() override
    {
        ASSERT_TRUE(cwd_.leave());
        for (int s = 0; s < ARD_MAXSETS; ++s)
            clear_DataStructure(s);
        setpointer = -1;
        NODISPLAY = 0;
        char no_format[] = "";
        Ftrdec_res_for(no_format);
        for (int16_t &f : fit_curves[0])
            f = -1;
        CommandTest::TearDown();
    }

    // A fresh window, as each command of the chapter is tried alone: also
    // without the axis ranges an earlier line drew (a box that ConvertToSurface
    // is not given is taken from them) and with the option words at their
    // start values (a fit's text takes the XStart=, YStart= and Angle= last
    // given).
    void fresh()
    {
        CommandTest::SetUp();
        for (AxisSettings &a : GRAPH[0].axis)
            a.drawn_low = a.drawn_high = 0;
        for (int i = 0; i < kOptionWordCount; ++i)
            WORDS[i].value = 0, WORDS[i].percent = 0;
        INCH = 0;
        for (int s = 0; s < ARD_MAXSETS; ++s)
            clear_DataStructure(s);
        init_Gfx();
        setpointer = -1;
    }

    // Runs one line of the chapter and reports what is wrong with it.
    std::string check_line(const std::string &line)
    {
        const std::vector<std::string> w = words_of(line);
        const CommandEntry *row = Ftr_find_command(w[0].c_str());
        if (!row)
            return "unknown command";
        fresh();
        std::string out = run(prefix_of(w[0]) + line + "\n");
        std::vector<std::string> reads = Ftr_last_command_reads();
        if (auto decoder = print_pass_decoder(w[0])) {
            // This pass's decoder reads them: report as the main pass would.
            std::string args = line.substr(w[0].size());
            Ftr_reads_begin();
            testing::internal::CaptureStdout();
            decoder(args.data());
            testing::internal::GetCapturedStdout();
            reads = Ftr_reads_end();
            for (const OptionWordUse &o : Ftr_option_words(line.c_str() + w[0].size()))
                if (!Ftr_option_read(o.option, reads) && !Ftr_option_read(o.value, reads))
                    out += "\n!! OPTION " + o.option + " IGNORED BY " + w[0] + "\n";
        }
        std::string problems;
        for (const char *complaint : {"!! UNKNOWN OPTION", "!! OPTION"})
            for (size_t p = out.find(complaint); p != std::string::npos; p = out.find(complaint, p + 1))
                problems += out.substr(p, out.find('\n', p) - p) + "; ";
        for (const std::string &k : keyword_args(line))
            if (!word_read(k, reads))
                problems += "word " + k + " not read; ";
        switch (reads_of(w[0])) {
        case Reads::Curves:
            if (curves() < 1)
                problems += "read no curve; ";
            break;
        case Reads::Surface: {
            const int s = get_setpointer(0);
            if (s < 0 || !Tria[s].in_use || Tria[s].point_count < 4)
                problems += "read no surface; ";
            else if (strcasecmp(w[0].c_str(), "ReadBinSurface") == 0 &&
                     (Tria[s].columns != kGridColumns || Tria[s].lines != kGridLines))
                problems += "read a grid of " + std::to_string(Tria[s].columns) + " x " +
                            std::to_string(Tria[s].lines) + "; ";
            break;
        }
        case Reads::Nothing:
            break;
        }
        return problems;
    }

    // Everything a run leaves: the files it wrote (PostScript without its
    // date and user lines) and what it printed. Each run is a child of the
    // test, as each command file given to the program starts from the
    // program's start: settings that outlive a file (paper, page
    // annotations, column filters, the fit format) do not leak into the next.
    std::string outputs_of(const std::string &text)
    {
        if (const auto it = outputs_.find(text); it != outputs_.end())
            return it->second;   // the same lines in the other language
        for (const auto &e : std::filesystem::directory_iterator(dir_.path()))
            if (!kFixtures.count(e.path().filename().string()))
                std::filesystem::remove_all(e.path());
        write("run.com", text);
        const std::string printed = log_.file("stdout.txt");
        std::fflush(stdout);
        const pid_t pid = fork();
        if (pid == 0) {
            if (!std::freopen(printed.c_str(), "w", stdout) || dup2(fileno(stdout), 2) < 0)
                _exit(2);
            fresh();
            Ftr_run_command_file(file("run.com").c_str());
            std::fflush(stdout);
            _exit(0);
        }
        int status = -1;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return "the run did not end (status " + std::to_string(status) + ")";
        std::string out = "stdout:\n" + ardeno_test::read_file(printed);
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(dir_.path()))
            if (!kFixtures.count(e.path().filename().string()))
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        for (const std::string &n : names) {
            out += "\nfile " + n + ":\n";
            if (std::filesystem::is_regular_file(file(n)))
                out += ardeno_test::ps_without_dates(ardeno_test::read_file(file(n)));
        }
        return outputs_[text] = out;
    }

    std::map<std::string, std::string> outputs_;

    ardeno_test::TempDir log_;
    ardeno_test::WorkingDirectory cwd_;
};

TEST_F(ManualCommandsTest, EveryCommandFormOfTheChapterIsReadAsWritten)
{
    for (int french : {0, 1}) {
        SCOPED_TRACE(french ? "French manual" : "English manual");
        std::vector<std::string> misread;
        const std::vector<std::string> forms = command_forms(Ard_manual_text(french, 1), &misread);
        ASSERT_GT(forms.size(), 80u);
        for (const std::string &m : misread)
            ADD_FAILURE() << "a command form reads as prose (no description column): " << m;
        std::set<std::string> commands;
        for (const std::string &form : forms) {
            EXPECT_EQ(form.find('['), std::string::npos)
                << form << ": the command reader drops a bracketed text, it is no optional word";
            for (const Alternative &a : alternatives(form)) {
                commands.insert(lower(a.command));
                for (const std::string &line : command_lines(a, dir_.path())) {
                    const std::string problems = check_line(line);
                    EXPECT_EQ(problems, "") << "form: " << form << "\nline: " << line;
                }
            }
        }
        // The forms reach the commands the issue's readers met.
        for (const char *c : {"readbinsurface", "contouraddings", "readfile", "surfacestretch", "surfacelut",
                              "converttosurface", "readsurface", "sendtofile"})
            EXPECT_TRUE(commands.count(c)) << c;
    }
}

TEST_F(ManualCommandsTest, TheExampleCommandFileRunsAndDraws)
{
    for (int french : {0, 1}) {
        SCOPED_TRACE(french ? "French manual" : "English manual");
        const std::vector<std::string> lines = example_file(Ard_manual_text(french, 1));
        ASSERT_GT(lines.size(), 5u);
        std::string text;
        for (const std::string &l : lines)
            text += l + "\n";
        // Its data files are those of the examples.
        for (const char *name : {"sine.dat", "model.dat"}) {
            std::FILE *f = std::fopen((std::string(ARDENO_SOURCE_DIR) + "/examples/" + name).c_str(), "rb");
            ASSERT_TRUE(f) << name;
            std::string data;
            char buf[4096];
            for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
                data.append(buf, n);
            std::fclose(f);
            write(name, data);
        }
        std::remove("demo.ps");
        fresh();
        const std::string out = run(text);
        EXPECT_EQ(out.find("!!"), std::string::npos) << out;
        EXPECT_EQ(curves(), 3);
        const auto img = ardeno_test::gs_render(file("demo.ps"));
        ASSERT_TRUE(img) << out;
        EXPECT_GT(ardeno_test::pixels_near(*img, 255, 0, 0, 60), 50) << "the red model";
        EXPECT_GT(ardeno_test::pixels_near(*img, 0, 0, 255, 60), 50) << "the blue points";
    }
}

// An option word that the decoder does not read is reported with the
// command, and the line still runs; words read by their value (Color=Red),
// quoted texts taken by their place (File="x") and the options of the
// print pass are not reported.
TEST_F(ManualCommandsTest, AnOptionWordTheDecoderDoesNotReadIsReported)
{
    const struct {
        const char *line;
        const char *report;   // "" for none
    } kCases[] = {
        {"ReadBinSurface \"grid.bin\" FLOAT Width=16 Height=12",
         "!! OPTION Width= IGNORED BY READBINSURFACE\n\n!! OPTION Height= IGNORED BY READBINSURFACE"},
        {"ReadBinSurface \"grid.bin\" FLOAT Ncolumns=16 Nlines=12", ""},
        {"ReadFile \"data.dat\" NColumns=3 XColums=1", "!! OPTION XColums= IGNORED BY READFILE"},
        {"ReadFile \"data.dat\" MissingValue=-999 NColumns=3", ""},
        {"SurfaceStretch Min=0 Max=1", "!! OPTION Min= IGNORED BY SURFACESTRETCH\n\n!! OPTION Max= IGNORED BY SURFACESTRETCH"},
        {"LineStyle Curve=1 Color=Red Style=Dash LineWidth=2", ""},
        {"PlotTitle Text=\"A title\" Height=1.5", ""},
        {"SetPaper Width=20 Height=30", ""},
        {"XLimits Min=0 Max=\"3\"", ""},
        // The label list is read after List= in both forms of the line.
        {"DrawColorScaleLabels List= 0 0 1 1 2 2", ""},
        {"DrawColorScaleLabels CFormat=\"%.1f\" Size=1 List= 0 \"zero\" 1 \"one\"", ""},
        {"PlotAxis Location=Right Scale=Linear Min=0 Max=3 Delta=1 List= 1 \"a\" 2 \"b\"", ""},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.line);
        fresh();
        const std::string out = run(std::string(c.line) + "\n");
        const size_t at = out.find("!! OPTION");
        if (!*c.report) {
            EXPECT_EQ(at, std::string::npos) << out;
            continue;
        }
        ASSERT_NE(at, std::string::npos) << out;
        EXPECT_EQ(out.substr(at, std::strlen(c.report)), c.report) << out;
    }
    // The line ran without the words it does not know.
    fresh();
    run("ReadFile \"data.dat\" NColumns=3 XColumn=1 YColumn=2 Colour=Red\n");
    EXPECT_EQ(curves(), 1);
}

// The issue's case as the corrected chapter writes it: a binary grid read
// with ReadBinSurface and shown as an image draws the grid in colours.
TEST_F(ManualCommandsTest, TheBinaryGridOfTheChapterIsDrawn)
{
    for (int french : {0, 1}) {
        SCOPED_TRACE(french ? "French manual" : "English manual");
        std::string read, show;
        for (const std::string &form : command_forms(Ard_manual_text(french, 1)))
            for (const Alternative &a : alternatives(form)) {
                if (a.command == "ReadBinSurface" && read.empty())
                    read = command_lines(a, dir_.path())[0];
                if (a.command == "ContourAddings" && show.empty())
                    show = command_lines(a, dir_.path())[0];
            }
        ASSERT_FALSE(read.empty());
        ASSERT_FALSE(show.empty());
        const std::string name = french ? "bin-fr" : "bin-en";
        fresh();
        drop_lut(USER_LUT.id);   // the start table, as the program's run has it
        const std::string out = run(read + "\n" + show + "\nSendToEPSFile File=\"" + name + "\" Color\n");
        EXPECT_EQ(out.find("!!"), std::string::npos) << out;
        const auto img = ardeno_test::gs_render(file(name + ".eps"), 72, true);
        ASSERT_TRUE(img) << out;
        // Many colours, and not an empty frame.
        std::set<int> colours;
        for (int y = 0; y < img->height; ++y)
            for (int x = 0; x < img->width; ++x) {
                const uint8_t *p = img->at(x, y);
                colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            }
        EXPECT_GT(colours.size(), 20u) << read << "\n" << show;
    }
}

}  // namespace

namespace {

// The context of a line: the first whose words begin it.
const EffectContext *context_of(const std::string &line)
{
    const std::string l = lower(line) + " ";
    for (const EffectContext &c : kEffectContexts)
        if (l.rfind(std::string(c.form) + " ", 0) == 0)
            return &c;
    return nullptr;
}

bool run_directory(const std::string &command)
{
    for (const char *c : kRunDirectories)
        if (lower(command) == c)
            return true;
    return false;
}

bool screen_only(const std::string &command)
{
    for (const char *c : kScreenOnly)
        if (lower(command) == c)
            return true;
    return false;
}

// The description of the form that begins with `command` in section 2.3:
// the text after the form on its line and the deeper lines that follow.
std::string description_of(const std::string &text, const std::string &command)
{
    const std::vector<std::string> lines = lines_of(text);
    bool in = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("2.3 ", 0) == 0)
            in = true;
        if (lines[i].rfind("2.4 ", 0) == 0)
            break;
        if (!in || indent_of(lines[i]) != 5)
            continue;
        const std::string form = form_part(lines[i]);
        if (lower(form.substr(0, form.find_first_of(" ,"))) != lower(command))
            continue;
        std::string out = lines[i].substr(indent_of(lines[i]) + form.size());
        size_t k = i + 1;
        // The form's continuation lines, with what follows them in the
        // description column.
        for (; k < lines.size() && indent_of(lines[k]) > 5 && indent_of(lines[k]) < 30; ++k)
            out += " " + lines[k].substr(indent_of(lines[k]) + form_part(lines[k]).size());
        for (; k < lines.size() && indent_of(lines[k]) >= 30; ++k)
            out += " " + lines[k].substr(indent_of(lines[k]));
        return out;
    }
    return "";
}

}  // namespace

// Each form of the chapter does what it says: the output of a run with the
// form differs from the output of the same run without it, and the form
// prints no complaint.
TEST_F(ManualCommandsTest, EveryCommandFormOfTheChapterChangesTheOutput)
{
    for (int french : {0, 1}) {
        SCOPED_TRACE(french ? "French manual" : "English manual");
        const std::string chapter = Ard_manual_text(french, 1);
        for (const char *c : kScreenOnly)
            EXPECT_NE(description_of(chapter, c).find(french ? "\xe9" "cran seulement" : "screen only"),
                      std::string::npos)
                << c << ": " << description_of(chapter, c);
        std::map<std::string, std::string> without;   // by the text around the form
        for (const std::string &form : command_forms(Ard_manual_text(french, 1)))
            for (const Alternative &a : alternatives(form)) {
                if (screen_only(a.command) || run_directory(a.command))
                    continue;
                for (std::string line : command_lines(a, dir_.path())) {
                    const EffectContext *c = context_of(line);
                    const std::string before = c && c->before ? c->before : prefix_of(a.command);
                    const std::string after = (c ? c->after : "") + std::string("SendToFile File=\"out.ps\" Color\n");
                    if (c && c->line)
                        line = c->line;
                    if (!without.count(before + after))
                        without[before + after] = outputs_of(before + after);
                    const std::string with = outputs_of(before + line + "\n" + after);
                    const std::string printed = with.substr(0, with.find("\nfile "));
                    EXPECT_EQ(printed.find("!!"), std::string::npos) << line << "\n" << printed;
                    EXPECT_EQ(printed.find("ERROR"), std::string::npos) << line << "\n" << printed;
                    EXPECT_TRUE(with != without[before + after]) << "no effect: " << line << "\n" << printed;
                }
            }
    }
}

// What the chapter says of the forms the issue found doing nothing, and of
// the defaults and names it states, each against the output or the curves.
TEST_F(ManualCommandsTest, TheChapterSaysWhatTheFormsNeed)
{
    const std::string data = "ReadFile \"data.dat\" NColumns=3 XColumn=1 YColumn=2\n";
    const std::string out = "SendToFile File=\"out.ps\" Color\n";
    const struct {
        const char *what;
        std::string a, b;
        bool same;
    } kOutputs[] = {
        {"Reverse is for the screen only", data + "Reverse\n" + out, data + out, true},
        {"no grid without a frame", data + "NoFrame\nGrid Xgrid=Light\n" + out, data + "NoFrame\n" + out, true},
        {"a light grid with the frame", data + "Grid Xgrid=Light\n" + out, data + out, false},
        {"PlotAxis without Location= goes on the right",
         data + "PlotAxis XStart=20% YStart=20% XEnd=80% YEnd=20% Min=0 Max=5\n" + out,
         data + "PlotAxis Location=Right Min=0 Max=5\n" + out, true},
        {"PlotAxis Location=Free follows its segment",
         data + "PlotAxis Location=Free XStart=20% YStart=20% XEnd=80% YEnd=20% Min=0 Max=5\n" + out,
         data + "PlotAxis Location=Right Min=0 Max=5\n" + out, false},
        {"the boxed scale needs its list",
         "ReadSurface \"grid.dat\"\nContourAddings Surface\nDrawBoxColorScale XStart=10% YStart=10% XEnd=20% "
         "YEnd=90%\n" + out,
         "ReadSurface \"grid.dat\"\nContourAddings Surface\n" + out, true},
    };
    for (const auto &c : kOutputs) {
        SCOPED_TRACE(c.what);
        const std::string a = outputs_of(c.a), b = outputs_of(c.b);
        EXPECT_NE(a.find("file out.ps"), std::string::npos) << a.substr(0, 500);
        EXPECT_EQ(a == b, c.same);
    }
    // XLabel reads CFormat= on a line with a number option, and takes the
    // tick step of its Delta= or of the XLimits line before it.
    for (const char *label : {"XLabel LabelStep=1 Delta=-1 CFormat=\"%.3f\"\n",
                              "XLimits Min=0 Max=10\nXLabel LabelStep=1 CFormat=\"%.3f\"\n"})
        EXPECT_NE(outputs_of(data + label + out).find("(2.000)"), std::string::npos) << label;
    EXPECT_EQ(outputs_of(data + "XLimits Min=0 Max=10\nXLabel CFormat=\"%.3f\"\n" + out).find("(2.000)"),
              std::string::npos);

    // AdvancedFit fits the equation after Formula= from the values after Init=.
    std::string exp_data;
    for (int i = 0; i < 30; ++i)
        exp_data += std::to_string(i * 0.2) + " " + std::to_string(2 * std::exp(-0.5 * i * 0.2)) + "\n";
    write("exp.dat", exp_data);
    fresh();
    std::string said = run("ReadFile \"exp.dat\" NColumns=2 XColumn=1 YColumn=2\n"
                           "AdvancedFit Curve=1 Formula=\"y=a*exp(-b*x)\" Init=\"a=1,b=0.1\" Error=0.0001\n");
    ASSERT_EQ(curves(), 2) << said;
    const CurveData &fitted = GRAPH[0].curves[1];
    ASSERT_GT(fitted.held, 2);
    for (int k = 0; k < fitted.held; ++k)
        EXPECT_NEAR(fitted.Y[k], 2 * std::exp(-0.5 * fitted.X[k]), 1e-3) << k;

    // The domain form of Formula reads its formula after Formula= only.
    fresh();
    run("Formula Formula=\"y=sin(x)\" Min=0 Max=3 Npoints=10\n");
    ASSERT_EQ(curves(), 1);
    EXPECT_EQ(GRAPH[0].curves[0].held, 10);
    fresh();
    run("Formula \"y=sin(x)\" Min=0 Max=3 Npoints=10\n");
    EXPECT_EQ(curves(), 0);

    // A result out of the single-precision range is stored as 0, and said.
    fresh();
    said = run("Formula Formula=\"y=exp(100)\" Min=0 Max=1 Npoints=3\n");
    EXPECT_NE(said.find("\"y=exp(100)\": a result beyond the float range; 0 is used in its place"), std::string::npos)
        << said;
    ASSERT_EQ(curves(), 1);
    for (int k = 0; k < GRAPH[0].curves[0].held; ++k)
        EXPECT_EQ(GRAPH[0].curves[0].Y[k], 0.0f);

    // Statistics and Histogram count the columns with NColumns=0.
    fresh();
    said = run("Statistics \"data.dat\" NColumns=0 NLines=0 XColumn=1 YColumn=2\n");
    EXPECT_EQ(said.find("ERROR"), std::string::npos) << said;
    EXPECT_NE(said.find("Col"), std::string::npos) << said;
    fresh();
    said = run("Histogram \"data.dat\" NColumns=0 YColumn=2 ClassSize=0.5\n");
    EXPECT_EQ(said.find("ERROR"), std::string::npos) << said;
    EXPECT_EQ(curves(), 1) << said;

    // No value is missing without MissingValue=: -8421 is a value.
    write("undef.dat", "1 -8421\n2 3\n3 4\n");
    fresh();
    run("ReadFile \"undef.dat\" NColumns=2 XColumn=1 YColumn=2\n");
    ASSERT_EQ(curves(), 1);
    ASSERT_EQ(GRAPH[0].curves[0].held, 3);
    EXPECT_EQ(GRAPH[0].curves[0].Y[0], -8421.0f);
    fresh();
    run("ReadFile \"undef.dat\" NColumns=2 XColumn=1 YColumn=2 MissingValue=4\n");
    ASSERT_EQ(curves(), 1);
    EXPECT_EQ(GRAPH[0].curves[0].held, 2);

    // The directory commands set the folders of the run's own files.
    const std::string home = dirHome, name = dirName, sub = dir_.path() + "/own";
    std::filesystem::create_directory(sub);
    for (const char *c : kRunDirectories) {
        SCOPED_TRACE(c);
        dirTmp[0] = 0;
        fresh();
        said = run(std::string(c) + " " + sub + "\n" + data + out);
        EXPECT_EQ(said.find("!!"), std::string::npos) << said;
        EXPECT_EQ(std::string(lower(c).find("home") != std::string::npos ? dirHome : dirTmp), sub + "/");
        Ard_strlcpy(dirHome, home.c_str(), sizeof dirHome);
        Ard_strlcpy(dirName, name.c_str(), sizeof dirName);
    }
    dirTmp[0] = 0;

    // Output names: two trailing digits cut, a taken name numbered.
    said = outputs_of(data + "Extract \"curves\"\nExtract \"curves\"\nSendToFile File=\"f01.ps\"\n" + data +
                      "SendToFile File=\"f02.ps\"\n");
    for (const char *name : {"file f.ps:", "file f01.ps:", "file curves.data:", "file curves01.data:"})
        EXPECT_NE(said.find(name), std::string::npos) << name << "\n" << said.substr(0, 300);
    EXPECT_EQ(said.find("file f02.ps:"), std::string::npos);
}

// What the chapter says of text markup, the "?" operand, formula axes,
// ThetaList, free extra axes and the contour-label format, in both
// languages, each held against what the program draws or computes.
TEST_F(ManualCommandsTest, TheTextsSayWhatTheFormsDo)
{
    for (int french : {0, 1}) {
        SCOPED_TRACE(french ? "French manual" : "English manual");
        const std::string chapter = Ard_manual_text(french, 1);
        EXPECT_NE(chapter.find("\"run__2.dat\""), std::string::npos) << "no plain underscore";
        EXPECT_NE(chapter.find("y4=y1*?2 "), std::string::npos);
        EXPECT_EQ(chapter.find("y4=y1*? "), std::string::npos);
        EXPECT_NE(description_of(chapter, "XFormula").find("f(x)"), std::string::npos);
        EXPECT_NE(description_of(chapter, "ThetaList").find("R sin a"), std::string::npos);
        EXPECT_NE(description_of(chapter, "PlotAxis").find(french ? "horizontal ou vertical" : "horizontal or vertical"),
                  std::string::npos);
        EXPECT_NE(description_of(chapter, "ContourDef").find("DrawContour"), std::string::npos);
    }
    const std::string data = "ReadFile \"data.dat\" NColumns=3 XColumn=1 YColumn=2\n";
    const std::string out = "SendToFile File=\"out.ps\" Color\n";
    auto shown = [&](const std::string &text) {
        outputs_of(text);
        const ardeno_test::ShownText s = ardeno_test::gs_shown_text(file("out.ps"));
        EXPECT_TRUE(s.ran) << s.other;
        return s.shown;
    };
    auto has = [](const std::vector<std::string> &v, const std::string &s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };

    // Markup: a doubled underscore is a plain one; a single one lowers the
    // character after it.
    EXPECT_TRUE(has(shown(data + "PlotTitle \"run__2.dat\"\n" + out), "run_2.dat"));
    const std::vector<std::string> lowered = shown(data + "PlotTitle \"run_2.dat\"\n" + out);
    EXPECT_FALSE(has(lowered, "run_2.dat"));
    EXPECT_TRUE(has(lowered, "run") && has(lowered, "2")) << "the 2 is not set apart";

    // "?2" is curve 2's Y; a bare "?" takes the X domain.
    fresh();
    run("ReadFile \"data.dat\" NColumns=3 XColumn=1\nFormula Formula=\"y4=y1*?2\"\n"
        "Formula Formula=\"y5=y1*?\" Min=0 Max=9.5 Npoints=20\n");
    ASSERT_EQ(curves(), 4);
    const CurveData &c1 = GRAPH[0].curves[0], &c2 = GRAPH[0].curves[1], &prod = GRAPH[0].curves[2],
                    &byx = GRAPH[0].curves[3];
    ASSERT_EQ(prod.held, c1.held);
    ASSERT_EQ(byx.held, c1.held);
    for (int k = 0; k < c1.held; ++k) {
        EXPECT_FLOAT_EQ(prod.Y[k], c1.Y[k] * c2.Y[k]) << k;
        EXPECT_NEAR(byx.Y[k], c1.Y[k] * c1.X[k], 1e-5) << k;
    }

    // XFormula x*x: the labels are the data values 1 to 9, spread as
    // their squares: per unit of value, the gap between two labels a and b
    // grows as a + b (labels that would touch are left out, so the pairs
    // compared are the first two and the last two drawn).
    {
        const std::string ps = outputs_of(data + "XFormula Formula=\"x*x\"\n" + out);
        std::map<int, long> at;
        for (int v = 1; v <= 9; ++v) {
            const std::string label = "(" + std::to_string(v) + ".00) ";
            const size_t p = ps.find(label);
            if (p != std::string::npos)
                at[v] = std::strtol(ps.c_str() + p + label.size(), nullptr, 10);
        }
        ASSERT_GE(at.size(), 4u) << ps.substr(0, 300);
        ASSERT_TRUE(at.count(9)) << ps.substr(0, 300);
        auto per_unit = [](std::pair<int, long> a, std::pair<int, long> b) {
            return double(b.second - a.second) / (b.first - a.first);
        };
        const auto first = at.begin(), last = std::prev(at.end());
        EXPECT_GT(per_unit(*std::prev(last), *last), 2 * per_unit(*first, *std::next(first)));
        EXPECT_EQ(ps.find("(81.00)"), std::string::npos);
    }

    // ThetaList 30 draws the circle RadiusList 0.5 draws (R sin 30 with R
    // 1): the same lines; only their labels differ.
    {
        auto drawing = [&](const std::string &list) {
            std::string kept;
            for (const std::string &l : lines_of(outputs_of(kPolar + list + out))) {
                const std::vector<std::string> w = words_of(l);
                if (std::find(w.begin(), w.end(), "l") != w.end())
                    kept += l + "\n";
            }
            return kept;
        };
        const std::string theta = drawing("ThetaList 30\n");
        EXPECT_EQ(theta, drawing("RadiusList 0.5\n"));
        EXPECT_NE(theta, drawing(""));
    }

    // A slanting free axis is drawn horizontal (wider than high) or
    // vertical (higher than wide) from its start.
    const struct {
        const char *slant, *straight;
    } kAxes[] = {
        {"XStart=20% YStart=20% XEnd=80% YEnd=50%", "XStart=20% YStart=20% XEnd=80% YEnd=20%"},
        {"XStart=20% YStart=20% XEnd=50% YEnd=80%", "XStart=20% YStart=20% XEnd=20% YEnd=80%"},
    };
    for (const auto &a : kAxes) {
        SCOPED_TRACE(a.slant);
        auto axis = [&](const char *where) {
            return outputs_of(data + "PlotAxis Location=Free " + where + " Min=0 Max=5\n" + out);
        };
        EXPECT_EQ(axis(a.slant), axis(a.straight));
    }

    // ContourDef's format labels the levels drawn after it only.
    const std::string def = "ContourDef Label=Yes CFormat=\"%.3f\" Size=1\n", level = "DrawContour Value=0.5\n";
    EXPECT_NE(outputs_of(kGrid + def + level + out).find("(0.500)"), std::string::npos);
    const std::string after = outputs_of(kGrid + level + def + out);
    EXPECT_EQ(after.find("(0.500)"), std::string::npos);
    EXPECT_NE(after.find("(0.5)"), std::string::npos);
}

namespace {

// A UTF-8 text of this file in Latin-1, as the manual's texts are at run
// time.
std::string latin1(const char *s)
{
    std::string out;
    for (size_t i = 0; s[i]; ++i)
        if ((s[i] & 0xE0) == 0xC0 && s[i + 1]) {
            out += static_cast<char>(((s[i] & 0x03) << 6) | (s[i + 1] & 0x3F));
            ++i;
        } else {
            out += s[i];
        }
    return out;
}

// The joined text of the chapter (lines put end to end with one blank), so
// that a phrase found there may run over a line break.
std::string joined(const std::string &text)
{
    std::string out;
    for (const std::string &l : lines_of(text))
        out += " " + l.substr(indent_of(l));
    return out;
}

// The numbers of a file in the output of a run ("file NAME:" and its text).
std::vector<float> numbers_of_file(const std::string &outputs, const std::string &name)
{
    std::vector<float> out;
    const size_t at = outputs.find("\nfile " + name + ":\n");
    if (at == std::string::npos)
        return out;
    const size_t begin = outputs.find('\n', at + 1) + 1;
    const size_t end = outputs.find("\nfile ", begin);
    std::istringstream in(outputs.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    for (float v; in >> v;)
        out.push_back(v);
    return out;
}

}  // namespace

// What the chapter says of histograms, of Extract and the output command,
// and of time axes, against the numbers written and the PostScript.
TEST_F(ManualCommandsTest, TheChapterSaysHowHistogramsExtractAndTimeAxesWork)
{
    const std::string data = "ReadFile \"data.dat\" NColumns=3 XColumn=1 YColumn=2\n";
    for (int french : {0, 1}) {
        SCOPED_TRACE(french ? "French manual" : "English manual");
        const std::string chapter = Ard_manual_text(french, 1);
        // Every form of Histogram counts each of the 20 values of the
        // column in a class (the per cent adds up to 100).
        int histograms = 0;
        for (const std::string &form : command_forms(chapter))
            for (const Alternative &a : alternatives(form)) {
                if (a.command != "Histogram")
                    continue;
                for (const std::string &line : command_lines(a, dir_.path())) {
                    SCOPED_TRACE(line);
                    ++histograms;
                    const std::string out = outputs_of(line + "\nExtract \"h\"\n");
                    const std::vector<float> v = numbers_of_file(out, "h.data");
                    ASSERT_FALSE(v.empty()) << out.substr(0, 300);
                    // Cumulative: the last class holds the total.
                    float total = 0;
                    for (size_t i = 1; i < v.size(); i += 2)
                        total = line.find("Cumulative=Yes") != std::string::npos ? v[i] : total + v[i];
                    const bool per_cent =
                        line.find("Percent=Yes") != std::string::npos || line.find("YperCent=Yes") != std::string::npos;
                    EXPECT_NEAR(total, per_cent ? 100 : 20, 1e-3);
                }
            }
        EXPECT_GE(histograms, 2);
        const std::string d = description_of(chapter, "Histogram");
        for (const char *w : {"YperCent=Yes", "Cumulative=Yes", french ? "vaut No et est signal" : "taken as No and reported"})
            EXPECT_NE(d.find(w), std::string::npos) << w << "\n" << d;
    }
    // Yes after the words counts 25, 50 and 100 per cent up to each class
    // of 0 1 2 2 with ClassSize=1; the words alone are No, and said.
    {
        write("h.dat", "0\n1\n2\n2\n");
        const std::string h = "Histogram \"h.dat\" NColumns=1 YColumn=1 ClassSize=1 ";
        EXPECT_EQ(numbers_of_file(outputs_of(h + "Cumulative=Yes YperCent=Yes\nExtract \"h\"\n"), "h.data"),
                  (std::vector<float>{0, 25, 1, 50, 2, 100}));
        const std::string out = outputs_of(h + "Cumulative YperCent\nExtract \"h\"\n");
        EXPECT_EQ(numbers_of_file(out, "h.data"), (std::vector<float>{0, 1, 1, 1, 2, 2}));
        for (const char *w : {"OPTION Cumulative IGNORED", "OPTION YperCent IGNORED"})
            EXPECT_NE(out.find(w), std::string::npos) << w << "\n" << out.substr(0, 300);
    }
    // The chapter's examples: 0 1 2 2 with ClassSize=1, without and with
    // limits.
    write("h.dat", "0\n1\n2\n2\n");
    const std::string h = "Histogram \"h.dat\" NColumns=1 YColumn=1 ";
    EXPECT_EQ(numbers_of_file(outputs_of(h + "ClassSize=1\nExtract \"h\"\n"), "h.data"),
              (std::vector<float>{0, 1, 1, 1, 2, 2}));
    EXPECT_EQ(numbers_of_file(outputs_of(h + "Xmin=0 Xmax=3 ClassSize=1\nExtract \"h\"\n"), "h.data"),
              (std::vector<float>{0.5f, 1, 1.5f, 1, 2.5f, 2}));

    // Extract before the output command of its plot writes the curve;
    // after it, it says it has nothing and writes nothing.
    const std::string send = "SendToFile File=\"p.ps\"\n";
    std::string out = outputs_of(data + "Extract \"curves\"\n" + send);
    EXPECT_EQ(numbers_of_file(out, "curves.data").size(), 40u) << out.substr(0, 300);
    out = outputs_of(data + send + "Extract \"curves\"\n");
    EXPECT_EQ(out.find("file curves.data:"), std::string::npos);
    EXPECT_NE(out.find("Extract: no curve in the current window"), std::string::npos) << out.substr(0, 300);
    EXPECT_NE(out.find("file p.ps:"), std::string::npos);

    // The next plot keeps the title and the axis titles, and only them: its
    // PostScript is that of a plot made afresh with them alone, whatever
    // else the plot before it had (a text, a log axis, grids, limits, a
    // curve style).
    for (int french : {0, 1}) {
        SCOPED_TRACE(french ? "French manual" : "English manual");
        const std::string runs = joined(Ard_manual_text(french, 0)), chapter = joined(Ard_manual_text(french, 1));
        EXPECT_NE(runs.find(latin1(french ? "ne garde que le titre, les titres des axes"
                                          : "keeps only the title, the axis titles")),
                  std::string::npos);
        EXPECT_NE(chapter.find(latin1(french ? "garde le titre et les titres des axes mais ni les courbes"
                                             : "keeps the title and the axis titles but not the curves")),
                  std::string::npos);
    }
    {
        write("b.dat", "0 10\n1 30\n2 50\n");
        const std::string titles = "PlotTitle \"Kept\" Height=2\nXTitle \"Time\"\nYTitle \"Signal\"\n";
        const std::string settings = "PlotText \"Note\" XStart=50% YStart=50%\nYLogarithm\nGrid Xgrid=Light "
                                     "Ygrid=Light\nXLimits Min=-1 Max=4\nLineStyle Curve=1 Red Dash Thickness=3\n";
        const std::string next = "ReadFile \"b.dat\" NColumns=2 XColumn=1 YColumn=2\nSendToFile File=\"two.ps\"\n";
        auto second = [&](const std::string &text) {
            const std::string all = outputs_of(text);
            const size_t at = all.find("\nfile two.ps:\n");
            return at == std::string::npos ? std::string() : all.substr(at);
        };
        const std::string kept = second(data + titles + settings + "SendToFile File=\"one.ps\"\n" + next);
        ASSERT_NE(kept, "");
        EXPECT_NE(kept.find("(Kept)"), std::string::npos);
        EXPECT_EQ(kept.find("(Note)"), std::string::npos);
        EXPECT_EQ(kept, second(titles + next));
        EXPECT_NE(kept, second(next));
    }

    // A time axis counts the data unit as hours and takes no caption:
    // seconds turned into hours are labelled in hours and minutes.
    std::string seconds;
    for (int t = 0; t <= 14400; t += 600)
        seconds += std::to_string(t) + " " + std::to_string(t / 7200.0) + "\n";
    write("sec.dat", seconds);
    const std::string sec = "ReadFile \"sec.dat\" NColumns=2 XColumn=1 YColumn=2\n";
    out = outputs_of(sec + "XTimeScale\n" + send);
    EXPECT_NE(out.find("(14000:00)"), std::string::npos);
    EXPECT_EQ(out.find("x 10"), std::string::npos);
    out = outputs_of(sec + "Formula \"x1=x1/3600\"\nXTimeScale\n" + send);
    for (const char *label : {"( 1:30)", "( 4:00)"})
        EXPECT_NE(out.find(label), std::string::npos) << label;
    EXPECT_EQ(out.find("x 10"), std::string::npos);
}

namespace {

// The text positions of a PostScript file: "(text) x y ..." by text; of
// a text shown more than once, the first, or with `lowest` the lowest (the
// X axis's of a label on both axes).
std::map<std::string, std::pair<long, long>> text_places(const std::string &ps, bool lowest = false)
{
    std::map<std::string, std::pair<long, long>> out;
    for (const std::string &l : lines_of(ps)) {
        if (l.empty() || l[0] != '(')
            continue;
        const size_t close = l.find(") ");
        if (close == std::string::npos)
            continue;
        long x = 0, y = 0;
        const std::string text = l.substr(1, close - 1);
        if (std::sscanf(l.c_str() + close + 2, "%ld %ld", &x, &y) == 2 && (!out.count(text) || (lowest && y < out[text].second)))
            out[text] = {x, y};
    }
    return out;
}

// The stroked paths of a PostScript file ("n ... s"), blanks made single.
std::set<std::string> stroked_paths(const std::string &ps)
{
    std::set<std::string> out;
    std::istringstream in(ps);
    std::string w, path;
    bool open = false;
    while (in >> w) {
        if (w == "n") {
            open = true;
            path.clear();
        } else if (open && w == "s") {
            if (path.find(" l") != std::string::npos)
                out.insert(path);
            open = false;
        } else if (open) {
            path += (path.empty() ? "" : " ") + w;
        }
    }
    return out;
}

// The rows of numbers of a text file; a line that is not all numbers is
// left out and counted in *other.
std::vector<std::vector<double>> number_rows(const std::string &text, std::vector<std::string> *other = nullptr)
{
    std::vector<std::vector<double>> rows;
    for (const std::string &l : lines_of(text)) {
        std::istringstream in(l);
        std::vector<double> row;
        std::string w;
        bool numbers = true;
        while (in >> w) {
            char *end = nullptr;
            const double v = std::strtod(w.c_str(), &end);
            numbers = numbers && end && *end == 0;
            row.push_back(v);
        }
        if (numbers && !row.empty())
            rows.push_back(row);
        else if (!row.empty() && other)
            other->push_back(l);
    }
    return rows;
}

}  // namespace

// How a fit's results reach the plot: FIT_RESULT_AS_ANNOTATION=Yes, the
// form of FitResultFormat, where its text lands, and the chapter's example.
TEST_F(ManualCommandsTest, TheChapterSaysHowFitResultsReachThePlot)
{
    write("line.dat", "0 1\n1 3\n2 5\n");
    const std::string read = "ReadFile \"line.dat\" NColumns=2 XColumn=1 YColumn=2\n";
    const std::string format = "FitResultFormat \"slope %.4f intercept %.4f\",c1,c0";
    const std::string fit = "Fit Curve=1 Function=Polynomial Order=1 FIT_RESULT_AS_ANNOTATION=Yes";
    const std::string shown = "slope 2.0000 intercept 1.0000";
    for (int french : {0, 1}) {
        SCOPED_TRACE(french ? "French manual" : "English manual");
        const std::string chapter = Ard_manual_text(french, 1);
        EXPECT_NE(description_of(chapter, "Fit").find("FIT_RESULT_AS_ANNOTATION=Yes"), std::string::npos);
        const std::string d = description_of(chapter, "FitResultFormat");
        for (const std::string &s : {format, fit + " XStart=5% YStart=10%", "\"" + shown + "\"",
                                     std::string(french ? "Y vers le bas" : "Y downwards")})
            EXPECT_NE(d.find(s), std::string::npos) << s << "\n" << d;
    }
    // The example writes its text with its top left corner at the top left
    // of the frame: left of the middle X label, above the middle Y label.
    const std::string out = "SendToFile File=\"fit.ps\" Color\n";
    auto places = [&](const std::string &text) {
        const std::string ps = outputs_of(text);
        EXPECT_EQ(ps.find("!!"), std::string::npos) << ps.substr(0, 400);
        return text_places(ps);
    };
    // Per cent places it as PlotText places its text: left of and above
    // the frame's middle (PostScript's Y runs upwards).
    auto text = places(read + "PlotText \"P\" XStart=5% YStart=10%\nPlotText \"M\" XStart=50% YStart=50%\n"
                              "PlotText \"B\" XStart=50% YStart=100%\n" + out);
    auto at = places(read + format + "\n" + fit + " XStart=5% YStart=10%\n" + out);
    ASSERT_TRUE(at.count(shown) && text.count("P") && text.count("M") && text.count("B")) << "no text";
    EXPECT_EQ(at[shown], text["P"]);
    EXPECT_LT(at[shown].first, text["M"].first);
    EXPECT_GT(at[shown].second, text["M"].second);
    // Without XStart= and YStart=: at 0 0 in data units, here below the frame
    // (Y from 1 to 5); after a PlotText, at its place.
    at = places(read + format + "\n" + fit + "\n" + out);
    ASSERT_TRUE(at.count(shown));
    EXPECT_LT(at[shown].second, text["B"].second);
    at = places(read + "PlotText \"P\" XStart=1 YStart=3\n" + format + "\n" + fit + "\n" + out);
    EXPECT_EQ(at[shown], at["P"]);
    // A format without its names says what is missing.
    const std::string said = outputs_of(read + "FitResultFormat \"slope %.4f\"\n" + fit + "\n");
    EXPECT_NE(said.find("write after the format one result name for each conversion"), std::string::npos) << said;
}

// How to read the FFT table: a sampled sine of 12.5 Hz and amplitude 3
// reads as 12.50 and 3.00 by the manual's rule.
TEST_F(ManualCommandsTest, TheManualSaysHowToReadTheFftTable)
{
    for (int french : {0, 1}) {
        SCOPED_TRACE(french ? "French manual" : "English manual");
        const std::string text = joined(Ard_manual_text(french, 0));
        for (const char *s : {"dx = (Xmax - Xmin) / (n - 1)", "k (n - 1) / (n (Xmax - Xmin))", "A = 2 Module / n",
                              french ? "1024 donnent 2048" : "1024 give 2048",
                              "f = 25 x 2047 / (2048 x 1.999) = 12.50", "A = 3.00"})
            EXPECT_NE(text.find(s), std::string::npos) << s;
    }
    // n: the smallest power of two above the number of points.
    for (const auto &[points, n] : {std::pair{1000, 1024}, {1024, 2048}, {1023, 1024}}) {
        std::vector<float> x(points), y(points, 1);
        for (int i = 0; i < points; ++i)
            x[i] = static_cast<float>(i);
        std::vector<double> values;
        float x0 = 0, dx = 0;
        EXPECT_EQ(Ard_fft_resample(x.data(), y.data(), points, &values, &x0, &dx), n) << points;
        EXPECT_FLOAT_EQ(dx, static_cast<float>(points - 1) / static_cast<float>(n - 1));
    }
    // The Module of each entry of the table of the current window's curve.
    auto modules = [&](const std::string &points, int *n) {
        write("tone.dat", points);
        fresh();
        run("ReadFile \"tone.dat\" NColumns=2 XColumn=1 YColumn=2\n");
        EXPECT_EQ(curves(), 1);
        std::map<int, double> out;
        EXPECT_TRUE(Ard_fft_apply());
        *n = fft.n[0];
        std::istringstream table(Ard_fft_text().substr(Ard_fft_text().find("Comp.")));
        std::string line;
        std::getline(table, line);
        while (std::getline(table, line)) {
            // "entry: [correlation] module phase real imaginary"
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            const std::vector<std::vector<double>> w = number_rows(line.substr(colon + 1));
            if (w.empty() || w[0].size() < 4)
                continue;
            out[std::atoi(line.c_str())] = w[0].size() == 5 ? w[0][1] : w[0][0];
        }
        Ard_fft_clear();
        return out;
    };
    // The largest entry of a table below n.
    auto largest = [](const std::map<int, double> &table, int n) {
        std::pair<int, double> best{-1, 0};
        for (const auto &[e, m] : table)
            if (e > 0 && e < n && m > best.second)
                best = {e, m};
        return best;
    };
    std::string sine;
    for (int i = 0; i < 2000; ++i) {
        const double t = i / 1000.0;
        char line[64];
        std::snprintf(line, sizeof line, "%.4f %.7f\n", t, 3 * std::sin(2 * M_PI * 12.5 * t));
        sine += line;
    }
    int n = 0;
    auto [entry, module] = largest(modules(sine, &n), 2048);
    EXPECT_EQ(n, 2048);
    EXPECT_EQ(entry, 50);
    const double k = entry / 2.0, span = 1.999;
    EXPECT_NEAR(k * (n - 1) / (n * span), 12.50, 0.005);
    EXPECT_NEAR(2 * module / n, 3.00, 0.005);

    // A tone between two components: 1000 points of 2 sin(2 pi 7 t) at
    // 256 Hz lie 0.343 of a component from k = 27 and read 1.63, as the
    // rule says; the entries around it add up to 1.96.
    for (int french : {0, 1}) {
        SCOPED_TRACE(french ? "French manual" : "English manual");
        const std::string text = joined(Ard_manual_text(french, 0));
        for (const char *s : {"sin(pi d) / (pi d)", "2 / pi = 0.64", "7 x 1024 x 999 / (256 x 1023) = 27.343",
                              "2 sin(0.343 pi) / (0.343 pi) = 1.63", "A = 1.63",
                              french ? "A = 2 sqrt(somme des Module^2) / n" : "A = 2 sqrt(sum of Module^2) / n",
                              french ? "(1.96 de k = 24 à 31)" : "(1.96 from k = 24 to 31)"})
            EXPECT_NE(text.find(latin1(s)), std::string::npos) << s;
    }
    std::string tone;
    for (int i = 0; i < 1000; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%.9g %.9g\n", i / 256.0, 2 * std::sin(2 * M_PI * 7 * i / 256.0));
        tone += line;
    }
    const std::map<int, double> table = modules(tone, &n);
    EXPECT_EQ(n, 1024);
    std::tie(entry, module) = largest(table, n);
    EXPECT_EQ(entry, 54);
    const double d = 7.0 * 1024 * 999 / (256.0 * 1023) - 27;
    EXPECT_NEAR(d, 0.343, 0.0005);
    EXPECT_NEAR(2 * module / n, 1.63, 0.005);
    EXPECT_NEAR(2 * module / n, 2 * std::sin(M_PI * d) / (M_PI * d), 0.005);
    double power = 0;
    for (int e = 48; e <= 62; e += 2)
        power += table.count(e) ? table.at(e) * table.at(e) : 0;
    EXPECT_NEAR(2 * std::sqrt(power) / n, 1.96, 0.005);
}

// XFormula's NewMin= and NewMax=, RadialAxis's circles, ConvertToSurface's
// boxes and the conventions of Statistics, as the chapter gives them.
TEST_F(ManualCommandsTest, TheChapterSaysWhatAxesPolarCirclesBoxesAndStatisticsAre)
{
    for (int french : {0, 1}) {
        SCOPED_TRACE(french ? "French manual" : "English manual");
        const std::string chapter = Ard_manual_text(french, 1);
        EXPECT_NE(description_of(chapter, "XFormula").find("Formula=\"x*x\", NewMin=4 NewMax=81"), std::string::npos);
        EXPECT_NE(description_of(chapter, "XFormula").find(latin1(french ? "de 2 à 9" : "from 2 to 9")), std::string::npos);
        const std::string radial = description_of(chapter, "RadialAxis");
        for (const char *s : {"R sin", "ThetaList", "AzimuthAxis DeltaPhi="})
            EXPECT_NE(radial.find(s), std::string::npos) << s << "\n" << radial;
        EXPECT_NE(description_of(chapter, "ConvertToSurface").find("No surface to draw (or < 10 pts)!!"),
                  std::string::npos);
        const std::string stats = description_of(chapter, "Statistics");
        for (const char *s : {"n-1", "((v-", ")/s)^3", ")/s)^4"})
            EXPECT_NE(stats.find(s), std::string::npos) << s << "\n" << stats;
        EXPECT_NE(joined(stats).find(latin1(french ? "somme des trapèzes" : "trapezoid sum")), std::string::npos)
            << stats;
    }
    const std::string out = "SendToFile File=\"out.ps\" Color\n";

    // x*x between 4 and 81: the labels run from 2 to 9, spread as their
    // squares, and the point at 1 (below 4) lies left of the label 2.
    write("xf.dat", "1 1\n5 2\n9 3\n");
    const std::string ps =
        outputs_of("ReadFile \"xf.dat\" NColumns=2 XColumn=1 YColumn=2\nXFormula Formula=\"x*x\" NewMin=4 NewMax=81\n" +
                   out);
    auto at = text_places(ps, true);
    ASSERT_TRUE(at.count("2.00") && at.count("5.00") && at.count("9.00")) << ps.substr(0, 300);
    EXPECT_EQ(at.count("1.00"), 0u);
    EXPECT_EQ(at.count("10.00"), 0u);
    const double two = at["2.00"].first, nine = at["9.00"].first;
    EXPECT_NEAR((at["5.00"].first - two) / (nine - two), (25.0 - 4) / (81 - 4), 0.01);
    long curve_start = 0;
    for (const std::string &p : stroked_paths(ps))
        if (std::count(p.begin(), p.end(), 'l') == 2)   // the three points of the curve
            curve_start = std::strtol(p.c_str(), nullptr, 10);
    EXPECT_GT(curve_start, 0);
    EXPECT_LT(curve_start, two);

    // RadialAxis draws circles: DeltaTheta=30 those of ThetaList 30 60,
    // DeltaRadius=0.25 those of RadiusList 0.25 0.5 0.75; the lines of
    // AzimuthAxis are others.
    auto drawing = [&](const std::string &list) { return stroked_paths(outputs_of(kPolar + list + out)); };
    EXPECT_EQ(drawing("RadialAxis DeltaTheta=30 Label=No\n"), drawing("ThetaList 30 60\n"));
    EXPECT_EQ(drawing("RadialAxis DeltaRadius=0.25 Label=No\n"), drawing("RadiusList 0.25 0.5 0.75\n"));
    EXPECT_NE(drawing("RadialAxis DeltaTheta=30 Label=No\n"), drawing("AzimuthAxis DeltaPhi=30 Label=No\n"));
    EXPECT_NE(drawing("RadialAxis DeltaTheta=30 Label=No\n"), drawing(""));

    // ConvertToSurface: a box's value is its number of points, an empty
    // box is left out; 9 boxes with points make no surface, 10 do.
    std::string pts;
    for (int b = 0; b < 10; ++b)   // box b of a 4 x 4 grid over 0 ... 1; three points in box 0
        for (int k = 0; k < (b == 0 ? 3 : 1); ++k)
            pts += std::to_string((b % 4) * 0.25 + 0.1 + 0.01 * k) + " " + std::to_string((b / 4) * 0.25 + 0.1) + "\n";
    write("boxes.dat", pts);
    const std::string boxes = "ConvertToSurface Curve=1 Xmin=0 Xmax=1 Xstep=0.25 Ymin=0 Ymax=1 Ystep=0.25\n";
    fresh();
    std::string said = run("ReadFile \"boxes.dat\" NColumns=2 XColumn=1 YColumn=2\n" + boxes);
    int s = get_setpointer(0);
    ASSERT_TRUE(s >= 0 && Tria[s].in_use) << said;
    std::vector<float> z(Tria[s].z, Tria[s].z + Tria[s].point_count);
    std::vector<float> defined;
    for (float v : z)
        if (v != Gfx[s].undefined && v > 0 && v < 1e30f)
            defined.push_back(v);
    std::sort(defined.begin(), defined.end());
    EXPECT_EQ(defined, (std::vector<float>{1, 1, 1, 1, 1, 1, 1, 1, 1, 3})) << said;
    fresh();
    pts.erase(pts.rfind('\n', pts.size() - 2) + 1);   // the point of box 9 taken away
    write("nine.dat", pts);
    said = run("ReadFile \"nine.dat\" NColumns=2 XColumn=1 YColumn=2\n" + boxes);
    EXPECT_NE(said.find("No surface to draw (or < 10 pts)!!"), std::string::npos) << said;

    // Statistics: n-1 in the deviation, skewness and kurtosis with it, the
    // integral of the joined points.
    write("st.dat", "0 1\n1 2\n2 3\n3 4\n4 10\n");
    const std::vector<double> v{1, 2, 3, 4, 10};
    double mean = 0;
    for (double a : v)
        mean += a / 5;
    double ss = 0, s3 = 0, s4 = 0, sad = 0;
    for (double a : v) {
        ss += (a - mean) * (a - mean);
        s3 += std::pow(a - mean, 3);
        s4 += std::pow(a - mean, 4);
        sad += std::fabs(a - mean);
    }
    const double sd = std::sqrt(ss / 4);
    fresh();
    said = run("Statistics \"st.dat\" NColumns=2 NLines=0 XColumn=1 YColumn=2\n");
    auto value = [&](const char *row) {   // the second column of a row of the table
        const size_t p = said.find(row);
        double a = 0, b = 0;
        if (p == std::string::npos || std::sscanf(said.c_str() + p + std::strlen(row), " : %lf %lf", &a, &b) != 2)
            ADD_FAILURE() << row << "\n" << said;
        return b;
    };
    EXPECT_NEAR(value("Variance      "), ss / 4, 1e-3);
    EXPECT_NEAR(value("Standard Dev. "), sd, 1e-3);
    EXPECT_NEAR(value("Skewness      "), s3 / 5 / std::pow(sd, 3), 1e-3);
    EXPECT_NEAR(value("Kurtosis      "), s4 / 5 / std::pow(sd, 4) - 3, 1e-3);
    EXPECT_NEAR(value("Average  Dev. "), sad / 5, 1e-3);
    EXPECT_NEAR(value("RMS           "), std::sqrt((1 + 4 + 9 + 16 + 100) / 5.0), 1e-3);
    EXPECT_NEAR(value("Integral      "), 1.5 + 2.5 + 3.5 + 7, 1e-3);   // trapezoids of the joined points

    // Irregular X with a sharp corner: the trapezoid sum, exactly.
    write("st2.dat", "0 0\n0.05 3\n1.7 -1\n1.75 6\n4 0.5\n");
    fresh();
    said = run("Statistics \"st2.dat\" NColumns=2 NLines=0 XColumn=1 YColumn=2\n");
    const double trapezoids = 0.05 * 3 / 2 + 1.65 * 2 / 2 + 0.05 * 5 / 2 + 2.25 * 6.5 / 2;
    EXPECT_NEAR(value("Integral      "), trapezoids, 1e-4 * trapezoids);
}

// Where an arrow of ReadArrows points, what the menu's Statistics and the
// command take, and how ConvertToSurface lays out its boxes, as the
// manual says.
TEST_F(ManualCommandsTest, TheManualSaysWhereArrowsPointWhatStatisticsTakeAndWhereBoxesLie)
{
    for (int french : {0, 1}) {
        SCOPED_TRACE(french ? "French manual" : "English manual");
        const std::string chapter = Ard_manual_text(french, 1);
        const std::string arrows = joined(description_of(chapter, "ReadArrows"));
        for (const char *s : {"(x + l r cos t, y + l r sin t)", french ? "t en degrés" : "t in degrees",
                              french ? "pris en radians" : "taken in radians"})
            EXPECT_NE(arrows.find(latin1(s)), std::string::npos) << s << "\n" << arrows;
        const std::string stats = joined(description_of(chapter, "Statistics"));
        EXPECT_NE(stats.find(latin1(french ? "Toutes les valeurs des colonnes sont prises" : "Every value of the columns is taken")),
                  std::string::npos)
            << stats;
        EXPECT_NE(joined(Ard_manual_text(french, 0))
                      .find(latin1(french ? "ne prend que les points de chaque courbe qui sont dans les limites de la "
                                            "fenêtre, en X et en Y"
                                          : "takes only the points of each curve that lie inside the window's limits, "
                                            "in X and in Y")),
                  std::string::npos);
        const std::string boxes = joined(description_of(chapter, "ConvertToSurface"));
        for (const char *s : {"int(1 + (Xmax - Xmin) / Xstep)",
                              french ? "Xmin=0 Xmax=1 Xstep=0.25 fait 5 boîtes, la dernière de 1 à 1.25"
                                     : "Xmin=0 Xmax=1 Xstep=0.25 makes 5 boxes, the last from 1 to 1.25",
                              french ? "un vingtième de l'étendue : 21 boîtes" : "a twentieth of the range: 21 boxes",
                              french ? "n'est pas compté" : "is not counted"})
            EXPECT_NE(boxes.find(latin1(s)), std::string::npos) << s << "\n" << boxes;
    }
    const std::string out = "SendToFile File=\"out.ps\" Color\n";

    // Arrows from (0, 0) of length 1 at 90 degrees and from (1, 0) of
    // length 0.5 at 180, LengthFactor=2: their shafts join the points of the
    // line (1, 0) (0, 0) (0, 2) drawn with them. Angles no larger than pi
    // are radians.
    write("line3.dat", "1 0\n0 0\n0 2\n");
    auto shafts = [&](const std::string &name, const std::string &rows) {
        write(name, rows);
        const std::set<std::string> paths =
            stroked_paths(outputs_of("ReadFile \"line3.dat\" NColumns=2 XColumn=1 YColumn=2\nReadArrows \"" + name +
                                     "\" NColumns=4 XColumn=1 YColumn=2 RhoColumn=3 ThetaColumn=4 LengthFactor=2\n" +
                                     out));
        long p[6] = {};
        for (const std::string &path : paths)
            if (std::count(path.begin(), path.end(), 'l') == 2)
                std::sscanf(path.c_str(), "%ld %ld m %ld %ld l %ld %ld l", &p[0], &p[1], &p[2], &p[3], &p[4], &p[5]);
        auto segment = [&](int a, int b) {
            return std::to_string(p[2 * a]) + " " + std::to_string(p[2 * a + 1]) + " m " + std::to_string(p[2 * b]) +
                   " " + std::to_string(p[2 * b + 1]) + " l";
        };
        EXPECT_NE(p[2], 0) << "no line";
        return std::pair{paths.count(segment(1, 2)) == 1, paths.count(segment(0, 1)) == 1};
    };
    EXPECT_EQ(shafts("arr4.dat", "0 0 1 90\n1 0 0.5 180\n"), std::pair(true, true));
    EXPECT_EQ(shafts("arr4r.dat", "0 0 1 1.5707963\n1 0 0.5 3.1415925\n"), std::pair(true, true));
    EXPECT_EQ(shafts("arr4o.dat", "0 0 1 45\n1 0 0.5 180\n"), std::pair(false, true));

    // The menu's Statistics: the points inside the window's limits (X from
    // 0.5 to 3.5 keeps 3 of 5); the command: all 5 values of the file.
    write("st5.dat", "0 1\n1 2\n2 3\n3 4\n4 10\n");
    fresh();
    run("ReadFile \"st5.dat\" NColumns=2 XColumn=1 YColumn=2\nXLimits Min=0.5 Max=3.5\n");
    const std::string menu = Ard_curve_stats_text();
    EXPECT_NE(menu.find(" X 1       3  Y 1       3 "), std::string::npos) << menu;
    fresh();
    const std::string command = run("Statistics \"st5.dat\" NColumns=2 NLines=0 XColumn=1 YColumn=2\n");
    EXPECT_NE(command.find(Ard_stats_file_heading(2, 5)), std::string::npos) << command;

    // ConvertToSurface: Xmin=0 Xmax=1 Xstep=0.25 makes 5 boxes each way,
    // the last from 1 to 1.25: points at 1.04, 1.1 and 1.24 are counted,
    // points beyond it (1.3) or below 0 (-0.6, and -0.2, less than a step
    // below) are not.
    // Without steps: 21 boxes of 0.05, the last from 1 to 1.05: 1.04 is
    // counted, 1.1 and 1.24 are not. The counts are the boxes' values.
    std::string pts;
    for (int b = 0; b < 10; ++b)
        pts += std::to_string((b % 4) * 0.25 + 0.1) + " " + std::to_string((b / 4) * 0.25 + 0.1) + "\n";
    pts += "1.04 0.2\n1.1 0.1\n1.24 0.6\n1.3 0.1\n-0.6 0.1\n0.1 1.3\n0.1 -0.6\n-0.2 0.1\n0.1 -0.2\n";
    write("boxes2.dat", pts);
    const std::string read = "ReadFile \"boxes2.dat\" NColumns=2 XColumn=1 YColumn=2\n";
    auto counts = [&](const std::string &convert) {
        fresh();
        const std::string said = run(read + convert);
        const int s = get_setpointer(0);
        std::pair<int, float> filled_total{0, 0};
        if (s < 0 || !Tria[s].in_use) {
            ADD_FAILURE() << convert << said;
            return filled_total;
        }
        for (int k = 0; k < Tria[s].point_count; ++k)
            if (const float z = Tria[s].z[k]; z != Gfx[s].undefined && z > 0 && z < 1e30f) {
                ++filled_total.first;
                filled_total.second += z;
            }
        return filled_total;
    };
    EXPECT_EQ(counts("ConvertToSurface Curve=1 Xmin=0 Xmax=1 Xstep=0.25 Ymin=0 Ymax=1 Ystep=0.25\n"),
              std::pair(12, 13.0f));
    EXPECT_EQ(counts("ConvertToSurface Curve=1 Xmin=0 Xmax=1 Ymin=0 Ymax=1\n"), std::pair(11, 11.0f));
}

// What Extract keeps, what the reader makes of dates, commas, short rows,
// values on a log axis and reversed limits, where ReadSurface puts the
// file's first line, what x4=y1 makes, GridSize=1, and a grey GIF read as
// a grid, each as the chapter says.
TEST_F(ManualCommandsTest, TheChapterSaysWhatExtractAndTheReadersKeep)
{
    for (int french : {0, 1}) {
        SCOPED_TRACE(french ? "French manual" : "English manual");
        const std::string chapter = Ard_manual_text(french, 1), all = joined(chapter);
        const std::string extract = description_of(chapter, "Extract");
        for (const char *s : {"1.23457e+08", french ? "6 chiffres significatifs" : "6 significant digits",
                              french ? "zigzag" : "zig-zag"})
            EXPECT_NE(extract.find(s), std::string::npos) << s << "\n" << extract;
        const char *const kPhrases[2][8] = {
            {"2024, -1 and -5", "1,5 as the two numbers 1 and 5", "the numbers left over begin the next row",
             "drawn on the edge of the frame, below the lowest value", "with Min= above Max= are not used",
             "first line of the file is the top of the map", "GridSize=1 draws only the outline", "gives 0 to 63"},
            {"2024, -1 et -5", "1,5 comme les deux nombres 1 et 5", "les nombres en trop commencent la rangée",
             "dessinée sur le bord du cadre, sous la plus petite valeur", "avec Min= au-dessus de Max= ne servent pas",
             "première ligne du fichier est le haut de la carte", "GridSize=1 ne trace que le contour",
             "donne 0 à 63"}};
        for (const char *s : kPhrases[french])
            EXPECT_NE(all.find(latin1(s)), std::string::npos) << s;
        EXPECT_NE(all.find("x4=y1"), std::string::npos);
        const char *const kMore[2][7] = {
            {"in a window of two curves y4=y2 makes curve 3", "x4=y1 then makes curve 4, a diagonal",
             "y3=y2, then x3=y1", "the first curve is CURVE NUMBER: 0", "written as one table without a header",
             "in this computer's byte order", "read as nonsense"},
            {"dans une fenêtre de deux courbes y4=y2 crée la courbe 3", "x4=y1 crée ensuite la courbe 4, une diagonale",
             "y3=y2, puis x3=y1", "la première courbe est CURVE NUMBER: 0", "en un seul tableau sans en-tête",
             "dans l'ordre des octets de cet ordinateur", "lu comme un non-sens"}};
        for (const char *s : kMore[french])
            EXPECT_NE(all.find(latin1(s)), std::string::npos) << s;
    }
    auto file_text = [&](const std::string &outputs, const std::string &name) {
        const size_t at = outputs.find("\nfile " + name + ":\n");
        if (at == std::string::npos)
            return std::string();
        const size_t begin = outputs.find('\n', at + 1) + 1, end = outputs.find("\nfile ", begin);
        return outputs.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    };
    auto extracted = [&](const std::string &text, std::vector<std::string> *other = nullptr) {
        return number_rows(file_text(outputs_of(text + "Extract \"e\"\n"), "e.data"), other);
    };
    using Rows = std::vector<std::vector<double>>;

    // 6 significant digits.
    write("big.dat", "123456789 1\n2 0.000123456789\n3 2\n");
    std::string raw = file_text(outputs_of("ReadFile \"big.dat\" NColumns=2 XColumn=1 YColumn=2\nExtract \"e\"\n"),
                                "e.data");
    EXPECT_NE(raw.find("1.23457e+08 1\n"), std::string::npos) << raw;
    EXPECT_NE(raw.find("2 0.000123457\n"), std::string::npos) << raw;
    // Only the points inside the limits; the header counts the whole curve.
    write("two.dat", "0 1 5\n1 3 6\n2 5 7\n");
    write("xf.dat", "1 1\n5 2\n9 3\n");
    std::vector<std::string> headers;
    Rows rows = extracted("ReadFile \"two.dat\" NColumns=3 XColumn=1 YColumn=2\nReadFile \"xf.dat\" NColumns=2 "
                          "XColumn=1 YColumn=2\nXLimits Min=0.5 Max=1.5\n",
                          &headers);
    EXPECT_EQ(rows, (Rows{{1, 3}, {1, 1}}));
    ASSERT_EQ(headers.size(), 4u);   // the header and the end of each block
    for (const std::string &h : {headers[0], headers[2]})
        EXPECT_NE(h.find("NUMBER OF POINTS: 3"), std::string::npos) << h;
    // Error bars: two plain points for each bar, no break between them.
    write("eb.dat", "1 1 0.5\n2 4 0.5\n3 9 0.5\n");
    headers.clear();
    rows = extracted("ReadFile \"eb.dat\" ErrorBarsY NColumns=3 XColumn=1 YColumn=2 ErrorColumn=3\n", &headers);
    EXPECT_EQ(rows, (Rows{{1, 0.5}, {1, 1.5}, {2, 3.5}, {2, 4.5}, {3, 8.5}, {3, 9.5}, {1, 1}, {2, 4}, {3, 9}}));
    for (const std::string &h : headers)
        EXPECT_EQ(h.find("BREAK"), std::string::npos) << h;

    // The reader: a date is three numbers; commas separate values; the
    // numbers over NColumns= begin the next row.
    write("iso.dat", "2024-01-05 3\n2024-01-06 4\n");
    EXPECT_EQ(extracted("ReadFile \"iso.dat\" NColumns=4 XColumn=1 YColumn=4\n"), (Rows{{2024, 3}, {2024, 4}}));
    EXPECT_EQ(extracted("ReadFile \"iso.dat\" NColumns=4 XColumn=2 YColumn=3\n"), (Rows{{-1, -5}, {-1, -6}}));
    write("comma.dat", "1,5 2,5\n2,5 3,5\n");
    EXPECT_EQ(extracted("ReadFile \"comma.dat\" NColumns=4 XColumn=1 YColumn=2\n"), (Rows{{1, 5}, {2, 5}}));
    write("three.dat", "1 10 100\n2 20 200\n3 30 300\n");
    EXPECT_EQ(extracted("ReadFile \"three.dat\" NColumns=2 XColumn=1 YColumn=2\n"),
              (Rows{{1, 10}, {100, 2}, {20, 200}, {3, 30}}));

    // A value of 0 or below on a log axis is drawn on the axis's low
    // limit, as the lowest positive value would be at the same limit.
    const std::string out = "SendToFile File=\"out.ps\" Color\n";
    write("logv.dat", "1 -1\n2 0\n3 10\n4 100\n");
    write("logp.dat", "1 10\n2 10\n3 10\n4 100\n");
    auto curve_path = [&](const std::string &data) {
        std::string found;
        for (const std::string &p : stroked_paths(outputs_of("ReadFile \"" + data +
                                                              "\" NColumns=2 XColumn=1 YColumn=2\nYLimits Min=10 "
                                                              "Max=100\nYLogarithm\n" + out)))
            if (std::count(p.begin(), p.end(), 'l') == 3)
                found = p;
        return found;
    };
    // The frame's bottom: the lowest horizontal line.
    long bottom = 1L << 30;
    for (const std::string &p : stroked_paths(outputs_of("ReadFile \"logp.dat\" NColumns=2 XColumn=1 YColumn=2\n"
                                                         "YLimits Min=10 Max=100\nYLogarithm\n" + out))) {
        long x0, y0, x1, y1;
        char m, l;
        if (std::count(p.begin(), p.end(), 'l') == 1 &&
            std::sscanf(p.c_str(), "%ld %ld %c %ld %ld %c", &x0, &y0, &m, &x1, &y1, &l) == 6 && y0 == y1)
            bottom = std::min(bottom, y0);
    }
    long xs[4], ys[4];
    ASSERT_EQ(std::sscanf(curve_path("logv.dat").c_str(), "%ld %ld m %ld %ld l %ld %ld l %ld %ld l", &xs[0], &ys[0],
                          &xs[1], &ys[1], &xs[2], &ys[2], &xs[3], &ys[3]),
              8);
    EXPECT_EQ(ys[0], bottom);
    EXPECT_EQ(ys[1], bottom);
    long ps[4];
    ASSERT_EQ(std::sscanf(curve_path("logp.dat").c_str(), "%ld %ld m %ld %ld l %ld %ld l %ld %ld l", &xs[0], &ps[0],
                          &xs[1], &ps[1], &xs[2], &ps[2], &xs[3], &ps[3]),
              8);
    EXPECT_GT(ps[0], bottom);   // 10, the axis's lowest value, stands above the edge
    EXPECT_EQ(ys[2], ps[2]);
    // XLimits with Min= above Max=: as without them.
    write("line.dat", "0 1\n1 3\n2 5\n");
    const std::string line = "ReadFile \"line.dat\" NColumns=2 XColumn=1 YColumn=2\n";
    EXPECT_EQ(outputs_of(line + "XLimits Min=5 Max=-3\n" + out), outputs_of(line + out));
    EXPECT_NE(outputs_of(line + "XLimits Min=-3 Max=5\n" + out), outputs_of(line + out));

    // The first line of a grid file is the top of the map.
    write("g3.dat", "1 2 3\n4 5 6\n7 8 9\n");
    fresh();
    run("ReadSurface \"g3.dat\"\n");
    const int s = get_setpointer(0);
    ASSERT_TRUE(s >= 0 && Tria[s].in_use && Tria[s].point_count == 9);
    const SurfaceData &t = Tria[s];
    const float top = *std::max_element(t.y, t.y + t.point_count), low = *std::min_element(t.y, t.y + t.point_count);
    for (int k = 0; k < t.point_count; ++k) {
        if (t.z[k] <= 3) {
            EXPECT_EQ(t.y[k], top) << t.z[k];
        }
        if (t.z[k] >= 7) {
            EXPECT_EQ(t.y[k], low) << t.z[k];
        }
    }

    // x4=y1 into a new curve 4: X and Y both y1; with its Y first, as said.
    write("four.dat", "1 10 100 5\n2 20 200 6\n3 30 300 7\n");
    const std::string four = "ReadFile \"four.dat\" NColumns=4 XColumn=1 YColumn=0\n";
    rows = extracted(four + "Formula \"x4=y1\"\n");
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(Rows(rows.end() - 3, rows.end()), (Rows{{10, 10}, {20, 20}, {30, 30}}));
    rows = extracted(four + "Formula \"y4=y2\"\nFormula \"x4=y1\"\n");
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(Rows(rows.end() - 3, rows.end()), (Rows{{10, 100}, {20, 200}, {30, 300}}));
    // In a window of two curves: y4=y2 makes curve 3, a copy of curve 2
    // (the three share their X: one table), and x4=y1 then makes curve 4,
    // a diagonal; y3=y2 then x3=y1 gives y2 against y1.
    write("pair.dat", "1 10 100\n2 20 200\n3 30 300\n");
    const std::string pair = "ReadFile \"pair.dat\" NColumns=3 XColumn=1 YColumn=0\n";
    fresh();
    run(pair + "Formula \"y4=y2\"\n");
    EXPECT_EQ(curves(), 3);
    EXPECT_EQ(extracted(pair + "Formula \"y4=y2\"\n"), (Rows{{1, 10, 100, 100}, {2, 20, 200, 200}, {3, 30, 300, 300}}));
    rows = extracted(pair + "Formula \"y4=y2\"\nFormula \"x4=y1\"\n");
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(Rows(rows.end() - 3, rows.end()), (Rows{{10, 10}, {20, 20}, {30, 30}}));
    fresh();
    run(pair + "Formula \"y4=y2\"\nFormula \"x4=y1\"\n");
    EXPECT_EQ(curves(), 4);
    rows = extracted(pair + "Formula \"y3=y2\"\nFormula \"x3=y1\"\n");
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(Rows(rows.end() - 3, rows.end()), (Rows{{10, 100}, {20, 200}, {30, 300}}));

    // Extract's headers count the curves from 0; curves on the same X are
    // one table without a header.
    {
        write("xa.dat", "0 1\n1 2\n");
        write("xb.dat", "5 7\n6 8\n");
        const std::string text = file_text(outputs_of("ReadFile \"xa.dat\" NColumns=2 XColumn=1 YColumn=2\n"
                                                      "ReadFile \"xb.dat\" NColumns=2 XColumn=1 YColumn=2\n"
                                                      "Extract \"e\"\n"),
                                           "e.data");
        EXPECT_EQ(text.rfind("CURVE NUMBER: 0 NUMBER OF POINTS: 2\n", 0), 0u) << text;
        EXPECT_NE(text.find("\nCURVE NUMBER: 1 NUMBER OF POINTS: 2\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("CURVE NUMBER: 2"), std::string::npos) << text;
        EXPECT_NE(text.find("NewCurve\n"), std::string::npos) << text;
        std::vector<std::string> other;
        EXPECT_EQ(extracted(pair, &other), (Rows{{1, 10, 100}, {2, 20, 200}, {3, 30, 300}}));
        EXPECT_TRUE(other.empty()) << other.front();
    }

    // ReadBinFile FLOAT: 4-byte floats in this computer's byte order. The
    // same values as 8-byte floats or in the other byte order read as
    // other numbers; converted to 4-byte floats of this computer they read
    // right.
    {
        const std::vector<double> values{1.5, 2.25, 3.0, -4.5};
        auto bytes_of = [&](bool eight, bool swapped) {
            std::string out;
            for (double v : values) {
                char b[8];
                const float f = static_cast<float>(v);
                if (eight)
                    std::memcpy(b, &v, 8);
                else
                    std::memcpy(b, &f, 4);
                const size_t n = eight ? 8 : 4;
                if (swapped)
                    std::reverse(b, b + n);
                out.append(b, n);
            }
            return out;
        };
        auto read = [&](const std::string &name, bool eight, bool swapped) {
            write(name, bytes_of(eight, swapped));
            return extracted("ReadBinFile \"" + name + "\" FLOAT NColumns=2 XColumn=1 YColumn=2\n");
        };
        EXPECT_EQ(read("f.bin", false, false), (Rows{{1.5, 2.25}, {3, -4.5}}));
        EXPECT_NE(read("f8.bin", true, false), (Rows{{1.5, 2.25}, {3, -4.5}}));
        EXPECT_NE(read("fs.bin", false, true), (Rows{{1.5, 2.25}, {3, -4.5}}));
        EXPECT_NE(read("f8s.bin", true, true), (Rows{{1.5, 2.25}, {3, -4.5}}));
    }

    // GridSize=1: the outline only, which every finer grid also draws.
    auto grid = [&](int size) {
        return stroked_paths(outputs_of(kGrid + std::string("Add3DView Grid\n3DView Up/Down=30 Right/Left=30 GridSize=") +
                                        std::to_string(size) + "\n" + out));
    };
    const std::set<std::string> one = grid(1), two = grid(2), ten = grid(10);
    EXPECT_TRUE(std::includes(two.begin(), two.end(), one.begin(), one.end()));
    EXPECT_TRUE(std::includes(ten.begin(), ten.end(), one.begin(), one.end()));
    EXPECT_LT(one.size(), two.size());
    EXPECT_LT(two.size(), ten.size());
    EXPECT_GT(one.size(), stroked_paths(outputs_of(kGrid + std::string("3DView Up/Down=30 Right/Left=30\n") + out)).size());

    // A GIF of 64 greys (index i is the grey 4 i) gives the indexes 0 to 63.
    {
        constexpr int W = 64, H = 4;
        uint16_t grey[256] = {};
        for (int i = 0; i < 64; ++i)
            grey[i] = static_cast<uint16_t>(4 * i);
        auto *picture = static_cast<unsigned char *>(std::malloc(W * H));
        ASSERT_TRUE(picture);
        for (int k = 0; k < W * H; ++k)
            picture[k] = static_cast<unsigned char>(k % W);
        ASSERT_EQ(gifwrite(file("grey.gif").c_str(), grey, grey, grey, W, H, picture, ""), 0);
        fresh();
        const std::string said = run("ReadBinSurface \"grey.gif\" TIFFGIF\n");
        const int g = get_setpointer(0);
        ASSERT_TRUE(g >= 0 && Tria[g].in_use) << said;
        const float *z = Tria[g].z;
        const int n = Tria[g].point_count;
        ASSERT_EQ(n, W * H);
        EXPECT_EQ(*std::min_element(z, z + n), 0.0f);
        EXPECT_EQ(*std::max_element(z, z + n), 63.0f);
        drop_lut(USER_LUT.id);
    }
}

namespace {

// The pixels of a picture darker than mid-grey in column x, and those of
// strong colour (a channel 60 above another) in the whole picture.
int dark_in_column(const ardeno_test::Image &img, int x)
{
    int n = 0;
    for (int y = 0; y < img.height; ++y) {
        const uint8_t *p = img.at(x, y);
        n += std::max({p[0], p[1], p[2]}) < 128;
    }
    return n;
}

int coloured_pixels(const ardeno_test::Image &img)
{
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t *p = img.at(x, y);
            n += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60;
        }
    return n;
}

int dark_pixels(const ardeno_test::Image &img)
{
    int n = 0;
    for (int x = 0; x < img.width; ++x)
        n += dark_in_column(img, x);
    return n;
}

// How often each byte of the picture data of a PostScript file (its long
// lines of hex digits) comes.
std::map<std::string, long> picture_bytes(const std::string &ps)
{
    std::map<std::string, long> out;
    for (const std::string &l : lines_of(ps))
        if (l.size() >= 40 && l.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos)
            for (size_t i = 0; i + 1 < l.size(); i += 2)
                ++out[l.substr(i, 2)];
    return out;
}

}  // namespace

// The page items' Thickness=, what Extract writes as one table, the words
// of Add3DView, the limits of SurfaceGeometry, the texts the reader
// refuses, Extract's digits on large X values, and what the directory and
// Extract messages say: in both languages, each against the output.
TEST_F(ManualCommandsTest, TheChapterSaysWhatPageItemsViewsGeometryAndDigitsDo)
{
    for (int french : {0, 1}) {
        SCOPED_TRACE(french ? "French manual" : "English manual");
        const std::string chapter = Ard_manual_text(french, 1), all = joined(chapter);
        const struct {
            const char *command;
            std::vector<const char *> says[2];
        } kForms[] = {
            {"PageBox",
             {{"Thickness= is a length in that unit too, 0.1 by default (1 mm", "Thickness=2 draws lines 2 cm wide",
               "not the line weight of PlotLine"},
              {"Thickness= est aussi une longueur dans cette unité, 0.1 par défaut (1 mm",
               "Thickness=2 trace des lignes larges de 2 cm", "pas l'épaisseur de trait de PlotLine"}}},
            {"Extract",
             {{"Only when all the curves of the window share their X values", "every curve gets its own block"},
              {"Ce n'est que quand toutes les courbes de la fenêtre partagent leurs X",
               "chaque courbe a son propre bloc"}}},
            {"Add3DView",
             {{"Top and Bottom the map in its colours", "Grid the wire grid", "Surface the shaded surface",
               "TopCurve and BottomCurve the curves of the window",
               "Grid without Surface draws the wire grid in place of the shaded surface",
               "or when none of Grid, Surface, TopCurve and BottomCurve is given"},
              {"Top et Bottom la carte dans ses couleurs", "Grid la grille en fil de fer",
               "Surface la surface ombrée", "TopCurve et BottomCurve les courbes de la fenêtre",
               "Grid sans Surface trace la grille en fil de fer à la place de la surface ombrée",
               "ou quand aucun de Grid, Surface, TopCurve et BottomCurve n'est donné"}}},
            {"SurfaceGeometry",
             {{"The whole map is still drawn, its axes relabelled from Xmin= to Xmax=",
               "the limits do not cut out a part of it"},
              {"La carte entière est toujours dessinée, ses axes renumérotés de Xmin= à Xmax=",
               "les limites ne découpent pas une partie de la carte"}}},
            {"Set_Home_Directory",
             {{"names it and says why (\"set_home_directory error: /no/such: No such file or directory\")"},
              {"qui le nomme et dit pourquoi (\"set_home_directory error: /no/such: No such file or "
               "directory\")"}}},
        };
        for (const auto &f : kForms) {
            const std::string d = description_of(chapter, f.command);
            for (const char *s : f.says[french])
                EXPECT_NE(d.find(latin1(s)), std::string::npos) << f.command << ": " << s << "\n" << d;
        }
        const char *const kProse[2][6] = {
            {"an Extract in a window without a curve says that no line before it read or made one",
             "A text file in UTF-16 or UTF-32 that begins with its byte-order mark is refused",
             "The byte-order mark of UTF-8 is taken off", "100000.5 is written 100000",
             "1000001 and 1000002 are both 1e+06", "Formula \"x1=x1-2460000\" writes 0.5 for 2460000.5"},
            {"un Extract dans une fenêtre sans courbe dit qu'aucune ligne avant lui n'en a lu ni créé",
             "Un fichier texte en UTF-16 ou UTF-32 qui commence par sa marque d'ordre des octets est refusé",
             "La marque d'ordre des octets de l'UTF-8 est ôtée", "100000.5 s'écrit 100000",
             "1000001 et 1000002 donnent tous deux 1e+06", "Formula \"x1=x1-2460000\" écrit 0.5 pour 2460000.5"}};
        for (const char *s : kProse[french])
            EXPECT_NE(all.find(latin1(s)), std::string::npos) << s;
    }

    // Thickness= of a page line is its width in the lengths of the file:
    // 2 cm, 1 mm by default, 0.5 inch after Inch (at 72 dpi, 1 cm is 28.3
    // pixels).
    {
        const struct {
            const char *unit, *thickness;
            double pixels;
        } kWidths[] = {{"", " Thickness=2", 2 * 72 / 2.54}, {"", "", 0.1 * 72 / 2.54},
                       {"Inch\n", " Thickness=0.5", 0.5 * 72}};
        for (const auto &w : kWidths) {
            SCOPED_TRACE(std::string(w.unit) + w.thickness);
            const bool inch = *w.unit != 0;
            // Across the page, below the cell (of 8 inches after Inch).
            const std::string line = std::string(inch ? "PageLine XStart=0.5 YStart=10.5 XEnd=7.5 YEnd=10.5"
                                                      : "PageLine XStart=1 YStart=20 XEnd=19 YEnd=20") +
                                     w.thickness + "\n";
            const std::string out = outputs_of(std::string(w.unit) + kPage + line + "SendToFile File=\"line.ps\"\n");
            ASSERT_NE(out.find("\nfile line.ps:\n"), std::string::npos) << out.substr(0, 300);
            const auto img = ardeno_test::gs_render(file("line.ps"));
            ASSERT_TRUE(img);
            // The column at the middle of the line, below the cell.
            const int x = img->width / 2;
            int band = 0, run = 0;
            for (int y = img->height / 2; y < img->height; ++y) {
                const uint8_t *p = img->at(x, y);
                run = std::max({p[0], p[1], p[2]}) < 128 ? run + 1 : 0;
                band = std::max(band, run);
            }
            EXPECT_NEAR(band, w.pixels, 2.0);
        }
    }

    // Curves are one table only when all share their X: a third curve on
    // other X values gives each curve its block.
    {
        auto data_of = [&](const std::string &text) {
            const std::string all = outputs_of(text + "Extract \"e\"\n");
            const size_t at = all.find("\nfile e.data:\n");
            return at == std::string::npos ? std::string("(none)") : all.substr(at + 14);
        };
        const std::string pair = "ReadFile \"pair.dat\" NColumns=3 XColumn=1 YColumn=0\n";
        write("pair.dat", "1 10 100\n2 20 200\n3 30 300\n");
        write("xb.dat", "5 7\n6 8\n");
        const std::string shared = data_of(pair);
        EXPECT_EQ(shared.find("CURVE NUMBER"), std::string::npos) << shared;
        EXPECT_NE(shared.find("1 10 100\n"), std::string::npos) << shared;
        const std::string apart = data_of(pair + "ReadFile \"xb.dat\" NColumns=2 XColumn=1 YColumn=2\n");
        for (const char *head : {"CURVE NUMBER: 0 ", "CURVE NUMBER: 1 ", "CURVE NUMBER: 2 "})
            EXPECT_NE(apart.find(head), std::string::npos) << head << "\n" << apart;
        EXPECT_EQ(apart.find("10 100"), std::string::npos) << apart;
    }

    // Add3DView Grid alone: the wire grid, no shaded colours; with Surface
    // the shaded surface under it; Surface alone no grid.
    {
        auto view = [&](const std::string &words) {
            std::string name = "v" + words + ".ps";
            std::erase(name, ' ');
            const std::string out = outputs_of(kGrid + std::string("SurfaceLUT \"grey.lut\"\nAdd3DView ") + words +
                                               "\n3DView Up/Down=30 Right/Left=30\nSendToFile File=\"" + name +
                                               "\" Color\n");
            EXPECT_NE(out.find("\nfile " + name + ":\n"), std::string::npos) << out.substr(0, 300);
            auto img = ardeno_test::gs_render(file(name), 36);
            EXPECT_TRUE(img) << words;
            return img ? *img : ardeno_test::Image{};
        };
        const ardeno_test::Image grid = view("Grid"), both = view("Grid Surface"), surface = view("Surface");
        EXPECT_EQ(coloured_pixels(grid), 0);
        EXPECT_GT(coloured_pixels(both), 1000);
        EXPECT_GT(coloured_pixels(surface), 1000);
        EXPECT_GT(dark_pixels(grid), dark_pixels(surface) + 1000);
        EXPECT_GT(dark_pixels(both), dark_pixels(surface) + 1000);
    }

    // SurfaceGeometry's limits: the axes of the whole map go from Xmin= to
    // Xmax= (at the places of the first and last columns' values before),
    // and the map's picture is the same, not a part of it.
    {
        const std::string surface = kGrid + std::string("ContourAddings Surface\n");
        const std::string send = "SendToFile File=\"geo.ps\" Color\n";
        const std::string plain = outputs_of(surface + send),
                          limits = outputs_of(surface + "SurfaceGeometry Xmin=100 Xmax=200 Ymin=-5 Ymax=5\n" + send);
        auto before = text_places(plain, true), after = text_places(limits, true);
        ASSERT_TRUE(before.count("0.00") && before.count("14.00") && after.count("100.00") && after.count("200.00"))
            << plain.substr(0, 200);
        // The map's columns 0 to 15 stand where 100 to 200 are now.
        const long first = before["0.00"].first;
        EXPECT_EQ(after["100.00"].first, first);
        EXPECT_NEAR(after["200.00"].first - first, (before["14.00"].first - first) * 15 / 14.0, 2);
        // The picture holds the same values in the same numbers (a few
        // resampled pixels round the other way); a part would hold others.
        const std::map<std::string, long> a = picture_bytes(plain), b = picture_bytes(limits);
        long total = 0, differ = 0;
        for (const auto &[byte, n] : a) {
            total += n;
            differ += std::labs(n - (b.count(byte) ? b.at(byte) : 0));
        }
        for (const auto &[byte, n] : b)
            differ += a.count(byte) ? 0 : n;
        EXPECT_GT(total, 100000);
        EXPECT_LT(differ, total / 1000) << total;
    }

    // UTF-16 and UTF-32 texts with their mark are refused with the reason;
    // a UTF-8 mark is taken off.
    {
        const std::string text = "1 2\n2 3\n3 5\n";
        auto utf16 = [&] {
            std::string s = "\xFF\xFE";
            for (char c : text)
                s += std::string{c, '\0'};
            return s;
        };
        auto utf32 = [&] {
            std::string s("\xFF\xFE\0\0", 4);
            for (char c : text)
                s += std::string{c, '\0', '\0', '\0'};
            return s;
        };
        write("u16.dat", utf16());
        write("u32.dat", utf32());
        write("u8.dat", "\xEF\xBB\xBF" + text);
        const struct {
            const char *name, *said;
        } kTexts[] = {{"u16.dat", "ERROR: u16.dat is written in UTF-16: save it as UTF-8 or plain text"},
                      {"u32.dat", "ERROR: u32.dat is written in UTF-32: save it as UTF-8 or plain text"},
                      {"u8.dat", nullptr}};
        for (const auto &t : kTexts) {
            SCOPED_TRACE(t.name);
            const std::string out = outputs_of("ReadFile \"" + std::string(t.name) +
                                               "\" NColumns=2 XColumn=1 YColumn=2\nExtract \"e\"\n");
            const size_t at = out.find("\nfile e.data:\n");
            if (t.said) {
                EXPECT_NE(out.find(t.said), std::string::npos) << out.substr(0, 400);
                EXPECT_EQ(at, std::string::npos);
            } else {
                ASSERT_NE(at, std::string::npos) << out.substr(0, 400);
                EXPECT_EQ(number_rows(out.substr(at + 14)), (std::vector<std::vector<double>>{{1, 2}, {2, 3}, {3, 5}}));
            }
        }
    }

    // Six significant digits: from 10^5 the fractions go, from 10^6 next
    // whole numbers are written alike; an origin taken off keeps them.
    {
        write("day.dat", "100000.5 1\n100001.25 2\n1000001 3\n1000002 4\n2460000.5 5\n");
        const std::string read = "ReadFile \"day.dat\" NColumns=2 XColumn=1 YColumn=2\n";
        auto data_of = [&](const std::string &text) {
            const std::string all = outputs_of(text + "Extract \"e\"\n");
            const size_t at = all.find("\nfile e.data:\n");
            return at == std::string::npos ? std::string("(none)") : all.substr(at + 14);
        };
        EXPECT_EQ(data_of(read), "100000 1\n100001 2\n1e+06 3\n1e+06 4\n2.46e+06 5\n");
        write("day.dat", "2460000.5 1\n2460001.25 2\n2460002 3\n");
        EXPECT_EQ(data_of(read + "Formula \"x1=x1-2460000\"\n"), "0.5 1\n1.25 2\n2 3\n");
    }
}

namespace {

// A polynomial fit's report as printed: the standard deviation, the
// coefficients C00 ... in order, and whether the warning line came.
struct PolyReport {
    double std_dev = -1;
    std::vector<double> c;
    bool warned = false;
};

PolyReport poly_report(const std::string &out, const std::string &warning)
{
    PolyReport r;
    const size_t at = out.find("Standard deviation: ");
    if (at == std::string::npos)
        return r;
    r.std_dev = std::strtod(out.c_str() + at + 20, nullptr);
    for (size_t p = at;;) {
        char name[8];
        std::snprintf(name, sizeof name, "C%2.2zu= ", r.c.size());
        if ((p = out.find(name, p)) == std::string::npos)
            break;
        r.c.push_back(std::strtod(out.c_str() + p + 5, nullptr));
    }
    r.warned = out.find(warning) != std::string::npos;
    return r;
}

}  // namespace

// What a polynomial fit prints (the order's range, the deviation's
// divisor, the coefficients' meaning, the warning line and the way round
// it) and what a TIFF read as a surface holds, in both languages, against
// the report, the curve drawn and the grid.
TEST_F(ManualCommandsTest, TheChapterSaysWhatAPolynomialFitPrintsAndWhatATiffSurfaceHolds)
{
    const std::string warning = "Warning: the coefficients printed do not reproduce the curve to their digits "
                                "(raw powers ill-conditioned here); the curve and std are right";
    for (int french : {0, 1}) {
        SCOPED_TRACE(french ? "French manual" : "English manual");
        const std::string chapter = Ard_manual_text(french, 1);
        const std::string poly = description_of(chapter, "Polynomial");
        for (const char *s :
             {french ? "(0 à 11 ; un k plus grand est pris pour 11, sans Order= c'est 0, une constante)"
                     : "(0 to 11; a larger k is taken as 11, no Order= is 0, a constant)",
              "n-k-1", french ? "Ck multipliant x à la puissance k" : "Ck multiplying x to the power k",
              french ? "imprimé après Verbose" : "printed after Verbose", warning.c_str(),
              french ? "après Formula \"x1=x1-13\" les coefficients sont ceux des puissances de x-13"
                     : "after Formula \"x1=x1-13\" the coefficients are those of the powers of x-13"})
            EXPECT_NE(poly.find(latin1(s)), std::string::npos) << s << "\n" << poly;
        const std::string dialog = joined(Ard_manual_text(french, 0));
        for (const char *s : {french ? "ordre 0 à 11, un ordre plus grand pris pour 11" : "order 0 to 11, a larger order taken as 11",
                              "Polynomial, section 2.3.7"})
            EXPECT_NE(dialog.find(latin1(s)), std::string::npos) << s;
        EXPECT_EQ(dialog.find(latin1(french ? "ordre jusqu'à 10" : "order up to 10")), std::string::npos);
        const std::string picture = description_of(chapter, "ReadBinSurface");
        for (const char *s :
             {french ? "ses valeurs ne sont que 0 et 255" : "its values are only 0 and 255",
              french ? "donne 0 jusqu'au gris 196 et 255 à partir de 200" : "gives 0 up to the grey 196 and 255 from 200",
              french ? "donne 255 à sa couleur la plus fréquente" : "gives 255 to its more frequent colour",
              french ? "un GIF de 64 gris donne 0 à 63" : "a grey GIF of 64 greys gives 0 to 63"})
            EXPECT_NE(picture.find(latin1(s)), std::string::npos) << s << "\n" << picture;
    }

    // 60 noisy points with X from 11 to 15.
    constexpr int kPoints = 60;
    std::vector<double> px, py;
    std::string rows;
    for (int i = 0; i < kPoints; ++i) {
        const float x = static_cast<float>(11 + 4.0 * i / (kPoints - 1));
        const float y = static_cast<float>(7 + 4 * std::sin(1.7 * x) + 0.6 * (x - 13) * (x - 13) +
                                           (std::fmod(i * 0.618, 1.0) - 0.5));
        char line[64];
        std::snprintf(line, sizeof line, "%.9g %.9g\n", static_cast<double>(x), static_cast<double>(y));
        rows += line;
        px.push_back(x);
        py.push_back(y);
    }
    write("far.dat", rows);
    const std::string read = "ReadFile \"far.dat\" NColumns=2 XColumn=1 YColumn=2\n";
    auto eval = [](const std::vector<double> &c, double x) {
        long double p = 0;
        for (size_t j = c.size(); j-- > 0;)
            p = p * x + c[j];
        return static_cast<double>(p);
    };
    struct Fitted {
        PolyReport report;
        std::vector<float> x, y;
    };
    auto fit = [&](const std::string &lines) {
        fresh();
        Fitted f;
        f.report = poly_report(run(lines), warning);
        if (curves() >= 2) {
            const CurveData &d = GRAPH[0].curves[curves() - 1];
            f.x.assign(d.X, d.X + d.held);
            f.y.assign(d.Y, d.Y + d.held);
        }
        return f;
    };
    const struct {
        const char *line;
        int order;
        bool warned;
    } kFits[] = {
        {"Polynomial Curve=1\n", 0, false},         {"Polynomial Curve=1 Order=1\n", 1, false},
        {"Polynomial Curve=1 Order=2\n", 2, false}, {"Polynomial Curve=1 Order=5\n", 5, true},
        {"Polynomial Curve=1 Order=8\n", 8, true},  {"Polynomial Curve=1 Order=11\n", 11, true},
        {"Polynomial Curve=1 Order=20\n", 11, true},
    };
    for (const auto &k : kFits) {
        SCOPED_TRACE(k.line);
        const Fitted f = fit(read + "Verbose\n" + k.line);
        ASSERT_EQ(f.report.c.size(), static_cast<size_t>(k.order + 1)) << "C00 ...";
        EXPECT_EQ(f.report.warned, k.warned);
        ASSERT_FALSE(f.x.empty());
        // Without Verbose nothing is printed.
        fresh();
        EXPECT_EQ(run(read + k.line).find("Standard deviation"), std::string::npos);
        // The same fit on X - 13: no warning, the same deviation and curve,
        // and coefficients of the powers of x - 13 that give the curve.
        const Fitted moved = fit(read + "Formula \"x1=x1-13\"\nVerbose\n" + k.line);
        ASSERT_EQ(moved.report.c.size(), f.report.c.size());
        EXPECT_FALSE(moved.report.warned);
        EXPECT_NEAR(moved.report.std_dev, f.report.std_dev, 2e-5 * f.report.std_dev);
        ASSERT_EQ(moved.x.size(), f.x.size());
        double scale = 0;
        for (float v : f.y)
            scale = std::max(scale, std::fabs(static_cast<double>(v)));
        for (size_t i = 0; i < f.x.size(); ++i) {
            EXPECT_NEAR(moved.x[i], f.x[i] - 13, 1e-4) << i;
            EXPECT_NEAR(moved.y[i], f.y[i], 1e-4 * scale) << f.x[i];
            EXPECT_NEAR(eval(moved.report.c, moved.x[i]), moved.y[i], 1e-3 * scale) << moved.x[i];
            if (!k.warned) {
                EXPECT_NEAR(eval(f.report.c, f.x[i]), f.y[i], 1e-3 * scale) << f.x[i];
            }
        }
        // The deviation: the squared differences of the points from the
        // curve (of the well-printed coefficients), over n - k - 1.
        double squares = 0;
        for (int i = 0; i < kPoints; ++i) {
            const double d = py[static_cast<size_t>(i)] - eval(moved.report.c, px[static_cast<size_t>(i)] - 13);
            squares += d * d;
        }
        EXPECT_NEAR(f.report.std_dev, std::sqrt(squares / (kPoints - k.order - 1)), 5e-4 * f.report.std_dev);
    }
    // The report written on the plot carries the warning too.
    const std::string plot =
        outputs_of(read + "Fit Curve=1 Function=Polynomial Order=6 FIT_RESULT_AS_ANNOTATION=Yes XStart=5% "
                          "YStart=10%\nSendToFile File=\"fit.ps\"\n");
    EXPECT_NE(plot.find("\nfile fit.ps:\n"), std::string::npos) << plot.substr(0, 300);
    EXPECT_NE(plot.find("Warning: the coefficients printed"), std::string::npos);

    // A TIFF picture as a surface: two levels over a grey table.
    auto surface_of = [&](const char *name) {
        fresh();
        const std::string said = run(std::string("ReadBinSurface \"") + name + "\" TIFFGIF\n");
        const int s = get_setpointer(0);
        std::vector<float> z;
        if (s >= 0 && Tria[s].in_use)
            z.assign(Tria[s].z, Tria[s].z + Tria[s].point_count);
        EXPECT_FALSE(z.empty()) << said;
        for (int i = 0; i < 256; ++i)
            EXPECT_TRUE(GRAPH[0].lut_red[i] == GRAPH[0].lut_green[i] && GRAPH[0].lut_red[i] == GRAPH[0].lut_blue[i])
                << "a grey table: " << i;
        drop_lut(USER_LUT.id);
        return z;
    };
    {
        // 64 greys, index i the grey 4 i, across each line.
        constexpr int W = 64, H = 4;
        uint16_t grey[256] = {};
        for (int i = 0; i < 64; ++i)
            grey[i] = static_cast<uint16_t>(4 * i);
        std::vector<unsigned char> pixels(W * H);
        for (int k = 0; k < W * H; ++k)
            pixels[static_cast<size_t>(k)] = static_cast<unsigned char>(k % W);
        int depth = 8, width = W, height = H;
        tiffwrite(&depth, &width, &height, grey, grey, grey, pixels.data(), pixels.data(), pixels.data(),
                  file("grey.tif").c_str(), "", "", "", 0);
        ASSERT_EQ(width, W);
        const std::vector<float> z = surface_of("grey.tif");
        ASSERT_EQ(z.size(), pixels.size());
        for (size_t k = 0; k < z.size(); ++k)
            EXPECT_EQ(z[k], 4 * (k % W) >= 200 ? 255.0f : 0.0f) << "grey " << 4 * (k % W);
    }
    // Black and white, 512 x 4 (a file of more than 256 bytes), each
    // line's bits packed at the start of its 512 bytes: three lines set and
    // one clear, then one set and three clear; the more frequent is 255.
    for (int set_lines : {3, 1}) {
        SCOPED_TRACE(set_lines);
        constexpr int W = 512, H = 4;
        std::vector<unsigned char> packed(W * H, 0);
        for (int r = 0; r < set_lines; ++r)
            std::fill_n(packed.begin() + r * W, W / 8, 0xFF);
        uint16_t none[256] = {};
        int depth = 1, width = W, height = H;
        tiffwrite(&depth, &width, &height, none, none, none, packed.data(), packed.data(), packed.data(),
                  file("bw.tif").c_str(), "", "", "", 0);
        ASSERT_EQ(width, W);
        const std::vector<float> z = surface_of("bw.tif");
        ASSERT_EQ(z.size(), static_cast<size_t>(W * H));
        EXPECT_EQ(std::count(z.begin(), z.end(), 255.0f), 3 * W);
        EXPECT_EQ(std::count(z.begin(), z.end(), 0.0f), W);
    }
}

// The chapter's example of a fit whose printed coefficients do not carry
// the curve warns as the chapter says, in both languages.
TEST_F(ManualCommandsTest, ThePolynomialWarningsExampleWarns)
{
    for (int french : {0, 1}) {
        const std::string poly = description_of(Ard_manual_text(french, 1), "Polynomial");
        EXPECT_NE(poly.find(latin1(french ? "l'ordre 8 sur y = sin x" : "(order 8 on y = sin x")), std::string::npos)
            << poly;
    }
    std::string rows;
    for (int i = 0; i <= 40; ++i) {
        const double x = 11 + 0.1 * i;
        char line[64];
        std::snprintf(line, sizeof line, "%.9g %.9g\n", x, std::sin(x));
        rows += line;
    }
    write("sine.dat", rows);
    fresh();
    const std::string out =
        run("ReadFile \"sine.dat\" NColumns=2 XColumn=1 YColumn=2\nVerbose\nPolynomial Curve=1 Order=8\n");
    EXPECT_NE(out.find("Warning: the coefficients printed do not reproduce the curve"), std::string::npos) << out;
}
