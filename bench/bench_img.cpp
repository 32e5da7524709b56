// Parsing a large property tree, against reading the same bytes with the same reader primitives
// without building any node.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/ratio.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "tools/xqwrite/ImgWriter.h"

namespace {

// A map-like tree of about 200,000 nodes: objects with positions, flags, names and links, and
// animation frames (canvases with their own properties).
std::vector<std::uint8_t> LargeArchive(std::size_t& nodes) {
  // Counts every node the writer adds, the root included, so that the fixture can check the
  // parser's tree against it.
  xqwrite::ImgNode root;
  nodes = 1;
  xqwrite::ImgNode& obj = root.Property("obj");
  ++nodes;
  for (int i = 0; i < 7200; ++i) {
    xqwrite::ImgNode& o = obj.Property(std::to_string(i));
    o.String("oS", "house" + std::to_string(i % 40)).String("l0", "roof").String("l1", "basic");
    o.Int("x", i * 7 - 20000).Int("y", -i).Int("z", i % 300).Short("f", static_cast<std::int16_t>(i & 1)).Int("zM", 5);
    o.Float("r", i % 3 == 0 ? 0.0f : 0.5f).Int64("id", 100000000LL + i, 20).None("flag");
    o.Uol("link", "../" + std::to_string(i / 2));
    nodes += 1 + 11;
    for (int f = 0; f < 4; ++f) {
      xqwrite::ImgNode& c = o.Canvas("frame" + std::to_string(f), 64, 48, 2, std::vector<std::uint8_t>(24, 0x5A));
      c.Vector("origin", 32, 48).Int("delay", 120).Int("z", f);
      nodes += 4;
    }
  }
  xqwrite::ArchiveWriter w;
  w.Root().AddDir("Map").AddFile("Big.img", xqwrite::BuildImg(root));
  return w.Build();
}

// Builds the archive in memory once, parses Big.img once and counts its nodes, printing a warning
// when that count differs from the generator's.
struct Fixture {
  Fixture() {
    std::size_t nodes = 0;
    archive = std::make_unique<TXQArchive>("Map.xq", LargeArchive(nodes));
    file = dynamic_cast<TXQFile*>(dynamic_cast<TXQDirectory*>(archive->Root().GetEntry("Map"))->GetEntry("Big.img"));
    TXQIMGFile img(archive->Reader(), *file);
    nodeCount = Count(*img.Root());
    if (nodeCount != nodes) std::fprintf(stderr, "expected %zu nodes, parsed %zu\n", nodes, nodeCount);
  }
  // Each entry counts itself plus all nodes below it, found by recursing through the children.
  static std::size_t Count(const TXQIMGEntry& e) {
    std::size_t n = 1;
    for (const auto& c : e.Children()) n += Count(*c);
    return n;
  }
  std::unique_ptr<TXQArchive> archive;
  TXQFile* file = nullptr;
  std::size_t nodeCount = 0;
};

// The function-local static is built on the first call, before that benchmark's timing loop
// starts, and both benchmarks then share one archive.
Fixture& Shared() {
  static Fixture f;
  return f;
}

// The same walk over the bytes as the parser's, with the reader's primitives, keeping nothing.
class SkimReader {
public:
  // Base is the file's offset in the archive; out-of-line strings are stored as offsets from it.
  SkimReader(TXQReader& r, std::int64_t base) : R(r), Base(base) {}

  // Reads one extended object, named by a class string that is inline (0x73), out of line (0x1B)
  // or otherwise empty, so that no branch matches. End is the byte after the object: only
  // Sound_DX8 jumps to it, and Convex2D passes it on to its members.
  void Extended(std::int64_t end) {
    const std::uint8_t form = R.ReadByte();
    std::string cls = form == 0x73 ? R.ReadDecodedString() : form == 0x1B ? OutOfLine() : std::string();
    if (cls == "Property") {
      R.Seek(2, TSeekOrigin::soCurrent);
      Properties();
    } else if (cls == "Canvas") {
      R.Seek(1, TSeekOrigin::soCurrent);
      if (R.ReadByte() == 1) {
        R.Seek(2, TSeekOrigin::soCurrent);
        Properties();
      }
      // After the optional property list come three values and a byte; then four bytes are skipped
      // and a length is read, and the pixel data of that length is skipped.
      Sum += R.ReadValue() + R.ReadValue() + R.ReadValue() + R.ReadByte();
      R.Seek(4, TSeekOrigin::soCurrent);
      const std::int32_t length = R.ReadInt();
      R.Seek(length, TSeekOrigin::soCurrent);
    } else if (cls == "Shape2D#Vector2D") {
      Sum += R.ReadValue() + R.ReadValue();
    } else if (cls == "Shape2D#Convex2D") {
      for (std::int32_t n = R.ReadValue(); n > 0; --n) Extended(end);
    } else if (cls == "Sound_DX8") {
      R.Seek(1, TSeekOrigin::soCurrent);
      Sum += R.ReadValue() + R.ReadValue();
      R.Seek(end);
    } else if (cls == "UOL") {
      R.Seek(1, TSeekOrigin::soCurrent);
      const std::uint8_t f = R.ReadByte();
      Sum += (f == 0 ? R.ReadDecodedString() : f == 1 ? OutOfLine() : std::string()).size();
    }
  }

  // Every value read is added here, so the reads have a use and cannot be dropped as dead code.
  std::int64_t Sum = 0;

private:
  // Reads a 32-bit offset from Base and returns the string stored at Base plus that offset.
  std::string OutOfLine() { return R.ReadDecodedStringAtOffsetAndReset(Base + R.ReadInt()); }

  void Properties() {
    // Each property is a name (inline for 0, out of line for 1) followed by a type byte that
    // decides how much to read; unknown types read nothing more.
    for (std::int32_t n = R.ReadValue(); n > 0; --n) {
      const std::uint8_t form = R.ReadByte();
      Sum += (form == 0 ? R.ReadDecodedString() : form == 1 ? OutOfLine() : std::string()).size();
      switch (R.ReadByte()) {
        case 2:
        case 11:
        case 18: Sum += R.ReadShort(); break;
        case 3:
        case 19: Sum += R.ReadValue(); break;
        case 4: Sum += static_cast<std::int64_t>(R.ReadFloatValue()); break;
        case 5: Sum += static_cast<std::int64_t>(R.ReadDouble()); break;
        case 8: {
          const std::uint8_t f = R.ReadByte();
          Sum += (f == 0 ? R.ReadDecodedString() : OutOfLine()).size();
          break;
        }
        case 9: {
          const std::int32_t length = R.ReadInt();
          // Type 9 is length-prefixed, so its end is the position after the length plus that
          // length.
          Extended(R.Position() + length);
          break;
        }
        case 20:
        case 21: Sum += R.ReadValue64(); break;
        default: break;
      }
    }
  }

  TXQReader& R;
  std::int64_t Base;
};

void BM_ImgParse(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    TXQIMGFile img(f.archive->Reader(), *f.file);
    // Each iteration builds the whole tree anew; DoNotOptimize keeps that work from being dropped.
    benchmark::DoNotOptimize(img.Root());
  }
  state.counters["nodes"] = static_cast<double>(f.nodeCount);
}
BENCHMARK(BM_ImgParse)->Unit(benchmark::kMillisecond);

void BM_ImgSkim(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    // The reader is shared and left wherever the last pass stopped, so each pass seeks back to the
    // file's start. End 0 is never used, because the top object is a property list.
    f.archive->Reader().Seek(static_cast<std::int64_t>(f.file->Offset()));
    SkimReader skim(f.archive->Reader(), static_cast<std::int64_t>(f.file->Offset()));
    skim.Extended(0);
    benchmark::DoNotOptimize(skim.Sum);
  }
}
BENCHMARK(BM_ImgSkim)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Reports img_parse as the full parse timed against the bare skim of the same bytes.
  return RunBenchmarksWithRatios(argc, argv, {{"img_parse", "BM_ImgParse", "BM_ImgSkim"}});
}
