// Opening an archive of 20,000 file entries in nested directories, against a plain sequential read
// of the same file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/ratio.h"
#include "core/XQArchive.h"
#include "tools/xqwrite/ArchiveWriter.h"

namespace {

const std::string& ArchivePath() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "bench_archive_Map.xq").string();
    xqwrite::ArchiveWriter w;
    int made = 0;
    // Map/MapN/NNNN/<id>.img: 9 regions of 20 groups of ~111 files, names of the shape the game uses.
    xqwrite::WriterDir& maps = w.Root().AddDir("Map");
    for (int region = 1; region <= 9; ++region) {
      xqwrite::WriterDir& r = maps.AddDir("Map" + std::to_string(region));
      for (int group = 0; group < 20 && made < 20000; ++group) {
        xqwrite::WriterDir& g = r.AddDir("Group" + std::to_string(group));
        for (int i = 0; i < 112 && made < 20000; ++i, ++made) {
          const int id = region * 100000000 + group * 10000 + i * 10;
          // Data sizes vary around 1.5 KB, far below what real map files hold.
          g.AddFile(std::to_string(id) + ".img", std::vector<std::uint8_t>(1024 + (id % 1024), 0x5A));
        }
      }
    }
    w.WriteTo(p);
    return p;
  }();
  return path;
}

void BM_OpenArchive(benchmark::State& state) {
  const std::string& path = ArchivePath();
  for (auto _ : state) {
    TXQArchive archive(path);
    benchmark::DoNotOptimize(archive.Root().SubDirs().size());
  }
}
BENCHMARK(BM_OpenArchive)->Unit(benchmark::kMillisecond);

void BM_SequentialRead(benchmark::State& state) {
  const std::string& path = ArchivePath();
  std::vector<char> buffer(64 * 1024);
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::size_t total = 0;
    ssize_t n;
    while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) total += static_cast<std::size_t>(n);
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_SequentialRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int status = RunBenchmarksWithRatios(argc, argv, {{"archive_open", "BM_OpenArchive", "BM_SequentialRead"}});
  std::filesystem::remove(ArchivePath());
  return status;
}
