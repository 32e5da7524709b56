/*
 * Builds a morph sprite from the Morph archive and drives it from the local player each step.
 * Create dumps the morph's picture tree into the long-lived ImageEntries and ImageTextures caches,
 * then spawns the sprite. DoMove looks frames up in those caches by path, picks the animation
 * state from the held arrow keys and the player's jump and ladder state, and copies the player's
 * position. Delete kills every morph sprite before it drops the cached pictures.
 */
#include "world/Morph.h"

#include <vector>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "platform/gfx/Texture.h"
#include "platform/input/Keyboard.h"
#include "world/Mob2.h"
#include "world/TolloCharacter.h"

namespace {

constexpr int kKeyUp = 200, kKeyDown = 208, kKeyLeft = 203, kKeyRight = 205;

bool Held(int Code) { return GameKeyboard && GameKeyboard->GetKey(Code); }
bool Released(int Code) { return GameKeyboard && GameKeyboard->GetKeyReleased(Code); }

// Looks the path up only in the cache that Create filled, so anything not dumped gives null.
TXQIMGEntry* Cached(const std::string& Path) {
  const auto it = ImageEntries.find(Path);
  return it == ImageEntries.end() ? nullptr : it->second;
}

// A prefix test: rfind starting at position 0 can match only at the start.
bool IsMorphPath(const std::string& Path) { return Path.rfind("Morph.xq", 0) == 0; }

}  // namespace

TMorph::TMorph(TSprite* AParent) : TSpriteEx(AParent) {}

TMorph* TMorph::Create(const std::string& MorphNum) {
  if (MorphNum.empty()) return nullptr;
  TXQIMGEntry* root = GetImgEntry("Morph.xq/" + MorphNum + "/", false);
  if (!root) return nullptr;
  DumpData(root, ImageEntries, ImageTextures, ceNone, 0);
  const std::string upPath = GetEntryFullPath(root);
  // Frame paths hang off the root's full path, so "walk/0" must have been dumped for the sprite to
  // get a first picture.
  TXQIMGEntry* first = Cached(upPath + "/walk/0");
  if (!first || !SpriteEngine) return nullptr;
  auto* morph = NewSprite<TMorph>(SpriteEngine.get());
  morph->ImageLib = &ImageTextures;
  morph->TruncMove = true;
  morph->Tag = 1;
  morph->State = "walk";
  morph->Frame = 0;
  morph->MorphNum = root->Name().substr(0, 4);
  morph->UpPath = upPath;
  morph->Path = upPath + "/walk/0";
  morph->ImageEntry = first;
  return morph;
}

void TMorph::Delete() {
  if (SpriteEngine)
    for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i)
      if (auto* morph = dynamic_cast<TMorph*>(SpriteEngine->Items(i))) {
        morph->ImageEntry = nullptr;  // it draws nothing until it is freed
        morph->Dead();
      }
  // The pictures go with their textures: nothing refers to them any more.
  std::vector<const TXQIMGEntry*> nodes;
  for (const auto& [node, texture] : ImageTextures)
    if (IsMorphPath(GetEntryFullPath(node))) nodes.push_back(node);
  for (const TXQIMGEntry* node : nodes) {
    gfx::DestroyTexture(ImageTextures[node]);
    ImageTextures.erase(node);
  }
  std::erase_if(ImageEntries, [](const auto& entry) { return IsMorphPath(entry.first); });
}

void TMorph::DoMove(float MoveCount) {
  TSpriteEx::DoMove(MoveCount);
  if (IsDead() || !LocalPlayer) return;
  const TPlayer& player = *LocalPlayer;

  // This path is built from the previous step's State and Frame. When that State has no such
  // Frame, the previous picture stays.
  const std::string framePath = UpPath + "/" + State + "/" + std::to_string(Frame);
  if (TXQIMGEntry* frame = Cached(framePath)) {
    Path = framePath;
    ImageEntry = frame;
  }
  // Each step adds 17 to FTime. The frame advances once FTime passes the frame's delay (100 when
  // it has none), and wraps to 0 when the next frame is not cached.
  const TXQIMGEntry* delay = Cached(Path + "/delay");
  Delay = delay ? delay->AsInt() : 100;

  FTime += 17;
  if (FTime > Delay) {
    ++Frame;
    if (!Cached(UpPath + "/" + State + "/" + std::to_string(Frame))) Frame = 0;
    FTime = 0;
  }

  const TXQIMGEntry* z = Cached(Path + "/z");
  const std::int32_t depth = player.Z() - (z ? z->AsInt() : 0);
  if (Z() != depth) SetZ(depth);

  const bool left = Held(kKeyLeft), right = Held(kKeyRight), down = Held(kKeyDown), up = Held(kKeyUp);
  if (left) MirrorX = false;
  if (right) MirrorX = true;

  // Jumping pins Frame to 0, so a jump shows only its first picture. On a ladder or rope the frame
  // also stays at 0 while neither up nor down is held.
  if (player.JumpState() != jsNone) {
    Frame = 0;
    State = "jump";
  } else {
    State = "stand";
    if (left || right) State = "walk";
    if (down) State = "prone";
    if (State == "prone" && Released(kKeyDown)) State = "stand";
    if (Released(kKeyLeft) || Released(kKeyRight)) State = "stand";
  }
  if (player.InLadder) {
    State = player.LadderType == rtLadder ? "ladder" : "rope";
    if (!up && !down) Frame = 0;
  }

  if (ImageEntry)
    if (const TXQIMGEntry* origin = ImageEntry->GetChild("origin")) Origin = origin->AsVector();
  const std::int32_t width = ImageEntry && ImageEntry->Canvas() ? ImageEntry->Canvas()->Width() : 0;
  SetY(static_cast<float>(static_cast<std::int32_t>(player.Y())));
  if (MirrorX) {
    SetX(static_cast<float>(static_cast<std::int32_t>(player.X() + 1)));
    Offset.X = Origin.X - width;
    Flip = -1;
  } else {
    SetX(static_cast<float>(static_cast<std::int32_t>(player.X())));
    Offset.X = -Origin.X;
    Flip = 1;
  }
  Offset.Y = -Origin.Y;
}
