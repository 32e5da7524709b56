/*
 * Spawns and runs the map's mobs, and the short-lived sprites that carry skill hits to them. Drop
 * finds a mob's image in the Mob, Mob001 or Mob2 archive and follows info/link to the image that
 * supplies its pictures. It caches both, records per-action frame counts in DropData and places a
 * TMob on the foothold below the point. TMob::DoMove reads those caches to pick frames, set the
 * body box, wander, react to hits, land and die, and finally throws a drop through TMobDrop.
 * TMobCollision and TSkillHitEffect hold a weak token to their mob and kill themselves once it is
 * gone.
 */
#include "world/Mob2.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>

#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "platform/Error.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/TextRenderer.h"
#include "platform/gfx/Texture.h"
#include "world/DamageNumber.h"
#include "world/Footholds.h"
#include "world/MobDrop.h"
#include "world/Skill.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

// Ids whose own image is already dumped into the map caches, so Drop dumps each one only once.
std::vector<std::string> MobImageIDs;
std::vector<std::string> DroppedMobIDs;
// Filled by CreateMapMobs with no duplicates and passed whole to TMobDrop.
std::vector<std::string> MobDropItemIDs;

void ResetMob2() {
  MobImageIDs.clear();
  DroppedMobIDs.clear();
  MobDropItemIDs.clear();
}

namespace {

// The archive that holds an id's image, in the order Mob, Mob001, Mob2.
struct TMobImage {
  const char* ArchiveName;  // "Mob", "Mob001" or "Mob2"
  const char* Prefix;       // cache prefix: "Mob.xq/", "Mob001.xq/" or "Mob2.xq/"
  TXQIMGEntry* Root;        // the image's root node, none when no archive holds it
};

// Tries the archives in order and returns the first that holds ID.img. When none does, the Mob2
// record comes back with a null Root, which callers check; an empty ID never finds a root.
TMobImage FindMobImage(const std::string& ID) {
  const std::string file = ID + ".img";
  auto rootOf = [&](TXQArchive* Archive) -> TXQIMGEntry* {
    if (!Archive || ID.empty()) return nullptr;
    TXQIMGFile* img = Archive->GetImgFile(file);
    return img ? img->Root() : nullptr;
  };
  if (TXQIMGEntry* root = rootOf(MobArchive.get())) return {"Mob", "Mob.xq/", root};
  if (TXQIMGEntry* root = rootOf(Mob001Archive.get())) return {"Mob001", "Mob001.xq/", root};
  return {"Mob2", "Mob2.xq/", rootOf(Mob2Archive.get())};
}

TXQIMGEntry* CachedMapEntry(const std::string& Path) {
  const auto it = MapImageEntries.find(Path);
  return it == MapImageEntries.end() ? nullptr : it->second;
}

TPoint CanvasSize(const TXQIMGEntry* Entry) {
  if (!Entry || !Entry->Canvas()) return {0, 0};
  return {Entry->Canvas()->Width(), Entry->Canvas()->Height()};
}

// std::nearbyint under the default rounding mode rounds halves to even: 2.5 gives 2.
std::int32_t RoundToInt(double Value) { return static_cast<std::int32_t>(std::nearbyint(Value)); }

// The right edge of the text's bounds; 0 without a text renderer.
std::int32_t TextRight(const std::string& Text) {
  return GameTextRenderer ? RoundToInt(GameTextRenderer->Bounds(Text).Right()) : 0;
}

// Counts only the children whose name begins with a digit, which are an action's frames.
bool StartsWithDigit(const std::string& Name) {
  return !Name.empty() && std::isdigit(static_cast<unsigned char>(Name.front()));
}

// A foothold with Z 2 gives 206000.
std::int32_t FootholdZ(const TFoothold* Foothold) { return Foothold->Z() * 100000 + 6000; }

// The 26 items a dying mob may throw.
std::vector<std::string> DropItemIDs() {
  std::vector<std::string> ids = {"09000000", "09000001", "09000002", "09000003"};
  // Adds "02000000" to "02000021".
  for (int i = 0; i < 22; ++i) ids.push_back("0" + std::to_string(2000000 + i));
  return ids;
}

// Reads a life entry's integer; a missing value counts as 0.
std::int32_t LifeInt(const TXQIMGEntry& Entry, const char* Name) {
  const TXQIMGEntry* node = Entry.GetChild(Name);
  return node ? node->AsInt() : 0;
}

}  // namespace

// With no local player, Present stays false and Z is NoPlayerZ; the other fields keep their
// defaults.
TLocalPlayerView LocalPlayerView() {
  TLocalPlayerView view;
  view.Z = NoPlayerZ;
  if (!LocalPlayer) return view;
  view.Present = true;
  view.X = LocalPlayer->X();
  view.Y = LocalPlayer->Y();
  view.Z = LocalPlayer->Z();
  view.Flip = LocalPlayer->Flip;
  return view;
}

TSkillHitView CurrentSkillHitView() {
  TSkillHitView view;
  view.SkillAttack = SkillAttack;
  view.SkillMultiHit = SkillMultiHit;
  view.CurrentSkillEntry = CurrentSkillEntry;
  return view;
}

// ===================================================================================== TMob

TMob::TMob(TSprite* AParent) : TJumperSprite(AParent), Mob(this), FAlive(std::make_shared<TMob*>(this)) {}

// The name-tag texture belongs to the mob and is destroyed with it.
TMob::~TMob() {
  if (TargetTexture) gfx::DestroyTexture(TargetTexture);
}

// FPathW is the archive prefix and FID the image id: "Mob.xq/" and "0100100" give
// "Mob.xq/0100100.img/stand/0".
std::string TMob::ImagePath(const std::string& Rest) const { return FPathW + FID + ".img/" + Rest; }

bool TMob::HasImageEntry(const std::string& Rest) const { return MapImageEntries.contains(ImagePath(Rest)); }

TMob* TMob::Drop(const std::string& ID, std::int32_t PosX, std::int32_t PosY, std::int32_t aRX0, std::int32_t aRX1,
                 TColorEffect ColorEffect, std::int32_t Value) {
  Randomize();
  const TMobImage dropped = FindMobImage(ID);
  // link names another mob id whose image supplies the pictures; speed, HP and level still come
  // from this id's own info.
  const TXQIMGEntry* linkNode = dropped.Root ? dropped.Root->Get("info/link") : nullptr;
  const std::string link = linkNode ? linkNode->AsString() : std::string();

  // ColorEffect and Value apply only to the first dump of an id, so later drops of the same id
  // reuse those colours.
  if (std::find(MobImageIDs.begin(), MobImageIDs.end(), ID) == MobImageIDs.end()) {
    MobImageIDs.push_back(ID);
    DumpData(dropped.Root, MapImageEntries, MapTextures, ColorEffect, Value);
  }
  TMobImage image = dropped;
  // The linked image is dumped whenever its .img path is not in the cache yet.
  if (!link.empty()) {
    image = FindMobImage(link);
    if (!MapImageEntries.contains(image.Prefix + link + ".img"))
      DumpData(image.Root, MapImageEntries, MapTextures, ColorEffect, Value);
  }
  const std::string imageID = link.empty() ? ID : link;
  // The picture image needs a stand/0 or a fly/0 frame, or no mob is spawned.
  if (!image.Root || (!image.Root->Get("stand/0") && !image.Root->Get("fly/0"))) return nullptr;

  // A mob walks on a foothold every step: a point with no ground below it gets no mob.
  TFoothold* below = nullptr;
  // The foothold search starts 3 px above the given point.
  const TPoint ground = FootholdTree ? FootholdTree->FindBelow({PosX, PosY - 3}, below) : TPoint{0, 0};
  if (!FootholdTree || !below || ground.Y == NoFootholdBelow) return nullptr;
  if (!SpriteEngine) return nullptr;

  TMob* mob = NewSprite<TMob>(SpriteEngine.get());
  mob->FPathW = image.Prefix;
  mob->InfoID = ID;
  mob->FID = imageID;
  // Value is the zigzag frame step, +1 or -1, used in DoMove.
  mob->Value = 1;

  // Each action stores its highest frame index: frames 0 to 5 store 5. The key holds the image id,
  // so mobs linking to the same image share these counts.
  for (const auto& action : image.Root->Children()) {
    std::int32_t frames = 0;
    for (const auto& child : action->Children())
      if (StartsWithDigit(child->Name())) ++frames;
    DropData[imageID + action->Name() + "/FrameCount"] = frames - 1;
  }

  const TXQIMGEntry* info = dropped.Root ? dropped.Root->GetChild("info") : nullptr;
  const TXQIMGEntry* speed = info ? info->GetChild("speed") : nullptr;
  const TXQIMGEntry* flySpeed = info ? info->GetChild("flySpeed") : nullptr;
  // speed is a percentage on a base of 2: speed -40 gives (1 - 0.4) * 2 = 1.2, and a missing value
  // gives 2.
  mob->MoveSpeed = speed ? static_cast<float>((1 + speed->AsDouble() / 100) * 2) : 2.0f;
  mob->FlySpeed = flySpeed ? static_cast<float>((1 + flySpeed->AsDouble() / 100) * 2) : 2.0f;

  const TXQIMGEntry* maxHP = info ? info->GetChild("maxHP") : nullptr;
  std::int64_t hp = 0;
  // A text maxHP that starts with "?" counts as 100000; the result is then raised to at least
  // 2000000.
  if (maxHP) hp = maxHP->IsText() && maxHP->AsString().starts_with("?") ? 100000 : maxHP->AsInt64();
  mob->FHP = std::max<std::int64_t>(hp, 2000000);

  mob->Level = info ? info->Get("level", "1") : std::string("1");
  try {
    const TXQIMGEntry* name = GetImgEntry("String.xq/Mob.img/" + NormalizeIntText(ID) + "/name", false);
    mob->FMobName = name ? name->AsString() : std::string();
  } catch (const BrackenmoorError&) {
    mob->FMobName.clear();  // an id that is no number has no name
  }
  // Both widths are measured once and reused by DrawNameTag and DoDraw to centre the tags.
  mob->FNameWidth = TextRight("Lv." + mob->Level + "  " + mob->FMobName);
  mob->FIDWidth = TextRight("ID: " + ID);

  // The move type follows which action nodes exist, later checks winning: no move means standing
  // at speed 0, jump overrides that, and fly overrides both and starts the bob at a random phase.
  mob->MoveType = mtMove;
  mob->Action = "stand";
  if (!image.Root->GetChild("move")) {
    mob->MoveSpeed = 0;
    mob->MoveType = mtStand;
  }
  if (image.Root->GetChild("jump")) mob->MoveType = mtJump;
  if (image.Root->GetChild("fly")) {
    mob->MoveType = mtFly;
    mob->Action = "fly";
    mob->CosY = Random(256);
  }
  // die1 is used over die when the image has it.
  mob->DieActionName = image.Root->GetChild("die1") ? "die1" : "die";

  mob->ImageLib = &MapTextures;
  mob->ImageEntry = CachedMapEntry(mob->ImagePath(mob->Action + "/0"));

  mob->BelowFH = below;
  mob->StandOn(below, static_cast<float>(ground.X), static_cast<float>(ground.Y));
  // SrcY is the height a flying mob bobs around.
  mob->SrcY = static_cast<std::int32_t>(mob->Y());

  mob->JumpSpeed = 0.6f;
  mob->JumpHeight = 9.0f;
  mob->MaxFallSpeed = 8.0f;
  mob->RX0 = aRX0;
  mob->RX1 = aRX1;

  const TPoint size = CanvasSize(mob->ImageEntry);
  mob->Width = size.X;
  mob->Height = size.Y;
  // A mob faces a random side unless info/noFlip is non-zero, which forces MirrorX to false.
  mob->MirrorX = Random(2) == 1;
  mob->MoveDirection = mdNone;
  mob->Collisioned = true;
  mob->AnimRepeat = true;
  mob->TruncMove = true;
  mob->DoAnimate = false;
  if (const TXQIMGEntry* noFlip = image.Root->Get("info/noFlip"); noFlip && noFlip->AsInt() != 0) mob->MirrorX = false;

  if (mob->ImageEntry)
    if (const TXQIMGEntry* origin = mob->ImageEntry->GetChild("origin")) mob->Origin = origin->AsVector();
  // Origin.X 40 with width 100 gives offset.X -60 mirrored and -40 otherwise.
  mob->Offset.X = mob->MirrorX ? mob->Origin.X - mob->Width : -mob->Origin.X;
  mob->Offset.Y = -mob->Origin.Y;

  // The name tag is rendered into TargetTexture once, at spawn.
  mob->DrawNameTag();
  return mob;
}

void TMob::DrawNameTag() {
  // Without a canvas handle or a text renderer, TargetTexture is left as it was.
  if (!GameCanvas.Handle() || !GameTextRenderer) return;
  const std::string text = "Lv." + Level + "  " + FMobName;
  const std::int32_t width = FNameWidth + 4;
  // The texture is the name width plus 4 px wide and 20 px high; the dark box fills its top 15 px
  // and the text starts 2 px in.
  GameCanvas.RenderToTexture(TargetTexture, width, 20, [&] {
    GameCanvas.Handle()->FillRect(gfx::RectF{0, 0, static_cast<float>(width), 15}, 0xBE000000u);
    GameTextRenderer->Draw(text, 2, 0, gfx::SameColors(0xFFFFFFFFu), 1.0f);
  });
}

// Adds the drop item ids not already listed, then spawns every life entry of type "m".
void TMob::CreateMapMobs() {
  for (const std::string& id : DropItemIDs())
    if (std::find(MobDropItemIDs.begin(), MobDropItemIDs.end(), id) == MobDropItemIDs.end())
      MobDropItemIDs.push_back(id);

  std::int32_t count = 0;
  const TXQIMGEntry* life = MapRoot ? MapRoot->GetChild("life") : nullptr;
  if (life) {
    // Positions come from x and cy, with missing values as 0. count rises for every type "m"
    // entry, even when Drop spawns nothing.
    auto spawn = [&](const TXQIMGEntry& Entry) {
      if (Entry.Get("type", "") != "m") return;
      Drop(Entry.Get("id", ""), LifeInt(Entry, "x"), LifeInt(Entry, "cy"), LifeInt(Entry, "rx0"), LifeInt(Entry, "rx1"),
           ceNone, 0);
      ++count;
    };
    // A life child with its own type is an entry; one without is a group whose children are
    // entries, one level deep only.
    for (const auto& e : life->Children()) {
      if (e->GetChild("type"))
        spawn(*e);
      else
        for (const auto& entry : e->Children()) spawn(*entry);
    }
  }
  // The number of mobs asked for, which RefillMapMobs measures against.
  MapMobCount = count;
}

// Counts every TMob the engine holds and respawns the whole life list when fewer than half of
// MapMobCount remain: with 15 asked for, a refill happens at 6 or fewer.
void RefillMapMobs() {
  if (!SpriteEngine) return;
  std::int32_t alive = 0;
  for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i)
    if (dynamic_cast<TMob*>(SpriteEngine->Items(i))) ++alive;
  if (alive < MapMobCount / 2) TMob::CreateMapMobs();
}

// Z is set only when the foothold's Z differs, so a mob moves to another layer when it steps onto
// a foothold with another Z.
void TMob::StandOn(TFoothold* Foothold, float AX, float AY) {
  FH = Foothold;
  SetX(AX);
  SetY(AY);
  const std::int32_t z = FootholdZ(Foothold);
  if (z != Z()) SetZ(z);
}

void TMob::Face(bool ToRight) { MirrorX = ToRight; }

// A hit on a mob at 0 HP or below is ignored. The Damage sound is preferred over Hit1; an image
// with hit1 starts the hit reaction in DoMove, and the drop to 0 HP plays Die and sets FDie once.
void TMob::TakeHit(std::int32_t Damage) {
  if (FHP <= 0) return;
  LastDamage = Damage;
  FHP -= Damage;
  FHit = true;
  if (HasImgEntry("Sound.xq/Mob.img/" + FID + "/Damage"))
    PlayArchiveSound("Mob", FID + "/Damage");
  else if (HasImgEntry("Sound.xq/Mob.img/" + FID + "/Hit1"))
    PlayArchiveSound("Mob", FID + "/Hit1");
  if (HasImageEntry("hit1")) FGetHit1 = true;
  if (FHP <= 0 && !FDie) {
    PlayArchiveSound("Mob", FID + "/Die");
    FDie = true;
  }
}

// Without a hit1 reaction the number shows at once at the head. With one, the hit is used up on
// the first step the hit1 or death action is current, and a number appears only if that action is
// on frame 0 then.
void TMob::ShowHitNumber() {
  if (!FHit) return;
  if (!FGetHit1) {
    TDamageNumber::Create(LastDamage, Head.X, Head.Y);
    FHit = false;
    return;
  }
  // The number waits until the hit (or death) action shows.
  if (Action != "hit1" && Action != DieActionName) return;
  if (FFrame == 0) {
    const TSkillHitView skill = CurrentSkillHitView();
    if (skill.SkillAttack) {
      // Multi-hit skills stack numbers 30 px apart by HitIndex, starting from the HeadX saved by
      // collision box 0.
      if (skill.SkillMultiHit)
        TDamageNumber::Create(LastDamage, HeadX, Head.Y - HitIndex * 30);
      else
        TDamageNumber::Create(LastDamage, Head.X, Head.Y);
      TSkillHitEffect::Create(this);
    } else {
      TDamageNumber::Create(LastDamage, Head.X, Head.Y);
    }
  }
  FHit = false;
}

void TMob::DoMove(float MoveCount) {
  if (IsDead()) return;  // a mob that has thrown its drop waits to be freed
  TJumperSprite::DoMove(MoveCount);

  // The foothold ends are read before anything moves and are handed to WalkFootholds later in the
  // step.
  const std::int32_t fx1 = FH ? FH->X1() : 0, fy1 = FH ? FH->Y1() : 0;
  const std::int32_t fx2 = FH ? FH->X2() : 0, fy2 = FH ? FH->Y2() : 0;

  // An action with no stored count keeps the previous FrameCount.
  if (const auto it = DropData.find(FID + Action + "/FrameCount"); it != DropData.end())
    if (const auto* count = std::get_if<std::int32_t>(&it->second)) FrameCount = *count;
  ImageEntry = CachedMapEntry(ImagePath(Action + "/" + std::to_string(FFrame)));
  const TXQIMGEntry* frame = ImageEntry;
  const std::int32_t delay = frame ? frame->Get("delay", std::int32_t{100}) : 100;
  const std::int32_t a1 = frame ? frame->Get("a1", std::int32_t{255}) : 255;

  // Body box.
  const std::int32_t rx = RoundToInt(X()), ry = RoundToInt(Y());
  // lt and rb are relative to the mob and are flipped when mirrored: lt.X -20 and rb.X 30 at X 100
  // give 80 to 130, or 70 to 120 mirrored. A frame without lt keeps the previous box.
  if (const TXQIMGEntry* lt = frame ? frame->GetChild("lt") : nullptr) {
    LT = lt->AsVector();
    const TXQIMGEntry* rb = frame->GetChild("rb");
    RB = rb ? rb->AsVector() : TPoint{0, 0};
    if (MirrorX) {
      Right = rx - LT.X;
      Left = rx - RB.X;
    } else {
      Left = rx + LT.X;
      Right = rx + RB.X;
    }
    Top = ry + LT.Y;
    Bottom = ry + RB.Y;
  }
  CollideRect = {Left, Top, Right, Bottom};

  if (const TXQIMGEntry* head = frame ? frame->GetChild("head") : nullptr) {
    const TPoint h = head->AsVector();
    // The head point is shifted 20 px left and mirrored like the box.
    Head.X = MirrorX ? rx - h.X - 20 : rx + h.X - 20;
    Head.Y = ry + h.Y;
  }

  // hit1 and the death action play once; every other action loops. An action with a zigzag child
  // plays back and forth.
  AnimRepeat = Action != "hit1" && Action != DieActionName;
  AnimZigzag = HasImageEntry(Action + "/zigzag");

  // Frame timing.
  FTime += 17;
  // With a 100 ms delay the frame changes on every sixth step. Zigzag steps by Value and turns at
  // the ends: with FrameCount 3 it runs 0,1,2,3,2,1,0,1. Otherwise, past FrameCount the frame
  // wraps to 0, or a one-shot action stays on its last frame and sets AnimEnd.
  if (FTime > delay) {
    FTime = 0;
    if (AnimZigzag) {
      FFrame += Value;
      if (FFrame >= FrameCount || FFrame < 1) Value = -Value;
    } else {
      FFrame += 1;
      AnimEnd = false;
      if (FFrame > FrameCount) {
        if (AnimRepeat) {
          FFrame = 0;
        } else {
          FFrame = FrameCount;
          AnimEnd = true;
        }
      }
    }
  }

  // Wandering.
  if (!FDie && (MoveType == mtMove || MoveType == mtJump)) {
    // Each step draws one of 200 values: 50 turns left, 100 turns right, 150 stops, and 199 jumps
    // for a jumper not reacting to a hit; any other value changes nothing.
    switch (Random(200)) {
      case 50:
        Face(false);
        MoveDirection = mdLeft;
        break;
      case 100:
        Face(true);
        MoveDirection = mdRight;
        break;
      case 150: MoveDirection = mdNone; break;
      case 199:
        if (!FGetHit1 && MoveType == mtJump) DoJump = true;
        break;
      default: break;
    }
  }

  // next stays empty during a hit reaction or death until the branches below set it.
  std::string next;
  if (!FGetHit1 && !FDie) {
    if (JumpState() != jsNone) {
      next = "jump";
      FFrame = 0;
    } else {
      next = MoveDirection == mdNone ? "stand" : "move";
    }
  }

  // A finished hit1 ends the reaction and restarts the frame clock.
  if (AnimEnd && Action == "hit1") {
    FTime = 0;
    FFrame = 0;
    FGetHit1 = false;
  }

  ShowHitNumber();

  // Hit reaction: the mob turns to face the player who hit it.
  if (FGetHit1 && !FDie) {
    // A hit1 with no cached frame 0 ends the reaction; next is still set to hit1, but the frame
    // check before the action change keeps the old action.
    const TXQIMGEntry* hit1 = CachedMapEntry(ImagePath("hit1"));
    if (!hit1 || !hit1->GetChild("0")) FGetHit1 = false;
    if (Action != "hit1") {
      AnimEnd = false;
      FFrame = 0;
      FTime = 0;
      next = "hit1";
    }
    const bool playerFlip = LocalPlayerView().Flip;
    // On the reaction's first step, a mob whose MirrorX equals the player's Flip turns round and
    // reverses its walk, or, if it stood still, walks the way it now faces.
    if (MirrorX == playerFlip && FTime == 0) {
      MirrorX = !MirrorX;
      if (MoveDirection == mdLeft)
        MoveDirection = mdRight;
      else if (MoveDirection == mdRight)
        MoveDirection = mdLeft;
      else
        MoveDirection = MirrorX ? mdRight : mdLeft;
    }
    if (MirrorX != playerFlip && FTime == 0 && MoveDirection == mdNone) MoveDirection = MirrorX ? mdRight : mdLeft;
  }

  // Dying.
  if (FDie) {
    // Entering death starts at frame 0, or at 1 when 0 is missing, or at 4 when the count exceeds
    // 3 and frame 3 is missing. FrameCount here still belongs to the action being left.
    if (Action != DieActionName) {
      AnimEnd = false;
      FFrame = 0;
      if (!HasImageEntry(DieActionName + "/0")) FFrame = 1;
      if (FrameCount > 3 && !HasImageEntry(DieActionName + "/3")) FFrame = 4;
      FTime = 0;
      next = DieActionName;
    }
    if (!HasImageEntry(DieActionName + "/" + std::to_string(FFrame))) {
      Dead();  // no death picture: the mob vanishes without a drop
      return;
    }
  }

  // Fades from opaque toward a1 over the delay: a1 0, delay 100 and FTime 51 give 124.95, set as
  // 124. A value of 0 or 255 is not applied, so the default a1 of 255 changes nothing.
  if (a1 != -1 && delay > 0) {
    const double alpha = 255.0 - static_cast<double>(FTime) * (255 - a1) / delay;
    if (alpha > 0 && alpha < 255) SetAlpha(static_cast<std::int32_t>(alpha));
  }

  // The drop is thrown only once the death action has played to its end.
  if (AnimEnd && Action == DieActionName) {
    TMobDrop::Drop(static_cast<std::int32_t>(X()), static_cast<std::int32_t>(Y()), 0, MobDropItemIDs);
    Dead();
    return;
  }

  // The action changes only when the next action has the current frame cached; otherwise the old
  // action goes on, and a zigzag one restarts at frame 0.
  if (HasImageEntry(next + "/" + std::to_string(FFrame)))
    Action = next;
  else if (AnimZigzag)
    FFrame = 0;

  // Landing.
  if (JumpState() == jsFalling && FootholdTree) {
    // Searches from VelocityY + 2 px above the mob, and lands it when it is no more than 3 px
    // above the ground found, or anywhere below it.
    TFoothold* below = FH;
    const TPoint ground = FootholdTree->FindBelow({RoundToInt(X()), RoundToInt(Y() - VelocityY - 2)}, below);
    if (ground.Y != NoFootholdBelow && below && Y() >= static_cast<float>(ground.Y - 3)) {
      SetY(static_cast<float>(ground.Y));
      SetJumpState(jsNone);
      FH = below;
      if (FootholdZ(FH) != Z()) SetZ(FootholdZ(FH));
    }
  }

  // Walking uses the foothold ends read at the start of the step.
  if (MoveDirection == mdLeft || MoveDirection == mdRight) WalkFootholds(fx1, fy1, fx2, fy2);
  if (MoveType == mtFly) Fly();

  // Picture placement.
  if (const TXQIMGEntry* shown = ImageEntry) {
    if (const TXQIMGEntry* origin = shown->GetChild("origin")) Origin = origin->AsVector();
    if (shown->Canvas()) Width = shown->Canvas()->Width();
  }
  Offset.X = MirrorX ? Origin.X - Width : -Origin.X;
  Offset.Y = -Origin.Y;
}

void TMob::WalkFootholds(std::int32_t FX1, std::int32_t FY1, std::int32_t FX2, std::int32_t FY2) {
  if (!FH) return;
  TWalkRules rules;
  // Sliding is allowed on non-wall footholds when the mob is neither hit nor dying; knock-back
  // applies during a hit reaction while FTime is under 300.
  rules.Slide = !FH->IsWall() && !FGetHit1 && !FDie;
  rules.KnockBack = FGetHit1 && !FDie && FTime < 300;
  rules.RX0 = RX0;
  rules.RX1 = RX1;
  rules.Face = [this](bool ToRight) { Face(ToRight); };
  rules.StandOn = [this](TFoothold* F, float AX, float AY) { StandOn(F, AX, AY); };
  ::WalkFootholds({*this, FH, WallFH, MoveDirection, MoveType, MoveSpeed, FallEdge, JumpEdge}, rules, {FX1, FY1},
                  {FX2, FY2});
}

// Turns at random (1 in 250 each way) and at RX0 and RX1, moves FlySpeed * 1.5 px a step the way
// it faces, and bobs up to 16 px around SrcY as CosY advances 7 a step.
void TMob::Fly() {
  switch (Random(250)) {
    case 50: Face(true); break;
    case 200: Face(false); break;
    default: break;
  }
  if (X() <= static_cast<float>(RX0)) Face(true);
  if (X() >= static_cast<float>(RX1)) Face(false);
  const float step = FlySpeed * 1.5f;
  SetX(MirrorX ? X() + step : X() - step);
  CosY += 7;
  SetY(static_cast<float>(SrcY - static_cast<std::int32_t>(Cos256(CosY) * 16)));
}

void TMob::DoDraw() {
  TSpriteEngine* e = Engine();
  if (!e) return;
  if (ShowMob) TSpriteEx::DoDraw();
  const std::int32_t sx = RoundToInt(X() - e->WorldX);
  const std::int32_t sy = RoundToInt(Y() - e->WorldY);
  if (ShowMobName && TargetTexture)
    e->Canvas.Draw(TargetTexture, static_cast<float>(sx - FNameWidth / 2 - 3), static_cast<float>(sy + 2), 1);
  if (ShowID) {
    if (gfx::Canvas* canvas = e->Canvas.Handle())
      canvas->FillRect(gfx::RectF{static_cast<float>(sx - FIDWidth / 2 - 3), static_cast<float>(sy + 18),
                                  static_cast<float>(FIDWidth + 4), 15},
                       0xA0000000u);
    if (GameTextRenderer)
      GameTextRenderer->Draw("ID: " + InfoID, static_cast<float>(sx - FIDWidth / 2 - 1), static_cast<float>(sy + 18),
                             gfx::SameColors(0xFFFFFFFFu), 1.0f);
  }
}

// ============================================================================ TMobCollision

TMobCollision::TMobCollision(TSprite* AParent) : TSpriteEx(AParent) {}

// If the mob still lives, clears its slot that points at this box, so it keeps no pointer to a
// freed box.
TMobCollision::~TMobCollision() {
  if (TMob* owner = Owner())
    for (TMobCollision*& slot : owner->MobCollision)
      if (slot == this) slot = nullptr;
}

// Index i goes into slot i + 1 of the owner's MobCollision, and only when that slot exists.
// StartTime is how many steps pass before the box fires.
TMobCollision* TMobCollision::Create(TMob* AOwner, std::int32_t AIndex, std::int32_t AStartTime) {
  if (!SpriteEngine || !AOwner) return nullptr;
  auto* box = NewSprite<TMobCollision>(SpriteEngine.get());
  box->SetOwner(AOwner);
  box->Index = AIndex;
  box->StartTime = AStartTime;
  box->Collisioned = true;
  box->ImageLib = &ImageTextures;
  const std::int32_t slot = AIndex + 1;
  if (slot >= 1 && slot < static_cast<std::int32_t>(AOwner->MobCollision.size())) AOwner->MobCollision[slot] = box;
  return box;
}

TMob* TMobCollision::Owner() const {
  // The shared token holds the mob pointer; once the mob and its token are gone, lock() fails and
  // the result is null.
  const std::shared_ptr<TMob*> owner = FOwner.lock();
  return owner ? *owner : nullptr;
}

void TMobCollision::SetOwner(TMob* AOwner) { FOwner = AOwner ? AOwner->AliveToken() : std::weak_ptr<TMob*>(); }

void TMobCollision::DoMove(float MoveCount) {
  TSpriteEx::DoMove(MoveCount);
  if (IsDead()) return;
  TMob* owner = Owner();
  if (!owner) {  // the mob went first: nothing left to hit
    Dead();
    return;
  }
  // Copies the owner's body box every step and fires once, when Counter reaches StartTime, then
  // dies.
  CollideRect = {owner->Left, owner->Top, owner->Right, owner->Bottom};
  ++Counter;
  if (Counter >= StartTime) {
    Collision();
    Dead();
  }
}

void TMobCollision::DoCollision(TSprite* Sprite) {
  // Only skill collision sprites deal damage, 500000 plus Random(70000); box 0 also records the
  // head X used for stacked numbers.
  if (!dynamic_cast<TSkillCollision*>(Sprite)) return;
  TMob* owner = Owner();
  if (!owner) return;
  owner->HitIndex = Index;
  if (Index == 0) owner->HeadX = owner->Head.X;
  owner->TakeHit(500000 + Random(70000));
}

// =========================================================================== TSkillHitEffect

TSkillHitEffect::TSkillHitEffect(TSprite* AParent) : TSpriteEx(AParent) {}

// Needs the current skill entry and its hit/0 in ImageEntries. When hit/0 is itself a picture the
// frames are hit/0, hit/1 and so on; otherwise they sit one level down, under hit/0/.
TSkillHitEffect* TSkillHitEffect::Create(TMob* AOwner) {
  const TXQIMGEntry* skill = CurrentSkillHitView().CurrentSkillEntry;
  if (!skill || !AOwner || !SpriteEngine) return nullptr;
  const std::string entryPath = GetEntryFullPath(skill);
  const auto first = ImageEntries.find(entryPath + "/hit/0");
  if (first == ImageEntries.end()) return nullptr;
  auto* effect = NewSprite<TSkillHitEffect>(SpriteEngine.get());
  effect->ImageLib = &ImageTextures;
  effect->EntryPath = entryPath;
  effect->HitPath = first->second && first->second->DataType() == tdtCanvas ? "/hit/" : "/hit/0/";
  const auto picture = ImageEntries.find(effect->EntryPath + effect->HitPath + "0");
  effect->ImageEntry = picture == ImageEntries.end() ? nullptr : picture->second;
  effect->FOwner = AOwner->AliveToken();
  return effect;
}

TMob* TSkillHitEffect::Owner() const {
  const std::shared_ptr<TMob*> owner = FOwner.lock();
  return owner ? *owner : nullptr;
}

void TSkillHitEffect::DoMove(float MoveCount) {
  TSpriteEx::DoMove(MoveCount);
  if (IsDead()) return;
  TMob* owner = Owner();
  if (!owner) {  // the mob is gone: so is its hit animation
    Dead();
    return;
  }
  // Follows the mob 70 px to the left and 100 px up, and takes its Z.
  SetX(owner->X() - 70);
  SetY(owner->Y() - 100);
  if (Z() != owner->Z()) SetZ(owner->Z());
  const auto frame = ImageEntries.find(EntryPath + HitPath + std::to_string(Frame));
  ImageEntry = frame == ImageEntries.end() ? nullptr : frame->second;
  AnimDelay = ImageEntry ? ImageEntry->Get("delay", std::int32_t{100}) : 100;
  // Frames advance by their own delays; once the next frame is missing, AnimEnd is set and the
  // effect frees itself.
  FTime += 17;
  if (FTime > AnimDelay) {
    FTime = 0;
    if (ImageEntries.contains(EntryPath + HitPath + std::to_string(Frame + 1)))
      ++Frame;
    else
      AnimEnd = true;
  }
  if (AnimEnd) Dead();
}
