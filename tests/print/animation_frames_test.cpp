// Animation frames written through a stand-in renderer: names, numbering,
// replacement of older frames, the GIF comment, the closing message, and
// the stops on a render or write failure; the plotting-step field.
#include <gtest/gtest.h>

#include "support/process.h"

#include "base/hooks.h"
#include "base/staged_file.h"
#include "base/sysutil.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "image/gif_file.h"
#include "print/animation_frames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using ardeno_test::TempDir;
using ardeno_test::read_file;
using ardeno_test::write_file;

namespace {

// The stand-in renderer: a 4 x 3 picture whose every pixel is the slot of
// the one shown curve; fails at the call numbered fail_at (0 first).
int renders;
// A value of -1 matches no call, since the count in renders starts at 0 and only grows.
int fail_at;
bool render(FramePicture *out, std::string *error)
{
    // The count goes up on a failing call too. With fail_at 1 the first call returns a picture and
    // the second one fails.
    if (renders++ == fail_at) {
        *error = "Unable to create a pixmap!!";
        return false;
    }
    // The loop looks at the window as the export left it for this frame: exactly one curve may be
    // visible, and its step must be 1 even for curve 4, which SetUp gave a step of 3.
    int shown = -1, count = 0;
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        if (GRAPH[1].exist[c] && GRAPH[1].shown[c]) {
            shown = c;
            ++count;
            EXPECT_EQ(GRAPH[1].point_step[c], 1);
        }
    EXPECT_EQ(count, 1);
    out->width = 4;
    out->height = 3;
    out->picture = static_cast<unsigned char *>(std::malloc(12));
    // memset stores the slot as one byte, so a slot is told apart only up to 255; the tests use 0,
    // 4 and 9.
    std::memset(out->picture, shown, 12);
    for (int i = 0; i < 256; ++i)
        out->red[i] = out->green[i] = out->blue[i] = static_cast<uint16_t>(i);
    return true;
}

// Each test starts with three curves in window 1 and a renderer that does not fail. The globals
// are set again in SetUp because they outlive a single test.
class Frames : public testing::Test {
protected:
    void SetUp() override
    {
        renders = 0;
        fail_at = -1;
        clear_all_all(1);
        Ard_set_current_window(1);
        // The slots have gaps so that frame number and slot differ: frame 1 must show slot 4 and
        // frame 2 slot 9.
        for (int c : {0, 4, 9}) {
            float x[3] = {0, 1, 2}, y[3] = {1, 2, 3};
            fill_data(1, x, y, 3, c, CURVE_DATA);
        }
        xplot_step(1, 0, 1);
        // This is the one step other than 1, so expect_restored can tell a step that was put back
        // from one left at the value used for rendering.
        xplot_step(1, 4, 3);
        xplot_step(1, 9, 1);
    }
    void TearDown() override { clear_all_all(1); }

    // The slot shown in a frame file (its first pixel), -1 when unreadable.
    static int frame_slot(const std::string &path)
    {
        uint16_t r[256], g[256], b[256];
        int width = 0, height = 0;
        unsigned char *picture = nullptr;
        if (gifread(1, r, g, b, &width, &height, &picture, path.c_str()) != 1 || !picture)
            return -1;
        const int slot = picture[0];
        std::free(picture);
        // The size counts as well: a readable picture that is not 4 x 3 also gives -1.
        return width == 4 && height == 3 ? slot : -1;
    }
    static void expect_restored()
    {
        // The flags are added up, so 3 means that all three curves are visible again after being
        // shown one at a time.
        EXPECT_EQ(GRAPH[1].shown[0] + GRAPH[1].shown[4] + GRAPH[1].shown[9], 3);
        EXPECT_EQ(GRAPH[1].point_step[4], 3);
        EXPECT_EQ(GRAPH[1].point_step[0], 1);
    }
};

TEST_F(Frames, OneFramePerShownCurveReplacingOlderOnes)
{
    TempDir dir;
    // This text is no GIF, so frame_slot would give -1 for Frame001.gif if the old file stayed.
    write_file(dir.file("Frame001.gif"), "old");
    const FrameExport done = Ard_write_frames(dir.file("Frame"), render);
    EXPECT_EQ(done.written, 3);
    EXPECT_EQ(done.message, "Frames on disk from: " + dir.file("Frame000.gif") + " to " + dir.file("Frame002.gif"));
    EXPECT_EQ(frame_slot(dir.file("Frame000.gif")), 0);
    EXPECT_EQ(frame_slot(dir.file("Frame001.gif")), 4);
    EXPECT_EQ(frame_slot(dir.file("Frame002.gif")), 9);
    // GETLOGIN may give null, for example without a login session, and then the comment is not
    // checked. Otherwise the name is searched for in the raw bytes of the file.
    if (const char *login = GETLOGIN()) {
        EXPECT_NE(read_file(dir.file("Frame000.gif")).find(login), std::string::npos);
    }
    expect_restored();
}

TEST_F(Frames, FailuresStopTheExportAndTheMessageNamesOnlyWhatWasWritten)
{
    TempDir dir;
    fail_at = 1;
    FrameExport done = Ard_write_frames(dir.file("F"), render);
    EXPECT_EQ(done.written, 1);
    // The error comes first, then the range. With one frame written, both ends of the range name
    // F000.gif.
    EXPECT_EQ(done.message,
              "Unable to create a pixmap!!\nFrames on disk from: " + dir.file("F000.gif") + " to " + dir.file("F000.gif"));
    expect_restored();

    // renders is not set back here and already stands at 2; -1 still matches no later call.
    fail_at = -1;
    done = Ard_write_frames(dir.file("missing/F"), render);   // the directory does not exist
    EXPECT_EQ(done.written, 0);
    EXPECT_EQ(done.message, "Unable to write the frame " + dir.file("missing/F000.gif") +
                                " (No such file or directory)\nNo frame written");
    expect_restored();

    // With no curves there is nothing to render, so the message has no error line before its
    // closing words.
    clear_all_all(1);
    done = Ard_write_frames(dir.file("F"), render);
    EXPECT_EQ(done.written, 0);
    EXPECT_EQ(done.message, "No frame written");
}

// A frame goes to a fresh file that then takes the frame's name: whatever
// another program puts under that name meanwhile (a link to a file of its
// own, a hard link to it, a FIFO) is replaced, never written through, and
// the other file keeps its content.
std::string frame_folder, their_file;
// Selects what is put under the frame's name: 0 a symbolic link, 1 a hard link, any other value a
// FIFO.
int intruder;
bool intruded;
void put_intruder(const char *)
{
    const std::string name = frame_folder + "/F000.gif";
    if (!intruded) {   // the first frame only
        intruded = true;
        // symlink, link and mkfifo all fail when the name exists, so it is cleared first. The
        // result is ignored because normally nothing is there yet.
        std::remove(name.c_str());
        if (intruder == 0)
            EXPECT_EQ(symlink(their_file.c_str(), name.c_str()), 0);
        else if (intruder == 1)
            EXPECT_EQ(link(their_file.c_str(), name.c_str()), 0);
        else
            EXPECT_EQ(mkfifo(name.c_str(), 0600), 0);
    }
}

TEST_F(Frames, AFrameIsNeverWrittenThroughWhatAnotherProgramPutUnderItsName)
{
    // The loop counts in the global itself, which is how put_intruder learns the kind for this
    // round.
    for (intruder = 0; intruder < 3; ++intruder) {
        TempDir dir, theirs;
        frame_folder = dir.path();
        their_file = theirs.file("theirs");
        write_file(their_file, "their own text");
        intruded = false;
        Ard_watch_staged_files(put_intruder);
        const FrameExport done = Ard_write_frames(dir.file("F"), render);
        // The watcher is taken off before the checks, so that later exports do not call it.
        Ard_watch_staged_files(nullptr);
        EXPECT_TRUE(intruded) << "the frame was not written to a fresh file";
        EXPECT_EQ(done.written, 3) << intruder << done.message;
        EXPECT_EQ(read_file(their_file), "their own text") << intruder;
        struct stat st {};
        // lstat describes the name itself; stat would follow a symbolic link and report the
        // regular file behind it.
        ASSERT_EQ(lstat(dir.file("F000.gif").c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << intruder;
        // A name still hard-linked to the other file would count 2 links.
        EXPECT_EQ(st.st_nlink, 1u) << intruder;
        // The mask can only be read by setting it, so it is put back at once. With a mask of 022
        // the frame must have mode 0644.
        const mode_t mask = umask(0);
        umask(mask);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << intruder;
        EXPECT_EQ(frame_slot(dir.file("F000.gif")), 0) << intruder;
    }
}

TEST_F(Frames, PrefixAndStepFields)
{
    struct PrefixCase {
        const char *field, *prefix;
    };
    // One ending is taken off, in either case of letters: "a.gif.gif" keeps its first ".gif", and
    // "gif" without the dot stays whole.
    for (const PrefixCase &c : {PrefixCase{"movie.GIF", "movie"}, PrefixCase{"Frame", "Frame"},
                                PrefixCase{"a.gif.gif", "a.gif"}, PrefixCase{".gif", ""},
                                PrefixCase{"gif", "gif"}})
        EXPECT_EQ(Ard_frame_prefix(c.field), c.prefix) << c.field;
    // The prefix is held to 63 characters: 80 letters and the ending come back as 63 letters.
    EXPECT_EQ(Ard_frame_prefix(std::string(80, 'x') + ".gif"), std::string(63, 'x'));

    struct StepCase {
        const char *field;
        int step;
    };
    // Leading blanks and trailing text are passed over, so " 7x" gives 7. Anything without a
    // number or below 1 gives 1, and a number too large for an int gives the largest int.
    for (const StepCase &c : {StepCase{"4", 4}, StepCase{" 7x", 7}, StepCase{"0", 1}, StepCase{"-3", 1},
                              StepCase{"", 1}, StepCase{"abc", 1}, StepCase{"99999999999", 2147483647}})
        EXPECT_EQ(Ard_plotting_step(c.field), c.step) << c.field;
}

TEST_F(Frames, WithoutADisplayNoPictureIsMade)
{
    TempDir dir;
    const FrameExport done = Ard_write_frames(dir.file("F"));
    EXPECT_EQ(done.written, 0);
    EXPECT_EQ(done.message, "Unable to create a pixmap!!\nNo frame written");
    // The curves must come back even when the very first frame fails.
    expect_restored();
}

// The window's picture comes from the hook record: each of its answers
// gives the frame or the message of its failure.
TEST(RenderFrame, EachAnswerOfTheWindowPicture)
{
    const ShellHooks saved = shell_hooks;
    struct Case {
        int answer;
        bool picture;   // the hook hands over a picture
        bool rendered;
        const char *error;
    };
    // The last case answers 0 but hands over no picture, which must count as a failed conversion
    // and not as a frame.
    for (const Case &c : {Case{0, true, true, ""}, Case{1, false, false, "Unable to create a pixmap!!"},
                          Case{2, false, false, "Unable to convert the picture"},
                          Case{0, false, false, "Unable to convert the picture"}}) {
        // The hook is a lambda without captures, so it reaches the current case through a static
        // pointer.
        static const Case *now;
        now = &c;
        shell_hooks.window_picture = [](unsigned char **picture, int *width, int *height, unsigned short *red,
                                        unsigned short *, unsigned short *) {
            if (now->picture) {
                *picture = static_cast<unsigned char *>(std::malloc(6));
                std::memset(*picture, 5, 6);
                *width = 3;
                *height = 2;
                // One palette entry is enough to see that the hook's colours arrive in the frame,
                // and 5 is the value of every pixel.
                red[5] = 77;
            }
            return now->answer;
        };
        FramePicture out;
        std::string error;
        EXPECT_EQ(Ard_render_frame(&out, &error), c.rendered) << c.answer;
        EXPECT_EQ(error, c.error) << c.answer;
        if (c.rendered) {
            ASSERT_NE(out.picture, nullptr);
            EXPECT_EQ(out.width, 3);
            EXPECT_EQ(out.height, 2);
            EXPECT_EQ(out.picture[5], 5);
            EXPECT_EQ(out.red[5], 77);
        }
        std::free(out.picture);
    }
    shell_hooks = saved;
}

}  // namespace
