// The project base (see project_base.h): its reset, the listing of the
// projects and the creation and selection of a project by name.
#include "project/project_base.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "base/message.h"
#include "base/replace_file.h"
#include "base/sysutil.h"
#include "draw/graph.h"
#include "model/page_layout.h"
#include "project/plot_index.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Holds the project state that the windows share and switches from one project to another. A
// selection turns the typed text into a directory name, makes the directory when it is missing,
// records the name for the window and as the current project, then reloads list and index and
// saves the name for the next start. Listing and selection build their paths by plain joining, so
// BASE.base_dir must be set, with its trailing slash, beforehand.
ProjectBase BASE;
char MainProjName[64];
int MYLASTPROJECT;

namespace {

constexpr size_t kName = sizeof MainProjName;
// Two below the 512 slots, so a full list still ends in a null.
constexpr int kListed = 510;

bool is_dir(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ends_with(const std::string &s, const char *tail)
{
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

void write_last_project()
{
    const std::string path = std::string(BASE.base_dir) + ".MyLastProject";
    Ard_replace_file(path, 0644, MainProjName, std::strlen(MainProjName));
}

}  // namespace

// The base directory stays: the settings have already set it from the home
// directory, and the headless server, which never opens the project
// dialog, keeps its usage file and history files there.
void init_data_base()
{
    BASE.selected = -1;
    BASE.display_lines = 0;
    for (auto &name : BASE.window_project)
        name[0] = 0;
    MainProjName[0] = 0;
    for (char *&p : BASE.projects) {
        std::free(p);
        p = nullptr;
    }
    Plot_resetsavetable();
    shell_hooks.reset_page_index();
}

void Load_base_set_PRJ()
{
    // Clearing every slot, not just the used ones, leaves a null after a list that has become
    // shorter.
    for (char *&p : BASE.projects) {
        std::free(p);
        p = nullptr;
    }
    std::vector<std::string> names;
    if (DIR *d = opendir(BASE.base_dir)) {
        while (dirent *e = readdir(d)) {
            std::string name = e->d_name;
            if (name.empty() || name[0] == '.' || !ends_with(name, ".prj"))
                continue;
            if (is_dir(std::string(BASE.base_dir) + name))
                names.push_back(name);
        }
        closedir(d);
    }
    // Sorted before the cut: readdir gives no fixed order, and the names dropped beyond 510 are
    // then the last ones in byte order.
    std::sort(names.begin(), names.end());
    if (names.size() > kListed)
        names.resize(kListed);
    for (size_t i = 0; i < names.size(); ++i) {
        std::string item = ".Ardeno/" + names[i] + "/";
        BASE.projects[i] = static_cast<char *>(std::malloc(item.size() + 1));
        std::memcpy(BASE.projects[i], item.c_str(), item.size() + 1);
    }
}

int Load_base_set()
{
    Load_base_set_PRJ();
    return PlotGraReadTab(1);
}

int Plot_normalise_project_name(const char *typed, char *out)
{
    // For example " my plot.PRJ//" becomes "myplot.PRJ" and then "myplot.prj/". out is written
    // only when the result is 1.
    std::string name;
    for (const char *p = typed ? typed : ""; *p; ++p)
        if (*p != ' ')
            name += *p;
    while (!name.empty() && name.back() == '/')
        name.pop_back();
    if (name.size() < 3)
        return 0;
    if (name.find('/') != std::string::npos)
        return -1;
    if (ends_with(name, ".PRJ"))
        name.replace(name.size() - 4, 4, ".prj");
    else if (!ends_with(name, ".prj"))
        name += ".prj";
    name += "/";
    // The terminating null needs a byte too, so 63 characters fit: 58 typed ones plus ".prj/"
    // pass, 59 do not.
    if (name.size() >= kName)
        return -1;
    std::memcpy(out, name.c_str(), name.size() + 1);
    return 1;
}

int Plot_drawrefrselectSEL(const char *typed)
{
    char name[kName];
    const int ok = Plot_normalise_project_name(typed, name);
    if (ok == 0)
        return 0;
    // name is filled only when ok is 1, so it must not be read for a refused name.
    const std::string path = std::string(BASE.base_dir) + (ok > 0 ? name : "");
    if (ok < 0 || (!is_dir(path) && mkdir(path.c_str(), 0755) != 0)) {
        Plot_message("Unable to create the project directory");
        return 0;
    }
    // A first start makes the project every window's, so that every window
    // saves where the next start looks.
    if (MYLASTPROJECT == 1) {
        for (auto &p : BASE.window_project)
            Ard_strlcpy(p, name);
    } else if (windownum >= 0 && windownum < 12) {
        Ard_strlcpy(BASE.window_project[windownum], name);
    }
    // MainProjName comes before the two calls below: the index read is that of the current
    // project, and write_last_project saves this very string.
    Ard_strlcpy(MainProjName, name);
    Load_base_set();
    write_last_project();
    if (MYLASTPROJECT == 1)
        shell_hooks.open_free_window();
    shell_hooks.page_project_changed();
    return 1;
}

int Plot_select_listed_project(const char *item)
{
    // ".Ardeno/demo.prj/" passes on "demo.prj/"; a null item or one without a slash passes "",
    // which selects nothing and gives 0.
    const char *slash = item ? std::strchr(item, '/') : nullptr;
    return Plot_drawrefrselectSEL(slash ? slash + 1 : "");
}
