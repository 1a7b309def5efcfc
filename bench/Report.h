#ifndef BENCH_REPORT_H
#define BENCH_REPORT_H

// Collects the benchmark runs and prints them as tables of microseconds with each figure's
// ratio to its baseline, the growth from 1027 to 16387 points, and the targets: the window
// frame's wall-clock and CPU ratios to its replay, and growth no faster than linear.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Seconds per iteration of every repetition of one benchmark, and its counters in every one.
struct Samples {
    std::vector<double> seconds;
    std::map<std::string, std::vector<double>> counters;
};

// Prints what the console reporter prints (only the medians when runs are repeated) and keeps
// every run's time and counters, by benchmark name.
class CollectingReporter : public benchmark::ConsoleReporter {
  public:
    CollectingReporter();
    void ReportRuns(const std::vector<Run>& runs) override;

    const std::map<std::string, Samples>& Results() const { return results; }
    // Whether a benchmark stopped with an error: it then measured nothing worth a figure.
    bool Failed() const { return failed; }

  private:
    std::map<std::string, Samples> results;
    bool failed = false;
};

// Prints the tables. A timing on a shared machine is no reason to fail a build: a target not
// met is only said.
void Print_Table(const std::map<std::string, Samples>& results, bool with_window);

#endif
