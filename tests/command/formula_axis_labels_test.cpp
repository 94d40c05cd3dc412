// The labels of a formula axis on paper: a command file rendered to
// PostScript, whose shown texts ghostscript reports with the box each one
// inks on the page. No two labels touch, on either axis, whatever part of
// the axis the formula crowds its evenly stepped values into.
#include "command_fixture.h"

#include "print/ps_device.h"
#include "support/process.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A shown text and the box it inks, in device space of ghostscript's page
// (Y growing upwards).
struct Shown {
    std::string text;
    double left = 0, bottom = 0, right = 0, top = 0;
};

// Every text the file shows, through a `show` that first prints the
// device-space box of the text's outline.
std::vector<Shown> shown_boxes(const std::string &ps_path, std::string *log)
{
    const std::string prelude =
        "/ardeno-show /show load def "
        "/ardeno-xy { transform exch 30 string cvs print ( ) print 30 string cvs print ( ) print } bind def "
        "/show { dup length 0 gt { dup gsave currentpoint newpath moveto false charpath flattenpath pathbbox "
        "grestore 4 dict begin /t exch def /r exch def /b exch def /l exch def (\\nBOX ) print "
        "l b ardeno-xy r b ardeno-xy l t ardeno-xy r t ardeno-xy (|) print dup print (\\n) print end } if "
        "ardeno-show } bind def";
    const ardeno_test::RunResult r = ardeno_test::run(
        {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", "-c", prelude, "-f", ps_path});
    *log = r.err;
    if (r.status != 0)
        *log += "\nexit status " + std::to_string(r.status);
    std::vector<Shown> out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("BOX ", 0) != 0)
            continue;
        const size_t bar = line.find('|');
        if (bar == std::string::npos)
            continue;
        double c[8];
        if (std::sscanf(line.c_str() + 4, "%lf %lf %lf %lf %lf %lf %lf %lf", &c[0], &c[1], &c[2], &c[3], &c[4],
                        &c[5], &c[6], &c[7]) != 8)
            continue;
        Shown s;
        s.text = line.substr(bar + 1);
        s.left = std::min({c[0], c[2], c[4], c[6]});
        s.right = std::max({c[0], c[2], c[4], c[6]});
        s.bottom = std::min({c[1], c[3], c[5], c[7]});
        s.top = std::max({c[1], c[3], c[5], c[7]});
        out.push_back(s);
    }
    return out;
}

bool is_number(const std::string &s)
{
    return !s.empty() && s.find_first_not_of("0123456789.-") == std::string::npos;
}

class FormulaAxisLabels : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        if (!hard_count)
            STR_hard_devices();   // built at start-up in the program
    }
};

}  // namespace

TEST_F(FormulaAxisLabels, NeverTouchOnPaper)
{
    struct Case {
        const char *what;
        bool x;                     // the formula axis is X (else Y)
        const char *formula;
        double low, high;
    };
    const Case cases[] = {
        {"sqrt on X", true, "sqrt(x)", 0, 10},
        {"log10 on X", true, "log10(x)", 1, 1000},
        {"square on X", true, "x*x", 0, 10},
        {"sqrt on Y", false, "sqrt(y)", 0, 10},
        {"log10 on Y", false, "log10(y)", 1, 1000},
        {"square on Y", false, "y*y", 0, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string lo = std::to_string(c.low), hi = std::to_string(c.high);
        write("d.txt", lo + " " + lo + "\n" + hi + " " + hi + "\n");
        const std::string axis = c.x ? "X" : "Y";
        run("SetSignature \"-\"\nReadFile \"" + file("d.txt") + "\"\n" + axis + "Axis Min=" + lo + " Max=" + hi +
            "\n" + axis + "Formula Formula=\"" + c.formula + "\"\nSendToFile File=\"" + file("labels") + "\"\n");
        std::string log;
        const std::vector<Shown> shown = shown_boxes(file("labels.ps"), &log);
        std::remove(file("labels.ps").c_str());
        ASSERT_FALSE(shown.empty()) << log;
        std::vector<Shown> labels;
        for (const Shown &s : shown)
            if (is_number(s.text))
                labels.push_back(s);
        // The two axes keep labels enough to read them.
        EXPECT_GE(labels.size(), 8u);
        // Any two labels stand apart by half the height of their digits at
        // least, about the width of a space: closer, "9.00" and "10.00"
        // read as "9.0010.00".
        for (size_t i = 0; i < labels.size(); ++i) {
            for (size_t j = i + 1; j < labels.size(); ++j) {
                const Shown &a = labels[i], &b = labels[j];
                const double gap = std::min(a.top - a.bottom, b.top - b.bottom) / 2;
                const bool apart = a.right + gap <= b.left || b.right + gap <= a.left || a.top + gap <= b.bottom ||
                                   b.top + gap <= a.bottom;
                EXPECT_TRUE(apart) << '"' << a.text << "\" " << a.left << "," << a.bottom << " " << a.right << ","
                                   << a.top << " and \"" << b.text << "\" " << b.left << "," << b.bottom << " "
                                   << b.right << "," << b.top;
            }
        }
    }
}
