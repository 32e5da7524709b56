/*
 * Keeps a tree of sprites in which each sprite owns its children in creation order and keeps a
 * second list of them sorted by Z for drawing. The engine at the root counts sprites, collects
 * dead ones and holds the selection and numbered groups. A Z change finds a sprite's draw place by
 * binary search at once or, while a TDrawListBatch is open on the parent, is collected and merged
 * in when the list is next settled. Sprites marked by Dead stay in the tree until the engine's
 * Dead frees them. TSprite and TSpriteEx skip their own picture when it lies outside the engine's
 * visible window but still draw their children. The derived sprites add colour and rotation, frame
 * animation, speed and jumping, and a tiled or cell-map background.
 */
#include "core/PXT_Sprites.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <typeindex>
#include <unordered_map>

// Mouse position read by MouseInRect, compared with ActiveRect after that is moved by the engine's
// rounded world position; ResetSprites puts it back to 0,0.
std::int32_t SpriteMouseX = 0;
std::int32_t SpriteMouseY = 0;

void ResetSprites() {
  SpriteMouseX = 0;
  SpriteMouseY = 0;
}

namespace {

// Round: nearest integer, halves to the even neighbour.
std::int32_t RoundI(double Value) { return static_cast<std::int32_t>(std::nearbyint(Value)); }

// Equality ignoring case for ASCII letters only; every byte outside A to Z must match exactly.
bool SameTextAscii(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(A[i]) != lower(B[i])) return false;
  }
  return true;
}

// Removes only the first occurrence of Item, if any; later duplicates stay.
template <class T>
void EraseFirst(std::vector<T*>& List, const T* Item) {
  auto it = std::find(List.begin(), List.end(), Item);
  if (it != List.end()) List.erase(it);
}

// Removes only the last occurrence; std::next(it).base() turns the reverse iterator into the
// forward iterator of that same element.
template <class T>
void EraseLast(std::vector<T*>& List, const T* Item) {
  auto it = std::find(List.rbegin(), List.rend(), Item);
  if (it != List.rend()) List.erase(std::next(it).base());
}

// Radians in one of the 256 steps of a full turn, used by the movement helpers whose directions
// count in 256 steps; 64 steps give about 1.5708.
constexpr float kRadPerStep = static_cast<float>(2.0 * std::numbers::pi / 256.0);

}  // namespace

// ===================================================================================== TSprite

TSprite::TSprite(TSprite* AParent) : FParent(AParent) {
  if (FParent) {
    // A parent that is itself the engine becomes the engine, otherwise the parent's engine is
    // inherited; a sprite made without a parent has no engine and is counted nowhere.
    if (auto* engine = dynamic_cast<TSpriteEngine*>(FParent))
      FEngine = engine;
    else
      FEngine = FParent->FEngine;
    if (FEngine) ++FEngine->FAllCount;
  }
  // Written as 1 so that the sprite takes its place in the parent's draw list, then read as 0.
  FZ = 0;
  TSprite::SetZ(1);
  FZ = 0;
  // Under an open batch the new sprite counts as Unplaced: its collected place is keyed 1 while
  // its Z reads 0.
  if (FParent && FParent->FBatch) ++FParent->FBatch->Unplaced;
}

TSprite::~TSprite() {
  // Children go first, while this sprite is still in its parent's lists and its engine pointer is
  // valid.
  Clear();
  if (FParent) {
    if (FEngine) {
      --FEngine->FAllCount;
      // Only a marked sprite is in the dead list; the last entry is removed, which is the back
      // while the engine's Dead frees from the end.
      if (FDeadMark) EraseLast(FEngine->FDeadList, static_cast<const TSprite*>(this));
    }
    // Detach skips the list steps that the freeing path already did, as the Left flags tell.
    FParent->Detach(this);
  }
}

void TSprite::Adopt(std::unique_ptr<TSprite> Child) { FSpriteList.push_back(std::move(Child)); }

void TSprite::Detach(TSprite* Child) {
  // FreeChild, Clear and UnlinkDeadChildren take the child out of the sprite list themselves and
  // set FLeftSpriteList; otherwise the entry is searched from the end and released without
  // deleting, since the child's destructor is already running.
  if (!Child->FLeftSpriteList) {
    for (auto it = FSpriteList.rbegin(); it != FSpriteList.rend(); ++it) {
      if (it->get() == Child) {
        (void)it->release();  // the caller is destroying it
        FSpriteList.erase(std::next(it).base());
        break;
      }
    }
  }
  if (!Child->FLeftDrawList) {
    if (FBatch) {
      // A child still counted as unplaced stops counting, so Unplaced keeps matching the new
      // sprites in the list.
      if (Child->PlacedAsNew()) --FBatch->Unplaced;
      if (Child->FDrawPending) EraseLast(FBatch->Pending, static_cast<const TSprite*>(Child));
      // A child waiting for a new place may still have its old entry in the list.
      if (!Child->FDrawPending || FBatch->Stale) EraseLast(FDrawList, static_cast<const TSprite*>(Child));
    } else {
      EraseLast(FDrawList, static_cast<const TSprite*>(Child));
    }
  }
  // With the last child gone both lists give back their memory.
  if (FSpriteList.empty()) {
    FSpriteList.clear();
    FSpriteList.shrink_to_fit();
    FDrawList.clear();
    FDrawList.shrink_to_fit();
  }
}

// Searches from the end; a pointer that is not a child is ignored.
void TSprite::FreeChild(TSprite* Child) {
  for (auto it = FSpriteList.rbegin(); it != FSpriteList.rend(); ++it) {
    if (it->get() == Child) {
      std::unique_ptr<TSprite> owned = std::move(*it);
      FSpriteList.erase(std::next(it).base());
      owned->FLeftSpriteList = true;
      owned.reset();  // its destructor leaves the draw list and the dead list
      return;
    }
  }
}

// Without a parent nothing is freed; the engine's Dead then only drops the sprite from its dead
// list.
void TSprite::Free() {
  if (FParent) FParent->FreeChild(this);
}

void TSprite::Clear() {
  // The children leave both lists at once and then go, last first. A child made meanwhile (by a
  // destructor) joins the lists as usual and goes next, as the last of the list would.
  SettleDrawList();
  std::vector<std::unique_ptr<TSprite>> children = std::move(FSpriteList);
  FSpriteList.clear();
  for (const auto& child : children) {
    child->FLeftSpriteList = true;
    child->FLeftDrawList = true;
  }
  FDrawList.clear();
  // No child remains to be counted as unplaced.
  if (FBatch) FBatch->Unplaced = 0;
  while (!children.empty() || !FSpriteList.empty()) {
    std::unique_ptr<TSprite> owned;
    if (!FSpriteList.empty()) {
      owned = std::move(FSpriteList.back());
      FSpriteList.pop_back();
      owned->FLeftSpriteList = true;
    } else {
      owned = std::move(children.back());
      children.pop_back();
    }
    owned.reset();
  }
  FSpriteList.shrink_to_fit();
  FDrawList.clear();
  FDrawList.shrink_to_fit();
}

TSprite* TSprite::Items(std::int32_t Index) const {
  // An empty list and an index below 0 or at or past Count() throw with different messages.
  if (FSpriteList.empty()) throw ESpriteError("Index of the list exceeds the range. (" + std::to_string(Index) + ")");
  if (Index < 0 || Index >= Count()) throw ESpriteError("List index out of bounds (" + std::to_string(Index) + ")");
  return FSpriteList[static_cast<std::size_t>(Index)].get();
}

void TSprite::Dead() {
  // A second call does nothing, so the dead list holds each sprite at most once; a sprite without
  // an engine is never listed.
  if (!FEngine || FDeadMark) return;
  FDeadMark = true;
  FEngine->FDeadList.push_back(this);
}

void TSprite::Move(float MoveCount) {
  // With Moved false neither this sprite nor any of its children moves.
  if (!Moved) return;
  DoMove(MoveCount);
  // The count is taken first: children added during the pass wait for the next Move, and the size
  // check stops early if children go.
  const std::size_t count = FSpriteList.size();
  for (std::size_t i = 0; i < count && i < FSpriteList.size(); ++i) FSpriteList[i]->Move(MoveCount);
}

void TSprite::NoteDrawn() {
  if (FEngine) ++FEngine->FDrawCount;
}

void TSprite::DoMove(float) {}
void TSprite::DoCollision(TSprite*) {}

void TSprite::SetName(const std::string& Value) { FName = Value; }

void TSprite::SetImageName(const std::string& Value) {
  // A name differing only in ASCII letter case leaves the stored name unchanged.
  if (!SameTextAscii(Value, FImageName)) FImageName = Value;
}

void TSprite::SetPatternIndex(std::int32_t Value) { FPatternIndex = Value; }
void TSprite::SetX(float Value) { FX = Value; }
void TSprite::SetY(float Value) { FY = Value; }

void TSprite::SetZ(std::int32_t Value) {
  // An equal Z does nothing, so setting the same Z again never moves a sprite among equals.
  if (Value == FZ) return;
  // PlacedAsNew is asked before FZ changes, so it answers for the state the sprite had until now.
  const bool wasNew = PlacedAsNew();
  FZ = Value;
  // A sprite without a parent only stores the Z.
  if (!FParent) return;
  if (TDrawBatch* batch = FParent->FBatch.get(); batch && !batch->OneByOne) {
    // The one-by-one search reads a new sprite's Z as 0 where its place says 1: a place of Z 0 may
    // then fall elsewhere than the collected order says, so from here on places go one by one.
    if (Value == 0 && batch->Unplaced > 0) {
      FParent->SettleDrawList();
      batch->OneByOne = true;
    } else {
      // Leaving the new state, the sprite no longer counts as unplaced.
      if (wasNew) --batch->Unplaced;
      if (!FDrawPending) {
        // A sprite placed before keeps its old entry in the draw list until the merge; Stale makes
        // SettleDrawList and Detach remove such entries.
        if (FZSet) batch->Stale = true;
        FDrawPending = true;
        batch->Pending.push_back(this);
      }
      FDrawKey = Value;
      // The sequence orders equal keys by call order, so of two sprites given the same Z the later
      // lands after, as one-by-one placement would put it.
      FDrawSequence = ++batch->Sequence;
      FZSet = true;
      return;
    }
  }
  std::vector<TSprite*>& list = FParent->FDrawList;
  // The old entry goes before the search so the sprite is not compared with itself.
  if (FZSet) EraseFirst(list, static_cast<const TSprite*>(this));
  // Binary search for the place after every sibling of lower or equal Z.
  std::ptrdiff_t low = 0;
  std::ptrdiff_t high = static_cast<std::ptrdiff_t>(list.size()) - 1;
  while (high >= low) {
    const std::ptrdiff_t mid = (low + high) / 2;
    if (Value < list[static_cast<std::size_t>(mid)]->FZ)
      high = mid - 1;
    else
      low = mid + 1;
  }
  // With sibling Zs 0, 1, 1, 3 and Value 1 the search ends with low at 3, so the sprite goes after
  // both 1s and before the 3.
  list.insert(list.begin() + low, this);
  // FDrawKey keeps the Z this place was found for; the batch constructor checks it against FZ.
  FDrawKey = Value;
  FZSet = true;
}

void TSprite::SettleDrawList() const {
  TDrawBatch* batch = FBatch.get();
  // Nothing pending and no stale entries: the list is already settled.
  if (!batch || (batch->Pending.empty() && !batch->Stale)) return;
  // Every sprite still flagged pending leaves the list, old entries included, since each comes
  // back from Pending.
  if (batch->Stale) std::erase_if(FDrawList, [](const TSprite* s) { return s->FDrawPending; });
  std::vector<TSprite*>& pending = batch->Pending;
  // Key, then sequence, gives the pending children in the order one-by-one placement would
  // produce.
  std::sort(pending.begin(), pending.end(), [](const TSprite* a, const TSprite* b) {
    return a->FDrawKey != b->FDrawKey ? a->FDrawKey < b->FDrawKey : a->FDrawSequence < b->FDrawSequence;
  });
  // Placed one by one, each would go after every sibling of lower or equal Z, so the settled list
  // is the old one and the collected children merged by Z, the old entries first among equals.
  std::vector<TSprite*> merged;
  merged.reserve(FDrawList.size() + pending.size());
  // std::merge takes from the first range among equals, keeping old entries first: keys 0, 2, 5
  // merged with pending 2, 3 give 0, old 2, new 2, 3, 5.
  std::merge(FDrawList.begin(), FDrawList.end(), pending.begin(), pending.end(), std::back_inserter(merged),
             [](const TSprite* a, const TSprite* b) { return a->FDrawKey < b->FDrawKey; });
  for (TSprite* s : pending) s->FDrawPending = false;
  pending.clear();
  batch->Stale = false;
  FDrawList = std::move(merged);
}

TDrawListBatch::TDrawListBatch(TSprite* Parent) : FParent(Parent) {
  if (!FParent) return;
  // Nested batches on one parent share a single batch; Depth counts them.
  if (!FParent->FBatch) {
    auto batch = std::make_unique<TSprite::TDrawBatch>();
    // Collected places merge into the list as it stands, which must then be in the order of the
    // places its entries were given; a Z stored without a new place (other than a new sprite's
    // reading 0) leaves the one-by-one search reading some entry otherwise, so places go one by one.
    const std::vector<TSprite*>& list = FParent->FDrawList;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const TSprite* s = list[i];
      // Keys out of order mean the merge could not reproduce one-by-one placement, so the batch
      // starts in one-by-one mode.
      if (i > 0 && s->FDrawKey < list[i - 1]->FDrawKey) batch->OneByOne = true;
      if (s->PlacedAsNew())
        ++batch->Unplaced;
      else if (s->FZ != s->FDrawKey)
        batch->OneByOne = true;
    }
    FParent->FBatch = std::move(batch);
  }
  ++FParent->FBatch->Depth;
}

TDrawListBatch::~TDrawListBatch() {
  // Only the outermost batch settles the list and removes the batch.
  if (!FParent || !FParent->FBatch || --FParent->FBatch->Depth > 0) return;
  FParent->SettleDrawList();
  FParent->FBatch.reset();
}

void TSprite::StoreZDirectly(std::int32_t Value) {
  // The Z changes without a new draw place, so collected places are merged first and the rest of
  // the batch places one by one.
  if (FParent && FParent->FBatch && !FParent->FBatch->OneByOne) {
    FParent->SettleDrawList();
    FParent->FBatch->OneByOne = true;
  }
  // The sprite keeps its place in the draw list; only a later SetZ moves it.
  FZ = Value;
}

void TSprite::SetPos(float AX, float AY) {
  FX = AX;
  FY = AY;
}

void TSprite::SetPos(float AX, float AY, std::int32_t AZ) {
  FX = AX;
  FY = AY;
  // The Z is stored without moving the sprite in its parent's draw list.
  StoreZDirectly(AZ);
}

// Parent, children, group, selection and draw place stay as they are; the Z is stored without a
// new place.
void TSprite::Assign(const TSprite& Value) {
  FName = Value.FName;
  FImageName = Value.FImageName;
  FX = Value.FX;
  FY = Value.FY;
  StoreZDirectly(Value.FZ);
  WorldX = Value.WorldX;
  WorldY = Value.WorldY;
  FPatternIndex = Value.FPatternIndex;
  ImageIndex = Value.ImageIndex;
  CollideMode = Value.CollideMode;
  Collisioned = Value.Collisioned;
  CollidePos = Value.CollidePos;
  CollideRadius = Value.CollideRadius;
  CollideRect = Value.CollideRect;
  CollideQuadrangle = Value.CollideQuadrangle;
  Moved = Value.Moved;
  BlendMode = Value.BlendMode;
  Visible = Value.Visible;
  Tag = Value.Tag;
}

std::string_view TSprite::ClassName() const {
  // The demangled C++ class name, made once per class.
  static std::unordered_map<std::type_index, std::string> names;
  const std::type_index type(typeid(*this));
  auto it = names.find(type);
  if (it == names.end()) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free; when it fails, the mangled name
    // is used as it is.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    // The bare class name, without the namespaces around it.
    if (name.find('<') == std::string::npos) {
      const std::size_t colon = name.rfind("::");
      if (colon != std::string::npos) name.erase(0, colon + 2);
    }
    // The returned string_view points into the map, whose elements keep their addresses as it
    // grows.
    it = names.emplace(type, std::move(name)).first;
  }
  return it->second;
}

TTexture TSprite::LookupTexture() const {
  // An empty TTexture when no library is set or ImageEntry is not in it.
  if (!ImageLib) return {};
  auto it = ImageLib->find(ImageEntry);
  return it == ImageLib->end() ? TTexture{} : it->second;
}

TTexture TSprite::Texture() const { return LookupTexture(); }

std::int32_t TSprite::ImageWidth() const { return gfx::TextureWidth(LookupTexture()); }
std::int32_t TSprite::ImageHeight() const { return gfx::TextureHeight(LookupTexture()); }
// The pattern size is the whole texture's size here.
std::int32_t TSprite::PatternWidth() const { return gfx::TextureWidth(LookupTexture()); }
std::int32_t TSprite::PatternHeight() const { return gfx::TextureHeight(LookupTexture()); }

void TSprite::Draw() {
  // An invisible sprite hides its children as well.
  if (!Visible) return;
  if (FEngine) {
    const TSpriteEngine& e = *FEngine;
    // The picture is drawn only when the Width by Height rectangle at FX,FY overlaps the visible
    // window; with WorldX 100 and Width 32, FX must be above 68 and below 100 plus VisibleWidth.
    // Children are drawn even when the parent is culled.
    if (FX > e.WorldX - static_cast<float>(Width) && FY > e.WorldY - static_cast<float>(Height) &&
        FX < e.WorldX + static_cast<float>(e.VisibleWidth) && FY < e.WorldY + static_cast<float>(e.VisibleHeight)) {
      DoDraw();
      ++FEngine->FDrawCount;
    }
  }
  // Pending places are merged before the list is walked.
  if (FBatch) SettleDrawList();
  for (std::size_t i = 0; i < FDrawList.size(); ++i) FDrawList[i]->Draw();
}

void TSprite::DoDraw() {
  if (!Visible || !ImageLib || !FEngine) return;
  const TTexture texture = LookupTexture();
  if (!texture) return;
  // Screen position: own position plus the sprite's WorldX/WorldY, minus the engine's world
  // position.
  double sx = static_cast<double>(FX) + WorldX - FEngine->WorldX;
  double sy = static_cast<double>(FY) + WorldY - FEngine->WorldY;
  // Rounding to nearest, halves to even, snaps the picture to whole pixels.
  if (TruncMove) {
    sx = std::nearbyint(sx);
    sy = std::nearbyint(sy);
  }
  FEngine->Canvas.DrawFlip(texture, false, static_cast<float>(sx), static_cast<float>(sy), BlendMode);
}

bool TSprite::Collision(TSprite* Other) {
  // A sprite without Collisioned or marked dead, on either side, never hits.
  if (!Other || !Collisioned || !Other->Collisioned || FDeadMark || Other->FDeadMark) return false;
  bool hit = false;
  // This sprite's CollideMode picks the test, and the other sprite's shape of the same kind is
  // used whatever its own mode.
  switch (CollideMode) {
    case cmCircle: {
      const double dx = static_cast<double>(CollidePos.X) - Other->CollidePos.X;
      const double dy = static_cast<double>(CollidePos.Y) - Other->CollidePos.Y;
      // The comparison is strict, so circles that only touch do not hit: centres (0,0) and (6,8)
      // with radii 5 and 5 are 10 apart, no hit.
      hit =
          std::sqrt(dx * dx + dy * dy) < static_cast<double>(CollideRadius) + static_cast<double>(Other->CollideRadius);
      break;
    }
    case cmRect: hit = OverlapRect(CollideRect, Other->CollideRect); break;
    case cmQuadrangle: hit = OverlapQuadrangle(CollideQuadrangle, Other->CollideQuadrangle); break;
    case cmPolygon: hit = OverlapPolygon(CollidePolygon, Other->CollidePolygon); break;
  }
  if (!hit) return false;
  // Both sides are told, this sprite first.
  DoCollision(Other);
  Other->DoCollision(this);
  return true;
}

void TSprite::Collision() {
  if (!FEngine || FDeadMark || !Collisioned) return;
  std::vector<std::unique_ptr<TSprite>>& list = FEngine->FSpriteList;
  const std::size_t count = list.size();
  // Tests against each top-level sprite of the engine; the count is taken first, so sprites added
  // by a DoCollision are not tested in this pass.
  for (std::size_t i = 0; i < count && i < list.size(); ++i) Collision(list[i].get());
}

// =================================================================================== TSpriteEx

TSpriteEx::TSpriteEx(TSprite* AParent) : TSprite(AParent) {}

TSpriteEx::~TSpriteEx() {
  // Group and selection are left while the engine pointer is still valid, so the engine's lists
  // keep no pointer to this sprite.
  SetGroupNumber(-1);
  SetSelected(false);
}

void TSpriteEx::Draw() {
  if (!Visible) return;
  if (TSpriteEngine* e = Engine()) {
    // Offset shifts both the cull test and, in DoDraw, the drawn position.
    const float x = FX + static_cast<float>(Offset.X);
    const float y = FY + static_cast<float>(Offset.Y);
    if (x > e->WorldX - static_cast<float>(Width) && y > e->WorldY - static_cast<float>(Height) &&
        x < e->WorldX + static_cast<float>(e->VisibleWidth) && y < e->WorldY + static_cast<float>(e->VisibleHeight)) {
      DoDraw();
      ++e->FDrawCount;
    }
  }
  const std::vector<TSprite*>& list = DrawList();
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->Draw();
}

std::uint32_t TSpriteEx::VertexColor() const {
  // Packs the low byte of each channel as alpha, blue, green, red from the top byte down; red 255
  // and alpha 128 give 0x800000FF.
  return (static_cast<std::uint32_t>(FAlpha & 0xFF) << 24) | (static_cast<std::uint32_t>(FBlue & 0xFF) << 16) |
         (static_cast<std::uint32_t>(FGreen & 0xFF) << 8) | static_cast<std::uint32_t>(FRed & 0xFF);
}

void TSpriteEx::DoDraw() {
  TSpriteEngine* e = Engine();
  if (!e) return;
  const TTexture texture = LookupTexture();
  if (!texture) return;
  double sx = static_cast<double>(FX) + WorldX + Offset.X - e->WorldX;
  double sy = static_cast<double>(FY) + WorldY + Offset.Y - e->WorldY;
  // Mode 0 draws tinted and mirrored as set, mode 1 draws rotated by Angle at scale 1 without
  // rounding; any other mode draws nothing.
  switch (FDrawMode) {
    case 0:
      if (TruncMove) {
        sx = std::nearbyint(sx);
        sy = std::nearbyint(sy);
      }
      e->Canvas.DrawColor(texture, MirrorX, static_cast<float>(sx), static_cast<float>(sy),
                          gfx::SameColor4(VertexColor()), BlendMode);
      break;
    case 1:
      e->Canvas.DrawRotate(texture, static_cast<float>(sx), static_cast<float>(sy), Angle, 1.0f, BlendMode);
      break;
    default: break;
  }
}

void TSpriteEx::Assign(const TSprite& Value) {
  TSprite::Assign(Value);
  // The extended properties are copied only when Value is a TSpriteEx too; group number and
  // selection are not copied.
  const auto* v = dynamic_cast<const TSpriteEx*>(&Value);
  if (!v) return;
  ImageType = v->ImageType;
  X1 = v->X1, Y1 = v->Y1, X2 = v->X2, Y2 = v->Y2, X3 = v->X3, Y3 = v->Y3, X4 = v->X4, Y4 = v->Y4;
  Offset = v->Offset;
  CenterX = v->CenterX;
  CenterY = v->CenterY;
  MirrorX = v->MirrorX;
  MirrorY = v->MirrorY;
  ScaleX = v->ScaleX;
  ScaleY = v->ScaleY;
  DoCenter = v->DoCenter;
  FRed = v->FRed;
  FGreen = v->FGreen;
  FBlue = v->FBlue;
  FAlpha = v->FAlpha;
  Color1 = v->Color1, Color2 = v->Color2, Color3 = v->Color3, Color4 = v->Color4;
  Angle = v->Angle;
  FDrawMode = v->FDrawMode;
}

void TSpriteEx::SetRed(std::int32_t Value) { FRed = Value; }
void TSpriteEx::SetGreen(std::int32_t Value) { FGreen = Value; }
void TSpriteEx::SetBlue(std::int32_t Value) { FBlue = Value; }
void TSpriteEx::SetAlpha(std::int32_t Value) { FAlpha = Value; }

void TSpriteEx::SetColor(std::int32_t ARed, std::int32_t AGreen, std::int32_t ABlue, std::int32_t AAlpha) {
  FRed = ARed;
  FGreen = AGreen;
  FBlue = ABlue;
  FAlpha = AAlpha;
}

// Values above 4 become 0; negative values are kept and draw nothing in DoDraw.
void TSpriteEx::SetDrawMode(std::int32_t Value) { FDrawMode = Value > 4 ? 0 : Value; }

void TSpriteEx::SetGroupNumber(std::int32_t Value) {
  TSpriteEngine* e = Engine();
  // Without an engine nothing happens, not even storing the number.
  if (Value == FGroupNumber || !e) return;
  if (FGroupNumber >= 0)
    if (TSpriteEngine::TGroup* group = e->GetGroup(FGroupNumber))
      EraseFirst(*group, static_cast<const TSpriteEx*>(this));
  // The sprite joins the new group only if that group exists, yet the number is stored anyway, so
  // -1 means belonging to no group.
  if (TSpriteEngine::TGroup* group = e->GetGroup(Value)) group->push_back(this);
  FGroupNumber = Value;
}

void TSpriteEx::SetSelected(bool Value) {
  TSpriteEngine* e = Engine();
  if (Value == FSelected || !e) return;
  FSelected = Value;
  if (Value)
    e->FCurrentSelected.push_back(this);
  else
    EraseFirst(e->FCurrentSelected, static_cast<const TSpriteEx*>(this));
  // The flag follows the selection list's emptiness.
  e->ObjectsSelected = !e->FCurrentSelected.empty();
}

TRect TSpriteEx::BoundsRect() const {
  // Corners are rounded to the nearest integer, halves to even.
  return {RoundI(FX), RoundI(FY), RoundI(static_cast<double>(FX) + Width), RoundI(static_cast<double>(FY) + Height)};
}

void TSpriteEx::SetAngle360(std::int32_t Value) {
  if (Value == FAngle360) return;
  FAngle360 = Value;
  // Degrees to radians: 90 gives about 1.5708; the degrees value is kept so equal calls are
  // skipped.
  Angle = static_cast<float>(Value * std::numbers::pi / 180.0);
}

float TSpriteEx::GetDistance(const TSprite* Sprite1, const TSprite* Sprite2) {
  // Euclidean distance between the two positions.
  return static_cast<float>(
      std::hypot(static_cast<double>(Sprite1->Y()) - Sprite2->Y(), static_cast<double>(Sprite1->X()) - Sprite2->X()));
}

void TSpriteEx::Attach(TSprite* Sprite) {
  if (!Sprite) return;
  FAttachedSprite = Sprite;
  FPositionListX.push_back(Sprite->X());
  FPositionListY.push_back(Sprite->Y());
  // From the third call on, the sprite moves by the step the attached sprite made between the last
  // two calls, and the history keeps two entries: with recorded X of 10 and 12, a call seeing 15
  // moves this sprite 3 to the right. The history is not reset when a different sprite is
  // attached.
  if (FPositionListX.size() >= 3) {
    const std::size_t n = FPositionListX.size();
    SetX(FX + (FPositionListX[n - 1] - FPositionListX[n - 2]));
    SetY(FY + (FPositionListY[n - 1] - FPositionListY[n - 2]));
    FPositionListX.erase(FPositionListX.begin());
    FPositionListY.erase(FPositionListY.begin());
  }
}

TSpriteEx* TSpriteEx::GetSpriteAt(float AX, float AY) {
  TSpriteEx* found = nullptr;
  // Depth first, children in creation order; the first of the highest Z wins.
  auto visit = [&](auto&& self, TSprite* sprite) -> void {
    if (auto* ex = dynamic_cast<TSpriteEx*>(sprite)) {
      const bool parentShown = !sprite->Parent() || sprite->Parent()->Visible;
      // The parent's visibility counts but the sprite's own does not; a later candidate replaces
      // the one found only with a strictly higher Z.
      if (ex->CanCollision && parentShown && (!found || ex->Z() > found->Z())) {
        // The hit box is the scaled pattern, centred on X(),Y() and turned by Angle.
        const double w = static_cast<double>(ex->PatternWidth()) * ex->ScaleX;
        const double h = static_cast<double>(ex->PatternHeight()) * ex->ScaleY;
        const double dx = static_cast<double>(AX) - ex->X();
        const double dy = static_cast<double>(AY) - ex->Y();
        // Turn the point back by Angle into the picture's own axes.
        const double c = std::cos(static_cast<double>(ex->Angle));
        const double s = std::sin(static_cast<double>(ex->Angle));
        const double lx = dx * c + dy * s;
        const double ly = -dx * s + dy * c;
        if (std::abs(lx) <= w / 2 && std::abs(ly) <= h / 2) found = ex;
      }
    }
    for (std::int32_t i = 0; i < sprite->Count(); ++i) self(self, sprite->Items(i));
  };
  visit(visit, this);
  if (found) {
    // The found sprite is made collidable and told of a collision with itself.
    found->Collisioned = true;
    found->DoCollision(found);
  }
  return found;
}

void TSpriteEx::MoveAlong(float Direction, float Speed) {
  // Direction is rounded to a whole step of 256; X changes by Sin256 times Speed and Y by minus
  // Cos256 times Speed.
  const int step = static_cast<int>(std::nearbyint(Direction));
  SetX(static_cast<float>(FX + Sin256(step) * Speed));
  SetY(static_cast<float>(FY - Cos256(step) * Speed));
}

void TSpriteEx::LookAt(float TargetX, float TargetY) {
  // The offsets are truncated toward zero before TargetAngle, whose result is taken as steps of
  // 256.
  const double a = TargetAngle(static_cast<std::int32_t>(TargetX - FX), static_cast<std::int32_t>(TargetY - FY));
  Angle = static_cast<float>(a) * kRadPerStep;
}

void TSpriteEx::TowardToAngle(std::int32_t Direction, float Speed, bool DoLookAt) {
  if (DoLookAt) Angle = static_cast<float>(Direction) * kRadPerStep;
  MoveAlong(static_cast<float>(Direction), Speed);
}

void TSpriteEx::TowardToPos(float TargetX, float TargetY, float Speed, bool DoLookAt, bool StopAtPos) {
  const double dist = std::hypot(static_cast<double>(TargetX) - FX, static_cast<double>(TargetY) - FY);
  // Within one step of the target, say 3 away with Speed 5, the sprite lands on it instead of
  // overshooting.
  if (StopAtPos && dist <= Speed) {
    SetX(TargetX);
    SetY(TargetY);
    return;
  }
  const float direction =
      static_cast<float>(TargetAngle(static_cast<std::int32_t>(TargetX - FX), static_cast<std::int32_t>(TargetY - FY)));
  if (DoLookAt) Angle = direction * kRadPerStep;
  MoveAlong(direction, Speed);
}

void TSpriteEx::TurnSource(float RotateSpeed) {
  // Difference in (-128, 128]: the shorter way round.
  double diff = std::fmod(static_cast<double>(FDestAngle) - FSrcAngle, 256.0);
  // With FSrcAngle 250 and FDestAngle 10, fmod gives -240, made 16, so the sprite turns forward
  // through 0; at RotateSpeed 4 it reaches 254.
  if (diff > 128) diff -= 256;
  if (diff <= -128) diff += 256;
  if (std::abs(diff) <= RotateSpeed)
    FSrcAngle = FDestAngle;
  else
    FSrcAngle += static_cast<float>(diff > 0 ? RotateSpeed : -RotateSpeed);
  // Keeps FSrcAngle in [0, 256).
  FSrcAngle = static_cast<float>(std::fmod(static_cast<double>(FSrcAngle) + 256.0, 256.0));
  Angle = FSrcAngle * kRadPerStep;
}

void TSpriteEx::RotateToAngle(float ADestAngle, float RotateSpeed) {
  FDestAngle = ADestAngle;
  TurnSource(RotateSpeed);
}

void TSpriteEx::RotateToPos(float TargetX, float TargetY, float RotateSpeed) {
  RotateToAngle(
      static_cast<float>(TargetAngle(static_cast<std::int32_t>(TargetX - FX), static_cast<std::int32_t>(TargetY - FY))),
      RotateSpeed);
}

void TSpriteEx::CircleToAngle(float ADestAngle, float RotateSpeed, float MoveSpeed) {
  // Turning first and then moving along the current angle, not the target one, makes the sprite
  // curve toward its goal.
  RotateToAngle(ADestAngle, RotateSpeed);
  MoveAlong(FSrcAngle, MoveSpeed);
}

void TSpriteEx::CircleToPos(float TargetX, float TargetY, float RotateSpeed, float MoveSpeed) {
  RotateToPos(TargetX, TargetY, RotateSpeed);
  MoveAlong(FSrcAngle, MoveSpeed);
}

namespace {
TRect ShiftedRect(const TRect& R, const TSpriteEngine* E) {
  // Moves a world rectangle onto the screen by the rounded engine world position; without an
  // engine it is returned unchanged.
  if (!E) return R;
  const std::int32_t dx = RoundI(E->WorldX);
  const std::int32_t dy = RoundI(E->WorldY);
  return {R.Left - dx, R.Top - dy, R.Right - dx, R.Bottom - dy};
}
}  // namespace

bool TSpriteEx::MouseInRect() const {
  return PointInRect({SpriteMouseX, SpriteMouseY}, ShiftedRect(ActiveRect, Engine()));
}

bool TSpriteEx::SpriteInRect1(const TRect& InArea) const {
  return RectInRect(ShiftedRect(ActiveRect, Engine()), InArea);
}

bool TSpriteEx::SpriteInRect2(const TRect& InArea) const {
  return OverlapRect(ShiftedRect(ActiveRect, Engine()), InArea);
}

void TSpriteEx::DoMouseEvent() {
  const bool inside = MouseInRect();
  // Callbacks fire only on a change between inside and outside; leaving also clears FMouseDown.
  if (inside && !FMouseEntered) {
    FMouseEntered = true;
    OnMouseEnter();
  } else if (!inside && FMouseEntered) {
    FMouseEntered = false;
    FMouseDown = false;
    OnMouseLeave();
  }
}

// =============================================================================== TSpriteEngine

TSpriteEngine::TSpriteEngine(TSprite* AParent) : TSprite(AParent) { SetGroupCount(10); }

TSpriteEngine::~TSpriteEngine() {
  // Selection is cleared and groups removed first, so the children's destructors run by Clear find
  // no group (GetGroup gives nullptr once the count is 0) and nothing selected.
  ClearCurrent();
  SetGroupCount(0);
  Clear();
  FDeadList.clear();
  FCurrentSelected.clear();
}

void TSpriteEngine::Draw() {
  // The draw count restarts with each call.
  FDrawCount = 0;
  TSprite::Draw();
}

void TSpriteEngine::DrawEx(const std::vector<std::string>& TypeList) {
  if (!Visible) return;
  // The engine's own picture: an engine has no engine, so nothing is drawn.
  const std::vector<TSprite*>& list = DrawList();
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Each top-level sprite is drawn once per matching name in TypeList, in draw-list order; a
    // name listed twice draws twice.
    for (const std::string& name : TypeList) {
      if (i < list.size() && list[i]->ClassName() == name) list[i]->Draw();
    }
  }
}

std::unordered_map<TSprite*, std::unique_ptr<TSprite>> TSpriteEngine::UnlinkDeadChildren() {
  std::unordered_map<TSprite*, std::unique_ptr<TSprite>> unlinked;
  // A few dead sprites leave the lists one at a time; a scene's worth is taken out in one pass.
  constexpr std::size_t kUnlinkAtOnce = 16;
  // Below 16 dead sprites the map stays empty and Dead frees them one by one.
  if (FDeadList.size() < kUnlinkAtOnce) return unlinked;
  SettleDrawList();
  std::size_t count = 0;
  for (TSprite* sprite : FDeadList) {
    // Only direct children not already out of the sprite list are taken; deeper sprites are freed
    // through their own parents.
    if (sprite->FParent != this || sprite->FLeftSpriteList) continue;
    if (FBatch && sprite->PlacedAsNew()) --FBatch->Unplaced;
    sprite->FLeftSpriteList = true;
    sprite->FLeftDrawList = true;
    ++count;
  }
  if (count == 0) return unlinked;
  std::erase_if(FDrawList, [](const TSprite* s) { return s->FLeftDrawList; });
  unlinked.reserve(count);
  // Compacts the sprite list in place, keeping creation order, and moves the owners of the taken
  // sprites into the map keyed by pointer.
  auto kept = FSpriteList.begin();
  for (auto& child : FSpriteList) {
    if (child->FLeftSpriteList) {
      TSprite* sprite = child.get();
      unlinked.emplace(sprite, std::move(child));
    } else {
      if (&*kept != &child) *kept = std::move(child);
      ++kept;
    }
  }
  FSpriteList.erase(kept, FSpriteList.end());
  if (FSpriteList.empty()) {
    FSpriteList.shrink_to_fit();
    FDrawList.clear();
    FDrawList.shrink_to_fit();
  }
  return unlinked;
}

void TSpriteEngine::Dead() {
  // Top-level sprites leave the engine's lists first, all in one pass; each is still freed in the
  // dead list's order, last first, with whatever the destructors mark meanwhile.
  std::unordered_map<TSprite*, std::unique_ptr<TSprite>> unlinked = UnlinkDeadChildren();
  while (!FDeadList.empty()) {
    TSprite* sprite = FDeadList.back();
    // A sprite found in the map was unlinked above and only needs destroying.
    const auto it = unlinked.empty() ? unlinked.end() : unlinked.find(sprite);
    if (it != unlinked.end()) {
      std::unique_ptr<TSprite> owned = std::move(it->second);
      unlinked.erase(it);
      owned.reset();  // its destructor takes it off the end of the dead list
    } else {
      sprite->Free();
    }
    // A sprite that could not be freed (it has no parent) still leaves the list.
    if (!FDeadList.empty() && FDeadList.back() == sprite) FDeadList.pop_back();
  }
}

void TSpriteEngine::SetGroupCount(std::int32_t Value) {
  if (Value < 0 || Value == FGroupCount) return;
  if (Value < FGroupCount) {
    // Members of the dropped groups are deselected before the groups go; growing adds empty
    // groups.
    for (std::int32_t i = Value; i < FGroupCount; ++i) ClearGroup(i);
    FGroups.resize(static_cast<std::size_t>(Value));
  } else {
    while (FGroups.size() < static_cast<std::size_t>(Value)) FGroups.push_back(std::make_unique<TGroup>());
  }
  FGroupCount = static_cast<std::int32_t>(FGroups.size());
}

TSpriteEngine::TGroup* TSpriteEngine::GetGroup(std::int32_t Index) {
  if (Index < 0 || Index >= FGroupCount) return nullptr;
  return FGroups[static_cast<std::size_t>(Index)].get();
}

namespace {
bool MatchesFilter(const TSprite* Sprite, const std::vector<TSpriteClass>& Filter) {
  // Null filter entries are skipped; an empty filter matches nothing.
  for (TSpriteClass is : Filter)
    if (is && is(Sprite)) return true;
  return false;
}
}  // namespace

TSpriteEx* TSpriteEngine::Select(const TPoint& Point, const std::vector<TSpriteClass>& Filter, bool Add) {
  if (Filter.empty()) throw ESpriteError("Filter = []");
  if (DrawList().empty()) throw ESpriteError("FDrawList = nil");
  if (!Add) ClearCurrent();
  const std::vector<TSprite*>& list = DrawList();
  // Starting at the end of the draw list, the sprite drawn last is tried first and only one sprite
  // is selected; only top-level sprites are searched.
  for (std::size_t i = list.size(); i-- > 0;) {
    auto* ex = dynamic_cast<TSpriteEx*>(list[i]);
    if (ex && MatchesFilter(ex, Filter) && PointInRect(Point, ex->BoundsRect())) {
      ex->SetSelected(true);
      ObjectsSelected = !FCurrentSelected.empty();
      return ex;
    }
  }
  return nullptr;
}

TSpriteEx* TSpriteEngine::Select(const TPoint& Point, bool Add) { return Select(Point, {&SpriteIsA<TSprite>}, Add); }

void TSpriteEngine::GroupSelect(const TRect& Area, const std::vector<TSpriteClass>& Filter, bool Add) {
  if (Filter.empty()) throw ESpriteError("Filter = []");
  if (!Add) ClearCurrent();
  // Top-level children in creation order; each one overlapping Area is selected.
  for (std::int32_t i = 0; i < Count(); ++i) {
    auto* ex = dynamic_cast<TSpriteEx*>(Items(i));
    if (ex && MatchesFilter(ex, Filter) && OverlapRect(ex->BoundsRect(), Area)) ex->SetSelected(true);
  }
  ObjectsSelected = !FCurrentSelected.empty();
}

void TSpriteEngine::GroupSelect(const TRect& Area, bool Add) { GroupSelect(Area, {&SpriteIsA<TSprite>}, Add); }

void TSpriteEngine::ClearCurrent() {
  while (!FCurrentSelected.empty()) {
    TSpriteEx* sprite = FCurrentSelected.back();
    sprite->SetSelected(false);
    // If SetSelected left the entry in place, it is popped here so the loop still ends.
    if (!FCurrentSelected.empty() && FCurrentSelected.back() == sprite) FCurrentSelected.pop_back();
  }
  ObjectsSelected = false;
}

void TSpriteEngine::ClearGroup(std::int32_t GroupNumber) {
  TGroup* group = GetGroup(GroupNumber);
  if (!group) return;
  // Members are deselected but stay in the group.
  for (std::size_t i = 0; i < group->size(); ++i) (*group)[i]->SetSelected(false);
}

void TSpriteEngine::GroupToCurrent(std::int32_t GroupNumber, bool Add) {
  if (!Add) ClearCurrent();
  TGroup* group = GetGroup(GroupNumber);
  if (!group) return;
  for (std::size_t i = 0; i < group->size(); ++i) (*group)[i]->SetSelected(true);
}

void TSpriteEngine::CurrentToGroup(std::int32_t GroupNumber, bool Add) {
  // With Add false the group's members are deselected, which takes them out of the current
  // selection before the rest joins the group.
  if (!Add) ClearGroup(GroupNumber);
  if (!GetGroup(GroupNumber)) return;
  // A copy, so the loop walks a fixed snapshot of the selection.
  const std::vector<TSpriteEx*> selected = FCurrentSelected;
  for (TSpriteEx* sprite : selected) sprite->SetGroupNumber(GroupNumber);
}

// ============================================================================= TAnimatedSprite

TAnimatedSprite::TAnimatedSprite(TSprite* AParent) : TSpriteEx(AParent) {}

void TAnimatedSprite::SetAnimStart(std::int32_t Value) {
  if (Value == FAnimStart) return;
  FAnimStart = Value;
  // Changing the start moves AnimPos to it.
  AnimPos = static_cast<float>(Value);
}

// With AnimStart 4 and AnimCount 3 this holds while AnimPos is in [6, 7).
bool TAnimatedSprite::AnimEnded() const { return static_cast<std::int32_t>(AnimPos) == FAnimStart + AnimCount - 1; }

void TAnimatedSprite::SetAnim(const std::string& AniImageName, std::int32_t AniStart, std::int32_t AniCount,
                              float AniSpeed, bool AniLooped, bool DoMirror, bool ADoAnimate, TAnimPlayMode PlayMode) {
  SetImageName(AniImageName);
  FAnimStart = AniStart;
  AnimCount = AniCount;
  AnimSpeed = AniSpeed;
  AnimLooped = AniLooped;
  MirrorX = DoMirror;
  DoAnimate = ADoAnimate;
  AnimPlayMode = PlayMode;
  // Pattern and position are reset only if the current pattern lies outside the new range;
  // SetAnimStart is not used, so otherwise AnimPos keeps running.
  if (FPatternIndex < AniStart || FPatternIndex >= AniStart + AniCount) {
    // Without frames there is nothing to wrap into: start at AniStart.
    SetPatternIndex(AniCount >= 1 ? AniStart % AniCount : AniStart);
    AnimPos = static_cast<float>(AniStart);
  }
}

void TAnimatedSprite::SetAnim(const std::string& AniImageName, std::int32_t AniStart, std::int32_t AniCount,
                              float AniSpeed, bool AniLooped, TAnimPlayMode PlayMode) {
  // The mirror and animate settings stay as they are.
  SetAnim(AniImageName, AniStart, AniCount, AniSpeed, AniLooped, MirrorX, DoAnimate, PlayMode);
}

void TAnimatedSprite::DoMove(float MoveCount) {
  TSpriteEx::DoMove(MoveCount);
  if (!DoAnimate) return;
  const std::int32_t start = FAnimStart;
  const std::int32_t end = FAnimStart + AnimCount;  // one past the last frame
  switch (AnimPlayMode) {
    // With start 0, count 4 and speed 0.5, AnimPos going from 3.5 to 4.0 reaches the end: it
    // restarts at 0 when looped, or stays on 3 and stops animating.
    case pmForward:
      AnimPos += AnimSpeed * MoveCount;
      if (AnimPos >= static_cast<float>(end)) {
        if (static_cast<std::int32_t>(AnimPos) == start) OnAnimStart();
        if (AnimEnded()) OnAnimEnd();
        if (AnimLooped) {
          AnimPos = static_cast<float>(start);
        } else {
          AnimPos = static_cast<float>(end - 1);
          DoAnimate = false;
        }
      }
      SetPatternIndex(static_cast<std::int32_t>(AnimPos));
      ImageIndex = static_cast<std::int32_t>(AnimPos);
      break;
    case pmBackward:
      AnimPos -= AnimSpeed * MoveCount;
      if (AnimPos < static_cast<float>(start)) {
        // Below the start, AnimPos is set to end, one past the last frame; a non-looped run stops.
        AnimPos = static_cast<float>(end);
        if (!AnimLooped) DoAnimate = false;
      }
      SetPatternIndex(static_cast<std::int32_t>(AnimPos));
      ImageIndex = static_cast<std::int32_t>(AnimPos);
      break;
    // The speed's sign flips when AnimPos leaves the range, so it bounces; a non-looped run stops
    // after reaching end and then start again. The pattern is AnimPos rounded.
    case pmPingPong: {
      AnimPos += AnimSpeed * MoveCount;
      if (AnimLooped) {
        if (AnimPos > static_cast<float>(end - 1) || AnimPos < static_cast<float>(start)) AnimSpeed = -AnimSpeed;
      } else {
        if (AnimPos > static_cast<float>(end) || AnimPos < static_cast<float>(start)) AnimSpeed = -AnimSpeed;
        const std::int32_t frame = static_cast<std::int32_t>(AnimPos);
        if (frame == end) FPingPongMark1 = true;
        if (frame == start && FPingPongMark1) FPingPongMark2 = true;
        if (FPingPongMark1 && FPingPongMark2) {
          DoAnimate = false;
          FPingPongMark1 = false;
          FPingPongMark2 = false;
        }
      }
      const std::int32_t index = RoundI(AnimPos);
      SetPatternIndex(index);
      ImageIndex = index;
      break;
    }
  }
}

void TAnimatedSprite::Assign(const TSprite& Value) {
  // Animation fields come before the base fields; SetAnimStart moves AnimPos to the source's start
  // when the two differ.
  if (const auto* v = dynamic_cast<const TAnimatedSprite*>(&Value)) {
    DoAnimate = v->DoAnimate;
    SetAnimStart(v->FAnimStart);
    AnimCount = v->AnimCount;
    AnimSpeed = v->AnimSpeed;
    AnimLooped = v->AnimLooped;
  }
  TSpriteEx::Assign(Value);
}

// =============================================================================== TPlayerSprite

TPlayerSprite::TPlayerSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}

void TPlayerSprite::UpdateVelocity() {
  // Direction counts in steps of 256 and is offset by 192 steps, three quarters of a turn, before
  // the lookup; velocity is speed times the looked-up values.
  VelocityX = static_cast<float>(Cos256(FDirection + 192) * FSpeed);
  VelocityY = static_cast<float>(Sin256(FDirection + 192) * FSpeed);
}

void TPlayerSprite::SetSpeed(float Value) {
  // Clamped to [MinSpeed, MaxSpeed]; velocity follows.
  if (Value > MaxSpeed)
    Value = MaxSpeed;
  else if (Value < MinSpeed)
    Value = MinSpeed;
  FSpeed = Value;
  UpdateVelocity();
}

void TPlayerSprite::SetDirection(std::int32_t Value) {
  FDirection = Value;
  UpdateVelocity();
}

void TPlayerSprite::Accelerate() {
  if (FSpeed == MaxSpeed) return;
  // Steps by Acceleration but never past MaxSpeed.
  FSpeed = std::min(FSpeed + Acceleration, MaxSpeed);
  UpdateVelocity();
}

void TPlayerSprite::Deccelerate() {
  if (FSpeed == MinSpeed) return;
  FSpeed = std::max(FSpeed - Decceleration, MinSpeed);
  UpdateVelocity();
}

void TPlayerSprite::FlipXDirection() {
  // Mirrors the direction in 256 steps: 64 becomes 192, 0 stays. Velocity is not recomputed.
  if (FDirection > 0) FDirection = 256 - FDirection;
}

// 32 becomes 96 and 200 becomes 184. Velocity is not recomputed.
void TPlayerSprite::FlipYDirection() { FDirection = FDirection <= 128 ? 128 - FDirection : 384 - FDirection; }

void TPlayerSprite::UpdatePos(float MoveCount) {
  // Moves by velocity scaled by MoveCount.
  SetX(FX + VelocityX * MoveCount);
  SetY(FY + VelocityY * MoveCount);
}

// =============================================================================== TJumperSprite

TJumperSprite::TJumperSprite(TSprite* AParent) : TPlayerSprite(AParent) {
  Acceleration = 0.2f;
  Decceleration = 0.2f;
}

void TJumperSprite::Accelerate() {
  if (FSpeed == MaxSpeed) return;
  // Unlike the base class, velocity is not recomputed, so VelocityY stays under the jump logic's
  // control.
  FSpeed = std::min(FSpeed + Acceleration, MaxSpeed);
}

void TJumperSprite::Deccelerate() {
  if (FSpeed == MinSpeed) return;
  FSpeed = std::max(FSpeed - Decceleration, MinSpeed);
}

void TJumperSprite::SetJumpState(TJumpState Value) {
  // Entering jsNone or jsFalling from another state zeroes VelocityY.
  if (Value != FJumpState && (Value == jsNone || Value == jsFalling)) VelocityY = 0;
  FJumpState = Value;
}

void TJumperSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  switch (FJumpState) {
    case jsNone:
      // A jump starts only from jsNone; a negative VelocityY moves the sprite up.
      if (DoJump) {
        FJumpState = jsJumping;
        VelocityY = -JumpHeight;
      }
      break;
    case jsJumping:
      SetY(FY + VelocityY * MoveCount);
      // JumpSpeed is added on each move as gravity; once velocity turns positive the sprite falls.
      VelocityY += JumpSpeed;
      if (VelocityY > 0) FJumpState = jsFalling;
      break;
    // Nothing in this method ends a fall; only SetJumpState can.
    case jsFalling:
      SetY(FY + VelocityY * MoveCount);
      VelocityY += JumpSpeed;
      if (VelocityY > MaxFallSpeed) VelocityY = MaxFallSpeed;
      break;
  }
  // A jump request lasts for one move only.
  DoJump = false;
}

// =========================================================================== TBackgroundSprite

TBackgroundSprite::TBackgroundSprite(TSprite* AParent) : TAnimatedSprite(AParent) {
  SetX(0);
  SetY(0);
  Collisioned = false;
}

// A size of 0 by 0 frees both maps.
TBackgroundSprite::~TBackgroundSprite() { SetMapSize(0, 0); }

void TBackgroundSprite::SetMapSize(std::int32_t AMapWidth, std::int32_t AMapHeight) {
  // Pixel size is recomputed even when the map size is unchanged, so a changed cell size takes
  // effect on a repeated call; the product is taken in 64 bits, then narrowed.
  FPixelWidth = static_cast<std::int32_t>(static_cast<std::int64_t>(AMapWidth) * Width);
  FPixelHeight = static_cast<std::int32_t>(static_cast<std::int64_t>(AMapHeight) * Height);
  if (AMapWidth == FMapWidth && AMapHeight == FMapHeight) return;
  // Any non-positive dimension empties both maps.
  if (AMapWidth <= 0 || AMapHeight <= 0) {
    FMapWidth = 0;
    FMapHeight = 0;
    FCellMap = {};
    FCollisionMap = {};
    return;
  }
  FMapWidth = AMapWidth;
  FMapHeight = AMapHeight;
  const std::size_t cells = static_cast<std::size_t>(AMapWidth) * static_cast<std::size_t>(AMapHeight);
  // A new size discards the old contents: every cell becomes 0 and every cell collidable.
  FCellMap.assign(cells, 0);
  FCollisionMap.assign(cells, 1);
}

bool TBackgroundSprite::InMap(std::int32_t AX, std::int32_t AY) const {
  return AX >= 0 && AY >= 0 && AX < FMapWidth && AY < FMapHeight;
}

std::int32_t TBackgroundSprite::Cells(std::int32_t AX, std::int32_t AY) const {
  // -1 outside the map; cells are stored row by row at y times width plus x.
  if (!InMap(AX, AY)) return -1;
  return FCellMap[static_cast<std::size_t>(AY) * static_cast<std::size_t>(FMapWidth) + static_cast<std::size_t>(AX)];
}

void TBackgroundSprite::SetCell(std::int32_t AX, std::int32_t AY, std::int32_t Value) {
  if (!InMap(AX, AY)) return;
  FCellMap[static_cast<std::size_t>(AY) * static_cast<std::size_t>(FMapWidth) + static_cast<std::size_t>(AX)] = Value;
}

bool TBackgroundSprite::CollisionMap(std::int32_t AX, std::int32_t AY) const {
  // Outside the map nothing collides.
  if (!InMap(AX, AY)) return false;
  return FCollisionMap[static_cast<std::size_t>(AY) * static_cast<std::size_t>(FMapWidth) +
                       static_cast<std::size_t>(AX)] != 0;
}

void TBackgroundSprite::SetCollisionMap(std::int32_t AX, std::int32_t AY, bool Value) {
  if (!InMap(AX, AY)) return;
  FCollisionMap[static_cast<std::size_t>(AY) * static_cast<std::size_t>(FMapWidth) + static_cast<std::size_t>(AX)] =
      Value ? 1 : 0;
}

void TBackgroundSprite::Draw() {
  // Without a texture neither the background nor its children are drawn; there is no culling here,
  // as WalkCells picks the visible cells.
  if (!Visible || !LookupTexture()) return;
  if (Engine()) {
    DoDraw();
    NoteDrawn();
  }
  const std::vector<TSprite*>& list = DrawList();
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->Draw();
}

void TBackgroundSprite::DoDraw() {
  TSpriteEngine* e = Engine();
  if (!e) return;
  const TTexture texture = LookupTexture();
  if (!texture) return;
  const float ox = static_cast<float>(Offset.X);
  const float oy = static_cast<float>(Offset.Y);
  // Tiled pictures always draw flipped as set; the cells of a map follow the draw mode.
  const std::int32_t mode = Tiled ? 0 : DrawMode();
  const TColor4 colors = CellColors();
  // Each cell is drawn with the same texture at the position WalkCells passes, less Offset.
  WalkCells([&](std::int32_t x, std::int32_t y) {
    if (mode == 0)
      e->Canvas.DrawColor(texture, MirrorX, static_cast<float>(x) - ox, static_cast<float>(y) - oy, colors, BlendMode);
    else if (mode == 1)
      e->Canvas.DrawRotate(texture, static_cast<float>(x) - ox, static_cast<float>(y) - oy, Angle, 1.0f, BlendMode,
                           colors);
  });
}

void TBackgroundSprite::WalkCells(const std::function<void(std::int32_t X, std::int32_t Y)>& Cell) const {
  const TSpriteEngine* e = Engine();
  if (!e || FMapWidth < 1 || FMapHeight < 1) return;
  const std::int32_t W = Width;
  const std::int32_t H = Height;
  // A cell of no size has nowhere to repeat.
  if (W < 1 || H < 1) return;
  const std::int32_t VW = e->VisibleWidth;
  const std::int32_t VH = e->VisibleHeight;
  // Screen position of the map's corner, from the rounded negated world positions.
  const std::int32_t PX = RoundI(-static_cast<double>(e->WorldX) - FX);
  const std::int32_t PY = RoundI(-static_cast<double>(e->WorldY) - FY);
  // The C++ remainder keeps the sign of PX, so SX lies in (-W, W).
  const std::int32_t SX = PX % W;
  const std::int32_t SY = PY % H;
  // Enough cells to cover the visible width, plus one.
  const std::int32_t NC = (W + VW) / W + 1;
  const std::int32_t NR = (H + VH) / H + 1;

  if (Tiled) {
    switch (TileMode) {
      case tmHorizontal:
        // With W 64, VisibleWidth 640, WorldX 100 and FX 0: PX is -100, SX -36 and NC 12, so t
        // from -1 to 12 places tiles from -100 to 732, covering 0 to 640.
        for (std::int32_t t = -1; t <= NC; ++t) Cell(SX + W * t, PY);
        break;
      case tmVertical:
        for (std::int32_t r = -1; r <= NR; ++r) Cell(PX, SY + H * r);
        break;
      case tmFull:
        for (std::int32_t r = -1; r <= NR; ++r)
          for (std::int32_t t = -1; t <= NC; ++t) Cell(SX + W * t, SY + H * r);
        break;
    }
    return;
  }

  std::int32_t C0 = PX / W;
  std::int32_t F = 0;
  // A negative PX / W counts the map columns F left of the screen; screen slot col then shows map
  // column col plus F. With PX -100 and W 64: C0 is -1, so F is 1 and C0 0, and slot 0 at SX -36
  // is map column 1.
  if (C0 < 0) {
    F = -C0;
    C0 = 0;
  }
  const std::int32_t rowStart = PY / H;
  const std::int32_t R0 = std::max(rowStart, 0);
  const std::int32_t G = rowStart < 0 ? -rowStart : 0;
  // Stops at the map's last column or the last visible slot, whichever comes first; in that
  // example with a 20-column map, min(19, 12).
  const std::int32_t C1 = std::min(C0 + FMapWidth - F, NC);
  const std::int32_t R1 = std::min(R0 + FMapHeight - G, NR);
  for (std::int32_t row = R0; row < R1; ++row)
    for (std::int32_t col = C0; col < C1; ++col) Cell(SX + W * col, SY + H * row);
}

TRect TBackgroundSprite::BoundsRect() const {
  const TSpriteEngine* e = Engine();
  const float cx = e ? e->WorldX : 0.0f;
  const float cy = e ? e->WorldY : 0.0f;
  // A tiled background reports the visible window, or an empty rectangle without an engine.
  if (Tiled) return {0, 0, e ? e->VisibleWidth : 0, e ? e->VisibleHeight : 0};
  if (FImageName == " ") return {0, 0, 0, 0};
  // The same corner WalkCells uses, truncated toward zero here instead of rounded.
  const auto left = static_cast<std::int32_t>(-static_cast<double>(cx) - FX);
  const auto top = static_cast<std::int32_t>(-static_cast<double>(cy) - FY);
  return {left, top, left + Width * FMapWidth, top + Height * FMapHeight};
}
