/*
 * Finds or makes the sample game folder once per UI style and returns the same path afterwards:
 * the build's folder when it holds every archive, otherwise one generated into a temporary folder
 * that is kept to the end of the program.
 */
#include "tests/support/SampleGameFolder.h"

#include <memory>
#include <string>

#include "tests/support/TempDir.h"
#include "tools/sample-game/SampleGame.h"

namespace {

// Whether Dir holds every archive of the sample game.
bool Complete(const std::filesystem::path& Dir) {
  for (const std::string& name : sample_game::ArchiveNames())
    if (!std::filesystem::is_regular_file(Dir / (name + ".xq"))) return false;
  return true;
}

std::filesystem::path Find(bool OlderUI) {
#ifdef BRACKENMOOR_SAMPLE_GAME_DIR
  const std::filesystem::path built = OlderUI ? BRACKENMOOR_SAMPLE_GAME_OLDER_UI_DIR : BRACKENMOOR_SAMPLE_GAME_DIR;
  if (Complete(built)) return built;
#endif
  // Kept to the end of the program, then removed.
  static std::unique_ptr<TempDir> own[2];
  // One slot per style, so the newer and older folders can exist side by side.
  auto& dir = own[OlderUI ? 1 : 0];
  dir = std::make_unique<TempDir>();
  MakeSampleGame(dir->Path().string(), OlderUI);
  return dir->Path();
}

}  // namespace

const std::filesystem::path& SampleGameFolder(bool OlderUI) {
  static const std::filesystem::path newer = Find(false);
  if (!OlderUI) return newer;
  // This folder is only made on the first request for the older style.
  static const std::filesystem::path older = Find(true);
  return older;
}

// Copies just the named archives; overwriting lets a test copy into the same Dir again.
void CopySampleGame(const std::filesystem::path& Dir, bool OlderUI) {
  std::filesystem::create_directories(Dir);
  for (const std::string& name : sample_game::ArchiveNames())
    std::filesystem::copy_file(SampleGameFolder(OlderUI) / (name + ".xq"), Dir / (name + ".xq"),
                               std::filesystem::copy_options::overwrite_existing);
}
