/*
 * Runs every registered benchmark through a reporter that records each run's per-iteration real
 * and CPU times in nanoseconds, keeping the fastest repetition of each name, and then turns those
 * times into ratio lines. A RatioGoal divides two named times taken from either the real or the
 * CPU map. A DerivedGoal hands several real times to its own function. A missing name or a zero
 * baseline prints "unavailable" and makes the exit status 1, while the remaining goals still
 * print.
 */
#include "bench/ratio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

// The console table without colour codes, so that the ratio lines after it are plain text too.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
  CollectingReporter() : benchmark::ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Aggregate rows such as mean or median, and runs that failed, are skipped. A benchmark that
      // called SkipWithError therefore has no entry, and every goal that names it reads
      // unavailable.
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      // Adjusted times are per iteration and in the run's own unit, so the factor converts them:
      // 12.5 at kMicrosecond is stored as 12500 ns.
      Keep(times.real, run.benchmark_name(), run.GetAdjustedRealTime() * Nanoseconds(run.time_unit));
      Keep(times.cpu, run.benchmark_name(), run.GetAdjustedCPUTime() * Nanoseconds(run.time_unit));
    }
    ConsoleReporter::ReportRuns(runs);
  }
  BenchTimes times;

private:
  static double Nanoseconds(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond: return 1e9;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kMicrosecond: return 1e3;
      // kNanosecond and any other unit are taken as already in nanoseconds.
      default: return 1;
    }
  }
  // Repetitions of a benchmark (--benchmark_repetitions) keep their best time.
  static void Keep(std::map<std::string, double>& map, const std::string& name, double value) {
    const auto it = map.find(name);
    if (it == map.end() || value < it->second) map[name] = value;
  }
};

// Formats nanoseconds as milliseconds with three decimals: 1234567 ns prints "1.235 ms".
std::string Millis(double ns) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f ms", ns / 1e6);
  return text;
}

}  // namespace

int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<RatioGoal>& goals,
                            const std::vector<DerivedGoal>& derived) {
  benchmark::Initialize(&argc, argv);
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  int status = 0;
  for (const RatioGoal& goal : goals) {
    const auto& times = goal.cpuTime ? reporter.times.cpu : reporter.times.real;
    auto t = times.find(goal.target);
    auto b = times.find(goal.baseline);
    // A baseline of 0 or less would make the quotient meaningless or infinite, so it counts as
    // unavailable.
    if (t == times.end() || b == times.end() || b->second <= 0) {
      std::printf("ratio %s: unavailable\n", goal.name.c_str());
      status = 1;
      continue;
    }
    std::printf("ratio %s: %.3f   (%s time %s %s / %s %s)\n", goal.name.c_str(), t->second / b->second,
                goal.cpuTime ? "process CPU" : "real", goal.target.c_str(), Millis(t->second).c_str(),
                goal.baseline.c_str(), Millis(b->second).c_str());
  }
  // Derived goals read only the real-time map, whatever the benchmarks measured.
  for (const DerivedGoal& goal : derived) {
    std::vector<double> inputs;
    std::string raw;
    for (const std::string& name : goal.inputs) {
      const auto it = reporter.times.real.find(name);
      // The loop stops at the first unknown name, so the size check below catches any missing
      // input.
      if (it == reporter.times.real.end()) break;
      inputs.push_back(it->second);
      raw += (raw.empty() ? "" : ", ") + name + " " + Millis(it->second);
    }
    if (inputs.size() != goal.inputs.size()) {
      std::printf("ratio %s: unavailable\n", goal.name.c_str());
      status = 1;
      continue;
    }
    std::printf("ratio %s: %.3f   (real time %s)\n", goal.name.c_str(), goal.value(inputs), raw.c_str());
  }
  std::fflush(stdout);
  return status;
}
