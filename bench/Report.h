#ifndef BENCH_REPORT_H
#define BENCH_REPORT_H

// Collects the benchmark runs and prints them as a table of points per second with each
// figure's ratio to its baseline, the growth from 1027 to 16387 points, and the targets.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Seconds per iteration of every repetition of one benchmark, its counters in every
// repetition, and the points one iteration handles.
struct Samples {
    std::vector<double> seconds;
    std::map<std::string, std::vector<double>> counters;
    double points = 0.0;
};

// Prints what the console reporter prints (only the medians when runs are repeated), in
// colour on a terminal, and keeps every run's time and counters, by benchmark name.
class CollectingReporter : public benchmark::ConsoleReporter {
  public:
    CollectingReporter();
    void ReportRuns(const std::vector<Run>& runs) override;

    const std::map<std::string, Samples>& Results() const { return results; }

  private:
    std::map<std::string, Samples> results;
};

// Prints the table of figures and ratios. Returns the number of targets not met; the caller
// decides what that means (a timing on a shared machine is no reason to fail a build).
int Print_Table(const std::map<std::string, Samples>& results, bool with_window);

#endif
