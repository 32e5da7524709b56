/*
 * Seats the avatar on a chair item. Create finds the chair's image, sets up its mount if the chair
 * names one, caches the chair's pictures and makes one TTolloChair sprite per effect layer, placed
 * at the avatar or the ground beneath it, with depth from the layer's z. It also sets the shared
 * BodyRelMove, SitAction, HasSitAction and UseMountNavel. Each sprite's DoMove steps its frames,
 * and PlaceOffset shifts it by the mount's NavelOffset while UseMountNavel is set.
 * StandUpFromChair ends the seat on a left or right key press.
 */
#include "world/TolloChair.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "platform/gfx/Texture.h"
#include "platform/input/Keyboard.h"
#include "world/Footholds.h"
#include "world/TamingMob.h"
#include "world/TolloCharacter.h"
#include "world/TolloEffect.h"

// Set when the chair or its mount names a sit action; it changes how Create places layers.
bool HasSitAction = false;
// While set, PlaceOffset subtracts the mount's NavelOffset from every chair layer.
bool UseMountNavel = false;

namespace {

std::int32_t RoundToInt(double Value) { return static_cast<std::int32_t>(std::nearbyint(Value)); }

const TXQIMGEntry* Cached(const std::string& Path) {
  const auto it = ImageEntries.find(Path);
  return it == ImageEntries.end() ? nullptr : it->second;
}

bool EndsWith(const std::string& Text, const std::string& Suffix) {
  return Text.size() >= Suffix.size() && Text.compare(Text.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
}

// The .img path (with its trailing slash) that holds chair ID; empty when the id names none.
std::string ChairFile(const std::string& ID) {
  // If the archive holds Install/0301.img, every id maps to it. Otherwise "0302..." ids go to
  // 0302.img, and other ids go by their fifth character: "03015123" ->
  // "Item.xq/Install/030151.img/", "03012345" -> "Item.xq/Install/03012.img/".
  if (ItemArchive && ItemArchive->GetImgFile("Install/0301.img")) return "Item.xq/Install/0301.img/";
  if (ID.starts_with("0302")) return "Item.xq/Install/0302.img/";
  // A short id or a non-digit fifth character gives an empty path, and Create does nothing.
  if (ID.size() < 5 || !std::isdigit(static_cast<unsigned char>(ID[4]))) return {};
  if (ID[4] == '5') {
    if (ID.size() < 6 || !std::isdigit(static_cast<unsigned char>(ID[5]))) return {};
    return "Item.xq/Install/03015" + ID.substr(5, 1) + ".img/";
  }
  return "Item.xq/Install/0301" + ID.substr(4, 1) + ".img/";
}

// A placeholder effect: one 1-pixel-wide picture without links and no other layer.
bool IsPlaceholder(const TXQIMGEntry& Chair) {
  // A random chair never counts. For a placeholder, Create makes no chair sprites, though any
  // mount it made stays.
  const TXQIMGEntry* first = Chair.Get("effect/0");
  if (!first || Chair.Get("info/customChair/randomChairInfo/0")) return false;
  if (first->DataType() != tdtCanvas || !first->Canvas() || first->Canvas()->Width() != 1) return false;
  if (first->GetChild("_inlink") || first->GetChild("_outlink")) return false;
  return !Chair.Get("effect/1") && !Chair.GetChild("effect2");
}

// Drops every cached chair and chair-mount node and destroys its texture (nothing else draws them).
void DropChairPictures() {
  // Covers chair files and the chair-mount files of the TamingMob folder.
  const auto chairPath = [](const std::string& Path) {
    return Path.starts_with("Item.xq/Install/0301") || Path.starts_with("Character.xq/TamingMob/0198");
  };
  for (auto it = ImageEntries.begin(); it != ImageEntries.end();)
    it = chairPath(it->first) ? ImageEntries.erase(it) : std::next(it);
  for (auto it = ImageTextures.begin(); it != ImageTextures.end();) {
    if (chairPath(GetEntryFullPath(it->first))) {
      if (it->second) gfx::DestroyTexture(it->second);
      it = ImageTextures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

TTolloChair::TTolloChair(TSprite* AParent) : TSpriteEx(AParent) {
  ImageLib = &ImageTextures;
  TruncMove = true;
}

void TTolloChair::Create(const std::string& ID, TColorEffect ColorEffect, std::int32_t Value) {
  // Reset before the lookup, so a chair without an image leaves the defaults.
  BodyRelMove = {0, 0};
  HasSitAction = false;
  UseMountNavel = false;
  SitAction = "sit";
  const std::string file = ID.empty() ? std::string() : ChairFile(ID);
  TXQIMGEntry* chair = file.empty() ? nullptr : GetImgEntry(file + ID, false);
  if (!chair) return;

  // The chair's mount.
  if (const TXQIMGEntry* taming = chair->Get("info/tamingMob")) {
    const TXQIMGEntry* first = taming->GetChild("0");
    // The mount id comes from child "0" when present, else from the node itself, and gets a
    // leading "0" ("1983000" -> "Character.xq/TamingMob/01983000.img/").
    const std::string m = (first ? first : taming)->AsString();
    const std::string mountRoot = "Character.xq/TamingMob/0" + m + ".img/";
    // The mount is used only when it has sit/0. ChairMount is set before TTamingMob::Create,
    // because CreateSprites reads it to start the sprites in sit/0.
    if (const TXQIMGEntry* sit = GetImgEntry(mountRoot + "sit/0", false)) {
      const TXQIMGEntry* picture = sit->GetChild("0");
      UseMountNavel = picture && picture->Canvas() && picture->Canvas()->Width() == 4;
      ChairMount = true;
      TTamingMob::Create("0" + m, ColorEffect, Value);
      // The chair's own info/SitAction below overrides this.
      if (const TXQIMGEntry* action = GetImgEntry(mountRoot + "characterAction/sit", false)) {
        HasSitAction = true;
        SitAction = action->AsString();
      } else {
        SitAction = "sit";
      }
    }
  }

  // From here on nothing happens without effect layers: BodyRelMove stays zero and SitAction stays
  // as the mount left it.
  if (!chair->GetChild("effect") && !chair->GetChild("effect2")) return;
  if (IsPlaceholder(*chair)) return;
  DumpData(chair, ImageEntries, ImageTextures, ColorEffect, Value);
  if (const TXQIMGEntry* rel = chair->Get("info/bodyRelMove")) BodyRelMove = rel->AsVector();
  if (const TXQIMGEntry* action = chair->Get("info/SitAction")) {
    SitAction = action->AsString();
    HasSitAction = true;
  } else {
    SitAction = "sit";
  }
  // The globals above are set even when no sprites can be made.
  if (!SpriteEngine || !LocalPlayer) return;
  const TPlayer& player = *LocalPlayer;

  // A random chair takes its layers from its first randomChairInfo entry and skips the pos rules
  // below.
  const TXQIMGEntry* random = chair->Get("info/customChair/randomChairInfo/0");
  const TXQIMGEntry* source = random ? random : chair;
  std::int32_t ground = RoundToInt(player.Y());
  if (FootholdTree) {
    TFoothold* below = nullptr;
    // Searches down from 50 above the avatar and falls back to the avatar's rounded Y when no
    // foothold is found.
    const TPoint found = FootholdTree->FindBelow({RoundToInt(player.X()), RoundToInt(player.Y() - 50)}, below);
    if (below && found.Y != NoFootholdBelow) ground = found.Y;
  }
  // BodyRelMove.X is mirrored when the player faces the other way.
  const std::int32_t d = player.Flip ? -BodyRelMove.X : BodyRelMove.X;
  const float px = std::trunc(player.X());

  for (const auto& child : source->Children()) {
    const std::string& name = child->Name();
    if (!(name.starts_with("effect") || EndsWith(name, "effect"))) continue;
    TXQIMGEntry* first = child->GetChild("0");
    if (!first) continue;
    auto* layer = NewSprite<TTolloChair>(SpriteEngine.get());
    layer->Path = GetEntryFullPath(child.get());
    // The cached picture, carrying the colour effect, is used when present, else the raw node.
    layer->ImageEntry = const_cast<TXQIMGEntry*>(Cached(layer->Path + "/0"));
    if (!layer->ImageEntry) layer->ImageEntry = first;
    layer->MirrorX = player.Flip;

    float x = px, y = static_cast<float>(ground);
    if (!random) {
      // An absent pos reads as -1. UseMountNavel is one global, so the last layer that sets it
      // decides for all layers. With BodyRelMove (10, -5), a flipped player, X 100, ground 300,
      // pos -1 and no sit action, the layer lands at (90, 295).
      const std::int32_t pos = child->Get("pos", std::int32_t{-1});
      const float shiftedX = px + static_cast<float>(d);
      const float shiftedY = static_cast<float>(ground + BodyRelMove.Y);
      switch (pos) {
        case -1:
          if (!HasSitAction) {
            x = shiftedX;
            y = shiftedY;
          }
          break;
        case 0:
          UseMountNavel = true;
          if (!HasSitAction) {
            x = shiftedX;
            y = shiftedY;
          }
          break;
        case 1:
          if (HasSitAction) {
            UseMountNavel = false;
          } else {
            x = shiftedX;
            y = shiftedY - 50;
          }
          break;
        default:
          // 2 and 3 (and any other position) stand at the avatar's feet.
          UseMountNavel = false;
          break;
      }
    }
    layer->SetX(x);
    layer->SetY(y);

    const TXQIMGEntry* z = child->GetChild("z");
    // The default is one below the avatar; a numeric z is added to the avatar's Z, a named one
    // adds its index in ZMapLayers, and an unknown name keeps the default.
    std::int32_t depth = player.Z() - 1;
    if (z && (z->IsInteger() || z->IsNumber())) {
      depth = player.Z() + z->AsInt();
    } else if (z) {
      const auto at = std::find(ZMapLayers.begin(), ZMapLayers.end(), z->AsString());
      if (at != ZMapLayers.end()) depth = player.Z() + static_cast<std::int32_t>(at - ZMapLayers.begin());
    }
    layer->SetZ(depth);
    // Placed at once, so the first draw is already offset.
    layer->PlaceOffset();
  }
}

// Leaves SitAction, HasSitAction and UseMountNavel as they are.
void TTolloChair::Delete() {
  IsSitting = false;
  if (SpriteEngine)
    for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i)
      if (auto* layer = dynamic_cast<TTolloChair*>(SpriteEngine->Items(i))) layer->Dead();
  DropChairPictures();
  BodyRelMove = {0, 0};
}

void TTolloChair::DoMove(float MoveCount) {
  if (IsDead()) return;
  TSpriteEx::DoMove(MoveCount);
  const TXQIMGEntry* picture = Cached(Path + "/" + std::to_string(FFrame));
  if (picture) ImageEntry = const_cast<TXQIMGEntry*>(picture);
  // Frame timing matches the mount's: 17 per move against the picture's delay (100 when it has
  // none), wrapping to frame 0 past the last cached frame.
  Delay = picture ? picture->Get("delay", std::int32_t{100}) : 100;
  FTime += 17;
  if (FTime > Delay) {
    FFrame += 1;
    if (!Cached(Path + "/" + std::to_string(FFrame))) FFrame = 0;
    FTime = 0;
  }
  // Re-placed every move, because NavelOffset changes as the mount moves.
  PlaceOffset();
}

void TTolloChair::PlaceOffset() {
  std::int32_t width = 0;
  if (const TXQIMGEntry* shown = ImageEntry) {
    if (const TXQIMGEntry* origin = shown->GetChild("origin")) Origin = origin->AsVector();
    if (shown->Canvas()) width = shown->Canvas()->Width();
  }
  // Mirrored pictures are offset from their right edge: origin X 20 and width 60 give Offset.X =
  // -40.
  Offset.X = MirrorX ? Origin.X - width : -Origin.X;
  Offset.Y = -Origin.Y;
  if (UseMountNavel) {
    Offset.X -= NavelOffset.X;
    Offset.Y -= NavelOffset.Y;
  }
}

void StandUpFromChair() {
  constexpr int kKeyLeft = 203, kKeyRight = 205;
  // Acts only while sitting and only on a left or right press.
  if (!IsSitting || !GameKeyboard) return;
  if (!GameKeyboard->GetKeyPressed(kKeyLeft) && !GameKeyboard->GetKeyPressed(kKeyRight)) return;
  // The chair sprites go first, then the mount, then the chair's item effect.
  TTolloChair::Delete();
  TTamingMob::Delete();
  TItemEffect::Delete(TEffectType::Chair);
}

// Resets only the two flags; the sprites belong to the engine.
void FinalizeTolloChair() {
  HasSitAction = false;
  UseMountNavel = false;
}
