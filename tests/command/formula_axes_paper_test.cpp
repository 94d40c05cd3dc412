// Formula axes on paper: every form of the formula command, on the X and
// on the Y axis, run by the batch program as a user runs it; the labels,
// ticks and grid lines are read back from the PostScript it writes, and
// ghostscript shows the labels.
#include "command_fixture.h"

#include "support/ghostscript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

class FormulaAxesPaper : public CommandTest {
protected:
    // Runs the commands on the data y = x, x = 0 … 10, and writes <name>.ps;
    // its text.
    std::string plot(const std::string &name, const std::string &commands)
    {
        std::string data;
        for (int i = 0; i <= 10; ++i)
            data += std::to_string(i) + " " + std::to_string(i) + "\n";
        write("line.txt", data);
        write(name + ".com", "ReadFile \"line.txt\" NColumns=2 XColumn=1\n" + commands + "SendToFile File=\"" +
                                 name + ".ps\" Color\n");
        const auto r = run_batch(dir_.path(), name + ".com");
        EXPECT_EQ(r.status, 255) << r.out << r.err;
        EXPECT_FALSE(has(r.out, "ERROR")) << r.out;
        return ardeno_test::read_file(file(name + ".ps"));
    }
};

// A number label of the page: its value and anchor (device units of the
// page, y up) and its justification code.
struct PsLabel {
    double value;
    int x, y, just;
};

// A stroked path of the page: its points.
using PsPath = std::vector<std::pair<int, int>>;

struct PsPage {
    std::vector<PsLabel> labels;
    std::vector<PsPath> paths;
};

// The number labels ("(2.00) x y just just-string") and the stroked paths
// ("n x y m x y l … s") of the page's body.
PsPage read_page(const std::string &ps)
{
    PsPage page;
    const size_t body = ps.find("% Main body begins here");
    std::istringstream in(body == std::string::npos ? std::string() : ps.substr(body));
    std::vector<std::string> recent;   // the tokens since the last operator
    std::string tok;
    PsPath path;
    bool in_path = false;
    auto number = [](const std::string &s, double *v) {
        char *end = nullptr;
        *v = std::strtod(s.c_str(), &end);
        return !s.empty() && end && *end == 0;
    };
    auto point = [&] {
        double x = 0, y = 0;
        if (recent.size() >= 2 && number(recent[recent.size() - 2], &x) && number(recent.back(), &y))
            path.emplace_back(static_cast<int>(x), static_cast<int>(y));
    };
    while (in >> tok) {
        if (tok.front() == '(') {
            std::string text = tok;
            while (text.back() != ')' && in >> tok)
                text += " " + tok;
            recent.assign(1, text);
            continue;
        }
        if (tok == "just-string") {
            double v = 0, x = 0, y = 0, j = 0;
            if (recent.size() == 4 && recent[0].size() > 2 &&
                number(recent[0].substr(1, recent[0].size() - 2), &v) && number(recent[1], &x) &&
                number(recent[2], &y) && number(recent[3], &j))
                page.labels.push_back({v, static_cast<int>(x), static_cast<int>(y), static_cast<int>(j)});
            recent.clear();
        } else if (tok == "n") {
            path.clear();
            in_path = true;
            recent.clear();
        } else if (tok == "m" || tok == "l") {
            if (in_path)
                point();
            recent.clear();
        } else if (tok == "s") {
            if (in_path && path.size() >= 2)
                page.paths.push_back(path);
            in_path = false;
            recent.clear();
        } else {
            double v = 0;
            if (!number(tok, &v))
                recent.clear();
            else
                recent.push_back(tok);
        }
    }
    return page;
}

// On every form of the formula command, X and Y alike, x*x with the axis
// ends 4 and 81 shows the data 2 … 9 and a margin: each label stands where
// the formula puts its value (the labels' positions are linear in the
// square of their values), within the axis, with a grid line or a tick
// there; and at least the six labels 3 … 8 are there. The formula is a
// scale of the axis's own value whichever letter it is written with.
TEST_F(FormulaAxesPaper, EveryFormFormulaAxisLabelsAndGridsItsValues)
{
    struct Case {
        const char *what;
        bool x;                 // the formula axis is X (else Y)
        const char *commands;
        bool grid = true;       // grid lines (else ticks) mark the values
    };
    // The axis runs over the formula's values 4 … 81 widened by a twentieth
    // on each side, 0.15 … 84.85: the data 0.387 … 9.211.
    const double lo = 0.38, hi = 9.22;
    const Case cases[] = {
        {"XFormula", true, "XFormula Formula=\"x*x\" NewMin=4 NewMax=81\n"},
        {"YFormula", false, "YFormula Formula=\"x*x\" NewMin=4 NewMax=81\n"},
        {"YFormula in y", false, "YFormula Formula=\"y*y\" NewMin=4 NewMax=81\n"},
        {"XFormula in y", true, "XFormula Formula=\"y*y\" NewMin=4 NewMax=81\n"},
        {"XUserFormula", true, "XUserFormula \"x*x\" 4 81\n"},
        {"YUserFormula", false, "YUserFormula \"x*x\" 4 81\n"},
        {"XAxis Scale=Formula", true, "XAxis Scale=Formula Formula=\"x*x\" NewMin=4 NewMax=81\n"},
        {"YAxis Scale=Formula", false, "YAxis Scale=Formula Formula=\"x*x\" NewMin=4 NewMax=81\n"},
        {"YFormula within YLimits", false, "YLimits Min=2 Max=9\nYFormula Formula=\"x*x\" NewMin=4 NewMax=81\n"},
        {"XFormula within XLimits", true, "XLimits Min=2 Max=9\nXFormula Formula=\"x*x\" NewMin=4 NewMax=81\n"},
        {"YFormula without grid", false, "NoGrid\nYFormula Formula=\"x*x\" NewMin=4 NewMax=81\n", false},
        {"XFormula without grid", true, "NoGrid\nXFormula Formula=\"x*x\" NewMin=4 NewMax=81\n", false},
    };
    int n = 0;
    // One case, its files named without a trailing number (which the
    // program reads as the number of a series); a failed assertion ends
    // only it.
    auto check = [&](const Case &c) {
        const std::string name = std::string("axis_") + static_cast<char>('a' + n++);
        const std::string ps = plot(name, c.commands);
        ASSERT_FALSE(ps.empty());
        const PsPage page = read_page(ps);
        // X labels hang below the axis (code 3), Y labels stand left of it (5).
        std::vector<PsLabel> labels;
        for (const PsLabel &l : page.labels)
            if (l.just == (c.x ? 3 : 5))
                labels.push_back(l);
        std::sort(labels.begin(), labels.end(), [](const PsLabel &a, const PsLabel &b) { return a.value < b.value; });
        std::string seen;
        for (const PsLabel &l : labels)
            seen += " " + std::to_string(l.value) + "@" + std::to_string(c.x ? l.x : l.y);
        SCOPED_TRACE("labels:" + seen);
        for (double v : {3.0, 4.0, 5.0, 6.0, 7.0, 8.0})
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const PsLabel &l) { return l.value == v; }))
                << "no label " << v;
        ASSERT_GE(labels.size(), 2u);
        // Position along the axis is a + b v^2: b from the labels 3 and 8.
        auto along = [&](const PsLabel &l) { return c.x ? l.x : l.y; };
        const auto l3 = std::find_if(labels.begin(), labels.end(), [](const PsLabel &l) { return l.value == 3; });
        const auto l8 = std::find_if(labels.begin(), labels.end(), [](const PsLabel &l) { return l.value == 8; });
        ASSERT_TRUE(l3 != labels.end() && l8 != labels.end());
        const double b = (along(*l8) - along(*l3)) / (64.0 - 9.0);
        const double a = along(*l3) - 9.0 * b;
        ASSERT_GT(b, 0) << "the labels do not rise with their values";
        for (const PsLabel &l : labels) {
            EXPECT_NEAR(along(l), a + b * l.value * l.value, 3.0) << "label " << l.value << " off its value";
            EXPECT_GE(l.value, lo) << "a label beyond the axis end";
            EXPECT_LE(l.value, hi) << "a label beyond the axis end";
            // A grid line across the plot, or a tick, at the label's position.
            const bool marked = std::any_of(page.paths.begin(), page.paths.end(), [&](const PsPath &p) {
                int lo = c.x ? p.front().second : p.front().first, hi = lo;
                for (const auto &[px, py] : p) {
                    if (std::abs((c.x ? px : py) - along(l)) > 1)
                        return false;
                    const int across = c.x ? py : px;
                    lo = std::min(lo, across);
                    hi = std::max(hi, across);
                }
                return c.grid ? hi - lo > 3000 : hi - lo > 10 && hi - lo < 1000;
            });
            EXPECT_TRUE(marked) << "no " << (c.grid ? "grid line" : "tick") << " at label " << l.value;
        }
        const ardeno_test::ShownText shown = ardeno_test::gs_shown_text(file(name + ".ps"));
        ASSERT_TRUE(shown.ran) << shown.other;
        for (const char *text : {"3.00", "8.00"})
            EXPECT_NE(std::find(shown.shown.begin(), shown.shown.end(), text), shown.shown.end())
                << "ghostscript does not show " << text;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        check(c);
    }
}

}  // namespace
