// Ladders, ropes and portals: the lists read from a map, their boxes, and the portal sprites.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "tests/support/WorldFixture.h"
#include "world/LadderRopes.h"
#include "world/MapPortal.h"
#include "world/TolloMap.h"

namespace {

using worldtest::SolidCanvas;

// Every test here writes the global ladder list or the map root, so TearDown clears both and no
// ladder or map of one test reaches the next.
class LadderTest : public ::testing::Test {
protected:
  void TearDown() override {
    ResetLadderRopes();
    ResetTolloMap();
  }
};

TEST_F(LadderTest, GrabBoxBoundsAreStrict) {
  LadderRopeList = {TLadderRope{100, 50, 150, 0, 1, 1}};
  struct Case {
    TPoint p;
    bool inside;
  };
  // Horizontally 91 and 109 count but 90 and 110 do not, so the box reaches 9 pixels to either
  // side of X 100; vertically it reaches 11 beyond the ends 50 and 150 (39 and 161 in, 38 and 162
  // out).
  const std::vector<Case> cases = {
      {{91, 100}, true},   {{90, 100}, false},  {{109, 100}, true},
      {{110, 100}, false}, {{100, 39}, true},   {{100, 38}, false},  // 12 above the top end is outside
      {{100, 161}, true},  {{100, 162}, false},
  };
  for (const Case& k : cases) {
    // The flag starts at the opposite of the expected answer, so each case proves that Find writes
    // it rather than leaving it as it was.
    bool on = !k.inside;
    const TLadderRope r = TLadderRope::Find(k.p, on);
    EXPECT_EQ(on, k.inside) << k.p.X << "," << k.p.Y;
    // The returned rope is checked only on a hit; what Find returns on a miss is left open here.
    if (k.inside) {
      EXPECT_EQ(r.X, 100);
    }
  }
}

TEST_F(LadderTest, ReadFromTheMapInNodeOrderAndTheLastOverlapWins) {
  xqwrite::ImgNode map;
  auto& section = map.Property("ladderRope");
  section.Property("1").Int("x", 100).Int("y1", 50).Int("y2", 150).Int("l", 1).Int("uf", 1).Int("page", 3);
  // The missing l, uf and page keys must read as 0, as the second expectation below checks.
  section.Property("2").Int("x", 105).Int("y1", 0).Int("y2", 120);  // a rope; l, uf and page absent
  xqwrite::ArchiveWriter w;
  w.Root().AddFileAt("Map/Map1/100000000.img", xqwrite::BuildImg(map));
  TXQArchive archive("Map.xq", w.Build());
  // Create reads the ladderRope section of whatever image MapRoot points at, so the root must be
  // set first.
  MapRoot = archive.GetImgFile("Map/Map1/100000000.img")->Root();
  // A stale entry: the size of 2 after Create shows that Create replaces the list instead of
  // appending to it.
  LadderRopeList.push_back({});  // a previous map's ladder
  TLadderRope::Create();

  ASSERT_EQ(LadderRopeList.size(), 2u);
  const TLadderRope& a = LadderRopeList[0];
  // Each key lands in its own field: page 3 in Page, uf 1 in uf, l 1 in L.
  EXPECT_EQ((std::vector<int>{a.X, a.Y1, a.Y2, a.Page, a.uf, a.L}), (std::vector<int>{100, 50, 150, 3, 1, 1}));
  const TLadderRope& b = LadderRopeList[1];
  EXPECT_EQ((std::vector<int>{b.X, b.Y1, b.Y2, b.Page, b.uf, b.L}), (std::vector<int>{105, 0, 120, 0, 0, 0}));

  bool on = false;
  // (103, 100) lies in both boxes, 3 from the ladder at 100 and 2 from the rope at 105, and inside
  // both vertical ranges; the rope, read later, is returned.
  EXPECT_EQ(TLadderRope::Find({103, 100}, on).X, 105);
  EXPECT_TRUE(on);
  // (92, 140) is 8 from the ladder but 13 from the rope, so only the ladder matches.
  EXPECT_EQ(TLadderRope::Find({92, 140}, on).X, 100);
  EXPECT_TRUE(on);
  TLadderRope::Find({300, 100}, on);
  EXPECT_FALSE(on);

  // An image with no ladderRope section at all.
  xqwrite::ImgNode empty;
  xqwrite::ArchiveWriter w2;
  w2.Root().AddFileAt("Map/Map1/100000001.img", xqwrite::BuildImg(empty));
  TXQArchive archive2("Map.xq", w2.Build());
  MapRoot = archive2.GetImgFile("Map/Map1/100000001.img")->Root();
  TLadderRope::Create();
  // Loading it empties the list and drops the two ladders of the previous map.
  EXPECT_TRUE(LadderRopeList.empty());
}

// Writes a Map archive with the portal animation in MapHelper.img and one map image, then builds
// the portal list and sprites from that map.
class PortalTest : public worldtest::WorldFixture {
protected:
  // The portal animation: four frames of different colours, sizes and origins.
  void WriteHelper(bool withDefault) {
    xqwrite::ImgNode helper;
    auto& pv = helper.Property("portal").Property("game").Property("pv");
    // With withDefault the frames go one level down under "default"; otherwise they sit directly
    // under pv.
    auto& frames = withDefault ? pv.Property("default") : pv;
    const std::uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    // Frame i is (20 + 2i) x (40 + i) with origin (10 + i, 40 + i) and delay 50, so frame 0 is 20
    // x 40 with origin (10, 40) and frame 1 has origin (11, 41).
    for (int i = 0; i < 4; ++i)
      SolidCanvas(frames, std::to_string(i), colours[i], 20 + 2 * i, 40 + i, {10 + i, 40 + i}).Int("delay", 50);
    if (withDefault) SolidCanvas(pv, "0", 0xFFFFFFFF, 8, 8);  // not used while "default" exists
    Writer("Map").Root().AddFileAt("MapHelper.img", xqwrite::BuildImg(helper));
  }

  void WriteMap() {
    xqwrite::ImgNode map;
    auto& portals = map.Property("portal");
    // One portal of each type 0 to 3; only type 2 has both a target map and a target name, and
    // type 1 has neither.
    portals.Property("0")
        .String("pn", "sp")
        .Int("pt", 0)
        .Int("x", 0)
        .Int("y", 0)
        .String("tm", "999999999")
        .String("tn", "");
    portals.Property("1").String("pn", "in00").Int("pt", 1).Int("x", 400).Int("y", 300);
    portals.Property("2")
        .String("pn", "out00")
        .Int("pt", 2)
        .Int("x", 300)
        .Int("y", 250)
        .String("tm", "100000001")
        .String("tn", "in00");
    portals.Property("3").String("pn", "tp").Int("pt", 3).Int("x", 310).Int("y", 250);
    AddMap("100000000", map);
  }

  void Place() {
    // The trailing slash names the image's root entry, which Create then reads through MapRoot.
    MapRoot = GetImgEntry("Map.xq/Map/Map1/100000000.img/", false);
    ASSERT_NE(MapRoot, nullptr);
    TMapPortal::Create();
  }

  // Portal sprites share the engine with other sprites; the dynamic_cast keeps only the TMapPortal
  // ones.
  std::vector<TMapPortal*> Sprites() const {
    std::vector<TMapPortal*> found;
    for (int i = 0; i < SpriteEngine->Count(); ++i)
      if (auto* p = dynamic_cast<TMapPortal*>(SpriteEngine->Items(i))) found.push_back(p);
    return found;
  }
};

TEST_F(PortalTest, EveryTypeIsListedAndOnlyVisibleOnesGetASprite) {
  WriteHelper(true);
  WriteMap();
  OpenArchives();
  Place();

  // All four types enter PortalList in node order, though only one of them gets a sprite below.
  ASSERT_EQ(PortalList.size(), 4u);
  const TPortalInfo& sp = PortalList[0];
  EXPECT_EQ(sp.PortalName, "sp");
  EXPECT_EQ(sp.ToMap, "999999999");
  EXPECT_EQ(sp.ToName, "");
  EXPECT_EQ(sp.PortalType, 0);
  const TPortalInfo& in = PortalList[1];
  // Portal 1 carries no tm or tn key.
  EXPECT_EQ(in.ToMap, "0") << "absent text values read as \"0\"";
  EXPECT_EQ(in.ToName, "0");
  EXPECT_EQ(in.X, 400);
  EXPECT_EQ(in.Y, 300);
  EXPECT_EQ(PortalList[2].ToMap, "100000001");
  EXPECT_EQ(PortalList[3].PortalType, 3);

  const auto sprites = Sprites();
  ASSERT_EQ(sprites.size(), 1u);
  const TMapPortal& p = *sprites[0];
  EXPECT_EQ(p.FPortalName, "out00");
  // The target map is kept as the number parsed from the text "100000001".
  EXPECT_EQ(p.FToMap, 100000001);
  EXPECT_EQ(p.FToName, "in00");
  EXPECT_EQ(p.X(), 300);
  EXPECT_EQ(p.Y(), 250);
  EXPECT_EQ(p.Z(), 1000000);
  EXPECT_EQ(p.Tag, 0);
  EXPECT_FALSE(p.TruncMove);
  EXPECT_EQ(p.ImageLib, &MapTextures);
  // The "default" node wins over the picture that lies directly under pv.
  EXPECT_EQ(p.InfoPath, "Map.xq/MapHelper.img/portal/game/pv/default");
  ASSERT_NE(p.ImageEntry, nullptr);
  EXPECT_EQ(p.ImageEntry, GetImgEntry("Map.xq/MapHelper.img/portal/game/pv/default/0", false));
  EXPECT_EQ(p.Width, 20);
  EXPECT_EQ(p.Height, 140);
  // The offset is the negated origin of frame 0, (10, 40).
  EXPECT_EQ(p.Offset, (TPoint{-10, -40}));
  // Four textures, one for each frame of the animation.
  EXPECT_EQ(MapTextures.size(), 4u) << "the animation's pictures are in the map cache";
}

TEST_F(PortalTest, UseBoxBoundsAreStrictAndTheLastMatchWins) {
  // Portal a sits at (300, 250) with type 2, b at (320, 250) with type 3, and a spawn point at the
  // origin.
  PortalList = {{"0", "a", "0", 300, 250, 2}, {"0", "b", "0", 320, 250, 3}, {"0", "sp", "0", 0, 0, 0}};
  struct Case {
    TPoint p;
    const char* name;  // null: none
  };
  // The use box reaches 14 to each side and 11 up and down. At 306, both a (6 away) and b (14
  // away) match and b, the later entry, is returned; 305 is 15 from b, so only a matches.
  const std::vector<Case> cases = {
      {{286, 250}, "a"}, {{285, 250}, nullptr}, {{305, 250}, "a"}, {{306, 250}, "b"},  // both: the later
      {{334, 250}, "b"}, {{335, 250}, nullptr}, {{300, 239}, "a"}, {{300, 238}, nullptr},
      {{300, 261}, "a"}, {{300, 262}, nullptr}, {{0, 0}, "sp"},  // spawn points are found too
  };
  for (const Case& k : cases) {
    // This uses the same inverted start as the ladder cases, so a miss must clear the flag and a
    // hit must set it.
    bool on = k.name == nullptr;
    const TPortalInfo info = TMapPortal::Find(k.p, on);
    EXPECT_EQ(on, k.name != nullptr) << k.p.X << "," << k.p.Y;
    if (k.name) {
      EXPECT_EQ(info.PortalName, k.name) << k.p.X << "," << k.p.Y;
    }
  }
}

TEST_F(PortalTest, AnimationAdvancesEvery100MillisecondsAndWraps) {
  WriteHelper(false);
  WriteMap();
  OpenArchives();
  Place();
  const auto sprites = Sprites();
  ASSERT_EQ(sprites.size(), 1u);
  TMapPortal& p = *sprites[0];
  // Without "default" the frames are read straight from pv.
  EXPECT_EQ(p.InfoPath, "Map.xq/MapHelper.img/portal/game/pv");
  const std::string frames = p.InfoPath + "/";

  // Frames have a delay of 50 but each shows for six steps of 17 ms.
  std::vector<int> shown;
  // Each entry is the frame current after a step: frame 0 is seen 5 times, each later frame 6
  // times, and after frame 3 it wraps to 0.
  for (int step = 0; step < 26; ++step) {
    Step();
    shown.push_back(p.FFrame);
  }
  const std::vector<int> expected = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 0, 0, 0};
  EXPECT_EQ(shown, expected);
  // The picture and offset are those of the frame chosen at the start of the last step.
  EXPECT_EQ(p.ImageEntry, MapImageEntries.at(frames + "0"));
  EXPECT_EQ(p.Origin, (TPoint{10, 40}));
  // Six more steps move to frame 1, whose origin (11, 41) gives the offset (-11, -41).
  Step(6);
  EXPECT_EQ(p.ImageEntry, MapImageEntries.at(frames + "1"));
  EXPECT_EQ(p.Offset, (TPoint{-11, -41}));
}

TEST_F(PortalTest, PictureAndInfoTextsFollowTheirFlags) {
  WriteHelper(false);
  WriteMap();
  OpenArchives();
  Place();
  // Screen position is world minus camera: (300, 250) minus origin (10, 40) minus (100, 50) gives
  // the top-left corner (190, 160).
  SpriteEngine->WorldX = 100;
  SpriteEngine->WorldY = 50;
  // Frame 0: 20 x 40 red with origin (10, 40) at (300, 250): screen (190 .. 209, 160 .. 199).
  auto bluePixels = [](const QImage& frame, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += qBlue(frame.pixel(x, y)) > 128 && qRed(frame.pixel(x, y)) < 64;
    return n;
  };
  QImage frame = DrawScene();
  EXPECT_EQ(frame.pixel(190, 160), qRgb(255, 0, 0));
  EXPECT_EQ(frame.pixel(209, 199), qRgb(255, 0, 0));
  // One past the right edge and one past the bottom edge stay black.
  EXPECT_EQ(frame.pixel(210, 199), qRgb(0, 0, 0));
  EXPECT_EQ(frame.pixel(190, 200), qRgb(0, 0, 0));
  EXPECT_EQ(bluePixels(frame, 100, 60, 400, 160), 0) << "no texts while Portal Info is off";

  // Hides the picture and turns on the info texts.
  ShowPortal = false;
  ShowPortalInfo = true;
  frame = DrawScene();
  EXPECT_EQ(frame.pixel(200, 180), qRgb(0, 0, 0)) << "the picture is hidden";
  // Three text lines from (150, 80), (150, 95) and (150, 110).
  EXPECT_GT(bluePixels(frame, 148, 78, 400, 94), 10);
  EXPECT_GT(bluePixels(frame, 148, 94, 400, 109), 10);
  EXPECT_GT(bluePixels(frame, 148, 109, 400, 130), 10);
  // Nothing is drawn above the first text line.
  EXPECT_EQ(bluePixels(frame, 0, 0, 800, 76), 0);
}

TEST_F(PortalTest, WithoutAnimationOrPortalsNothingIsDrawnAndNothingFails) {
  // Without the helper image, the type 2 portal still gets a sprite, only without a picture.
  WriteMap();  // no MapHelper.img
  AddMap("100000001", xqwrite::ImgNode{});
  OpenArchives();
  Place();
  const auto sprites = Sprites();
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_EQ(sprites[0]->ImageEntry, nullptr);
  Step(10);
  const QImage frame = DrawScene();
  // Every seventh pixel in each direction is checked, and all must be black.
  for (int y = 0; y < kHeight; y += 7)
    for (int x = 0; x < kWidth; x += 7) ASSERT_EQ(frame.pixel(x, y), qRgb(0, 0, 0));

  // An empty map image leaves PortalList empty after Create, which drops the previous map's four
  // portals.
  MapRoot = GetImgEntry("Map.xq/Map/Map1/100000001.img/", false);
  TMapPortal::Create();
  EXPECT_TRUE(PortalList.empty());
}

}  // namespace
