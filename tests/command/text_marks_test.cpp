// Byte-order marks where joined files leave them (at the start of any line,
// several in a row) and texts saved as UTF-16 or UTF-32, on every road by
// which the program reads a text: what is read, and what is said.
#include "command_fixture.h"

#include "base/globals.h"
#include "model/surface_sets.h"
#include "print/ps_device.h"
#include "read/lexer.h"
#include "read/read_panel.h"
#include "read/readers.h"
#include "surface/surface_init.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

const std::string kMark = "\xEF\xBB\xBF";

using Lines = std::vector<std::string>;

std::string joined(const Lines &lines, size_t from, size_t to, const std::string &end = "\n")
{
    std::string t;
    for (size_t i = from; i < to; ++i) t += lines[i] + end;
    return t;
}

// The places a mark lands, as a function of the lines of a plain file.
struct Marking {
    const char *name;
    std::string (*text)(const Lines &);
};
const Marking kMarkings[] = {
    {"two files joined by cat",
     [](const Lines &l) { return kMark + joined(l, 0, l.size() / 2) + kMark + joined(l, l.size() / 2, l.size()); }},
    {"two marks before the first line", [](const Lines &l) { return kMark + kMark + joined(l, 0, l.size()); }},
    {"a mark on every line, CR LF ends",
     [](const Lines &l) {
         std::string t;
         for (const std::string &s : l) t += kMark + s + "\r\n";
         return t;
     }},
    {"three marks alone on a line between",
     [](const Lines &l) {
         return joined(l, 0, l.size() / 2) + kMark + kMark + kMark + "\n" + joined(l, l.size() / 2, l.size());
     }},
    {"a mark on every line, no end at the last",
     [](const Lines &l) {
         std::string t;
         for (size_t i = 0; i < l.size(); ++i) t += kMark + l[i] + (i + 1 < l.size() ? "\n" : "");
         return t;
     }},
};

// The text "1 2 / 2 3" ... of lines, in a wide encoding with its mark.
struct Wide {
    const char *name, *said;
    std::string (*encode)(const std::string &);
};
std::string widen(const std::string &s, int width, bool big)
{
    std::string out;
    for (char c : s) {
        std::string unit(static_cast<size_t>(width), '\0');
        unit[big ? unit.size() - 1 : 0] = c;
        out += unit;
    }
    return out;
}
const Wide kWide[] = {
    {"UTF-16 little-endian", "UTF-16", [](const std::string &s) { return "\xFF\xFE" + widen(s, 2, false); }},
    {"UTF-16 big-endian", "UTF-16", [](const std::string &s) { return "\xFE\xFF" + widen(s, 2, true); }},
    {"UTF-32 little-endian", "UTF-32",
     [](const std::string &s) { return std::string("\xFF\xFE\0\0", 4) + widen(s, 4, false); }},
    {"UTF-32 big-endian", "UTF-32",
     [](const std::string &s) { return std::string("\0\0\xFE\xFF", 4) + widen(s, 4, true); }},
};

// The curves of window 0, point by point.
std::string curves_read()
{
    std::string out;
    for (int c = 0; c < ARD_MAXCURVES; ++c) {
        if (!GRAPH[0].exist[c]) continue;
        const CurveData &d = GRAPH[0].curves[c];
        out += "curve " + std::to_string(c) + ":";
        for (int i = 0; i < d.held; ++i) out += " " + std::to_string(d.X[i]) + "," + std::to_string(d.Y[i]);
        out += "\n";
    }
    return out;
}

// The surface of set 0, point by point.
std::string surface_read()
{
    const SurfaceData &t = Tria[0];
    std::string out = std::to_string(t.columns) + "x" + std::to_string(t.lines) + ":";
    for (int i = 0; t.z && i < t.point_count; ++i) out += " " + std::to_string(t.z[i]);
    return out;
}

}  // namespace

class TextMarksTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        NODISPLAY = 1;
        if (!hard_count)
            STR_hard_devices();   // built at start-up in the program
        clear_surfaces();
    }
    void TearDown() override
    {
        clear_surfaces();
        CommandTest::TearDown();
    }
    static void clear_surfaces()
    {
        for (int s = 0; s < ARD_MAXSETS; ++s)
            clear_DataStructure(s);
        init_Gfx();
        setpointer = -1;
    }

    // One road by which a text is read: the lines of a plain file of its
    // kind, and what a read of the file at path makes (with what it said,
    // in said).
    struct Road {
        const char *name;
        Lines lines;
        std::function<std::string(const std::string &path, std::string &said)> read;
        bool compressed = false;   // reads a compressed file too
    };
    // The reads of a data or grid file. name is the file's name as said.
    std::vector<Road> data_roads()
    {
        auto command = [this](std::string form, bool surface) {
            return [this, form, surface](const std::string &path, std::string &said) {
                std::string line = form;
                line.replace(line.find('@'), 1, path);
                Ftr_cleardata();
                Ftr_xplotsets2();
                clear_surfaces();
                said = run(line + "\n");
                return surface ? surface_read() : curves_read();
            };
        };
        const Lines points = {"1 2", "2 4", "3 6", "4 8"};
        return {
            {"ReadFile", points, command("ReadFile \"@\"", false), true},
            {"ReadFile with its columns", points,
             command("ReadFile File=\"@\" NColumns=2 XColumn=1 YColumn=2", false), true},
            {"ReadFile of lines", {"1 2 3 4", "2 4 6 8"}, command("ReadFile \"@\" ExchangeLinesColumns", false), true},
            {"ReadArrows", {"0 0 1 0", "1 1 1 90", "2 2 2 45", "3 3 1 0"},
             command("ReadArrows \"@\" NColumns=4 XColumn=1 YColumn=2 RhoColumn=3 ThetaColumn=4", false), true},
            {"Statistics", points,
             [this, command](const std::string &path, std::string &said) {
                 command("Statistics \"@\" Ncolumns=0 Nlines=0", false)(path, said);
                 return said;   // the table on standard output
             },
             true},
            {"Histogram", points, command("Histogram \"@\" Ncolumns=0 Nlines=0", false), true},
            {"ReadSurface of a grid", {"1 2 3 4", "5 6 7 8", "9 10 11 12"}, command("ReadSurface \"@\"", true)},
            {"ReadSurface of points", {"0 0 1", "1 0 2", "0 1 3", "1 1 4", "0.5 0.5 5"},
             command("ReadSurface \"@\" IRREGULAR Ncolumns=3", true)},
            {"standard input", points,
             [](const std::string &path, std::string &said) {
                 Ftr_cleardata();
                 Ftr_xplotsets2();
                 std::FILE *f = std::fopen(path.c_str(), "rb");
                 if (!f) return std::string("no file");
                 testing::internal::CaptureStdout();
                 Plot_get_file_from_stream(f);
                 said = testing::internal::GetCapturedStdout();
                 std::fclose(f);
                 return curves_read();
             }},
            {"the preview", points,
             [](const std::string &path, std::string &said) {
                 Ftr_cleardata();
                 Ftr_xplotsets2();
                 testing::internal::CaptureStdout();
                 const PreviewLoad p = Ard_preview_load(path.c_str(), true);
                 if (!p.binary) Ard_preview_plot(p.text.c_str(), 1, 2, ARD_NO_UNDEF);
                 said = testing::internal::GetCapturedStdout() + p.text;
                 return curves_read();
             }},
        };
    }
};

// A mark at the start of any line is no part of it: a file with marks
// where joined files and editors leave them reads as the same file without.
TEST_F(TextMarksTest, MarksAtLineStartsAreTakenOffEveryDataRoad)
{
    for (const Road &road : data_roads()) {
        SCOPED_TRACE(road.name);
        const std::string path = file("d.txt");
        std::string said;
        write("d.txt", joined(road.lines, 0, road.lines.size()));
        const std::string want = road.read(path, said);
        ASSERT_GT(want.size(), 20u) << said;
        for (const Marking &m : kMarkings) {
            SCOPED_TRACE(m.name);
            write("d.txt", m.text(road.lines));
            EXPECT_EQ(road.read(path, said), want) << said;
        }
        // Compressed, the same after decompression.
        if (road.compressed) {
            write("d.txt", kMarkings[0].text(road.lines));
            ASSERT_EQ(ardeno_test::run({"gzip", "-f", path}).status, 0);
            EXPECT_EQ(road.read(path + ".gz", said), want) << "gzip " << said;
        }
    }
}

// A text saved as UTF-16 or UTF-32 is not read as bytes (a point made of
// what lies between the NULs): it is refused in one line that says why.
TEST_F(TextMarksTest, AWideTextIsRefusedInOneLine)
{
    for (const Road &road : data_roads()) {
        SCOPED_TRACE(road.name);
        for (const Wide &w : kWide) {
            SCOPED_TRACE(w.name);
            for (const bool gz : {false, true}) {
                if (gz && !road.compressed) continue;
                const std::string path = file("w.txt");
                write("w.txt", w.encode(joined(road.lines, 0, road.lines.size())));
                if (gz) {
                    ASSERT_EQ(ardeno_test::run({"gzip", "-f", path}).status, 0);
                }
                std::string said;
                const std::string read = road.read(gz ? path + ".gz" : path, said);
                const std::string name = std::string(road.name) == "standard input" ? "standard input" : path;
                const std::string line =
                    "ERROR: " + name + (gz ? ".gz" : "") + " is written in " + w.said + ": save it as UTF-8 or plain text";
                EXPECT_TRUE(has(said, line)) << said;
                EXPECT_EQ(said.find(line), said.rfind(line)) << said;
                for (const char *other : {"No number", "No file", "UNABLE", "Incorrect", "ERROR: line"})
                    EXPECT_FALSE(has(said, other)) << said;
                EXPECT_FALSE(has(read, "curve")) << read;
                EXPECT_EQ(Tria[0].point_count, 0);
            }
        }
    }
}

// Commands come from files and blocks that joined files leave marks in:
// every command runs, data blocks included; a wide command file or block
// runs nothing and says why.
TEST_F(TextMarksTest, CommandFilesAndBlocks)
{
    write("d.txt", "1 2\n2 4\n3 6\n");
    const Lines commands = {"PlotTitle \"marks\"", "ReadFile \"" + file("d.txt") + "\"", "DataBlock b <<", "5 6",
                            "7 8", ">>", "ReadFile \"DataBlock b\"", "XTitle \"x\""};
    auto what_ran = [] { return std::string(GRAPH[0].title) + "|" + GRAPH[0].xunits + "|" + curves_read(); };
    const struct {
        const char *name;
        std::function<std::string(const std::string &text)> run;
    } roads[] = {
        {"a command file", [this](const std::string &text) { return run(text); }},
        {"a command block",
         [](const std::string &text) {
             testing::internal::CaptureStdout();
             block_command_from_net(0, text.c_str());
             return testing::internal::GetCapturedStdout();
         }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.name);
        Ftr_cleardata();
        Ftr_xplotsets2();
        std::string said = road.run(joined(commands, 0, commands.size()));
        const std::string want = what_ran();
        ASSERT_TRUE(has(want, "marks|x|curve 0:")) << want << said;
        ASSERT_TRUE(has(want, "curve 1:")) << want << said;
        for (const Marking &m : kMarkings) {
            SCOPED_TRACE(m.name);
            Ftr_cleardata();
            Ftr_xplotsets2();
            said = road.run(m.text(commands));
            EXPECT_EQ(what_ran(), want) << said;
            EXPECT_FALSE(has(said, "UNKNOWN")) << said;
        }
    }

    // A wide command file runs nothing; a block is text without NULs, cut
    // where the first one would be: its mark alone is enough to tell.
    for (const Wide &w : kWide) {
        SCOPED_TRACE(w.name);
        Ftr_cleardata();
        Ftr_xplotsets2();
        const std::string text = w.encode(joined(commands, 0, commands.size()));
        std::string said = run(text);
        const std::string line = " is written in " + std::string(w.said) + ": save it as UTF-8 or plain text";
        EXPECT_TRUE(has(said, "ERROR: " + file("run.com") + line)) << said;
        EXPECT_EQ(curves_read(), "");
        const std::string cut = text.substr(0, std::min(text.find('\0', 2), text.size()));
        testing::internal::CaptureStdout();
        block_command_from_net(0, cut.c_str());
        said = testing::internal::GetCapturedStdout();
        if (cut[0] != '\0') {
            EXPECT_TRUE(has(said, "ERROR: the command block" + line)) << said;
        }
        EXPECT_EQ(curves_read(), "");
    }
}

// The lexer reads a stream from its buffer: a mark that runs across the
// buffer's end is taken off as one that lies within it, in the small
// buffer of a small file and the large one of a file of more than 4 MB.
TEST_F(TextMarksTest, AMarkAcrossTheEndOfTheBufferIsTakenOff)
{
    for (const size_t first : {4093u, 4094u, 4095u, 4096u, 65534u, 65535u}) {
        SCOPED_TRACE(first);
        std::string text = "1 2" + std::string(first - 4, ' ') + "\n";
        ASSERT_EQ(text.size(), first);
        text += kMark + "2 4\n" + kMark + kMark + "3 6\n";
        write("d.txt", text);
        Ftr_cleardata();
        Ftr_xplotsets2();
        run("ReadFile \"" + file("d.txt") + "\"\n");
        EXPECT_EQ(curves_read(), "curve 0: 1.000000,2.000000 2.000000,4.000000 3.000000,6.000000\n");
    }
    std::string big;
    const int rows = 400000;
    for (int i = 0; i < rows; ++i) big += kMark + std::to_string(i) + " " + std::to_string(i % 7) + "\n";
    ASSERT_GT(big.size(), 4u << 20);
    write("d.txt", big);
    Ftr_cleardata();
    Ftr_xplotsets2();
    const std::string said = run("ReadFile \"" + file("d.txt") + "\" NColumns=2 XColumn=1 YColumn=2\n");
    ASSERT_TRUE(GRAPH[0].exist[0]) << said;
    const CurveData &d = GRAPH[0].curves[0];
    ASSERT_EQ(d.held, rows);
    int wrong = 0;
    for (int i = 0; i < rows; ++i) wrong += d.X[i] != static_cast<float>(i) || d.Y[i] != static_cast<float>(i % 7);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(SKIP, 0);
}
