// How much a malformed property tree makes the parser reserve. This program replaces the global
// allocation functions to see the largest single request, so it is a suite of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "platform/Error.h"
#include "tools/xqwrite/ArchiveWriter.h"
#include "tools/xqwrite/ImgWriter.h"

namespace {

std::atomic<bool> Watching{false};
std::atomic<std::size_t> Largest{0};

// Records the largest single request made while Watching.
class TLargestRequest {
public:
  TLargestRequest() {
    Largest = 0;
    Watching = true;
  }
  ~TLargestRequest() { Watching = false; }
  std::size_t Bytes() const { return Largest; }
};

}  // namespace

void* operator new(std::size_t Size) {
  if (Watching) {
    std::size_t seen = Largest;
    while (Size > seen && !Largest.compare_exchange_weak(seen, Size)) {
    }
  }
  if (void* p = std::malloc(Size ? Size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* P) noexcept { std::free(P); }
void operator delete(void* P, std::size_t) noexcept { std::free(P); }

namespace {

TEST(PropertyTreeReservation, AMalformedChildCountReservesNoMoreThanTheImgCanHold) {
  // One property, then a count that claims 2^31 - 1 children.
  xqwrite::ImgNode root;
  root.Int("a", 1);
  std::vector<std::uint8_t> img = xqwrite::BuildImg(root);
  // 0x73 "Property" (1 + 1 + 8 bytes), 2 bytes, then the one-byte count.
  constexpr std::size_t kCountAt = 12;
  ASSERT_EQ(img.at(kCountAt), 1);
  img.erase(img.begin() + kCountAt);
  const std::uint8_t huge[] = {0x80, 0xFF, 0xFF, 0xFF, 0x7F};
  img.insert(img.begin() + kCountAt, std::begin(huge), std::end(huge));

  xqwrite::ArchiveWriter w;
  w.Root().AddFile("Bad.img", img);
  // Behind it, 16 MB of another file, whose bytes stop the parse at once (unknown tag 255).
  w.Root().AddFile("Big.img", std::vector<std::uint8_t>(std::size_t{16} << 20, 0xFF));
  TXQArchive archive("Big.xq", w.Build());

  TLargestRequest largest;
  EXPECT_THROW(archive.GetImgFile("Bad.img"), BrackenmoorError);
  // The rest of the archive would hold 8 million children of two bytes; the .img holds a few.
  EXPECT_LT(largest.Bytes(), std::size_t{64} << 10);
}

}  // namespace
