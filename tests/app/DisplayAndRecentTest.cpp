/*
 * Tests helpers of the main window: the display size list built from the machine's screen modes,
 * the parsing of a size text, and the window layout derived from that size. They also check the
 * checker texture's pixels and the recent-folders list, with its order, its cap and its file. Each
 * test calls a helper directly and checks what it returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/DisplaySizes.h"
#include "app/MainForm.h"
#include "app/RecentFolders.h"
#include "tests/support/TempDir.h"

// With two modes the list is 25 long: the 2 machine modes, then 23 fixed sizes from 800X600 to
// 3840X2160. One mode gives 1 + 23 = 24.
TEST(DisplaySizeList, MachineModesThenFixedSizesWhenTwoOrFewer) {
  const auto two = BuildDisplaySizeList({{1024, 768}, {1280, 1024}});
  ASSERT_EQ(two.size(), 25u);
  EXPECT_EQ(two[0], "1024X768");
  EXPECT_EQ(two[1], "1280X1024");  // selected at start
  EXPECT_EQ(two[2], "800X600");
  EXPECT_EQ(two[24], "3840X2160");

  // Narrow modes are left out, repeated modes (other refresh rates) listed once.
  const auto many = BuildDisplaySizeList(
      {{640, 480}, {640, 480}, {800, 600}, {800, 600}, {1024, 768}, {1920, 1080}, {1024, 768}, {1920, 1080}});
  // 640X480 is dropped as narrow and each repeated mode is counted once, so three modes remain and
  // no fixed sizes follow them.
  EXPECT_EQ(many, (std::vector<std::string>{"800X600", "1024X768", "1920X1080"}));
  // The start index is 1, which here is 1024X768, as 1280X1024 is in the two-mode list.
  EXPECT_EQ(many[InitialDisplaySizeIndex], "1024X768");

  // One screen (a virtual X server): its size and the fixed list.
  const auto one = BuildDisplaySizeList({{1280, 1024}});
  ASSERT_EQ(one.size(), 24u);
  EXPECT_EQ(one[1], "800X600");
}

TEST(DisplaySizeList, SizeArithmetic) {
  struct Case {
    const char* text;
    int width, height, offsetY, mainWidth, mainHeight;
  };
  const Case cases[] = {
      {"1280X720", 1280, 720, 60, 1512, 863},
      {"800X600", 800, 600, 0, 1032, 743},
      {"1280X576", 1280, 576, -12, 1512, 719},
      {"1024X768", 1024, 768, 84, 1256, 911},
  };
  for (const Case& c : cases) {
    const auto size = ParseDisplaySize(c.text);
    ASSERT_TRUE(size) << c.text;
    EXPECT_EQ(size->Width, c.width);
    EXPECT_EQ(size->Height, c.height);
    EXPECT_EQ(DisplayOffsetYFor(size->Height), c.offsetY) << c.text;
    const TMainLayout layout = MainLayoutFor(*size);
    EXPECT_EQ(layout.MainClient, (TSize{c.mainWidth, c.mainHeight})) << c.text;
    EXPECT_EQ(layout.Frame, (TSize{c.width + 4, c.height + 4}));
    EXPECT_EQ(layout.GroupBoxWidth, c.width + 5);
    EXPECT_EQ(layout.PageHeight, c.height - 130);
  }
  // The text must be digits, an upper-case X, then digits; an empty side, a letter inside a number
  // or a lower-case x fails.
  for (const char* bad : {"", "1280", "X720", "1280X", "12a0X720", "1280x720"}) {
    EXPECT_FALSE(ParseDisplaySize(bad)) << bad;
  }
  EXPECT_EQ(ScalePresets[13].Caption, std::string("1366X768->1920X1080"));
  EXPECT_EQ(ScalePresets[16].Window, (TSize{2560, 1440}));
}

TEST(CheckerTexture, BorderAndEightPixelSquares) {
  const auto pixels = TMainForm::CheckerPixels();
  ASSERT_EQ(pixels.size(), 512u * 512u);
  // Pixels are row-major with 512 per row. A square whose x/8 + y/8 is even is grey: (1,1) lies in
  // 0+0, while (8,1) in 1+0 is white. (511,300) lies in 63+37, which is even, yet it is white, so
  // the last column is border like row 0.
  auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 512 + x]; };
  EXPECT_EQ(at(8, 0), 0xFFFFFFFFu);  // border row
  EXPECT_EQ(at(8, 1), 0xFFFFFFFFu);  // odd square
  EXPECT_EQ(at(1, 1), 0xFFCDCDCDu);  // even square
  EXPECT_EQ(at(511, 300), 0xFFFFFFFFu);
}

class RecentFoldersTest : public ::testing::Test {
protected:
  TempDir dir;
  TRecentFolders list;
};

// New folders go to the front, a folder already listed stays in place, and the list holds ten, so
// after 11 distinct folders the first one added is gone.
TEST_F(RecentFoldersTest, NewToTheFrontListedKeepsItsPlaceEleventhDropped) {
  for (int i = 1; i <= 3; ++i) list.Add("/games/" + std::to_string(i));
  EXPECT_EQ(list.Folders(), (std::vector<std::string>{"/games/3", "/games/2", "/games/1"}));
  list.Add("/games/1");  // third in the list: order kept
  EXPECT_EQ(list.Folders(), (std::vector<std::string>{"/games/3", "/games/2", "/games/1"}));
  for (int i = 4; i <= 11; ++i) list.Add("/games/" + std::to_string(i));
  ASSERT_EQ(list.Folders().size(), 10u);
  EXPECT_EQ(list.Folders().front(), "/games/11");
  EXPECT_EQ(list.Folders().back(), "/games/2");  // the oldest, "/games/1", dropped
}

TEST_F(RecentFoldersTest, FileRoundTripAndUnreadableFiles) {
  list.Add("/games/plain");
  // A name with non-ASCII letters must survive the save and the load.
  list.Add("/spiele/Grün und weiß");
  const std::string path = dir.File("FolderList.dat");
  ASSERT_TRUE(list.Save(path));
  TRecentFolders loaded;
  loaded.Add("/stale");
  // Load replaces the list, so /stale disappears.
  loaded.Load(path);
  EXPECT_EQ(loaded.Folders(), list.Folders());

  // A missing file, like one that is not a folder list, empties the list instead of keeping the
  // old entries.
  loaded.Load(dir.File("missing.dat"));
  EXPECT_TRUE(loaded.Folders().empty());

  {
    std::ofstream foreign(dir.File("foreign.dat"), std::ios::binary);
    foreign << "\x01\x02garbage\n/games/x\n";
  }
  loaded.Load(dir.File("foreign.dat"));
  EXPECT_TRUE(loaded.Folders().empty());

  // Save reports failure when the folder does not exist.
  EXPECT_FALSE(list.Save(dir.File("no/such/dir/FolderList.dat")));
}
