// The files of a project read when it opens (its index, pages, page
// annotations and paper), the plot files the recovery looks at and the
// read commands kept beside a saved plot, each as a sparse 2-GB file, 1 MB
// of noise and 10^6 lines: the memory of the process stays flat, and one
// larger than such a file can be is refused in one line naming it (the
// message window's, on the output here without a display).
#include "project_fixture.h"

#include "project/recovery.h"
#include "support/process.h"

#include <string>

using namespace ardeno_test;
using namespace project_test;

namespace {

class ProjectFileSize : public ProjectTest {};

std::string said(const std::string &path)
{
    return "ERROR: Larger than such a file can be, not read: " + path;
}

size_t count(const std::string &text, const std::string &part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

constexpr FileContent kContents[] = {FileContent::Sparse2GB, FileContent::Garbage1MB, FileContent::MillionLines};

}  // namespace

TEST_F(ProjectFileSize, TheOpeningIsBoundedAndALargeFileIsSaidOnce)
{
    for (const char *file : {"PlotMainList", "PageSetting", "PageAnnotations", "PaperSize"}) {
        for (FileContent kind : kContents) {
            SCOPED_TRACE(std::string(file) + " " + content_name(kind));
            const std::string path = project_file(file);
            ASSERT_TRUE(write_content(path, kind)) << path;
            reset_own_peak();
            const long before = own_peak_kb();
            testing::internal::CaptureStdout();
            PlotGraReadTab(1);
            const std::string out = testing::internal::GetCapturedStdout();
            EXPECT_LT(own_peak_kb() - before, 64 * 1024);
            if (kind == FileContent::Sparse2GB)
                EXPECT_EQ(out, "\n " + said(path) + " \n");
            else
                EXPECT_LE(count(out, said(path)), 1u) << out;
            unlink(path.c_str());
        }
    }
}

// The recovery's look at the plot files walks each to its title without
// taking it whole: a sparse 2-GB plot file costs no memory.
TEST_F(ProjectFileSize, TheRecoveryLooksAtAPlotFileWithoutReadingItWhole)
{
    ASSERT_TRUE(write_content(project_file("PlotFile000"), FileContent::Sparse2GB));
    reset_own_peak();
    const long before = own_peak_kb();
    std::string report;
    testing::internal::CaptureStdout();
    EXPECT_EQ(Ardeno_recover_desc(base.c_str(), "MyFirst.prj/", report, 0), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_LT(own_peak_kb() - before, 64 * 1024);
    EXPECT_NE(report.find("\tGraph number: 1\n"), std::string::npos) << report;
}

// The read commands kept beside a saved plot, read when it is restored.
TEST_F(ProjectFileSize, TheReadCommandsOfASavedPlotAreBounded)
{
    put_curve(0, {0, 1, 2}, {1, 2, 3});
    ASSERT_GT(PlotGraWrite(0), 0);
    const std::string path = project_file("PlotFile000FILE");
    for (FileContent kind : kContents) {
        SCOPED_TRACE(content_name(kind));
        ASSERT_TRUE(write_content(path, kind));
        reset_own_peak();
        const long before = own_peak_kb();
        testing::internal::CaptureStdout();
        EXPECT_EQ(PlotGraRead("MyFirst.prj/PlotFile000"), 1);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_LT(own_peak_kb() - before, 64 * 1024);
        if (kind == FileContent::Sparse2GB) {
            EXPECT_EQ(out, "\n " + said(path) + " \n");
            EXPECT_TRUE(FILESTACK[0].curves.empty());
        }
    }
}
