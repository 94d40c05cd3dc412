// The holders of shared blocks (see shared_block.h): only blocks with more
// than one holder are listed, with the count of holders beyond the first.
#include "base/shared_block.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace {

struct Holders {
    std::mutex lock;
    std::unordered_map<const void *, long> extra;
};

// Never destroyed: a record may let go of its blocks while the program ends.
Holders &holders()
{
    static Holders *h = new Holders;
    return *h;
}

}  // namespace

void *ard_share_block(void *p)
{
    if (!p)
        return nullptr;
    Holders &h = holders();
    std::lock_guard<std::mutex> guard(h.lock);
    ++h.extra[p];
    return p;
}

void ard_release(void *p)
{
    if (!p)
        return;
    Holders &h = holders();
    {
        std::lock_guard<std::mutex> guard(h.lock);
        auto it = h.extra.find(p);
        if (it != h.extra.end()) {
            if (--it->second == 0)
                h.extra.erase(it);
            return;
        }
    }
    std::free(p);
}
