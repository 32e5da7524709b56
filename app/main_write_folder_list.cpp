// Build step: puts a game folder into a recent-folders file ("FolderList.dat"), as the "Select
// Folder" dialog does when a folder is opened; the folders already listed stay.
//
//   write-folder-list build/app/FolderList.dat build/sample-game
#include <cstdio>

#include "app/RecentFolders.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write-folder-list LIST-FILE FOLDER\n");
    return 2;
  }
  TRecentFolders recent;
  recent.Load(argv[1]);
  recent.Add(argv[2]);
  if (!recent.Save(argv[1])) {
    std::fprintf(stderr, "write-folder-list: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
