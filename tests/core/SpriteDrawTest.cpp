// Sprites drawn through their engine into an offscreen device; pixels are read back.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "core/PXT_Sprites.h"
#include "core/XQIMGFile.h"
#include "tests/support/GuiApp.h"

namespace {

// Matches the frame's clear colour 0xFF646464, since 0x64 is 100.
const QRgb kGrey = qRgb(100, 100, 100);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);

class SpriteDrawTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Drawing needs the shared GUI application; without it the test is skipped and no device is
    // made.
    if (!GuiApp::Ensure()) GTEST_SKIP() << "another kind of Qt application is running";
    device_ = gfx::Device::CreateOffscreen(1400, 800);
    ASSERT_NE(device_, nullptr) << "no OpenGL 3.3 core context";
    engine_ = std::make_unique<TSpriteEngine>();
    // The canvas is bound to the offscreen device before any Draw.
    engine_->Canvas.Init(*device_);
  }
  void TearDown() override {
    engine_.reset();
    device_.reset();
  }

  // A picture in the sprites' texture cache, named by a node of its own.
  const TXQIMGEntry* Picture(int w, int h, const std::function<QRgb(int, int)>& pixel) {
    // Pixels are stored row by row, w per row, so the update below uses a stride of w * 4 bytes.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels[static_cast<std::size_t>(y) * w + x] = pixel(x, y);
    TTexture t = gfx::CreateTexture(w, h);
    gfx::UpdateTexture(t, pixels.data(), w * 4);
    // Each entry is named by its index, which keeps the names distinct; entries_ owns the entries
    // while textures_ is keyed by their pointers.
    entries_.push_back(std::make_unique<TXQIMGEntry>(std::to_string(entries_.size()), nullptr));
    textures_[entries_.back().get()] = t;
    return entries_.back().get();
  }

  template <class T>
  T* Make(const TXQIMGEntry* picture) {
    T* s = NewSprite<T>(engine_.get());
    s->ImageLib = &textures_;
    s->ImageEntry = picture;
    return s;
  }

  // The canvas is opened only after the device frame has begun and the clear is done, and it is
  // closed before the frame ends and is read back.
  QImage Frame() {
    device_->BeginFrame();
    device_->Clear(0xFF646464);
    engine_->Canvas.Handle()->Begin();
    engine_->Draw();
    engine_->Canvas.Handle()->End();
    device_->EndFrame();
    return device_->ReadFrame();
  }

  std::unique_ptr<gfx::Device> device_;
  std::vector<std::unique_ptr<TXQIMGEntry>> entries_;
  TTextureDict textures_;
  // TearDown frees the engine before the device.
  std::unique_ptr<TSpriteEngine> engine_;
};

QRgb LeftRed(int x, int) { return x == 0 ? kRed : kBlue; }
QRgb SolidRed(int, int) { return kRed; }

// x positions of the red pixels of row y.
std::vector<int> RedColumns(const QImage& frame, int y) {
  std::vector<int> xs;
  for (int x = 0; x < frame.width(); ++x)
    if (frame.pixel(x, y) == kRed) xs.push_back(x);
  return xs;
}

std::vector<int> Steps(int first, int step, int count) {
  std::vector<int> v;
  for (int i = 0; i < count; ++i) v.push_back(first + step * i);
  return v;
}

TEST_F(SpriteDrawTest, PlainSpritesSnapToEvenHalvesAndFollowTheCamera) {
  const TXQIMGEntry* red = Picture(4, 4, SolidRed);
  Make<TSprite>(red)->SetPos(10.5f, 20);  // -> 10
  Make<TSprite>(red)->SetPos(31.5f, 20);  // -> 32
  TSprite* moved = Make<TSprite>(red);
  moved->SetPos(150.5f, 60);
  moved->WorldX = 2;  // its own offset: 152.5 - 100 -> 52
  Make<TSprite>(Picture(1, 1, SolidRed))->SetPos(400, 400);
  TSprite* missing = Make<TSprite>(nullptr);  // not in the cache: nothing drawn
  missing->SetPos(300, 300);
  engine_->WorldX = 100;
  engine_->WorldY = 0;
  // The other sprites are moved right by the camera's 100 so that they land where their comments
  // say; the moved sprite already has its own offset.
  for (TSprite* s : engine_->DrawList())
    if (s != moved) s->SetPos(s->X() + 100, s->Y());
  const QImage frame = Frame();
  EXPECT_EQ(RedColumns(frame, 21), (std::vector<int>{10, 11, 12, 13, 32, 33, 34, 35}));
  EXPECT_EQ(RedColumns(frame, 61), (std::vector<int>{52, 53, 54, 55}));
  EXPECT_EQ(frame.pixel(400, 400), kRed);
  EXPECT_EQ(frame.pixel(200, 300), kGrey);
  // The count of 5 includes the sprite whose picture is not in the cache.
  EXPECT_EQ(engine_->DrawCount(), 5);
}

TEST_F(SpriteDrawTest, SpriteExTintsMirrorsRotatesAndStacksByZ) {
  const TXQIMGEntry* white = Picture(4, 4, [](int, int) { return kWhite; });
  const TXQIMGEntry* leftRed = Picture(4, 2, LeftRed);
  TSpriteEx* green = Make<TSpriteEx>(white);
  green->SetPos(10, 10);
  green->SetColor(0, 255, 0, 255);
  TSpriteEx* mirrored = Make<TSpriteEx>(leftRed);
  mirrored->SetPos(20, 10);
  mirrored->MirrorX = true;
  mirrored->Offset = {2, 1};  // drawn at (22, 11)
  TSpriteEx* turned = Make<TSpriteEx>(leftRed);
  turned->SetPos(40, 40);  // centred: (38, 39) .. (42, 41), turned half round
  turned->SetDrawMode(1);
  turned->Angle = static_cast<float>(std::numbers::pi);
  TSpriteEx* hidden = Make<TSpriteEx>(white);
  hidden->SetPos(60, 10);
  hidden->SetDrawMode(2);  // draws nothing
  // Overlap: the higher Z is on top whatever the creation order.
  TSpriteEx* top = Make<TSpriteEx>(Picture(4, 4, SolidRed));
  TSpriteEx* below = Make<TSpriteEx>(Picture(4, 4, [](int, int) { return kBlue; }));
  top->SetPos(80, 10);
  below->SetPos(82, 10);
  top->SetZ(5);
  below->SetZ(3);

  const QImage frame = Frame();
  EXPECT_EQ(frame.pixel(11, 11), qRgb(0, 255, 0));
  EXPECT_EQ(frame.pixel(25, 11), kRed);  // mirrored: left column at the right edge
  EXPECT_EQ(frame.pixel(22, 11), kBlue);
  EXPECT_EQ(frame.pixel(21, 11), kGrey);
  // The half turn puts the red left column of the 4 by 2 picture at the right edge, x = 41, and
  // blue at x = 38.
  EXPECT_EQ(frame.pixel(41, 39), kRed);
  EXPECT_EQ(frame.pixel(38, 39), kBlue);
  EXPECT_EQ(frame.pixel(61, 11), kGrey);
  // The two pictures overlap at x 82 and 83, where red wins because of its Z of 5; x = 85 is only
  // blue.
  EXPECT_EQ(frame.pixel(83, 11), kRed);
  EXPECT_EQ(frame.pixel(85, 11), kBlue);
}

// Where background cells go is a table in SpriteBackgroundTest (no device); the two tests below
// check that drawing follows the walk.
struct TileCase {
  const char* what;
  float cameraX;
  std::vector<int> redColumns;  // with Offset.X = -200
};

TEST_F(SpriteDrawTest, HorizontalTilingCoversTheViewWithTwelveCells) {
  auto* b = Make<TBackgroundSprite>(Picture(100, 10, LeftRed));
  b->Width = 100;
  b->Height = 10;
  b->SetMapSize(1, 1);
  b->Tiled = true;
  b->TileMode = tmHorizontal;
  // With camera 0 the walk starts at -100, which is drawn at 100; camera 30 starts at -130, drawn
  // at 70.
  b->Offset = {-200, 0};  // every cell 200 to the right, so that t = -1 shows too
  engine_->VisibleWidth = 800;
  const TileCase cases[] = {
      {"camera at 0", 0, Steps(100, 100, 12)},
      {"camera at 30", 30, Steps(70, 100, 12)},
      {"camera at 30.5 rounds to 30", 30.5f, Steps(70, 100, 12)},
      {"camera at 31.5 rounds to 32", 31.5f, Steps(68, 100, 12)},
  };
  for (const TileCase& c : cases) {
    SCOPED_TRACE(c.what);
    engine_->WorldX = c.cameraX;
    EXPECT_EQ(RedColumns(Frame(), 5), c.redColumns);
  }
}

TEST_F(SpriteDrawTest, CellMapsDrawOnlyTheCellsInView) {
  auto* b = Make<TBackgroundSprite>(Picture(100, 10, LeftRed));
  b->Width = 100;
  b->Height = 10;
  b->Offset = {-200, 0};
  engine_->VisibleWidth = 300;

  struct MapCase {
    const char* what;
    int mapWidth, mapHeight;
    float cameraX;
    std::vector<int> row5, row15;
  };
  // Cell origins from the walk plus 200: -30 gives 170, and the 3 by 2 map keeps -30 and 70, so
  // 170 and 270 on both rows; one-row maps cover only y 0 to 9, so row 15 stays empty.
  const MapCase cases[] = {
      {"one cell, PX = -30", 1, 1, 30, {170}, {}},
      {"one cell, PX = -100", 1, 1, 100, {}, {}},
      {"one cell, PX = 30", 1, 1, -30, {230}, {}},
      {"3 x 2, PX = -130", 3, 2, 130, {170, 270}, {170, 270}},
      {"20 wide, cut at the view", 20, 1, 0, Steps(200, 100, 5), {}},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.what);
    b->SetMapSize(c.mapWidth, c.mapHeight);
    engine_->WorldX = c.cameraX;
    const QImage frame = Frame();
    EXPECT_EQ(RedColumns(frame, 5), c.row5);
    EXPECT_EQ(RedColumns(frame, 15), c.row15);
  }
}

}  // namespace
