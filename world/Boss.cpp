/*
 * Turns a map id into the boss drops that belong to it. Two special cases are checked before a
 * fixed table that lists maps, mobs and one drop point per row. SpawnMapBosses reads the current
 * map id as an integer and drops each boss in the returned order.
 */
#include "world/Boss.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "world/Mob2.h"
#include "world/TolloMap.h"

namespace {

// Every map in Maps gets every mob in Mobs, all at the same point (X, Y).
struct TBossRow {
  std::vector<std::int32_t> Maps;
  std::vector<std::int32_t> Mobs;
  std::int32_t X;
  std::int32_t Y;
};

// The parts of the two-map boss in drop order: the ids from 8810003 below 8810007, those from
// 8810008 below 8810010, then 8810002 and 8810007.
constexpr std::int32_t kTenParts[] = {8810003, 8810004, 8810005, 8810006, 8810008, 8810009, 8810002, 8810007};

// A function-local static, built on the first call; C++ makes that first initialisation happen
// once even under concurrent calls.
const std::vector<TBossRow>& BossTable() {
  static const std::vector<TBossRow> table = {
      {{100020101}, {6130101}, -800, 100},
      {{100020301}, {8220007}, 170, -800},
      {{100020401}, {6300005}, 150, -700},
      {{101040300}, {5220002}, 300, -500},
      {{102020500}, {3220000}, 250, 2050},
      {{102040600}, {9400725}, -150, -250},
      {{103020320}, {5090000}, 400, 250},
      {{103030400}, {6220000}, -500, 0},
      {{104010200}, {2220000}, 250, 170},
      {{105100300, 105100400}, {8830004, 8830005, 8830000}, 400, -200},
      {{106021401, 106021500}, {3300005}, 0, -100},
      {{106021600, 106021700}, {3300008}, 0, -100},
      {{120030500}, {5220000}, -1000, 0},
      {{200080000}, {9400726}, -1000, 0},
      {{200101500}, {6160003}, 500, 100},
      {{211040500}, {8220001}, 0, 400},
      {{211041400}, {6090000}, 1300, 0},
      {{211070100, 211070200}, {8840000, 8840003, 8840005, 8840004}, 0, -300},
      {{220080001}, {8500000, 8500001, 8500002, 8500003, 8500004}, -400, -600},
      {{222010401}, {7130400, 7130401, 7130402}, 500, 0},
      {{230020100}, {4220000}, -100, 500},
      {{250010304}, {9300200}, -400, 300},
      {{261010102, 261020401}, {8090000}, 0, 0},
      {{261030000}, {8220002}, -600, -600},
      {{270050100}, {9410070}, 0, -220},
      {{271040100}, {8850011}, -150, -100},
      {{551030200}, {9420542, 9420547}, -350, 500},
      {{702060000}, {9600026}, 0, 400},
      {{801040100}, {9400300, 9400112, 9400113}, 700, 0},
      {{921133000}, {8210006}, 500, -300},
  };
  return table;
}

}  // namespace

std::vector<TBossSpawn> MapBosses(std::int32_t MapID) {
  std::vector<TBossSpawn> spawns;
  // Both map ids get the same eight parts, each at (80, 200), and the table is not consulted.
  if (MapID == 240060200 || MapID == 240060201) {
    for (std::int32_t id : kTenParts) spawns.push_back({id, 80, 200});
    return spawns;
  }
  // The two mobs drop at separate points on the same height.
  if (MapID == 800040410) return {{9400407, 180, 0}, {9400409, 650, 0}};
  // Every matching row adds its mobs in table order. For 105100300 that is three spawns, each at
  // (400, -200).
  for (const TBossRow& row : BossTable()) {
    if (std::find(row.Maps.begin(), row.Maps.end(), MapID) == row.Maps.end()) continue;
    for (std::int32_t id : row.Mobs) spawns.push_back({id, row.X, row.Y});
  }
  return spawns;
}

void SpawnMapBosses() {
  std::int32_t mapID = 0;
  const char* first = CurrentMapID.data();
  const char* last = first + CurrentMapID.size();
  // from_chars takes digits with an optional leading minus but no plus sign or spaces. The whole
  // string must be consumed, so an empty id or "100020101a" drops nothing.
  const auto [end, error] = std::from_chars(first, last, mapID);
  if (error != std::errc() || end != last) return;
  for (const TBossSpawn& boss : MapBosses(mapID)) TMob::Drop(std::to_string(boss.Id), boss.X, boss.Y, 0, 0, ceNone, 0);
}
