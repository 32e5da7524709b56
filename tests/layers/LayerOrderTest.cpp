// The layer order of the source tree: platform <- core <- world <- gui <- app. A file of a layer
// may include its own layer and the layers below it, never one above; tools/, tests/, bench/ and
// fuzz/ stand outside the order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 5> kLayers = {"platform", "core", "world", "gui", "app"};

// The rank of the layer that holds Path (relative to the root), by its first folder.
std::optional<std::size_t> LayerOf(const fs::path& Path) {
  if (Path.empty()) return std::nullopt;
  const std::string top = Path.begin()->string();
  for (std::size_t i = 0; i < kLayers.size(); ++i)
    if (top == kLayers[i]) return i;
  return std::nullopt;
}

// "file:line includes target" for every include of a higher layer in the layer folders below Root.
// Includes name files from the root ("core/Global.h"); a path with "." or ".." steps is first
// resolved against the including file's folder.
std::vector<std::string> UpwardIncludes(const fs::path& Root) {
  static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::vector<std::string> found;
  for (const char* layer : kLayers) {
    const fs::path dir = Root / layer;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const fs::path file = entry.path().lexically_relative(Root);
      const std::size_t own = *LayerOf(file);
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        fs::path target = m[1].str();
        if (target.begin()->string() == "." || target.begin()->string() == "..")
          target = (file.parent_path() / target).lexically_normal();
        const auto rank = LayerOf(target);
        if (rank && *rank > own)
          found.push_back(file.generic_string() + ":" + std::to_string(number) + " includes " +
                          target.generic_string());
      }
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

void Write(const fs::path& File, const std::string& Text) {
  fs::create_directories(File.parent_path());
  std::ofstream(File) << Text;
}

TEST(LayerOrderTest, NoLayerIncludesAHigherOne) {
  const std::vector<std::string> found = UpwardIncludes(BRACKENMOOR_SOURCE_DIR);
  EXPECT_TRUE(found.empty()) << "upward includes:\n" << ::testing::PrintToString(found);
}

TEST(LayerOrderTest, UpwardIncludesAreFoundAndDownwardOnesAllowed) {
  struct Case {
    const char* name;
    const char* file;
    const char* text;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"platform reaches core",
       "platform/gfx/A.cpp",
       "#include \"core/Global.h\"\n",
       {"platform/gfx/A.cpp:1 includes core/Global.h"}},
      {"core reaches world",
       "core/A.h",
       "#pragma once\n#include \"world/TolloMap.h\"\n",
       {"core/A.h:2 includes world/TolloMap.h"}},
      {"world reaches gui", "world/A.cpp", "  #  include <gui/Window.h>\n", {"world/A.cpp:1 includes gui/Window.h"}},
      {"gui reaches app", "gui/A.cpp", "#include \"app/MainForm.h\"\n", {"gui/A.cpp:1 includes app/MainForm.h"}},
      {"core reaches app and gui",
       "core/B.cpp",
       "#include \"gui/W.h\"\n#include <vector>\n#include \"app/M.h\"\n",
       {"core/B.cpp:1 includes gui/W.h", "core/B.cpp:3 includes app/M.h"}},
      {"relative step into a higher layer",
       "core/sub/C.cpp",
       "#include \"../../world/Mob2.h\"\n",
       {"core/sub/C.cpp:1 includes world/Mob2.h"}},
      {"world reaches the bottom directly",
       "world/B.cpp",
       "#include \"platform/gfx/Canvas.h\"\n#include \"core/Global.h\"\n",
       {}},
      {"app reaches every layer",
       "app/A.cpp",
       "#include \"gui/W.h\"\n#include \"world/TolloMap.h\"\n#include \"platform/Error.h\"\n#include <QWidget>\n",
       {}},
      {"own layer and system headers", "gui/B.h", "#pragma once\n#include \"gui/W.h\"\n#include <string>\n", {}},
      {"a mention outside an include", "core/D.cpp", "// see app/MainForm.h\nconst char* p = \"world/x\";\n", {}},
      {"outside the order", "tools/T.cpp", "#include \"app/MainForm.h\"\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir root;
    Write(root.Path() / c.file, c.text);
    EXPECT_EQ(UpwardIncludes(root.Path()), c.expected);
  }
}

}  // namespace
