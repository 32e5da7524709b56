#pragma once
// Writes XQ archives: header, encoded version, directory tree with all four entry markers, masked
// names with or without an edition key stream, and file data. Tests build archives in a few lines:
//
//   xqwrite::ArchiveWriter w;
//   auto& maps = w.Root().AddDir("Map");
//   maps.AddFile("100000000.img", bytes);
//   w.WriteTo(folder + "/Map.xq");
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/xqwrite/ByteWriter.h"

namespace xqwrite {

// Where an entry's name is stored. Auto: inline the first time a name appears in the tree, then as a
// reference to that earlier copy. OutOfLine without an earlier copy places the name after the file data.
enum class NamePlacement { Auto, Inline, OutOfLine };

class WriterDir;

struct WriterEntry {
  std::string name;
  NamePlacement placement = NamePlacement::Auto;
  StringForm form = StringForm::Auto;
  std::int32_t checksum = 0;
  std::optional<std::uint8_t> marker;      // a raw marker byte, for malformed archives
  std::optional<std::int32_t> storedSize;  // a size other than the data's, for malformed archives
  std::vector<std::uint8_t> data;          // files only
  std::unique_ptr<WriterDir> dir;          // directories only
};

class WriterDir {
public:
  WriterDir& AddDir(const std::string& name, NamePlacement placement = NamePlacement::Auto);
  WriterEntry& AddFile(const std::string& name, std::vector<std::uint8_t> data,
                       NamePlacement placement = NamePlacement::Auto);
  // The sub-directory Name, created when missing.
  WriterDir& Dir(const std::string& name);
  // Adds (or replaces) a file at a slash-separated path below this directory.
  WriterEntry& AddFileAt(const std::string& path, std::vector<std::uint8_t> data);
  std::vector<WriterEntry>& Entries() { return entries_; }
  const std::vector<WriterEntry>& Entries() const { return entries_; }
  WriterEntry& Last() { return entries_.back(); }

private:
  std::vector<WriterEntry> entries_;
};

class ArchiveWriter {
public:
  std::string signature = "BRKM";
  std::string headerText = "Brackenmoor sample archive, made by xqwrite";
  std::int16_t encodedVersion = EncodeVersion(176);
  std::uint32_t iv = 0;                    // edition vector of the key stream; 0: masks only
  std::optional<std::int32_t> headerSize;  // default: the offset of the version field

  WriterDir& Root() { return root_; }
  // The whole archive.
  std::vector<std::uint8_t> Build() const;
  void WriteTo(const std::string& fileName) const;
  // The offset at which the data of the file at a slash path (below the root) starts in Build().
  std::int64_t DataOffsetOf(const std::string& path) const;

private:
  using DataOffsets = std::vector<std::pair<const WriterEntry*, std::size_t>>;
  std::vector<std::uint8_t> Build(DataOffsets& offsets) const;
  WriterDir root_;
};

// The key stream of an edition vector (empty for 0), for writing keyed strings and blocks.
TKeyStream KeyFor(std::uint32_t iv);

void WriteFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes);

}  // namespace xqwrite
