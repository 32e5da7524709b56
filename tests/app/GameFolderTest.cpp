/*
 * Tests opening a folder of game archives. The fixture writes real archive files into a temporary
 * directory with ArchiveWriter and BuildImg, and OpenGameArchives opens them into a TGameArchives
 * set, returning folder settings read from their contents. The fixture fields fileNames, optional,
 * snail and uiWindow4 decide what WriteFolderAt writes, so each test sets them before writing.
 * Later tests read back from the written maps: the map names from the String archive, the sorted
 * map list and its filter, map links and minimaps. The error tests check that a failed open leaves
 * the set with no open archives.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "app/GameArchives.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "platform/Error.h"
#include "tests/support/TempDir.h"
#include "tools/xqwrite/ArchiveWriter.h"
#include "tools/xqwrite/ImgWriter.h"

namespace fs = std::filesystem;

namespace {

// An image holding only an empty root node, used as filler so that each archive contains a file.
std::vector<std::uint8_t> EmptyImg() { return xqwrite::BuildImg(xqwrite::ImgNode()); }

// Lowercases ASCII letters only and leaves every other byte unchanged, so an error text can be
// searched for an archive name in any letter case.
std::string Lower(std::string Text) {
  for (char& c : Text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return Text;
}

// A map .img: optionally a link to another map and a minimap.
std::vector<std::uint8_t> MapImg(const std::string& link = {}, bool miniMap = false) {
  xqwrite::ImgNode root;
  auto& info = root.Property("info");
  // The link string is written only when one is given, so a map without a link has no "link" entry
  // at all.
  if (!link.empty()) info.String("link", link);
  if (miniMap) {
    auto& mm = root.Property("miniMap");
    // A 2 x 2 canvas with 16 zero bytes of data, enough for FindMiniMap to find a canvas node.
    mm.Canvas("canvas", 2, 2, 1, std::vector<std::uint8_t>(16, 0));
    mm.Int("width", 100);
  }
  return xqwrite::BuildImg(root);
}

// A game folder: every archive of the set with a placeholder file, String with the mob and map
// names, Map with a few maps. File names can be given in other letter cases.
class GameFolderTest : public ::testing::Test {
protected:
  void WriteArchive(const fs::path& folder, const std::string& name, xqwrite::ArchiveWriter& w) {
    // Uses the archive's entry in fileNames if there is one, otherwise name + ".xq". For example,
    // "Map" becomes "MAP.xq" in the letter-case test and "Map.xq" elsewhere.
    const auto it = fileNames.find(name);
    w.WriteTo((folder / (it != fileNames.end() ? it->second : name + ".xq")).string());
  }
  void WriteFolder(const std::set<std::string>& skip = {}) { WriteFolderAt(dir.Path(), skip); }
  void WriteFolderAt(const fs::path& folder, const std::set<std::string>& skip = {}) {
    // Walks every archive in GameArchiveOrder. Names in skip are left out so that an archive can
    // be missing, and optional archives are written only when listed in optional.
    for (const TGameArchiveInfo& info : GameArchiveOrder) {
      if (skip.count(info.Name)) continue;
      const std::string name = info.Name;
      if (info.Optional && !optional.count(name)) continue;
      xqwrite::ArchiveWriter w;
      if (name == "String") {
        xqwrite::ImgNode mob;
        // The first mob's name comes from snail, so tests can vary it to drive the language probe.
        mob.Property("100100").String("name", snail);
        w.Root().AddFile("Mob.img", xqwrite::BuildImg(mob));
        xqwrite::ImgNode maps;
        auto& heath = maps.Property("heath");
        heath.Property("100000000").String("streetName", "Town").String("mapName", "Rushwick");
        heath.Property("100000001").String("mapName", "First Street");
        auto& other = maps.Property("other");
        other.Property("100000001").String("mapName", "Renamed Street");  // later duplicate wins
        other.Property("01000").String("mapName", "Padded");              // "000001000"
        w.Root().AddFile("Map.img", xqwrite::BuildImg(maps));
      } else if (name == "Map" || name == "Map002") {
        // Map and Map002 hold the same maps except one in Map0: 000000998 exists only in Map002
        // and 000000999 only in Map, which shows which archive a map list was read from.
        auto& mapDir = w.Root().AddDir("Map");
        auto& map1 = mapDir.AddDir("Map1");
        map1.AddFile("100000001.img", MapImg());
        map1.AddFile("100000000.img", MapImg({}, true));
        map1.AddFile("100000002.img", MapImg("100000000"));
        auto& map0 = mapDir.AddDir("Map0");
        map0.AddFile("000001000.img", MapImg());
        map0.AddFile(name == "Map002" ? "000000998.img" : "000000999.img", MapImg());
        // The same map in a second directory gives one row.
        mapDir.AddDir("Map9").AddFile("100000001.img", MapImg());
      } else if (name == "UI" && uiWindow4) {
        w.Root().AddFile("UIWindow4.img", EmptyImg());
      } else {
        w.Root().AddFile("Placeholder.img", EmptyImg());
      }
      WriteArchive(folder, name, w);
    }
  }

  TempDir dir;
  std::map<std::string, std::string> fileNames;
  std::set<std::string> optional;
  std::string snail = "Snail";
  bool uiWindow4 = false;
  // The set is shared by a test's calls, so the error tests can check that a failed open left it
  // empty.
  TGameArchives archives;
};

TEST_F(GameFolderTest, OpensArchivesWhateverTheirLetterCase) {
  // File names in mixed letter cases; the open must still find every archive.
  fileNames = {{"String", "string.XQ"}, {"Map", "MAP.xq"}, {"Character", "character.xq"}, {"Skill001", "SKILL001.Xq"}};
  optional = {"Skill001", "Map2"};
  uiWindow4 = true;
  WriteFolder();
  EXPECT_TRUE(IsGameFolder(dir.Path()));
  const TFolderSettings settings = OpenGameArchives(dir.Path(), archives);
  for (const TGameArchiveInfo& info : GameArchiveOrder) {
    // Each required archive, and each optional one that was written, must be open; any other
    // optional archive must be null.
    const bool expected = !info.Optional || optional.count(info.Name);
    EXPECT_EQ(archives.Get(info.Name) != nullptr, expected) << info.Name;
  }
  EXPECT_TRUE(settings.HasSkill001);
  EXPECT_FALSE(settings.NewArchiveLayout);
  // UIStyle 3 follows from UIWindow4.img being present, and font size 11 with KoreanData false
  // follows from the mob name "Snail".
  EXPECT_EQ(settings.UIStyle, 3);
  EXPECT_EQ(settings.NpcFontSize, 11);
  EXPECT_FALSE(settings.KoreanData);
}

TEST_F(GameFolderTest, LanguageProbeByTheFirstMobName) {
  struct Case {
    std::string name;
    int fontSize;
    bool korean;
  };
  // The first mob name decides the settings: "Snail" gives size 11, lowercase "snail" gives 12,
  // and a non-ASCII UTF-8 name gives 12 with KoreanData set.
  const Case cases[] = {{"Snail", 11, false}, {"snail", 12, false}, {"\xEB\x8B\xAC\xED\x8C\xBD\xEC\x9D\xB4", 12, true}};
  for (const Case& c : cases) {
    // Each case gets its own folder and set, so archives from one case cannot affect the next.
    TempDir folder;
    snail = c.name;
    WriteFolderAt(folder.Path());
    TGameArchives set;
    const TFolderSettings settings = OpenGameArchives(folder.Path(), set);
    EXPECT_EQ(settings.NpcFontSize, c.fontSize) << c.name;
    EXPECT_EQ(settings.KoreanData, c.korean) << c.name;
    EXPECT_EQ(settings.UIStyle, 0);
  }
}

TEST_F(GameFolderTest, MissingRequiredArchiveFreesThePartialSet) {
  // With Character missing, the folder still passes IsGameFolder, but opening throws an error that
  // names Character.xq and leaves every slot of the set null.
  WriteFolder({"Character"});
  EXPECT_TRUE(IsGameFolder(dir.Path()));
  try {
    OpenGameArchives(dir.Path(), archives);
    FAIL() << "expected an error";
  } catch (const BrackenmoorError& e) {
    EXPECT_NE(std::string(e.what()).find("Character.xq"), std::string::npos);
  }
  for (const TGameArchiveInfo& info : GameArchiveOrder) EXPECT_EQ(archives.Get(info.Name), nullptr) << info.Name;

  // A corrupt archive file: an error, no half-open set.
  WriteFolder();
  // Npc.xq is overwritten with bytes that do not form an archive, so opening fails part way
  // through the set.
  xqwrite::WriteFile(dir.File("Npc.xq"), {'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 'r', 'c', 'h', 'i', 'v', 'e'});
  EXPECT_THROW(OpenGameArchives(dir.Path(), archives), std::exception);
  EXPECT_EQ(archives.StringArchive, nullptr);

  TempDir empty;
  // An empty directory is not taken for a game folder.
  EXPECT_FALSE(IsGameFolder(empty.Path()));
}

TEST_F(GameFolderTest, AnArchiveThatIsNoReadableFileSaysWhatItIs) {
  struct Case {
    const char* Label;
    std::function<void(const fs::path&)> Make;  // makes Npc.xq (or npc.xq) something else
    const char* Expected;                       // part of the error text
  };
  // Each case replaces Npc.xq with something that cannot be read as a file. The directory case
  // uses the name "npc.xq" in lowercase, which is why the check below lowercases the text.
  const Case cases[] = {
      {"symlink loop", [](const fs::path& f) { fs::create_symlink("Npc.xq", f / "Npc.xq"); }, "symbolic links"},
      {"FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo((f / "Npc.xq").c_str(), 0644), 0); }, "not a regular file"},
      {"directory", [](const fs::path& f) { fs::create_directory(f / "npc.xq"); }, "not a regular file"},
      {"dangling link", [](const fs::path& f) { fs::create_symlink("gone.xq", f / "Npc.xq"); }, "No such file"},
      {"unreadable",
       [](const fs::path& f) {
         xqwrite::WriteFile((f / "Npc.xq").string(), {0});
         fs::permissions(f / "Npc.xq", fs::perms::none);
       },
       "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    if (std::string(c.Label) == "unreadable" && ::geteuid() == 0) continue;  // root reads anything
    TempDir folder;
    // Npc is skipped here, so the case's Make is what creates that path.
    WriteFolderAt(folder.Path(), {"Npc"});
    c.Make(folder.Path());
    TGameArchives set;
    try {
      OpenGameArchives(folder.Path(), set);
      ADD_FAILURE() << "no error";
    } catch (const BrackenmoorError& e) {
      const std::string text = e.what();
      // The error must name the actual fault and must not just report the archive as missing.
      EXPECT_EQ(text.find("could not be found"), std::string::npos) << text;
      EXPECT_NE(text.find(c.Expected), std::string::npos) << text;
      EXPECT_NE(Lower(text).find("npc.xq"), std::string::npos) << text;
    }
    EXPECT_EQ(set.StringArchive, nullptr);
  }
}

TEST_F(GameFolderTest, MapNamesAndTheSortedDeduplicatedMapList) {
  WriteFolder();
  const TFolderSettings settings = OpenGameArchives(dir.Path(), archives);
  // Three names result: 100000000 with its street name, 100000001 taking the later "Renamed
  // Street", and 01000 padded to 000001000.
  const TMapNameDict names = BuildMapNames(*archives.StringArchive);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names.at("100000000").StreetName, "Town");
  EXPECT_EQ(names.at("100000000").MapName, "Rushwick");
  EXPECT_EQ(names.at("100000001").MapName, "Renamed Street");
  EXPECT_EQ(names.at("000001000").MapName, "Padded");

  const auto rows = BuildMapList(archives, settings, names);
  // Rows are sorted by id and the map name follows two spaces, while maps without a name show the
  // bare id. 100000001 appears once even though both Map1 and Map9 hold it, and 999 comes from Map
  // because Map002 is absent.
  EXPECT_EQ(rows, (std::vector<std::string>{"000000999", "000001000  Padded", "100000000  Rushwick",
                                            "100000001  Renamed Street", "100000002"}));

  // The query is trimmed to "1000", which matches inside the ids 000001000, 100000000, 100000001
  // and 100000002 but not 000000999.
  EXPECT_EQ(FilterMapList(rows, "  1000 "), (std::vector<std::string>{"000001000  Padded", "100000000  Rushwick",
                                                                      "100000001  Renamed Street", "100000002"}));
  EXPECT_EQ(FilterMapList(rows, "Street"), (std::vector<std::string>{"100000001  Renamed Street"}));
  // A query made only of spaces keeps every row.
  EXPECT_EQ(FilterMapList(rows, "   "), rows);
  EXPECT_TRUE(FilterMapList(rows, "nowhere").empty());
}

TEST_F(GameFolderTest, NewLayoutReadsMapsFromMap002) {
  optional = {"Map002"};
  WriteFolder();
  const TFolderSettings settings = OpenGameArchives(dir.Path(), archives);
  // Map002 being present sets NewArchiveLayout, and maps are then read from Map002, as the
  // 000000998 row and MapLocation show.
  EXPECT_TRUE(settings.NewArchiveLayout);
  const auto rows = BuildMapList(archives, settings, BuildMapNames(*archives.StringArchive));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), "000000998");  // only Map002 has this map
  EXPECT_EQ(MapLocation(archives, settings, "100000000").Archive, archives.Map002Archive.get());
}

TEST_F(GameFolderTest, MapLinksAndMiniMaps) {
  WriteFolder();
  const TFolderSettings settings = OpenGameArchives(dir.Path(), archives);
  // 100000002 was written with a link to 100000000. An unlinked map and an absent map both resolve
  // to their own id.
  EXPECT_EQ(ResolveMapLink(archives, settings, "100000002"), "100000000");
  EXPECT_EQ(ResolveMapLink(archives, settings, "100000001"), "100000001");
  EXPECT_EQ(ResolveMapLink(archives, settings, "123456789"), "123456789");  // absent map

  // 100000000 was written with a minimap, so Entry is its "miniMap" property and Canvas is the
  // canvas node beneath it.
  const TMiniMapPreview with = FindMiniMap(archives, settings, "100000000");
  EXPECT_TRUE(with.HasMiniMap);
  ASSERT_NE(with.Entry, nullptr);
  EXPECT_EQ(with.Entry->Name(), "miniMap");
  ASSERT_NE(with.Canvas, nullptr);
  EXPECT_EQ(with.Canvas->DataType(), tdtCanvas);

  // A map with no minimap and a map that does not exist both report no minimap.
  EXPECT_FALSE(FindMiniMap(archives, settings, "100000001").HasMiniMap);
  EXPECT_FALSE(FindMiniMap(archives, settings, "123456789").HasMiniMap);
}

}  // namespace
