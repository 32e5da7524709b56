// The sample game's maps load into scenes that show their backgrounds, tiles and objects.
#include <gtest/gtest.h>

#include <QImage>

#include "core/Global.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/Footholds.h"
#include "world/MapBack.h"
#include "world/MapPortal.h"
#include "world/TolloMap.h"

namespace {

class SampleMapsTest : public worldtest::WorldFixture {
protected:
  void SetUp() override {
    WorldFixture::SetUp();
    if (IsSkipped()) return;
    OpenSampleGame();
  }

  // Counts the pixels of a horizontal band whose colour passes Test.
  template <typename Test>
  static int CountBand(const QImage& frame, int top, int bottom, Test test) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < frame.width(); ++x)
        if (test(frame.pixel(x, y))) ++n;
    return n;
  }
};

TEST_F(SampleMapsTest, EveryMapLoadsWithGeometryAndPictures) {
  for (const char* id : {sample_game::FieldMapId, sample_game::TownMapId, sample_game::HollowMapId}) {
    SCOPED_TRACE(id);
    ASSERT_NO_THROW(LoadMap(id));
    ASSERT_NE(MapRoot, nullptr);
    EXPECT_FALSE(FootholdTree->FHs.empty());
    EXPECT_FALSE(PortalList.empty());
    EXPECT_GT(SpriteEngine->Count(), 10);  // tiles, objects and portals
    EXPECT_GT(LayerEngines[0]->Count() + LayerEngines[1]->Count(), 0);
    EXPECT_FALSE(MapTextures.empty());
    EXPECT_LT(BoundLeft, BoundRight);
    EXPECT_LT(BoundTop, BoundBottom);
    EXPECT_FALSE(BgmName.empty());
    Step(3);
  }
}

TEST_F(SampleMapsTest, TheFieldShowsSkyAboveAndGroundBelowItsFloor) {
  LoadMap(sample_game::FieldMapId);
  // The field's floor runs at y = 120 near x = 0: put it 400 pixels down the view.
  SpriteEngine->WorldX = -400;
  SpriteEngine->WorldY = 120 - 400;
  CameraX = SpriteEngine->WorldX;
  CameraY = SpriteEngine->WorldY;
  RepositionBacks = true;
  Step(2);
  const QImage frame = DrawScene();
  ASSERT_FALSE(frame.isNull());

  auto skyish = [](QRgb c) { return qBlue(c) >= qRed(c); };  // blue sky and white clouds
  auto earthy = [](QRgb c) { return qRed(c) > qBlue(c) + 20; };
  auto black = [](QRgb c) { return (c & 0xFFFFFF) == 0; };
  const int band = frame.width() * 40;
  // The top of the view is sky from the backgrounds; nothing is left at the clear colour.
  EXPECT_GT(CountBand(frame, 0, 40, skyish), band * 6 / 10);
  EXPECT_EQ(CountBand(frame, 0, 40, black), 0);
  // Below the floor line lie the ground tiles.
  EXPECT_GT(CountBand(frame, 460, 500, earthy), band * 6 / 10);
}

}  // namespace
