// The colour table a surface raster prints with: after SurfaceLUT the
// window's table is the one the PostScript image writes.
#include "ps_fixture.h"

#include "command/dec_lut.h"
#include "draw/graph.h"
#include "surface/lut.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

using ardeno_test::read_file;

namespace {

// The hex entries of the colour table written after "readhexstring pop pop".
std::vector<std::string> colour_table(const std::string &doc)
{
    const std::string from = "currentfile rgbmap readhexstring pop pop\n";
    const size_t at = doc.find(from);
    if (at == std::string::npos)
        return {};
    std::istringstream in(doc.substr(at + from.size(), doc.find("drawcolorimage\n", at) - at - from.size()));
    std::vector<std::string> entries;
    for (std::string e; in >> e;)
        entries.push_back(e);
    return entries;
}

class PsLutTest : public PsTest {
protected:
    // Prints a 16 x 16 raster of the levels 0 .. 255 with the current
    // window's table; the table written.
    std::vector<std::string> printed_table(const std::string &name)
    {
        auto *data = static_cast<uint16_t *>(std::malloc(256 * sizeof(uint16_t)));
        for (int i = 0; i < 256; ++i)
            data[i] = static_cast<uint16_t>(i);
        GraphWindow &g = GRAPH[windownum];
        return colour_table(read_file(render(name, [&](DeviceInfo &d) {
            d.image(d.user, 0, 0, 16, 16, 1600, 1600, data, g.lut_red, g.lut_green, g.lut_blue, 0, nullptr, -8421.0,
                    1);
        })));
    }
};

TEST_F(PsLutTest, SurfaceLutTablesReachThePrintedColourTable)
{
    Ard_set_current_window(0);
    char rainbow0[] = " LutNumber=2";
    Ftrdec_surfacereadcolorscale(rainbow0);
    std::vector<std::string> t = printed_table("rainbow0.ps");
    ASSERT_EQ(t.size(), 256u);
    EXPECT_EQ(t[0], "050505");
    EXPECT_EQ(t[16], "564f57");
    EXPECT_EQ(t[128], "00967f");
    EXPECT_EQ(t[255], "ff0000");

    char grey16[] = " LutNumber=13";
    Ftrdec_surfacereadcolorscale(grey16);
    t = printed_table("grey16.ps");
    ASSERT_EQ(t.size(), 256u);
    for (int i = 240; i < 256; ++i)
        EXPECT_EQ(t[i], "efefef") << i;
}

}  // namespace
