// The per-window read-command texts (see the header).
#include "base/read_stack.h"

#include <string_view>
#include <strings.h>

ReadCommandStack FILESTACK[ARD_READ_STACKS];

namespace {

bool valid(int w) { return w >= 0 && w < ARD_READ_STACKS; }

}  // namespace

void Ard_readstack_clear(int w)
{
    if (!valid(w))
        return;
    FILESTACK[w].curves.clear();
    FILESTACK[w].curves.shrink_to_fit();
    FILESTACK[w].window = 0;
}

void Ard_readstack_add(int w, const char *text)
{
    if (!valid(w) || !text || !text[0])
        return;
    if (FILESTACK[w].curves.empty())
        FILESTACK[w].window = w;
    FILESTACK[w].curves += text;
}

void Ard_readstack_add_surface(int w, const char *text, bool replace)
{
    if (!valid(w) || !text || !text[0])
        return;
    ReadCommandStack &r = FILESTACK[w];
    if (replace)
        r.surfaces.clear();
    if (r.surfaces.empty())
        r.surface_window = w;
    r.surfaces += text;
}

void Ard_readstack_clear_all(int w)
{
    if (!valid(w))
        return;
    Ard_readstack_clear(w);
    FILESTACK[w].surfaces.clear();
    FILESTACK[w].surfaces.shrink_to_fit();
    FILESTACK[w].surface_window = 0;
}

std::string Ard_readstack_last_file(int w)
{
    if (!valid(w))
        return {};
    // The last line of a read names its file after File=, or, as a command
    // file writes it, as the first quoted text; a recorded path holds no
    // quote. Other recorded lines (formulas, fits) name no file.
    const std::string &lines = FILESTACK[w].curves;
    std::string found;
    for (size_t from = 0; from < lines.size();) {
        size_t end = lines.find('\n', from);
        if (end == std::string::npos)
            end = lines.size();
        const std::string_view line(lines.data() + from, end - from);
        from = end + 1;
        if (line.size() < 4 || strncasecmp(line.data(), "Read", 4) != 0)
            continue;
        static constexpr std::string_view kFile = "File=\"";
        size_t at = line.find(kFile);
        at = at == std::string_view::npos ? line.find('"') : at + kFile.size() - 1;
        const size_t to = at == std::string_view::npos ? at : line.find('"', at + 1);
        if (to != std::string_view::npos)
            found.assign(line.substr(at + 1, to - at - 1));
    }
    return found;
}

void Ard_readstack_reset()
{
    for (ReadCommandStack &r : FILESTACK)
        r = ReadCommandStack{};
}
