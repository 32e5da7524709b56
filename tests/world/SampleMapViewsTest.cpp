// The sample maps on large displays: loaded and drawn by the frame loop's scene draw at the display
// sizes of big monitors, with the camera at every corner it can reach, the scene shows no flat clear
// colour and no hard line, and at 2560X1440 the viewer camera has room on every map.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <algorithm>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/DisplaySizes.h"
#include "app/FrameLoop.h"
#include "app/MainForm.h"
#include "app/WorldHooks.h"
#include "core/Global.h"
#include "platform/input/Keyboard.h"
#include "platform/timing/Clock.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/MapBack.h"
#include "world/TolloMap.h"

namespace {

// The colour the main window clears each frame to before the scene draws (opaque sky blue), as it
// reads back.
constexpr std::uint32_t kClearColour = 0xFFFFC800u;
constexpr QRgb kClearRead = qRgb(0, 200, 255);

const char* const kMaps[] = {sample_game::FieldMapId, sample_game::TownMapId, sample_game::HollowMapId};

// What a frame shows that no scene should: pixels left at the clear colour, and the longest hard
// line, a straight run of pixels along a row (or a column) that all step by at least kStep in one
// colour channel to the pixel across the line. The scenery's pictures join softly or along curves;
// where a picture, the ground or the sky ends in the open, it ends along such a line against the
// clear colour, the soil or the pale sky behind it.
struct Flaws {
  int clearPixels = 0;
  int longest = 0;
  std::string where;  // "row 179 from x 0" or "column 303 from y 640"
};

constexpr int kStep = 40;
// Straight edges of the scenery stay shorter: the rails of a ladder (176), a house wall, a roof.
constexpr int kHardLine = 200;

// How far apart the views on the way between the camera's highest and lowest places are.
constexpr double kClimb = 30;

bool Steps(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) >= kStep || std::abs(qGreen(a) - qGreen(b)) >= kStep ||
         std::abs(qBlue(a) - qBlue(b)) >= kStep;
}

Flaws Inspect(const QImage& frame) {
  Flaws f;
  const int w = frame.width(), h = frame.height();
  std::vector<int> down(static_cast<std::size_t>(w), 0);  // runs of column steps, per column
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
    const auto* next = y + 1 < h ? reinterpret_cast<const QRgb*>(frame.constScanLine(y + 1)) : nullptr;
    int along = 0;
    for (int x = 0; x < w; ++x) {
      if ((row[x] | 0xFF000000u) == kClearRead) ++f.clearPixels;
      if (next) {
        along = Steps(row[x], next[x]) ? along + 1 : 0;
        if (along > f.longest) {
          f.longest = along;
          f.where = "row " + std::to_string(y) + " from x " + std::to_string(x + 1 - along);
        }
      }
      if (x + 1 < w) {
        int& run = down[static_cast<std::size_t>(x)];
        run = Steps(row[x], row[x + 1]) ? run + 1 : 0;
        if (run > f.longest) {
          f.longest = run;
          f.where = "column " + std::to_string(x) + " from y " + std::to_string(y + 1 - run);
        }
      }
    }
  }
  return f;
}

class SampleMapViewsTest : public worldtest::WorldFixture {
protected:
  void SetUp() override {
    WorldFixture::SetUp();
    if (IsSkipped()) return;
    for (const char* name : {"FreeSounds", "DropMobTicks"})
      if (!TimerTicks.count(name)) TTimers::AddTimer(name);
    OpenSampleGame();
    ConnectWorld(shell, loop.Hooks());
    loop.SetDrawTargets(GameCanvas.Handle(), Text.get());
    ViewMode = 1;
  }
  void TearDown() override {
    ViewMode = 0;
    WorldFixture::TearDown();
  }

  // As LOAD MAP does: the map, then the avatar at the spawn point, where it lands.
  void Load(const char* id) {
    shell.LoadMap(id);
    if (const auto spawn = shell.SpawnPoint()) shell.PlaceAvatar(*spawn);
    ViewMode = 0;
    for (int i = 0; i < 30; ++i) loop.Step();
    ViewMode = 1;
  }

  // As the display-size choice does.
  void Show(const char* sizeText) {
    const TSize size = *ParseDisplaySize(sizeText);
    Device->Resize(size.Width, size.Height);
    DisplaySize = {size.Width, size.Height};
    shell.SetEngineVisibleSize(size);
    loop.SetDisplaySize(size.Width, size.Height);
    shell.DisplaySizeChanged(size, DisplayOffsetYFor(size.Height));
  }

  // Where the viewer camera comes to rest from far beyond the map at (X, Y).
  TCameraPoint ViewerRest(double x, double y) {
    loop.Hooks().SetWorld({x, y});
    loop.MoveViewerCamera();
    return loop.Hooks().GetWorld();
  }

  // Where the avatar's camera comes to rest from far beyond the map at (X, Y), in one step.
  TCameraPoint AvatarRest(double x, double y) {
    loop.Hooks().SetWorld({x, y});
    ViewMode = 0;
    loop.Step();
    ViewMode = 1;
    return loop.Hooks().GetWorld();
  }

  // Every corner the camera can reach: where the viewer camera and the avatar's camera come to
  // rest from far beyond each corner of the map. The two differ on a map narrower or lower than
  // the display (the avatar's camera centres a narrow map and shows a low map's bottom).
  std::vector<TCameraPoint> Corners() {
    std::vector<TCameraPoint> corners;
    const auto add = [&](TCameraPoint p) {
      for (const TCameraPoint& c : corners)
        if (c.X == p.X && c.Y == p.Y) return;
      corners.push_back(p);
    };
    for (double x : {-1e6, 1e6})
      for (double y : {-1e6, 1e6}) {
        add(ViewerRest(x, y));
        add(AvatarRest(x, y));
      }
    return corners;
  }

  // The corners, and on the way from the highest to the lowest corner of each side, a camera every
  // kClimb rows: the bands drift apart as the camera climbs, so what opens between them is widest
  // somewhere along the way, not only at its ends.
  std::vector<TCameraPoint> Views() {
    std::vector<TCameraPoint> views = Corners();
    std::map<double, std::pair<double, double>> sides;  // X -> highest and lowest Y
    for (const TCameraPoint& c : views) {
      const auto [side, added] = sides.try_emplace(c.X, c.Y, c.Y);
      if (!added) side->second = {std::min(side->second.first, c.Y), std::max(side->second.second, c.Y)};
    }
    for (const auto& [x, range] : sides)
      for (double y = range.first + kClimb; y < range.second; y += kClimb) views.push_back({x, y});
    return views;
  }

  // One frame at camera C as the main window draws it: cleared, then the scene draw.
  QImage FrameAt(TCameraPoint c) {
    loop.Hooks().SetWorld(c);
    RepositionBacks = true;
    loop.Step();
    Device->BeginFrame();
    Device->Clear(kClearColour);
    GameCanvas.Handle()->Begin();
    loop.RenderScene();
    GameCanvas.Handle()->End();
    Device->EndFrame();
    return Device->ReadFrame();
  }

  // Every sample map at each of Sizes, with the camera at every corner it reaches and on the way
  // between them: no clear colour and no hard line.
  void ExpectCleanViews(std::initializer_list<const char*> Sizes) {
    for (const char* map : kMaps) {
      Load(map);
      for (const char* size : Sizes) {
        Show(size);
        for (const TCameraPoint c : Views()) {
          std::ostringstream at;
          at << map << " at " << size << ", camera (" << c.X << ", " << c.Y << ")";
          SCOPED_TRACE(at.str());
          const QImage frame = FrameAt(c);
          ASSERT_EQ(frame.size(), QSize(DisplaySize.X, DisplaySize.Y));
          const Flaws f = Inspect(frame);
          EXPECT_EQ(f.clearPixels, 0);
          EXPECT_LT(f.longest, kHardLine) << f.where;
        }
      }
    }
  }

  TShellHooks shell;
  timing::ManualClock clock;
  input::KeyboardState keyboard;
  TFrameLoop loop{clock, keyboard};
};

TEST_F(SampleMapViewsTest, LargeDisplaysShowNoFlatColourAndNoHardLine) {
  ExpectCleanViews({"1920X1080", "2560X1440", "3840X2160"});
}

// The camera travels furthest on the smaller displays, where the hill bands drift furthest apart.
TEST_F(SampleMapViewsTest, SmallerDisplaysShowNoFlatColourAndNoHardLine) {
  ExpectCleanViews({"800X600", "1024X768", "1366X768"});
}

TEST_F(SampleMapViewsTest, At2560X1440TheViewerCameraMovesOnEveryMap) {
  Show("2560X1440");
  for (const char* map : kMaps) {
    SCOPED_TRACE(map);
    Load(map);
    const TCameraPoint topLeft = ViewerRest(-1e6, -1e6), bottomRight = ViewerRest(1e6, 1e6);
    EXPECT_GE(bottomRight.X - topLeft.X, TFrameLoop::ViewerCameraSpeed);
    EXPECT_GE(bottomRight.Y - topLeft.Y, TFrameLoop::ViewerCameraSpeed);
  }
}

}  // namespace
