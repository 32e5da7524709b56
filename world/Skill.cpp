/*
 * Loads skills from the Skill archive, or Skill001 when the book is not there, and casts one when
 * a key bound in SkillKeyMap is held. A cast plays its sound, spawns collision boxes that hit live
 * mobs, effect sprites that follow the player or fly as balls, and tiles on footholds ahead of the
 * view. SkillReady gates casting: Create clears it, and it comes back when a non-ball effect
 * finishes or, through the step count in TSkill::DoMove, after the hits are over. Multi-hit casts
 * add one box plus six TMobCollision timings per mob; single-hit casts add six staggered boxes
 * that each strike at most one mob.
 */
#include "world/Skill.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "platform/input/Keyboard.h"
#include "world/Footholds.h"
#include "world/Mob2.h"

std::map<std::int32_t, std::string> SkillKeyMap;
std::vector<std::string> LoadedSkillIDs;
bool HasSkill001 = false;
TXQIMGEntry* CurrentSkillEntry = nullptr;
bool SkillMultiHit = false;
std::int32_t CurrentHitDelay = 0;
std::int32_t SkillHitEnd = 0;

namespace {

// Steps the trigger has counted since the last cast.
std::int32_t StepsSinceCast = 0;

// Delay of a skill id that the table does not list.
constexpr std::int32_t kDefaultHitDelay = 10;

std::int64_t IdValue(const std::string& ID, bool& Ok) {
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(ID.data(), ID.data() + ID.size(), value);
  // Ok only for a non-empty string read fully as a number: "1000abc" and "" fail.
  Ok = !ID.empty() && ec == std::errc() && end == ID.data() + ID.size();
  return value;
}

TXQIMGEntry* Cached(const std::string& Path) {
  const auto it = ImageEntries.find(Path);
  return it == ImageEntries.end() ? nullptr : it->second;
}

std::int32_t PictureWidth(const TXQIMGEntry* Entry) { return Entry && Entry->Canvas() ? Entry->Canvas()->Width() : 0; }

std::int32_t RoundToInt(double Value) { return static_cast<std::int32_t>(std::nearbyint(Value)); }

std::vector<TMob*> LiveMobs() {
  std::vector<TMob*> mobs;
  if (!SpriteEngine) return mobs;
  for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i)
    if (auto* mob = dynamic_cast<TMob*>(SpriteEngine->Items(i)); mob && !mob->IsDead()) mobs.push_back(mob);
  return mobs;
}

// A non-ball animation of a cast is still playing.
bool CastEffectPlaying() {
  if (!SpriteEngine) return false;
  for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i)
    if (auto* s = dynamic_cast<TSkillSprite*>(SpriteEngine->Items(i)); s && !s->IsDead() && !s->IsBall()) return true;
  return false;
}

TSkillCollision* NewSkillBox(std::int32_t StartTime) {
  auto* box = NewSprite<TSkillCollision>(SpriteEngine.get());
  box->ImageLib = &ImageTextures;
  box->Collisioned = true;
  box->IDEntry = CurrentSkillEntry;
  box->StartTime = StartTime;
  return box;
}

}  // namespace

std::string SkillBookID(const std::string& ID) {
  bool ok = false;
  const std::int64_t value = IdValue(ID, ok);
  // "1001005" gives 1001005 / 10000 = 100, so book "100"; ids that do not parse give "".
  return ok ? std::to_string(value / 10000) : std::string();
}

TXQIMGEntry* SkillEntry(const std::string& ID) {
  const std::string book = SkillBookID(ID);
  if (book.empty()) return nullptr;
  const std::string rest = book + ".img/skill/" + ID;
  // The Skill archive wins whenever it has the book's image.
  if (HasImgFile("Skill.xq/" + book + ".img")) return GetImgEntry("Skill.xq/" + rest, false);
  return GetImgEntry("Skill001.xq/" + rest, false);
}

bool IsSingleHitSkill(const std::string& ID) { return ID == "1001005" || ID == "1121008" || ID == "1311012"; }

std::int32_t SkillHitDelay(const std::string& ID) {
  // Built once, on first use. An unlisted or unparsable id gets kDefaultHitDelay: "5121013" gives
  // 95, "abc" gives 10.
  static const std::map<std::int64_t, std::int32_t> table = [] {
    const std::pair<std::int32_t, std::vector<std::int64_t>> rows[] = {
        {5, {1311012, 4341052, 5101004, 65121008, 400040006}},
        {10, {5221026, 61111101, 101120202, 142121031, 400041024}},
        {15, {1321012, 2211010, 2301005, 15111022, 25121005, 101100100, 101110202, 101110203, 155111211, 400051042}},
        {20, {3121015, 11101008, 31221002, 41121017}},
        {25, {1001005, 1121008, 1121015, 2211002, 5121017, 15121002, 41121018, 61121104, 61121105, 65111100, 65121100}},
        {30, {5321000, 25121007, 400041021}},
        {35, {2221007, 65121002}},
        {40, {5121016, 5121052, 15121052, 36121011, 101120102, 400021002}},
        {45, {5221052, 27111101, 32121004}},
        {50, {27111303, 27121202}},
        {55, {31221052}},
        {70, {2121007, 2321008, 41121052, 400001014}},
        {85, {61121052}},
        {95, {5121013}},
        {120, {4341011}},
        {160, {36121052}},
    };
    std::map<std::int64_t, std::int32_t> t;
    for (const auto& [steps, ids] : rows)
      for (const std::int64_t id : ids) t[id] = steps;
    return t;
  }();
  bool ok = false;
  const std::int64_t value = IdValue(ID, ok);
  const auto it = ok ? table.find(value) : table.end();
  return it == table.end() ? kDefaultHitDelay : it->second;
}

// ======================================================================================== TSkill

TSkill::TSkill(TSprite* AParent) : TSprite(AParent) {}

void TSkill::Load(const std::string& ID) {
  TXQIMGEntry* node = SkillEntry(ID);
  if (!node) return;
  DumpData(node, ImageEntries, ImageTextures, ceNone, 0);
  if (const TXQIMGEntry* action = node->GetChild("action")) AvatarData[ID + "/action"] = action->Get("0", "alert");
  if (const TXQIMGEntry* tile = node->GetChild("tile"))
    AvatarData[ID + "/tileCount"] = static_cast<std::int32_t>(tile->Children().size()) - 1;
}

void TSkill::Create(const std::string& ID) {
  if (!SpriteEngine) return;
  Randomize();
  CurrentSkillID = ID;
  // Cleared before anything is spawned, so TSkill::DoMove casts nothing more until the cast ends.
  SkillReady = false;
  StepsSinceCast = 0;
  PlayArchiveSound("Skill", ID + "/Use");

  CurrentSkillEntry = SkillEntry(ID);
  SkillMultiHit = !IsSingleHitSkill(ID);
  CurrentHitDelay = SkillHitDelay(ID);

  const std::vector<TMob*> mobs = LiveMobs();
  if (SkillMultiHit) {
    // With delay 10 the mob timings are 7k + 10 for k = 1 to 6, that is 17 to 52, and SkillHitEnd
    // is 52, the last of them.
    SkillHitEnd = CurrentHitDelay + 42;
    NewSkillBox(6 + CurrentHitDelay);
    for (TMob* mob : mobs)
      for (std::int32_t k = 1; k <= 6; ++k) TMobCollision::Create(mob, k - 1, 7 * k + CurrentHitDelay);
  } else {
    // With delay 25 the six boxes start at 31, 37, 43, 49, 55 and 61 counted steps.
    for (std::int32_t k = 1; k <= 6; ++k) NewSkillBox(6 * k + CurrentHitDelay);
  }
  // Mobs that the previous single-hit cast struck become targets again.
  for (TMob* mob : mobs) mob->Collisioned = true;

  const TXQIMGEntry* skill = CurrentSkillEntry;
  if (!skill) return;
  const TLocalPlayerView player = LocalPlayerView();
  const std::string skillPath = GetEntryFullPath(skill);

  for (const char* name : SkillEffectNames) {
    const TXQIMGEntry* node = skill->GetChild(name);
    if (!node) continue;
    auto* sprite = NewSprite<TSkillSprite>(SpriteEngine.get());
    sprite->MoveWithPlayer = true;
    sprite->ParentPath = GetEntryFullPath(node);
    // Effects whose frames sit one level deeper, under "0/0", play from that inner "0".
    if (node->Get("0/0")) sprite->ParentPath += "/0";
    sprite->ImageLib = &ImageTextures;
    sprite->ImageEntry = Cached(sprite->ParentPath + "/0");
    sprite->SetX(player.X);
    sprite->SetY(player.Y);
    sprite->EffectName = name;
    if (sprite->IsBall()) {
      // A ball without a usable bullet speed stays where it appeared.
      const TXQIMGEntry* bulletSpeed = skill->Get("common/bulletSpeed");
      const double speed = bulletSpeed ? bulletSpeed->AsDouble() : 0;
      // A bulletSpeed of 200 gives 1000 / 200 = 5 per step, negated when the player is not
      // flipped.
      sprite->BallSpeed = speed > 0 ? static_cast<float>(1000.0 / speed) : 0.0f;
      sprite->SetY(player.Y - 27);
      if (!player.Flip) sprite->BallSpeed = -sprite->BallSpeed;
      sprite->AnimRepeat = true;
    }
    sprite->Width = sprite->Height = 800;
    // Hidden until its first step has placed and framed it.
    sprite->Visible = false;
    sprite->FID = ID;
    const TXQIMGEntry* z = node->GetChild("z");
    // A missing z, or z of -999, puts the effect 150 above the player.
    const std::int32_t depth = z && z->AsInt() != -999 ? z->AsInt() : 150;
    sprite->SetZ(player.Z + depth);
  }

  const TXQIMGEntry* tiles = skill->GetChild("tile");
  if (!tiles || !FootholdTree) return;
  std::int32_t tileCount = 0;
  // Without a Load of this id the count stays 0, so only variant 0 is used.
  if (const auto it = AvatarData.find(ID + "/tileCount"); it != AvatarData.end())
    if (const auto* count = std::get_if<std::int32_t>(&it->second)) tileCount = *count;
  const std::int32_t worldX = static_cast<std::int32_t>(SpriteEngine->WorldX);
  const std::int32_t worldY = static_cast<std::int32_t>(SpriteEngine->WorldY);
  // Seven tiles from 240 to 960 right of the view's left edge; even ones search from 300 below its
  // top, odd ones from 20, and any without ground is skipped.
  for (std::int32_t i = 0; i < 7; ++i) {
    TFoothold* below = nullptr;
    const TPoint ground = FootholdTree->FindBelow({worldX + 240 + 120 * i, worldY + (i % 2 == 0 ? 300 : 20)}, below);
    if (!below || ground.Y == NoFootholdBelow) continue;
    auto* tile = NewSprite<TSkillSprite>(SpriteEngine.get());
    tile->MoveWithPlayer = false;
    tile->FID = ID;
    tile->ImageLib = &ImageTextures;
    // Every variant of the set can be chosen (the count holds the highest variant number).
    tile->ParentPath = skillPath + "/tile/" + std::to_string(Random(tileCount + 1));
    tile->ImageEntry = Cached(tile->ParentPath + "/0");
    tile->Width = tile->Height = 400;
    tile->SetX(static_cast<float>(ground.X));
    tile->SetY(static_cast<float>(ground.Y));
    tile->SetZ(player.Z);
    tile->Visible = false;
    tile->EffectName = "tile";
  }
}

void TSkill::DoMove(float) {
  ++StepsSinceCast;
  // A cast without animations of its own has nothing that ends it: readiness comes back once its
  // hits are over.
  if (!SkillReady && StepsSinceCast > CurrentHitDelay + 44 && !CastEffectPlaying()) EndSkillCast();
  if (!SkillReady || !LocalPlayer || LocalPlayer->InLadder || !GameKeyboard) return;
  // A copy: a cast may not change the bindings, but the loop must not depend on it.
  const std::map<std::int32_t, std::string> keys = SkillKeyMap;
  // Every bound key held this step casts, in key-code order; each later cast overwrites the module
  // state of the earlier one.
  for (const auto& [code, id] : keys) {
    if (!GameKeyboard->GetKey(code)) continue;
    SkillAttack = true;
    Create(id);
  }
}

// ================================================================================== TSkillSprite

TSkillSprite::TSkillSprite(TSprite* AParent) : TSpriteEx(AParent) {}

void TSkillSprite::DoMove(float MoveCount) {
  TSpriteEx::DoMove(MoveCount);
  if (IsDead()) return;  // a sprite of an ended cast or of the last map waits to be freed
  Visible = true;
  // The first step of an effect while not ready marks the cast as playing.
  if (FTime == 0 && Frame == 0 && !SkillReady) SkillCasting = true;

  const TLocalPlayerView player = LocalPlayerView();
  ImageEntry = Cached(ParentPath + "/" + std::to_string(Frame));
  const std::int32_t delay = ImageEntry ? ImageEntry->Get("delay", std::int32_t{100}) : 100;
  MirrorX = player.Flip;
  if (MoveWithPlayer && !IsBall()) {
    SetX(player.X);
    SetY(player.Y);
  }

  FTime += 17;
  if (FTime > delay) {
    FTime = 0;
    ++Frame;
    AnimEnd = false;
    if (!Cached(ParentPath + "/" + std::to_string(Frame))) {
      // A repeating animation wraps; any other stays on its last frame with AnimEnd set.
      if (AnimRepeat) {
        Frame = 0;
      } else {
        --Frame;
        AnimEnd = true;
      }
    }
  }

  if (ImageEntry)
    if (const TXQIMGEntry* origin = ImageEntry->GetChild("origin")) Origin = origin->AsVector();
  Offset.X = MirrorX ? Origin.X - PictureWidth(ImageEntry) : -Origin.X;
  Offset.Y = -Origin.Y;

  if (!IsBall()) {
    // Any non-ball effect reaching its end makes the skill ready again, then dies.
    SkillReady = AnimEnd;
    if (AnimEnd) Dead();
    return;
  }
  ++Counter;
  // A ball holds still for 15 steps, then flies, and dies after 180.
  if (Counter > 15) SetX(X() + BallSpeed);
  if (Counter > 180) Dead();
}

// =============================================================================== TSkillCollision

TSkillCollision::TSkillCollision(TSprite* AParent) : TSpriteEx(AParent) {}

void TSkillCollision::DoMove(float MoveCount) {
  TSpriteEx::DoMove(MoveCount);
  if (IsDead()) return;
  const TLocalPlayerView player = LocalPlayerView();
  MirrorX = player.Flip;
  const std::string path = IDEntry ? GetEntryFullPath(IDEntry) : std::string();
  const TXQIMGEntry* lt = IDEntry ? Cached(path + "/common/lt") : nullptr;
  const TXQIMGEntry* rb = IDEntry ? Cached(path + "/common/rb") : nullptr;
  if (lt && rb) {
    LT = lt->AsVector();
    RB = rb->AsVector();
    const std::int32_t px = RoundToInt(player.X), py = RoundToInt(player.Y);
    // Box from common/lt and rb around the player: with lt (-100, -50), rb (-10, 0) and the player
    // at (500, 300) it spans 400 to 490, or 510 to 618 when flipped, and 250 to 300 high.
    if (player.Flip) {
      Right = px - LT.X + 18;
      Left = px - RB.X;
    } else {
      Left = px + LT.X;
      Right = px + RB.X;
    }
    Top = py + LT.Y;
    Bottom = py + RB.Y;
  } else {
    // A skill without a box hits nothing.
    Collisioned = false;
  }
  CollideRect = {Left, Top, Right, Bottom};

  ++Counter;
  if (SkillMultiHit) {
    // The per-mob boxes test against this one; it goes when the last of them has had its turn.
    if (Counter > SkillHitEnd + 1) Dead();
    return;
  }
  // A single-hit box tests once, after StartTime steps, and dies straight after.
  if (Counter > StartTime) {
    Collision();
    Dead();
  }
}

void TSkillCollision::DoCollision(TSprite* Sprite) {
  // FStruck lets a box strike only its first mob.
  if (SkillMultiHit || FStruck) return;
  auto* mob = dynamic_cast<TMob*>(Sprite);
  if (!mob) return;
  mob->Collisioned = false;  // no later box of this cast can hit it
  // Damage from 500000 upward, plus Random(700000).
  mob->TakeHit(500000 + Random(700000));
  FStruck = true;
  Collisioned = false;
}

// ================================================================================== module state

void EndSkillCast() {
  SkillReady = true;
  SkillCasting = false;
}

void InitializeSkill() {
  // HasSkill001 is reset only here, not by ReleaseSkillState.
  ReleaseSkillState();
  HasSkill001 = false;
}

void ReleaseSkillState() {
  SkillKeyMap.clear();
  LoadedSkillIDs.clear();
  CurrentSkillEntry = nullptr;
  SkillMultiHit = false;
  CurrentHitDelay = 0;
  SkillHitEnd = 0;
  StepsSinceCast = 0;
  SkillReady = true;
  SkillCasting = false;
  SkillAttack = false;
  CurrentSkillID.clear();
}

void FinalizeSkill() { InitializeSkill(); }
