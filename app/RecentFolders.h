#pragma once
// The recently opened game folders, most recent first, at most ten, kept in "FolderList.dat" beside
// the executable. The file is UTF-8 text: the line "BrackenmoorFolderList 1", then one folder per line.
#include <string>
#include <vector>

class TRecentFolders {
public:
  static constexpr std::size_t MaxFolders = 10;
  static constexpr const char* FileName = "FolderList.dat";
  static constexpr const char* VersionLine = "BrackenmoorFolderList 1";

  const std::vector<std::string>& Folders() const { return FFolders; }
  void SetFolders(std::vector<std::string> Folders);

  // A folder not listed (exact text) goes to the front; a listed one keeps its place. Beyond ten
  // entries the last is dropped.
  void Add(const std::string& Folder);

  // Replaces the list with the file's non-empty lines; a missing, unreadable or foreign file gives
  // an empty list.
  void Load(const std::string& Path);
  // Writes the list; false when the file cannot be written.
  bool Save(const std::string& Path) const;

private:
  std::vector<std::string> FFolders;
};
