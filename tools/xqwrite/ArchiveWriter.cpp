/*
 * Builds an XQ archive image in memory from a tree of WriterDir entries. Build writes the header,
 * then WriteBlock lays out every directory's entry table, and WriteData appends the file bytes in
 * the same order. Data offsets and out-of-line names are written as zero placeholders and patched
 * once their targets exist. Layout carries the output, the header size that name references are
 * made relative to, the key stream and the bookkeeping for those patches. DataOffsetOf runs Build
 * again to find where a file's data lands.
 */
#include "tools/xqwrite/ArchiveWriter.h"

#include <fstream>
#include <map>
#include <unordered_map>
#include <stdexcept>

#include "core/Tools.h"

namespace xqwrite {

// The new directory is owned through a unique_ptr, so the returned reference stays valid as
// entries_ grows. A WriterEntry& from AddFile or Last does not survive a later addition to the
// same directory.
WriterDir& WriterDir::AddDir(const std::string& name, NamePlacement placement) {
  WriterEntry e;
  e.name = name;
  e.placement = placement;
  e.dir = std::make_unique<WriterDir>();
  entries_.push_back(std::move(e));
  return *entries_.back().dir;
}

WriterEntry& WriterDir::AddFile(const std::string& name, std::vector<std::uint8_t> data, NamePlacement placement) {
  WriterEntry e;
  e.name = name;
  e.placement = placement;
  e.data = std::move(data);
  entries_.push_back(std::move(e));
  return entries_.back();
}

// Returns the first directory entry with this name. A file of the same name does not count, and a
// missing directory is added with Auto placement.
WriterDir& WriterDir::Dir(const std::string& name) {
  for (WriterEntry& e : entries_)
    if (e.dir && e.name == name) return *e.dir;
  return AddDir(name);
}

WriterEntry& WriterDir::AddFileAt(const std::string& path, std::vector<std::uint8_t> data) {
  TStringArray parts = Explode("/", path);
  if (parts.empty()) throw std::invalid_argument("empty path");
  WriterDir* d = this;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) d = &d->Dir(parts[i]);
  // An existing file of that name keeps its placement, form, checksum and other fields; only its
  // data is replaced.
  for (WriterEntry& e : d->entries_)
    if (!e.dir && e.name == parts.back()) {
      e.data = std::move(data);
      return e;
    }
  return d->AddFile(parts.back(), std::move(data));
}

// An iv of 0 gives an empty stream, which Build turns into a null key, so names get only the
// position masks.
TKeyStream KeyFor(std::uint32_t iv) { return iv == 0 ? TKeyStream{} : KeyCreator().GetKey(iv); }

namespace {

struct Layout {
  ByteWriter out;
  std::int32_t h = 0;
  const TKeyStream* key = nullptr;
  std::map<std::pair<std::string, int>, std::size_t> written;  // (name, form) -> absolute offset
  struct Pending {
    std::size_t at;
    std::string name;
    StringForm form;
  };
  std::vector<Pending> pendingNames;                                    // out-of-line names without an earlier copy
  std::vector<std::pair<std::size_t, const WriterEntry*>> offsetSlots;  // stored offsets to fill
};

std::vector<const WriterDir*> SubDirs(const WriterDir& d) {
  std::vector<const WriterDir*> subs;
  for (const WriterEntry& e : d.Entries())
    if (e.dir) subs.push_back(e.dir.get());
  return subs;
}

void WriteBlock(Layout& l, const WriterDir& d) {
  const auto& entries = d.Entries();
  l.out.CInt(static_cast<std::int32_t>(entries.size()));
  for (const WriterEntry& e : entries) {
    // Names are shared only when both the text and the string form match.
    const auto key = std::make_pair(e.name, static_cast<int>(e.form));
    const auto earlier = l.written.find(key);
    const bool outOfLine =
        e.placement == NamePlacement::OutOfLine || (e.placement == NamePlacement::Auto && earlier != l.written.end());
    // Marker bytes are 3 for an inline directory, 1 for an out-of-line directory, 4 for an inline
    // file and 2 for an out-of-line file. An explicit marker replaces the byte but not the layout
    // that follows it.
    std::uint8_t marker = e.dir ? (outOfLine ? 1 : 3) : (outOfLine ? 2 : 4);
    if (e.marker) marker = *e.marker;
    l.out.U8(marker);
    if (outOfLine) {
      if (earlier != l.written.end()) {
        // A reference stores the name's offset minus the header size minus 1. Example: h = 60 and
        // a name at offset 100 give 39.
        l.out.I32(static_cast<std::int32_t>(earlier->second) - l.h - 1);
      } else {
        l.pendingNames.push_back({l.out.Size(), e.name, e.form});
        l.out.I32(0);
      }
    } else {
      l.written.emplace(key, l.out.Size());
      l.out.MaskedString(e.name, e.form, l.key);
    }
    // Directories store size 0 and a zero offset; only files register a slot for patching.
    const auto size = static_cast<std::int32_t>(e.dir ? 0 : e.data.size());
    l.out.CInt(e.storedSize.value_or(size));
    l.out.CInt(e.checksum);
    if (!e.dir) l.offsetSlots.emplace_back(l.out.Size(), &e);
    l.out.I32(0);
  }
  // Sub-directory blocks follow all entries of their parent, in entry order, recursively.
  for (const WriterDir* sub : SubDirs(d)) WriteBlock(l, *sub);
}

void WriteData(Layout& l, const WriterDir& d, std::vector<std::pair<const WriterEntry*, std::size_t>>& offsets) {
  for (const WriterEntry& e : d.Entries())
    if (!e.dir) {
      offsets.emplace_back(&e, l.out.Size());
      l.out.Raw(e.data);
    }
  // Uses the same traversal order as WriteBlock, so file data follows the order in which the
  // entries appear in the tables.
  for (const WriterDir* sub : SubDirs(d)) WriteData(l, *sub, offsets);
}

}  // namespace

std::vector<std::uint8_t> ArchiveWriter::Build() const {
  DataOffsets offsets;
  return Build(offsets);
}

std::vector<std::uint8_t> ArchiveWriter::Build(DataOffsets& offsets) const {
  Layout l;
  const TKeyStream key = KeyFor(iv);
  l.key = key.empty() ? nullptr : &key;
  // Only the first four characters are used; a shorter signature is padded with zero bytes.
  for (std::size_t i = 0; i < 4; ++i) l.out.U8(i < signature.size() ? static_cast<std::uint8_t>(signature[i]) : 0);
  const std::size_t fileSizeAt = l.out.Size();
  l.out.U64(0);
  // The default of 17 plus the text length is the offset of the version field: 4 signature bytes,
  // 8 for the size, 4 for h, then the text and its zero byte.
  l.h = headerSize.value_or(static_cast<std::int32_t>(17 + headerText.size()));
  l.out.I32(l.h);
  l.out.Raw(headerText.data(), headerText.size());
  l.out.U8(0);
  l.out.I16(encodedVersion);
  WriteBlock(l, root_);
  WriteData(l, root_, offsets);
  const std::unordered_map<const WriterEntry*, std::size_t> offsetOf(offsets.begin(), offsets.end());
  // Each file's offset slot gets the absolute position of its data.
  for (const auto& [at, entry] : l.offsetSlots) l.out.PatchI32(at, static_cast<std::int32_t>(offsetOf.at(entry)));
  // Pending names are written after all file data, each one only once. A later pending entry with
  // the same name and form, or one whose inline copy appeared later in the tree, reuses that copy.
  for (const Layout::Pending& p : l.pendingNames) {
    const auto nameKey = std::make_pair(p.name, static_cast<int>(p.form));
    auto it = l.written.find(nameKey);
    if (it == l.written.end()) {
      it = l.written.emplace(nameKey, l.out.Size()).first;
      l.out.MaskedString(p.name, p.form, l.key);
    }
    l.out.PatchI32(p.at, static_cast<std::int32_t>(it->second) - l.h - 1);
  }
  // The total size goes in last, after the pending names have grown the output.
  l.out.PatchU64(fileSizeAt, l.out.Size());
  return std::move(l.out.bytes);
}

std::int64_t ArchiveWriter::DataOffsetOf(const std::string& path) const {
  DataOffsets offsets;
  // Build runs here only for the offsets. Their entry pointers point into root_, which stays
  // unchanged.
  Build(offsets);
  const TStringArray parts = Explode("/", path);
  const WriterDir* d = &root_;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    const WriterEntry* found = nullptr;
    for (const WriterEntry& e : d->Entries())
      if (e.name == parts[i] && last != static_cast<bool>(e.dir)) found = &e;
    if (!found) break;
    if (!last) {
      d = found->dir.get();
      continue;
    }
    for (const auto& [e, offset] : offsets)
      if (e == found) return static_cast<std::int64_t>(offset);
  }
  throw std::invalid_argument("no such file: " + path);
}

void WriteFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes) {
  // trunc replaces any existing file. A failed open or write leaves the stream failed, and the
  // function throws.
  std::ofstream f(fileName, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + fileName);
}

void ArchiveWriter::WriteTo(const std::string& fileName) const { WriteFile(fileName, Build()); }

}  // namespace xqwrite
