/*
 * Each directory owns its entries in one list and keeps borrowed pointers to its files and
 * subdirectories in the order added.
 */
#include "core/XQDirectory.h"

#include "core/XQIMGFile.h"

std::string TXQEntry::GetPath() const {
  // The root, and entries just below it, give their bare name, so paths omit the archive.
  if (!FParent || !FParent->Parent()) return FName;
  return FParent->GetPath() + "/" + FName;
}

TXQFile::~TXQFile() = default;

void TXQFile::SetIMGFile(std::unique_ptr<TXQIMGFile> File) { FIMGFile = std::move(File); }

TXQDirectory::~TXQDirectory() {
  // Entries are freed first to last.
  for (auto& entry : FEntries) entry.reset();
}

TXQEntry* TXQDirectory::GetEntry(const std::string& Name) const {
  for (const auto& entry : FEntries)
    if (entry->Name() == Name) return entry.get();
  return nullptr;
}

void TXQDirectory::AddFile(std::unique_ptr<TXQFile> FileEntry) {
  // The pointer is taken before the move.
  FFiles.push_back(FileEntry.get());
  FEntries.push_back(std::move(FileEntry));
}

void TXQDirectory::AddDirectory(std::unique_ptr<TXQDirectory> Dir) {
  FSubDirs.push_back(Dir.get());
  FEntries.push_back(std::move(Dir));
}
