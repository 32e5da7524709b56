/*
 * Keeps the current map's ladders and ropes as a flat list read from the map data, and finds the
 * one a point is on by scanning all of them.
 */
#include "world/LadderRopes.h"

#include "core/XQIMGFile.h"
#include "world/TolloMap.h"

std::vector<TLadderRope> LadderRopeList;

void ResetLadderRopes() { LadderRopeList.clear(); }

void TLadderRope::Create() {
  // Emptied first, so a map without a "ladderRope" section keeps no ladders from the previous one.
  LadderRopeList.clear();
  TXQIMGEntry* section = MapRoot ? MapRoot->GetChild("ladderRope") : nullptr;
  if (!section) return;
  for (const auto& node : section->Children()) {
    TLadderRope r;
    r.X = node->Get("x", std::int32_t{0});
    r.Y1 = node->Get("y1", std::int32_t{0});
    r.Y2 = node->Get("y2", std::int32_t{0});
    r.L = node->Get("l", std::int32_t{0});
    r.Page = node->Get("page", std::int32_t{0});
    r.uf = node->Get("uf", std::int32_t{0});
    LadderRopeList.push_back(r);
  }
}

TLadderRope TLadderRope::Find(TPoint P, bool& OnLadder) {
  OnLadder = false;
  TLadderRope result;
  for (const TLadderRope& r : LadderRopeList) {
    // 64-bit sums: ends near the integer limits must not wrap.
    const std::int64_t x = r.X, y1 = r.Y1, y2 = r.Y2;
    // Example: X 100, Y1 50, Y2 300 accepts (95, 40), since 90 < 95 < 110 and 38 < 40 < 312.
    if (x - 10 < P.X && P.X < x + 10 && y1 - 12 < P.Y && P.Y < y2 + 12) {
      OnLadder = true;
      result = r;
    }
  }
  return result;
}
