/*
 * Names each directory by process id, a shared counter and a random number, so that test processes
 * and instances running together get different directories.
 */
#include "tests/support/TempDir.h"

#include <atomic>
#include <random>
#include <unistd.h>

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() / ("brackenmoor-test-" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // A failed removal is ignored, not thrown.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}
