#include "tools/xqwrite/Seeds.h"

namespace xqwrite {

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> SeedArchives() {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> seeds;
  for (std::uint32_t iv : ArchiveFormat::EditionIVs) {
    ArchiveWriter w;
    w.iv = iv;
    WriterDir& map = w.Root().AddDir("Map");
    map.AddDir("Map1").AddFile("100000000.img", {1, 2, 3, 4});
    map.AddDir("Map2").AddFile("200000000.img", {5, 6});
    map.AddFile("MapHelper.img", {7});
    w.Root().AddFile("Mob.img", {8, 9, 10}, NamePlacement::OutOfLine);
    w.Root().AddDir("Wide \xED\x95\x9C").AddFile("Map1", {}, NamePlacement::Inline);  // reuses no name
    seeds.emplace_back("Map-" + std::to_string(iv) + ".xq", w.Build());
  }
  ArchiveWriter empty;
  seeds.emplace_back("Empty.xq", empty.Build());
  return seeds;
}

}  // namespace xqwrite
