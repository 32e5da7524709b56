/*
 * A weapon trail sprite. Load copies an afterimage's entries into the global ImageEntries and
 * ImageTextures caches. Create starts a hidden trail at a cached first frame. Each DoMove keeps
 * the trail beside the local player, steps frames by their delay, fades it and runs collision
 * against its box. DoCollision damages one mob, and only on the opening tick.
 */
#include "world/AfterImage.h"

#include <cmath>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "world/Mob2.h"
#include "world/TolloCharacter.h"

namespace {

TXQIMGEntry* Cached(const std::string& Path) {
  const auto it = ImageEntries.find(Path);
  return it == ImageEntries.end() ? nullptr : it->second;
}

std::int32_t RoundToInt(double Value) { return static_cast<std::int32_t>(std::nearbyint(Value)); }

}  // namespace

TAfterImage::TAfterImage(TSprite* AParent) : TSpriteEx(AParent) {}

void TAfterImage::Load(const std::string& AfterImageStr, const std::string& ColorType) {
  if (AfterImageStr.empty()) return;
  TXQIMGEntry* node = GetImgEntry("Character/Afterimage/" + AfterImageStr + ".img/" + ColorType, false);
  // Skipped when the node's full path is already cached, so a repeated load dumps nothing.
  if (!node || ImageEntries.contains(GetEntryFullPath(node))) return;
  DumpData(node, ImageEntries, ImageTextures, ceNone, 0);
}

TAfterImage* TAfterImage::Create(const std::string& PathName) {
  TXQIMGEntry* first = Cached(PathName);
  if (!SpriteEngine || !first || PathName.empty()) return nullptr;
  auto* trail = NewSprite<TAfterImage>(SpriteEngine.get());
  trail->ImageLib = &ImageTextures;
  trail->ImageEntry = first;
  trail->Visible = false;
  trail->Collisioned = true;
  // Drops the last character so the frame number can be appended; e.g. ".../0" becomes ".../", and
  // Frame 1 then looks up ".../1".
  trail->Path = PathName.substr(0, PathName.size() - 1);
  return trail;
}

void TAfterImage::DoMove(float MoveCount) {
  TSpriteEx::DoMove(MoveCount);
  if (IsDead()) return;
  const TLocalPlayerView player = LocalPlayerView();
  Visible = true;
  SetX(player.X - 10);
  SetY(player.Y);
  // The trail sits 10 to the left of the player and 150 above its Z.
  if (Z() != player.Z + 150) SetZ(player.Z + 150);

  ImagePath = Path + std::to_string(Frame);
  ImageEntry = Cached(ImagePath);
  const std::int32_t delay = ImageEntry ? ImageEntry->Get("delay", std::int32_t{100}) : 100;
  const std::int32_t a1 = ImageEntry ? ImageEntry->Get("a1", std::int32_t{-1}) : -1;
  MirrorX = player.Flip;

  if (LocalPlayer) {
    // The hit box comes from the lt and rb vectors for the player's current action; when the
    // player is flipped, the box is mirrored around X.
    const std::string box =
        "Character.xq/Afterimage/" + LocalPlayer->AfterImageStr + ".img/0/" + LocalPlayer->Action + "/";
    const TXQIMGEntry* lt = Cached(box + "lt");
    const TXQIMGEntry* rb = Cached(box + "rb");
    if (lt && rb) {
      LT = lt->AsVector();
      RB = rb->AsVector();
      const std::int32_t x = RoundToInt(X()), y = RoundToInt(Y());
      if (player.Flip) {
        Right = x - LT.X + 18;
        Left = x - RB.X;
      } else {
        Left = x + LT.X;
        Right = x + RB.X;
      }
      Top = y + LT.Y;
      Bottom = y + RB.Y;
      FHasBox = true;
    }
  }
  CollideRect = {Left, Top, Right, Bottom};
  // A swing without a box hits nothing.
  if (FHasBox) Collision();

  // Time advances by 17 on each call, whatever MoveCount is. Once it passes the frame's delay, the
  // next frame is taken, and the trail dies if that frame is not cached.
  FTime += 17;
  if (FTime > delay) {
    ++Frame;
    if (!Cached(Path + std::to_string(Frame))) Dead();
    FTime = 0;
  }

  if (a1 != -1 && delay > 0) {
    // Alpha falls linearly from 255 toward a1 over the delay; e.g. a1 55, delay 100 and FTime 50
    // give 255 - 50 * 200 / 100 = 155. At FTime 0 the result is 255, so alpha is left unchanged.
    const double alpha = 255.0 - static_cast<double>(FTime) * (255 - a1) / delay;
    if (alpha > 0 && alpha < 255) SetAlpha(static_cast<std::int32_t>(alpha));
    if (Alpha() <= 20) Dead();
  }

  TPoint origin{0, 0};
  if (ImageEntry)
    if (const TXQIMGEntry* o = ImageEntry->GetChild("origin")) origin = o->AsVector();
  const std::int32_t width = ImageEntry && ImageEntry->Canvas() ? ImageEntry->Canvas()->Width() : 0;
  // Mirrored frames are anchored from the right edge of the canvas.
  Offset.X = MirrorX ? origin.X - width + 18 : -origin.X;
  Offset.Y = -origin.Y;
}

void TAfterImage::DoCollision(TSprite* Sprite) {
  // Passes only while FTime and Frame are both 0; DoMove calls Collision before it first increases
  // FTime.
  if (FTime != 0 || Frame != 0) return;
  auto* mob = dynamic_cast<TMob*>(Sprite);
  if (!mob) return;
  mob->TakeHit(500000 + Random(700000));
  if (mob->Die()) mob->Collisioned = false;
  // One swing hits one mob.
  Collisioned = false;
}
