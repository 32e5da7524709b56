#pragma once
// Ladders and ropes of the current map, as a plain list that climbing actors test against.
#include <cstdint>
#include <vector>

#include "core/PXT_TypesEx.h"

struct TLadderRope {
  std::int32_t X = 0;     // abscissa
  std::int32_t Y1 = 0;    // top end
  std::int32_t Y2 = 0;    // bottom end
  std::int32_t Page = 0;  // layer
  std::int32_t uf = 0;    // 1 when the top end leads onto a foothold
  std::int32_t L = 0;     // 1 for a ladder, 0 for a rope

  // Rebuilds LadderRopeList from MapRoot's "ladderRope" node, in node order.
  static void Create();
  // The ladder or rope whose grab box (X - 10 < P.X < X + 10, Y1 - 12 < P.Y < Y2 + 12) holds P; the
  // last one in list order when several do. OnLadder tells whether any does; the record means
  // nothing otherwise.
  static TLadderRope Find(TPoint P, bool& OnLadder);
};

// The ladders and ropes of the map loaded last.
extern std::vector<TLadderRope> LadderRopeList;
// Returns this module's variable to its declared default (no ladders).
void ResetLadderRopes();
