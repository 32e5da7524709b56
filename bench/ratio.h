#pragma once
// Benchmarks report each goal as a ratio of two measurements taken in the same run.
#include <string>
#include <vector>

struct RatioGoal {
  std::string name;      // printed as "ratio <name>: <value>"
  std::string target;    // benchmark name of the measured work
  std::string baseline;  // benchmark name of the baseline it is compared with
};

// Runs every registered benchmark, then prints one "ratio <name>: <target/baseline>" line per goal
// (per-iteration real times). Returns the process exit code.
int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<RatioGoal>& goals);
