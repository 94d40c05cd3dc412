// Regular and Delaunay triangulations: the numbering of a small grid, the
// invariants over grid sizes, and the Delaunay contract on random points,
// grid points, duplicates and degenerate inputs.
#include "surface_fixture.h"
#include "surface/triangulate.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

using namespace surface_test;

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;

// Twice the signed area of triangle a b c, positive when the corners run counter-clockwise. The
// coordinates are widened to double before the subtraction, so close points keep their digits.
// With a = (0, 1), b = (0, 0) and c = (0.5, 1) it gives 0 * 0 - (-1) * 0.5 = 0.5.
double orient(const float *x, const float *y, int a, int b, int c)
{
    return (static_cast<double>(x[b]) - x[a]) * (static_cast<double>(y[c]) - y[a]) -
           (static_cast<double>(y[b]) - y[a]) * (static_cast<double>(x[c]) - x[a]);
}

// Neighbour j of t lies across the edge opposite vertex j and names t back
// across the same two vertices.
void expect_symmetric(const int32_t *tri, const int32_t *nb, int count)
{
    for (int t = 0; t < count; ++t) {
        for (int j = 0; j < 3; ++j) {
            const int n = nb[3 * t + j];
            // A negative entry marks an edge with no triangle behind it, so there is nothing to
            // check.
            if (n < 0) continue;
            // An index past the end would make the search below read outside nb, so the helper
            // returns at this failure.
            ASSERT_LT(n, count);
            int back = -1;
            for (int i = 0; i < 3; ++i)
                if (nb[3 * n + i] == t) back = i;
            ASSERT_GE(back, 0) << "triangle " << t << " neighbour " << n;
            // Sets, because the two triangles run along their common edge in opposite directions.
            // In the 3 x 2 grid triangle 0 is {0, 3, 1} and its neighbour 1 is {4, 1, 3}: opposite
            // their first corners lie 3 1 and 1 3, the same edge.
            std::set<int> e1{tri[3 * t + (j + 1) % 3], tri[3 * t + (j + 2) % 3]};
            std::set<int> e2{tri[3 * n + (back + 1) % 3], tri[3 * n + (back + 2) % 3]};
            EXPECT_EQ(e1, e2);
        }
    }
}

struct Arrays {
    std::vector<int32_t> tri, nb;
};

// The set's triangles and neighbours as every user reads them.
Arrays read_arrays(const SurfaceData &t)
{
    Arrays a;
    const SetTriangles read(t);
    for (int32_t k = 0; k < read.count(); ++k) {
        int32_t v[3];
        read.vertices(k, v);
        for (int j = 0; j < 3; ++j) {
            // The reader offers a triangle's corners together or one at a time; both must agree
            // before the values are used as the result.
            EXPECT_EQ(read.vertex(k, j), v[j]);
            a.tri.push_back(v[j]);
            a.nb.push_back(read.neighbour(k, j));
        }
    }
    return a;
}

// The regular split as it was stored, cell by cell from the bottom line.
Arrays stored_split(int64_t nx, int64_t ny)
{
    Arrays a;
    for (int64_t j = 0; j < ny - 1; ++j) {
        const int64_t r = ny - 2 - j;
        for (int64_t i = 0; i < nx - 1; ++i) {
            // p is the cell's upper left point and p + nx the one below it. The diagonal joins p +
            // nx and p + 1. In a 3 x 3 grid j = 0, i = 1 gives c = 1, r = 1, p = 4 and the
            // triangles {4, 7, 5} and {8, 5, 7}.
            const int64_t c = j * (nx - 1) + i, p = r * nx + i;
            for (int64_t v : {p, p + nx, p + 1, p + nx + 1, p + 1, p + nx})
                a.tri.push_back(static_cast<int32_t>(v));
            // Entry k lies opposite corner k. The upper triangle 2c meets its partner, the cell
            // above and the cell to the left; the lower triangle 2c + 1 meets its partner, the
            // cell below and the cell to the right. -1 stands at the grid's border. For c = 1 of
            // the 3 x 3 grid this gives 3, 7, 1 and 2, -1, -1.
            for (int64_t n : {2 * c + 1, j < ny - 2 ? 2 * c + 2 * nx - 1 : -1, i >= 1 ? 2 * c - 1 : -1, 2 * c,
                              j >= 1 ? 2 * c + 2 - 2 * nx : -1, i < nx - 2 ? 2 * c + 2 : -1})
                a.nb.push_back(static_cast<int32_t>(n));
        }
    }
    return a;
}

}  // namespace

TEST(RegularTriangulation, ReadFromTheIndexWithoutArrays)
{
    // A complete grid keeps no triangle or neighbour array (2 x 24 MB at
    // 1000 x 1000), and what the readers and the copy give is the split as
    // it was stored.
    const int sizes[][2] = {{2, 2}, {3, 2}, {2, 5}, {7, 4}, {13, 9}, {301, 3}, {3, 301}};
    for (const auto &sz : sizes) {
        SCOPED_TRACE(testing::Message() << sz[0] << " x " << sz[1]);
        ASSERT_EQ(grid_set(sz[0], sz[1], [](double x, double y) { return x - y; }), 1);
        const SurfaceData &t = Tria[setpointer];
        EXPECT_EQ(t.triangles, nullptr);
        EXPECT_EQ(t.neighbours, nullptr);
        const Arrays want = stored_split(sz[0], sz[1]);
        ASSERT_EQ(t.triangle_count, static_cast<int32_t>(want.tri.size() / 3));
        const Arrays got = read_arrays(t);
        EXPECT_EQ(got.tri, want.tri);
        EXPECT_EQ(got.nb, want.nb);
        int32_t *tri = nullptr, *nb = nullptr;
        // The copy allocates both arrays and the caller owns them, so they are freed at the end of
        // each round.
        ASSERT_TRUE(Ard_copy_triangles(t, &tri, &nb));
        EXPECT_EQ(std::vector<int32_t>(tri, tri + want.tri.size()), want.tri);
        EXPECT_EQ(std::vector<int32_t>(nb, nb + want.nb.size()), want.nb);
        std::free(tri);
        std::free(nb);
    }
    // A Delaunay set is read from its arrays.
    reset_sets();
    setpointer = get_contfree();
    auto *g = static_cast<float *>(std::malloc(9 * sizeof(float)));
    // Only the middle node carries the undefined value, which makes the grid incomplete and forces
    // a set with stored arrays.
    for (int k = 0; k < 9; ++k) g[k] = k == 4 ? -8421.0f : static_cast<float>(k);
    ASSERT_EQ(read_cont_from_net(g, 3, 3, -8421.0f, 0, 1, 0, 1), 1);
    const SurfaceData &t = Tria[setpointer];
    ASSERT_NE(t.triangles, nullptr);
    const Arrays got = read_arrays(t);
    EXPECT_EQ(got.tri, std::vector<int32_t>(t.triangles, t.triangles + 3 * t.triangle_count));
    EXPECT_EQ(got.nb, std::vector<int32_t>(t.neighbours, t.neighbours + 3 * t.triangle_count));
}

TEST(RegularTriangulation, CellOfLargeGridsAtLineEnds)
{
    // The cell's line is found by a product with 1 / (columns - 1): it
    // must equal the integer quotient at every line end, up to the
    // largest triangle count held (2^31 / 3).
    struct Case {
        int64_t columns, lines;
    };
    // The last two cases reach the limit from both sides: one line of 357913941 cells, and as many
    // lines of one cell. Each has 715827882 triangles, whose 3 entries apiece still count within
    // int32.
    const Case cases[] = {{2, 3}, {3, 1000}, {1001, 1001}, {46342, 7700}, {65537, 5461}, {1000001, 357},
                          {357913942, 2}, {2, 357913942}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.columns << " x " << k.lines);
        const RegularSplit split(k.columns, k.lines);
        const int64_t w = k.columns - 1, cells = w * (k.lines - 1);
        ASSERT_LE(2 * cells, INT32_MAX / 3 + 1);
        const int64_t ends[] = {0, 1, 2, k.lines / 3, k.lines / 2, k.lines - 3, k.lines - 2};
        for (int64_t line : ends) {
            if (line < 0 || line > k.lines - 2) continue;
            for (int64_t c : {line * w - 1, line * w, line * w + 1, line * w + w - 1}) {
                if (c < 0 || c >= cells) continue;
                // -1 is no valid result, so an output that cell() leaves unset fails the
                // comparison.
                int64_t j = -1, i = -1;
                split.cell(c, j, i);
                EXPECT_EQ(j, c / w) << "cell " << c;
                EXPECT_EQ(i, c % w) << "cell " << c;
            }
        }
    }
}

TEST(RegularTriangulation, ThreeByTwo)
{
    ASSERT_EQ(grid_set(3, 2, [](double x, double) { return x; }), 1);
    const SurfaceData &t = Tria[setpointer];
    ASSERT_EQ(t.triangle_count, 4);
    const Arrays a = read_arrays(t);
    const std::vector<int> tri(a.tri.begin(), a.tri.end()), nb(a.nb.begin(), a.nb.end());
    // Points 0 1 2 form the top line and 3 4 5 the bottom one; each pair of triples is one cell.
    EXPECT_EQ(tri, (std::vector<int>{0, 3, 1, 4, 1, 3, 1, 4, 2, 5, 2, 4}));
    // Triangle 1 is {4, 1, 3}: opposite 4 lies triangle 0, opposite 1 the lower border, and
    // opposite 3 triangle 2 of the next cell.
    EXPECT_EQ(nb, (std::vector<int>{1, -1, -1, 0, -1, 2, 3, -1, 1, 2, -1, -1}));
}

TEST(RegularTriangulation, EveryGridFromTwoToSix)
{
    for (int nx = 2; nx <= 6; ++nx) {
        for (int ny = 2; ny <= 6; ++ny) {
            SCOPED_TRACE(testing::Message() << nx << " x " << ny);
            ASSERT_EQ(grid_set(nx, ny, [](double x, double y) { return x * y; }), 1);
            const SurfaceData &t = Tria[setpointer];
            EXPECT_EQ(Gfx[setpointer].mode, 0);
            const int T = 2 * (nx - 1) * (ny - 1);
            ASSERT_EQ(t.triangle_count, T);
            const Arrays a = read_arrays(t);
            for (int k = 0; k < T; ++k)
                EXPECT_GT(orient(t.x, t.y, a.tri[3 * k], a.tri[3 * k + 1], a.tri[3 * k + 2]), 0) << "triangle " << k;
            expect_symmetric(a.tri.data(), a.nb.data(), T);
            // Four corners with the first repeated to close the ring, which runs clockwise from
            // (0, 0), against the sense of the triangles.
            ASSERT_EQ(t.outline_count, 5);
            const std::vector<float> ox(t.outline_x, t.outline_x + 5), oy(t.outline_y, t.outline_y + 5);
            EXPECT_EQ(ox, (std::vector<float>{0, 0, 1, 1, 0}));
            EXPECT_EQ(oy, (std::vector<float>{0, 1, 1, 0, 0}));
            ASSERT_NE(t.excluded, nullptr);
            // One bit per triangle, with room for at least one more: 8 triangles take (8 + 8) / 8
            // = 2 bytes. The unused bits must be zero too.
            const std::vector<uint8_t> mask(t.excluded, t.excluded + (T + 8) / 8);
            EXPECT_EQ(mask, std::vector<uint8_t>(static_cast<size_t>((T + 8) / 8), 0));
        }
    }
}

namespace {

// Checks the contract on points (x, y); distinct is the number of distinct
// points expected.
void check_delaunay(const std::vector<float> &x, const std::vector<float> &y, size_t distinct)
{
    Triangulation tr;
    ASSERT_EQ(triangulate(x.data(), y.data(), static_cast<int>(x.size()), tr), 1);
    const int T = tr.count;
    ASSERT_EQ(tr.triangles.size(), 3u * T);
    ASSERT_EQ(tr.neighbours.size(), 3u * T);
    std::set<int> used;
    int hull = 0;
    for (int k = 0; k < T; ++k) {
        const int a = tr.triangles[3 * k], b = tr.triangles[3 * k + 1], c = tr.triangles[3 * k + 2];
        EXPECT_GT(orient(x.data(), y.data(), a, b, c), 0) << "triangle " << k;
        used.insert({a, b, c});
        // Counts the border edges. On a closed convex border there are as many edges as points, so
        // the sum serves as h in the Euler check. The 9 x 12 lattice has 108 points and 38 on the
        // border: 216 - 2 - 38 = 176 triangles, two for each of its 88 cells.
        for (int j = 0; j < 3; ++j) hull += tr.neighbours[3 * k + j] < 0;
    }
    expect_symmetric(tr.triangles.data(), tr.neighbours.data(), T);
    // Every distinct point is used, by its lowest index.
    EXPECT_EQ(used.size(), distinct);
    for (int i : used)
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(x[j] == x[i] && y[j] == y[i]) << "point " << i << " repeats point " << j;
    // Euler: 2n - 2 - h triangles, h the points on the hull.
    EXPECT_EQ(T, static_cast<int>(2 * distinct) - 2 - hull);
    // Empty circumcircles, by the exact predicate.
    std::vector<K::Point_2> p;
    // Points that were left out are added as well, so that p keeps the indices of x and y; only
    // used ones reach the predicate.
    for (size_t i = 0; i < x.size(); ++i) p.emplace_back(x[i], y[i]);
    for (int k = 0; k < T; ++k) {
        const K::Point_2 &a = p[tr.triangles[3 * k]], &b = p[tr.triangles[3 * k + 1]], &c = p[tr.triangles[3 * k + 2]];
        // For counter-clockwise corners the positive side is the inside. A point on the circle
        // itself is allowed, since co-circular points have more than one valid triangulation.
        for (int i : used)
            ASSERT_NE(CGAL::side_of_oriented_circle(a, b, c, p[i]), CGAL::ON_POSITIVE_SIDE)
                << "point " << i << " inside the circle of triangle " << k;
    }
}

// The same seed repeats the same values, so x and y need different seeds; otherwise the points
// would all lie on the diagonal.
std::vector<float> uniform(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    std::vector<float> v(n);
    for (float &f : v) f = d(gen);
    return v;
}

}  // namespace

TEST(Delaunay, ContractOnRandomGridAndDuplicatePoints)
{
    {
        SCOPED_TRACE("random");
        check_delaunay(uniform(300, 1), uniform(300, 2), 300);
    }
    {
        SCOPED_TRACE("grid");   // co-circular everywhere
        std::vector<float> x, y;
        for (int r = 0; r < 12; ++r)
            for (int c = 0; c < 9; ++c) {
                x.push_back(c / 8.0f);
                y.push_back(r / 11.0f);
            }
        check_delaunay(x, y, x.size());
    }
    {
        SCOPED_TRACE("duplicates");
        std::vector<float> x = uniform(100, 3), y = uniform(100, 4);
        for (int i = 0; i < 60; ++i) {
            // 7 and 100 share no factor, so the 60 copies have 60 different sources, all among the
            // first 100 points.
            x.push_back(x[static_cast<size_t>(i * 7 % 100)]);
            y.push_back(y[static_cast<size_t>(i * 7 % 100)]);
        }
        // Index 150 copies point 50 (50 * 7 % 100). After the swap that point is first met at 5
        // and the old point 5 at its other copy, 115, so 5 and 115 must be used and 50 must not.
        std::swap(x[5], x[150]);   // a duplicate before its first copy
        std::swap(y[5], y[150]);
        check_delaunay(x, y, 100);
    }
    {
        SCOPED_TRACE("few points, many copies");   // copies met while the triangulation is still a point or a line
        const float px[] = {0.8f, 0.1f, 0.5f, 0.3f}, py[] = {0.2f, 0.1f, 0.9f, 0.4f};
        std::vector<float> x, y;
        for (int i = 0; i < 40; ++i) {
            // Steps of 3 modulo 4 visit the points as 0, 3, 2, 1, ten times over. Point 3 lies
            // inside the triangle of the others, so 2 * 4 - 2 - 3 = 3 triangles are expected.
            x.push_back(px[i * 3 % 4]);
            y.push_back(py[i * 3 % 4]);
        }
        check_delaunay(x, y, 4);
    }
    {
        SCOPED_TRACE("non-finite points left out");
        std::vector<float> x = uniform(50, 5), y = uniform(50, 6);
        x[0] = std::nanf("");
        y[7] = std::numeric_limits<float>::infinity();
        x[20] = -std::numeric_limits<float>::infinity();
        // One bad coordinate drops the whole point, and the three bad ones sit at different
        // indices: 50 - 3 = 47.
        check_delaunay(x, y, 47);
    }
}

TEST(Delaunay, DegenerateInputsGiveTheErrorResult)
{
    // The last two points are equal, so all four make three distinct points and one triangle.
    const float px[] = {0.1f, 0.5f, 0.9f, 0.9f}, py[] = {0.2f, 0.7f, 0.3f, 0.3f};
    Triangulation tr;
    for (int n = 0; n <= 2; ++n) {
        EXPECT_EQ(triangulate(px, py, n, tr), 0) << n << " points";
        EXPECT_EQ(tr.count, 0);
    }
    const float dx[] = {0.5f, 0.5f, 0.5f}, dy[] = {0.5f, 0.5f, 0.5f};
    EXPECT_EQ(triangulate(dx, dy, 3, tr), 0);
    std::vector<float> lx(1000), ly(1000);
    for (int i = 0; i < 1000; ++i) {
        lx[static_cast<size_t>(i)] = i / 999.0f;
        ly[static_cast<size_t>(i)] = 0.25f;
    }
    EXPECT_EQ(triangulate(lx.data(), ly.data(), 1000, tr), 0);
    EXPECT_EQ(tr.count, 0);
    EXPECT_TRUE(tr.triangles.empty());
    // The same object is used again after the failures, which must not affect a later success.
    EXPECT_EQ(triangulate(px, py, 4, tr), 1);
    EXPECT_EQ(tr.count, 1);
}

TEST(Delaunay, TwoProcessesAgree)
{
    // A lattice with jitter-free co-circular cells and random points.
    std::vector<float> x = uniform(500, 11), y = uniform(500, 12);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            x.push_back(c / 9.0f);
            y.push_back(r / 9.0f);
        }
    Triangulation mine;
    ASSERT_EQ(triangulate(x.data(), y.data(), static_cast<int>(x.size()), mine), 1);
    // Created before the fork so that both processes hold its ends.
    int fd[2];
    ASSERT_EQ(pipe(fd), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fd[0]);
        Triangulation other;
        triangulate(x.data(), y.data(), static_cast<int>(x.size()), other);
        // Triangles first, then neighbours; the parent joins its own arrays in the same order for
        // the comparison.
        std::vector<int32_t> all = other.triangles;
        all.insert(all.end(), other.neighbours.begin(), other.neighbours.end());
        const char *p = reinterpret_cast<const char *>(all.data());
        size_t left = all.size() * sizeof(int32_t);
        // A write to a pipe may take only part of the data. If it fails, the parent receives fewer
        // values and the comparison fails.
        while (left > 0) {
            const ssize_t w = write(fd[1], p, left);
            if (w <= 0) break;
            p += w;
            left -= static_cast<size_t>(w);
        }
        // Leaves without running the test framework's exit code or flushing output buffers
        // inherited from the parent.
        _exit(0);
    }
    // While the parent holds a write end, read would never report the end of the data and the loop
    // below would hang.
    close(fd[1]);
    std::vector<int32_t> theirs;
    int32_t buf[1024];
    ssize_t got;
    // Collected as bytes because a read may stop in the middle of an integer.
    std::string bytes;
    while ((got = read(fd[0], buf, sizeof buf)) > 0) bytes.append(reinterpret_cast<char *>(buf), static_cast<size_t>(got));
    close(fd[0]);
    int status = 0;
    // Waits only after the pipe is drained; a child blocked on a full pipe would never exit.
    waitpid(pid, &status, 0);
    theirs.resize(bytes.size() / sizeof(int32_t));
    std::memcpy(theirs.data(), bytes.data(), theirs.size() * sizeof(int32_t));
    std::vector<int32_t> all = mine.triangles;
    all.insert(all.end(), mine.neighbours.begin(), mine.neighbours.end());
    EXPECT_EQ(all, theirs);
}
