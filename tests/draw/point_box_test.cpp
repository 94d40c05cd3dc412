// The box passes over whole curves give, bit for bit, what a loop taking
// one point after another gives: the sign of a zero kept, NaN and infinite
// values, missing coordinates, lengths that are not whole fours, and a box
// that starts on a zero or on NaN; every point or every second one.
#include <gtest/gtest.h>

#include "draw/point_box.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr float kMissing = -8421.0f;
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

void by_coordinates(const std::vector<float> &X, const std::vector<float> &Y, float b[4], int stride)
{
    for (size_t i = 0; i < X.size(); i += stride) {
        if (X[i] != kMissing) {
            if (X[i] < b[0]) b[0] = X[i];
            if (X[i] > b[2]) b[2] = X[i];
        }
        if (Y[i] != kMissing) {
            if (Y[i] < b[1]) b[1] = Y[i];
            if (Y[i] > b[3]) b[3] = Y[i];
        }
    }
}

void by_finite_points(const std::vector<float> &X, const std::vector<float> &Y, float b[4], int stride)
{
    for (size_t i = 0; i < X.size(); i += stride) {
        if ((X[i] == kMissing && Y[i] == kMissing) || !std::isfinite(X[i]) || !std::isfinite(Y[i])) continue;
        if (X[i] < b[0]) b[0] = X[i];
        if (X[i] > b[2]) b[2] = X[i];
        if (Y[i] < b[1]) b[1] = Y[i];
        if (Y[i] > b[3]) b[3] = Y[i];
    }
}

void by_points(const std::vector<float> &X, const std::vector<float> &Y, float b[4], int stride)
{
    for (size_t i = 0; i < X.size(); i += stride) {
        if (X[i] == kMissing && Y[i] == kMissing) continue;
        if (X[i] < b[0]) b[0] = X[i];
        if (X[i] > b[2]) b[2] = X[i];
        if (Y[i] < b[1]) b[1] = Y[i];
        if (Y[i] > b[3]) b[3] = Y[i];
    }
}

uint32_t bits(float v)
{
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return std::isnan(v) ? 0x7fc00000u : u;
}

}  // namespace

TEST(PointBox, EqualsTheOneByOneLoopBitForBit)
{
    // Values drawn from a pool where zeros of both signs, NaN, infinities and
    // ordinary values meet in every order.
    const float pool[] = {0.0f, -0.0f, 1.5f, -2.25f, kMissing, kNaN, kInf, -kInf, 3e38f, -3e38f, 7.0f, -0.0f};
    const int poolSize = sizeof pool / sizeof pool[0];
    const float starts[][4] = {
        {3.4e38f, 3.4e38f, -3.4e38f, -3.4e38f},
        {0.0f, -0.0f, -0.0f, 0.0f},
        {kNaN, 1.0f, kNaN, -1.0f},
    };
    uint32_t seed = 7;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 3000; ++round) {
        const size_t n = next() % 19;
        std::vector<float> X(n), Y(n);
        // Some rounds only mix zeros with positive or negative values, so
        // that the box ends on a zero.
        const int kind = round % 3;
        for (size_t i = 0; i < n; ++i) {
            float x = pool[next() % poolSize], y = pool[next() % poolSize];
            if (kind == 1) x = std::fabs(x) < 8 ? std::fabs(x) * (next() % 2 ? 1 : 0) : 0.0f;
            if (kind == 2) y = next() % 3 ? (next() % 2 ? -0.0f : 0.0f) : -1.0f;
            X[i] = x;
            Y[i] = y;
        }
        for (const auto &start : starts)
        for (int stride : {1, 2}) {
            float want[4], got[4];
            std::memcpy(want, start, sizeof want);
            std::memcpy(got, start, sizeof got);
            by_coordinates(X, Y, want, stride);
            widen_box_by_coordinates(X.data(), Y.data(), static_cast<long>(n), got, stride);
            for (int k = 0; k < 4; ++k) ASSERT_EQ(bits(got[k]), bits(want[k])) << "coordinates, round " << round << " k " << k;

            std::memcpy(want, start, sizeof want);
            std::memcpy(got, start, sizeof got);
            by_finite_points(X, Y, want, stride);
            widen_box_by_finite_points(X.data(), Y.data(), static_cast<long>(n), got, stride);
            for (int k = 0; k < 4; ++k) ASSERT_EQ(bits(got[k]), bits(want[k])) << "finite points, round " << round << " k " << k;

            std::memcpy(want, start, sizeof want);
            std::memcpy(got, start, sizeof got);
            by_points(X, Y, want, stride);
            widen_box_by_points(X.data(), Y.data(), static_cast<long>(n), got, stride);
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(bits(got[k]), bits(want[k])) << "points, round " << round << " k " << k;
        }
    }
}
