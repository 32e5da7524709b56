/*
 * Builds and animates the mount the avatar rides. LoadSaddleList maps mount ids to saddle files.
 * Create makes the saddle's sprites and then the mount's, one TTamingMob per picture of the start
 * action and frame, and records every picture slot of every frame in MountPartImages. Each DoMove
 * takes its picture, delay and frame from the cached ImageEntries, sets depth from the picture's z
 * layer, follows the local player's jump, ladder and arrow-key state, and writes the avatar's
 * CharacterAction and NavelOffset. Delete kills the mount sprites and drops their cached pictures
 * and textures; ReleaseMount and FinalizeTamingMob reset the shared globals.
 */
#include "world/TamingMob.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "platform/Error.h"
#include "platform/gfx/Texture.h"
#include "platform/input/Keyboard.h"
#include "world/TolloCharacter.h"

// CreateSaddle points this at the saddle node, then CreateTaming overwrites it with the mount's
// own node, so after Create it names the mount.
TXQIMGEntry* MountEntry = nullptr;
std::unordered_map<std::string, std::string> SaddleList;
std::unordered_map<std::string, std::string> MountPartImages;
std::unordered_map<std::string, const TXQIMGEntry*> SaddleDelays;
bool ChairMount = false;

namespace {

constexpr int kKeyUp = 200, kKeyDown = 208, kKeyLeft = 203, kKeyRight = 205;
// The delay of a frame that names none.
constexpr int kDefaultDelay = 100;

// With no keyboard every key reads as released, so DoMove falls back to "stand1".
bool Held(int Code) { return GameKeyboard && GameKeyboard->GetKey(Code); }

bool StartsWithDigit(const std::string& Name) {
  return !Name.empty() && std::isdigit(static_cast<unsigned char>(Name.front()));
}

// Looks only in ImageEntries, so a node counts only once DumpData has cached it; an uncached path
// gives null.
const TXQIMGEntry* Cached(const std::string& Path) {
  const auto it = ImageEntries.find(Path);
  return it == ImageEntries.end() ? nullptr : it->second;
}

// Mounts whose pictures hang from the avatar's navel rather than carrying it.
bool HangsFromNavel(const std::string& ID) {
  // Matching is exact, so an id is found only in a spelling listed here, with or without its
  // leading zero.
  static constexpr std::array<std::string_view, 15> kIDs = {"01932377", "01902002", "1902002",  "1902007",  "01902007",
                                                            "01932123", "01932181", "01932116", "01932081", "01992000",
                                                            "01932418", "01932461", "01932507", "01932504", "01932505"};
  return std::find(kIDs.begin(), kIDs.end(), ID) != kIDs.end();
}

// For these mounts picture "0" keeps the player's depth instead of going one below it (see the
// depth fallback in DoMove).
bool AlwaysAtPlayerZ(const std::string& ID) { return ID == "01932524" || ID == "01932422" || ID == "01932454"; }

// Drops every cached mount and saddle node and destroys its texture (nothing else draws them).
void DropMountPictures() {
  // The prefix covers both the mount files and the saddle files of the TamingMob folder.
  const std::string prefix = "Character.xq/TamingMob/019";
  std::vector<const TXQIMGEntry*> nodes;
  // erase returns the following iterator, so removing an entry neither skips the next one nor uses
  // an invalid iterator.
  for (auto it = ImageEntries.begin(); it != ImageEntries.end();) {
    if (it->first.starts_with(prefix)) {
      nodes.push_back(it->second);
      it = ImageEntries.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = ImageTextures.begin(); it != ImageTextures.end();) {
    // Textures are matched by their node's full path, so every texture under the prefix is
    // destroyed, even when its ImageEntries key was already removed above.
    if (GetEntryFullPath(it->first).starts_with(prefix)) {
      if (it->second) gfx::DestroyTexture(it->second);
      it = ImageTextures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

TTamingMob::TTamingMob(TSprite* AParent) : TSpriteEx(AParent) {
  // Points at the shared texture cache that DumpData fills in CreateSprites.
  ImageLib = &ImageTextures;
  TruncMove = true;
  Tag = 1;
}

// Rebuilt from scratch; only files named "0191..." count as saddle files. Each digit-named child
// of such a file is a mount id without its leading zero: a child "1932016" in "01912000.img" gives
// SaddleList["01932016"] = "01912000".
void TTamingMob::LoadSaddleList() {
  SaddleList.clear();
  const TXQEntry* entry = CharacterArchive ? CharacterArchive->Root().GetEntry("TamingMob") : nullptr;
  const auto* dir = dynamic_cast<const TXQDirectory*>(entry);
  // With no Character archive or no TamingMob folder the list stays empty, and CreateSaddle then
  // makes nothing.
  if (!dir) return;
  for (const TXQFile* file : dir->Files()) {
    const std::string& name = file->Name();
    if (!name.starts_with("0191")) continue;
    const TXQIMGEntry* root = GetImgEntry("Character.xq/TamingMob/" + name + "/", false);
    if (!root) continue;
    for (const auto& child : root->Children())
      if (StartsWithDigit(child->Name())) SaddleList["0" + child->Name()] = name.substr(0, 8);
  }
}

void TTamingMob::Create(const std::string& ID, TColorEffect ColorEffect, std::int32_t Value) {
  // The saddle is made before the mount and without colour effect (ceNone); clearing
  // MountPartImages first keeps slots of an earlier mount from being picked up by the new sprites.
  CharacterAction = "sit";
  MountPartImages.clear();
  CreateSaddle(ID, ceNone, 0);
  CreateTaming(ID, ColorEffect, Value);
}

void TTamingMob::CreateSaddle(const std::string& ID, TColorEffect ColorEffect, std::int32_t Value) {
  // Cleared even when ID has no saddle, so no earlier saddle's timing lingers.
  SaddleDelays.clear();
  const auto saddle = SaddleList.find(ID);
  if (saddle == SaddleList.end()) return;
  std::string plain;
  try {
    plain = NormalizeIntText(ID);
  } catch (const BrackenmoorError&) {
    return;  // an id that is no number names no saddle node
  }
  MountEntry = GetImgEntry("Character.xq/TamingMob/" + saddle->second + ".img/" + plain, false);
  const TXQIMGEntry* mount = GetImgEntry("Character.xq/TamingMob/" + ID + ".img/", false);
  if (!MountEntry || !mount) return;
  const std::string saddlePath = GetEntryFullPath(MountEntry);
  // Each frame's delay node of the mount, skipping "info", is stored under the saddle's path with
  // the same action and frame. A saddle sprite then finds it at its own frame path in DoMove and
  // keeps time with the mount.
  for (const auto& action : mount->Children()) {
    if (action->Name() == "info") continue;
    for (const auto& frame : action->Children()) {
      // A frame without a delay answers the lookup with its fallback node, which is no delay.
      const TXQIMGEntry* delay = frame->Get2("delay");
      SaddleDelays[saddlePath + "/" + action->Name() + "/" + frame->Name()] =
          delay == FallbackEntry() ? nullptr : delay;
    }
  }
  CreateSprites(ColorEffect, Value);
}

void TTamingMob::CreateTaming(const std::string& ID, TColorEffect ColorEffect, std::int32_t Value) {
  // An empty id leaves MountEntry null, and no sprites are made.
  MountEntry = ID.empty() ? nullptr : GetImgEntry("Character.xq/TamingMob/" + ID + ".img/", false);
  if (!MountEntry) return;
  CreateSprites(ColorEffect, Value);
}

void TTamingMob::CreateSprites(TColorEffect ColorEffect, std::int32_t Value) {
  if (!MountEntry || !SpriteEngine) return;
  // Caches the node's pictures and textures first; every Cached lookup below and in DoMove depends
  // on it.
  DumpData(MountEntry, ImageEntries, ImageTextures, ColorEffect, Value);
  const std::string startAction = ChairMount ? "sit" : "walk1";
  const std::string startFrame = ChairMount ? "0" : "1";
  const std::string upPath = GetEntryFullPath(MountEntry);
  const TXQEntry* parent = MountEntry->Parent();
  // Only a node whose parent is a saddle file, as CreateSaddle sets it, yields saddle sprites.
  const bool saddle = parent && parent->Name().starts_with("0191");
  for (const auto& action : MountEntry->Children()) {
    for (const auto& frame : action->Children()) {
      if (!StartsWithDigit(frame->Name())) continue;
      // k counts only digit-named canvas or link pictures, so a slot index can differ from the
      // picture's name: pictures "0" and "2" give slots 0 -> "0" and 1 -> "2".
      std::int32_t k = 0;
      for (const auto& picture : frame->Children()) {
        if (!StartsWithDigit(picture->Name())) continue;
        if (picture->DataType() != tdtCanvas && picture->DataType() != tdtUOL) continue;
        // Slots are recorded for every frame of every action, while sprites are made only for the
        // start frame.
        const std::string slot = upPath + "/" + action->Name() + "/" + frame->Name() + "/" + std::to_string(k);
        MountPartImages[slot] = picture->Name();
        if (action->Name() == startAction && frame->Name() == startFrame) {
          auto* sprite = NewSprite<TTamingMob>(SpriteEngine.get());
          // The slot index lets DoMove find this part's picture in later frames.
          sprite->PartIndex = std::to_string(k);
          sprite->State = action->Name();
          // Frame names start with a digit (checked above), so stoi reads their leading number.
          sprite->Frame = std::stoi(frame->Name());
          sprite->ImageNum = picture->Name();
          sprite->ID = MountEntry->Name().substr(0, 8);
          sprite->UpPath = upPath;
          sprite->ImageEntry = const_cast<TXQIMGEntry*>(
              Cached(upPath + "/" + action->Name() + "/" + frame->Name() + "/" + picture->Name()));
          sprite->IsSaddle = saddle;
          // Such sprites take their picture name from MountPartImages by slot on every move
          // instead of keeping ImageNum.
          sprite->FixedImageNum = (action->Name() == "walk1" && frame->Name() == "1" && !frame->GetChild("0")) ||
                                  picture->Name().size() > 2;
        }
        ++k;
      }
    }
  }
}

// Every TTamingMob in the engine is marked dead, saddle sprites included, before their textures
// are destroyed; DoMove returns early for dead sprites. Resetting NavelOffset lowers the avatar.
void TTamingMob::Delete() {
  IsRiding = false;
  if (SpriteEngine)
    for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i)
      if (auto* mount = dynamic_cast<TTamingMob*>(SpriteEngine->Items(i))) mount->Dead();
  DropMountPictures();
  MountEntry = nullptr;
  NavelOffset = {0, 0};
}

void TTamingMob::DoMove(float MoveCount) {
  if (IsDead()) return;
  TSpriteEx::DoMove(MoveCount);
  if (!LocalPlayer) return;
  TPlayer& player = *LocalPlayer;

  // The slot key uses Frame as left by the previous move's advance.
  if (FixedImageNum) {
    const auto it = MountPartImages.find(UpPath + "/" + State + "/" + std::to_string(Frame) + "/" + PartIndex);
    if (it != MountPartImages.end()) ImageNum = it->second;
  }
  const std::string framePath = UpPath + "/" + State + "/" + std::to_string(Frame);
  const std::string picturePath = framePath + "/" + ImageNum;
  // An uncached picture keeps the previous one shown, except on a ladder or rope, where the sprite
  // hides.
  if (const TXQIMGEntry* picture = Cached(picturePath)) {
    Path = picturePath;
    ImageEntry = const_cast<TXQIMGEntry*>(picture);
    Visible = true;
  } else if (State == "ladder" || State == "rope") {
    Visible = false;
  }

  Delay = kDefaultDelay;
  // A frame's cached "delay" node replaces the default of 100.
  if (const TXQIMGEntry* delay = Cached(framePath + "/delay")) Delay = delay->AsInt();
  // A saddle keeps the mount's time: the mount's delay of the frame, or the mount's default where
  // the mount's frame has none.
  if (IsSaddle)
    if (const auto it = SaddleDelays.find(framePath); it != SaddleDelays.end())
      Delay = it->second ? it->second->AsInt() : kDefaultDelay;
  // FTime grows by 17 per move, and the frame advances once FTime passes Delay, wrapping to 0 when
  // the next frame is not cached; with Delay 100 the frame changes on the sixth move (102 > 100).
  FTime += 17;
  if (FTime > Delay) {
    Frame += 1;
    if (!Cached(UpPath + "/" + State + "/" + std::to_string(Frame))) Frame = 0;
    FTime = 0;
  }

  // Depth from the picture's layer name.
  const TXQIMGEntry* shown = ImageEntry;
  const TXQIMGEntry* zNode = shown ? shown->GetChild("z") : nullptr;
  const std::string layer = zNode ? zNode->AsString() : std::string();
  const auto at = std::find(ZMapLayers.begin(), ZMapLayers.end(), layer);
  // A layer found in ZMapLayers sets depth at player Z minus its index plus 100 (index 3 gives Z +
  // 97); "tamingMobBack" goes 100 below the player.
  if (zNode && at != ZMapLayers.end())
    SetZ(player.Z() - static_cast<std::int32_t>(at - ZMapLayers.begin()) + 100);
  else if (layer == "tamingMobBack")
    SetZ(player.Z() - 100);
  else
    SetZ(ImageNum == "0" && !AlwaysAtPlayerZ(ID) ? player.Z() - 1 : player.Z());

  // The action follows the avatar.
  if (player.JumpState() != jsNone && !player.InLadder) {
    Frame = 0;
    State = "jump";
  } else if (player.InLadder) {
    State = player.LadderType == rtLadder ? "ladder" : "rope";
    // Without up or down held the climb stays on frame 0, so it animates only while moving.
    if (!Held(kKeyUp) && !Held(kKeyDown)) Frame = 0;
  } else {
    // Down goes over Left and Right: held together they give "prone".
    if (Held(kKeyDown))
      State = "prone";
    else if (Held(kKeyLeft) || Held(kKeyRight))
      State = "walk1";
    else
      State = "stand1";
  }

  // A saddle has no character actions of its own: only the mount's pictures name the avatar's.
  if (!IsSaddle) {
    // Without a characterAction node the mount makes the avatar sit; with one, the state's action
    // is used, else walk1's.
    if (Cached(UpPath + "/characterAction")) {
      if (const TXQIMGEntry* action = Cached(UpPath + "/characterAction/" + State))
        CharacterAction = action->AsString();
      else if (const TXQIMGEntry* walk = Cached(UpPath + "/characterAction/walk1"))
        CharacterAction = walk->AsString();
    } else {
      CharacterAction = "sit";
    }
  }
  // A chair mount stays in "sit" whatever the avatar does.
  if (ChairMount) State = "sit";

  MirrorX = player.Flip;
  std::int32_t width = 0;
  if (shown) {
    if (const TXQIMGEntry* origin = shown->GetChild("origin")) Origin = origin->AsVector();
    if (shown->Canvas()) width = shown->Canvas()->Width();
  }
  SetY(std::trunc(player.Y()));
  // Mirrored, the sprite sits one pixel further right and is offset from the picture's right edge:
  // origin X 30 and width 80 give Offset.X = -50.
  if (MirrorX) {
    SetX(std::trunc(player.X() + 1));
    Offset.X = Origin.X - width;
    Flip = -1;
  } else {
    SetX(std::trunc(player.X()));
    Offset.X = -Origin.X;
    Flip = 1;
  }
  Offset.Y = -Origin.Y;

  // Navel (10, -20) with action "sit" and no mirroring gives NavelOffset = (-10 - 0 - 4, 20 - 17)
  // = (-14, 3).
  if (const TXQIMGEntry* navel = Cached(Path + "/map/navel")) {
    const TPoint v = navel->AsVector();
    std::int32_t r = 0, h = 17;
    if (CharacterAction == "prone") {
      r = 3;
      h = 3;
    } else if (CharacterAction == "fly") {
      r = 3;
      h = 27;
    }
    if (MirrorX) r = -r;
    NavelOffset.X = Flip * -v.X - r - (MirrorX ? 0 : 4);
    NavelOffset.Y = -v.Y - h;
  }

  // Hanging mounts are drawn from the navel offset and 50 higher; NavelOffset is then set to (0,
  // 50).
  if (HangsFromNavel(ID)) {
    Offset.X = MirrorX ? Origin.X + NavelOffset.X - width : NavelOffset.X - Origin.X;
    Offset.Y = NavelOffset.Y - Origin.Y - 50;
    NavelOffset = {0, 50};
  }
}

// Unlike ReleaseMount, also empties SaddleList.
void FinalizeTamingMob() {
  ReleaseMount();
  SaddleList.clear();
}

// Resets only the globals; sprites and textures stay until Delete.
void ReleaseMount() {
  MountEntry = nullptr;
  MountPartImages.clear();
  SaddleDelays.clear();
  ChairMount = false;
}
