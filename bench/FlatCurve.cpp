// The flat baseline of the curve model's arithmetic.

#include "bench/FlatCurve.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace {

// The most points a curve may have, as in the curve model: a step past it is not taken.
constexpr std::size_t MAX_POINTS = CubicBspline::MAX_CONTROLS;

} // namespace

FlatPoints Flatten(const CubicBspline& curve) {
    FlatPoints flat(2 * static_cast<std::size_t>(curve.Num_Controls()));
    for (std::uint16_t i = 0; i < curve.Num_Controls(); ++i)
        curve.C(i, &flat[2 * static_cast<std::size_t>(i)]);
    return flat;
}

FlatPoints Flat_Refine(const FlatPoints& p) {
    const std::size_t n = p.size() / 2;
    // n points give m = 2n - 3; for example 4 give 5.
    const std::size_t m = 2 * n - 3;
    FlatPoints out(2 * m);
    // Step s writes new point 2s, the midpoint of old points s and s + 1, and new point 2s + 1,
    // old point s + 1 weighted 6/8 with 1/8 of each neighbour; m is odd, so the last step, s = n -
    // 2, has no third old point and writes only the midpoint.
    for (std::size_t s = 0; 2 * s < m; ++s) {
        const float* const q = &p[2 * s]; // q[0..5]: three points
        out[4 * s] = (q[0] + q[2]) * 0.5f;
        out[4 * s + 1] = (q[1] + q[3]) * 0.5f;
        if (2 * s + 1 < m) {
            out[4 * s + 2] = (6.0f * q[2] + q[0] + q[4]) * 0.125f;
            out[4 * s + 3] = (6.0f * q[3] + q[1] + q[5]) * 0.125f;
        }
    }
    return out;
}

bool Flat_Within_Tolerance(const FlatPoints& p, float tol) {
    const float tol2 = tol * tol;
    const std::size_t n = p.size() / 2;
    // Point s + 1 is tested against the line through points s and s + 2; neighbours that coincide
    // (len2 zero) give no line and are passed over.
    for (std::size_t s = 0; s + 2 < n; ++s) {
        const float* const q = &p[2 * s];
        const float vx = q[2] - q[0];
        const float vy = q[3] - q[1];
        const float wx = q[4] - q[0];
        const float wy = q[5] - q[1];
        float dot = 0.0f;
        dot = dot + vx * wx;
        dot = dot + vy * wy;
        float len2 = 0.0f;
        len2 = len2 + wx * wx;
        len2 = len2 + wy * wy;
        if (len2 == 0.0f)
            continue;
        const float dx = q[2] - (dot * wx / len2 + q[0]);
        const float dy = q[3] - (dot * wy / len2 + q[1]);
        float dist2 = 0.0f;
        dist2 = dist2 + dx * dx;
        dist2 = dist2 + dy * dy;
        if (dist2 > tol2)
            return false;
    }
    return true;
}

FlatPoints Flat_Refine_Tolerance(const FlatPoints& p, float tol) {
    FlatPoints out = Flat_Refine(p);
    // m points, 2m values, refine to 2m - 3 points: the next count is the values' count less 3.
    while (!Flat_Within_Tolerance(out, tol) && out.size() - 3 <= MAX_POINTS)
        out = Flat_Refine(out);
    // Returned as it stands, within tol or not, once the next step would pass MAX_POINTS: 32769
    // points may step to 65535, 32770 may not.
    return out;
}

void Flat_Evaluate(const FlatPoints& p, float t, float out[2]) {
    const int i = static_cast<int>(std::floor(t));
    // Segment i uses points i to i + 3, so t runs over [0, n - 3): with 4 points, only [0, 1).
    if (t < 0.0f || i > static_cast<int>(p.size() / 2) - 4)
        throw std::out_of_range("parameter out of range");
    const float u = t - static_cast<float>(i);
    const float u2 = u * u;
    const float u3 = u * u2;
    // The uniform cubic B-spline weights times 6, divided out at the end; at u = 0 they are 1, 4,
    // 1, 0.
    const float w[4] = {-u3 + 3.0f * u2 - 3.0f * u + 1.0f, 3.0f * u3 - 6.0f * u2 + 4.0f,
                        -3.0f * u3 + 3.0f * u2 + 3.0f * u + 1.0f, u3};
    const float* const q = &p[2 * static_cast<std::size_t>(i)];
    float x = 0.0f;
    float y = 0.0f;
    for (int k = 0; k < 4; ++k) {
        x = x + w[k] * q[2 * k];
        y = y + w[k] * q[2 * k + 1];
    }
    out[0] = x / 6.0f;
    out[1] = y / 6.0f;
}
