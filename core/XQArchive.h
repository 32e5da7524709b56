#pragma once
// One opened game archive: header, the whole directory tree with every file's place, and the lazily
// parsed .img property files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/XQDirectory.h"
#include "core/XQReader.h"

class TXQArchive {
public:
  // Opens the archive file read-only (LoadToMem: read it whole into memory) and reads its tree.
  TXQArchive(const std::string& Filename, bool LoadToMem = false);
  // Opens Filename but knows the archive by Name (its canonical file name, such as "Map.xq", when
  // the file on disk is spelt in another letter case): the root directory and every node path
  // start with Name.
  TXQArchive(const std::string& Filename, bool LoadToMem, const std::string& Name);
  // An archive over bytes in memory, named Name.
  TXQArchive(const std::string& Name, std::vector<std::uint8_t> Bytes);
  ~TXQArchive();
  TXQArchive(const TXQArchive&) = delete;
  TXQArchive& operator=(const TXQArchive&) = delete;

  TXQReader& Reader() { return *FReader; }
  TXQDirectory& Root() { return *FRoot; }
  std::int32_t FileSize() const { return FFileSize; }
  std::int32_t HeaderSize() const { return FHeaderSize; }
  std::int32_t Version() const { return FVersion; }
  const std::string& Name() const { return FName; }
  const std::string& PKG() const { return FPKG; }
  const std::string& HeaderText() const { return FHeaderText; }

  // The parsed .img at a slash path below the root (exact letter case), or none.
  TXQIMGFile* GetImgFile(const std::string& Path);
  // Parses F at the first call and keeps the result on F. A failed parse leaves F unparsed; its
  // BrackenmoorError then names this archive, F's path and the offset where reading stopped.
  TXQIMGFile* ParseFile(TXQFile& F);

  // The version whose encoded byte is E (the smallest of 100..500), or -1.
  static std::int32_t DetectVersion(std::int16_t E);

  // Directory trees deeper than this are refused as malformed.
  static constexpr int MaxDirectoryDepth = 256;

private:
  void ReadHeader();
  void ParseDirectory(TXQDirectory& D, int Depth);
  void ParseDirectoryEntries(TXQDirectory& D, int Depth);
  void AssignOffsets(TXQDirectory& D, std::uint64_t& X);

  std::unique_ptr<TXQReader> FReader;
  std::unique_ptr<TXQDirectory> FRoot;
  std::int32_t FFileSize = 0;
  std::int32_t FHeaderSize = 0;
  std::int32_t FVersion = -1;
  std::string FName;
  std::string FPKG;
  std::string FHeaderText;
};
