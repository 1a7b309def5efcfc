// Benchmarks of the curve model's arithmetic, each beside its flat baseline: one subdivision
// step, the flatness test, refinement to the drawing tolerance, and the evaluation of every
// sample that drawing takes.

#include "bench/Bench.h"
#include "bench/FlatCurve.h"
#include "widget/DrawingCopy.h"

namespace {

using drawing::DrawingCopy;

void Refine_Model(benchmark::State& state) {
    const CubicBspline edited = Edited_Curve(Count(state));
    CubicBspline target(2, false);
    for (auto _ : state) {
        edited.Refine(&target);
        benchmark::ClobberMemory();
    }
}

void Refine_Flat(benchmark::State& state) {
    const FlatPoints edited = Flatten(Edited_Curve(Count(state)));
    for (auto _ : state) {
        FlatPoints refined = Flat_Refine(edited);
        benchmark::DoNotOptimize(refined.data());
    }
}

void Within_Tolerance_Model(benchmark::State& state) {
    const CubicBspline drawn = Drawing_Copy(Edited_Curve(Count(state)));
    for (auto _ : state) {
        bool within = drawn.Within_Tolerance(TOLERANCE);
        benchmark::DoNotOptimize(within);
    }
}

void Within_Tolerance_Flat(benchmark::State& state) {
    const FlatPoints drawn = Flatten(Drawing_Copy(Edited_Curve(Count(state))));
    for (auto _ : state) {
        bool within = Flat_Within_Tolerance(drawn, TOLERANCE);
        benchmark::DoNotOptimize(within);
    }
}

void Refine_Tolerance_Model(benchmark::State& state) {
    const CubicBspline edited = Edited_Curve(Count(state));
    CubicBspline target(2, true);
    for (auto _ : state) {
        edited.Refine_Tolerance(&target, TOLERANCE);
        benchmark::ClobberMemory();
    }
}

void Refine_Tolerance_Flat(benchmark::State& state) {
    const FlatPoints edited = Flatten(Edited_Curve(Count(state)));
    for (auto _ : state) {
        FlatPoints refined = Flat_Refine_Tolerance(edited, TOLERANCE);
        benchmark::DoNotOptimize(refined.data());
    }
}

// The samples that drawing takes, at the drawing copy's own sample parameters.
void Evaluate_Model(benchmark::State& state) {
    const CubicBspline drawn = Drawing_Copy(Edited_Curve(Count(state)));
    const std::int32_t last = DrawingCopy::Last_Sample(drawn);
    float p[2];
    for (auto _ : state) {
        for (std::int32_t i = 0; i <= last; ++i) {
            drawn.EvaluatePoint(DrawingCopy::Sample(i), p);
            benchmark::DoNotOptimize(p);
        }
    }
}

void Evaluate_Flat(benchmark::State& state) {
    const CubicBspline drawn = Drawing_Copy(Edited_Curve(Count(state)));
    const FlatPoints flat = Flatten(drawn);
    const std::int32_t last = DrawingCopy::Last_Sample(drawn);
    float p[2];
    for (auto _ : state) {
        for (std::int32_t i = 0; i <= last; ++i) {
            Flat_Evaluate(flat, DrawingCopy::Sample(i), p);
            benchmark::DoNotOptimize(p);
        }
    }
}

} // namespace

void Register_Curve_Benchmarks() {
    using namespace bench_name;
    Register(REFINE, MODEL, Refine_Model);
    Register(REFINE, FLAT, Refine_Flat);
    Register(WITHIN_TOLERANCE, MODEL, Within_Tolerance_Model);
    Register(WITHIN_TOLERANCE, FLAT, Within_Tolerance_Flat);
    Register(REFINE_TOLERANCE, MODEL, Refine_Tolerance_Model);
    Register(REFINE_TOLERANCE, FLAT, Refine_Tolerance_Flat);
    Register(EVALUATE, MODEL, Evaluate_Model);
    Register(EVALUATE, FLAT, Evaluate_Flat);
}
