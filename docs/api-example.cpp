// The curve model in a few lines, as a whole program: the example of the API reference's start
// page (docs/api.md). It builds the editor's starting curve, evaluates it, refines it to the
// drawing tolerance and catches an error, printing each result.

#include <cstdio>

#include "curve/CubicBspline.h"

int main() {
    CubicBspline curve(2, false); // 2 coordinates per point, open
    const float points[4][2] = {{200, 150}, {200, 450}, {600, 150}, {600, 450}};
    for (const auto& p : points)
        curve.Append_Control(p);
    float out[2];
    curve.EvaluatePoint(0.5f, out); // an open curve of n points: 0 <= t < n - 3
    std::printf("point at 0.5: (%g, %g)\n", out[0], out[1]);
    curve.EvaluateDerivative(0.5f, out);
    std::printf("derivative at 0.5: (%g, %g)\n", out[0], out[1]);
    CubicBspline fine(2, false);
    curve.Refine_Tolerance(&fine, 0.5f); // every middle point within 0.5 of its chord
    std::printf("refined to 0.5: %d points\n", fine.Num_Controls());
    try {
        curve.C(7, out);
    } catch (GenericException* e) {
        std::printf("error: %s\n", e->message);
        delete e;
    }
    return 0;
}
