// Map backgrounds: which entries become sprites and how, parallax and scrolling for a few camera
// positions, animation, Save Map placement, and what a frame shows.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/world/MapSceneFixture.h"
#include "world/MapBack.h"

namespace {

using namespace mapscene;

class MapBackTest : public MapSceneTest {
protected:
  // Map.xq/Back/sky.img: still pictures back/0..3 and the animation ani/0.
  void AddSky(xqwrite::ArchiveWriter& W) {
    xqwrite::ImgNode sky;
    auto& back = sky.Property("back");
    SolidCanvas(back, "0", 100, 50, kRed).Vector("origin", 10, 5);
    SolidCanvas(back, "1", 40, 20, kBlue).Vector("origin", -7, 3).Int("blend", 1);
    SolidCanvas(back, "2", 40, 20, kGreen).Vector("origin", 90, 0);
    SolidCanvas(back, "3", 40, 20, kGreen).String("_outlink", "Map.xq/Back/gone.img/back/0");  // broken
    auto& ani = sky.Property("ani").Property("0");
    SolidCanvas(ani, "0", 30, 30, kYellow)
        .Vector("origin", 2, 2)
        .Int("delay", 50)
        .Int("a0", 255)
        .Int("a1", 0)
        .Int("moveType", 3)
        .Int("moveR", 4000);
    SolidCanvas(ani, "1", 30, 30, kCyan).Vector("origin", 4, 6).Int("delay", 100);
    W.Root().AddFileAt("Back/sky.img", xqwrite::BuildImg(sky));
  }

  // A back entry named Index.
  static xqwrite::ImgNode& Entry(xqwrite::ImgNode& Back, int Index, const std::string& BS, int No) {
    auto& e = Back.Property(std::to_string(Index));
    e.String("bS", BS).Int("no", No);
    return e;
  }

  static double ScreenX(const TMapBack* B) { return -B->X(); }
  static double ScreenY(const TMapBack* B) { return -B->Y(); }
};

TEST_F(MapBackTest, CreateMakesOneSpritePerUsableEntry) {
  xqwrite::ArchiveWriter map, map001;
  AddSky(map);
  xqwrite::ImgNode leben;
  SolidCanvas(leben.Property("back"), "0", 8, 8, kRed);
  SolidCanvas(leben.Property("ani").Property("0"), "0", 8, 8, kRed);
  map.Root().AddFileAt("Back/lebenLab.img", xqwrite::BuildImg(leben));
  xqwrite::ImgNode far;
  SolidCanvas(far.Property("back"), "0", 8, 8, kRed);
  map001.Root().AddFileAt("Back/far.img", xqwrite::BuildImg(far));

  xqwrite::ImgNode img;
  auto& back = img.Property("back");
  // Entries 0..8 by type; entry 0 also tests the first placement.
  const int types[] = {0, 1, 2, 3, 4, 5, 6, 7, 9};
  for (int i = 0; i < 9; ++i) Entry(back, i, "sky", 0).Int("type", types[i]);
  back.Children()[0]->Int("x", 10).Int("y", 20).Int("rx", -50).Int("ry", 20);
  back.Children()[1]->Int("cx", 300).Int("cy", 7);
  Entry(back, 20, "sky", 1).Int("front", 1).Int("f", 1);  // blended, mirrored, origin x < 0
  Entry(back, 21, "sky", 2);                              // origin x beyond the picture
  Entry(back, 22, "lebenLab", 0).Int("ani", 1);           // skipped
  Entry(back, 23, "lebenLab", 0);                         // still: created
  Entry(back, 24, "sky", 0).Int("ani", 2);                // counts as still
  Entry(back, 25, "nothere", 0);                          // in no archive: skipped
  Entry(back, 26, "", 0);                                 // no set: skipped
  Entry(back, 27, "far", 0);                              // from Map001
  Entry(back, 28, "sky", 0).Int("ani", 1).Int("front", 1);
  Entry(back, 29, "sky", 3);  // a broken link: created, has no picture
  Entry(back, 19, "sky", 9);  // no such picture: skipped
  Open(map, img, &map001);

  SpriteEngine->WorldX = 100;
  SpriteEngine->WorldY = -50;
  TMapBack::Create();

  const auto backs = SpritesOf<TMapBack>(LayerEngines[0].get());
  const auto fronts = SpritesOf<TMapBack>(LayerEngines[1].get());
  ASSERT_EQ(backs.size(), 14u);
  ASSERT_EQ(fronts.size(), 2u);
  // Draw order is the entry index.
  std::vector<int> zs;
  for (const TMapBack* b : backs) zs.push_back(b->Z());
  EXPECT_EQ(zs, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 21, 23, 24, 27, 29}));

  struct Tiling {
    bool tiled;
    TTileMode mode;
  };
  const Tiling expected[] = {{false, tmHorizontal}, {true, tmHorizontal}, {true, tmVertical},
                             {true, tmFull},        {true, tmHorizontal}, {true, tmVertical},
                             {true, tmFull},        {true, tmFull},       {false, tmHorizontal}};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(backs[i]->BackType, types[i]);
    EXPECT_EQ(backs[i]->Tiled, expected[i].tiled);
    if (expected[i].tiled) {
      EXPECT_EQ(backs[i]->TileMode, expected[i].mode);
    }
    EXPECT_EQ(backs[i]->MapWidth(), 1);
    EXPECT_EQ(backs[i]->MapHeight(), 1);
  }

  const TMapBack* first = backs[0];
  EXPECT_EQ(first->InfoPath, "Map.xq/Back/sky.img/back/0");
  EXPECT_EQ(first->Offset, (TPoint{10, 5}));
  EXPECT_EQ(first->Width, 100);
  EXPECT_EQ(first->Height, 50);
  EXPECT_EQ(first->BlendMode, 1);
  EXPECT_FALSE(first->FHasAnim);
  // X = 100 - 10 - 0.5 * (400 + 100); Y = -50 - 20 - 1.2 * (300 - 50).
  EXPECT_FLOAT_EQ(first->X(), -160.0f);
  EXPECT_FLOAT_EQ(first->Y(), -370.0f);
  EXPECT_EQ(backs[1]->Width, 300);  // "cx" and "cy" give the cell size
  EXPECT_EQ(backs[1]->Height, 7);

  const TMapBack* blended = fronts[0];
  EXPECT_EQ(blended->BlendMode, 3);
  EXPECT_TRUE(blended->MirrorX);
  EXPECT_EQ(blended->Front, 1);
  EXPECT_EQ(blended->Offset, (TPoint{0, 3}));
  EXPECT_EQ(backs[9]->Offset, (TPoint{40, 0}));

  EXPECT_EQ(backs[10]->InfoPath, "Map.xq/Back/lebenLab.img/back/0");
  EXPECT_FALSE(backs[11]->FHasAnim);
  EXPECT_EQ(backs[11]->InfoPath, "Map.xq/Back/sky.img/back/0");
  EXPECT_EQ(backs[12]->InfoPath, "Map001.xq/Back/far.img/back/0");
  EXPECT_EQ(backs[13]->Width, 0);  // the broken link gives no picture

  const TMapBack* animated = fronts[1];
  EXPECT_TRUE(animated->FHasAnim);
  EXPECT_EQ(animated->InfoPath, "Map.xq/Back/sky.img/ani/0");
  EXPECT_EQ(animated->ImageEntry, MapImageEntries.at("Map.xq/Back/sky.img/ani/0/0"));
  EXPECT_EQ(animated->MoveType, 3);
  EXPECT_EQ(animated->MoveR, 4000);
  EXPECT_EQ(animated->Width, 30);
  // Every used picture went into the map caches with a texture.
  EXPECT_TRUE(MapImageEntries.contains("Map.xq/Back/sky.img/ani/0/1"));
  EXPECT_NE(MapTextures.at(MapImageEntries.at("Map001.xq/Back/far.img/back/0")), TTexture{});

  // Nothing crashes when the scene steps and draws the broken and the missing pictures.
  RepositionBacks = true;
  Step();
  Frame();
}

TEST_F(MapBackTest, MapWithoutBackHasNoBackgrounds) {
  xqwrite::ArchiveWriter map;
  xqwrite::ImgNode img;
  img.Property("info").Int("VRLeft", 0);
  Open(map, img);
  TMapBack::Create();
  EXPECT_EQ(LayerEngines[0]->Count() + LayerEngines[1]->Count(), 0);
}

TEST_F(MapBackTest, ParallaxFollowsTheCameraByRxAndRy) {
  xqwrite::ArchiveWriter map;
  AddSky(map);
  xqwrite::ImgNode img;
  auto& back = img.Property("back");
  struct Factors {
    int rx, ry;
  };
  const Factors factors[] = {{-100, -100}, {0, 0}, {-50, 30}};
  for (int i = 0; i < 3; ++i)
    Entry(back, i, "sky", 0).Int("x", 200).Int("y", 100).Int("rx", factors[i].rx).Int("ry", factors[i].ry);
  Open(map, img);
  DisplayOffsetY = 84;
  TMapBack::Create();
  const auto backs = SpritesOf<TMapBack>(LayerEngines[0].get());
  ASSERT_EQ(backs.size(), 3u);

  struct Camera {
    float x, y;
  };
  const Camera cameras[] = {{0, 0}, {300, -200}, {-150, 420}};
  for (const Camera c : cameras) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    SpriteEngine->WorldX = c.x;
    SpriteEngine->WorldY = c.y;
    RepositionBacks = true;
    Step();
    // -100: fixed to the map; 0: fixed to the screen; otherwise the general rule.
    EXPECT_FLOAT_EQ(ScreenX(backs[0]), 200 - c.x);
    EXPECT_FLOAT_EQ(ScreenY(backs[0]), 100 - c.y);
    EXPECT_FLOAT_EQ(ScreenX(backs[1]), 200 + kW / 2);
    EXPECT_FLOAT_EQ(ScreenY(backs[1]), 100 + kH / 2 + 84);
    EXPECT_FLOAT_EQ(ScreenX(backs[2]), 200 + kW / 2 - 50 * (c.x + kW / 2) / 100);
    EXPECT_FLOAT_EQ(ScreenY(backs[2]), 100 + kH / 2 + 84 + 30 * (c.y + kH / 2 + 84) / 100);
  }

  // Moving the camera step by step lands where placing from the camera does.
  SpriteEngine->WorldX = 0;
  SpriteEngine->WorldY = 0;
  RepositionBacks = true;
  Step();
  RepositionBacks = false;
  for (int i = 0; i < 10; ++i) {
    SpriteEngine->WorldX += 30;
    SpriteEngine->WorldY -= 20;
    CameraDeltaX = 30;
    CameraDeltaY = -20;
    Step();
  }
  EXPECT_NEAR(ScreenX(backs[0]), 200 - 300, 1e-3);
  EXPECT_NEAR(ScreenY(backs[0]), 100 + 200, 1e-3);
  EXPECT_NEAR(ScreenX(backs[1]), 200 + kW / 2, 1e-3);
  EXPECT_NEAR(ScreenX(backs[2]), 200 + kW / 2 - 50 * (300 + kW / 2) / 100.0, 1e-3);
  EXPECT_NEAR(ScreenY(backs[2]), 100 + kH / 2 + 84 + 30 * (-200 + kH / 2 + 84) / 100.0, 1e-3);
}

TEST_F(MapBackTest, ScrollingTypesDriftAndFollowTheMapOnTheirAxis) {
  xqwrite::ArchiveWriter map;
  AddSky(map);
  xqwrite::ImgNode img;
  auto& back = img.Property("back");
  Entry(back, 0, "sky", 0).Int("type", 4).Int("rx", 12).Int("ry", 50);
  Entry(back, 1, "sky", 0).Int("type", 5).Int("rx", 50).Int("ry", -6);
  Entry(back, 2, "sky", 0).Int("type", 9).Int("rx", 50).Int("ry", 50);
  Open(map, img);
  TMapBack::Create();
  const auto backs = SpritesOf<TMapBack>(LayerEngines[0].get());
  ASSERT_EQ(backs.size(), 3u);
  RepositionBacks = true;
  Step();
  RepositionBacks = false;
  double x[3], y[3];
  for (int i = 0; i < 3; ++i) x[i] = ScreenX(backs[i]), y[i] = ScreenY(backs[i]);

  // One second with the camera still: 5 x rx pixels on the scrolling axis, nothing else.
  for (int s = 0; s < 60; ++s) Step();
  EXPECT_NEAR(ScreenX(backs[0]) - x[0], 60, 1e-3);
  EXPECT_NEAR(ScreenY(backs[0]) - y[0], 0, 1e-3);
  EXPECT_NEAR(ScreenX(backs[1]) - x[1], 0, 1e-3);
  EXPECT_NEAR(ScreenY(backs[1]) - y[1], -30, 1e-3);
  EXPECT_EQ(ScreenX(backs[2]), x[2]);
  EXPECT_EQ(ScreenY(backs[2]), y[2]);

  // The camera moving 10 right and 4 down a step: the scrolling axis follows the map 1:1 (and
  // keeps drifting), the other axis by its factor; type 9 does not move.
  for (int i = 0; i < 3; ++i) x[i] = ScreenX(backs[i]), y[i] = ScreenY(backs[i]);
  CameraDeltaX = 10;
  CameraDeltaY = 4;
  for (int s = 0; s < 6; ++s) Step();
  EXPECT_NEAR(ScreenX(backs[0]) - x[0], 6 * (-10 + 1), 1e-3);
  EXPECT_NEAR(ScreenY(backs[0]) - y[0], 6 * (50 * 4 / 100.0), 1e-3);
  EXPECT_NEAR(ScreenX(backs[1]) - x[1], 6 * (50 * 10 / 100.0), 1e-3);
  EXPECT_NEAR(ScreenY(backs[1]) - y[1], 6 * (-4 - 0.5), 1e-3);
  EXPECT_EQ(ScreenX(backs[2]), x[2]);
  EXPECT_EQ(ScreenY(backs[2]), y[2]);
}

TEST_F(MapBackTest, AnimatedBackgroundsStepFadeTurnAndSwing) {
  xqwrite::ArchiveWriter map;
  AddSky(map);
  xqwrite::ImgNode swing;
  auto& ani = swing.Property("ani");
  auto& h = ani.Property("0");  // horizontal swing
  SolidCanvas(h, "0", 10, 10, kRed).Int("moveType", 1).Int("moveW", 60).Int("moveP", 1000);
  auto& r0 = ani.Property("1");  // a turn without a period
  SolidCanvas(r0, "0", 10, 10, kRed).Int("moveType", 3).Int("moveR", 0);
  auto& only = ani.Property("2");  // a start alpha without an end alpha
  SolidCanvas(only, "0", 10, 10, kRed).Int("a0", 128).Int("delay", 100);
  SolidCanvas(only, "1", 10, 10, kRed).Int("a0", 128).Int("delay", 100);
  map.Root().AddFileAt("Back/swing.img", xqwrite::BuildImg(swing));
  xqwrite::ImgNode img;
  auto& back = img.Property("back");
  Entry(back, 0, "sky", 0).Int("ani", 1).Int("f", 1);
  Entry(back, 1, "swing", 0).Int("ani", 1);
  Entry(back, 2, "swing", 1).Int("ani", 1);
  Entry(back, 3, "swing", 2).Int("ani", 1);
  Open(map, img);
  TMapBack::Create();
  const auto backs = SpritesOf<TMapBack>(LayerEngines[0].get());
  ASSERT_EQ(backs.size(), 4u);
  TMapBack* fade = backs[0];
  const TXQIMGEntry* f0 = MapImageEntries.at("Map.xq/Back/sky.img/ani/0/0");
  const TXQIMGEntry* f1 = MapImageEntries.at("Map.xq/Back/sky.img/ani/0/1");

  // Frame 0 (delay 50, alpha 255 -> 0): advances at the third step, when 51 > 50.
  const float x0 = backs[1]->X();
  Step();
  EXPECT_EQ(fade->FTime, 17);
  EXPECT_EQ(fade->Alpha(), static_cast<int>(std::trunc(255 - 255 * 17 / 50.0)));
  EXPECT_EQ(fade->DrawMode(), 1);
  EXPECT_NEAR(fade->Angle, 17.0 / 4000 * 2 * std::numbers::pi, 1e-6);
  EXPECT_EQ(fade->Offset, (TPoint{30 - 2, 2}));  // mirrored: picture width - origin x
  EXPECT_NEAR(backs[1]->X() - x0, std::cos(0.017 * 1000 * 2 * std::numbers::pi / 1000) * -60 / 60, 1e-4);
  Step();
  EXPECT_EQ(fade->FFrame, 0);
  Step();
  EXPECT_EQ(fade->FFrame, 1);
  EXPECT_EQ(fade->FTime, 0);
  Step();
  EXPECT_EQ(fade->ImageEntry, f1);
  EXPECT_EQ(fade->Offset, (TPoint{30 - 4, 6}));
  // Frame 1 (delay 100) lasts until 102 > 100: six steps, then back to frame 0.
  for (int s = 0; s < 5; ++s) Step();
  EXPECT_EQ(fade->FFrame, 0);
  Step();
  EXPECT_EQ(fade->ImageEntry, f0);

  // A turn period of 0 leaves the picture upright; a lone start alpha stays as it is.
  EXPECT_EQ(backs[2]->Angle, 0.0f);
  EXPECT_TRUE(std::isfinite(backs[2]->X()));
  for (int s = 0; s < 8; ++s) {
    EXPECT_EQ(backs[3]->Alpha(), 128) << s;
    Step();
  }
}

TEST_F(MapBackTest, FadingBackgroundsDrawAtTheirAlpha) {
  xqwrite::ArchiveWriter map;
  xqwrite::ImgNode fade;
  auto& ani = fade.Property("ani");
  SolidCanvas(ani.Property("0"), "0", 100, 100, kRed).Int("delay", 100).Int("a0", 255).Int("a1", 0);
  SolidCanvas(ani.Property("1"), "0", 100, 100, kRed).Int("delay", 100).Int("a0", 128);  // start alpha only
  SolidCanvas(ani.Property("2"), "0", 100, 100, kRed).Int("delay", 100);                 // no alpha
  auto& turn = ani.Property("3");  // a turning fade draws at its alpha too
  SolidCanvas(turn, "0", 100, 100, kRed)
      .Int("delay", 100)
      .Int("a0", 255)
      .Int("a1", 0)
      .Int("moveType", 3)
      .Int("moveR", 1000000);
  map.Root().AddFileAt("Back/fade.img", xqwrite::BuildImg(fade));
  xqwrite::ImgNode img;
  auto& back = img.Property("back");
  // Screen-fixed (rx = ry = 0), untiled: each picture at (x + 400, y + 300).
  Entry(back, 0, "fade", 0).Int("ani", 1).Int("x", -400).Int("y", -300);
  Entry(back, 1, "fade", 1).Int("ani", 1).Int("x", -200).Int("y", -300);
  Entry(back, 2, "fade", 2).Int("ani", 1).Int("x", 0).Int("y", -300);
  Entry(back, 3, "fade", 3).Int("ani", 1).Int("x", -400).Int("y", -100);
  Open(map, img);
  TMapBack::Create();
  const auto backs = SpritesOf<TMapBack>(LayerEngines[0].get());
  ASSERT_EQ(backs.size(), 4u);
  RepositionBacks = true;
  for (int s = 0; s < 3; ++s) Step();
  // 51 ms into a 100 ms frame that fades from 255 to 0.
  ASSERT_EQ(backs[0]->Alpha(), 124);
  ASSERT_EQ(backs[1]->Alpha(), 128);
  ASSERT_EQ(backs[2]->Alpha(), -1);  // no alpha in the frame: -1, of which drawing uses 0xFF
  ASSERT_EQ(backs[3]->Alpha(), 124);
  const QImage frame = Frame();

  // Red over the grey clear colour at the background's alpha.
  const auto blended = [](int alpha) {
    return QColor(100 + 155 * alpha / 255, 100 - 100 * alpha / 255, 100 - 100 * alpha / 255);
  };
  struct Case {
    const char* name;
    int x, y;
    QColor expected;
  };
  const Case cases[] = {
      {"fade", 50, 50, blended(124)},
      {"start alpha only", 250, 50, blended(128)},
      {"no alpha", 450, 50, QColor(255, 0, 0)},
      {"turning fade", 20, 220, blended(124)},  // drawn with its centre on the cell point
  };
  for (const Case& c : cases) {
    const QColor got = frame.pixelColor(c.x, c.y);
    EXPECT_NEAR(got.red(), c.expected.red(), 2) << c.name;
    EXPECT_NEAR(got.green(), c.expected.green(), 2) << c.name;
    EXPECT_NEAR(got.blue(), c.expected.blue(), 2) << c.name;
  }
}

TEST_F(MapBackTest, SaveMapPlacesBackLayerByTheDialogChoices) {
  xqwrite::ArchiveWriter map;
  AddSky(map);
  xqwrite::ImgNode img;
  auto& back = img.Property("back");
  Entry(back, 0, "sky", 0).Int("x", 40).Int("y", 30).Int("rx", -20).Int("ry", -40);
  Entry(back, 1, "sky", 0).Int("x", 40).Int("y", 30).Int("rx", -20).Int("ry", -40).Int("front", 1);
  Open(map, img);
  TMapBack::Create();
  TMapBack* b = SpritesOf<TMapBack>(LayerEngines[0].get()).at(0);
  TMapBack* f = SpritesOf<TMapBack>(LayerEngines[1].get()).at(0);
  SaveMapMode = true;
  SpriteEngine->WorldX = -500;
  SpriteEngine->WorldY = -300;
  BoundTop = -300;
  BoundBottom = 900;
  BoundBottomAlt = 700;

  struct Case {
    bool vr;
    double ratio;
    int returnY;
  };
  for (const Case c : {Case{true, 1, 0}, Case{true, -1.5, -200}, Case{false, -2, 150}}) {
    SCOPED_TRACE(testing::Message() << c.vr << " " << c.ratio << " " << c.returnY);
    MapInfo.clear();
    if (c.vr) MapInfo["VRLeft"] = std::int32_t{-500};
    SaveMapRatio = c.ratio;
    SaveMapReturnY = c.returnY;
    Step();
    const double B = c.vr ? 900 - 300 : 700 - 400;
    EXPECT_FLOAT_EQ(b->X(), static_cast<float>(-500 - 40 - 0.8 * (-500 + 683)));
    EXPECT_FLOAT_EQ(f->X(), b->X());
    EXPECT_FLOAT_EQ(b->Y(), static_cast<float>(-300 - 30 - (c.ratio * -40 + 100) / 100 * B - c.returnY));
    EXPECT_FLOAT_EQ(f->Y(), static_cast<float>(-300 - 30 - 0.6 * B));
  }
}

TEST_F(MapBackTest, FrameShowsCellsAndGapsAndClearsReposition) {
  xqwrite::ArchiveWriter map;
  xqwrite::ImgNode pics;
  auto& picsBack = pics.Property("back");
  SolidCanvas(picsBack, "0", 100, 50, kRed);
  SolidCanvas(picsBack, "1", 60, 40, kYellow).Vector("origin", -5, 0);
  map.Root().AddFileAt("Back/pics.img", xqwrite::BuildImg(pics));
  xqwrite::ImgNode img;
  auto& back = img.Property("back");
  // Screen-fixed rows (rx = ry = 0): the first cell at (x + 400, y + 300).
  Entry(back, 0, "pics", 0).Int("type", 1).Int("cx", 300).Int("x", -300).Int("y", -280);  // y 20..69
  Entry(back, 1, "pics", 0).Int("type", 1).Int("x", -300).Int("y", -180);                 // y 120..169
  Entry(back, 2, "pics", 1).Int("x", -100).Int("y", 0).Int("front", 1);                   // once
  Open(map, img);
  TMapBack::Create();
  SpriteEngine->WorldX = 1234;  // screen-fixed: the camera does not matter
  RepositionBacks = true;
  Step();
  const QImage frame = Frame();
  EXPECT_FALSE(RepositionBacks);
  // cx 300: red 100..199, gap 200..399, red again 400..499 (and so on both ways).
  for (const int x : {100, 199, 400, 499, 700}) EXPECT_EQ(frame.pixel(x, 30), Rgb(kRed)) << x;
  for (const int x : {200, 399, 500, 699}) EXPECT_EQ(frame.pixel(x, 30), kGrey) << x;
  // cx 0: cells at the picture's own width, so the row is filled.
  for (const int x : {0, 150, 250, 399, 799}) EXPECT_EQ(frame.pixel(x, 130), Rgb(kRed)) << x;
  // An untiled picture once at (300, 300); its negative origin x counts as 0.
  EXPECT_EQ(frame.pixel(300, 300), Rgb(kYellow));
  EXPECT_EQ(frame.pixel(359, 339), Rgb(kYellow));
  EXPECT_EQ(frame.pixel(360, 300), kGrey);
  EXPECT_EQ(frame.pixel(299, 300), kGrey);
  EXPECT_EQ(frame.pixel(300, 340), kGrey);
}

// Tiled copies of a picture lie side by side at whole pixels: across every join the frame shows the
// picture's own columns, last then first, with nothing sampled past its edges and no column doubled
// or dropped, wherever the parallax puts the cells (also at fractions of a pixel).
TEST_F(MapBackTest, TiledCopiesMatchThePictureAcrossTheJoin) {
  constexpr int kCell = 64, kRows = 20;
  // Every column has a colour of its own.
  const auto column = [](int x) {
    return 0xFF000000u | std::uint32_t(x * 4) << 16 | std::uint32_t(255 - x * 3) << 8 | std::uint32_t(x * 37 % 256);
  };
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kCell; ++x) pixels.push_back(column(x));
  xqwrite::ArchiveWriter map;
  xqwrite::ImgNode stripes;
  stripes.Property("back")
      .Canvas("0", kCell, kRows, 2, xqwrite::EncodeCanvas(2, kCell, kRows, pixels))
      .Vector("origin", 10, 0);
  map.Root().AddFileAt("Back/stripes.img", xqwrite::BuildImg(stripes));
  xqwrite::ImgNode img;
  // A row 100..119 on the screen that follows the camera at 60 percent.
  Entry(img.Property("back"), 0, "stripes", 0).Int("type", 1).Int("y", -200).Int("rx", -60);
  Open(map, img);
  TMapBack::Create();

  for (const float camera : {0.0f, 13.5f, 101.25f, -37.75f, 250.6f}) {
    SCOPED_TRACE(camera);
    SpriteEngine->WorldX = camera;
    RepositionBacks = true;
    Step();
    const QImage frame = Frame();
    // Where the picture's first column shows, the rest of the row follows column by column.
    int first = -1;
    for (int x = 0; x < kCell && first < 0; ++x)
      if (frame.pixel(x, 110) == column(0)) first = x;
    ASSERT_GE(first, 0) << "the picture's first column is not on the screen";
    int joins = 0;
    for (int x = 0; x < 800; ++x) {
      const int c = ((x - first) % kCell + kCell) % kCell;
      joins += x > 0 && c == 0;
      for (const int y : {100, 110, 119}) ASSERT_EQ(frame.pixel(x, y), column(c)) << x << ", " << y;
    }
    EXPECT_GE(joins, 11);
    EXPECT_EQ(frame.pixel(first, 99), kGrey);
    EXPECT_EQ(frame.pixel(first, 120), kGrey);
  }
}

}  // namespace
