#pragma once
// The directory tree of an archive: directories own their entries; a file entry owns its parsed .img.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TXQArchive;
class TXQDirectory;
class TXQIMGFile;

class TXQEntry {
public:
  TXQEntry(std::string&& Name, std::int32_t Size, std::int32_t Checksum, std::uint64_t Offset, TXQDirectory* Parent)
      : FName(std::move(Name)), FSize(Size), FChecksum(Checksum), FOffset(Offset), FParent(Parent) {}
  TXQEntry(const std::string& Name, std::int32_t Size, std::int32_t Checksum, std::uint64_t Offset,
           TXQDirectory* Parent)
      : TXQEntry(std::string(Name), Size, Checksum, Offset, Parent) {}
  virtual ~TXQEntry() = default;
  TXQEntry(const TXQEntry&) = delete;
  TXQEntry& operator=(const TXQEntry&) = delete;

  const std::string& Name() const { return FName; }
  std::int32_t Size() const { return FSize; }
  std::int32_t Checksum() const { return FChecksum; }
  // Absolute offset of a file's data in the archive (64-bit, so archives beyond 4 GiB read right).
  std::uint64_t Offset() const { return FOffset; }
  void SetOffset(std::uint64_t Offset) { FOffset = Offset; }
  TXQDirectory* Parent() const { return FParent; }
  // The path below the archive root, without the archive's name.
  std::string GetPath() const;

private:
  std::string FName;
  std::int32_t FSize;
  std::int32_t FChecksum;
  std::uint64_t FOffset;
  TXQDirectory* FParent;
};

class TXQFile : public TXQEntry {
public:
  using TXQEntry::TXQEntry;
  ~TXQFile() override;
  TXQIMGFile* IMGFile() const { return FIMGFile.get(); }
  void SetIMGFile(std::unique_ptr<TXQIMGFile> File);

private:
  std::unique_ptr<TXQIMGFile> FIMGFile;
};

class TXQDirectory : public TXQEntry {
public:
  using TXQEntry::TXQEntry;
  ~TXQDirectory() override;

  TXQArchive* Archive() const { return FArchive; }
  void SetArchive(TXQArchive* Archive) { FArchive = Archive; }
  const std::vector<TXQFile*>& Files() const { return FFiles; }
  const std::vector<TXQDirectory*>& SubDirs() const { return FSubDirs; }
  const std::vector<std::unique_ptr<TXQEntry>>& Entries() const { return FEntries; }

  // The first entry named exactly Name (letter case counts), or none.
  TXQEntry* GetEntry(const std::string& Name) const;
  void AddFile(std::unique_ptr<TXQFile> FileEntry);
  void AddDirectory(std::unique_ptr<TXQDirectory> Dir);

private:
  TXQArchive* FArchive = nullptr;
  std::vector<TXQFile*> FFiles;
  std::vector<TXQDirectory*> FSubDirs;
  std::vector<std::unique_ptr<TXQEntry>> FEntries;
};
