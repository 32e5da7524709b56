// Footholds read from a map, the landing and wall searches, and the debug overlay.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "platform/Error.h"
#include "tests/support/WorldFixture.h"
#include "tools/xqwrite/ArchiveWriter.h"
#include "tools/xqwrite/ImgWriter.h"
#include "world/Footholds.h"
#include "world/TolloMap.h"

namespace {

// Builds a tree of footholds directly; ids count from 1 in insertion order.
class FootholdSearchTest : public ::testing::Test {
protected:
  void TearDown() override { ResetFootholds(); }

  TFoothold* Add(int x1, int y1, int x2, int y2) {
    auto f =
        std::make_unique<TFoothold>(TPoint{x1, y1}, TPoint{x2, y2}, static_cast<std::int32_t>(tree_.FHs.size()) + 1);
    TFoothold* raw = f.get();
    tree_.Insert(std::move(f));
    return raw;
  }

  TFootholdTree tree_;
};

TEST_F(FootholdSearchTest, FindBelowTakesTheNearestGroundAtOrBelow) {
  TFoothold* a = Add(0, 100, 100, 100);
  TFoothold* b = Add(200, 80, 100, 80);  // drawn right to left, touching a at x = 100
  TFoothold* c = Add(0, 150, 100, 150);
  TFoothold* e = Add(300, 200, 400, 200);
  TFoothold* f = Add(350, 200, 450, 200);  // the same height as e from x = 350
  TFoothold* slope = Add(700, 0, 703, 10);
  TFoothold* rising = Add(800, -10, 803, 0);
  Add(250, 0, 250, 500);  // a wall under nothing else
  Add(60, 0, 60, 1000);   // a wall crossing a, b and c
  (void)f;

  struct Case {
    TPoint pos;
    TPoint result;
    TFoothold* fh;
  };
  const std::vector<Case> cases = {
      {{50, 0}, {50, 100}, a},         {{50, 100}, {50, 100}, a},  // exactly on a foothold: that one
      {{50, 101}, {50, 150}, c},                                   // just below it: the next one down
      {{100, 0}, {100, 80}, b},                                    // a shared end belongs to both; the higher wins
      {{100, 90}, {100, 100}, a},                                  // b lies above
      {{0, 0}, {0, 100}, a},                                       // the left end itself
      {{360, 0}, {360, 200}, e},                                   // equal heights: the earlier foothold
      {{701, 0}, {701, 3}, slope},                                 // 3.33 truncated
      {{801, -20}, {801, -6}, rising},                             // -6.67 truncated towards zero
      {{60, 0}, {60, 100}, a},                                     // the wall at x = 60 is never ground
  };
  for (const Case& k : cases) {
    TFoothold* fh = nullptr;
    const TPoint got = tree_.FindBelow(k.pos, fh);
    EXPECT_EQ(got, k.result) << k.pos.X << "," << k.pos.Y;
    EXPECT_EQ(fh, k.fh) << k.pos.X << "," << k.pos.Y;
  }
}

TEST_F(FootholdSearchTest, FindBelowWithoutGround) {
  Add(0, 100, 100, 100);
  TFoothold* lower = Add(0, 150, 100, 150);
  Add(40, 400, 40, 0);  // a wall reaching below the point
  Add(250, 0, 250, 500);

  TFoothold* fh = nullptr;
  EXPECT_EQ(tree_.FindBelow({50, 151}, fh), (TPoint{NoFootholdBelow, NoFootholdBelow}));
  EXPECT_EQ(fh, lower) << "the last foothold above the point";

  TFoothold keep({0, 0}, {1, 0}, 77);
  fh = &keep;
  EXPECT_EQ(tree_.FindBelow({250, 0}, fh), (TPoint{NoFootholdBelow, NoFootholdBelow}));
  EXPECT_EQ(fh, &keep) << "no range holds x = 250: the caller's value stays";

  TFootholdTree empty;
  EXPECT_EQ(empty.FindBelow({0, 0}, fh), (TPoint{NoFootholdBelow, NoFootholdBelow}));
  EXPECT_EQ(empty.FindWallR({0, 0}), nullptr);
  EXPECT_EQ(empty.FindWallL({0, 0}), nullptr);
}

TEST_F(FootholdSearchTest, WallsAreFoundOnlyInTheirDrawingDirection) {
  TFoothold* down100 = Add(100, 0, 100, 200);  // left wall of a floor: drawn downwards
  TFoothold* down150 = Add(150, 50, 150, 100);
  Add(100, 0, 100, 200);                     // the same x as down100, later
  TFoothold* up300 = Add(300, 200, 300, 0);  // right wall of a floor: drawn upwards
  TFoothold* up260 = Add(260, 100, 260, 50);
  Add(300, 200, 300, 0);
  Add(0, 120, 500, 120);  // a floor is never a wall

  struct Case {
    TPoint p;
    TFoothold* right;  // FindWallR
    TFoothold* left;   // FindWallL
  };
  const std::vector<Case> cases = {
      {{200, 75}, down150, up260},    {{200, 150}, down100, up300},  // the nearer walls do not span y = 150
      {{100, 10}, down100, up300},                                   // at the wall's own x
      {{99, 10}, nullptr, up300},     {{300, 10}, down100, up300},    {{301, 10}, down100, nullptr},
      {{200, 0}, down100, up300},                                      // the ends of the height range count
      {{200, 201}, nullptr, nullptr}, {{400, 150}, down100, nullptr},  // an upward wall left of the point is not FindWallR's
      {{0, 150}, nullptr, up300},  // a downward wall right of the point is not FindWallL's
  };
  for (const Case& k : cases) {
    EXPECT_EQ(tree_.FindWallR(k.p), k.right) << k.p.X << "," << k.p.Y;
    EXPECT_EQ(tree_.FindWallL(k.p), k.left) << k.p.X << "," << k.p.Y;
  }
}

// The foothold section of a map, read through CreateFHs.
class FootholdReadTest : public ::testing::Test {
protected:
  void TearDown() override {
    ResetTolloMap();
    ResetFootholds();
  }

  void Load(const xqwrite::ImgNode& root) {
    xqwrite::ArchiveWriter w;
    w.Root().AddFileAt("Map/Map1/100000000.img", xqwrite::BuildImg(root));
    archive_ = std::make_unique<TXQArchive>("Map.xq", w.Build());
    MapRoot = archive_->GetImgFile("Map/Map1/100000000.img")->Root();
    TFootholdTree::CreateFHs();
  }

  static xqwrite::ImgNode& Foothold(xqwrite::ImgNode& group, const std::string& id, int x1, int y1, int x2, int y2,
                                    int prev, int next) {
    auto& n = group.Property(id);
    n.Int("x1", x1).Int("y1", y1).Int("x2", x2).Int("y2", y2);
    if (prev >= 0) n.Int("prev", prev);
    if (next >= 0) n.Int("next", next);
    return n;
  }

  std::unique_ptr<TXQArchive> archive_;
};

TEST_F(FootholdReadTest, NodeOrderFieldsListsAndLinks) {
  xqwrite::ImgNode map;
  auto& section = map.Property("foothold");
  auto& layer3 = section.Property("3");
  auto& group7 = layer3.Property("7");
  Foothold(group7, "11", 500, 10, 600, 10, 0, 12);
  Foothold(group7, "12", 600, 10, 700, 20, 11, 99);  // next names no foothold
  auto& layer0 = section.Property("0");
  auto& group2 = layer0.Property("2");
  Foothold(group2, "21", -300, 50, 100, 50, 12, -1);  // no "next": 0
  Foothold(group2, "12", 40, 0, 40, 90, -1, -1);      // a duplicate id, later in node order
  Load(map);

  ASSERT_NE(FootholdTree, nullptr);
  const auto& fhs = FootholdTree->FHs;
  ASSERT_EQ(fhs.size(), 4u);
  EXPECT_EQ(fhs[0]->ID(), 11);
  EXPECT_EQ(fhs[0]->Z(), 3);
  EXPECT_EQ(fhs[0]->PlatformID(), 7);
  EXPECT_EQ(fhs[2]->ID(), 21);
  EXPECT_EQ(fhs[2]->Z(), 0);
  EXPECT_EQ(fhs[2]->PlatformID(), 2);
  EXPECT_EQ((std::vector<int>{fhs[1]->X1(), fhs[1]->Y1(), fhs[1]->X2(), fhs[1]->Y2()}),
            (std::vector<int>{600, 10, 700, 20}));
  EXPECT_TRUE(fhs[3]->IsWall());
  EXPECT_FALSE(fhs[1]->IsWall());

  EXPECT_EQ(fhs[0]->Next(), fhs[3].get()) << "duplicate ids: the last one in list order";
  EXPECT_EQ(fhs[0]->Prev(), nullptr) << "prev 0 with no foothold numbered 0";
  EXPECT_EQ(fhs[1]->Prev(), fhs[0].get());
  EXPECT_EQ(fhs[1]->NextID(), 99);
  EXPECT_EQ(fhs[1]->Next(), nullptr);
  EXPECT_EQ(fhs[2]->NextID(), 0);
  EXPECT_EQ(fhs[2]->Prev(), fhs[3].get());
  EXPECT_EQ(FootholdX1List, (std::vector<std::int32_t>{-300, 40, 500, 600}));
  EXPECT_EQ(FootholdX2List, (std::vector<std::int32_t>{40, 100, 600, 700}));

  // The next map replaces everything, reusing the tree object.
  TFootholdTree* same = FootholdTree.get();
  Load(xqwrite::ImgNode{});
  EXPECT_EQ(FootholdTree.get(), same);
  EXPECT_TRUE(FootholdTree->FHs.empty());
  EXPECT_TRUE(FootholdX1List.empty());
  EXPECT_TRUE(FootholdX2List.empty());
}

TEST_F(FootholdReadTest, NumberedZeroLinksAndNamesThatAreNoNumbers) {
  xqwrite::ImgNode map;
  auto& group = map.Property("foothold").Property("1").Property("1");
  Foothold(group, "0", 0, 0, 10, 0, -1, -1);
  Foothold(group, "5", 10, 0, 20, 0, 0, -1);  // prev 0 names the foothold numbered 0
  Load(map);
  ASSERT_EQ(FootholdTree->FHs.size(), 2u);
  EXPECT_EQ(FootholdTree->FHs[1]->Prev(), FootholdTree->FHs[0].get());
  EXPECT_EQ(FootholdTree->FHs[0]->Prev(), nullptr) << "a foothold never links to itself";

  // A name that is no number fails naming the map's archive, its .img and the node.
  xqwrite::ImgNode bad;
  Foothold(bad.Property("foothold").Property("1").Property("g"), "1", 0, 0, 10, 0, -1, -1);
  try {
    Load(bad);
    ADD_FAILURE() << "a group named g was read as a number";
  } catch (const BrackenmoorError& error) {
    EXPECT_EQ(error.Archive(), "Map.xq");
    EXPECT_EQ(error.ImgPath(), "Map/Map1/100000000.img");
    EXPECT_EQ(error.NodePath(), "foothold/1/g");
    EXPECT_EQ(std::string(error.what()),
              "'g' is not a valid integer value\n(in Map.xq, Map/Map1/100000000.img, node foothold/1/g)");
  }
}

class FootholdDrawTest : public worldtest::WorldFixture {};

TEST_F(FootholdDrawTest, OverlayIsTwoPixelsThickAndFollowsTheCamera) {
  FootholdTree = std::make_unique<TFootholdTree>();
  FootholdTree->Insert(std::make_unique<TFoothold>(TPoint{50, 100}, TPoint{150, 100}, 1));
  FootholdTree->Insert(std::make_unique<TFoothold>(TPoint{200, 50}, TPoint{200, 150}, 2));
  SpriteEngine->WorldX = 10;
  SpriteEngine->WorldY = 20;
  const QImage frame = DrawScene([] { FootholdTree->DrawFootHolds(); });
  const QRgb blue = qRgb(0, 0, 255);
  // The floor: rows 80 and 81 from x = 40; the wall: columns 190 and 191 from y = 30.
  EXPECT_EQ(frame.pixel(90, 80), blue);
  EXPECT_EQ(frame.pixel(90, 81), blue);
  EXPECT_NE(frame.pixel(90, 82), blue);
  EXPECT_NE(frame.pixel(90, 79), blue);
  EXPECT_EQ(frame.pixel(40, 80), blue);
  EXPECT_NE(frame.pixel(39, 80), blue);
  EXPECT_EQ(frame.pixel(190, 60), blue);
  EXPECT_EQ(frame.pixel(191, 60), blue);
  EXPECT_NE(frame.pixel(192, 60), blue);
  EXPECT_NE(frame.pixel(189, 60), blue);
}

}  // namespace
