// The per-window read-command texts (see the header).
#include "base/read_stack.h"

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

void Ard_readstack_reset()
{
    for (ReadCommandStack &r : FILESTACK)
        r = ReadCommandStack{};
}
