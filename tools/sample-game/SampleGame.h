#pragma once
// The sample game folder: a small but complete set of XQ archives written from procedural pictures
// and generated music, so that the program shows a living scene without any installed game.
//
//   MakeSampleGame("/tmp/sg");                                    // every archive, no edition key
//   MakeSampleArchive("/tmp/keyed", "Map", ArchiveFormat::EditionIVs[1]);  // one keyed archive
#include <cstdint>
#include <string>
#include <vector>

namespace sample_game {

// The maps of the folder (9-digit ids, Map.xq/Map/Map<first digit>/<id>.img).
inline constexpr const char* FieldMapId = "100000000";   // "Meadow Field": slopes, walls, platforms, ladder, rope
inline constexpr const char* LinkedMapId = "100000001";  // only info/link to the field
inline constexpr const char* TownMapId = "100000100";    // "Brackenmoor Town": houses, NPCs
inline constexpr const char* HollowMapId = "200000000";  // "Lantern Hollow": pond, cave backdrop

// Skills of the sample (ids of the skill picker's fixed list): one that strikes up to six mobs
// once each, one with ground tiles (three variants) and frames one level deeper, one that throws a
// ball, and a plain one; all hit six times except the first.
inline constexpr const char* SingleHitSkillId = "1001005";
inline constexpr const char* TileSkillId = "2121007";
inline constexpr const char* BallSkillId = "3121015";
inline constexpr const char* PlainSkillId = "5101004";

// The archives a folder must hold to open, in the order they are written.
std::vector<std::string> ArchiveNames();

// Writes one archive ("Map" -> Dir/Map.xq) with the edition vector IV (0: names masked only, canvas
// blocks scrambled without a key). Throws std::invalid_argument for a name not in ArchiveNames().
void MakeSampleArchive(const std::string& dir, const std::string& name, std::uint32_t iv = 0);

}  // namespace sample_game

// Writes every archive of the sample game into Dir (created when missing), without an edition key.
// The folder opens in the newer in-game UI style; OlderUI writes the UI archive of the older style
// (no UIWindow4.img and no game-style screen).
void MakeSampleGame(const std::string& dir, bool olderUI = false);
