#include "bench/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include <unistd.h>

#include "bench/Curves.h"
#include "bench/Frames.h"

namespace {

// The targets: a drag frame at most this many times its flat baseline, a frame in a real
// window at most this many times the replay of its own drawing calls.
constexpr double FRAME_TARGET = 1.5;
constexpr double WINDOW_TARGET = 1.1;
// Growth is taken as linear up to this exponent: on a shared machine the larger count also
// pays for caches that the smaller one fits in.
constexpr double LINEAR_EXPONENT_LIMIT = 1.1;
// The two counts between which growth is measured.
constexpr int GROWTH_FROM = 1027;
constexpr int GROWTH_TO = 16387;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

std::string Key(const std::string& operation, const std::string& variant, int count) {
    return operation + "/" + variant + "/" + std::to_string(count);
}

// Median seconds per iteration of one benchmark, or a negative value when it did not run.
double Seconds(const std::map<std::string, Samples>& results, const std::string& key) {
    const auto found = results.find(key);
    return found == results.end() || found->second.seconds.empty() ? -1.0
                                                                   : Median(found->second.seconds);
}

// Median of one counter over the repetitions, or a negative value when there is none.
double Counter(const std::map<std::string, Samples>& results, const std::string& key,
               const std::string& counter) {
    const auto found = results.find(key);
    if (found == results.end())
        return -1.0;
    const auto values = found->second.counters.find(counter);
    return values == found->second.counters.end() || values->second.empty()
               ? -1.0
               : Median(values->second);
}

double Points(const std::map<std::string, Samples>& results, const std::string& key) {
    const auto found = results.find(key);
    return found == results.end() ? 0.0 : found->second.points;
}

std::string Today() {
    const std::time_t now = std::time(nullptr);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    return text;
}

// One row's figures: seconds per iteration of the figure and of its baseline, and the ratio.
struct Row {
    double seconds;
    double base_seconds;
    double ratio;
};

// A paired benchmark carries its baseline and the median of its ratios; otherwise the
// baseline is a benchmark of its own, under the baseline's variant name.
Row Find_Row(const std::map<std::string, Samples>& results, const std::string& operation,
             const std::string& variant, const std::string& baseline, int count) {
    const std::string key = Key(operation, variant, count);
    Row row{Seconds(results, key), Counter(results, key, bench_name::BASELINE_SECONDS),
            Counter(results, key, bench_name::RATIO)};
    if (row.ratio < 0.0) {
        row.base_seconds = Seconds(results, Key(operation, baseline, count));
        row.ratio = row.seconds / row.base_seconds;
    }
    if (row.seconds <= 0.0 || row.base_seconds <= 0.0)
        row.ratio = -1.0;
    return row;
}

// Prints one row per count of `operation`, `variant` against `baseline`; returns the largest
// ratio, or a negative value when a figure is missing.
double Print_Rows(const std::map<std::string, Samples>& results, const std::string& operation,
                  const std::string& variant, const std::string& baseline) {
    double worst = 0.0;
    for (const int count : Bench_Counts()) {
        const Row row = Find_Row(results, operation, variant, baseline, count);
        if (row.ratio < 0.0) {
            worst = -1.0;
            continue;
        }
        worst = worst < 0.0 ? worst : std::max(worst, row.ratio);
        const double points = Points(results, Key(operation, variant, count));
        std::printf("| %-16s | %6d | %14.4g | %12.1f | %14.4g | %12.1f | %6.2fx |\n",
                    operation.c_str(), count, points / row.seconds, row.seconds * 1e6,
                    points / row.base_seconds, row.base_seconds * 1e6, row.ratio);
    }
    return worst;
}

double Exponent(const std::map<std::string, Samples>& results, const std::string& operation,
                const std::string& variant) {
    const double from = Seconds(results, Key(operation, variant, GROWTH_FROM));
    const double to = Seconds(results, Key(operation, variant, GROWTH_TO));
    if (from <= 0.0 || to <= 0.0)
        return NAN;
    return std::log(to / from) / std::log(static_cast<double>(GROWTH_TO) / GROWTH_FROM);
}

const char* Verdict(bool met) { return met ? "met" : "NOT met"; }

} // namespace

CollectingReporter::CollectingReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
    std::vector<Run> shown;
    for (const Run& run : runs) {
        const bool repeated = run.repetitions > 1;
        if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
            Samples& samples = results[run.run_name.function_name + "/" + run.run_name.args];
            // Manual times (the paired benchmarks) are kept as real time, as wall-clock ones are.
            const bool real_time = !run.run_name.time_type.empty();
            const double total = real_time ? run.real_accumulated_time : run.cpu_accumulated_time;
            samples.seconds.push_back(total / static_cast<double>(run.iterations));
            for (const auto& [name, counter] : run.counters) {
                if (name == "points")
                    samples.points = counter.value;
                else
                    samples.counters[name].push_back(counter.value);
            }
        }
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (!repeated || median || run.error_occurred)
            shown.push_back(run);
    }
    if (!shown.empty())
        ConsoleReporter::ReportRuns(shown);
}

int Print_Table(const std::map<std::string, Samples>& results, bool with_window) {
    using namespace bench_name;
    std::size_t repetitions = 0;
    for (const auto& entry : results)
        repetitions = std::max(repetitions, entry.second.seconds.size());

    std::printf("\nB-spline editor benchmarks, %s, median of %zu run(s) each\n", Today().c_str(),
                repetitions);
    std::printf("Points per second: the edited curve's points (Refine, Refine_Tolerance, "
                "frames),\nthe drawing copy's points (Within_Tolerance), curve samples "
                "(EvaluatePoint).\n"
                "Count: points of the edited curve. Ratio: time over the baseline's time; frames "
                "are timed\nin pairs with their baselines, and their ratio is the median of the "
                "pairs' ratios.\nDrag frame: a one-pixel drag, drawn under the clip of the "
                "rectangles it damaged; full frame:\nthe same drag, then the whole widget drawn, "
                "as after an exposure.\n\n");
    std::printf("| %-16s | %6s | %14s | %12s | %14s | %12s | %7s |\n", "operation", "count",
                "model points/s", "model us", "flat points/s", "flat us", "ratio");
    std::printf("|------------------|--------|----------------|--------------|----------------|"
                "--------------|---------|\n");
    for (const char* operation : {REFINE, WITHIN_TOLERANCE, REFINE_TOLERANCE, EVALUATE})
        Print_Rows(results, operation, MODEL, FLAT);
    const double drag_worst = Print_Rows(results, FRAME, MODEL, FLAT);
    const double full_worst = Print_Rows(results, FULL_FRAME, MODEL, FLAT);
    const double frame_worst =
        drag_worst < 0.0 || full_worst < 0.0 ? -1.0 : std::max(drag_worst, full_worst);

    double window_worst = -1.0;
    if (with_window) {
        std::printf(
            "\nIn a real window under X (the drag event, Fl::flush drawing under the damaged "
            "region, then XSync),\nagainst a replay of the same frame's recorded drawing "
            "calls under the same region:\n\n");
        std::printf("| %-16s | %6s | %14s | %12s | %14s | %12s | %7s |\n", "operation", "count",
                    "real points/s", "real us", "replay points/s", "replay us", "ratio");
        std::printf("|------------------|--------|----------------|--------------|--------------"
                    "--|--------------|---------|\n");
        window_worst = Print_Rows(results, WINDOW_FRAME, REAL, REPLAY);
    }

    std::printf("\nGrowth from %d to %d points, as the exponent of time (1 is linear):\n",
                GROWTH_FROM, GROWTH_TO);
    double worst_exponent = 0.0;
    std::vector<std::pair<const char*, const char*>> series = {
        {REFINE, MODEL}, {WITHIN_TOLERANCE, MODEL}, {REFINE_TOLERANCE, MODEL}, {EVALUATE, MODEL},
        {FRAME, MODEL},  {FULL_FRAME, MODEL}};
    if (with_window)
        series.emplace_back(WINDOW_FRAME, REAL);
    for (const auto& [operation, variant] : series) {
        const double exponent = Exponent(results, operation, variant);
        std::printf("  %-16s %-7s %5.2f\n", operation, variant, exponent);
        worst_exponent = std::isnan(exponent) ? NAN : std::max(worst_exponent, exponent);
    }

    int missed = 0;
    std::printf("\nTargets:\n");
    const bool frame_met = frame_worst >= 0.0 && frame_worst <= FRAME_TARGET;
    missed += frame_met ? 0 : 1;
    std::printf("  drag and full frames into the null driver <= %.1fx their flat baselines at "
                "every count: %s (worst %.2fx)\n",
                FRAME_TARGET, Verdict(frame_met), frame_worst);
    if (with_window) {
        const bool window_met = window_worst >= 0.0 && window_worst <= WINDOW_TARGET;
        missed += window_met ? 0 : 1;
        std::printf("  drag frame in a real window <= %.1fx the replay of its calls at every "
                    "count: %s (worst %.2fx)\n",
                    WINDOW_TARGET, Verdict(window_met), window_worst);
    } else {
        std::printf("  drag frame in a real window: not measured (no X display)\n");
    }
    const bool linear = !std::isnan(worst_exponent) && worst_exponent <= LINEAR_EXPONENT_LIMIT;
    missed += linear ? 0 : 1;
    std::printf("  no growth faster than linear (exponent <= %.1f): %s (largest %.2f)\n",
                LINEAR_EXPONENT_LIMIT, Verdict(linear), worst_exponent);
    return missed;
}
