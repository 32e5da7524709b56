// Windows and controls built from UI archive skins, the game cursor, and one rendered frame with a
// window and the cursor.
#include <gtest/gtest.h>

#include <functional>

#include "core/XQIMGFile.h"
#include "gui/UI_Utils.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/WorldFixture.h"

namespace {

using worldtest::SolidCanvas;

// Each skin is a distinct solid ARGB colour, so a single pixel read shows which skin was drawn.
constexpr std::uint32_t kWindow = 0xFF3050A0, kNormal = 0xFF20C020, kHover = 0xFFC0C020, kPressed = 0xFFC02020,
                        kCursor = 0xFFFF00FF;
constexpr const char* kWindowPath = "UI.xq/UIWindow2.img/Test/backgrnd";
constexpr const char* kClosePath = "UI.xq/Basic.img/BtClose3";

// Adds a UI archive to the world fixture. Basic.img holds two cursor animations, "0" and "12",
// plus a close button with normal, mouseOver and pressed pictures but no disabled one.
// UIWindow2.img holds one window background. The archive files are added before OpenArchives, and
// the engine draws through the recording canvas so that tests can inspect its draw calls.
class BuildersTest : public worldtest::WorldFixture {
protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // A skipped base fixture leaves nothing to build on, so setup stops here.
    if (IsSkipped()) return;
    xqwrite::ImgNode basic;
    xqwrite::ImgNode& cursor = basic.Property("Cursor");
    xqwrite::ImgNode& normal = cursor.Property("0");
    SolidCanvas(normal, "0", kCursor, 6, 6, {1, 1}).Int("delay", 60);
    SolidCanvas(normal, "1", kCursor, 6, 6, {2, 2});  // no delay: 100
    SolidCanvas(cursor.Property("12"), "0", kCursor, 6, 6, {0, 0});
    xqwrite::ImgNode& close = basic.Property("BtClose3");
    SolidCanvas(close.Property("normal"), "0", kNormal, 12, 10, {2, 1});
    SolidCanvas(close.Property("mouseOver"), "0", kHover, 12, 10, {2, 1});
    SolidCanvas(close.Property("pressed"), "0", kPressed, 12, 10, {2, 1});
    Writer("UI").Root().AddFile("Basic.img", xqwrite::BuildImg(basic));
    xqwrite::ImgNode window;
    SolidCanvas(window.Property("Test"), "backgrnd", kWindow, 40, 30, {4, 3});
    Writer("UI").Root().AddFile("UIWindow2.img", xqwrite::BuildImg(window));
    OpenArchives();
    InitializeUIUtils();
    UIEngine = std::make_unique<TControlEngine>(&Host, Device.get(), &Recorder);
    UIEngine->SetImageLib(&UITextureCache);
  }
  void TearDown() override {
    // FinalizeUIUtils runs only when setup ran, and only after the fixture's device is made
    // current.
    if (!IsSkipped()) {
      Device->MakeCurrent();
      FinalizeUIUtils();
    }
    WorldFixture::TearDown();
  }

  guitest::TFakeHost Host;
  guitest::TRecordingCanvas Recorder;
};

TEST_F(BuildersTest, BuildersCreateNothingTheSecondTime) {
  CreateUIForm(kWindowPath, 100, 50);
  ASSERT_TRUE(UIFormDict.contains(kWindowPath));
  TAForm* form = UIFormDict[kWindowPath];
  EXPECT_EQ(CurrentUIForm, "Form1");
  // Worked case: x 100 minus the background's origin x of 4, plus 1000, gives 1096. Likewise the
  // top is 50 - 3 + 1000 = 1047.
  EXPECT_EQ(form->Left(), 100 - 4 + 1000);
  EXPECT_EQ(form->Top(), 50 - 3 + 1000);
  EXPECT_EQ(form->Width(), 40);
  CreateUIButton(kClosePath, 20, 10);
  ASSERT_TRUE(UIButtonDict.contains(kClosePath));
  TAButton* button = UIButtonDict[kClosePath];
  EXPECT_EQ(button->Parent(), form);
  // The button's origin (2, 1) is subtracted from (20, 10), giving 18 and 9 relative to the
  // window.
  EXPECT_EQ(button->Left(), 18);
  EXPECT_EQ(button->Top(), 9);
  EXPECT_EQ(button->Width(), 12);
  EXPECT_EQ(button->ImageDisabled(), nullptr);  // the skin has no disabled state
  EXPECT_TRUE(button->AImage());
  CreateUILabel("name", "Name", 5, 5, 2);
  CreateUILabel("plain", "Plain", 5, 25, 5);
  // Label style 2 gives white text, while style 5 leaves the colour at 0.
  EXPECT_EQ(UILabelDict["name"]->LabelFontColor().First, 0xFFFFFFFFu);
  EXPECT_EQ(UILabelDict["plain"]->LabelFontColor().First, 0u);
  CreateUIImageAs("stretched", kWindowPath, 0, 0, 1.0f, 30.5f);
  // A height of 30.5 yields 30.
  EXPECT_EQ(UIImageDict["stretched"]->Height(), 30);
  EXPECT_FALSE(UIImageDict["stretched"]->CanMoveHandle());

  // Again: nothing new, the window is shown in front and focused; the current window stays.
  CreateEmptyUIForm("Other", 0, 0, 50, 50, true);
  // Closing the window and moving the button lets the second round of calls show that they reopen
  // and keep the window rather than rebuild it.
  form->Close();
  button->SetLeft(30);
  const int controls = form->ControlCount();
  CreateUIForm(kWindowPath, 300, 300);
  CreateUIButton(kClosePath, 0, 0);
  CreateUILabel("name", "x", 0, 0, 0);
  // The root still holds two windows: this one and "Other".
  EXPECT_EQ(UIEngine->Root()->ControlCount(), 2);
  EXPECT_EQ(form->ControlCount(), controls);
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(UIEngine->Root()->WControls().back(), form);
  EXPECT_EQ(UIEngine->ActiveControl(), form);
  // The position stays 1096 instead of being recomputed from (300, 300), and the moved button
  // keeps its left of 30.
  EXPECT_EQ(form->Left(), 1096);
  EXPECT_EQ(button->Left(), 30);
  // Building "Other" made "Form2" current, and asking again for the existing window does not
  // change that.
  EXPECT_EQ(CurrentUIForm, "Form2");
}

TEST_F(BuildersTest, AWindowWithoutItsSkinLeavesItsControlsOnTheCurrentWindow) {
  CreateUIForm(kWindowPath, 0, 0);
  TAForm* current = UIFormDict[kWindowPath];
  struct Missing {
    const char* name;
    std::function<void()> build;
  };
  const Missing windows[] = {
      {"window", [] { CreateUIForm("UI.xq/UIWindow2.img/Missing/backgrnd", 0, 0); }},
      {"attached window", [] { CreateAttachForm("UI.xq/NoSuch.img/x", kWindowPath, 0, 0, true); }},
  };
  for (const Missing& w : windows) {
    // Each build fails for lack of a skin, leaving one window in the dictionary with "Form1" still
    // current.
    w.build();
    EXPECT_EQ(UIFormDict.size(), 1u) << w.name;
    EXPECT_EQ(CurrentUIForm, "Form1") << w.name;
  }
  CreateUIButton(kClosePath, 0, 0);
  CreateUILabel("label", "x", 0, 0, 0);
  CreateUIEdit("edit", 0, 0, 100, {}, {});
  ASSERT_TRUE(UIButtonDict.contains(kClosePath));
  // The controls fall back to the window that was current, which ends up holding three of them.
  EXPECT_EQ(UIButtonDict[kClosePath]->Parent(), current);
  EXPECT_EQ(UILabelDict["label"]->Parent(), current);
  EXPECT_EQ(UIEditDict["edit"]->Parent(), current);
  EXPECT_EQ(current->ControlCount(), 3);
  // A control whose own skin is missing is not built.
  CreateUIButton("UI.xq/Basic.img/NoSuchButton", 0, 0);
  CreateUIImage("UI.xq/NoSuch.img/x", 0, 0);
  EXPECT_EQ(UIButtonDict.size(), 1u);
  EXPECT_TRUE(UIImageDict.empty());
  EXPECT_EQ(current->ControlCount(), 3);
}

TEST_F(BuildersTest, AttachedWindowsFollowTheirHost) {
  CreateUIForm(kWindowPath, 100, 100);
  // The close button's normal picture serves as the attached window's skin, placed 50 to the right
  // of its host.
  CreateAttachForm(kClosePath + std::string("/normal/0"), kWindowPath, 50, 0, true);
  // An attached window whose host name matches no window.
  CreateEmptyAttachForm("orphan", "NoHost", 0, 0, 10, 10, true);
  TAForm* host = UIFormDict[kWindowPath];
  TAForm* attached = UIFormDict[kClosePath + std::string("/normal/0")];
  UIEngine->Render();
  // Render places attached windows relative to their host, so the second render picks up the
  // host's move of 200.
  EXPECT_EQ(attached->Left(), host->Left() + 50);
  host->SetLeft(host->Left() + 200);
  Recorder.Calls.clear();
  UIEngine->Render();
  EXPECT_EQ(attached->Left(), host->Left() + 50);
  EXPECT_EQ(Recorder.Of("draw").size(), 2u);  // the orphan draws nothing
}

TEST_F(BuildersTest, TheCursorAnimatesAndFollowsTheScaledMouse) {
  CacheCursorSkins();
  ASSERT_TRUE(UIEntryDict.contains("UI.xq/Basic.img/Cursor/0/0"));
  // Frame 0 has a delay of 60: the fourth draw (68 ms) moves on; frame 1 the default 100: the sixth.
  std::vector<int> frames;
  for (int i = 0; i < 11; ++i) {
    GameCursor->Draw();
    frames.push_back(GameCursor->Frame);
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0}));
  // A 1024 x 768 display in a 2048 x 1536 window halves the mouse point: (100, 51) becomes (50,
  // 25), with 51 rounding down.
  DisplaySize = TPoint{1024, 768};
  Host.Width = 2048;
  Host.Height = 1536;
  Host.Mouse = {100, 51};
  GameCursor->Change("12");
  Recorder.Calls.clear();
  GameCursor->Draw();
  ASSERT_EQ(Recorder.Of("draw").size(), 1u);
  EXPECT_EQ(Recorder.Of("draw")[0].Rect.left, 50 + 3 - 0);
  EXPECT_EQ(Recorder.Of("draw")[0].Rect.top, 25 + 3 - 0);
  // A window without client area leaves the mouse point unscaled.
  Host.Width = 0;
  Host.Height = 0;
  Recorder.Calls.clear();
  GameCursor->Draw();
  ASSERT_EQ(Recorder.Of("draw").size(), 1u);
  // Unscaled, the x is 100 + 3 = 103.
  EXPECT_EQ(Recorder.Of("draw")[0].Rect.left, 103);
  // An animation that is not cached draws nothing and stays where it is.
  GameCursor->Change("67");
  // The time is read before drawing to show that an uncached animation does not advance it.
  const int time = GameCursor->FTime;
  Recorder.Calls.clear();
  GameCursor->Draw();
  EXPECT_TRUE(Recorder.Calls.empty());
  EXPECT_EQ(GameCursor->FTime, time);
  // Frame reads 0 after the change.
  EXPECT_EQ(GameCursor->Frame, 0);
}

TEST_F(BuildersTest, OneFrameWithAWindowAButtonAndTheCursor) {
  // A real game canvas replaces the recorder so that the frame can be read back as pixels.
  TGameGuiCanvas canvas;
  UIEngine->SetCanvas(&canvas);
  DisplaySize = TPoint{kWidth, kHeight};
  Host.Width = kWidth;
  Host.Height = kHeight;
  CreateUIForm(kWindowPath, 104, 103);  // top-left at (100, 100)
  CreateUIButton(kClosePath, 12, 6);    // top-left at (110, 105) on screen
  CacheCursorSkins();
  Host.Mouse = {300, 200};  // cursor origin (1, 1): drawn from (302, 202)
  const QImage frame = DrawScene([] {
    UIEngine->Render();
    GameCursor->Draw();
  });
  const auto rgb = [&](int x, int y) { return frame.pixel(x, y) & 0xFFFFFFu; };
  // The 40 x 30 background spans x 100 to 139 and y 100 to 129, so (140, 130) is the first point
  // past its corner and stays black.
  EXPECT_EQ(rgb(101, 101), kWindow & 0xFFFFFFu);
  EXPECT_EQ(rgb(139, 129), kWindow & 0xFFFFFFu);
  EXPECT_EQ(rgb(140, 130), 0u);
  // The button's 12 x 10 picture spans (110, 105) to (121, 114).
  EXPECT_EQ(rgb(111, 106), kNormal & 0xFFFFFFu);
  EXPECT_EQ(rgb(303, 203), kCursor & 0xFFFFFFu);
  // (301, 201) lies just before the cursor's first pixel at (302, 202).
  EXPECT_EQ(rgb(301, 201), 0u);
  // Hovering the button shows its hover picture.
  Host.Events.OnMouseMove(0, 115, 110);
  const QImage hovered = DrawScene([] { UIEngine->Render(); });
  EXPECT_EQ(hovered.pixel(111, 106) & 0xFFFFFFu, kHover & 0xFFFFFFu);
}

}  // namespace

namespace {

// Runs the toolkit against the sample game's own archives, drawing to the real game canvas instead
// of a recorder.
class SampleSkinsTest : public worldtest::WorldFixture {
protected:
  void SetUp() override {
    WorldFixture::SetUp();
    if (IsSkipped()) return;
    // OpenSampleGame supplies the archives in place of the in-memory ones the other fixture
    // builds.
    OpenSampleGame();
    InitializeUIUtils();
    UIEngine = std::make_unique<TControlEngine>(&Host, Device.get(), &GameGuiCanvas());
    UIEngine->SetImageLib(&UITextureCache);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      Device->MakeCurrent();
      FinalizeUIUtils();
    }
    WorldFixture::TearDown();
  }
  guitest::TFakeHost Host;
};

TEST_F(SampleSkinsTest, TheSampleGameHasTheSkinsTheToolkitReads) {
  EXPECT_TRUE(HasImgEntry("UI.xq/UIWindow4.img/Stat/main/backgrnd"));
  CreateUIForm("UI.xq/UIWindow4.img/Stat/main/backgrnd", 300, 200);
  CreateUIButtonAs("StatFormClose", "UI.xq/Basic.img/BtClose3", 190, 7);
  CreateUIButton("UI.xq/Basic.img/BtClose", 170, 7);
  CreateUIImages("UI.xq/Basic.img/VScr9/enabled", {"base", "prev0", "next0", "thumb0"});
  ASSERT_TRUE(UIButtonDict.contains("StatFormClose"));
  // The sample's BtClose3 has a disabled picture, while BtClose has none.
  EXPECT_TRUE(UIButtonDict["StatFormClose"]->ImageDisabled());
  ASSERT_TRUE(UIButtonDict.contains("UI.xq/Basic.img/BtClose"));
  EXPECT_EQ(UIButtonDict["UI.xq/Basic.img/BtClose"]->ImageDisabled(), nullptr);
  EXPECT_TRUE(UIButtonDict["UI.xq/Basic.img/BtClose"]->AImage());  // a link to the other button's picture
  EXPECT_EQ(UIImageDict.size(), 4u);
  CacheCursorSkins();
  // Each of the cursor animations 0, 2, 12 and 67 must be cached with its first frame.
  for (const char* number : {"0", "2", "12", "67"})
    EXPECT_TRUE(UIEntryDict.contains(std::string("UI.xq/Basic.img/Cursor/") + number + "/0")) << number;
  // The normal cursor's second frame has no delay of its own.
  EXPECT_EQ(UIEntryDict["UI.xq/Basic.img/Cursor/0/1"]->Get("delay"), nullptr);

  DisplaySize = TPoint{kWidth, kHeight};
  Host.Width = kWidth;
  Host.Height = kHeight;
  Host.Mouse = {600, 500};
  const QImage frame = DrawScene([] {
    UIEngine->Render();
    GameCursor->Draw();
  });
  // The window's title strip and the cursor's outline are drawn.
  EXPECT_GT(qAlpha(frame.pixel(400, 206)), 0);
  // Non-zero alpha and colour at (400, 206) show that the window's title strip was drawn, and
  // (604, 510) lies within the cursor drawn at mouse (600, 500).
  EXPECT_NE(frame.pixel(400, 206) & 0xFFFFFFu, 0u);
  EXPECT_NE(frame.pixel(604, 510) & 0xFFFFFFu, 0u);
}

}  // namespace
