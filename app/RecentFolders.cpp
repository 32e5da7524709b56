/*
 * Keeps the recent folders in FFolders. SetFolders and Add both cut the list to MaxFolders. Load
 * reads the file back through SetFolders, so an over-long file is cut as well. Save writes the
 * version line and then one folder per line.
 */
#include "app/RecentFolders.h"

#include <algorithm>
#include <fstream>

void TRecentFolders::SetFolders(std::vector<std::string> Folders) {
  FFolders = std::move(Folders);
  if (FFolders.size() > MaxFolders) FFolders.resize(MaxFolders);
}

void TRecentFolders::Add(const std::string& Folder) {
  if (std::find(FFolders.begin(), FFolders.end(), Folder) != FFolders.end()) return;
  FFolders.insert(FFolders.begin(), Folder);
  if (FFolders.size() > MaxFolders) FFolders.resize(MaxFolders);
}

void TRecentFolders::Load(const std::string& Path) {
  FFolders.clear();
  std::ifstream in(Path, std::ios::binary);
  if (!in) return;
  std::string line;
  auto readLine = [&]() -> bool {
    if (!std::getline(in, line)) return false;
    // Binary mode keeps a trailing '\r', so it is removed here and CRLF files read like LF files.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  // An empty file, or one whose first line is not VersionLine, leaves the list empty.
  if (!readLine() || line != VersionLine) return;
  std::vector<std::string> folders;
  while (readLine()) {
    if (!line.empty()) folders.push_back(line);
  }
  SetFolders(std::move(folders));
}

bool TRecentFolders::Save(const std::string& Path) const {
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << VersionLine << '\n';
  for (const std::string& folder : FFolders) out << folder << '\n';
  // Flushing before the check makes a failed write of buffered data show in the returned state.
  out.flush();
  return static_cast<bool>(out);
}
