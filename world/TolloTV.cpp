/*
 * Puts a TV into the scene from the UI archive's TolloTV.img. CreateSelf builds a still frame
 * sprite and a TTolloTV screen sprite whose DoMove plays the frames of one TVmedia ad and then
 * jumps to a randomly chosen ad. Both sprites share the owner's weak_ptr and die once it expires.
 * An owner that is already expired when CreateSelf runs leaves them with no owner, so they never
 * die this way.
 */
#include "world/TolloTV.h"

#include <utility>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "world/MapFrames.h"
#include "world/Npc.h"

namespace {

// Returns (0,0) when the frame or its origin node is missing.
TPoint OriginOf(const TXQIMGEntry* Frame) {
  if (Frame)
    if (const TXQIMGEntry* o = Frame->Get("origin")) return o->AsVector();
  return {0, 0};
}

// The TV's frame picture; it goes when the NPC that owns the TV goes.
class TTolloTVFrame : public TSpriteEx {
public:
  using TSpriteEx::TSpriteEx;

  void DoMove(float /*MoveCount*/) override {
    // HasOwner is fixed at creation, so only an owner that was alive then can end the frame.
    if (HasOwner && Owner.expired() && !IsDead()) Dead();
  }

  bool HasOwner = false;
  std::weak_ptr<const bool> Owner;
};

}  // namespace

TTolloTV::TTolloTV(TSprite* AParent) : TSpriteEx(AParent) {}

TTolloTV* TTolloTV::CreateSelf(std::int32_t PosX, std::int32_t PosY, std::int32_t msgX, std::int32_t msgY,
                               std::int32_t adX, std::int32_t adY, std::int32_t ZLayer,
                               std::weak_ptr<const bool> Owner) {
  // Returns nothing, and creates nothing, without an engine or the TV image file.
  if (!SpriteEngine || !HasImgFile("UI.xq/TolloTV.img")) return nullptr;
  // This is computed before Owner is moved into the screen sprite further down.
  const bool hasOwner = !Owner.expired();

  // The frame.
  if (TXQIMGEntry* basic = GetImgEntry("UI/TolloTV.img/TVbasic/0", false)) {
    // The frame's textures go into MapTextures, which the next map load destroys.
    DumpData(basic, MapImageEntries, MapTextures, ceNone, 0);
    auto* frame = NewSprite<TTolloTVFrame>(SpriteEngine.get());
    frame->HasOwner = hasOwner;
    frame->Owner = Owner;
    frame->ImageLib = &MapTextures;
    frame->ImageEntry = basic;
    frame->Width = frame->ImageWidth();
    frame->Height = frame->ImageHeight();
    // For example, with PosX 100 and msgX 30, an adX of 10 gives 140, while an adX of 50 gives
    // 130.
    frame->SetX(static_cast<float>(msgX > adX ? PosX + msgX + adX : PosX + msgX));
    frame->SetY(static_cast<float>(PosY + msgY + frame->Height));
    frame->SetZ(20000);
    const TPoint origin = OriginOf(basic);
    frame->Offset = {-origin.X, -origin.Y};
  }

  // The screen.
  TXQIMGEntry* media = GetImgEntry("UI/TolloTV.img/TVmedia", false);
  TTolloTV* tv = NewSprite<TTolloTV>(SpriteEngine.get());
  tv->FHasOwner = hasOwner;
  tv->FOwner = std::move(Owner);
  // ADCount is the number of TVmedia children and is 0 when the node is missing.
  tv->ADCount = media ? static_cast<std::int32_t>(media->Children().size()) : 0;
  if (media) DumpData(media, MapImageEntries, MapTextures, ceNone, 0);
  tv->ImageLib = &MapTextures;
  // ImagePath uses the archive-qualified form that CachedMapFrame reads, while GetImgEntry takes
  // the "UI/..." form.
  tv->ImagePath = "UI.xq/TolloTV.img/TVmedia/0/0";
  tv->ImageEntry = GetImgEntry("UI/TolloTV.img/TVmedia/0/0", false);
  tv->SetX(static_cast<float>(PosX + adX));
  tv->SetY(static_cast<float>(PosY + adY + tv->ImageHeight()));
  tv->SetZ(ZLayer + 50);
  if (const TXQIMGEntry* origin = CachedMapFrame(tv->ImagePath + "/origin"))
    tv->Offset = {-origin->AsVector().X, -origin->AsVector().Y};
  return tv;
}

void TTolloTV::DoMove(float /*MoveCount*/) {
  if (FHasOwner && FOwner.expired()) {
    // The NPC beside it is gone.
    if (!IsDead()) Dead();
    return;
  }
  ImagePath = "UI.xq/TolloTV.img/TVmedia/" + std::to_string(AD) + "/" + std::to_string(Frame);
  const TXQIMGEntry* frame = CachedMapFrame(ImagePath);
  ImageEntry = frame;
  // FTime grows by 17 per step whatever MoveCount is. With a delay of 100 the frame advances on
  // the sixth step, when FTime reaches 102, since only exceeding the delay counts.
  FTime += 17;
  if (FTime > (frame ? frame->Get("delay", 100) : 100)) {
    ++Frame;
    // When the next frame does not exist, playback wraps to frame 0 of an ad taken from
    // Random(ADCount).
    if (!CachedMapFrame("UI.xq/TolloTV.img/TVmedia/" + std::to_string(AD) + "/" + std::to_string(Frame))) {
      Frame = 0;
      AD = Random(ADCount);
    }
    FTime = 0;
  }
  // The offset follows the frame shown in this step, which was fetched before any advance.
  const TPoint origin = OriginOf(frame);
  Offset = {-origin.X, -origin.Y};
}
