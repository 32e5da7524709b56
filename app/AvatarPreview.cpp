/*
 * Renders the avatar previews: the local player's sprites and their item and set effects are drawn
 * into AvatarTargetTexture, and regions of it are copied into the form's panels over a
 * checkerboard. On the Export page a second panel also shows the crop frame set by the track bars.
 */
#include "app/AvatarPreview.h"

#include <cmath>

#include "app/AvatarFormUnit.h"
#include "app/PickerForm.h"
#include "app/PreviewPanel.h"
#include "core/Global.h"
#include "gui/UIWindow2UserInfo.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "world/TolloCharacter.h"

namespace {

constexpr gfx::Color kWhite = 0xFFFFFFFFu;
constexpr gfx::Color kCropFrame = 0xFFFF0000u;

// Draws into a panel's device: white, the checkerboard, then Draw.
template <class F>
void DrawPanel(TPreviewPanel* Panel, TTexture Checker, F&& Draw) {
  // The checks come before BeginFrame, so a frame that is begun is always ended.
  if (!Panel || !Panel->CanDraw()) return;
  gfx::Device& device = Panel->Device();
  gfx::Canvas* canvas = GameCanvas.Handle();
  if (!canvas) return;
  device.BeginFrame();
  device.Clear(kWhite);
  canvas->Begin();
  GameCanvas.Draw(Checker, 0, 0, gfx::kBlendNormal);
  Draw();
  canvas->End();
  device.EndFrame();
}

}  // namespace

// The user info window needs the target even when the form is closed or missing.
bool AvatarPreviewsWanted(const TAvatarForm* Builder) { return UserInfoOpen || (Builder && Builder->PreviewWanted()); }

bool DrawAvatarTarget() {
  gfx::Canvas* canvas = GameCanvas.Handle();
  // Returns false without drawing when any piece is missing or the device cannot be made current;
  // callers then skip everything.
  if (!SpriteEngine || !AvatarTargetTexture || !canvas || !GameDevice || !GameDevice->MakeCurrent()) return false;
  gfx::ClearTexture(AvatarTargetTexture);
  gfx::BeginRenderToTexture(AvatarTargetTexture);
  canvas->Begin();
  SpriteEngine->DrawEx({"TPlayer", "TItemEffect", "TSetEffect"});
  canvas->End();
  gfx::EndRenderToTexture();
  return true;
}

void RenderAvatarPreviews(TAvatarForm* Builder, TTexture Checker) {
  if (!AvatarPreviewsWanted(Builder) || !DrawAvatarTarget()) return;
  gfx::Canvas* canvas = GameCanvas.Handle();
  // Runs after the target is redrawn, so export status reflects this frame.
  if (Builder) Builder->SyncExportStatus();
  if (!LocalPlayer || !Builder) return;

  const double worldX = SpriteEngine->WorldX, worldY = SpriteEngine->WorldY;
  // Cuts a 280x200 window starting 130 left and 160 above the player; e.g. player X 500 and world
  // X 100 with zero moves give px 270, region 270..550.
  const int px = RoundHalfEven(LocalPlayer->X() - worldX - 130 + BodyRelMove.X - NavelOffset.X);
  const int py = RoundHalfEven(LocalPlayer->Y() - worldY - 160 + BodyRelMove.Y - NavelOffset.Y);
  DrawPanel(Builder->Panel1(), Checker, [&] {
    GameCanvas.DrawRegion(AvatarTargetTexture, 0, 0, px, py, px + 280, py + 200, false, gfx::kWhite4,
                          gfx::kBlendNormal);
  });
  if (Builder->PageIndex() != TAvatarForm::pgExport) return;
  const int qx = RoundHalfEven(LocalPlayer->X() - worldX - 155);
  const int qy = RoundHalfEven(LocalPlayer->Y() - worldY - 160);
  // The region is drawn at (100,150), so the crop frame adds the same offset to the track bar
  // values.
  DrawPanel(Builder->Panel2(), Checker, [&] {
    GameCanvas.DrawRegion(AvatarTargetTexture, 100, 150, qx, qy, qx + 250, qy + 230, false, gfx::kWhite4,
                          gfx::kBlendNormal);
    canvas->FrameRect(
        gfx::RectF{static_cast<float>(AvatarForm::TrackBarX + 100), static_cast<float>(AvatarForm::TrackBarY + 150),
                   static_cast<float>(AvatarForm::TrackBarW), static_cast<float>(AvatarForm::TrackBarH)},
        kCropFrame, 2.0f, gfx::kBlendNormal);
  });
}
