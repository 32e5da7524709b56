// make-sample-game DIR [KEYED_DIR [OLDER_UI_DIR]]: writes the sample game folder into DIR; with
// KEYED_DIR also a copy of its Map archive for the second edition's key stream (for tests of keyed
// archives); with OLDER_UI_DIR also the whole folder with the UI archive of the older in-game style.
#include <cstdio>
#include <exception>

#include "SampleGame.h"
#include "core/KeyHandler.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: %s DIR [KEYED_DIR [OLDER_UI_DIR]]\n", argv[0]);
    return 2;
  }
  try {
    MakeSampleGame(argv[1]);
    if (argc >= 3) sample_game::MakeSampleArchive(argv[2], "Map", ArchiveFormat::EditionIVs[1]);
    if (argc == 4) MakeSampleGame(argv[3], true);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make-sample-game: %s\n", e.what());
    return 1;
  }
  return 0;
}
