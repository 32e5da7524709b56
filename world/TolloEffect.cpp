/*
 * Runs the effect sprites that follow the local player: set effects from SetEff.img and item
 * effects (rings, chairs, totems, equips, cash, soul and consumables) from the Effect and Item
 * archives. LoadList fills the id tables, and Create caches an item's picture tree and adds
 * sprites to the main engine. On each step, StepEffect finds the frame for the player's current
 * action through the FrameKey forms, times it and places it from an EffectAnchor snapshot.
 * SetEffects and ItemEffects map ids to live sprites, and both Delete and the destructors erase
 * entries so that no entry points at a dead sprite.
 */
#include "world/TolloEffect.h"

#include <cctype>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "world/TolloCharacter.h"

// Item id, written with a leading "0", mapped to the name of the set whose info lists it; filled
// by TSetEffect::LoadList.
std::map<std::string, std::string> ItemSetIDs;
// Item id mapped to its set sprite; Delete and the sprite's destructor both erase entries.
std::map<std::string, TSetEffect*> SetEffects;
// Every item node name of ItemEff.img, each with a "0" prefix.
std::vector<std::string> ItemEffectIDs;
// Only sprites from the "010", "0110" and "0501" branch that were created with EffectType Equip
// are entered here; other effects are reachable only through Delete(TEffectType).
std::map<std::string, TItemEffect*> ItemEffects;

namespace {

// rfind from position 0 can only match at the start, so this is a prefix test.
bool StartsWith(const std::string& Text, const char* Prefix) { return Text.rfind(Prefix, 0) == 0; }

bool StartsWithDigit(const std::string& Text) {
  // The cast to unsigned char keeps isdigit defined for bytes above 127.
  return !Text.empty() && std::isdigit(static_cast<unsigned char>(Text[0]));
}

bool IsPicture(const TXQIMGEntry* Node) { return Node && Node->DataType() == tdtCanvas; }

// The id written without leading zeros; empty for a text that is no integer (such data names no
// effect).
std::string IdText(const std::string& ID) {
  try {
    return NormalizeIntText(ID);
  } catch (...) {
    return {};
  }
}

const TXQIMGEntry* CachedEntry(const std::string& Path) {
  // Only reads the cache and never loads, so frames appear only after CacheRoot has dumped their
  // tree.
  const auto it = ImageEntries.find(Path);
  return it == ImageEntries.end() ? nullptr : it->second;
}

// The node at Path with its tree in the long-lived caches; dumped only when it is not cached yet,
// so that pictures other sprites already show keep their textures.
TXQIMGEntry* CacheRoot(const std::string& Path) {
  TXQIMGEntry* root = GetImgEntry(Path, false);
  if (!root) return nullptr;
  // The root's own full path stands for its whole tree: if the root is cached, its frames are
  // taken to be cached as well.
  if (!ImageEntries.contains(GetEntryFullPath(root))) DumpData(root, ImageEntries, ImageTextures, ceNone, 0);
  return root;
}

// X + "/0" of the first child X of Node that has a child "0"; none without one.
TXQIMGEntry* FirstFrameBelow(const TXQIMGEntry* Node) {
  if (!Node) return nullptr;
  for (const auto& child : Node->Children())
    if (TXQIMGEntry* frame = child->GetChild("0")) return frame;
  return nullptr;
}

template <class T>
T* NewEffect() {
  auto* sprite = NewSprite<T>(SpriteEngine.get());
  // The sprite draws from ImageTextures, the texture cache that DumpData fills.
  sprite->ImageLib = &ImageTextures;
  sprite->TruncMove = true;
  sprite->Tag = 1;
  return sprite;
}

// The cache key of a frame in key form Form: 1 the action's own frames, 0 the default frames
// (Path + "/" + frame for set effects, Path + "/default/" + frame for item effects), 2 the frames of
// layer "0", 3 the frames directly under Path.
std::string FrameKey(int Form, bool IsSet, const std::string& Path, const std::string& Action, std::int32_t Frame) {
  // For example, Path "P", Action "walk1" and Frame 2 give "P/walk1/2" (form 1), "P/default/2" for
  // an item or "P/2" for a set (form 0), and "P/0/2" (form 2).
  const std::string f = std::to_string(Frame);
  switch (Form) {
    case 1: return Path + "/" + Action + "/" + f;
    case 0: return IsSet ? Path + "/" + f : Path + "/default/" + f;
    case 2: return Path + "/0/" + f;
    default: return Path + "/" + f;
  }
}

// The placement kinds of the offset table.
enum class TPlacement { Set, Item, Chair, Totem };

// One step of an effect sprite: frame lookup and timing, position, Z, facing and offsets.
template <class T>
void StepEffect(T& S, TPlacement Placement) {
  const TEffectAnchor a = EffectAnchor();
  // Without a local player the sprite keeps its last frame, position and visibility.
  if (!a.Present) return;
  const bool isSet = Placement == TPlacement::Set;
  // Forms are tried in order and the first hit wins. Set effects try only action frames, then
  // default frames; item effects also fall back to layer "0" and to frames directly under Path.
  static constexpr int kSetForms[] = {1, 0};
  static constexpr int kItemForms[] = {1, 0, 2, 3};
  const int* forms = isSet ? kSetForms : kItemForms;
  const int formCount = isSet ? 2 : 4;

  const auto Find = [&](std::int32_t Frame) -> const TXQIMGEntry* {
    for (int i = 0; i < formCount; ++i) {
      if (const TXQIMGEntry* node = CachedEntry(FrameKey(forms[i], isSet, S.Path, a.Action, Frame))) {
        // Remembers the form that matched so the advance check below looks the next frame up in
        // that same form.
        S.Default = forms[i];
        return node;
      }
    }
    return nullptr;
  };
  const TXQIMGEntry* frame = Find(S.FFrame);
  // A frame number beyond the frames of the form now found (the action changed) starts over.
  if (!frame && S.FFrame != 0) {
    S.FFrame = 0;
    frame = Find(0);
  }
  if (!frame) {
    S.Visible = false;
    return;
  }
  S.ImageEntry = frame;
  S.Visible = true;
  S.Width = S.ImageWidth();
  S.Height = S.ImageHeight();

  S.Delay = frame->Get("delay", std::int32_t{100});
  // FTime grows by 17 each step. With the default delay of 100, the frame advances on the sixth
  // step, when FTime reaches 102.
  S.FTime += 17;
  if (S.FTime > S.Delay) {
    S.FFrame += 1;
    // Wraps to frame 0 when the next frame does not exist in the remembered form.
    if (!CachedEntry(FrameKey(S.Default, isSet, S.Path, a.Action, S.FFrame))) S.FFrame = 0;
    S.FTime = 0;
  }

  const TXQIMGEntry* parent = frame->ParentNode();
  S.SetX(static_cast<float>(static_cast<std::int32_t>(a.X - 10)));
  const std::int32_t footY = static_cast<std::int32_t>(a.Y);
  // Totems sit 60 above the player's Y, a parent with pos 1 lifts the effect by 50, and anything
  // else stays at the foot.
  if (Placement == TPlacement::Totem)
    S.SetY(static_cast<float>(footY - 60));
  else if (parent && parent->Get("pos", std::int32_t{0}) == 1)
    S.SetY(static_cast<float>(footY - 50));
  else
    S.SetY(static_cast<float>(footY));
  // Chairs take the frame's own z minus 1. Other kinds take the z of the frame's parent,
  // defaulting to -1 for sets and 0 for items.
  if (Placement == TPlacement::Chair)
    S.SetZ(a.Z + frame->Get("z", std::int32_t{0}) - 1);
  else
    S.SetZ(a.Z + (parent ? parent->Get("z", std::int32_t{isSet ? -1 : 0}) : (isSet ? -1 : 0)));

  S.MirrorX = a.Flip;
  // Without an origin node, the origin of the previous frame stays in use.
  if (const TXQIMGEntry* origin = frame->GetChild("origin")) S.Origin = origin->AsVector();
  const TPoint o = S.Origin;
  const TPoint b = a.BrowPos;
  const TPoint m = a.BodyRelMove;
  const std::int32_t width = S.ImageWidth();
  switch (Placement) {
    case TPlacement::Set:
      // For example, with origin (10,20), body move (0,0), width 40 and brow (5,5), mirrored X is
      // 10-40-5+3 = -32, unmirrored X is 0-10-5+12 = -3, and Y is 0-20-5+30 = 5.
      S.Offset.X = S.MirrorX ? o.X + m.X - width - b.X + 3 : m.X - o.X - b.X + 12;
      S.Offset.Y = m.Y - o.Y - b.Y + 30;
      break;
    case TPlacement::Chair:
      // Chair placement ignores the brow position and the body move.
      S.Offset.X = S.MirrorX ? o.X - width + 12 : 2 - o.X;
      S.Offset.Y = -o.Y;
      break;
    default:
      S.Offset.X = S.MirrorX ? o.X + m.X - width - b.X + 12 : m.X - o.X - b.X + 2;
      S.Offset.Y = 30 + m.Y - o.Y - b.Y;
      break;
  }
}

// One sprite of kind Kind for every numbered layer of Root: its frames are the pictures of the
// layer, or of the last of the layer's children that holds pictures.
void CreateLayerSprites(const TXQIMGEntry& Root, TEffectType Kind) {
  for (const auto& layer : Root.Children()) {
    // Only layers whose names begin with a digit get a sprite, and each such layer gets one even
    // if no picture is found under it.
    if (!StartsWithDigit(layer->Name())) continue;
    auto* sprite = NewEffect<TItemEffect>();
    sprite->EffType = Kind;
    // Later pictures overwrite earlier ones, so the last picture met, whether on the layer or one
    // level down, sets both Path and ImageEntry.
    for (const auto& c : layer->Children()) {
      if (IsPicture(c.get())) {
        sprite->Path = GetEntryFullPath(layer.get());
        sprite->ImageEntry = c.get();
      }
      for (const auto& e : c->Children()) {
        if (!IsPicture(e.get())) continue;
        sprite->Path = GetEntryFullPath(c.get());
        sprite->ImageEntry = e.get();
      }
    }
  }
}

}  // namespace

TEffectAnchor EffectAnchor() {
  // Present stays false when there is no local player, and StepEffect then skips the step.
  TEffectAnchor a;
  if (!LocalPlayer) return a;
  a.Present = true;
  a.X = LocalPlayer->X();
  a.Y = LocalPlayer->Y();
  a.Z = LocalPlayer->Z();
  a.Action = LocalPlayer->Action;
  a.Flip = LocalPlayer->Flip;
  a.BrowPos = LocalPlayer->BrowPos;
  a.BodyRelMove = BodyRelMove;
  return a;
}

// --- TSetEffect ------------------------------------------------------------------------------------

TSetEffect::TSetEffect(TSprite* AParent) : TSpriteEx(AParent) {}

TSetEffect::~TSetEffect() {
  // The sprite does not store its id, so entries are found by value.
  for (auto it = SetEffects.begin(); it != SetEffects.end();) {
    if (it->second == this)
      it = SetEffects.erase(it);
    else
      ++it;
  }
}

void TSetEffect::DoMove(float MoveCount) {
  // The base move runs first so that StepEffect's position and offset decide the result.
  TSpriteEx::DoMove(MoveCount);
  StepEffect(*this, TPlacement::Set);
}

void TSetEffect::LoadList() {
  TXQIMGFile* file = EffectArchive ? EffectArchive->GetImgFile("SetEff.img") : nullptr;
  // The table is cleared before the file check, so a missing archive leaves it empty.
  ItemSetIDs.clear();
  if (!file || !file->Root()) return;
  for (const auto& set : file->Root()->Children()) {
    const TXQIMGEntry* info = set->GetChild("info");
    if (!info) continue;
    for (const auto& n : info->Children())
      for (const auto& k : n->Children()) ItemSetIDs["0" + k->AsString()] = set->Name();
  }
}

void TSetEffect::Create(const std::string& ID) {
  const auto set = ItemSetIDs.find(ID);
  if (set == ItemSetIDs.end() || !SpriteEngine) return;
  // The set name is written without leading zeros to build the cache path; a name that is not an
  // integer adds nothing.
  const std::string setName = IdText(set->second);
  if (setName.empty()) return;
  const TXQIMGEntry* root = CacheRoot("Effect.xq/SetEff.img/" + setName);
  if (!root) return;
  auto* sprite = NewEffect<TSetEffect>();
  // The last numbered picture under any child becomes the starting frame, and that child becomes
  // Path.
  for (const auto& c : root->Children())
    for (const auto& f : c->Children()) {
      if (!StartsWithDigit(f->Name()) || !IsPicture(f.get())) continue;
      sprite->Path = GetEntryFullPath(c.get());
      sprite->ImageEntry = f.get();
    }
  // Registered under the item id so Delete(ID) can find the sprite.
  SetEffects[ID] = sprite;
}

void TSetEffect::Delete(const std::string& ID) {
  const auto it = SetEffects.find(ID);
  if (it == SetEffects.end()) return;
  TSetEffect* sprite = it->second;
  // The entry is erased before Dead, so the destructor's search has nothing left to remove.
  SetEffects.erase(it);
  sprite->Dead();
}

// --- TItemEffect -----------------------------------------------------------------------------------

TItemEffect::TItemEffect(TSprite* AParent) : TSpriteEx(AParent) {}

TItemEffect::~TItemEffect() {
  for (auto it = ItemEffects.begin(); it != ItemEffects.end();) {
    if (it->second == this)
      it = ItemEffects.erase(it);
    else
      ++it;
  }
}

void TItemEffect::DoMove(float MoveCount) {
  TSpriteEx::DoMove(MoveCount);
  TPlacement placement = TPlacement::Item;
  if (EffType == TEffectType::Chair) placement = TPlacement::Chair;
  if (EffType == TEffectType::Totem) placement = TPlacement::Totem;
  StepEffect(*this, placement);
}

void TItemEffect::LoadList() {
  TXQIMGFile* file = EffectArchive ? EffectArchive->GetImgFile("ItemEff.img") : nullptr;
  ItemEffectIDs.clear();
  if (!file || !file->Root()) return;
  for (const auto& item : file->Root()->Children()) ItemEffectIDs.push_back("0" + item->Name());
}

void TItemEffect::Create(const std::string& ID, TEffectType EffectType) {
  if (ID == "01048000" || ID == "01049000" || !SpriteEngine) return;
  std::string rootPath;
  // Cash and soul ids are used as written. Other types use the id without leading zeros, and a
  // non-integer id adds nothing.
  switch (EffectType) {
    case TEffectType::Cash: rootPath = "Item.xq/Cash/0501.img/" + ID; break;
    case TEffectType::Soul: rootPath = "Effect.xq/BasicEff.img/SoulSkillReadied/Repeat/" + ID; break;
    default: {
      const std::string id = IdText(ID);
      if (id.empty()) return;
      rootPath = "Effect.xq/ItemEff.img/" + id;
      break;
    }
  }
  const TXQIMGEntry* root = CacheRoot(rootPath);
  if (!root) return;
  const std::string path = GetEntryFullPath(root);

  // Every "0111" ring gets its layer sprites; "011129" and "011132" rings also get one sprite for
  // the "effect" node.
  if (StartsWith(ID, "0111")) {
    if (StartsWith(ID, "011129") || StartsWith(ID, "011132")) {
      auto* sprite = NewEffect<TItemEffect>();
      sprite->EffType = TEffectType::Ring;
      sprite->Path = path + "/effect";
      sprite->ImageEntry = FirstFrameBelow(root->GetChild("effect"));
    }
    CreateLayerSprites(*root, TEffectType::Ring);
  } else if (StartsWith(ID, "0301")) {
    CreateLayerSprites(*root, TEffectType::Chair);
  } else if (StartsWith(ID, "010") || StartsWith(ID, "0110") || StartsWith(ID, "0501")) {
    auto* sprite = NewEffect<TItemEffect>();
    sprite->EffType = StartsWith(ID, "0501") ? TEffectType::Cash : TEffectType::Equip;
    sprite->Path = path + "/effect";
    sprite->ImageEntry = FirstFrameBelow(root->GetChild("effect"));
    // Only equip requests are registered for Delete(ID); a cash request through this branch can be
    // removed only by type.
    if (EffectType == TEffectType::Equip) ItemEffects[ID] = sprite;
  } else {
    auto* sprite = NewEffect<TItemEffect>();
    sprite->Path = path;
    if (StartsWith(ID, "012")) {
      sprite->EffType = TEffectType::Totem;
      // These four totems animate the frames under effect/default instead of the item root.
      if (ID == "01202160" || ID == "01202215" || ID == "01202216" || ID == "01202217")
        sprite->Path = path + "/effect/default";
    } else if (StartsWith(ID, "8")) {
      sprite->EffType = TEffectType::Soul;
    } else {
      sprite->EffType = TEffectType::Consume;
    }
  }
}

void TItemEffect::Delete(const std::string& ID) {
  const auto it = ItemEffects.find(ID);
  if (it == ItemEffects.end()) return;
  TItemEffect* sprite = it->second;
  ItemEffects.erase(it);
  sprite->Dead();
}

void TItemEffect::Delete(TEffectType EffectType) {
  if (!SpriteEngine) return;
  for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i) {
    auto* effect = dynamic_cast<TItemEffect*>(SpriteEngine->Items(i));
    if (!effect || effect->EffType != EffectType) continue;
    effect->Dead();
    // Every map entry that points at a killed sprite is erased, so the map never keeps a dead
    // pointer.
    for (auto it = ItemEffects.begin(); it != ItemEffects.end();) {
      if (it->second == effect)
        it = ItemEffects.erase(it);
      else
        ++it;
    }
  }
}

// Start-up reuses shut-down so the module begins with empty tables.
void InitializeTolloEffect() { FinalizeTolloEffect(); }

void FinalizeTolloEffect() {
  // Only the tables are emptied; the sprites themselves stay with the engine.
  ItemSetIDs.clear();
  SetEffects.clear();
  ItemEffectIDs.clear();
  ItemEffects.clear();
}
