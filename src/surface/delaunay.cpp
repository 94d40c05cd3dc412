// Delaunay triangulation of scattered points through CGAL: the one file
// that includes the geometry library. The input indices are put in the
// library's spatial order (a shuffle from a fixed seed, then a multiscale
// Hilbert sort, so the order depends only on the points) and inserted one
// by one with the last vertex as hint; each vertex carries its input index.
// A point equal to one already inserted lands on that vertex, which keeps
// the lower index. The finite faces are then numbered in the order the
// triangulation holds them and read out in one pass.
#include "surface/triangulate.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/spatial_sort.h>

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

// Input index -> point, read from the caller's float arrays, so sorting
// moves 4-byte indices and no copy of the points is made.
struct InputPoints {
    using key_type = int32_t;
    using value_type = Point;
    using reference = Point;
    using category = boost::readable_property_map_tag;
    const float *x, *y;
    friend Point get(const InputPoints &m, int32_t i)
    {
        return Point(static_cast<double>(m.x[i]), static_cast<double>(m.y[i]));
    }
};

int build(const float *x, const float *y, int n, Triangulation &out)
{
    // Non-finite coordinates would break the predicates: such points are
    // left out.
    std::vector<int32_t> order;
    order.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        if (std::isfinite(x[i]) && std::isfinite(y[i]))
            order.push_back(i);
    if (order.size() < 3)
        return 0;
    const InputPoints points{x, y};
    CGAL::spatial_sort(order.begin(), order.end(), CGAL::Spatial_sort_traits_adapter_2<Kernel, InputPoints>(points));

    Delaunay dt;
    Delaunay::Face_handle hint;
    for (int32_t i : order) {
        const auto before = dt.number_of_vertices();
        Delaunay::Vertex_handle v = dt.insert(get(points, i), hint);
        if (dt.number_of_vertices() != before)
            v->info() = i;
        else
            v->info() = std::min(v->info(), i);
        hint = v->face();
    }
    if (dt.dimension() < 2)
        return 0;
    std::vector<int32_t>().swap(order);

    // Infinite faces take -1, which is what a hull edge's neighbour reads.
    int32_t count = 0;
    for (auto f = dt.all_faces_begin(); f != dt.all_faces_end(); ++f)
        f->info() = dt.is_infinite(f) ? -1 : count++;
    out.count = count;
    out.triangles.resize(3 * static_cast<size_t>(count));
    out.neighbours.resize(3 * static_cast<size_t>(count));
    int32_t *tri = out.triangles.data(), *nb = out.neighbours.data();
    for (auto f = dt.all_faces_begin(); f != dt.all_faces_end(); ++f) {
        if (f->info() < 0)
            continue;
        for (int j = 0; j < 3; ++j) {
            *tri++ = f->vertex(j)->info();
            *nb++ = f->neighbor(j)->info();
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
