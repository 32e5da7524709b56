#pragma once
// Sets the archive edition vector for one test and restores the previous one afterwards.
#include "core/KeyHandler.h"

class ArchiveKeyScope {
public:
  explicit ArchiveKeyScope(std::uint32_t iv) : previous_(ArchiveKeyIV) { ArchiveKeyIV = iv; }
  ~ArchiveKeyScope() { ArchiveKeyIV = previous_; }
  ArchiveKeyScope(const ArchiveKeyScope&) = delete;
  ArchiveKeyScope& operator=(const ArchiveKeyScope&) = delete;

private:
  std::uint32_t previous_;
};
