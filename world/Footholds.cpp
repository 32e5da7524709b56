/*
 * Builds the current map's footholds from the map data and answers geometric queries on them.
 * CreateFHs reads each layer, group and foothold node into a TFoothold owned by FootholdTree,
 * fills and sorts the two abscissa lists, then links neighbours by id. FindBelow, FindWallR and
 * FindWallL each scan every foothold linearly, and DrawFootHolds paints them as an overlay.
 */
#include "world/Footholds.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <unordered_map>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "platform/Error.h"
#include "world/TolloMap.h"

std::unique_ptr<TFootholdTree> FootholdTree;
// Bumped by each CreateFHs; ResetFootholds leaves it as it is.
std::uint32_t FootholdGeneration = 0;
std::vector<std::int32_t> FootholdX1List;
std::vector<std::int32_t> FootholdX2List;

void ResetFootholds() {
  FootholdTree.reset();
  FootholdX1List.clear();
  FootholdX2List.clear();
}

namespace {

// A node name read as a decimal integer; layers, groups and footholds are named by numbers. A name
// that is none fails naming the node.
std::int32_t NameToInt(const TXQIMGEntry& Node) {
  const std::string& Name = Node.Name();
  std::int32_t value = 0;
  const char* first = Name.data();
  const char* last = first + Name.size();
  // std::from_chars accepts no '+' sign, so one is skipped here: "+7" gives 7, while a lone "+"
  // still fails.
  if (first != last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, value);
  // Out-of-range values fail too, as does trailing text such as "12a".
  if (Name.empty() || ec != std::errc() || end != last) {
    BrackenmoorError error("'" + Name + "' is not a valid integer value");
    SetPlaceOf(error, Node);
    throw error;
  }
  return value;
}

}  // namespace

TFootholdTree::~TFootholdTree() {
  // Destroying the tree empties the global abscissa lists along with it.
  FHs.clear();
  FootholdX1List.clear();
  FootholdX2List.clear();
}

void TFootholdTree::CreateFHs() {
  // Bumped before any reading, so a load that throws midway still changes the generation.
  ++FootholdGeneration;
  if (FootholdTree) {
    // The tree object is reused. Clearing FHs frees every old foothold, so pointers to the
    // previous map's footholds no longer point at live objects.
    FootholdTree->FHs.clear();
    FootholdX1List.clear();
    FootholdX2List.clear();
  } else {
    FootholdTree = std::make_unique<TFootholdTree>();
    FootholdX1List.clear();
    FootholdX2List.clear();
  }
  TFootholdTree& tree = *FootholdTree;
  if (TXQIMGEntry* root = MapRoot ? MapRoot->GetChild("foothold") : nullptr) {
    for (const auto& layer : root->Children())
      for (const auto& group : layer->Children())
        for (const auto& node : group->Children()) {
          const std::int32_t x1 = node->Get("x1", std::int32_t{0});
          const std::int32_t y1 = node->Get("y1", std::int32_t{0});
          const std::int32_t x2 = node->Get("x2", std::int32_t{0});
          const std::int32_t y2 = node->Get("y2", std::int32_t{0});
          auto fh = std::make_unique<TFoothold>(TPoint{x1, y1}, TPoint{x2, y2}, 0);
          fh->SetNextID(node->Get("next", std::int32_t{0}));
          fh->SetPrevID(node->Get("prev", std::int32_t{0}));
          fh->SetPlatformID(NameToInt(*group));
          fh->SetID(NameToInt(*node));
          fh->SetZ(NameToInt(*layer));
          tree.Insert(std::move(fh));
          FootholdX1List.push_back(x1);
          FootholdX2List.push_back(x2);
        }
  }
  // Each list is sorted on its own, so the i-th X1 and the i-th X2 need not belong to the same
  // foothold.
  std::sort(FootholdX1List.begin(), FootholdX1List.end());
  std::sort(FootholdX2List.begin(), FootholdX2List.end());

  // Links by id; with duplicate ids the last one in list order wins (never the foothold itself).
  // The last two footholds of each id are enough to find that one.
  std::unordered_map<std::int32_t, std::pair<TFoothold*, TFoothold*>> lastOfId;  // last, the one before
  lastOfId.reserve(tree.FHs.size());
  for (const auto& f : tree.FHs) {
    auto& [last, before] = lastOfId[f->ID()];
    before = last;
    last = f.get();
  }
  const auto linked = [&lastOfId](const TFoothold* From, std::int32_t ID) -> TFoothold* {
    const auto it = lastOfId.find(ID);
    if (it == lastOfId.end()) return nullptr;
    // Example: A, B and C all have id 5. A link to 5 from A or B goes to C, and from C it goes to
    // B. A foothold alone with its id gets no link, because the pair's second entry is null.
    return it->second.first != From ? it->second.first : it->second.second;
  };
  for (const auto& a : tree.FHs) {
    // A link id that matches no foothold leaves the pointer null.
    if (TFoothold* prev = linked(a.get(), a->PrevID())) a->SetPrev(prev);
    if (TFoothold* next = linked(a.get(), a->NextID())) a->SetNext(next);
  }
}

void TFootholdTree::Insert(std::unique_ptr<TFoothold> F) { FHs.push_back(std::move(F)); }

TPoint TFootholdTree::FindBelow(TPoint Pos, TFoothold*& FH) const {
  TFoothold* best = nullptr;
  double bestY = 0;
  for (const auto& f : FHs) {
    // Skipping walls also keeps the slope division below from dividing by zero.
    if (f->IsWall()) continue;
    const bool inRange = (f->X1() <= Pos.X && Pos.X <= f->X2()) || (f->X2() <= Pos.X && Pos.X <= f->X1());
    if (!inRange) continue;
    const double x1 = f->X1(), y1 = f->Y1(), x2 = f->X2(), y2 = f->Y2();
    // Height of the segment at Pos.X by linear interpolation: from (0, 100) to (100, 200), X 50
    // gives 150.
    const double y = (y1 - y2) / (x1 - x2) * (Pos.X - x1) + y1;
    if (y >= Pos.Y && (!best || y < bestY)) {
      best = f.get();
      bestY = y;
    }
    if (!best) FH = f.get();  // the last one examined while none lies below
  }
  if (!best) return {NoFootholdBelow, NoFootholdBelow};
  FH = best;
  // The height is truncated toward zero, so 150.7 becomes 150.
  return {Pos.X, static_cast<std::int32_t>(bestY)};
}

TFoothold* TFootholdTree::FindWallR(TPoint P) const {
  TFoothold* found = nullptr;
  for (const auto& f : FHs) {
    if (!f->IsWall()) continue;
    // Only walls with Y1 <= Y2 can match; the largest X1 wins, and ties keep the earlier foothold.
    if (f->X1() <= P.X && f->Y1() <= P.Y && P.Y <= f->Y2() && (!found || f->X1() > found->X1())) found = f.get();
  }
  return found;
}

TFoothold* TFootholdTree::FindWallL(TPoint P) const {
  TFoothold* found = nullptr;
  for (const auto& f : FHs) {
    if (!f->IsWall()) continue;
    // Only walls with Y2 <= Y1 can match; the smallest X1 wins, and ties keep the earlier
    // foothold.
    if (f->X1() >= P.X && f->Y2() <= P.Y && P.Y <= f->Y1() && (!found || f->X1() < found->X1())) found = f.get();
  }
  return found;
}

void TFootholdTree::DrawFootHolds() const {
  gfx::Canvas* canvas = GameCanvas.Handle();
  if (!canvas || !SpriteEngine) return;
  constexpr gfx::Color kColour = 0xFFFF0000u;
  const float wx = SpriteEngine->WorldX;
  const float wy = SpriteEngine->WorldY;
  for (const auto& f : FHs) {
    const gfx::PointF a{static_cast<float>(f->X1()) - wx, static_cast<float>(f->Y1()) - wy};
    const gfx::PointF b{static_cast<float>(f->X2()) - wx, static_cast<float>(f->Y2()) - wy};
    canvas->DrawLine(a, b, kColour, kColour, gfx::kBlendNormal);
    // The second line sits one pixel to the right for a wall and one pixel further down (+Y) for a
    // floor, so each segment is drawn two pixels thick.
    const float dx = f->IsWall() ? 1.0f : 0.0f;
    const float dy = f->IsWall() ? 0.0f : 1.0f;
    canvas->DrawLine({a.x + dx, a.y + dy}, {b.x + dx, b.y + dy}, kColour, kColour, gfx::kBlendNormal);
  }
}
