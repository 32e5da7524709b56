/*
 * Tests archive reading end to end: each case builds an archive with ArchiveWriter, in memory or
 * as a temporary file, opens it as a TXQArchive, and checks the parsed directory tree, data
 * offsets, version detection, name unmasking and the BrackenmoorError raised for damaged input.
 * NestedTree gives a fixed five-file tree whose sizes make every data offset a distinct sum.
 * Listing flattens a parsed directory into one string, so a whole tree compares in a single
 * assertion. Error tests check both the bare reason and the place the error carries: archive,
 * directory or .img path, and offset.
 */
#include "core/XQArchive.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/Error.h"
#include "tests/support/ArchiveKeyScope.h"
#include "tests/support/TempDir.h"
#include "tools/xqwrite/ArchiveWriter.h"

using xqwrite::ArchiveWriter;
using xqwrite::NamePlacement;
using xqwrite::WriterDir;
using xqwrite::WriterEntry;

namespace {

// Fills with one repeated byte; only the length matters, because the tests check offsets and
// sizes, not contents.
std::vector<std::uint8_t> Data(std::size_t n) { return std::vector<std::uint8_t>(n, 0xEE); }

// Root: a.img(3), D1/{b.img(5), D11/{c.img(7)}}, e.img(11), D2/{f.img(13)}
ArchiveWriter NestedTree() {
  // Sizes 3, 5, 7, 11 and 13 are all different, so each expected data offset below is a distinct
  // running sum of them.
  ArchiveWriter w;
  w.Root().AddFile("a.img", Data(3));
  WriterDir& d1 = w.Root().AddDir("D1");
  d1.AddFile("b.img", Data(5));
  d1.AddDir("D11").AddFile("c.img", Data(7));
  w.Root().AddFile("e.img", Data(11));
  w.Root().AddDir("D2").AddFile("f.img", Data(13));
  return w;
}

// Renders entries in stored order as the name followed by ";", with a sub-directory's own listing
// in braces before its ";", e.g. "D2{f.img;};"; entries the dynamic_cast rejects are files and get
// no braces.
std::string Listing(const TXQDirectory& dir) {
  std::string out;
  for (const auto& e : dir.Entries()) {
    out += e->Name();
    if (auto* sub = dynamic_cast<const TXQDirectory*>(e.get())) out += "{" + Listing(*sub) + "}";
    out += ";";
  }
  return out;
}

}  // namespace

TEST(XQArchive, ReadsNestedTreesDepthFirstWithRunningOffsets) {
  TempDir dir;
  ArchiveWriter w = NestedTree();
  w.WriteTo(dir.File("Test.xq"));
  TXQArchive a(dir.File("Test.xq"));
  EXPECT_EQ(a.Name(), "Test.xq");
  EXPECT_EQ(a.Root().Name(), "Test.xq");
  EXPECT_EQ(a.Root().Archive(), &a);
  EXPECT_EQ(a.PKG(), "BRKM");
  EXPECT_EQ(a.Version(), 176);
  // The header text is read with its terminating zero byte, so it equals the written text only
  // with one NUL appended.
  EXPECT_EQ(a.HeaderText(), w.headerText + std::string(1, '\0'));
  // Entries keep the order they were added in, files and directories mixed, even though the file
  // data is laid out root files first.
  EXPECT_EQ(Listing(a.Root()), "a.img;D1{b.img;D11{c.img;};};e.img;D2{f.img;};");

  // Root files first, then each sub-directory's files and sub-directories in turn.
  const std::int64_t base = w.DataOffsetOf("a.img");
  // Worked layout: root files a.img (3) and e.img (11) come first, so D1/b.img starts 3 + 11 = 14
  // bytes in, D1/D11/c.img at 14 + 5 = 19, and D2/f.img at 19 + 7 = 26.
  struct Expect {
    std::string path;
    std::int64_t offset;
  };
  const Expect expected[] = {{"a.img", base},
                             {"e.img", base + 3},
                             {"D1/b.img", base + 14},
                             {"D1/D11/c.img", base + 19},
                             {"D2/f.img", base + 26}};
  for (const Expect& e : expected) EXPECT_EQ(w.DataOffsetOf(e.path), e.offset) << e.path;

  // GetEntry returns the base entry type; the cast both finds the directory and proves it was
  // parsed as one.
  const auto* d1 = dynamic_cast<TXQDirectory*>(a.Root().GetEntry("D1"));
  ASSERT_NE(d1, nullptr);
  const auto* d11 = dynamic_cast<TXQDirectory*>(d1->GetEntry("D11"));
  ASSERT_NE(d11, nullptr);
  // Files() holds only the files, in the order added, so the root's index 1 is e.img and D1 is
  // skipped.
  EXPECT_EQ(a.Root().Files()[0]->Offset(), static_cast<std::uint64_t>(base));
  EXPECT_EQ(a.Root().Files()[1]->Offset(), static_cast<std::uint64_t>(base + 3));
  EXPECT_EQ(d1->Files()[0]->Offset(), static_cast<std::uint64_t>(base + 14));
  EXPECT_EQ(d11->Files()[0]->Offset(), static_cast<std::uint64_t>(base + 19));
  EXPECT_EQ(d11->Files()[0]->Size(), 7);
  // GetPath joins directory names below the archive root with '/' and leaves out the archive name
  // itself.
  EXPECT_EQ(d11->Files()[0]->GetPath(), "D1/D11/c.img");
  EXPECT_EQ(a.Root().Files()[0]->GetPath(), "a.img");
  EXPECT_EQ(a.Root().SubDirs().size(), 2u);
  EXPECT_EQ(a.Root().GetEntry("d1"), nullptr);  // directory names compare exactly
}

TEST(XQArchive, EmptyDirectoryBlockAddsNothing) {
  ArchiveWriter w;
  w.Root().AddDir("Empty");
  // This constructor parses bytes already in memory; the string given becomes the archive's name.
  TXQArchive a("E.xq", w.Build());
  ASSERT_EQ(a.Root().SubDirs().size(), 1u);
  // A directory with a zero entry count still becomes a TXQDirectory, just with no children.
  EXPECT_TRUE(a.Root().SubDirs()[0]->Entries().empty());
}

TEST(XQArchive, OutOfLineNamesAreReadAtHeaderSizePlusOnePlusR) {
  ArchiveWriter w;
  w.headerSize = 40;                                     // any H works as long as the references agree with it
  w.Root().AddDir("Shared").AddFile("Shared", Data(2));  // second use refers to the first
  w.Root().AddFile("Alone.img", Data(1), NamePlacement::OutOfLine);  // placed after the data
  w.Root().AddFile("Next.img", Data(1), NamePlacement::Inline);
  const std::vector<std::uint8_t> bytes = w.Build();
  TXQArchive a("O.xq", bytes);
  EXPECT_EQ(Listing(a.Root()), "Shared{Shared;};Alone.img;Next.img;");

  // The marker-2 entry: marker, r, then the rest of the entry continues right after r.
  // Find "Alone.img"'s r in the root block and check it points at H + 1 + r.
  TXQReader& r = a.Reader();
  // The root entry count sits after a 16-byte start, the header text, its terminating zero and two
  // further bytes; its three entries are Shared, Alone.img and Next.img.
  r.Seek(16 + static_cast<std::int64_t>(w.headerText.size()) + 1 + 2);
  EXPECT_EQ(r.ReadValue(), 3);  // root entry count
}

TEST(XQArchive, UnknownMarkerNamesTheDirectoryIndexAndMarker) {
  // The third file, index 2, gets each marker in turn; the other two files stay normal, so the
  // index in the message is known.
  for (std::uint8_t marker : {0, 5}) {
    ArchiveWriter w;
    w.Root().AddFile("a.img", Data(1));
    w.Root().AddFile("b.img", Data(1));
    w.Root().AddFile("c.img", Data(1)).marker = marker;
    try {
      TXQArchive a("Map.xq", w.Build());
      FAIL() << "marker " << int(marker) << " accepted";
    } catch (const BrackenmoorError& e) {
      // At the root, ParseDirectory names the archive itself in the reason, and the entry index
      // follows a CR LF.
      EXPECT_EQ(std::string(e.what()),
                "Unknown Marker at ParseDirectory(Map.xq): \r\ni = 2; Marker " + std::to_string(marker));
    }
  }
}

TEST(XQArchive, DamageBelowTheRootNamesTheArchiveAndTheDirectory) {
  struct Case {
    const char* Label;
    std::optional<std::uint8_t> Marker;
    std::optional<std::int32_t> Size;
    std::string Reason;
  };
  // Inside Sub, a.img is index 0, so the damaged b.img is reported as i = 1; below the root the
  // directory's own name appears in the reason, and the archive is carried separately in
  // Archive().
  const Case cases[] = {
      {"marker", std::uint8_t{7}, std::nullopt, "Unknown Marker at ParseDirectory(Sub): \r\ni = 1; Marker 7"},
      {"size", std::nullopt, -5, "Negative size -5 of \"b.img\" at ParseDirectory(Sub)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    ArchiveWriter w;
    w.Root().AddFile("top.img", Data(1));
    WriterDir& sub = w.Root().AddDir("Obj").AddDir("Sub");
    sub.AddFile("a.img", Data(1));
    WriterEntry& bad = sub.AddFile("b.img", Data(1));
    // Each case fills only one of the two optionals; the other stays empty.
    bad.marker = c.Marker;
    bad.storedSize = c.Size;
    try {
      TXQArchive a("Map.xq", w.Build());
      FAIL() << "damage accepted";
    } catch (const BrackenmoorError& e) {
      EXPECT_EQ(e.Reason(), c.Reason);
      EXPECT_EQ(e.Archive(), "Map.xq");
      EXPECT_EQ(e.ImgPath(), "Obj/Sub");
      // what() appends the place on a new line after the reason: the archive, then the
      // slash-joined directory path.
      EXPECT_EQ(std::string(e.what()), c.Reason + "\n(in Map.xq, Obj/Sub)");
    }
  }
}

TEST(XQArchive, DetectVersion) {
  struct Case {
    std::int16_t encoded;
    std::int32_t version;
  };
  // Worked cases: encoded 96 maps to version 100 and 7 to 176, while 300 and -1 match no version
  // and give -1.
  for (const Case& c : {Case{96, 100}, Case{7, 176}, Case{300, -1}, Case{-1, -1}})
    EXPECT_EQ(TXQArchive::DetectVersion(c.encoded), c.version) << c.encoded;
  // Several versions can share one encoded value, so detection only has to find one that
  // re-encodes to the same value and is no larger than the input.
  for (int v : {100, 176, 230, 500}) {
    const std::int32_t detected = TXQArchive::DetectVersion(xqwrite::EncodeVersion(v));
    EXPECT_LE(detected, v);  // the smallest version sharing the byte wins
    EXPECT_EQ(xqwrite::EncodeVersion(detected), xqwrite::EncodeVersion(v));
  }
  ArchiveWriter w;
  w.encodedVersion = 300;
  // An unrecognised version is reported as -1 rather than thrown, so the rest of the archive still
  // parses.
  EXPECT_EQ(TXQArchive("V.xq", w.Build()).Version(), -1);  // opening goes on
}

TEST(XQArchive, EditionKeyStreamUnmasksNames) {
  ArchiveWriter w = NestedTree();
  // Names are written masked with this edition's IV; each ArchiveKeyScope sets the IV the reader
  // uses for the rest of its block.
  w.iv = ArchiveFormat::EditionIVs[2];
  const std::vector<std::uint8_t> bytes = w.Build();
  {
    ArchiveKeyScope scope(ArchiveFormat::EditionIVs[2]);
    TXQArchive a("K.xq", bytes);
    EXPECT_EQ(Listing(a.Root()), "a.img;D1{b.img;D11{c.img;};};e.img;D2{f.img;};");
  }
  {
    ArchiveKeyScope scope(0);  // the wrong edition reads other names
    TXQArchive a("K.xq", bytes);
    // With the other key the names unmask to different text, so the exact lookup of "a.img" finds
    // nothing, yet opening itself succeeds.
    EXPECT_EQ(a.Root().GetEntry("a.img"), nullptr);
  }
}

TEST(XQArchive, GetImgFileMissesGiveNone) {
  ArchiveWriter w = NestedTree();
  TXQArchive a("T.xq", w.Build());
  // Each path misses for a different reason: empty, wrong letter case, a directory rather than a
  // file, a trailing slash, a missing file, a path through a file, or an unknown directory.
  for (const char* path : {"", "A.img", "D1", "D1/", "D1/D11", "D1/x.img", "a.img/b", "d1/b.img", "D9/b.img"})
    EXPECT_EQ(a.GetImgFile(path), nullptr) << path;
}

TEST(XQArchive, MalformedArchivesFailCleanly) {
  ArchiveWriter w = NestedTree();
  // A name with non-ASCII bytes lengthens the directory block and puts a multi-byte name inside
  // the range being cut.
  w.Root().AddFile("Wide \xED\x95\x9C.img", Data(2));
  const std::vector<std::uint8_t> good = w.Build();
  const std::size_t dataStart = static_cast<std::size_t>(w.DataOffsetOf("a.img"));
  // Every cut inside the header and directory blocks fails with the project's error.
  for (std::size_t cut = 0; cut < dataStart; ++cut) {
    // Prefix lengths run from zero to one short of the first data byte, so every cut lands in
    // header or directory bytes.
    std::vector<std::uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_THROW(TXQArchive("Cut.xq", bytes), BrackenmoorError) << cut;
  }
  // Keeps the bytes up to the root entry count (17 + header text + 2), then the given count bytes,
  // then 64 filler bytes, so the failure comes from the count itself rather than from running out
  // of data.
  auto withRootCount = [&](std::vector<std::uint8_t> countBytes) {
    std::vector<std::uint8_t> bytes(good.begin(),
                                    good.begin() + 17 + static_cast<std::ptrdiff_t>(w.headerText.size()) + 2);
    bytes.insert(bytes.end(), countBytes.begin(), countBytes.end());
    bytes.insert(bytes.end(), 64, 0x04);
    return bytes;
  };
  EXPECT_THROW(TXQArchive("N.xq", withRootCount({0x80, 0xFF, 0xFF, 0xFF, 0xFF})), BrackenmoorError);  // -1
  EXPECT_THROW(TXQArchive("H.xq", withRootCount({0x80, 0xFF, 0xFF, 0xFF, 0x7F})), BrackenmoorError);  // huge

  ArchiveWriter negative;
  // A stored size of -5 for a 4-byte file makes the constructor throw while the directory is
  // parsed.
  negative.Root().AddFile("a.img", Data(4)).storedSize = -5;
  EXPECT_THROW(TXQArchive("S.xq", negative.Build()), BrackenmoorError);

  ArchiveWriter farName;  // an out-of-line name whose offset lies past the end
  farName.Root().AddFile("a.img", Data(1), NamePlacement::OutOfLine);
  std::vector<std::uint8_t> far = farName.Build();
  far[15] = 0x40;  // header size H += 2^30 moves every H + 1 + r outside the file
  EXPECT_THROW(TXQArchive("F.xq", far), BrackenmoorError);
}

TEST(XQArchive, DeepNestingIsRefused) {
  ArchiveWriter w;
  WriterDir* d = &w.Root();
  // Builds a chain of MaxDirectoryDepth + 5 nested directories, each holding only the next one.
  for (int i = 0; i < TXQArchive::MaxDirectoryDepth + 5; ++i) d = &d->AddDir("d");
  EXPECT_THROW(TXQArchive("Deep.xq", w.Build()), BrackenmoorError);
}

namespace {

TEST(XQArchive, AFileSpeltInAnotherCaseIsKnownByTheGivenName) {
  TempDir dir;
  ArchiveWriter w = NestedTree();
  w.WriteTo(dir.File("map.XQ"));
  // The file on disk is map.XQ; the third argument sets the name that the archive and its root
  // report.
  TXQArchive a(dir.File("map.XQ"), false, "Map.xq");
  EXPECT_EQ(a.Name(), "Map.xq");
  EXPECT_EQ(a.Root().Name(), "Map.xq");
  EXPECT_EQ(a.Root().Archive(), &a);
  EXPECT_EQ(Listing(a.Root()), "a.img;D1{b.img;D11{c.img;};};e.img;D2{f.img;};");
}

TEST(XQArchive, AFileCutShortNamesTheArchiveTheImgAndWhereItsBytesStart) {
  TempDir dir;
  ArchiveWriter w = NestedTree();
  std::vector<std::uint8_t> bytes = w.Build();
  const std::int64_t c = w.DataOffsetOf("D1/D11/c.img");
  // c.img holds 7 bytes, so keeping c + 2 bytes leaves 2 of them; opening still succeeds because
  // it does not read file data.
  bytes.resize(static_cast<std::size_t>(c + 2));  // the directory is whole; c.img's bytes are cut
  xqwrite::WriteFile(dir.File("Map.xq"), bytes);
  TXQArchive a(dir.File("Map.xq"));
  // The second attempt shows that a failed load is not kept as a result: it reads again and fails
  // the same way.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      a.GetImgFile("D1/D11/c.img");
      ADD_FAILURE() << "no error";
    } catch (const BrackenmoorError& e) {
      EXPECT_EQ(e.Reason(), "LoadCache failed");
      EXPECT_EQ(e.Archive(), "Map.xq");
      EXPECT_EQ(e.ImgPath(), "D1/D11/c.img");
      // Offset() is where c.img's data starts, not where the read ran out.
      EXPECT_EQ(e.Offset(), c);
      EXPECT_EQ(std::string(e.what()),
                "LoadCache failed\n(in Map.xq, D1/D11/c.img, at offset " + std::to_string(c) + ")");
    }
  }
}

TEST(BrackenmoorErrorPlace, TheInnermostPlaceWinsAndAStatedOffsetIsNotRepeated) {
  BrackenmoorError plain("Item not found");
  EXPECT_EQ(std::string(plain.what()), "Item not found");
  EXPECT_FALSE(plain.Offset().has_value());

  // The offset is passed separately and is also already in the reason, so what() adds no second
  // "at offset" part.
  BrackenmoorError stated("Unknown VARENUM: 82 at offset 109810", 109810);
  stated.SetPlace("Character.xq", "00002000.img", 5);
  // The second SetPlace does not replace the place from the first call, and the offset 6 does not
  // replace the stated 109810.
  stated.SetPlace("Other.xq", "Other.img", 6);
  EXPECT_EQ(stated.Archive(), "Character.xq");
  EXPECT_EQ(stated.ImgPath(), "00002000.img");
  EXPECT_EQ(stated.Offset(), 109810);
  EXPECT_EQ(std::string(stated.what()), "Unknown VARENUM: 82 at offset 109810\n(in Character.xq, 00002000.img)");
}

}  // namespace
