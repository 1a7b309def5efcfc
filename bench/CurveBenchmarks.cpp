// Benchmarks of the curve model's arithmetic: one subdivision step, the flatness test,
// refinement to the drawing tolerance, and the evaluation of every sample that drawing takes;
// and the ways a host builds a large curve: point by point, from arrays of points in one go,
// or as a copy.

#include <cstdint>
#include <vector>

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

// The points of the curve of `count` points that the build benchmarks make, and the pointers
// to them that the curve model takes.
struct Source_Points {
    std::vector<float> values;
    std::vector<const float*> pointers;

    explicit Source_Points(int count) : values(2 * static_cast<std::size_t>(count)) {
        const CubicBspline curve = Edited_Curve(count);
        for (int i = 0; i < count; ++i) {
            float* const p = &values[2 * static_cast<std::size_t>(i)];
            curve.C(static_cast<std::uint16_t>(i), p);
            pointers.push_back(p);
        }
    }
};

// Append_Control point by point, which grows the array of point pointers a slot at a time.
void Build_Appending(benchmark::State& state) {
    const Source_Points source(Count(state));
    for (auto _ : state) {
        CubicBspline curve(2, false);
        for (const float* const p : source.pointers)
            curve.Append_Control(p);
        benchmark::DoNotOptimize(curve.Num_Controls());
    }
    state.SetComplexityN(Count(state));
}

// The constructor that copies an array of points in one go.
void Build_From_Arrays(benchmark::State& state) {
    const Source_Points source(Count(state));
    for (auto _ : state) {
        const CubicBspline curve(2, static_cast<std::uint16_t>(Count(state)),
                                 source.pointers.data(), false);
        benchmark::DoNotOptimize(curve.Num_Controls());
    }
    state.SetComplexityN(Count(state));
}

// A copy of a curve.
void Build_Copy(benchmark::State& state) {
    const CubicBspline original = Edited_Curve(Count(state));
    for (auto _ : state) {
        const CubicBspline curve(original);
        benchmark::DoNotOptimize(curve.Num_Controls());
    }
    state.SetComplexityN(Count(state));
}

} // namespace

void Register_Curve_Benchmarks() {
    // The counts of a large curve that a host builds, up to the most a curve holds.
    static const std::vector<int> build_counts = {1027, 16387, CubicBspline::MAX_CONTROLS};
    Register("build by Append_Control", Build_Appending, build_counts);
    Register("build from arrays", Build_From_Arrays, build_counts);
    Register("build as a copy", Build_Copy, build_counts);
    Register("Refine", Refine);
    Register("Within_Tolerance", Within_Tolerance);
    Register("Refine_Tolerance", Refine_Tolerance);
    Register("EvaluatePoint", Evaluate);
}
