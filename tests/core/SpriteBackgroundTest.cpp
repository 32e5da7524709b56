// Background sprites without a graphics device: the cell and collision maps, the bounds, where the
// cells go, and bad sizes that must not divide by zero.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/PXT_Sprites.h"
#include "core/XQIMGFile.h"

namespace {

class SpriteBackgroundTest : public ::testing::Test {
protected:
  // Each test gets a fresh engine, and its sprites are created under it.
  std::unique_ptr<TSpriteEngine> engine_ = std::make_unique<TSpriteEngine>();
};

TEST_F(SpriteBackgroundTest, MapSizeMakesFreshMapsAndOutOfRangeCellsAreHarmless) {
  auto* b = NewSprite<TBackgroundSprite>(engine_.get());
  EXPECT_EQ(b->X(), 0);
  EXPECT_EQ(b->Y(), 0);
  b->Width = 30;
  b->Height = 20;
  // 3 by 2 cells of 30 by 20 give 90 by 40 pixels; a new map holds 0 in every cell and true in
  // every collision entry.
  b->SetMapSize(3, 2);
  EXPECT_EQ(b->PixelWidth(), 90);
  EXPECT_EQ(b->PixelHeight(), 40);
  EXPECT_EQ(b->Cells(2, 1), 0);
  EXPECT_TRUE(b->CollisionMap(2, 1));
  b->SetCell(2, 1, 7);
  b->SetCollisionMap(0, 0, false);
  EXPECT_EQ(b->Cells(2, 1), 7);
  EXPECT_FALSE(b->CollisionMap(0, 0));

  struct Outside {
    int x, y;
  };
  // Writes outside the map are dropped, and reads there give -1 and false.
  for (const Outside o : {Outside{3, 0}, Outside{0, 2}, Outside{-1, 0}, Outside{0, -1}}) {
    b->SetCell(o.x, o.y, 9);
    b->SetCollisionMap(o.x, o.y, true);
    EXPECT_EQ(b->Cells(o.x, o.y), -1);
    EXPECT_FALSE(b->CollisionMap(o.x, o.y));
  }

  // Only a change of counts rebuilds the maps, so SetMapWidth(4) below resets cell (2, 1) to 0.
  b->SetMapSize(3, 2);  // same counts: the maps stay
  EXPECT_EQ(b->Cells(2, 1), 7);
  b->SetMapWidth(4);
  EXPECT_EQ(b->MapWidth(), 4);
  EXPECT_EQ(b->MapHeight(), 2);
  EXPECT_EQ(b->Cells(2, 1), 0);
  // A zero count empties the map in both directions.
  b->SetMapSize(0, 5);
  EXPECT_EQ(b->MapWidth(), 0);
  EXPECT_EQ(b->MapHeight(), 0);
  EXPECT_EQ(b->Cells(0, 0), -1);
}

TEST_F(SpriteBackgroundTest, BoundsFollowTheCameraOrTheView) {
  engine_->WorldX = 10.7f;
  engine_->WorldY = -5;
  engine_->VisibleWidth = 640;
  engine_->VisibleHeight = 480;
  auto* b = NewSprite<TBackgroundSprite>(engine_.get());
  b->Width = 100;
  b->Height = 50;
  b->SetMapSize(2, 3);
  b->SetPos(20, 30);
  // The origin is minus the truncated camera plus the position: -(10 + 20) = -30 and -(-5 + 30) =
  // -25; the 2 by 3 map of 100 by 50 adds 200 by 150.
  EXPECT_EQ(b->BoundsRect(), (TRect{-30, -25, 170, 125}));  // truncated toward zero
  b->SetImageName(" ");
  // An image name of a single space gives an empty rectangle, and a tiled sprite covers the whole
  // view.
  EXPECT_EQ(b->BoundsRect(), (TRect{0, 0, 0, 0}));
  b->Tiled = true;
  EXPECT_EQ(b->BoundsRect(), (TRect{0, 0, 640, 480}));
}

using Cells = std::vector<std::pair<int, int>>;

// Count positions from First, Step apart.
std::vector<int> Steps(int First, int Step, int Count) {
  std::vector<int> v;
  for (int i = 0; i < Count; ++i) v.push_back(First + Step * i);
  return v;
}

// Every (x, y) with y from Ys and x from Xs, row by row.
Cells Grid(const std::vector<int>& Xs, const std::vector<int>& Ys) {
  Cells cells;
  for (int y : Ys)
    for (int x : Xs) cells.emplace_back(x, y);
  return cells;
}

TEST_F(SpriteBackgroundTest, CellWalkPlacesEveryCellInDrawingOrder) {
  struct Case {
    const char* name;
    float cameraX, cameraY;
    float x, y;        // the sprite's position
    int w, h;          // the cell size
    int viewW, viewH;  // the engine's visible size
    int mapW, mapH;
    bool tiled;
    TTileMode mode;
    Cells cells;
  };
  // A cell origin is minus the sum of the rounded camera and the sprite's position: camera 30
  // gives -30, and tiling takes it modulo the cell size and steps one cell back to -130.
  const Case cases[] = {
      // Tiled: a band or a sheet of cells from one before the view to two past it.
      {"horizontal, camera at 0", 0, 0, 0, 0, 100, 10, 800, 600, 1, 1, true, tmHorizontal,
       Grid(Steps(-100, 100, 12), {0})},
      {"horizontal, camera at 30", 30, 0, 0, 0, 100, 10, 800, 600, 1, 1, true, tmHorizontal,
       Grid(Steps(-130, 100, 12), {0})},
      {"horizontal, camera at 30.5 rounds to 30", 30.5f, 0, 0, 0, 100, 10, 800, 600, 1, 1, true, tmHorizontal,
       Grid(Steps(-130, 100, 12), {0})},
      {"horizontal, camera at 31.5 rounds to 32", 31.5f, 0, 0, 0, 100, 10, 800, 600, 1, 1, true, tmHorizontal,
       Grid(Steps(-132, 100, 12), {0})},
      {"horizontal keeps the row where the sprite is", 0, 10, 15, 40, 100, 10, 300, 600, 1, 1, true, tmHorizontal,
       Grid(Steps(-115, 100, 7), {-50})},
      {"horizontal right of the camera", -250, 0, 0, 0, 100, 10, 300, 600, 1, 1, true, tmHorizontal,
       Grid(Steps(-50, 100, 7), {0})},
      {"vertical", 0, 0, 0, 0, 10, 100, 800, 400, 1, 1, true, tmVertical, Grid({0}, Steps(-100, 100, 8))},
      {"vertical keeps the column where the sprite is", 5, 130, 0, 0, 10, 100, 800, 400, 1, 1, true, tmVertical,
       Grid({-5}, Steps(-130, 100, 8))},
      {"full", 0, 0, 0, 0, 100, 100, 300, 200, 1, 1, true, tmFull, Grid(Steps(-100, 100, 7), Steps(-100, 100, 6))},
      {"full, camera left of and above the sprite", -250, -30, 0, 0, 100, 100, 300, 200, 1, 1, true, tmFull,
       Grid(Steps(-50, 100, 7), Steps(-70, 100, 6))},
      {"tiled ignores the map's size", 0, 0, 0, 0, 100, 10, 300, 600, 5, 5, true, tmHorizontal,
       Grid(Steps(-100, 100, 7), {0})},
      // Cell maps: only the map's cells in the view.
      {"one cell, PX = -30", 30, 0, 0, 0, 100, 10, 300, 600, 1, 1, false, tmHorizontal, {{-30, 0}}},
      {"one cell, PX = -100, out of view", 100, 0, 0, 0, 100, 10, 300, 600, 1, 1, false, tmHorizontal, {}},
      {"one cell, PX = 30", -30, 0, 0, 0, 100, 10, 300, 600, 1, 1, false, tmHorizontal, {{30, 0}}},
      {"3 x 2, PX = -130: the first column is out", 130, 0, 0, 0, 100, 10, 300, 600, 3, 2, false, tmHorizontal,
       Grid({-30, 70}, {0, 10})},
      {"20 wide, cut at the view", 0, 0, 0, 0, 100, 10, 300, 600, 20, 1, false, tmHorizontal,
       Grid(Steps(0, 100, 5), {0})},
      {"map right of the view's left edge", -250, 0, 0, 0, 100, 10, 300, 600, 2, 1, false, tmHorizontal,
       Grid({250, 350}, {0})},
      {"rows above the view are skipped", 0, 25, 0, 0, 100, 10, 300, 600, 1, 3, false, tmHorizontal, {{0, -5}}},
      {"the sprite's position moves the map", 0, 0, -40, -20, 100, 10, 300, 600, 2, 2, false, tmFull,
       Grid({40, 140}, {20, 30})},
      // Nothing to place.
      {"empty map", 0, 0, 0, 0, 100, 10, 300, 600, 0, 0, true, tmFull, {}},
      {"cell of no width", 0, 0, 0, 0, 0, 10, 300, 600, 1, 1, true, tmFull, {}},
      {"cell of negative height", 0, 0, 0, 0, 10, -10, 300, 600, 2, 2, false, tmFull, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto engine = std::make_unique<TSpriteEngine>();
    engine->WorldX = c.cameraX;
    engine->WorldY = c.cameraY;
    engine->VisibleWidth = c.viewW;
    engine->VisibleHeight = c.viewH;
    auto* b = NewSprite<TBackgroundSprite>(engine.get());
    b->Width = c.w;
    b->Height = c.h;
    b->SetMapSize(c.mapW, c.mapH);
    b->SetPos(c.x, c.y);
    b->Tiled = c.tiled;
    b->TileMode = c.mode;
    Cells walked;
    // Cells are collected in the order WalkCells gives them, which is the drawing order.
    b->WalkCells([&](std::int32_t x, std::int32_t y) { walked.emplace_back(x, y); });
    EXPECT_EQ(walked, c.cells);
  }
}

TEST_F(SpriteBackgroundTest, BadCellSizesAndMissingPicturesDrawNothingAndDoNotFail) {
  TXQIMGEntry entry("0", nullptr);
  TTextureDict textures;
  textures[&entry] = TTexture{12345};  // a handle that names no texture: draws nothing

  auto* b = NewSprite<TBackgroundSprite>(engine_.get());
  auto* child = NewSprite<TSpriteEx>(b);
  child->SetPos(10, 10);
  b->SetMapSize(2, 2);
  // Without a texture library and entry, neither the background nor its child is drawn.
  engine_->Draw();
  EXPECT_EQ(engine_->DrawCount(), 0);  // no picture: neither it nor its children

  b->ImageLib = &textures;
  b->ImageEntry = &entry;
  struct Size {
    int w, h;
    bool tiled;
    TTileMode mode;
  };
  for (const Size s : {Size{0, 10, false, tmFull}, Size{10, 0, false, tmFull}, Size{0, 0, true, tmHorizontal},
                       Size{0, 10, true, tmVertical}, Size{10, 0, true, tmFull}, Size{-5, -5, false, tmFull}}) {
    b->Width = s.w;
    b->Height = s.h;
    b->Tiled = s.tiled;
    b->TileMode = s.mode;
    // Each bad size still counts the background and its child, and the walk never divides by the
    // zero or negative cell size.
    engine_->Draw();
    EXPECT_EQ(engine_->DrawCount(), 2);  // drawn without culling, then its child
  }
}

}  // namespace
