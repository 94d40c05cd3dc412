// Start-up of the per-user directory: makes sure $HOME/.Ardeno/ exists
// (with the empty marker directory of this version on the first run),
// records it in BASE, and reopens the project named in .MyLastProject.
#include "setup/userdir.h"

#include "base/globals.h"
#include "base/message.h"
#include "base/own_file.h"
#include "base/sysutil.h"
#include "base/version.h"
#include "draw/graph.h"
#include "page/page_base.h"
#include "project/project_base.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

constexpr size_t kProjectName = sizeof BASE.window_project[0];

bool is_directory(const std::string &dir, const char *name)
{
    struct stat st;
    std::string path = dir + "/" + name;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

[[noreturn]] void no_user_directory(const char *path)
{
    std::printf("Can't create or open: %s\n", Ard_visible(path).c_str());
    std::printf("You have to create a directory (.Ardeno) under your $home\n");
    std::exit(-1);
}

// The first word of .MyLastProject into name (kProjectName bytes). A word
// that does not fit a project name slot cannot name a project: "" then, as
// when the name is no regular file or larger than such a file can be
// (said, nothing waits for a FIFO).
void read_last_project(char *name)
{
    name[0] = 0;
    std::string path = std::string(BASE.base_dir) + ".MyLastProject";
    std::string text;
    if (!Ard_read_own_input(path.c_str(), OwnFile::LastProject, text))
        return;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    size_t at = 0;
    while (at < text.size() && space(text[at]))
        ++at;
    size_t n = 0;
    for (; at < text.size() && !space(text[at]); ++at) {
        if (n + 1 >= kProjectName) {
            name[0] = 0;
            return;
        }
        name[n++] = text[at];
    }
    name[n] = 0;
}

}  // namespace

int Ard_enter_user_directory()
{
    bool fits = Ard_strlcpy(BASE.base_dir, dirHome) < sizeof BASE.base_dir &&
                Ard_strlcat(BASE.base_dir, "/.Ardeno/") < sizeof BASE.base_dir;
    if (!fits)
        no_user_directory(BASE.base_dir);

    if (!is_directory(dirHome, ".Ardeno")) {
        if (mkdir(BASE.base_dir, 0755) != 0)
            no_user_directory(BASE.base_dir);
        std::string marker = std::string(BASE.base_dir) + ".V" + ARD_VERSION;
        mkdir(marker.c_str(), 0755);
    }

    char name[kProjectName];
    read_last_project(name);
    Ard_strlcpy(BASE.window_project[0], name);

    if (std::strlen(name) > 1 && is_directory(BASE.base_dir, name)) {
        for (int w = 1; w < 12; ++w)
            Ard_strlcpy(BASE.window_project[w], name);
        Ard_strlcpy(MainProjName, BASE.window_project[windownum]);
        Load_base_set();
        Load_BASELOC();
        return 1;
    }
    return 0;
}
