// A regular grid over the unit square split into counter-clockwise
// triangles, with the neighbour table the surfaces keep (the neighbour
// across the edge from vertex k to vertex k + 1 is entry (k + 2) mod 3, -1
// on the hull), held in a SurfaceMapping whose arrays this object owns.
#pragma once

#include "draw/graph.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace ardeno_test {

struct TriangulatedGrid {
    std::vector<float> x, y, z;
    std::vector<int32_t> tri, nb;
    SurfaceMapping map{};

    template <class F>
    TriangulatedGrid(int nx, int ny, F f)
    {
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                x.push_back(static_cast<float>(i) / static_cast<float>(nx - 1));
                y.push_back(static_cast<float>(j) / static_cast<float>(ny - 1));
                z.push_back(f(x.back(), y.back()));
            }
        for (int j = 0; j + 1 < ny; ++j)
            for (int i = 0; i + 1 < nx; ++i) {
                const int a = j * nx + i, b = a + 1, c = a + nx + 1, d = a + nx;
                tri.insert(tri.end(), {a, b, c, a, c, d});
            }
        const int T = static_cast<int>(tri.size() / 3);
        nb.assign(tri.size(), -1);
        std::map<std::pair<int, int>, int> edge;   // (from, to) -> triangle * 3 + entry
        for (int t = 0; t < T; ++t)
            for (int k = 0; k < 3; ++k)
                edge[{tri[3 * t + (k + 1) % 3], tri[3 * t + (k + 2) % 3]}] = 3 * t + k;
        for (int t = 0; t < T; ++t)
            for (int k = 0; k < 3; ++k) {
                auto it = edge.find({tri[3 * t + (k + 2) % 3], tri[3 * t + (k + 1) % 3]});
                if (it != edge.end())
                    nb[3 * t + k] = it->second / 3;
            }
        map.columns = nx;
        map.rows = ny;
        map.triangle_count = T;
        map.point_count = nx * ny;
        map.x = x.data();
        map.y = y.data();
        map.z = z.data();
        map.triangles = tri.data();
        map.neighbours = nb.data();
        map.regdist = 1.0f;
        map.edge_scale = 1.0f;
    }
    ~TriangulatedGrid()
    {
        std::free(map.valid);
        std::free(map.outline_x);
        std::free(map.outline_y);
    }
    TriangulatedGrid(const TriangulatedGrid &) = delete;
    TriangulatedGrid &operator=(const TriangulatedGrid &) = delete;
};

}  // namespace ardeno_test
