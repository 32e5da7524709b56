#pragma once
// Polling for something that happens on another thread (sound playback). Header-only, so suites that
// link no support library can use it.
#include <chrono>
#include <thread>

// Waits until Condition holds, at most Limit; returns whether it held.
template <typename F>
bool WaitFor(F Condition, std::chrono::milliseconds Limit = std::chrono::milliseconds(3000)) {
  const auto end = std::chrono::steady_clock::now() + Limit;
  while (!Condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}
