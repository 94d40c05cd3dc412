// Ordering of scattered values in the exchange sort's order, in O(n log n).
//
// The exchange sort puts the smallest remaining value at position i and
// moves the value it displaces to the position of the one it takes. Within
// one group of equal values this works out as a queue: scanning the input
// in order, a member joins the group's back, and each smaller value met
// once the group has a member moves the group's front member to its back.
// The number of smaller values met between two members comes from a
// Fenwick tree over the value ranks; the rotations run on an implicit
// treap per group, so each costs O(log n).
#include "analysis/tri_nuag.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

// A forest of implicit treaps over the nodes 1..n (0 is the empty tree).
class Treaps {
public:
    explicit Treaps(int n) : l_(n + 1), r_(n + 1), size_(n + 1), prio_(n + 1), value_(n + 1) {}

    int make(int value)
    {
        const int t = ++used_;
        seed_ = seed_ * 6364136223846793005ULL + 1442695040888963407ULL;
        prio_[t] = static_cast<uint32_t>(seed_ >> 33);
        size_[t] = 1;
        value_[t] = value;
        return t;
    }
    int merge(int a, int b)
    {
        if (!a || !b)
            return a ? a : b;
        if (prio_[a] > prio_[b]) {
            r_[a] = merge(r_[a], b);
            pull(a);
            return a;
        }
        l_[b] = merge(a, l_[b]);
        pull(b);
        return b;
    }
    // The first k nodes of t into *a, the rest into *b.
    void split(int t, int k, int *a, int *b)
    {
        if (!t) {
            *a = *b = 0;
            return;
        }
        if (size_[l_[t]] < k) {
            split(r_[t], k - size_[l_[t]] - 1, &r_[t], b);
            pull(t);
            *a = t;
        } else {
            split(l_[t], k, a, &l_[t]);
            pull(t);
            *b = t;
        }
    }
    int size(int t) const { return size_[t]; }
    // Moves the first k % size nodes to the back.
    int rotate(int t, int64_t k)
    {
        if (!t || k <= 0)
            return t;
        k %= size_[t];
        if (k == 0)
            return t;
        int a, b;
        split(t, static_cast<int>(k), &a, &b);
        return merge(b, a);
    }
    // Appends the values of t in order (iteratively: the depth is random).
    void walk(int t, std::vector<int> &out) const
    {
        std::vector<int> stack;
        while (t || !stack.empty()) {
            while (t) {
                stack.push_back(t);
                t = l_[t];
            }
            t = stack.back();
            stack.pop_back();
            out.push_back(value_[t]);
            t = r_[t];
        }
    }

private:
    void pull(int t) { size_[t] = 1 + size_[l_[t]] + size_[r_[t]]; }
    std::vector<int> l_, r_, size_;
    std::vector<uint32_t> prio_;
    std::vector<int> value_;
    int used_ = 0;
    uint64_t seed_ = 0x9E3779B97F4A7C15ULL;
};

}  // namespace

void tri_nuag(const float *values, int *order, int n)
{
    if (n <= 0)
        return;
    // Ranks: equal values share one, NaN above every number.
    auto less = [values](int a, int b) {
        const float x = values[a], y = values[b];
        if (std::isnan(x))
            return false;
        return std::isnan(y) || x < y;
    };
    std::vector<int> byvalue(static_cast<size_t>(n));
    std::iota(byvalue.begin(), byvalue.end(), 0);
    std::stable_sort(byvalue.begin(), byvalue.end(), less);
    std::vector<int> rank(static_cast<size_t>(n));
    std::vector<int64_t> below;   // values below each rank
    int ranks = 0;
    for (int k = 0; k < n; ++k) {
        if (k == 0 || less(byvalue[k - 1], byvalue[k])) {
            below.push_back(k);
            ++ranks;
        }
        rank[byvalue[k]] = ranks - 1;
    }

    std::vector<int64_t> fenwick(static_cast<size_t>(ranks) + 1, 0);
    auto smaller_seen = [&fenwick](int r) {
        int64_t s = 0;
        for (int i = r; i > 0; i -= i & -i)
            s += fenwick[i];
        return s;
    };
    auto add = [&fenwick, ranks](int r) {
        for (int i = r + 1; i <= ranks; i += i & -i)
            ++fenwick[i];
    };

    Treaps treaps(n);
    std::vector<int> root(static_cast<size_t>(ranks), 0);
    std::vector<int64_t> last(static_cast<size_t>(ranks), 0);
    for (int i = 0; i < n; ++i) {
        const int r = rank[i];
        const int64_t seen = smaller_seen(r);
        int &t = root[r];
        t = treaps.rotate(t, seen - last[r]);
        t = treaps.merge(t, treaps.make(i));
        last[r] = seen;
        add(r);
    }
    std::vector<int> out;
    out.reserve(static_cast<size_t>(n));
    for (int r = 0; r < ranks; ++r) {
        const int t = treaps.rotate(root[r], below[r] - last[r]);
        treaps.walk(t, out);
    }
    std::copy(out.begin(), out.end(), order);
}
