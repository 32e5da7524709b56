#pragma once
// Small archives of every shape the writer makes, for fuzzing seeds and demonstrations.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/xqwrite/ArchiveWriter.h"

namespace xqwrite {
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> SeedArchives();
}
