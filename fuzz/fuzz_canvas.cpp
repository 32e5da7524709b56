// Opens the input as an archive, parses every .img, and decodes every canvas found (as a PNG image,
// and its raw inflated data) and copies every sound. Malformed data may fail only with the
// project's exception; decoding never reads out of bounds nor allocates beyond the picture's size.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/MP3TolloSound.h"
#include "core/PNGTolloCanvasEx.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "fuzz/WalkArchive.h"
#include "platform/Error.h"

namespace {

std::size_t Sink = 0;

void Decode(const TPNGTolloCanvas& canvas) {
  try {
    if (auto stream = canvas.Decompress()) {
      const auto need = canvas.NeededBytes();
      // Inflating stops at what the picture needs.
      if (need && static_cast<std::size_t>(stream->Size()) > *need) __builtin_trap();
      Sink += static_cast<std::size_t>(stream->Size());
    }
  } catch (const BrackenmoorError&) {
  }
  try {
    const QImage png = canvas.DumpPNG();
    if (!png.isNull()) {
      if (png.width() != canvas.Width() || png.height() != canvas.Height()) __builtin_trap();
      Sink += static_cast<std::size_t>(png.pixel(png.width() - 1, png.height() - 1));
    }
  } catch (const BrackenmoorError&) {
  }
}

void WalkNode(const TXQIMGEntry& node) {
  if (const TPNGTolloCanvas* canvas = node.Canvas()) Decode(*canvas);
  if (const TMP3TolloSound* sound = node.Sound()) {
    try {
      Sink += static_cast<std::size_t>(sound->Dump()->Size());
    } catch (const BrackenmoorError&) {
    }
  }
  for (const auto& child : node.Children()) WalkNode(*child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    TXQArchive archive("Fuzz.xq", std::vector<std::uint8_t>(data, data + size));
    WalkArchiveDirectory(archive, archive.Root(), WalkNode);
  } catch (const BrackenmoorError&) {
  }
  return 0;
}
