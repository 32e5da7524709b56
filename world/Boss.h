#pragma once
// Bosses of the maps whose boss appears by an event rather than from the map's life entries: a fixed
// table of maps and the mobs dropped at fixed points there.
#include <cstdint>
#include <vector>

// One boss drop of the table: mob Id at (X, Y).
struct TBossSpawn {
  std::int32_t Id;
  std::int32_t X;
  std::int32_t Y;
};

// The bosses of map MapID in drop order; empty for a map not in the table.
std::vector<TBossSpawn> MapBosses(std::int32_t MapID);

// Drops the bosses of the current map (CurrentMapID, matched by its integer value) through
// TMob::Drop with roaming bounds 0 and no colour effect.
void SpawnMapBosses();
