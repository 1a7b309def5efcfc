// Evaluates a cubic B-spline with the installed curve library and prints points of it.
#include <cstdio>

#include "curve/CubicBspline.h"

int main() {
    CubicBspline curve(2, false); // two coordinates per point, open
    const float points[][2] = {{200, 150}, {200, 450}, {600, 150}, {600, 450}};
    for (const auto& p : points)
        curve.Append_Control(p);

    float out[2];
    const float parameters[] = {0.0f, 0.25f, 0.5f, 0.75f}; // 4 points, open: 0 <= t < 1
    for (const float t : parameters) {
        curve.EvaluatePoint(t, out);
        std::printf("t = %.2f: (%.3f, %.3f)\n", t, out[0], out[1]);
    }
    try {
        curve.EvaluatePoint(1.0f, out);
    } catch (GenericException* e) { // the catcher owns the error object
        std::printf("t = 1.00: %s\n", e->message);
        delete e;
    }

    CubicBspline fine(2, false);
    curve.Refine(&fine); // the same curve through 2n - 3 points
    fine.EvaluatePoint(1.0f, out);
    std::printf("refined: %d points, t = 1.00: (%.3f, %.3f)\n", fine.Num_Controls(), out[0],
                out[1]);
    return 0;
}
