/*
 * Runs a fixed-step loop with optional hooks. Frame measures time from its first call, caps each
 * frame's time, and runs whole steps of StepLength from an accumulator. It then moves the viewer
 * camera, presents RenderScene and calls the preview and stand-up hooks. Any hook left unset is
 * skipped. Step loads, moves the main engine, reads the keyboard, records camera movement and
 * moves the layer engines. RenderScene draws the back layer, main engine, front layer, fade,
 * footholds, BGM name, GUI and banner in that order.
 */
#include "app/FrameLoop.h"

#include <algorithm>

#include "core/Global.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/TextRenderer.h"
#include "platform/input/Keyboard.h"
#include "platform/timing/Clock.h"

TFrameLoop::TFrameLoop(timing::Clock& Clock, input::KeyboardState& Keyboard) : FClock(Clock), FKeyboard(Keyboard) {}

// The right and bottom limits are applied before the left and top ones, so the left and top win on
// a map smaller than the display. Example: Left 0, Right 700 and width 800 first set X to -100,
// then raise it to 0.
TCameraPoint ClampCamera(TCameraPoint Camera, const TMapBounds& Bounds, int DisplayWidth, int DisplayHeight) {
  if (Camera.X > Bounds.Right - DisplayWidth) Camera.X = Bounds.Right - DisplayWidth;
  if (Camera.X < Bounds.Left) Camera.X = Bounds.Left;
  if (Camera.Y > Bounds.Bottom - DisplayHeight) Camera.Y = Bounds.Bottom - DisplayHeight;
  if (Camera.Y < Bounds.Top) Camera.Y = Bounds.Top;
  return Camera;
}

int TFrameLoop::Frame() {
  const double reading = FClock.Seconds();
  // The first reading becomes the time origin, so all later times count from the first frame.
  if (!FStarted) {
    FStarted = true;
    FStart = reading;
  }
  const double now = reading - FStart;
  double frameTime = now - FLastTime;
  FLastTime = now;
  // The cap stops a long stall from running a burst of catch-up steps.
  if (frameTime > FrameTimeCap) frameTime = FrameTimeCap;
  FAccumulator += frameTime;
  int steps = 0;
  // Time left over, less than one step, stays in the accumulator for the next frame.
  while (FAccumulator >= StepLength) {
    Step();
    FAccumulator -= StepLength;
    ++steps;
  }
  if (ViewMode == 1) MoveViewerCamera();
  // Rendering runs once per Frame, however many steps ran.
  if (FHooks.Present) FHooks.Present([this] { RenderScene(); });
  if (FHooks.AvatarPreviews) FHooks.AvatarPreviews();
  if (FHooks.StandUp) FHooks.StandUp();
  return steps;
}

double TFrameLoop::SecondsToNextStep() const {
  // Before the first frame there is no origin, so the loop should run at once.
  if (!FStarted) return 0;
  const double elapsed = (FClock.Seconds() - FStart) - FLastTime;
  // Half a millisecond past the step, so that a frame that starts a little early still runs it;
  // never past the frame-time cap, beyond which waiting adds nothing to the accumulator.
  constexpr double kMargin = 0.0005;
  const double needed = std::min(StepLength - FAccumulator + kMargin, FrameTimeCap);
  return std::max(0.0, needed - elapsed);
}

void TFrameLoop::Step() {
  if (FHooks.ServePendingLoad) FHooks.ServePendingLoad();
  if (FHooks.MoveMainEngine) FHooks.MoveMainEngine();
  FKeyboard.Update();
  if (FHooks.GetWorld) {
    const TCameraPoint world = FHooks.GetWorld();
    CameraX = world.X;
    // The deltas are the camera's movement since the previous step, not since the previous frame.
    CameraDeltaX = CameraX - PrevCameraX;
    PrevCameraX = world.X;
    CameraY = world.Y;
    CameraDeltaY = CameraY - PrevCameraY;
    PrevCameraY = world.Y;
  }
  if (FHooks.MoveLayerEngines) FHooks.MoveLayerEngines();
}

void TFrameLoop::MoveViewerCamera() {
  if (!FHooks.GetWorld || !FHooks.SetWorld) return;
  TCameraPoint world = FHooks.GetWorld();
  if (FKeyboard.GetKey(input::key::Left)) world.X -= ViewerCameraSpeed;
  if (FKeyboard.GetKey(input::key::Right)) world.X += ViewerCameraSpeed;
  if (FKeyboard.GetKey(input::key::Up)) world.Y -= ViewerCameraSpeed;
  if (FKeyboard.GetKey(input::key::Down)) world.Y += ViewerCameraSpeed;
  if (FHooks.MapBounds) {
    if (const auto bounds = FHooks.MapBounds()) world = ClampCamera(world, *bounds, FDisplayWidth, FDisplayHeight);
  }
  FHooks.SetWorld(world);
}

void TFrameLoop::RenderScene() {
  // Once per 1000 ticks, sounds that are null or have stopped playing are dropped from SoundList.
  TTimers::DoTick(1000, "FreeSounds", [] {
    std::erase_if(SoundList, [](const std::unique_ptr<TBassHandler>& sound) { return !sound || !sound->IsPlaying(); });
  });
  // Without a Display hook, or when it gives null, the default display settings are used.
  static const TSceneDisplay kDefaults;
  const TSceneDisplay* shown = FHooks.Display ? FHooks.Display() : nullptr;
  const TSceneDisplay& display = shown ? *shown : kDefaults;
  if (display.MapLoaded) {
    TTimers::DoTick(7500, "DropMobTicks", [this] {
      if (FHooks.RefillMobs) FHooks.RefillMobs();
    });
  }
  if (display.ShowBack && FHooks.DrawBackLayer) FHooks.DrawBackLayer();
  if (FHooks.DrawMainEngine) FHooks.DrawMainEngine();
  if (display.ShowFront && FHooks.DrawFrontLayer) FHooks.DrawFrontLayer();
  if (display.PortalFading && FCanvas) {
    // The alpha is clamped into the top byte over zero RGB, so the fade is black; FadeAlpha 300
    // gives 0xFF000000.
    const auto alpha = static_cast<gfx::Color>(std::clamp(display.FadeAlpha, 0, 255));
    FCanvas->FillRect(gfx::RectF{0, 0, static_cast<float>(FDisplayWidth), static_cast<float>(FDisplayHeight)},
                      alpha << 24, gfx::kBlendNormal);
  }
  if (display.ShowFoothold && FHooks.DrawFootholds) FHooks.DrawFootholds();
  if (display.ShowBgmName && FText) {
    FText->SetFont("Tahoma", 12);
    FText->Draw("BGM: " + display.BgmName, 10, 50, gfx::SameColors(0xFFFF0000u), 1.0f);
  }
  // The GUI is drawn only for UI style 3 with the UI shown.
  if (display.UIStyle == 3 && display.ShowUI && FHooks.DrawGui) FHooks.DrawGui();
  if (display.ShowScrollingBar) DrawBanner(display);
}

void TFrameLoop::DrawBanner(const TSceneDisplay& Display) {
  if (FCanvas) {
    FCanvas->FillRect(gfx::RectF{0, 0, static_cast<float>(FDisplayWidth), 20}, 0x65000000u, gfx::kBlendNormal);
  }
  if (FText) {
    FText->SetFont(KoreanData ? "Tahoma" : "Arial", 12);
    FText->Draw(Display.BannerText, FBannerX, 2, gfx::SameColors(0xFF00FFFFu), 1.0f);
  }
  // The banner moves one pixel per rendered frame.
  FBannerX += 1;
  if (FBannerX > FDisplayWidth) {
    const gfx::RectF bounds = FText ? FText->Bounds(Display.BannerText) : gfx::RectF{};
    // Past the right edge, the text restarts just off the left edge; text bounds with left 0 and
    // width 200 give -200.
    FBannerX = -(bounds.left + bounds.width);
  }
}
