// Ordering of scattered values in the exchange sort's order, in O(n log n).
//
// The exchange sort puts the smallest remaining value at position i and
// moves the value it displaces to the position of the one it takes. Values
// already in order are never exchanged, and distinct values end in their
// one sorted order: only equal values out of order need more. Within one
// group of equal values the sort works out as a queue: scanning the input
// in order, a member joins the group's back, and each smaller value met
// once the group has a member moves the group's front member to its back.
// The number of smaller values met between two members comes from a
// Fenwick tree over the value ranks; the rotations of a short group run in
// its places of the result, those of a longer one on an implicit treap, so
// each costs O(log n) or a bounded few moves.
#include "analysis/tri_nuag.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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
    // Appends the values of t in order (iteratively: the depth is random);
    // stack is scratch.
    void walk(int t, int *&out, std::vector<int> &stack) const
    {
        stack.clear();
        while (t || !stack.empty()) {
            while (t) {
                stack.push_back(t);
                t = l_[t];
            }
            t = stack.back();
            stack.pop_back();
            *out++ = value_[t];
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

// A key per value whose unsigned order is the values' order: the two
// zeros alike, every NaN alike and above every number.
uint32_t sort_key(float x)
{
    if (std::isnan(x))
        return 0xFFFFFFFFu;
    if (x == 0)
        x = 0;
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return (b & 0x80000000u) ? ~b : (b | 0x80000000u);
}

// Sorts the (key << 32 | index) entries by key, stably: three passes of
// eleven bits over the key, least significant first.
void radix_sort(std::vector<uint64_t> &a)
{
    std::vector<uint64_t> b(a.size());
    std::vector<size_t> count(2048);
    for (int shift = 32; shift < 64; shift += 11) {
        std::fill(count.begin(), count.end(), 0);
        for (uint64_t e : a)
            ++count[(e >> shift) & 2047];
        // A pass where every entry has the same digit leaves them as they are.
        if (count[(a[0] >> shift) & 2047] == a.size())
            continue;
        size_t sum = 0;
        for (size_t &c : count) {
            const size_t k = c;
            c = sum;
            sum += k;
        }
        for (uint64_t e : a)
            b[count[(e >> shift) & 2047]++] = e;
        a.swap(b);
    }
}

}  // namespace

void tri_nuag(const float *values, int *order, int n)
{
    if (n <= 0)
        return;
    const size_t N = static_cast<size_t>(n);
    // In order already (equal values included): nothing is exchanged.
    bool in_order = true;
    for (size_t i = 1; i < N && in_order; ++i)
        in_order = sort_key(values[i]) >= sort_key(values[i - 1]);
    if (in_order) {
        std::iota(order, order + n, 0);
        return;
    }
    std::vector<uint64_t> entry(N);
    for (size_t i = 0; i < N; ++i)
        entry[i] = static_cast<uint64_t>(sort_key(values[i])) << 32 | i;
    radix_sort(entry);
    bool ties = false;
    for (size_t k = 1; k < N && !ties; ++k)
        ties = entry[k] >> 32 == entry[k - 1] >> 32;
    if (!ties) {
        for (size_t k = 0; k < N; ++k)
            order[k] = static_cast<int>(entry[k] & 0xFFFFFFFFu);
        return;
    }

    // Ranks: equal values share one; below[r] values lie below rank r,
    // which are the places before the rank's own in the order.
    std::vector<int> rank(N), below;
    for (size_t k = 0; k < N; ++k) {
        if (k == 0 || entry[k] >> 32 != entry[k - 1] >> 32)
            below.push_back(static_cast<int>(k));
        rank[entry[k] & 0xFFFFFFFFu] = static_cast<int>(below.size()) - 1;
    }
    const int ranks = static_cast<int>(below.size());
    below.push_back(n);
    std::vector<uint64_t>().swap(entry);
    auto members_of = [&below](int r) { return below[r + 1] - below[r]; };

    std::vector<int> fenwick(static_cast<size_t>(ranks) + 1, 0);
    auto smaller_seen = [&fenwick](int r) {
        int s = 0;
        for (int i = r; i > 0; i -= i & -i)
            s += fenwick[i];
        return s;
    };
    auto add = [&fenwick, ranks](int r) {
        for (int i = r + 1; i <= ranks; i += i & -i)
            ++fenwick[i];
    };

    // A rank of one member takes its place at once. The queue of a short
    // group runs in the group's own places of the order (the members so far
    // at its front, rotated in place); longer groups run on treaps.
    constexpr int kShortGroup = 16;
    int long_members = 0;
    for (int r = 0; r < ranks; ++r)
        if (members_of(r) > kShortGroup)
            long_members += members_of(r);
    Treaps treaps(long_members);
    std::vector<int> root(static_cast<size_t>(ranks), 0), joined(static_cast<size_t>(ranks), 0),
        last(static_cast<size_t>(ranks), 0);
    for (int i = 0; i < n; ++i) {
        const int r = rank[i], size = members_of(r);
        if (size == 1) {
            order[below[r]] = i;
        } else {
            const int seen = smaller_seen(r);
            if (size <= kShortGroup) {
                int *const q = order + below[r];
                const int c = joined[r]++;
                if (c > 0)
                    std::rotate(q, q + (seen - last[r]) % c, q + c);
                q[c] = i;
            } else {
                int &t = root[r];
                t = treaps.rotate(t, seen - last[r]);
                t = treaps.merge(t, treaps.make(i));
            }
            last[r] = seen;
        }
        add(r);
    }
    std::vector<int> stack;
    for (int r = 0; r < ranks; ++r) {
        const int size = members_of(r);
        if (size == 1)
            continue;
        int *q = order + below[r];
        if (size <= kShortGroup) {
            std::rotate(q, q + (below[r] - last[r]) % size, q + size);
        } else {
            const int t = treaps.rotate(root[r], below[r] - last[r]);
            treaps.walk(t, q, stack);
        }
    }
}
