// The sample maps' mini maps at the smallest display size: after LOAD MAP at 800X600 the mini map
// window leaves every pixel of the avatar standing at the spawn point as it is, and the marks of the
// avatar (wherever it can stand), the NPCs and the portals land on the mini map's picture.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/RenderWindow.h"
#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "core/PXT_Sprites.h"
#include "core/XqUtils.h"
#include "gui/MiniMap.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "tests/app/AppTestSupport.h"
#include "tools/sample-game/SampleGame.h"
#include "world/Footholds.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

namespace {

const char* const kMaps[] = {sample_game::FieldMapId, sample_game::LinkedMapId, sample_game::TownMapId,
                             sample_game::HollowMapId};

class SampleMiniMapTest : public ShellTest, public ::testing::WithParamInterface<const char*> {};

// The avatar of the sample stands about 60 pixels wide and 70 tall over its feet.
constexpr int kAvatarHalfWidth = 30, kAvatarHeight = 70;

TEST_P(SampleMiniMapTest, At800X600TheMiniMapLeavesTheAvatarInSight) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleMap(GetParam()));
  ASSERT_EQ(DisplaySize.X, 800);
  ASSERT_EQ(DisplaySize.Y, 600);
  ASSERT_NE(MiniMapWindow, nullptr);
  ASSERT_TRUE(MiniMapWindow->HasMiniMap);
  ASSERT_NE(LocalPlayer, nullptr);
  // The avatar lands at the spawn point, and the camera comes to rest on it.
  for (int i = 0; i < 60; ++i) main->FrameLoop().Step();
  for (int i = 0; i < 3000; ++i) {
    const float y = SpriteEngine->WorldY;
    main->FrameLoop().Step();
    if (std::abs(SpriteEngine->WorldY - y) < 0.01f) break;
  }

  const int x = static_cast<int>(std::lround(LocalPlayer->X() - SpriteEngine->WorldX));
  const int y = static_cast<int>(std::lround(LocalPlayer->Y() - SpriteEngine->WorldY));
  const QRect avatar(x - kAvatarHalfWidth, y - kAvatarHeight, 2 * kAvatarHalfWidth, kAvatarHeight);
  ASSERT_TRUE(QRect(0, 0, 800, 600).contains(avatar)) << x << ", " << y;
  // What the window draws: its picture, frame and names from its top left corner (the in-game
  // coordinates lie 1000 to the right and below the screen's).
  gfx::Device& device = main->RenderForm()->Device();
  ASSERT_TRUE(device.MakeCurrent());
  const QSize drawn = gfx::ReadTexture(MiniMapWindow->TargetTexture).size();
  const QRect window(MiniMapWindow->Left() - 1000, MiniMapWindow->Top() - 1000, MiniMapWindow->Width(),
                     MiniMapWindow->Height());
  const QRect miniMap = window.united(QRect(window.topLeft(), drawn));
  EXPECT_EQ(window.topLeft(), QPoint(150, 150));
  EXPECT_FALSE(miniMap.intersects(avatar))
      << "the mini map at " << miniMap.x() << ", " << miniMap.y() << " sized " << miniMap.width() << " x "
      << miniMap.height() << " covers the avatar at " << x << ", " << y;
}

TEST_P(SampleMiniMapTest, MarksLandOnThePicture) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleMap(GetParam()));
  ASSERT_NE(MiniMapWindow, nullptr);
  ASSERT_NE(MapRoot, nullptr);
  const TMiniMap& m = *MiniMapWindow;
  // The picture's place in the window's texture, and each mark's place for a map point.
  const QRect picture(m.OffX + 9, 62, MiniMapWidth, m.PicHeight);
  ASSERT_GT(picture.width(), 0);
  ASSERT_EQ(picture.height(), MiniMapHeight);
  const auto size = [](const char* Kind) {
    const TXQIMGEntry* mark = GetImgEntry(std::string("Map.xq/MapHelper.img/minimap/") + Kind, true);
    return mark && mark->Canvas() ? QSize(mark->Canvas()->Width(), mark->Canvas()->Height()) : QSize();
  };
  const auto expectInside = [&](const char* Kind, int X, int Y, int Dx, int Dy) {
    const QRect mark(QPoint((X + m.cx) / 16 + m.OffX + Dx, (Y + m.cy) / 16 + Dy), size(Kind));
    EXPECT_FALSE(mark.isEmpty()) << Kind;
    EXPECT_TRUE(picture.contains(mark)) << Kind << " mark for (" << X << ", " << Y << ") at " << mark.x() << ", "
                                        << mark.y() << " outside the picture at " << picture.x() << ", " << picture.y()
                                        << " sized " << picture.width() << " x " << picture.height();
  };
  ASSERT_NE(MapRoot->Get("life"), nullptr);
  ASSERT_NE(MapRoot->Get("portal"), nullptr);
  ASSERT_NE(MapRoot->Get("foothold"), nullptr);
  int npcs = 0, portals = 0;
  for (const auto& e : MapRoot->Get("life")->Children())
    if (e->Get("type", "") == "n") {
      expectInside("npc", e->Get("x", 0), e->Get("y", 0), 4, 50);
      ++npcs;
    }
  for (const auto& e : MapRoot->Get("portal")->Children())
    if (const int pt = e->Get("pt", 0); pt == 2 || pt == 7) {
      expectInside("portal", e->Get("x", 0), e->Get("y", 0), 2, 48);
      ++portals;
    }
  EXPECT_GT(portals, 0);
  if (CurrentMapID == sample_game::TownMapId) {
    EXPECT_GT(npcs, 0);
  }
  // The avatar stands on every floor, from as far left to as far right as it walks.
  int floors = 0;
  for (const auto& layer : MapRoot->Get("foothold")->Children())
    for (const auto& group : layer->Children())
      for (const auto& fh : group->Children()) {
        const int x1 = fh->Get("x1", 0), x2 = fh->Get("x2", 0), y1 = fh->Get("y1", 0), y2 = fh->Get("y2", 0);
        if (x1 == x2) continue;  // a wall
        ++floors;
        expectInside("user", std::max(x1, BoundLeft + 20), y1, 2, 50);
        expectInside("user", std::min(x2, BoundRight - 20), y2, 2, 50);
      }
  EXPECT_GT(floors, 0);
}

INSTANTIATE_TEST_SUITE_P(Maps, SampleMiniMapTest, ::testing::ValuesIn(kMaps),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string("Map") + info.param;
                         });

}  // namespace
