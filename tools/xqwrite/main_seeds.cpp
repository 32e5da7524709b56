// xq-seeds DIR: writes a small seed corpus of archives into DIR/corpus for the fuzz targets and demos.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "tools/xqwrite/Seeds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: xq-seeds DIR\n");
    return 2;
  }
  try {
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "corpus";
    std::filesystem::create_directories(dir);
    for (const auto& [name, bytes] : xqwrite::SeedArchives()) {
      xqwrite::WriteFile((dir / name).string(), bytes);
      std::printf("%s\n", (dir / name).c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "xq-seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
