// The formula history list and its file.
#include "analysis/formula_history.h"

#include "base/file.h"
#include "base/hooks.h"
#include "base/own_file.h"
#include "base/replace_file.h"
#include "project/project_base.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

char FORMULALIST[kFormulaListSize];

namespace {

constexpr size_t kKeep = 4000;

// 1 when formula stands as a whole line of the list (case ignored): at the
// start of a line and followed by a newline or a blank.
bool already_listed(const char *formula)
{
    const size_t n = std::strlen(formula);
    for (const char *line = FORMULALIST; *line;) {
        if (strncasecmp(line, formula, n) == 0 && (line[n] == '\n' || line[n] == ' '))
            return true;
        const char *next = std::strchr(line, '\n');
        if (!next)
            break;
        line = next + 1;
    }
    return false;
}

}  // namespace

const char *Ard_formula_list_path()
{
    static std::string path;
    path = std::string(BASE.base_dir) + "FormulaList";
    return path.c_str();
}

void Plot_read_Formlis_list()
{
    std::string text;
    if (!Ard_read_own_input(Ard_formula_list_path(), OwnFile::FormulaList, text))
        return;
    const size_t n = std::min(text.size(), static_cast<size_t>(kFormulaListSize - 1));
    std::memcpy(FORMULALIST, text.data(), n);
    FORMULALIST[n] = 0;
    // A zero byte in the file ends the text there.
    FORMULALIST[std::strlen(FORMULALIST)] = 0;
}

void Plot_write_Formlis_list(char *formula)
{
    size_t len = 0;
    for (size_t i = 0; formula[i]; ++i)
        if (formula[i] != ' ')
            formula[len++] = formula[i];
    formula[len] = 0;
    if (len < 3)
        return;
    if (len > kKeep)
        return;   // longer than the list may hold
    if (!FORMULALIST[0])
        Plot_read_Formlis_list();
    const bool newline = formula[len - 1] == '\n';
    if (FORMULALIST[0]) {
        if (already_listed(formula))
            return;
        while (FORMULALIST[0] && std::strlen(FORMULALIST) + len > kKeep) {
            const char *next = std::strchr(FORMULALIST, '\n');
            if (!next)
                FORMULALIST[0] = 0;
            else
                std::memmove(FORMULALIST, next + 1, std::strlen(next + 1) + 1);
        }
    }
    std::strcat(FORMULALIST, formula);
    if (!newline)
        std::strcat(FORMULALIST, "\n");

    Ard_replace_file(Ard_formula_list_path(), 0644, FORMULALIST, std::strlen(FORMULALIST));
    shell_hooks.formula_list_changed();
}
