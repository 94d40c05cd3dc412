// Delaunay triangulation of scattered points through CGAL: the one file
// that includes the geometry library. Points are inserted in Hilbert order
// with the last vertex as hint, a deterministic order (the library's own
// range insertion shuffles with a clock-seeded generator), then the finite
// faces are numbered in the order the triangulation holds them.
#include "surface/triangulate.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/hilbert_sort.h>
#include <CGAL/property_map.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Triangulation_vertex_base_with_info_2<int32_t, Kernel>;
using Fb = CGAL::Triangulation_face_base_with_info_2<int32_t, Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel, Tds>;
using Point = Kernel::Point_2;

int build(const float *x, const float *y, int n, Triangulation &out)
{
    // Distinct points, the lowest index of each kept.
    // Non-finite coordinates would break the predicates: such points are
    // left out like duplicates.
    std::vector<int32_t> order;
    order.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        if (std::isfinite(x[i]) && std::isfinite(y[i]))
            order.push_back(i);
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        if (x[a] != x[b]) return x[a] < x[b];
        if (y[a] != y[b]) return y[a] < y[b];
        return a < b;
    });
    std::vector<Point> points;
    std::vector<int32_t> index;
    points.reserve(order.size());
    index.reserve(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const int32_t i = order[k];
        if (k > 0 && x[i] == x[order[k - 1]] && y[i] == y[order[k - 1]])
            continue;
        points.emplace_back(static_cast<double>(x[i]), static_cast<double>(y[i]));
        index.push_back(i);
    }
    if (points.size() < 3)
        return 0;

    std::vector<std::size_t> hilbert(points.size());
    for (size_t k = 0; k < hilbert.size(); ++k)
        hilbert[k] = k;
    using Traits = CGAL::Spatial_sort_traits_adapter_2<Kernel, CGAL::Pointer_property_map<Point>::type>;
    CGAL::hilbert_sort(hilbert.begin(), hilbert.end(), Traits(CGAL::make_property_map(points)),
                       CGAL::Hilbert_sort_median_policy());

    Delaunay dt;
    Delaunay::Face_handle hint;
    for (std::size_t k : hilbert) {
        Delaunay::Vertex_handle v = dt.insert(points[k], hint);
        v->info() = index[k];
        hint = v->face();
    }
    if (dt.dimension() < 2)
        return 0;

    int32_t count = 0;
    for (auto f = dt.finite_faces_begin(); f != dt.finite_faces_end(); ++f)
        f->info() = count++;
    out.count = count;
    out.triangles.resize(3 * static_cast<size_t>(count));
    out.neighbours.resize(3 * static_cast<size_t>(count));
    size_t at = 0;
    for (auto f = dt.finite_faces_begin(); f != dt.finite_faces_end(); ++f, at += 3) {
        for (int j = 0; j < 3; ++j) {
            out.triangles[at + static_cast<size_t>(j)] = f->vertex(j)->info();
            Delaunay::Face_handle nb = f->neighbor(j);
            out.neighbours[at + static_cast<size_t>(j)] = dt.is_infinite(nb) ? -1 : nb->info();
        }
    }
    return 1;
}

}  // namespace

int triangulate(const float *x, const float *y, int n, Triangulation &out)
{
    out = Triangulation{};
    if (!x || !y || n < 3)
        return 0;
    try {
        if (build(x, y, n, out))
            return 1;
    } catch (const std::bad_alloc &) {
    }
    out = Triangulation{};
    return 0;
}
