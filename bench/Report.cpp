// The benchmarks' tables: medians of the repetitions, ratios, growth and the targets.

#include "bench/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include <unistd.h>

#include "bench/Bench.h"

namespace {

// The target: a frame in a real window at most this many times the replay of its own calls.
constexpr double WINDOW_TARGET = 1.1;
// The window frame's own CPU time against its replay's.
constexpr double WINDOW_CPU_TARGET = 1.2;
// Growth is taken as linear up to this exponent: on a shared machine the larger count also
// pays for caches that the smaller one fits in.
constexpr double LINEAR_EXPONENT_LIMIT = 1.1;
// The two counts between which growth is measured.
constexpr int GROWTH_FROM = 1027;
constexpr int GROWTH_TO = 16387;
constexpr double MICROSECONDS = 1e6;

using Results = std::map<std::string, Samples>;

// The median of `values`, or NAN when there are none.
double Median(std::vector<double> values) {
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

std::string Key(const std::string& operation, const std::string& variant, int count) {
    return operation + "/" + variant + "/" + std::to_string(count);
}

// The median seconds per iteration of one benchmark, or NAN when it did not run.
double Seconds(const Results& results, const std::string& key) {
    const auto found = results.find(key);
    return found == results.end() ? NAN : Median(found->second.seconds);
}

// The median of one counter, or NAN when there is none.
double Counter(const Results& results, const std::string& key, const std::string& counter) {
    const auto found = results.find(key);
    if (found == results.end())
        return NAN;
    const auto values = found->second.counters.find(counter);
    return values == found->second.counters.end() ? NAN : Median(values->second);
}

// The figures of a paired benchmark in microseconds: its own, its second half's and the
// median ratio of the pairs.
struct Pair {
    double first;
    double second;
    double ratio;
};

Pair Paired(const Results& results, const std::string& key) {
    return Pair{Seconds(results, key) * MICROSECONDS,
                Counter(results, key, bench_name::BASELINE_SECONDS) * MICROSECONDS,
                Counter(results, key, bench_name::RATIO)};
}

double Exponent(const Results& results, const char* operation, const char* variant) {
    const double from = Seconds(results, Key(operation, variant, GROWTH_FROM));
    const double to = Seconds(results, Key(operation, variant, GROWTH_TO));
    return std::log(to / from) / std::log(static_cast<double>(GROWTH_TO) / GROWTH_FROM);
}

std::string Now() {
    const std::time_t now = std::time(nullptr);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    return text;
}

void Print_Curve_Rows(const Results& results) {
    using namespace bench_name;
    std::printf("| operation        |  count |   model us |    flat us |  ratio |\n"
                "|------------------|--------|------------|------------|--------|\n");
    for (const char* operation : {REFINE, WITHIN_TOLERANCE, REFINE_TOLERANCE, EVALUATE}) {
        for (const int count : Bench_Counts()) {
            const double model = Seconds(results, Key(operation, MODEL, count)) * MICROSECONDS;
            const double flat = Seconds(results, Key(operation, FLAT, count)) * MICROSECONDS;
            if (!std::isnan(model / flat))
                std::printf("| %-16s | %6d | %10.2f | %10.2f | %5.2fx |\n", operation, count, model,
                            flat, model / flat);
        }
    }
}

void Print_Frame_Rows(const Results& results) {
    using namespace bench_name;
    std::printf(
        "| frame      |  count |  widget us |   model us |  ratio |    step us | drawing us "
        "|  calls |\n"
        "|------------|--------|------------|------------|--------|------------|-----------"
        "-|--------|\n");
    for (const char* frame : {DRAG_FRAME, FULL_FRAME}) {
        for (const int count : Bench_Counts()) {
            const std::string key = Key(frame, WIDGET, count);
            const Pair pair = Paired(results, key);
            if (std::isnan(pair.ratio))
                continue;
            std::printf("| %-10s | %6d | %10.2f | %10.2f | %5.2fx | %10.2f | %10.2f | %6.0f |\n",
                        frame, count, pair.first, pair.second, pair.ratio,
                        Counter(results, key, STEP_SECONDS) * MICROSECONDS,
                        Counter(results, key, DRAW_SECONDS) * MICROSECONDS,
                        Counter(results, key, CALLS));
        }
    }
}

// The largest ratios of the window rows: of the wall clock, and of the program's own CPU.
struct WindowWorst {
    double real = 0.0;
    double cpu = 0.0;
};

// Prints the window rows; returns the largest ratios, NAN where one is missing.
WindowWorst Print_Window_Rows(const Results& results) {
    using namespace bench_name;
    std::printf("| frame        |  count |  window us |  replay us |  ratio |     CPU us | replay "
                "CPU us | CPU ratio |\n"
                "|--------------|--------|------------|------------|--------|------------|--------"
                "-------|-----------|\n");
    WindowWorst worst;
    for (const int count : Bench_Counts()) {
        const std::string key = Key(WINDOW_FRAME, REAL, count);
        const Pair pair = Paired(results, key);
        const double cpu_ratio = Counter(results, key, CPU_RATIO);
        worst.real = std::isnan(pair.ratio) ? NAN : std::max(worst.real, pair.ratio);
        worst.cpu = std::isnan(cpu_ratio) ? NAN : std::max(worst.cpu, cpu_ratio);
        if (!std::isnan(pair.ratio))
            std::printf("| %-12s | %6d | %10.1f | %10.1f | %5.2fx | %10.1f | %13.1f | %8.2fx |\n",
                        WINDOW_FRAME, count, pair.first, pair.second, pair.ratio,
                        Counter(results, key, CPU_SECONDS) * MICROSECONDS,
                        Counter(results, key, BASELINE_CPU_SECONDS) * MICROSECONDS, cpu_ratio);
    }
    return worst;
}

// Whether the worst figure is within its limit, with the figure; a figure that a filtered run
// left out is neither met nor missed.
std::string Verdict(double worst, double limit, const char* figure) {
    if (std::isnan(worst))
        return "not measured (a count did not run)";
    char text[64];
    std::snprintf(text, sizeof text, "%s (%s %.2f)", worst <= limit ? "met" : "NOT met", figure,
                  worst);
    return text;
}

} // namespace

CollectingReporter::CollectingReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
    std::vector<Run> shown;
    for (const Run& run : runs) {
        failed = failed || run.error_occurred;
        if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
            Samples& samples = results[run.run_name.function_name + "/" + run.run_name.args];
            // Manual times (the paired benchmarks) are kept as real time, as wall-clock ones are.
            const bool real_time = !run.run_name.time_type.empty();
            const double total = real_time ? run.real_accumulated_time : run.cpu_accumulated_time;
            samples.seconds.push_back(total / static_cast<double>(run.iterations));
            for (const auto& [name, counter] : run.counters)
                samples.counters[name].push_back(counter.value);
        }
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.repetitions <= 1 || median || run.error_occurred)
            shown.push_back(run);
    }
    if (!shown.empty())
        ConsoleReporter::ReportRuns(shown);
}

void Print_Table(const Results& results, bool with_window) {
    using namespace bench_name;
    std::size_t repetitions = 0;
    for (const auto& entry : results)
        repetitions = std::max(repetitions, entry.second.seconds.size());

    std::printf("\nB-spline editor benchmarks, %s, median of %zu run(s) each; times in "
                "microseconds.\n\nThe curve model against the same arithmetic over one flat "
                "array (ratio: model over flat):\n\n",
                Now().c_str(), repetitions);
    Print_Curve_Rows(results);
    std::printf(
        "\nFrames without a display: the real widget (its drag event, then draw() into a "
        "graphics\ndriver that draws nothing but keeps the clip), paired with the same frame "
        "made straight from\nits drawing pieces (the drag step Drag_Control, then Draw_Frame into "
        "a sink that does nothing).\nRatio: widget over pieces, the median of the pairs. Step, "
        "drawing: the pieces' frame\nin parts. Calls: lines, circles and numbers per "
        "frame. Drag frame: a one-pixel drag, drawn\nunder the rectangles it damaged; full "
        "frame: the same drag, then the whole widget drawn.\n\n");
    Print_Frame_Rows(results);

    WindowWorst window_worst{NAN, NAN};
    if (with_window) {
        std::printf("\nIn a real window under X (the drag event, Fl::flush drawing under the "
                    "damaged region, then\nXSync), paired with a replay of the same frame's "
                    "recorded drawing calls under the same region.\nCPU: the program's own CPU "
                    "time per frame, not the X server's, and the ratio of the totals:\n\n");
        window_worst = Print_Window_Rows(results);
    }

    std::printf("\nGrowth from %d to %d points, as the exponent of time (1 is linear):\n",
                GROWTH_FROM, GROWTH_TO);
    double worst_exponent = 0.0;
    std::vector<std::pair<const char*, const char*>> series = {
        {REFINE, MODEL},   {WITHIN_TOLERANCE, MODEL}, {REFINE_TOLERANCE, MODEL},
        {EVALUATE, MODEL}, {DRAG_FRAME, WIDGET},      {FULL_FRAME, WIDGET}};
    if (with_window)
        series.emplace_back(WINDOW_FRAME, REAL);
    for (const auto& [operation, variant] : series) {
        const double exponent = Exponent(results, operation, variant);
        std::printf("  %-16s %-7s %5.2f\n", operation, variant, exponent);
        worst_exponent = std::isnan(exponent) ? NAN : std::max(worst_exponent, exponent);
    }

    std::printf("\nTargets:\n");
    if (with_window) {
        std::printf("  drag frame in a real window <= %.1fx the replay of its calls at every "
                    "count: %s\n",
                    WINDOW_TARGET, Verdict(window_worst.real, WINDOW_TARGET, "worst").c_str());
        std::printf("  its own CPU <= %.1fx the replay's at every count: %s\n", WINDOW_CPU_TARGET,
                    Verdict(window_worst.cpu, WINDOW_CPU_TARGET, "worst").c_str());
    } else
        std::printf("  drag frame in a real window: not measured (no X display)\n");
    std::printf("  no growth faster than linear (exponent <= %.1f): %s\n", LINEAR_EXPONENT_LIMIT,
                Verdict(worst_exponent, LINEAR_EXPONENT_LIMIT, "largest").c_str());
}
