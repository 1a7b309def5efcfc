// Benchmarks of the curve model's arithmetic: one subdivision step, the flatness test,
// refinement to the drawing tolerance, and the evaluation of every sample that drawing takes.

#include "bench/Bench.h"
#include "widget/DrawingCopy.h"

namespace {

using drawing::DrawingCopy;

void Refine(benchmark::State& state) {
    const CubicBspline edited = Edited_Curve(Count(state));
    CubicBspline target(2, false);
    for (auto _ : state) {
        edited.Refine(&target);
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(Count(state));
}

void Within_Tolerance(benchmark::State& state) {
    const CubicBspline drawn = Drawing_Copy(Edited_Curve(Count(state)));
    for (auto _ : state) {
        bool within = drawn.Within_Tolerance(TOLERANCE);
        benchmark::DoNotOptimize(within);
    }
    state.SetComplexityN(Count(state));
}

void Refine_Tolerance(benchmark::State& state) {
    const CubicBspline edited = Edited_Curve(Count(state));
    CubicBspline target(2, true);
    for (auto _ : state) {
        edited.Refine_Tolerance(&target, TOLERANCE);
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(Count(state));
}

// The samples that drawing takes, at the drawing copy's own sample parameters.
void Evaluate(benchmark::State& state) {
    const CubicBspline drawn = Drawing_Copy(Edited_Curve(Count(state)));
    const std::int32_t last = DrawingCopy::Last_Sample(drawn);
    float p[2];
    for (auto _ : state) {
        for (std::int32_t i = 0; i <= last; ++i) {
            drawn.EvaluatePoint(DrawingCopy::Sample(i), p);
            benchmark::DoNotOptimize(p);
        }
    }
    state.SetComplexityN(Count(state));
}

} // namespace

void Register_Curve_Benchmarks() {
    Register("Refine", Refine);
    Register("Within_Tolerance", Within_Tolerance);
    Register("Refine_Tolerance", Refine_Tolerance);
    Register("EvaluatePoint", Evaluate);
}
