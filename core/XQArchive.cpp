#include "core/XQArchive.h"

#include <cstdio>

#include "core/Tools.h"
#include "core/XQIMGFile.h"
#include "platform/Error.h"

namespace {
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

TXQArchive::TXQArchive(const std::string& Filename, bool LoadToMem)
    : FReader(std::make_unique<TXQReader>(Filename, LoadToMem)), FName(BaseName(Filename)) {
  FRoot = std::make_unique<TXQDirectory>(FName, 0, 0, 0, nullptr);
  FRoot->SetArchive(this);
  ReadHeader();
}

TXQArchive::TXQArchive(const std::string& Filename, bool LoadToMem, const std::string& Name)
    : FReader(std::make_unique<TXQReader>(Filename, LoadToMem)), FName(BaseName(Name)) {
  FRoot = std::make_unique<TXQDirectory>(FName, 0, 0, 0, nullptr);
  FRoot->SetArchive(this);
  ReadHeader();
}

TXQArchive::TXQArchive(const std::string& Name, std::vector<std::uint8_t> Bytes)
    : FReader(std::make_unique<TXQReader>(Name, std::move(Bytes))), FName(BaseName(Name)) {
  FRoot = std::make_unique<TXQDirectory>(FName, 0, 0, 0, nullptr);
  FRoot->SetArchive(this);
  ReadHeader();
}

TXQArchive::~TXQArchive() {
  FRoot.reset();
  FReader.reset();
}

std::int32_t TXQArchive::DetectVersion(std::int16_t E) {
  for (int n = 100; n <= 500; ++n) {
    std::uint32_t h = 0;
    for (char c : std::to_string(n)) h = h * 32 + static_cast<std::uint32_t>(c) + 1;
    const std::uint32_t b = ~((h >> 24) ^ (h >> 16) ^ (h >> 8) ^ h) & 0xFF;
    if (static_cast<std::int32_t>(b) == E) return n;
  }
  return -1;
}

// The archive header, little-endian, from byte 0:
//
//   bytes  field
//   4      signature text (FPKG)
//   8      file size; the low 32 bits are kept
//   4      header size: where the header text ends
//   n + 1  header text, ending with a zero byte
//   2      edition byte: DetectVersion turns it into the version number
//   ...    the root directory (ParseDirectory), then the directories below it
//   ...    file data: each directory's files in entry order, then its subdirectories' data, depth
//          first; a file's offset is the sum of the sizes before it (AssignOffsets)
//
// Encodings the directory uses:
//   value  1 signed byte; -128 means a 4-byte int follows and holds the value
//   text   1 length byte t: 0 empty; 1..126 that many UTF-16 units, 127 an int32 count follows;
//          0x81..0xFF 256 - t single-byte characters, 0x80 an int32 count follows; the units are
//          masked (0xAAAA + k, 0xAA + k) and keyed (ReadDecodedString)
void TXQArchive::ReadHeader() {
  FPKG = FReader->ReadString(4);
  FFileSize = static_cast<std::int32_t>(FReader->ReadUInt64() & 0xFFFFFFFFu);
  FHeaderSize = FReader->ReadInt();
  FHeaderText = FReader->ReadNullTerminatedString();
  FVersion = DetectVersion(FReader->ReadShort());
  ParseDirectory(*FRoot, 0);
  std::uint64_t x = static_cast<std::uint64_t>(FReader->Position());
  AssignOffsets(*FRoot, x);
}

// A directory: a value with the entry count, then each entry
//
//   bytes  field
//   1      marker: 1 directory, 2 file, both named out of line; 3 directory, 4 file, named in
//          place; any other marker is an error
//   4      marker 1, 2: int32 offset r; the name is the text at header size + 1 + r
//   text   marker 3, 4: the name
//   value  size in bytes (of the file's data; a file's must not be negative)
//   value  checksum
//   4      stored offset, not used: offsets follow from the sizes
//
// then the entries of each subdirectory, in the order the subdirectories were listed.
void TXQArchive::ParseDirectory(TXQDirectory& D, int Depth) {
  try {
    ParseDirectoryEntries(D, Depth);
  } catch (BrackenmoorError& e) {
    // The place names the archive and, below the root, the directory (the root's own texts already
    // name the archive).
    if (&D != FRoot.get())
      e.SetPlace(FName, D.GetPath());
    else if (e.Reason().find(FName) == std::string::npos)
      e.SetPlace(FName, "");
    throw;
  }
}

void TXQArchive::ParseDirectoryEntries(TXQDirectory& D, int Depth) {
  if (Depth > MaxDirectoryDepth) throw BrackenmoorError("Directory tree of \"" + FName + "\" is nested too deeply");
  const std::int32_t n = FReader->ReadValue();
  if (n < 0)
    throw BrackenmoorError("Negative entry count " + std::to_string(n) + " at ParseDirectory(" + D.Name() + ")");
  for (std::int32_t i = 0; i < n; ++i) {
    const std::uint8_t marker = FReader->ReadByte();
    std::string name;
    if (marker == 1 || marker == 2) {
      const std::int32_t r = FReader->ReadInt();
      name = FReader->ReadDecodedStringAtOffsetAndReset(static_cast<std::int64_t>(FHeaderSize) + 1 + r);
    } else if (marker == 3 || marker == 4) {
      name = FReader->ReadDecodedString();
    } else {
      char text[64];
      std::snprintf(text, sizeof text, "i = %d; Marker %d", i, marker);
      throw BrackenmoorError("Unknown Marker at ParseDirectory(" + D.Name() + "): \r\n" + text);
    }
    const std::int32_t size = FReader->ReadValue();
    const std::int32_t checksum = FReader->ReadValue();
    FReader->ReadInt();  // stored offset, not used
    const bool isDir = marker == 1 || marker == 3;
    if (!isDir && size < 0)
      throw BrackenmoorError("Negative size " + std::to_string(size) + " of \"" + name + "\" at ParseDirectory(" +
                             D.Name() + ")");
    if (isDir)
      D.AddDirectory(std::make_unique<TXQDirectory>(std::move(name), size, checksum, 0, &D));
    else
      D.AddFile(std::make_unique<TXQFile>(std::move(name), size, checksum, 0, &D));
  }
  for (TXQDirectory* sub : D.SubDirs()) ParseDirectory(*sub, Depth + 1);
}

void TXQArchive::AssignOffsets(TXQDirectory& D, std::uint64_t& X) {
  for (TXQFile* f : D.Files()) {
    f->SetOffset(X);
    X += static_cast<std::uint64_t>(f->Size());
  }
  for (TXQDirectory* sub : D.SubDirs()) AssignOffsets(*sub, X);
}

TXQIMGFile* TXQArchive::GetImgFile(const std::string& Path) {
  const TStringArray pieces = Explode("/", Path);
  if (pieces.empty()) return nullptr;
  TXQDirectory* dir = FRoot.get();
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
    dir = dynamic_cast<TXQDirectory*>(dir->GetEntry(pieces[i]));
    if (!dir) return nullptr;
  }
  auto* file = dynamic_cast<TXQFile*>(dir->GetEntry(pieces.back()));
  return file ? ParseFile(*file) : nullptr;
}

TXQIMGFile* TXQArchive::ParseFile(TXQFile& F) {
  if (F.IMGFile()) return F.IMGFile();
  try {
    try {
      FReader->LoadCache(static_cast<std::int64_t>(F.Offset()), F.Size());
    } catch (BrackenmoorError& e) {
      // The file's bytes could not be read: the place is where they should start.
      e.SetPlace(FName, F.GetPath(), static_cast<std::int64_t>(F.Offset()));
      throw;
    }
    try {
      F.SetIMGFile(std::make_unique<TXQIMGFile>(*FReader, F));
    } catch (BrackenmoorError& e) {
      e.SetPlace(FName, F.GetPath(), FReader->Position());
      throw;
    }
  } catch (...) {
    FReader->ClearCache();
    throw;
  }
  FReader->ClearCache();
  return F.IMGFile();
}
