// Opening an archive of 20,000 file entries in nested directories, against one pass over the same
// header and directory bytes with the reader's own primitives: every field read and every name
// unmasked into one reused buffer, nothing built.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ratio.h"
#include "core/XQArchive.h"
#include "core/XQReader.h"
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

// Reads the header and walks the directory as opening does, keeping nothing: each name's bytes are
// read into Name and unmasked there (the archives here carry no key stream).
class DirectorySkim {
public:
  explicit DirectorySkim(TXQReader& Reader) : R(Reader) {}

  std::uint64_t Run() {
    R.Seek(0);
    R.ReadString(4);
    Sum += R.ReadUInt64();
    HeaderSize = R.ReadInt();
    Sum += R.ReadNullTerminatedString().size();
    Sum += static_cast<std::uint16_t>(R.ReadShort());
    Directory();
    return Sum;
  }

private:
  void Directory() {
    int subdirectories = 0;
    for (std::int32_t n = R.ReadValue(); n > 0; --n) {
      const std::uint8_t marker = R.ReadByte();
      if (marker == 1 || marker == 2) {
        const std::int32_t at = R.ReadInt();
        const std::int64_t back = R.Position();
        R.Seek(static_cast<std::int64_t>(HeaderSize) + 1 + at);
        MaskedName();
        R.Seek(back);
      } else {
        MaskedName();
      }
      Sum += static_cast<std::uint32_t>(R.ReadValue()) + static_cast<std::uint32_t>(R.ReadValue());
      Sum += static_cast<std::uint32_t>(R.ReadInt());
      if (marker == 1 || marker == 3) ++subdirectories;
    }
    for (; subdirectories > 0; --subdirectories) Directory();
  }

  void MaskedName() {
    const std::uint8_t t = R.ReadByte();
    if (t == 0) return;
    const bool narrow = t >= 0x80;
    const std::int32_t n = narrow ? (t == 0x80 ? R.ReadInt() : 256 - t) : (t == 0x7F ? R.ReadInt() : t);
    const std::size_t bytes = static_cast<std::size_t>(n) * (narrow ? 1 : 2);
    if (Name.size() < bytes) Name.resize(bytes);
    R.ReadBytes(Name.data(), static_cast<std::int64_t>(bytes));
    if (narrow) {
      for (std::size_t k = 0; k < bytes; ++k) Name[k] ^= static_cast<std::uint8_t>(0xAA + k);
    } else {
      for (std::size_t k = 0; k < bytes / 2; ++k) {
        const std::uint16_t mask = static_cast<std::uint16_t>(0xAAAA + k);
        Name[2 * k] ^= static_cast<std::uint8_t>(mask);
        Name[2 * k + 1] ^= static_cast<std::uint8_t>(mask >> 8);
      }
    }
    Sum += Name[0];
  }

  TXQReader& R;
  std::int32_t HeaderSize = 0;
  std::vector<std::uint8_t> Name;
  std::uint64_t Sum = 0;
};

void BM_SkimDirectory(benchmark::State& state) {
  const std::string& path = ArchivePath();
  for (auto _ : state) {
    TXQReader reader(path, false);
    benchmark::DoNotOptimize(DirectorySkim(reader).Run());
  }
}
BENCHMARK(BM_SkimDirectory)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int status = RunBenchmarksWithRatios(argc, argv, {{"archive_open", "BM_OpenArchive", "BM_SkimDirectory"}});
  std::filesystem::remove(ArchivePath());
  return status;
}
