// fuzz-seeds DIR: writes the sample game's .img files that seed the scene targets: the maps
// (DIR/map), the wardrobe's items (DIR/avatar) and the interface skins of the newer and the older
// style (DIR/ui).
#include <cstdio>
#include <filesystem>
#include <string>

#include "Builders.h"
#include "tools/xqwrite/ArchiveWriter.h"

namespace {

namespace fs = std::filesystem;
namespace sg = sample_game::detail;

int written = 0;

// Writes every file below Dir whose slash path passes Keep, as Out/<Prefix><path with '_' for '/'>.
template <typename Keep>
void WriteFiles(const xqwrite::WriterDir& Dir, const std::string& Path, const fs::path& Out, const std::string& Prefix,
                Keep keep) {
  for (const xqwrite::WriterEntry& entry : Dir.Entries()) {
    const std::string path = Path.empty() ? entry.name : Path + "/" + entry.name;
    if (entry.dir) {
      WriteFiles(*entry.dir, path, Out, Prefix, keep);
      continue;
    }
    if (!keep(path)) continue;
    std::string name = Prefix + path;
    for (char& c : name)
      if (c == '/') c = '_';
    xqwrite::WriteFile((Out / name).string(), entry.data);
    ++written;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz-seeds DIR\n");
    return 2;
  }
  const fs::path out = argv[1];
  for (const char* sub : {"map", "avatar", "ui"}) fs::create_directories(out / sub);

  sg::Edition edition(0);
  xqwrite::ArchiveWriter map;
  sg::BuildMap(edition, map.Root());
  WriteFiles(map.Root(), "", out / "map", "", [](const std::string& p) { return p.rfind("Map/Map", 0) == 0; });

  // Items are the 8-digit .img files of the Character archive (body and head at its root, the rest
  // in their folders).
  xqwrite::ArchiveWriter character;
  sg::BuildCharacter(edition, character.Root());
  WriteFiles(character.Root(), "", out / "avatar", "", [](const std::string& p) {
    const std::string file = p.substr(p.rfind('/') == std::string::npos ? 0 : p.rfind('/') + 1);
    return file.size() == 12 && file.find_first_not_of("0123456789") == 8;
  });

  for (const bool older : {false, true}) {
    sg::Edition style(0);
    style.olderUI = older;
    xqwrite::ArchiveWriter ui;
    sg::BuildUI(style, ui.Root());
    WriteFiles(ui.Root(), "", out / "ui", older ? "older_" : "newer_", [](const std::string& p) {
      return p == "StatusBar3.img" || p == "UIWindow2.img" || p == "UIWindow4.img" || p == "Basic.img";
    });
  }
  std::printf("%d seed files in %s\n", written, out.c_str());
  return 0;
}
