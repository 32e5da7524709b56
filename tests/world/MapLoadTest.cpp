// Loading maps: the cleared scene and caches, map information, camera bounds, mini map sizing,
// background music, and maps with missing sections.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "platform/Error.h"
#include "platform/gfx/Texture.h"
#include "tests/support/WavMaker.h"
#include "tests/support/WorldFixture.h"
#include "world/Footholds.h"
#include "world/LadderRopes.h"
#include "world/MapBack.h"
#include "world/MapPortal.h"
#include "world/Mob2.h"
#include "world/NameTag.h"
#include "world/Npc.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

namespace {

using worldtest::SolidCanvas;

// The tests build each map as an ImgNode tree and register it with AddMap. They call OpenArchives
// once every map is added, and only then call LoadMap; the helpers below only shape the trees.
class MapLoadTest : public worldtest::WorldFixture {
protected:
  // Returns the node Property gives for "info"; each test calls it once per map and chains the
  // info values onto it.
  static xqwrite::ImgNode& Info(xqwrite::ImgNode& map) { return map.Property("info"); }

  // LoadMap copies these four values into MapInfo: the height as MapHeight and the centre as
  // centerX and centerY, which the bound tests combine as MapHeight - centerY - 55.
  static void MiniMap(xqwrite::ImgNode& map, int width, int height, int centerX, int centerY) {
    map.Property("miniMap").Int("width", width).Int("height", height).Int("centerX", centerX).Int("centerY", centerY);
  }

  // The child Name of Node, added as a property list when missing.
  static xqwrite::ImgNode& Sub(xqwrite::ImgNode& node, const std::string& name) {
    // Looking for an existing child first lets several Floor calls share one foothold/0/1 chain
    // instead of each adding a parallel one.
    for (const auto& child : node.Children())
      if (child->name == name) return *child;
    return node.Property(name);
  }

  static void Floor(xqwrite::ImgNode& map, const std::string& id, int x1, int x2, int y) {
    // A flat foothold from (x1, y) to (x2, y), stored under the given id beside any earlier floors
    // of the same map.
    Sub(Sub(Sub(map, "foothold"), "0"), "1").Property(id).Int("x1", x1).Int("y1", y).Int("x2", x2).Int("y2", y);
  }
};

// Every flag and the banner are flipped before FinalizeTolloMap and InitializeTolloMap, so a value
// the initialisation failed to set would still show the flipped state and fail.
TEST_F(MapLoadTest, DisplayFlagsAndBannerStartFromTheirDefaults) {
  bool* flags[] = {&ShowTile,    &ShowObj, &ShowBack,       &ShowFront,   &ShowNpc,     &ShowMob,         &ShowPortal,
                   &ShowMobName, &ShowID,  &ShowPortalInfo, &ShowMobInfo, &ShowPlayer,  &ShowFPS,         &ShowFoothold,
                   &ShowBgmName, &ShowUI,  &ShowMiniMap,    &ShowNpcName, &ShowNpcChat, &ShowScrollingBar};
  // The defaults line up with flags index by index, so adding a flag means adding its default at
  // the same position.
  const bool defaults[] = {true,  true, true,  true,  true,  true, true, false, false, false,
                           false, true, false, false, false, true, true, true,  true,  false};
  for (bool* flag : flags) *flag = !*flag;
  BannerText = "changed";
  FinalizeTolloMap();
  InitializeTolloMap();
  for (std::size_t i = 0; i < std::size(flags); ++i) EXPECT_EQ(*flags[i], defaults[i]) << "flag " << i;
  EXPECT_EQ(BannerText, "Welcome to Brackenmoor Client");
}

TEST_F(MapLoadTest, MapInfoHoldsTheInfoNodeAndTheMiniMapValues) {
  xqwrite::ImgNode a;
  // Values of three kinds, since MapInfo keeps each with its own type and std::get below must name
  // the exact one.
  Info(a).String("bgm", "Bgm00/None").Int("VRLeft", -10).Double("mobRate", 1.5).String("mapMark", "Town");
  MiniMap(a, 900, 700, 350, 400);
  AddMap("100000000", a);
  // An empty map, loaded second to show that its information replaces the first map's rather than
  // merging with it.
  AddMap("100000001", xqwrite::ImgNode{});
  OpenArchives();

  LoadMap("100000000");
  EXPECT_EQ(MapInfoText("bgm"), "Bgm00/None");
  EXPECT_EQ(std::get<std::int32_t>(MapInfo.at("VRLeft")), -10);
  EXPECT_DOUBLE_EQ(std::get<double>(MapInfo.at("mobRate")), 1.5);
  EXPECT_EQ(MapInfoText("mapMark"), "Town");
  EXPECT_EQ(MapInfoNumber("MapHeight"), 700);
  EXPECT_EQ(MapInfoNumber("centerX"), 350);
  EXPECT_EQ(MapInfoNumber("centerY"), 400);
  EXPECT_TRUE(MapLoaded);
  EXPECT_TRUE(RepositionBacks);
  EXPECT_EQ(MapRoot, GetImgEntry("Map.xq/Map/Map1/100000000.img/", false));

  // The next map's information replaces it; without a mini map the centre is the display's.
  LoadMap("100000001");
  EXPECT_FALSE(MapInfo.contains("bgm"));
  EXPECT_FALSE(MapInfo.contains("mapMark"));
  // Without a mini map the centre is stored as a double, half of kWidth and kHeight, so
  // std::get<double> is the accessor that matches.
  EXPECT_EQ(std::get<double>(MapInfo.at("centerX")), kWidth / 2.0);
  EXPECT_EQ(std::get<double>(MapInfo.at("centerY")), kHeight / 2.0);
  // The default of -1 is not returned, so MapHeight is present and zero rather than missing.
  EXPECT_EQ(MapInfoNumber("MapHeight", -1), 0);
}

// BoundBottom keeps VRBottom when it lies within 70 of the mini map bottom of 445 and takes 445
// otherwise: 515 and 375 are 70 away and stay, while 516 and 374 are 71 away and become 445.
// Without a mini map, 516 stays.
TEST_F(MapLoadTest, BoundsFromViewport) {
  // MapHeight - centerY - 55 = 445.
  struct Case {
    int vrBottom;
    bool miniMap;
    int bottom;
  };
  const std::vector<Case> cases = {
      {516, true, 445}, {515, true, 515}, {374, true, 445}, {375, true, 375}, {516, false, 516}};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    xqwrite::ImgNode map;
    // MapWidth is VRRight - VRLeft: 1200 - (-500) = 1700 for every case.
    Info(map).Int("VRLeft", -500).Int("VRTop", -100).Int("VRRight", 1200).Int("VRBottom", cases[i].vrBottom);
    if (cases[i].miniMap) MiniMap(map, 300, 800, 100, 300);
    Floor(map, "1", 0, 5000, 0);  // footholds do not matter with viewport bounds
    AddMap("10000000" + std::to_string(i), map);
  }
  OpenArchives();
  // The first load also moves the engine once, and the new avatar's camera takes over from the
  // provisional one; later loads leave the camera where the bounds put it.
  LoadMap("100000000");
  ASSERT_NE(LocalPlayer, nullptr);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // A sentinel: any write to BoundBottomAlt by a viewport load would change it.
    BoundBottomAlt = 12345;
    LoadMap("10000000" + std::to_string(i));
    EXPECT_EQ(BoundBottom, cases[i].bottom) << i;
    EXPECT_EQ(BoundLeft, -500);
    EXPECT_EQ(BoundTop, -100);
    EXPECT_EQ(BoundRight, 1200);
    EXPECT_EQ(BoundBottomAlt, 12345) << "left as it was";
    EXPECT_EQ(SpriteEngine->WorldX, -500);
    EXPECT_EQ(SpriteEngine->WorldY, cases[i].vrBottom) << "the camera takes VRBottom itself";
    EXPECT_EQ(MapInfoNumber("MapWidth"), 1700);
  }
}

// Without VR values, the left and right bounds come from the footholds' extremes (-500 and 1200
// over both floors) and the bottom from the mini map, 800 - 300 - 55 = 445.
TEST_F(MapLoadTest, BoundsWithoutViewport) {
  xqwrite::ImgNode wide;
  MiniMap(wide, 300, 800, 100, 300);
  Floor(wide, "1", 200, 1200, 0);
  Floor(wide, "2", -500, 300, 50);
  AddMap("100000000", wide);
  xqwrite::ImgNode narrow;
  MiniMap(narrow, 300, 800, 100, 300);
  Floor(narrow, "1", 100, 900, 0);
  AddMap("100000001", narrow);
  OpenArchives();
  // Loading the narrow map first uses up the avatar's one-time camera move, so the wide map's
  // checks see only the bounds.
  LoadMap("100000001");  // the first load, whose avatar moves the camera

  LoadMap("100000000");
  EXPECT_EQ(BoundLeft, -500);
  EXPECT_EQ(BoundRight, 1200);
  EXPECT_EQ(BoundBottom, 445);
  // BoundBottomAlt sits 55 above the bottom: 445 - 55 = 390.
  EXPECT_EQ(BoundBottomAlt, 390);
  EXPECT_EQ(BoundTop, -250);
  EXPECT_EQ(SpriteEngine->WorldX, -500);
  EXPECT_EQ(SpriteEngine->WorldY, 445);
  EXPECT_EQ(MapInfoNumber("MapWidth"), 1700);

  LoadMap("100000001");
  EXPECT_EQ(BoundLeft, 100);
  EXPECT_EQ(BoundRight, 900);
  EXPECT_EQ(MapInfoNumber("MapWidth"), 1000);
}

// Each later LoadMap must clear the previous map's sprites and caches while keeping the avatar,
// its name tag and the sprite tagged 1.
TEST_F(MapLoadTest, SceneAndMapCachesAreEmptiedAtEveryLoad) {
  xqwrite::ImgNode helper;
  auto& frames = helper.Property("portal").Property("game").Property("pv");
  for (int i = 0; i < 3; ++i) SolidCanvas(frames, std::to_string(i), 0xFF00FF00, 4, 4);
  // MapHelper.img supplies the three 4 x 4 frames of the portal animation that the map's portal
  // with pt 2 loads into MapTextures.
  Writer("Map").Root().AddFileAt("MapHelper.img", xqwrite::BuildImg(helper));
  xqwrite::ImgNode a;
  a.Property("portal").Property("0").Int("pt", 2).Int("x", 10).Int("y", 10);
  AddMap("100000000", a);
  OpenArchives();

  LoadMap("100000000");
  ASSERT_EQ(MapTextures.size(), 3u);
  TPlayer* avatar = LocalPlayer;
  ASSERT_NE(avatar, nullptr) << "the first load creates the avatar";
  // Things of the previous map, and a sprite that follows the avatar from map to map.
  TSprite* kept = NewSprite<TSprite>(SpriteEngine.get());
  kept->Tag = 1;
  TSprite* dropped = NewSprite<TSprite>(SpriteEngine.get());
  NewSprite<TSprite>(LayerEngines[0].get());
  NewSprite<TSprite>(LayerEngines[1].get());
  // A stray entry is planted in every cache and the two flags are cleared, so the checks below
  // show that the load itself emptied and reset them.
  TXQIMGEntry stray("stray", nullptr);
  const TTexture strayTexture = gfx::CreateTexture(4, 4);
  ASSERT_TRUE(gfx::TextureExists(strayTexture));
  MapTextures[&stray] = strayTexture;
  MapImageEntries["stray"] = &stray;
  MapInfo["stray"] = 1;
  MobImageIDs = {"stray"};
  DroppedMobIDs = {"stray"};
  DroppedNpcIDs = {"stray"};
  NpcLabelsDirty = false;
  SkillReady = false;

  LoadMap("100000000");
  EXPECT_FALSE(gfx::TextureExists(strayTexture)) << "a cached map texture is destroyed by the load";
  EXPECT_FALSE(MapTextures.contains(&stray));
  EXPECT_FALSE(MapImageEntries.contains("stray"));
  EXPECT_FALSE(MapInfo.contains("stray"));
  EXPECT_TRUE(MobImageIDs.empty());  // the map has no life to fill them again
  EXPECT_TRUE(DroppedMobIDs.empty());
  EXPECT_TRUE(DroppedNpcIDs.empty());
  EXPECT_TRUE(NpcLabelsDirty);
  EXPECT_TRUE(SkillReady);
  // Three again, not six: the stray is gone and the portal frames are not cached twice.
  EXPECT_EQ(MapTextures.size(), 3u) << "the portal animation, cached once";
  EXPECT_EQ(LayerEngines[0]->Count(), 0);
  EXPECT_EQ(LayerEngines[1]->Count(), 0);
  EXPECT_FALSE(kept->IsDead());
  EXPECT_FALSE(avatar->IsDead());
  EXPECT_EQ(LocalPlayer, avatar) << "a later load creates no second avatar";
  EXPECT_TRUE(dropped->IsDead());
  // Dead sprites leave the engine only on a step, so the counts below are taken after one.
  Step();
  int portals = 0, players = 0, nameTags = 0, others = 0;
  for (int i = 0; i < SpriteEngine->Count(); ++i) {
    TSprite* s = SpriteEngine->Items(i);
    if (dynamic_cast<TMapPortal*>(s))
      ++portals;
    else if (dynamic_cast<TPlayer*>(s))
      ++players;
    else if (dynamic_cast<TNameTag*>(s))
      ++nameTags;
    else
      ++others;
  }
  EXPECT_EQ(portals, 1) << "the earlier map's portal sprite is gone";
  EXPECT_EQ(players, 1) << "the one avatar survives";
  EXPECT_EQ(nameTags, 1) << "and its one name box";
  EXPECT_EQ(others, 1) << "besides them only the tagged sprite survives";
}

TEST_F(MapLoadTest, MapsWithMissingSectionsStillLoad) {
  // No info, footholds, viewport, mini map, portals, ladders or layers; no portal animation.
  AddMap("100000000", xqwrite::ImgNode{});
  xqwrite::ImgNode odd;
  Info(odd).String("link", "").String("bgm", "").Int("VRLeft", 5);  // viewport bounds in part only
  odd.Property("portal").Property("0").Int("pt", 2);
  odd.Property("ladderRope").Property("0");
  AddMap("100000001", odd);
  OpenArchives();

  ASSERT_NO_THROW(LoadMap("100000000"));
  TFoothold* fh = nullptr;
  EXPECT_EQ(FootholdTree->FindBelow({0, 0}, fh).Y, NoFootholdBelow);
  EXPECT_TRUE(PortalList.empty());
  EXPECT_TRUE(LadderRopeList.empty());
  // The extent the (absent) mini map gives: centre (400, 300), size 0.
  EXPECT_EQ(BoundLeft, -400);
  EXPECT_EQ(BoundRight, -400);
  EXPECT_EQ(BoundTop, -250);
  // With centre (400, 300) and height 0 the bottom is 0 - 300 - 55 = -355, and the alternate is 55
  // higher still, -410.
  EXPECT_EQ(BoundBottom, -355);
  EXPECT_EQ(BoundBottomAlt, -410);
  EXPECT_EQ(MapInfoNumber("MapWidth"), 800);

  // ReloadMap true sends this load down the mini map sizing path, which must cope with the map
  // having no mini map.
  ReloadMap = true;
  ASSERT_NO_THROW(LoadMap("100000001"));
  EXPECT_EQ(BoundLeft, 5);
  // Only VRLeft is given, yet the viewport values win: left is 5 and the absent VRRight reads as
  // 0.
  EXPECT_EQ(BoundRight, 0);
  EXPECT_EQ(LadderRopeList.size(), 1u);
  EXPECT_EQ(PortalList.size(), 1u);
  EXPECT_FALSE(MapHasMiniMap);
  // Stepping and drawing the partial map must run without failing.
  Step(3);
  DrawScene();
}

// A failed lookup throws before the scene is touched: MapRoot and the existing sprites stay as
// they were.
TEST_F(MapLoadTest, AMissingMapLeavesTheSceneAsItWas) {
  AddMap("100000000", xqwrite::ImgNode{});
  OpenArchives();
  LoadMap("100000000");
  TXQIMGEntry* root = MapRoot;
  TSprite* sprite = NewSprite<TSprite>(SpriteEngine.get());
  EXPECT_THROW(LoadMap("100000099"), BrackenmoorError);
  EXPECT_THROW(LoadMap(""), BrackenmoorError);
  EXPECT_EQ(MapRoot, root);
  EXPECT_FALSE(sprite->IsDead());
}

// With ReloadMap set, the mini map comes from the map's own miniMap, from the map named by
// info/link, or from the node a canvas's _outlink names. A map without one, or an outlink to a
// missing map, leaves none.
TEST_F(MapLoadTest, MiniMapIsSizedOnlyForPortalAndWorldMapLoads) {
  xqwrite::ImgNode own;
  SolidCanvas(own.Property("miniMap"), "canvas", 0xFF808080, 40, 30);
  AddMap("200000001", own);
  xqwrite::ImgNode linked;
  Info(linked).String("link", "200000001");
  AddMap("200000002", linked);
  xqwrite::ImgNode outlinked;
  SolidCanvas(outlinked.Property("miniMap"), "canvas", 0xFF808080, 1, 1)
      .String("_outlink", "Map/Map/Map2/200000004.img/miniMap/canvas");
  AddMap("200000003", outlinked);
  xqwrite::ImgNode target;
  SolidCanvas(target.Property("miniMap"), "canvas", 0xFF808080, 60, 20);
  AddMap("200000004", target);
  AddMap("200000005", xqwrite::ImgNode{});
  xqwrite::ImgNode broken;
  SolidCanvas(broken.Property("miniMap"), "canvas", 0xFF808080, 1, 1)
      .String("_outlink", "Map/Map/Map2/200000404.img/miniMap/canvas");
  AddMap("200000006", broken);
  OpenArchives();

  struct Case {
    const char* id;
    bool has;
    int width, height;
    const char* entry;  // the mini map node taken, null for none
  };
  const std::vector<Case> cases = {
      {"200000001", true, 40, 30, "Map.xq/Map/Map2/200000001.img/miniMap"},
      {"200000002", true, 40, 30, "Map.xq/Map/Map2/200000001.img/miniMap"},
      {"200000003", true, 60, 20, "Map.xq/Map/Map2/200000004.img/miniMap"},
      {"200000005", false, 0, 0, nullptr},
      {"200000006", false, 0, 0, nullptr},
  };
  ReloadMap = true;
  for (const Case& k : cases) {
    // Presetting the opposite value makes each load prove it set MapHasMiniMap itself.
    MapHasMiniMap = !k.has;
    LoadMap(k.id);
    EXPECT_EQ(MapHasMiniMap, k.has) << k.id;
    if (!k.has) continue;
    EXPECT_EQ(MiniMapWidth, k.width) << k.id;
    EXPECT_EQ(MiniMapHeight, k.height) << k.id;
    EXPECT_EQ(MiniMapEntry, GetImgEntry(k.entry, false)) << k.id;
  }

  // A load from the LOAD MAP button leaves the mini map as the map list sized it.
  ReloadMap = false;
  MiniMapWidth = 7;
  MapHasMiniMap = true;
  LoadMap("200000005");
  EXPECT_TRUE(MapHasMiniMap);
  EXPECT_EQ(MiniMapWidth, 7);
}

// The sounds last 0.5, 0.8, 0.6, 0.3 and 1.0 seconds, all distinct, so the tests can tell which
// stream plays by its length.
class MapBgmTest : public MapLoadTest {
protected:
  void SetUp() override {
    MapLoadTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    xqwrite::ImgNode bgm00;
    bgm00.Sound("Test", wavmaker::MakeSineWav(0.5));
    bgm00.Sound("Other", wavmaker::MakeSineWav(0.8));
    bgm00.Int("NotSound", 1);
    Writer("Sound").Root().AddFile("Bgm00.img", xqwrite::BuildImg(bgm00));
    xqwrite::ImgNode bgm03;
    bgm03.Sound("Subway", wavmaker::MakeSineWav(0.6));
    Writer("Sound").Root().AddFile("Bgm03.img", xqwrite::BuildImg(bgm03));
    xqwrite::ImgNode far;
    far.Sound("Far", wavmaker::MakeSineWav(0.3));
    Writer("Sound2").Root().AddFile("Bgm05.img", xqwrite::BuildImg(far));
    xqwrite::ImgNode shadowed;  // the Sound archive's .img comes first
    shadowed.Sound("Test", wavmaker::MakeSineWav(1.0));
    Writer("Sound2").Root().AddFile("Bgm00.img", xqwrite::BuildImg(shadowed));
  }

  void AddBgmMap(const std::string& id, const char* bgm) {
    xqwrite::ImgNode map;
    auto& info = map.Property("info");
    if (bgm) info.String("bgm", bgm);
    AddMap(id, map);
  }
};

// A repeated name keeps the stream and a new one restarts it. A map without music, or one naming a
// sound that is missing or not a sound, keeps the current stream while BgmName takes what the map
// gives, empty when it has none.
TEST_F(MapBgmTest, SameMusicGoesOnAnotherRestartsAndMissingMusicKeepsTheCurrent) {
  AddBgmMap("100000001", "Bgm00/Test");
  AddBgmMap("100000002", "Bgm00.img/Other");
  AddBgmMap("100000003", "Bgm05/Far");
  AddBgmMap("100000004", nullptr);
  AddBgmMap("100000005", "Bgm00/Missing");
  AddBgmMap("100000006", "Bgm20/Subway");
  AddBgmMap("100000008", "Bgm00/NotSound");
  AddBgmMap("100000009", "Bgm09/Nothing");
  OpenArchives();

  struct Case {
    const char* id;
    bool restarts;
    double length;
    const char* name;
  };
  const std::vector<Case> cases = {
      {"100000001", true, 0.5, "Bgm00/Test"},
      {"100000001", false, 0.5, "Bgm00/Test"},
      {"100000002", true, 0.8, "Bgm00/Other"},
      {"100000001", true, 0.5, "Bgm00/Test"},
      {"100000003", true, 0.3, "Bgm05/Far"},  // only in Sound2
      {"100000004", false, 0.3, ""},
      {"100000005", false, 0.3, "Bgm00/Missing"},
      {"100000008", false, 0.3, "Bgm00/NotSound"},
      {"100000009", false, 0.3, "Bgm09/Nothing"},
      {"100000006", true, 0.6, "Bgm03/Subway"},
      {"100000002", true, 0.8, "Bgm00/Other"},
  };
  for (const Case& k : cases) {
    if (BgmPlayer) BgmPlayer->SetStart(true);  // a mark that a new stream does not carry
    LoadMap(k.id);
    ASSERT_NE(BgmPlayer, nullptr) << k.id;
    // A restarted stream is a new one without the mark, so Start() reads false.
    EXPECT_EQ(!BgmPlayer->Start(), k.restarts) << k.id;
    EXPECT_NEAR(BgmPlayer->Length(), k.length, 0.01) << k.id;
    EXPECT_TRUE(BgmPlayer->IsPlaying()) << k.id;
    EXPECT_EQ(BgmName, k.name) << k.id;
    if (std::string(k.id) == "100000006") {
      EXPECT_EQ(BgmHistory.back(), "Bgm20/Subway") << "the history keeps the name the map gives";
    }
  }
  EXPECT_EQ(BgmHistory.size(), 2u);
}

}  // namespace
