// The prolog's procedures work in an interpreter as the body lines call
// them: justified texts, markers, arrows, white boxes, the ISO Latin-1
// fonts and the grey fallback for interpreters without colorimage; and a
// document leaves nothing on the operand stack.
#include "ps_fixture.h"

#include "print/ps_writer.h"

#include <cstdlib>
#include <cstring>

using ardeno_test::read_file;
using ardeno_test::run;
using ardeno_test::write_file;

namespace {

// Number of operands left on the stack after running the file.
int operands_left(const std::string &path)
{
    auto r = run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", path, "-c", "count ="});
    if (r.status != 0)
        return -1;
    return std::atoi(r.out.c_str());
}

}  // namespace

TEST_F(PsTest, BodyProceduresRun)
{
    std::string p = render("procs.ps", [](DeviceInfo &) {
        ps_scale();
        ps_put("/Times-Roman-iso ff [170 0 0 200 0 0] mf sf\n200 choose-font\n");
        for (int code = 0; code <= 8; ++code) {
            int y = 6000 - code * 300;
            ps_printf("(Justified \\351) %d %d %d just-string\n", 2000, y, code);
            ps_printf("   %d  %d  m\n   30 ro\n(turned) 0 0 %d just-string-rmove\n   -30 ro\n", 5000, y, code);
            ps_printf("(ab) %d %d %d just-string-cent\n(a) show (b) show\n", 7000, y, code);
            ps_printf("   %d  %d  m\n(cd) 0 0 %d just-string-rcent\n(c) show (d) show\n", 8000, y, code);
        }
        ps_put("/str (boxed) def \n   300  300  m   FillShow\n  0.000 0.000 0.000 setrgbcolor\n"
               "(boxed) 300 300 1 just-string\n");
        ps_put("/str () def 600 300 m FillShow\n  0.000 0.000 0.000 setrgbcolor\n");   // an empty box text
        ps_put("/Times-Bold-iso ff [285 0 0 280 0 0] mf sf\n280 choose-font\n"
               "1000 1000 m (left) ls 3000 1000 m (right) rs 5000 1000 m (centre) cs\n"
               "7000 1000 (shown) right_show\n"
               "/Symbol ff [170 0 0 188 0 0] mf sf\n(abc) show \n");
        for (int k = 0; k <= 14; ++k) {
            if (k != 2)
                ps_printf("%d %d %d m%d\n", 500 + k * 500, 500, 48, k);
        }
        ps_put("1 cm 1 cm 5 cm 3 cm 0.3 cm 7 16 arrow\n stroke\n"
               "2 cm 2 cm 2 cm 2 cm 0.3 cm 0.5 cm 16 arrow\n stroke\n");   // an arrow of no length
    });
    EXPECT_EQ(operands_left(p), 0);
    auto img = ardeno_test::gs_render(p);
    ASSERT_TRUE(img);
    EXPECT_GT(ardeno_test::ink_pixels(*img), 2000);
}

TEST_F(PsTest, DocumentsLeaveTheStackEmpty)
{
    uint16_t r[256] = {}, g[256] = {}, b[256] = {};
    auto *data = static_cast<uint16_t *>(std::malloc(6 * sizeof(uint16_t)));
    for (int i = 0; i < 6; ++i)
        data[i] = uint16_t(i);
    std::string p = render("stack.ps", [&](DeviceInfo &d) {
        d.image(d.user, 100, 100, 3, 2, 600, 400, data, r, g, b, 0, nullptr, -8421.0, 1);
        ps_scale();
        int seg[] = {0, 0, 100, 100};
        d.seg(d.user, 1, seg, 1, 2, 3, 2, 1);
        d.dot(d.user, 50, 50, 2, 9, 2, 3);
        for (int i = 0; i < 3; ++i)   // font changes as the text writer makes them
            ps_put("/Times-Roman-iso ff [170 0 0 200 0 0] mf sf\n200 choose-font\n");
    });
    EXPECT_EQ(operands_left(p), 0);
}

TEST_F(PsTest, GreyFallbackWithoutColorimage)
{
    uint16_t r[256] = {}, g[256] = {}, b[256] = {};
    r[0] = 255;   // red: grey 0.3 x 255 = 76
    auto *data = static_cast<uint16_t *>(std::malloc(4 * sizeof(uint16_t)));
    std::memset(data, 0, 4 * sizeof(uint16_t));
    std::string p = render("fallback.ps", [&](DeviceInfo &d) {
        d.image(d.user, 0, 0, 2, 2, d.area_width, d.area_height, data, r, g, b, 0, nullptr, -8421.0, 2);
        ps_scale();
    });
    std::string doc = read_file(p);
    const std::string test = "systemdict /colorimage known not {";
    size_t at = doc.find(test);
    ASSERT_NE(at, std::string::npos);
    doc.replace(at, test.size(), "true {");   // as if the interpreter had no colorimage
    std::string q = path("fallback-grey.ps");
    write_file(q, doc);
    remember(q);
    auto img = ardeno_test::gs_render(q);
    ASSERT_TRUE(img);
    const uint8_t *mid = img->at(img->width / 2, img->height / 2);
    EXPECT_NEAR(mid[0], 76, 3);
    EXPECT_EQ(mid[0], mid[1]);
    EXPECT_EQ(mid[1], mid[2]);
}
