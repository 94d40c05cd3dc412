// The per-user files read when a dialog first needs them (the column
// filter's rules, the formula list, the surface formula, the last folder
// of the read dialog), each as a sparse 2-GB file, 1 MB of noise and 10^6
// lines: the memory of the process stays flat, the file is left as it is,
// and one larger than such a file can be is refused in one line naming it.
#include <gtest/gtest.h>

#include "analysis/formula_history.h"
#include "base/globals.h"
#include "base/sysutil.h"
#include "project/project_base.h"
#include "read/colfilter.h"
#include "read/dirlist.h"
#include "read/zequation.h"
#include "support/process.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>

using namespace ardeno_test;

namespace {

struct Reader {
    const char *file;                   // under the per-user folder
    std::function<void()> read;
    std::function<size_t()> kept;       // the bytes taken from the file
};

}  // namespace

TEST(PerUserFileSize, IsBoundedAndALargeOneIsRefusedInOneLine)
{
    TempDir home;
    const std::string base = home.file(".Ardeno/");
    ASSERT_EQ(mkdir(base.c_str(), 0755), 0);
    char saved_base[sizeof BASE.base_dir], saved_home[sizeof dirHome];
    std::memcpy(saved_base, BASE.base_dir, sizeof saved_base);
    std::memcpy(saved_home, dirHome, sizeof saved_home);
    Ard_strlcpy(BASE.base_dir, base.c_str());
    Ard_strlcpy(dirHome, home.path().c_str());

    const Reader readers[] = {
        {"ColumnFilter", [] { Ard_CDRFLoad(); },
         [] { return CFILTER.rules ? std::strlen(CFILTER.rules) : size_t{0}; }},
        {"FormulaList",
         [] {
             FORMULALIST[0] = 0;
             Plot_read_Formlis_list();
         },
         [] { return std::strlen(FORMULALIST); }},
        {"ZAlgebra",
         [] {
             Ard_zcomputed_store(nullptr);
             load_ZCOMPUTED();
         },
         [] { return ZCOMPUTED.equation ? std::strlen(ZCOMPUTED.equation) : size_t{0}; }},
        {"LastDir", [] { ARD_read_maindir(); },
         [] { return std::strcmp(dirName, dirUser) == 0 ? size_t{0} : std::strlen(dirName); }},
    };
    for (const Reader &r : readers) {
        for (FileContent kind : {FileContent::Sparse2GB, FileContent::Garbage1MB, FileContent::MillionLines}) {
            SCOPED_TRACE(std::string(r.file) + " " + content_name(kind));
            const std::string path = base + r.file;
            ASSERT_TRUE(write_content(path, kind)) << path;
            struct stat was {};
            ASSERT_EQ(stat(path.c_str(), &was), 0);
            reset_own_peak();
            const long before = own_peak_kb();
            testing::internal::CaptureStdout();
            r.read();
            const std::string out = testing::internal::GetCapturedStdout();
            EXPECT_LT(own_peak_kb() - before, 64 * 1024);
            const std::string line = "ERROR: Larger than such a file can be, not read: " + path + "\n";
            if (kind == FileContent::Sparse2GB) {
                EXPECT_EQ(out, line);
                EXPECT_EQ(r.kept(), 0u);
            } else {
                EXPECT_TRUE(out.empty() || out == line) << out;
            }
            struct stat now {};
            ASSERT_EQ(stat(path.c_str(), &now), 0);
            EXPECT_EQ(now.st_size, was.st_size);
            unlink(path.c_str());
        }
    }
    clear_CFILTERstack();
    Ard_zcomputed_store(nullptr);
    FORMULALIST[0] = 0;
    std::memcpy(BASE.base_dir, saved_base, sizeof saved_base);
    std::memcpy(dirHome, saved_home, sizeof saved_home);
}
