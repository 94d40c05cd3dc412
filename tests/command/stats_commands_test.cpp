// The Statistics and Histogram commands: the statistics table on standard
// output, the argument errors, the histogram options and the replay of the
// line the histogram dialog records.
#include "command_fixture.h"

#include "analysis/histogram.h"
#include "base/globals.h"
#include "read/stats_files.h"

#include <cstdio>
#include <sstream>

namespace {

// Small columns of numbers are written to files, a Statistics or Histogram command is run on them,
// and the printed text or the resulting curve in window 0 is compared with values worked out by
// hand. said() gives the printed text and points() the curve. The last test goes the other way
// round: it makes a histogram through the dialog's function, records it as a command line, runs
// that line and expects the same curve.
class StatsCommands : public CommandTest {
protected:
    // What a command file printed, without the notice of a file that
    // sends its plot nowhere.
    std::string said(const std::string &text)
    {
        std::string out = run(text);
        const std::string notice = "!!!!!! SendToFile or SendToPrinter MISSING:\n";
        // The notice is removed only at the very start of the output; anywhere else it stays and
        // makes an exact comparison fail.
        if (out.compare(0, notice.size(), notice) == 0)
            out.erase(0, notice.size());
        return out;
    }
};

std::vector<std::pair<float, float>> points(int slot)
{
    // The points are copied out, so a result can be kept and compared after the window has been
    // cleared.
    std::vector<std::pair<float, float>> p;
    const CurveData &d = GRAPH[0].curves[slot];
    for (int i = 0; i < d.held; ++i)
        p.emplace_back(d.X[i], d.Y[i]);
    return p;
}

TEST_F(StatsCommands, StatisticsTableAndErrors)
{
    NODISPLAY = 1;
    write("s.txt", "0 0\n1 1\n2 2\n3 3\n4 4\n");
    // The values 0 to 4 can be checked by hand: the sum is 10 and the mean 2, the RMS is the root
    // of 30/5, and the average deviation is 6/5. The variance divides by one less than the count,
    // 10/4 = 2.5. Kurtosis has 3 taken off: 34/(5 x 6.25) - 3 = -1.912. The integral is that of
    // column 2 over column 1, 0.5 + 1.5 + 2.5 + 3.5 = 8.
    const std::string out = said("Statistics \"" + file("s.txt") + "\" Ncolumns=0 Nlines=0\n");
    EXPECT_EQ(out, "**  Statistics on the curve values **\n"
                   "Points         :  Col 1     5  Col 2     5 \n"
                   "Minimum        :   0.0000e+00   0.0000e+00 \n"
                   "Maximum        :   4.0000e+00   4.0000e+00 \n"
                   "Sum            :   1.0000e+01   1.0000e+01 \n"
                   "Mean           :   2.0000e+00   2.0000e+00 \n"
                   "RMS            :   2.4495e+00   2.4495e+00 \n"
                   "Average  Dev.  :   1.2000e+00   1.2000e+00 \n"
                   "Variance       :   2.5000e+00   2.5000e+00 \n"
                   "Standard Dev.  :   1.5811e+00   1.5811e+00 \n"
                   "Skewness       :   0.0000e+00   0.0000e+00 \n"
                   "Kurtosis       :  -1.9120e+00  -1.9120e+00 \n"
                   "Integral       :   0.0000e+00   8.0000e+00 \n\n");
    // Zero is accepted for both counts above, but leaving them out is an error.
    EXPECT_EQ(said("Statistics \"" + file("s.txt") + "\"\n"), "ERROR: line nb or columns nb < 0\n");
    EXPECT_EQ(said("Statistics\n"), "\nERROR: Statistics \n");
    // Positional form: columns, X column, Y column, lines, lines to skip.
    const std::string pos = said("Statistics \"" + file("s.txt") + "\" 2 1 2 0 1\n");
    // Skipping one line of the five leaves four points.
    EXPECT_NE(pos.find("Points         :  Col 1     4  Col 2     4 \n"), std::string::npos) << pos;
    // Statistics only prints; it adds no curve to the window.
    EXPECT_EQ(get_plotwin_no(0), 0);
}

TEST_F(StatsCommands, HistogramOptions)
{
    NODISPLAY = 1;
    write("h.txt", "1\n2\n2\n3\n7\n9.5\n");
    const std::string head = "Histogram \"" + file("h.txt") + "\" Ncolumns=1 Nlines=0 Xmin=0 Xmax=10 ClassSize=3 ";
    // Classes of 3 start at 0. The first holds 1, 2 and 2; the value 3 lies on a border and goes
    // to the upper class; 7 and 9.5 fill the last two. The counts are thus 3, 1, 1, 1, and the
    // fourth class reaches past Xmax, to 12. As percentages of six values they are 50 and three
    // times 100/6, which Cumulative adds up to 100.
    const struct {
        const char *options;
        std::vector<float> counts;
        const char *ytitle;
        const char *said;   // a report the line must print, "" for none
    } cases[] = {
        {"Steps", {3, 1, 1, 1}, "events", ""},
        {"Steps YperCent=Yes", {50, 100.0f / 6, 100.0f / 6, 100.0f / 6}, "%", ""},
        {"Steps YperCent=Yes Cumulative=Yes", {50, 50 + 100.0f / 6, 50 + 200.0f / 6, 100}, "%", ""},
        // Yes or No after a flag word, with or without "=", is its value.
        {"Steps Cumulative No YperCent NO", {3, 1, 1, 1}, "events", ""},
        {"Steps Cumulative=No Percent=No", {3, 1, 1, 1}, "events", ""},
        {"Steps Cumulative Yes YperCent= yes", {50, 50 + 100.0f / 6, 50 + 200.0f / 6, 100}, "%", ""},
        {"Steps Cumulative = No YperCent =no", {3, 1, 1, 1}, "events", ""},
        // A flag word without its value is taken as No, and said.
        {"Steps YperCent", {3, 1, 1, 1}, "events", "!! OPTION YperCent IGNORED BY Histogram: write YperCent=Yes or YperCent=No"},
        {"Cumulative Steps", {3, 1, 1, 1}, "events", "!! OPTION Cumulative IGNORED BY Histogram: write Cumulative=Yes or Cumulative=No"},
    };
    for (const auto &c : cases) {
        Ftr_cleardata();
        // The axis titles are set back as well, so that the ones checked below must come from this
        // case's run.
        xplot_xunits(0, "X");
        xplot_yunits(0, "Y");
        const std::string out = said(head + c.options + "\n");
        if (*c.said)
            EXPECT_NE(out.find(c.said), std::string::npos) << c.options << ": " << out;
        else
            EXPECT_EQ(out.find("IGNORED"), std::string::npos) << c.options << ": " << out;
        ASSERT_EQ(curves(), 1) << c.options;
        const auto p = points(0);
        ASSERT_EQ(p.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            // The centres 1.5, 4.5, 7.5 and 10.5 are exact in a float and are compared exactly;
            // the percentages are not, so they get a tolerance.
            EXPECT_EQ(p[i].first, 1.5f + 3 * i);
            EXPECT_NEAR(p[i].second, c.counts[i], 1e-4) << c.options;
        }
        EXPECT_STREQ(GRAPH[0].xunits, "Class");
        EXPECT_STREQ(GRAPH[0].yunits, c.ytitle);
        EXPECT_EQ(GRAPH[0].hist_style[0], 1);
    }
    // Classes from the data.
    Ftr_cleardata();
    write("five.txt", "1\n2\n2\n3\n7\n");
    run("Histogram \"" + file("five.txt") + "\" Ncolumns=1 Nlines=0\n");
    ASSERT_EQ(curves(), 1);
    // From 1 to 7, thirteen centres leave twelve steps, of 0.5 each when evenly spaced.
    EXPECT_EQ(points(0).size(), 13u);
    EXPECT_EQ(points(0).front().first, 1.0f);
    EXPECT_EQ(points(0).back().first, 7.0f);
    // Errors.
    EXPECT_EQ(said("Histogram\n"), "\nERROR: Histogram \n");
    EXPECT_EQ(said("Histogram \"" + file("h.txt") + "\" Nlines=0\n"), "ERROR: line nb or columns nb < 0\n");
}

// Histograms of small columns counted by hand, written out by Extract and read back as numbers:
// the class centres and counts made by hand; every value is counted.
TEST_F(StatsCommands, HistogramCountsEveryValueAsCountedByHand)
{
    NODISPLAY = 1;
    // Without limits the first class is centred on the smallest value, so 0, 1, 2 are centres;
    // with Xmin=0 a class begins there and the centres move to 0.5, 1.5, 2.5. Limits of 1 and 2 do
    // not cut values off: classes are added on both sides to take in 0 and 2. For -2, -1.2 and
    // -0.6 the border lies at -1.5, which gives counts of 1 and 2.
    const struct {
        const char *values, *options;
        std::vector<std::pair<float, float>> want;   // centre, count
    } cases[] = {
        {"0\n1\n2\n2\n", "ClassSize=1 Bars", {{0, 1}, {1, 1}, {2, 2}}},
        {"0.5\n1.5\n2.5\n", "ClassSize=1", {{1, 1}, {2, 1}, {3, 1}}},
        {"0\n1\n2\n2\n", "Xmin=0 Xmax=3 ClassSize=1", {{0.5f, 1}, {1.5f, 1}, {2.5f, 2}}},
        {"0\n1\n2\n2\n", "Xmin=1 Xmax=2 ClassSize=1", {{0.5f, 1}, {1.5f, 1}, {2.5f, 2}}},
        {"4\n", "ClassSize=2", {{4, 1}}},
        {"5\n5\n5\n", "ClassSize=1", {{5, 3}}},
        {"-2\n-1.2\n-0.6\n", "ClassSize=1", {{-2, 1}, {-1, 2}}},
        {"0\n1\n2\n2\n", "ClassSize=1 YperCent=Yes Cumulative=Yes", {{0, 25}, {1, 50}, {2, 100}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.values) + " " + c.options);
        Ftr_cleardata();
        write("h.dat", c.values);
        // The earlier case's file is removed, so that an Extract that wrote nothing cannot pass on
        // old numbers. Extract is given the name without .data and adds it.
        std::remove(file("counts.data").c_str());
        const std::string out = said("Histogram \"" + file("h.dat") + "\" NColumns=0 YColumn=1 " + c.options +
                                     "\nExtract \"" + file("counts") + "\"\n");
        EXPECT_EQ(out, "");
        std::vector<std::pair<float, float>> got;
        std::istringstream in(ardeno_test::read_file(file("counts.data")));
        for (float x, y; in >> x >> y;)
            got.emplace_back(x, y);
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].first, c.want[i].first) << i;
            EXPECT_FLOAT_EQ(got[i].second, c.want[i].second) << i;
        }
    }
    // Classes that would leave values out are refused with a word.
    Ftr_cleardata();
    // Classes of 1 from 0 to 5000 would number about 5000, well over the limit of 2048. The
    // command then makes no curve at all rather than a shortened one.
    write("h.dat", "0\n5000\n");
    EXPECT_EQ(said("Histogram \"" + file("h.dat") + "\" NColumns=0 YColumn=1 ClassSize=1\n"),
              "\n Histogram: the values from 0 to 5000 need more than 2048 classes of 1: no histogram (give a larger "
              "class size) \n");
    EXPECT_EQ(curves(), 0);
}

TEST_F(StatsCommands, RecordedDialogLineRebuildsTheCurve)
{
    NODISPLAY = 1;
    write("h.txt", "1\n2\n2\n3\n7\n9.5\n");
    HistogramFields f;
    f.minimum = 0, f.maximum = 10, f.classsize = 3, f.automatic = 0;
    // HISTOTYPE is the global from which the recorded line takes Style=Bars. It is set to 1 once
    // the line exists, so the style 2 found after the replay can only come from the line.
    HISTOTYPE = 2;
    testing::internal::CaptureStdout();
    ASSERT_EQ(Plot_compute_fillhisto(file("h.txt").c_str(), file("h.txt").c_str(), f), HistogramOutcome::Made);
    testing::internal::GetCapturedStdout();
    const std::string line = Ard_histogram_line(file("h.txt").c_str(), f, f);
    HISTOTYPE = 1;
    EXPECT_NE(line.find(" Style=Bars "), std::string::npos) << line;
    const auto made = points(0);
    Ftr_cleardata();
    run(line);
    ASSERT_EQ(curves(), 1);
    // The points are compared exactly, so the recorded line must carry the limits and class size
    // without loss.
    EXPECT_EQ(points(0), made);
    EXPECT_EQ(GRAPH[0].hist_style[0], 2);
}

}  // namespace
