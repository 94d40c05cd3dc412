// The per-window read-command texts (see the header).
#include "base/read_stack.h"

#include <string_view>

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

std::string Ard_readstack_last_file(int w)
{
    if (!valid(w))
        return {};
    // A recorded path holds no quote.
    const std::string &lines = FILESTACK[w].curves;
    static constexpr std::string_view kFile = "File=\"";
    const size_t at = lines.rfind(kFile);
    const size_t to = at == std::string::npos ? at : lines.find('"', at + kFile.size());
    return to == std::string::npos ? std::string() : lines.substr(at + kFile.size(), to - at - kFile.size());
}

void Ard_readstack_reset()
{
    for (ReadCommandStack &r : FILESTACK)
        r = ReadCommandStack{};
}
