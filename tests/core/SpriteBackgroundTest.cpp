// Background sprites without a graphics device: the cell and collision maps, the bounds, and bad
// sizes that must not divide by zero.
#include <gtest/gtest.h>

#include <memory>

#include "core/PXT_Sprites.h"
#include "core/XQIMGFile.h"

namespace {

class SpriteBackgroundTest : public ::testing::Test {
protected:
  std::unique_ptr<TSpriteEngine> engine_ = std::make_unique<TSpriteEngine>();
};

TEST_F(SpriteBackgroundTest, MapSizeMakesFreshMapsAndOutOfRangeCellsAreHarmless) {
  auto* b = NewSprite<TBackgroundSprite>(engine_.get());
  EXPECT_EQ(b->X(), 0);
  EXPECT_EQ(b->Y(), 0);
  b->Width = 30;
  b->Height = 20;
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
  for (const Outside o : {Outside{3, 0}, Outside{0, 2}, Outside{-1, 0}, Outside{0, -1}}) {
    b->SetCell(o.x, o.y, 9);
    b->SetCollisionMap(o.x, o.y, true);
    EXPECT_EQ(b->Cells(o.x, o.y), -1);
    EXPECT_FALSE(b->CollisionMap(o.x, o.y));
  }

  b->SetMapSize(3, 2);  // same counts: the maps stay
  EXPECT_EQ(b->Cells(2, 1), 7);
  b->SetMapWidth(4);
  EXPECT_EQ(b->MapWidth(), 4);
  EXPECT_EQ(b->MapHeight(), 2);
  EXPECT_EQ(b->Cells(2, 1), 0);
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
  EXPECT_EQ(b->BoundsRect(), (TRect{-30, -25, 170, 125}));  // truncated toward zero
  b->SetImageName(" ");
  EXPECT_EQ(b->BoundsRect(), (TRect{0, 0, 0, 0}));
  b->Tiled = true;
  EXPECT_EQ(b->BoundsRect(), (TRect{0, 0, 640, 480}));
}

TEST_F(SpriteBackgroundTest, BadCellSizesAndMissingPicturesDrawNothingAndDoNotFail) {
  TXQIMGEntry entry("0", nullptr);
  TTextureDict textures;
  textures[&entry] = TTexture{12345};  // a handle that names no texture: draws nothing

  auto* b = NewSprite<TBackgroundSprite>(engine_.get());
  auto* child = NewSprite<TSpriteEx>(b);
  child->SetPos(10, 10);
  b->SetMapSize(2, 2);
  engine_->Draw();
  EXPECT_EQ(engine_->DrawCount(), 0);  // no picture: neither it nor its children

  b->ImageLib = &textures;
  b->ImageEntry = &entry;
  struct Size {
    int w, h;
    bool tiled;
    TTileMode mode;
  };
  for (const Size s : {Size{0, 10, false, tmFull}, Size{10, 0, false, tmFull},
                       Size{0, 0, true, tmHorizontal}, Size{0, 10, true, tmVertical},
                       Size{10, 0, true, tmFull}, Size{-5, -5, false, tmFull}}) {
    b->Width = s.w;
    b->Height = s.h;
    b->Tiled = s.tiled;
    b->TileMode = s.mode;
    engine_->Draw();
    EXPECT_EQ(engine_->DrawCount(), 2);  // drawn without culling, then its child
  }
}

}  // namespace
