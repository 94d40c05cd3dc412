// The read-command stack: the file its last curve-reading line reads.
#include <gtest/gtest.h>

#include "base/read_stack.h"

#include <string>

namespace {

// Puts read-command text on stack 3 and asks for the file named by its last curve-reading line.
// The name is what stands between the quotes, with or without File= before it, and an empty or
// unclosed name gives an empty result.
TEST(ReadStack, TheLastFileReadIsThatOfTheLastLineNamingOne)
{
    struct Case {
        const char *what;
        std::string lines;
        std::string file;
    };
    // Quoted text alone does not count: in the last case Formula="y=x" follows the read, and the
    // answer is still g.bin.
    const Case cases[] = {
        {"no line", "", ""},
        {"one read", "ReadFile     File=\"/d/a.txt\"  Mode=Cartesian  \\\n\tNColumns=0  XColumn=1\n", "/d/a.txt"},
        {"the last of several",
         "ReadFile     File=\"/d/a.txt\" \\\n\tNColumns=0\nReadArrows File=\"/e/b c.txt\" \\\n\tXColumn=1\n",
         "/e/b c.txt"},
        {"an empty name", "ReadFile     File=\"\" \\\n\tNColumns=0\n", ""},
        {"a line cut before the closing quote", "ReadFile     File=\"/d/a.txt", ""},
        {"a line naming no file after one that does", "ReadFile File=\"/d/a.txt\"\nSetXFormula x\n", "/d/a.txt"},
        {"a read as a command file gives it", "ReadFile \"waves.dat\" NColumns=5 XColumn=1\n", "waves.dat"},
        {"a formula and a fit after the read",
         "ReadBinFile \"g.bin\" FLOAT NColumns=2\nFormula Min=0 Max=1 Npoints=9 Formula=\"y=x\"\n"
         "Polynomial Curve=-1 Order=2\n",
         "g.bin"},
    };
    for (const Case &c : cases) {
        Ard_readstack_reset();
        Ard_readstack_add(3, c.lines.c_str());
        EXPECT_EQ(Ard_readstack_last_file(3), c.file) << c.what;
    }
    // The indices just outside either end of the range give an empty name.
    EXPECT_EQ(Ard_readstack_last_file(-1), "");
    EXPECT_EQ(Ard_readstack_last_file(ARD_READ_STACKS), "");
    Ard_readstack_reset();
}

}  // namespace
