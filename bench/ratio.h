#pragma once
// Benchmarks report each goal as a ratio of two measurements taken in the same run.
#include <functional>
#include <map>
#include <string>
#include <vector>

struct RatioGoal {
  std::string name;      // printed as "ratio <name>: <value>"
  std::string target;    // benchmark name of the measured work
  std::string baseline;  // benchmark name of the baseline it is compared with
  // Compare CPU time of the process (every thread, the GL driver's included; the benchmarks must
  // measure process CPU time) instead of real time.
  bool cpuTime = false;
};

// Per-iteration times of the benchmarks that ran, by name, in nanoseconds: the best of each
// benchmark's repetitions.
struct BenchTimes {
  std::map<std::string, double> real;
  std::map<std::string, double> cpu;
};

// A goal computed from several measurements: "ratio <name>: <value(times of inputs)>".
struct DerivedGoal {
  std::string name;
  std::vector<std::string> inputs;  // benchmark names; real times
  std::function<double(const std::vector<double>&)> value;
};

// Runs every registered benchmark, then prints one "ratio <name>: <value>" line per goal, with the
// raw times it came from beside it. Returns the process exit code.
int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<RatioGoal>& goals,
                            const std::vector<DerivedGoal>& derived = {});
