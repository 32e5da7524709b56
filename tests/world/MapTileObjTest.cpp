// Map tiles and objects: creation rules, Z bands, the animation clock, swinging, turning and
// flowing objects, the display flags and what a frame shows.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/world/MapSceneFixture.h"
#include "world/MapBack.h"
#include "world/MapObj.h"
#include "world/MapTile.h"

namespace {

using namespace mapscene;

// A full turn in radians, for the swing and turn expectations.
constexpr double kTwoPi = 2 * std::numbers::pi;

class MapTileObjTest : public MapSceneTest {
protected:
  // An object entry of a layer's "obj" node.
  static xqwrite::ImgNode& Obj(xqwrite::ImgNode& Layer, const std::string& OS, const std::string& L0,
                               const std::string& L1, const std::string& L2) {
    // Appends to the layer's obj list when it is the last child and starts a new one otherwise, so
    // consecutive Obj calls share one list while a call after a tile entry opens another.
    xqwrite::ImgNode& list = Layer.Children().empty() || Layer.Children().back()->name != "obj"
                                 ? Layer.Property("obj")
                                 : *Layer.Children().back();
    // Entries are numbered by the list's current size, so objects get 0, 1, 2 in call order, which
    // the tests take as the order of the created sprites.
    auto& o = list.Property(std::to_string(list.Children().size()));
    o.String("oS", OS).String("l0", L0).String("l1", L1).String("l2", L2);
    return o;
  }

  // Map.xq/Tile/grass.img/bsc/0: 20 x 10 green, origin (3, 4), z 5.
  static void AddGrass(xqwrite::ArchiveWriter& W) {
    xqwrite::ImgNode grass;
    SolidCanvas(grass.Property("bsc"), "0", 20, 10, kGreen).Vector("origin", 3, 4).Int("z", 5);
    W.Root().AddFileAt("Tile/grass.img", xqwrite::BuildImg(grass));
  }
};

// Tiles take Z = layer * 100000 + tile z + 1000, and layered objects take layer * 100000 + their
// z. Flowing objects use layer * 1000 + z, so layer 1's flowing object with z 3 gets 1003.
TEST_F(MapTileObjTest, TilesAndObjectsSortInTheirLayerBands) {
  xqwrite::ArchiveWriter map;
  AddGrass(map);
  xqwrite::ImgNode house;
  SolidCanvas(house.Property("a").Property("b"), "0", 8, 8, kRed);
  map.Root().AddFileAt("Obj/house.img", xqwrite::BuildImg(house));
  xqwrite::ImgNode img;
  auto& l1 = img.Property("1");
  Obj(l1, "house", "a", "b", "").Int("flow", 1).Int("z", 3).Int("cx", 40);
  auto& l2 = img.Property("2");
  l2.Property("info").String("tS", "grass");
  l2.Property("tile").Property("0").Int("x", 100).Int("y", 200).String("u", "bsc").Int("no", 0);
  Obj(l2, "house", "a", "b", "").Int("z", 1004);
  auto& l3 = img.Property("3");
  Obj(l3, "house", "a", "b", "").Int("z", 0);
  l3.Property("tile").Property("0").String("u", "bsc").Int("no", 0);  // no tile set: skipped
  Open(map, img);

  TMapObj::Create();
  TMapTile::Create();
  const auto tiles = SpritesOf<TMapTile>(SpriteEngine.get());
  ASSERT_EQ(tiles.size(), 1u);
  const TMapTile* t = tiles[0];
  // 201005 = 2 * 100000 + 5 + 1000, the 5 being the z stored on the tile's canvas rather than on
  // the map entry.
  EXPECT_EQ(t->Z(), 2 * 100000 + 5 + 1000);
  EXPECT_EQ(t->X(), 100);
  EXPECT_EQ(t->Y(), 200);
  // The offset is the canvas origin negated, (3, 4) to (-3, -4).
  EXPECT_EQ(t->Offset, (TPoint{-3, -4}));
  EXPECT_EQ(t->Width, 20);
  EXPECT_EQ(t->Height, 10);
  EXPECT_FALSE(t->Moved);
  EXPECT_EQ(t->Tag, 0);
  // Tile textures live in MapTextures, keyed through the entry recorded in MapImageEntries under
  // its full path.
  EXPECT_EQ(t->ImageLib, &MapTextures);
  EXPECT_TRUE(MapImageEntries.contains("Map.xq/Tile/grass.img/bsc/0"));

  // Draw order: the flowing object, the layer-2 object below the layer-2 tile, then layer 3.
  std::vector<int> zs;
  for (const TSprite* s : SpriteEngine->DrawList()) zs.push_back(s->Z());
  // The layer-2 object's 201004 sorts below the tile's 201005, and layer 3 starts at 300000 with z
  // 0.
  EXPECT_EQ(zs, (std::vector<int>{1003, 201004, 201005, 300000}));
  EXPECT_NE(dynamic_cast<TFlowSprite*>(SpriteEngine->DrawList()[0]), nullptr);
  EXPECT_NE(dynamic_cast<TMapTile*>(SpriteEngine->DrawList()[2]), nullptr);
}

// Frame-0 canvas properties decide the kind of object: moveType makes it swing, moveR makes it
// turn, and blend changes its blend mode. A second frame, here a UOL back to frame 0, animates it.
TEST_F(MapTileObjTest, ObjectCreationRules) {
  xqwrite::ArchiveWriter map, map001;
  xqwrite::ImgNode house;
  auto& a = house.Property("a");
  SolidCanvas(a.Property("still"), "0", 20, 12, kRed).Vector("origin", 3, 4);
  SolidCanvas(a.Property("swing"), "0", 20, 12, kRed).Int("moveType", 1);
  SolidCanvas(a.Property("turn"), "0", 20, 12, kRed).Int("moveR", 4000);
  SolidCanvas(a.Property("glow"), "0", 20, 12, kRed).Int("blend", 1);
  auto& two = a.Property("two");
  SolidCanvas(two, "0", 20, 12, kRed);
  two.Uol("1", "0");
  SolidCanvas(a.Property("noZero"), "1", 20, 12, kRed);
  SolidCanvas(a.Property("cherryBlossom"), "0", 20, 12, kRed);
  SolidCanvas(a.Property("broken"), "0", 20, 12, kRed).String("_outlink", "Map.xq/Obj/gone.img/x/y/0");
  map.Root().AddFileAt("Obj/house.img", xqwrite::BuildImg(house));
  xqwrite::ImgNode guide;
  auto& tutorial = guide.Property("tutorial");
  SolidCanvas(tutorial.Property("key"), "0", 4, 4, kRed);
  SolidCanvas(tutorial.Property("door"), "0", 4, 4, kRed);
  SolidCanvas(guide.Property("intro").Property("key"), "0", 4, 4, kRed);
  map.Root().AddFileAt("Obj/guide.img", xqwrite::BuildImg(guide));
  xqwrite::ImgNode far;
  SolidCanvas(far.Property("x").Property("y"), "0", 4, 4, kRed);
  // far.img exists only in the Map001 archive, so its object shows the loader resolving it from
  // Map001.xq.
  map001.Root().AddFileAt("Obj/far.img", xqwrite::BuildImg(far));

  xqwrite::ImgNode img;
  auto& l0 = img.Property("0");
  Obj(l0, "house", "a", "still", "").Int("x", 7).Int("y", 9).Int("z", 2);  // 0
  Obj(l0, "house", "a", "still", "").Int("f", 1);                          // 1 mirrored
  Obj(l0, "house", "a", "swing", "");                                      // 2
  Obj(l0, "house", "a", "turn", "");                                       // 3
  Obj(l0, "house", "a", "glow", "");                                       // 4
  Obj(l0, "house", "a", "two", "");                                        // 5
  Obj(l0, "house", "a", "broken", "");                                     // 6 no picture
  Obj(l0, "far", "x", "y", "");                                            // 7 from Map001
  Obj(l0, "guide", "tutorial", "door", "");                                // 8
  Obj(l0, "guide", "intro", "key", "");                                    // 9
  // Skipped: the exact guide triple, cherry blossoms in any set, no frame 0, missing node,
  // negative flow.
  Obj(l0, "guide", "tutorial", "key", "");
  Obj(l0, "house", "a", "cherryBlossom", "");
  Obj(l0, "elsewhere", "a", "cherryBlossom", "");
  Obj(l0, "house", "a", "noZero", "");
  Obj(l0, "house", "a", "missing", "");
  Obj(l0, "nothere", "a", "b", "");
  Obj(l0, "house", "a", "still", "").Int("flow", -1);
  Open(map, img, &map001);

  TMapObj::Create();
  // Ten of the seventeen entries create sprites, in list order, so o[i] matches the numbered
  // comments above.
  ASSERT_EQ(SpriteEngine->Count(), 10);
  std::vector<TMapObj*> o;
  for (int i = 0; i < SpriteEngine->Count(); ++i) o.push_back(dynamic_cast<TMapObj*>(SpriteEngine->Items(i)));
  for (TMapObj* p : o) ASSERT_NE(p, nullptr);

  EXPECT_EQ(o[0]->InfoPath, "Map.xq/Obj/house.img/a/still");
  EXPECT_EQ(o[0]->ImageEntry, MapImageEntries.at("Map.xq/Obj/house.img/a/still/0"));
  EXPECT_EQ(o[0]->X(), 7);
  EXPECT_EQ(o[0]->Y(), 9);
  EXPECT_EQ(o[0]->Z(), 2);
  EXPECT_EQ(o[0]->Offset, (TPoint{-3, -4}));
  EXPECT_EQ(o[0]->Width, 20);
  EXPECT_EQ(o[0]->Height, 12);
  EXPECT_FALSE(o[0]->Moved);  // one frame, no movement
  EXPECT_TRUE(o[1]->MirrorX);
  // Mirroring measures the origin from the right edge: 3 - 20 = -17.
  EXPECT_EQ(o[1]->Offset, (TPoint{3 - 20, -4}));
  EXPECT_TRUE(o[2]->Moved);
  EXPECT_TRUE(o[3]->Moved);
  EXPECT_EQ(o[3]->DrawMode(), 1);
  // blend 1 on the canvas becomes BlendMode 3, and a single frame with no movement stays unmoved.
  EXPECT_EQ(o[4]->BlendMode, 3);
  EXPECT_FALSE(o[4]->Moved);
  EXPECT_TRUE(o[5]->Moved);
  // A broken outlink still creates the object, with no picture and width 0.
  EXPECT_EQ(o[6]->Width, 0);
  EXPECT_EQ(o[7]->InfoPath, "Map001.xq/Obj/far.img/x/y");
  EXPECT_EQ(o[8]->InfoPath, "Map.xq/Obj/guide.img/tutorial/door");

  // Stepping and drawing the objects, the broken one included, is harmless.
  for (int s = 0; s < 10; ++s) Step();
  Frame();
}

// Each Step advances the clock by 17 ms. A frame changes only when its time exceeds its delay, and
// the time then restarts at 0 rather than carrying the excess.
TEST_F(MapTileObjTest, AnimationClockFadesAndSkipsSpineObjects) {
  xqwrite::ArchiveWriter map;
  xqwrite::ImgNode set;
  auto& a = set.Property("a");
  auto& fade = a.Property("fade");
  SolidCanvas(fade, "0", 10, 10, kRed).Int("delay", 34).Int("a0", 255).Int("a1", 0);
  SolidCanvas(fade, "1", 10, 10, kRed).Int("delay", 50).Vector("origin", 4, 2);
  auto& spine = a.Property("spine");
  SolidCanvas(spine, "0", 10, 10, kRed);
  SolidCanvas(spine, "1", 10, 10, kRed);
  spine.Property("spine").String("atlas", "x");
  auto& lone = a.Property("lone");
  SolidCanvas(lone, "0", 10, 10, kRed).Int("a0", 100).Int("delay", 50);
  SolidCanvas(lone, "1", 10, 10, kRed).Int("a0", 100).Int("delay", 50);
  map.Root().AddFileAt("Obj/set.img", xqwrite::BuildImg(set));
  xqwrite::ImgNode img;
  auto& l0 = img.Property("0");
  Obj(l0, "set", "a", "fade", "").Int("f", 1);
  Obj(l0, "set", "a", "spine", "");
  Obj(l0, "set", "a", "lone", "");
  Open(map, img);
  TMapObj::Create();
  ASSERT_EQ(SpriteEngine->Count(), 3);
  auto* f = dynamic_cast<TMapObj*>(SpriteEngine->Items(0));
  auto* s = dynamic_cast<TMapObj*>(SpriteEngine->Items(1));
  auto* lonely = dynamic_cast<TMapObj*>(SpriteEngine->Items(2));
  // Frame 1's entry is looked up by the object's InfoPath plus /1, the key its frames are cached
  // under.
  const TXQIMGEntry* f1 = MapImageEntries.at(f->InfoPath + "/1");

  Step();  // 17 ms of 34
  EXPECT_EQ(f->FFrame, 0);
  // Alpha runs from a0 to a1 over the delay: 255 - 255 * 17 / 34 = 127.5, truncated to 127.
  EXPECT_EQ(f->Alpha(), static_cast<int>(std::trunc(255 - 255 * 17 / 34.0)));
  Step();  // 34 is not more than 34
  EXPECT_EQ(f->FFrame, 0);
  EXPECT_EQ(f->FTime, 34);
  // At exactly the delay the frame stays and alpha reaches a1, 0.
  EXPECT_EQ(f->Alpha(), 0);
  Step();  // 51 > 34
  EXPECT_EQ(f->FFrame, 1);
  EXPECT_EQ(f->FTime, 0);
  Step();  // frame 1 shows, without alphas: -1 draws opaque
  EXPECT_EQ(f->ImageEntry, f1);
  EXPECT_EQ(f->Alpha(), -1);
  EXPECT_EQ(f->VertexColor() >> 24, 0xFFu);
  // Frame 1's origin (4, 2) mirrored against width 10 gives (-6, -2).
  EXPECT_EQ(f->Offset, (TPoint{4 - 10, -2}));  // mirrored
  Step();
  // Frame 1 restarted at 0, so the steps reach 17, 34 and 51 ms, and the third one passes its 50
  // ms delay.
  Step();  // 51 > 50: back to frame 0
  EXPECT_EQ(f->FFrame, 0);

  // A spine object keeps its first frame; a lone start alpha holds.
  EXPECT_EQ(s->FTime, 0);
  EXPECT_EQ(s->FFrame, 0);
  EXPECT_EQ(lonely->Alpha(), 100);
}

// Swinging moves by a cosine increment each step, scaled by moveW or moveH over 60. moveType 1
// uses moveP as a period in ms, while moveType 2 without moveP uses the time in seconds as the
// angle.
TEST_F(MapTileObjTest, ObjectsSwingAndTurn) {
  xqwrite::ArchiveWriter map;
  xqwrite::ImgNode set;
  auto& a = set.Property("a");
  SolidCanvas(a.Property("h"), "0", 10, 10, kRed).Int("moveType", 1).Int("moveW", 60).Int("moveP", 1000);
  SolidCanvas(a.Property("v"), "0", 10, 10, kRed).Int("moveType", 2).Int("moveH", 30);
  SolidCanvas(a.Property("r"), "0", 10, 10, kRed).Int("moveR", 4000).Vector("origin", 5, 5);
  map.Root().AddFileAt("Obj/set.img", xqwrite::BuildImg(set));
  xqwrite::ImgNode img;
  auto& l0 = img.Property("0");
  Obj(l0, "set", "a", "h", "").Int("x", 100).Int("y", 100);
  Obj(l0, "set", "a", "v", "").Int("x", 100).Int("y", 100);
  Obj(l0, "set", "a", "r", "");
  Open(map, img);
  TMapObj::Create();
  auto* h = dynamic_cast<TMapObj*>(SpriteEngine->Items(0));
  auto* v = dynamic_cast<TMapObj*>(SpriteEngine->Items(1));
  auto* r = dynamic_cast<TMapObj*>(SpriteEngine->Items(2));
  // Before any step, the turning object's offset is its origin negated.
  EXPECT_EQ(r->Offset, (TPoint{-5, -5}));

  double hx = 100, vy = 100;
  for (int n = 1; n <= 3; ++n) {
    Step();
    // The expectations add one increment per step at t = 0.017 * n seconds, so hx and vy track the
    // running sum.
    hx += std::cos(0.017 * n * 1000 * kTwoPi / 1000) * -60 / 60;
    vy += std::cos(0.017 * n) * -30 / 60;
    EXPECT_NEAR(h->X(), hx, 1e-3);
    EXPECT_EQ(h->Y(), 100);
    EXPECT_NEAR(v->Y(), vy, 1e-3);
    EXPECT_EQ(v->X(), 100);
  }
  // Once round in 4 seconds, about its centre.
  EXPECT_NEAR(r->Angle, 3 * 17.0 / 4000 * kTwoPi, 1e-5);
  EXPECT_EQ(r->Offset, (TPoint{0, 0}));
  for (int n = 3; n < 4000 / 17; ++n) Step();
  // 4000 / 17 is 235 whole steps, 3995 ms, just short of one full turn: 2π * 3995 / 4000.
  EXPECT_NEAR(r->Angle, kTwoPi * (4000 / 17) * 17 / 4000.0, 1e-3);
}

// Flowing objects become TFlowSprite with Z = layer * 1000 + z. Their cell size is cx and cy when
// given, and otherwise the map size in MapInfo, which is read here from an int and a string alike.
TEST_F(MapTileObjTest, FlowingObjectsScrollAnimateAndTile) {
  xqwrite::ArchiveWriter map;
  xqwrite::ImgNode set;
  auto& cloud = set.Property("a").Property("cloud");
  SolidCanvas(cloud, "0", 10, 10, kRed).Vector("origin", 2, 3).Int("delay", 20);
  SolidCanvas(cloud, "1", 10, 10, kRed).Vector("origin", 1, 1).Int("delay", 20);
  map.Root().AddFileAt("Obj/set.img", xqwrite::BuildImg(set));
  xqwrite::ImgNode img;
  auto& l2 = img.Property("2");
  Obj(l2, "set", "a", "cloud", "").Int("flow", 1).Int("rx", 12).Int("x", 5).Int("y", 6).Int("z", 4);
  Obj(l2, "set", "a", "cloud", "").Int("flow", 2).Int("ry", -6).Int("cx", 30).Int("cy", 40);
  Obj(l2, "set", "a", "cloud", "").Int("flow", 3).Int("rx", 12).Int("ry", 12).Int("f", 1);
  Open(map, img);
  MapInfo["MapWidth"] = std::int32_t{640};
  MapInfo["MapHeight"] = std::string("480");
  TMapObj::Create();
  const auto flows = SpritesOf<TFlowSprite>(SpriteEngine.get());
  ASSERT_EQ(flows.size(), 3u);
  TFlowSprite* h = flows[0];
  TFlowSprite* v = flows[1];
  TFlowSprite* still = flows[2];
  EXPECT_EQ(h->Z(), 2 * 1000 + 4);
  EXPECT_EQ(h->Offset, (TPoint{2, 3}));  // the origin, not negated
  EXPECT_EQ(h->Width, 640);              // the mini map's size without "cx" and "cy"
  EXPECT_EQ(h->Height, 480);
  EXPECT_EQ(v->Width, 30);
  EXPECT_EQ(v->Height, 40);
  // Flowing objects tile: flow 1 and flow 3 tile horizontally and flow 2 vertically.
  EXPECT_TRUE(h->Tiled);
  EXPECT_EQ(h->TileMode, tmHorizontal);
  EXPECT_EQ(v->TileMode, tmVertical);
  EXPECT_EQ(still->TileMode, tmHorizontal);

  for (int s = 0; s < 60; ++s) Step();
  // Each step moves the position by -r / 12 pixels: rx 12 takes X down by 60 from 5 over 60 steps,
  // and ry -6 takes Y from 0 up to 30.
  EXPECT_NEAR(h->X(), 5 - 60, 1e-3);  // drawn at -X: 60 pixels right in a second
  EXPECT_EQ(h->Y(), 6);
  EXPECT_NEAR(v->Y(), 30, 1e-3);
  // The third object, with flow 3, stays where it was created.
  EXPECT_EQ(still->X(), 0);
  EXPECT_EQ(still->Y(), 0);
  // Frames of 20 ms advance at every second step (34 > 20), so 60 steps end on frame 0.
  EXPECT_EQ(still->FFrame, 0);
  EXPECT_EQ(still->Offset, (TPoint{10 - 1, 1}));  // frame 1 showed last; mirrored: width - origin x
  Step();
  Step();
  EXPECT_EQ(still->FFrame, 1);
  // Two more steps reach frame 1, while the offset now shows frame 0's origin (2, 3), mirrored to
  // 10 - 2.
  EXPECT_EQ(still->Offset, (TPoint{10 - 2, 3}));
}

// The camera sits at (100, 50), so map positions show shifted by that much. The tile at (300, 200)
// covers screen 200..219 by 150..159, and the object at (500, 300) with origin (10, 10) covers
// 390..419 by 240..269.
TEST_F(MapTileObjTest, FrameShowsBackgroundsTilesAndObjectsByDisplayFlags) {
  xqwrite::ArchiveWriter map;
  xqwrite::ImgNode sky;
  auto& skyBack = sky.Property("back");
  SolidCanvas(skyBack, "0", 16, 16, kBlue);
  SolidCanvas(skyBack, "1", 10, 10, kYellow);
  map.Root().AddFileAt("Back/sky.img", xqwrite::BuildImg(sky));
  xqwrite::ImgNode grass;
  SolidCanvas(grass.Property("bsc"), "0", 20, 10, kGreen);
  map.Root().AddFileAt("Tile/grass.img", xqwrite::BuildImg(grass));
  xqwrite::ImgNode house;
  auto& houseA = house.Property("a");
  SolidCanvas(houseA.Property("b"), "0", 30, 30, kRed).Vector("origin", 10, 10);
  SolidCanvas(houseA.Property("c"), "0", 8, 8, kCyan);
  map.Root().AddFileAt("Obj/house.img", xqwrite::BuildImg(house));

  xqwrite::ImgNode img;
  auto& back = img.Property("back");
  back.Property("0").String("bS", "sky").Int("no", 0).Int("type", 3);  // fills the screen
  back.Property("1").String("bS", "sky").Int("no", 1).Int("front", 1).Int("x", 300).Int("y", 200);
  auto& l0 = img.Property("0");
  l0.Property("info").String("tS", "grass");
  l0.Property("tile").Property("0").Int("x", 300).Int("y", 200).String("u", "bsc").Int("no", 0);
  Obj(l0, "house", "a", "b", "").Int("x", 500).Int("y", 300);
  // A flowing row with cells 50 wide, so the 8 pixel cyan picture repeats at x 0 and 50 with
  // background between.
  Obj(l0, "house", "a", "c", "").Int("flow", 1).Int("cx", 50).Int("cy", 8).Int("y", -450);
  Open(map, img);
  SpriteEngine->WorldX = 100;
  SpriteEngine->WorldY = 50;
  TMapObj::Create();
  TMapTile::Create();
  TMapBack::Create();
  RepositionBacks = true;
  // Only the layer engines move, which places the backgrounds; the main engine stays unstepped, so
  // objects keep their created positions.
  for (auto& e : LayerEngines) e->Move(1.0f);  // place the backgrounds only

  struct Probe {
    int x, y;
    std::uint32_t colour;
  };
  const Probe shown[] = {
      {50, 50, kBlue},     {799, 599, kBlue},                       // the back layer
      {200, 150, kGreen},  {219, 159, kGreen},  {220, 150, kBlue},  // tile at (300, 200) - camera
      {390, 240, kRed},    {419, 269, kRed},    {420, 240, kBlue},  // object, origin (10, 10)
      {0, 400, kCyan},     {57, 407, kCyan},    {10, 400, kBlue},   // flowing row, cells every 50
      {700, 500, kYellow}, {709, 509, kYellow},                     // front layer, screen-fixed
  };
  QImage frame = Frame();
  for (const Probe& p : shown) EXPECT_EQ(frame.pixel(p.x, p.y), Rgb(p.colour)) << p.x << "," << p.y;

  // With both flags off, the tile and object pixels show the blue background, while the flowing
  // row and the front background remain.
  ShowObj = false;
  ShowTile = false;
  frame = Frame();
  EXPECT_EQ(frame.pixel(200, 150), Rgb(kBlue));
  EXPECT_EQ(frame.pixel(400, 250), Rgb(kBlue));
  EXPECT_EQ(frame.pixel(0, 400), Rgb(kCyan));  // flowing objects ignore the flag
  EXPECT_EQ(frame.pixel(700, 500), Rgb(kYellow));
}

// With no cx or cy and no map size in MapInfo, the flowing cell has width 0, so nothing is drawn.
TEST_F(MapTileObjTest, FlowingObjectWithoutCellSizeDrawsNothing) {
  xqwrite::ArchiveWriter map;
  xqwrite::ImgNode set;
  SolidCanvas(set.Property("a").Property("b"), "0", 8, 8, kRed);
  map.Root().AddFileAt("Obj/set.img", xqwrite::BuildImg(set));
  xqwrite::ImgNode img;
  Obj(img.Property("0"), "set", "a", "b", "").Int("flow", 1).Int("rx", 3);
  Open(map, img);
  TMapObj::Create();  // no mini map: MapInfo holds no size
  const auto flows = SpritesOf<TFlowSprite>(SpriteEngine.get());
  ASSERT_EQ(flows.size(), 1u);
  EXPECT_EQ(flows[0]->Width, 0);
  Step();
  const QImage frame = Frame();
  // Row 0, where the object at y 0 would appear, keeps the clear colour at every seventh pixel
  // across.
  for (int x = 0; x < kW; x += 7) ASSERT_EQ(frame.pixel(x, 0), kGrey) << x;
}

}  // namespace
