#pragma once
// The frame loop: fixed steps of 1/60 s, at most one per frame, the viewer camera and one scene draw
// per frame. The scene's parts (map loader, sprite engines, in-game GUI, avatar previews) plug in
// through TSceneHooks; an empty hook is a part that is not there, and the loop keeps the order of
// the remaining calls.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace gfx {
class Canvas;
class TextRenderer;
}  // namespace gfx
namespace input {
class KeyboardState;
}
namespace timing {
class Clock;
}

struct TCameraPoint {
  double X = 0;
  double Y = 0;
};

struct TMapBounds {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The map module's display state that the scene draw reads.
struct TSceneDisplay {
  bool MapLoaded = false;
  std::int32_t MapMobCount = 0;
  bool ShowBack = true;
  bool ShowFront = true;
  bool PortalFading = false;  // a portal fade is running: FadeAlpha darkens the scene
  bool ShowFoothold = false;
  bool ShowBgmName = false;
  bool ShowUI = true;
  bool ShowScrollingBar = false;
  std::uint8_t UIStyle = 0;
  std::int32_t FadeAlpha = 0;  // 0..255
  std::string BgmName;
  std::string BannerText = "Welcome to Brackenmoor Client";
};

struct TSceneHooks {
  // --- one step -----------------------------------------------------------------------------
  // When a map reload is pending: load the current map, then withdraw the request.
  std::function<void()> ServePendingLoad;
  // The main engine's Dead, then its Move(1.0).
  std::function<void()> MoveMainEngine;
  // Back layer engine Move(1.0), then front layer engine Move(1.0).
  std::function<void()> MoveLayerEngines;
  // The main engine's camera (WorldX, WorldY).
  std::function<TCameraPoint()> GetWorld;
  std::function<void(TCameraPoint)> SetWorld;
  // The loaded map's camera bounds.
  std::function<std::optional<TMapBounds>()> MapBounds;

  // --- one frame ----------------------------------------------------------------------------
  // Draws the scene in the current render mode: prepares the target, calls RenderScene, presents.
  std::function<void(const std::function<void()>& RenderScene)> Present;
  // Renders the avatar previews when the builder or the character-info window needs them.
  std::function<void()> AvatarPreviews;
  // Lets a seated avatar stand up on a Left or Right press.
  std::function<void()> StandUp;

  // --- the scene draw -----------------------------------------------------------------------
  std::function<const TSceneDisplay*()> Display;
  // Counts the main engine's mobs and refills the map when fewer than half are left.
  std::function<void()> RefillMobs;
  std::function<void()> DrawBackLayer;
  std::function<void()> DrawMainEngine;
  std::function<void()> DrawFrontLayer;
  std::function<void()> DrawFootholds;
  // The in-game GUI, the dragged item and the game cursor.
  std::function<void()> DrawGui;
};

class TFrameLoop {
public:
  static constexpr double StepLength = 1.0 / 60.0;
  static constexpr double FrameTimeCap = 0.016666;
  static constexpr double ViewerCameraSpeed = 6.0;

  // Clock, keyboard: not owned; the keyboard is updated once per step and read by the viewer camera.
  TFrameLoop(timing::Clock& Clock, input::KeyboardState& Keyboard);

  TSceneHooks& Hooks() { return FHooks; }
  // Where the scene draw writes the BGM name and the banner; none: those are left out.
  void SetDrawTargets(gfx::Canvas* Canvas, gfx::TextRenderer* Text) {
    FCanvas = Canvas;
    FText = Text;
  }
  // The logical display size the scene is composed at.
  void SetDisplaySize(int Width, int Height) {
    FDisplayWidth = Width;
    FDisplayHeight = Height;
  }

  // One frame. Returns the number of steps run (0 or 1).
  int Frame();
  // Seconds from now until a frame would run a step (0 when one is due), with a little to spare: a
  // frame sooner would only draw the same scene again. When the accumulator is short of a step by
  // more than one frame can add, the time until a frame adds all it can.
  double SecondsToNextStep() const;
  // One fixed step.
  void Step();
  // The viewer camera: arrow keys move it, then it is held inside the map.
  void MoveViewerCamera();
  // The scene draw in its fixed order, onto the current target.
  void RenderScene();

  double Accumulator() const { return FAccumulator; }
  float BannerX() const { return FBannerX; }
  void SetBannerX(float X) { FBannerX = X; }

private:
  void DrawBanner(const TSceneDisplay& Display);

  timing::Clock& FClock;
  input::KeyboardState& FKeyboard;
  TSceneHooks FHooks;
  gfx::Canvas* FCanvas = nullptr;
  gfx::TextRenderer* FText = nullptr;
  int FDisplayWidth = 1024;
  int FDisplayHeight = 768;
  bool FStarted = false;
  double FStart = 0;
  double FLastTime = 0;
  double FAccumulator = 0;
  float FBannerX = 0;
};

// Holds the camera inside the map: at most Right - width then at least Left (so a map narrower than
// the display shows its left edge), likewise Y against Bottom - height then Top.
TCameraPoint ClampCamera(TCameraPoint Camera, const TMapBounds& Bounds, int DisplayWidth, int DisplayHeight);
