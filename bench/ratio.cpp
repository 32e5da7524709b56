#include "bench/ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

class CollectingReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<RatioGoal>& goals) {
  benchmark::Initialize(&argc, argv);
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  int status = 0;
  for (const RatioGoal& goal : goals) {
    auto t = reporter.times.find(goal.target);
    auto b = reporter.times.find(goal.baseline);
    if (t == reporter.times.end() || b == reporter.times.end() || b->second <= 0) {
      std::printf("ratio %s: unavailable\n", goal.name.c_str());
      status = 1;
      continue;
    }
    std::printf("ratio %s: %.3f\n", goal.name.c_str(), t->second / b->second);
  }
  std::fflush(stdout);
  return status;
}
