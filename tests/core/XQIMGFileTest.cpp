/*
 * Tests parsing of .img node trees stored in archives, and the lookups on them: every value kind
 * round trips, damaged or truncated data throws BrackenmoorError with its place, names and paths
 * resolve, typed getters apply defaults, and Get2 follows links within and across archives.
 * ImgFixture owns the archives opened in a test, keyed by name without ".xq". In SetUp it installs
 * Lookup through SetImgEntryLookup so that Get2 can reach nodes in other archives, and TearDown
 * removes it again. Trees come from ImgNode and BuildImg, and RawProp hand-writes property bytes
 * for shapes the writer cannot produce.
 */
#include "core/XQIMGFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "core/Tools.h"
#include "core/XQArchive.h"
#include "platform/Error.h"
#include "tests/support/ArchiveKeyScope.h"
#include "tests/support/TempDir.h"
#include "tools/xqwrite/ImgWriter.h"

namespace {

using xqwrite::ImgNode;
using xqwrite::NamePlacement;

// Casts each value to one byte, so negative or large ints keep only their low eight bits.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// Bytes of one property by hand, for shapes the writer does not make.
struct RawProp {
  // Starts a property record with a zero byte, the masked name and the tag byte; callers append
  // the body bytes to w themselves.
  xqwrite::ByteWriter w;
  explicit RawProp(const std::string& name, std::uint8_t tag) {
    w.U8(0);
    w.MaskedString(name);
    w.U8(tag);
  }
};

// Archives in memory (or read from a file), with the full-path lookup that Get2 uses.
class ImgFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // The lambda captures this, so it has to be cleared in TearDown before the fixture and its
    // archives are destroyed.
    SetImgEntryLookup([this](const std::string& path, bool follow) { return Lookup(path, follow); });
  }
  void TearDown() override { SetImgEntryLookup({}); }

  // Registers the archive under its name before ".xq", replacing and destroying any archive opened
  // earlier under that name, so nodes taken from the old one must not be used afterwards.
  TXQArchive& Open(const std::string& name, const xqwrite::ArchiveWriter& w, bool fromFile = false) {
    std::unique_ptr<TXQArchive> a;
    if (fromFile) {
      w.WriteTo(dir_.File(name));
      a = std::make_unique<TXQArchive>(dir_.File(name));
    } else {
      a = std::make_unique<TXQArchive>(name, w.Build());
    }
    // For a name without ".xq", find gives npos and substr keeps the whole name.
    std::string bare = name.substr(0, name.find(".xq"));
    auto& slot = archives_[bare];
    slot = std::move(a);
    return *slot;
  }

  // The node at a full path whose first piece names an archive with or without ".xq".
  TXQIMGEntry* Lookup(const std::string& path, bool follow) {
    // Worked example for "Map/Back/x.img/back/0": the archive is "Map", splitting on ".img/" gives
    // "Map/Back/x" and "back/0", so the file is "Back/x.img" and the node path "back/0"; a first
    // piece like "Npc.xq" has its suffix cut before the map lookup.
    const std::size_t slash = path.find('/');
    // A path with no slash cannot name both an archive and a file.
    if (slash == std::string::npos) return nullptr;
    std::string archive = path.substr(0, slash);
    if (archive.ends_with(".xq")) archive.resize(archive.size() - 3);
    const auto it = archives_.find(archive);
    if (it == archives_.end()) return nullptr;
    const TStringArray pieces = Explode(".img/", path);
    if (pieces.empty()) return nullptr;
    TXQIMGFile* f =
        it->second->GetImgFile((pieces[0].size() > slash ? pieces[0].substr(slash + 1) : std::string()) + ".img");
    if (!f) return nullptr;
    const std::string nodePath = pieces.size() > 1 ? pieces[1] : "";
    // follow selects Get2, which resolves links met at the target, instead of the plain Get.
    return follow ? f->Root()->Get2(nodePath) : f->Root()->Get(nodePath);
  }

  // A Character archive holding the fallback node.
  TXQIMGEntry* AddFallbackArchive() {
    // Builds Character.xq with 00002000.img holding alert/0/arm; once it is registered,
    // FallbackEntry is expected to find a node.
    ImgNode root;
    root.Property("alert").Property("0").Int("arm", 1);
    xqwrite::ArchiveWriter w;
    w.Root().AddFile("00002000.img", xqwrite::BuildImg(root));
    Open("Character.xq", w);
    TXQIMGEntry* fallback = FallbackEntry();
    EXPECT_NE(fallback, nullptr);
    return fallback;
  }

  // archives_.at throws for an archive never opened, so a wrong name fails loudly instead of
  // returning null.
  TXQIMGEntry* RootOf(const std::string& archive, const std::string& img) {
    TXQIMGFile* f = archives_.at(archive)->GetImgFile(img);
    EXPECT_NE(f, nullptr) << archive << " " << img;
    return f ? f->Root() : nullptr;
  }

  TempDir dir_;
  // Keyed by name without ".xq", matching how Lookup strips the suffix from the first path piece.
  std::map<std::string, std::unique_ptr<TXQArchive>> archives_;
};

// --- Round trip --------------------------------------------------------------------------------

ImgNode EveryKind(std::vector<std::uint8_t> block, std::vector<std::uint8_t> sound) {
  // Holds one node of each kind, out-of-line names and text, a canvas with and without children,
  // and a plain value right after each binary block, so a wrong block length shows up as a wrong
  // next node.
  ImgNode root;
  root.None("none")
      .Short("s2", -2)
      .Short("s11", 1, 11)
      .Short("s18", 30000, 18)
      .Int("i3", 100)
      .Int("i3big", -128)
      .Int("i19", 1 << 30, 19)
      .Float("f0", 0.0f)
      .Float("f", 1.5f)
      .Double("d", -2.25)
      .String("str", "Snail")
      .String("again", "Snail")  // an out-of-line reference to the earlier copy
      .String("wide", "\xED\x95\x9C\xEA\xB8\x80")
      .Int64("l20", -5)
      .Int64("l21", 1LL << 40, 21);
  // Last() is l21 at this point, the latest node added to root.
  root.Last().namePlacement = NamePlacement::OutOfLine;  // placed after the tree
  ImgNode& info = root.Property("info");
  info.Int("speed", -20).Property("empty");
  ImgNode& canvas = root.Canvas("0", 3, 4, 2, block);
  canvas.Vector("origin", 10, -20).Int("delay", 120);
  // The bare canvas has no children, so the value of afterBare shows the reader skipped exactly
  // the block's length.
  root.Canvas("bare", 5, 6, 517, block).formatPart2 = 4;
  root.Int("afterBare", 7);  // must follow the bare canvas's block directly
  root.Vector("vec", -300, 400);
  ImgNode& convex = root.Convex("shape");
  convex.Vector("", 1, 2).Vector("", 3, 4);
  root.Sound("snd", sound);
  root.Int("afterSound", 8);
  root.Uol("link", "info/speed");
  root.Uol("link2", "../shape");
  // Last() is link2 here, so its target text, not its name, goes out of line.
  root.Last().textPlacement = NamePlacement::OutOfLine;
  root.Object("odd", "Mystery");
  root.Int("last", 9);
  return root;
}

// One expected node: its path from the .img root, its data type, and its AsString text; canvases,
// vectors, lists, sounds and objects print as empty text.
struct ValueCase {
  const char* path;
  TTolloDataType type;
  const char* text;  // AsString of the node
};

TEST_F(ImgFixture, EveryTagAndObjectRoundTrips) {
  const std::vector<std::uint8_t> block = Bytes({0x78, 0x9C, 1, 2, 3, 4, 5});
  const std::vector<std::uint8_t> sound = Bytes({'R', 'I', 'F', 'F', 9, 8, 7});
  const ValueCase cases[] = {
      {"none", tdtIMG_0x00, ""},
      {"s2", tdtShort, "-2"},
      {"s11", tdtShort, "1"},
      {"s18", tdtShort, "30000"},
      {"i3", tdtInt, "100"},
      {"i3big", tdtInt, "-128"},
      {"i19", tdtInt, "1073741824"},
      {"f0", tdtFloat, "0"},
      {"f", tdtFloat, "1.5"},
      {"d", tdtDouble, "-2.25"},
      {"str", tdtString, "Snail"},
      {"again", tdtString, "Snail"},
      {"wide", tdtString, "\xED\x95\x9C\xEA\xB8\x80"},
      {"l20", tdtInt64, "-5"},
      {"l21", tdtInt64, "1099511627776"},
      {"info", tdtProperty, ""},
      {"info/speed", tdtInt, "-20"},
      {"info/empty", tdtProperty, ""},
      {"0", tdtCanvas, ""},
      {"0/origin", tdtVector, ""},
      {"0/delay", tdtInt, "120"},
      {"bare", tdtCanvas, ""},
      {"afterBare", tdtInt, "7"},
      {"vec", tdtVector, ""},
      {"shape", tdtExtended, ""},
      {"snd", tdtSound, ""},
      {"afterSound", tdtInt, "8"},
      {"link", tdtUOL, "info/speed"},
      {"link2", tdtUOL, "../shape"},
      {"odd", tdtExtended, ""},
      {"last", tdtInt, "9"},
  };
  // Each edition IV is tried both from memory and from a file, so masking and both read paths meet
  // the same expectations.
  for (std::uint32_t iv : ArchiveFormat::EditionIVs) {
    for (bool fromFile : {false, true}) {
      SCOPED_TRACE("iv " + std::to_string(iv) + (fromFile ? " file" : " memory"));
      ArchiveKeyScope keyScope(iv);
      // BuildImg receives a null key pointer when the stream for this IV is empty.
      const TKeyStream key = xqwrite::KeyFor(iv);
      xqwrite::ArchiveWriter w;
      w.iv = iv;
      // Files before and after the .img place its data mid-archive, so canvas and sound offsets
      // have to be absolute, not relative to the .img.
      w.Root().AddFile("First.img", {1, 2, 3});
      w.Root().AddDir("Mob").AddFile("100100.img",
                                     xqwrite::BuildImg(EveryKind(block, sound), key.empty() ? nullptr : &key));
      w.Root().AddFile("Tail.img", {4, 5});
      const std::vector<std::uint8_t> bytes = w.Build();
      // Open replaces the previous iteration's Test.xq, so a, f and root are taken fresh each
      // time.
      TXQArchive& a = Open("Test.xq", w, fromFile);
      TXQIMGFile* f = a.GetImgFile("Mob/100100.img");
      ASSERT_NE(f, nullptr);
      const TXQIMGEntry* root = f->Root();
      EXPECT_EQ(root->Name(), "100100.img");
      EXPECT_EQ(root->DataType(), tdtProperty);
      // The .img root's parent is the archive's Mob directory entry, which is what ties node paths
      // back to the archive.
      EXPECT_EQ(root->Parent(), a.Root().GetEntry("Mob"));
      EXPECT_EQ(f->FileEntry().Name(), "100100.img");
      // 27 of the 31 cases have no slash, and that must equal the root's child count exactly, so
      // no extra or missing node goes unnoticed.
      const auto topLevel = std::count_if(std::begin(cases), std::end(cases),
                                          [](const ValueCase& c) { return !std::strchr(c.path, '/'); });
      EXPECT_EQ(root->Children().size(), static_cast<std::size_t>(topLevel));
      for (const ValueCase& c : cases) {
        const TXQIMGEntry* n = root->Get(c.path);
        ASSERT_NE(n, nullptr) << c.path;
        EXPECT_EQ(n->DataType(), c.type) << c.path;
        EXPECT_EQ(n->AsString(), c.text) << c.path;
      }
      EXPECT_DOUBLE_EQ(root->Get("d")->AsDouble(), -2.25);
      EXPECT_EQ(root->Get("l21")->AsInt64(), 1LL << 40);
      EXPECT_EQ(root->Get("0/origin")->Vector(), (TPoint{10, -20}));
      EXPECT_EQ(root->Get("vec")->AsVector(), (TPoint{-300, 400}));
      const TXQIMGEntry* shape = root->Get("shape");
      ASSERT_EQ(shape->Children().size(), 2u);
      EXPECT_EQ(shape->Children()[1]->Name(), "");
      EXPECT_EQ(shape->Children()[1]->Vector(), (TPoint{3, 4}));

      // Canvas and sound records point at their bytes in the archive.
      for (const char* name : {"0", "bare"}) {
        const TPNGTolloCanvas* c = root->Get(name)->Canvas();
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->DataLength(), static_cast<std::int32_t>(block.size()));
        ASSERT_LE(c->Offset() + c->DataLength(), static_cast<std::int64_t>(bytes.size()));
        EXPECT_EQ(0, std::memcmp(bytes.data() + c->Offset(), block.data(), block.size())) << name;
        EXPECT_EQ(c->XQReader(), &a.Reader());
      }
      EXPECT_EQ(root->Get("0")->Canvas()->Width(), 3);
      EXPECT_EQ(root->Get("0")->Canvas()->Height(), 4);
      EXPECT_EQ(root->Get("0")->Canvas()->Format(), 2);
      EXPECT_EQ(root->Get("bare")->Canvas()->Format(), 517);
      EXPECT_TRUE(root->Get("bare")->Children().empty());
      const TMP3TolloSound* s = root->Get("snd")->Sound();
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->DataLength(), static_cast<std::int32_t>(sound.size()));
      EXPECT_EQ(0, std::memcmp(bytes.data() + s->Offset(), sound.data(), sound.size()));
      // Canvas() and Sound() return null for a node of the other kind.
      EXPECT_EQ(root->Get("0")->Sound(), nullptr);
      EXPECT_EQ(root->Get("snd")->Canvas(), nullptr);

      // GetPath starts from the archive name and joins with '/'; GetPathD joins the same pieces
      // with '.'.
      EXPECT_EQ(root->Get("info/speed")->GetPath(), "Test.xq/Mob/100100.img/info/speed");
      EXPECT_EQ(root->Get("info/speed")->GetPathD(), "Test.xq.Mob.100100.img.info.speed");
      EXPECT_EQ(root->GetPath(), "Test.xq/Mob/100100.img");
    }
  }
}

// --- Errors ------------------------------------------------------------------------------------

struct ErrorCase {
  // One damaged property placed after an int property "a", with the expected reason, reader
  // position and node.
  const char* label;
  std::vector<std::uint8_t> property;  // raw bytes of one property after a property "a"
  std::string message;                 // expected text; "@" stands for the absolute offset
  std::size_t offsetInImg;             // for "@": where the reader is, from the start of the .img
  std::string node;                    // the node named as the place, below the .img root
};

TEST_F(ImgFixture, MalformedDataFailsAndLeavesTheFileUnparsed) {
  // Root: 0x73 "Property" (1 + 1 + 8), 2 bytes, count 2 (1 byte), then "a" = int 1 (1 + 2 + 1 + 1).
  constexpr std::size_t second = 13 + 5;
  // A canvas object under tag 9 whose block length is 0.
  RawProp badCanvas("c", 9);
  badCanvas.w.I32(30);
  badCanvas.w.U8(0x73);
  badCanvas.w.MaskedString("Canvas");
  for (int b : {0, 0, 1, 1, 2, 0, 0, 0, 0, 0}) badCanvas.w.U8(static_cast<std::uint8_t>(b));
  badCanvas.w.I32(0);  // block length 0
  badCanvas.w.U8(0);
  RawProp badSound("s", 9);
  badSound.w.I32(2);  // ends before the sound's data
  badSound.w.U8(0x73);
  badSound.w.MaskedString("Sound_DX8");
  for (int b : {0, 3, 0, 1, 2, 3}) badSound.w.U8(static_cast<std::uint8_t>(b));
  // A property list "p" whose list "q" holds a property with an unknown tag.
  RawProp nested("p", 9);
  nested.w.I32(40);
  nested.w.U8(0x73);
  nested.w.MaskedString("Property");
  for (int b : {0, 0, 1}) nested.w.U8(static_cast<std::uint8_t>(b));
  nested.w.U8(0);
  nested.w.MaskedString("q");
  nested.w.U8(9);
  nested.w.I32(20);
  nested.w.U8(0x73);
  nested.w.MaskedString("Property");
  for (int b : {0, 0, 1}) nested.w.U8(static_cast<std::uint8_t>(b));
  // r uses tag 7, the unknown tag of the first case, appended inside q.
  RawProp unknown("r", 7);
  nested.w.bytes.insert(nested.w.bytes.end(), unknown.w.bytes.begin(), unknown.w.bytes.end());
  // Worked offsets: the root header takes 13 bytes and "a" takes 5, so the damaged property starts
  // at 18; after its three bytes the reader stands at 18 + 3 = 21. After the six bytes of the
  // out-of-line case it stands at 18 + 6 = 24. Reference 14 lands on "a"'s name, one byte past its
  // record's zero byte at 13, which is why that case names node "a".
  const ErrorCase cases[] = {
      {"unknown tag", Bytes({0, 0, 7}), "Unknown VARENUM: 7 at offset @", second + 3, ""},
      // The out-of-line name is the one of "a".
      {"tag 1 after an out-of-line name", Bytes({1, 14, 0, 0, 0, 1}), "Unknown VARENUM: 1 at offset @", second + 6,
       "a"},
      {"string form", Bytes({0, 0, 8, 2}), "Unknown iMarker: 2", 0, ""},
      {"string form 0x73", Bytes({0, 0, 8, 0x73}), "Unknown iMarker: 115", 0, ""},
      {"canvas block length 0", badCanvas.w.bytes, "", 0, "c"},
      {"sound ending before its data", badSound.w.bytes, "", 0, "s"},
      {"out-of-line name outside the file", Bytes({1, 0x00, 0x00, 0x00, 0x7F, 0}), "", 0, ""},
      {"unknown tag two lists down", nested.w.bytes, "", 0, "p/q/r"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.label);
    ImgNode root;
    // Bad.img holds the sound "a" and then the raw property; Good.img in the same archive checks
    // that one failure does not spoil other files.
    root.Int("a", 1).RawProperty(c.property);
    xqwrite::ArchiveWriter w;
    w.Root().AddFile("Bad.img", xqwrite::BuildImg(root));
    ImgNode good;
    good.Int("ok", 1);
    w.Root().AddFile("Good.img", xqwrite::BuildImg(good));
    const std::int64_t base = w.DataOffsetOf("Bad.img");
    TXQArchive& a = Open("Test.xq", w, /*fromFile=*/true);
    auto* entry = dynamic_cast<TXQFile*>(a.Root().GetEntry("Bad.img"));
    ASSERT_NE(entry, nullptr);
    // Runs twice to show that a failed parse leaves no tree behind: IMGFile() stays null and the
    // next call parses and throws again.
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        a.GetImgFile("Bad.img");
        ADD_FAILURE() << "no error";
      } catch (const BrackenmoorError& e) {
        std::string expected = c.message;
        // The @ becomes base plus the offset inside the .img, e.g. base + 21 for the unknown tag.
        if (const std::size_t at = expected.find('@'); at != std::string::npos)
          expected.replace(at, 1, std::to_string(base + static_cast<std::int64_t>(c.offsetInImg)));
        // An empty expected text skips the reason check for cases whose wording is not listed.
        if (!expected.empty()) {
          EXPECT_EQ(e.Reason(), expected);
        }
        // Where it happened: the archive, the .img and an offset inside the .img's bytes.
        EXPECT_EQ(e.Archive(), "Test.xq");
        EXPECT_EQ(e.ImgPath(), "Bad.img");
        ASSERT_TRUE(e.Offset().has_value());
        // Whatever the cause, the reported offset lies within Bad.img's bytes, from its start to
        // its end.
        EXPECT_GE(*e.Offset(), base);
        EXPECT_LE(*e.Offset(), base + entry->Size());
        EXPECT_NE(std::string(e.what()).find("(in Test.xq, Bad.img"), std::string::npos) << e.what();
        // NodePath joins node names below the .img root with '/', e.g. "p/q/r" for the nested
        // case.
        EXPECT_EQ(e.NodePath(), c.node);
        if (!c.node.empty()) {
          EXPECT_NE(std::string(e.what()).find(", node " + c.node), std::string::npos) << e.what();
        }
      }
      EXPECT_EQ(entry->IMGFile(), nullptr);
    }
    TXQIMGFile* ok = a.GetImgFile("Good.img");
    ASSERT_NE(ok, nullptr);
    // Get with an int default returns the stored 1, showing Good.img parsed in full after Bad.img
    // failed.
    EXPECT_EQ(ok->Root()->Get("ok", 0), 1);
  }
}

TEST_F(ImgFixture, EveryTruncationFails) {
  ImgNode root;
  root.String("name", "Snail").Canvas("0", 1, 1, 2, Bytes({1, 2, 3})).Vector("origin", 1, 2);
  root.Sound("snd", Bytes({4, 5}));
  root.Uol("u", "0").Int("end", 300);
  const std::vector<std::uint8_t> img = xqwrite::BuildImg(root);
  // Every prefix shorter than the whole image must throw, from the empty file up to one byte
  // short.
  for (std::size_t cut = 0; cut < img.size(); ++cut) {
    xqwrite::ArchiveWriter w;
    w.Root().AddFile("Cut.img", std::vector<std::uint8_t>(img.begin(), img.begin() + static_cast<std::ptrdiff_t>(cut)));
    TXQArchive a("Test.xq", w.Build());  // the .img is last, so reads run into the end of the data
    EXPECT_THROW(a.GetImgFile("Cut.img"), BrackenmoorError) << "cut at " << cut;
  }
  xqwrite::ArchiveWriter w;
  w.Root().AddFile("Whole.img", img);
  TXQArchive a("Test.xq", w.Build());
  // The uncut image parses and its last value, 300, reads back, so each failure above comes from
  // the cut alone.
  ASSERT_NE(a.GetImgFile("Whole.img"), nullptr);
  EXPECT_EQ(a.GetImgFile("Whole.img")->Root()->Get("end", 0), 300);
}

TEST_F(ImgFixture, DeepNestingIsRefused) {
  // 60 levels parse; 2000 levels must throw instead.
  for (int depth : {60, 2000}) {
    ImgNode root;
    ImgNode* n = &root;
    for (int i = 0; i < depth; ++i) n = &n->Property("p");
    n->Int("leaf", 1);
    xqwrite::ArchiveWriter w;
    w.Root().AddFile("Deep.img", xqwrite::BuildImg(root));
    TXQArchive a("Test.xq", w.Build());
    if (depth == 60) {
      std::string path;
      // Builds "p/" 60 times, then "leaf", the path down to the innermost int.
      for (int i = 0; i < depth; ++i) path += "p/";
      ASSERT_NE(a.GetImgFile("Deep.img"), nullptr);
      EXPECT_EQ(a.GetImgFile("Deep.img")->Root()->Get(path + "leaf", 0), 1);
    } else {
      EXPECT_THROW(a.GetImgFile("Deep.img"), BrackenmoorError);
    }
  }
}

// --- Files of the archive ----------------------------------------------------------------------

TEST_F(ImgFixture, GetImgFileMatchesExactlyAndParsesOnce) {
  ImgNode root;
  root.Int("x", 1);
  xqwrite::ArchiveWriter w;
  w.Root().AddDir("Mob").AddFile("100.img", xqwrite::BuildImg(root));
  TXQArchive& a = Open("Mob.xq", w);
  TXQIMGFile* f = a.GetImgFile("Mob/100.img");
  ASSERT_NE(f, nullptr);
  // The second call returns the same pointer, so the .img is parsed once and kept.
  EXPECT_EQ(a.GetImgFile("Mob/100.img"), f);
  // Matching is exact: letter case in the directory or extension, a bare directory, a trailing
  // slash and an empty path all miss.
  EXPECT_EQ(a.GetImgFile("mob/100.img"), nullptr);
  EXPECT_EQ(a.GetImgFile("Mob/100.IMG"), nullptr);
  EXPECT_EQ(a.GetImgFile("Mob"), nullptr);
  EXPECT_EQ(a.GetImgFile("Mob/"), nullptr);
  EXPECT_EQ(a.GetImgFile(""), nullptr);
}

// --- Lookups -----------------------------------------------------------------------------------

TEST_F(ImgFixture, ChildNamesIgnoreAsciiCase) {
  // For 40, filler names n0 to n36 come first, so the three names under test sit at the end of a
  // long list.
  for (int count : {3, 40}) {  // a short list and one long enough for the name index
    SCOPED_TRACE(count);
    ImgNode root;
    for (int i = 0; i < count - 3; ++i) root.Int("n" + std::to_string(i), i);
    // Origin and ORIGIN differ only in letter case, and the third child has an empty name.
    root.Int("Origin", 1).Int("ORIGIN", 2).Int("", 3);
    xqwrite::ArchiveWriter w;
    w.Root().AddFile("A.img", xqwrite::BuildImg(root));
    TXQArchive& a = Open("A.xq", w);
    const TXQIMGEntry* r = a.GetImgFile("A.img")->Root();
    ASSERT_NE(r->GetChild("origin"), nullptr);
    EXPECT_EQ(r->GetChild("origin")->AsInt(), 1);  // the first of equal names
    EXPECT_EQ(r->GetChild("oRiGiN")->AsInt(), 1);
    // An empty query finds the unnamed child, unlike Get(""), which returns the node itself.
    EXPECT_EQ(r->GetChild("")->AsInt(), 3);
    EXPECT_EQ(r->GetChild("origin2"), nullptr);
    // Extensions and prefixes of a name do not match it.
    EXPECT_EQ(r->GetChild("origi"), nullptr);
    EXPECT_EQ(r->Get("ORIGIN")->AsInt(), 1);
  }
}

TEST_F(ImgFixture, PathWalks) {
  ImgNode root;
  ImgNode& stand = root.Property("stand");
  stand.Canvas("0", 1, 1, 2, Bytes({1})).Int("delay", 100);
  stand.Int("1", 5);
  root.Property("move").Property("").Int("x", 6);
  xqwrite::ArchiveWriter w;
  w.Root().AddFile("M.img", xqwrite::BuildImg(root));
  TXQArchive& a = Open("M.xq", w);
  TXQIMGEntry* r = a.GetImgFile("M.img")->Root();
  TXQIMGEntry* stand0 = r->Get("stand/0");
  ASSERT_NE(stand0, nullptr);
  // An empty path names the node itself, from the root or from any other node.
  EXPECT_EQ(r->Get(""), r);
  EXPECT_EQ(stand0->Get(""), stand0);
  // ".." climbs to the parent, so "../1" from stand/0 is stand's child 1.
  EXPECT_EQ(stand0->Get("../1"), r->Get("stand")->GetChild("1"));
  EXPECT_EQ(r->Get("stand/0/../1")->AsInt(), 5);
  EXPECT_EQ(r->Get("stand/"), r->Get("stand"));  // no trailing empty piece
  EXPECT_EQ(r->Get("move//x")->AsInt(), 6);      // an empty piece names the child without name
  EXPECT_EQ(r->Get(".."), nullptr);              // above the .img root
  EXPECT_EQ(r->Get("stand/../.."), nullptr);
  // A missing child, or a path continuing below an int, gives null rather than the last node
  // reached.
  EXPECT_EQ(r->Get("stand/2"), nullptr);
  EXPECT_EQ(r->Get("stand/0/delay/x"), nullptr);

  EXPECT_EQ(r->Get("stand/0/delay")->FindImgRoot(), r);  // two levels below the root
  EXPECT_EQ(stand0->FindImgRoot(), r);
  // The .img root and its direct children give null; only the deeper nodes here find the root.
  EXPECT_EQ(r->Get("stand")->FindImgRoot(), nullptr);  // directly under the root
  EXPECT_EQ(r->FindImgRoot(), nullptr);
}

TEST_F(ImgFixture, ValuesWithDefaults) {
  ImgNode root;
  root.Int("i", 5).String("twelve", "12").String("abc", "abc").String("minus", "-7").Float("half", 2.5f);
  root.Double("big", 1e12).Short("s", -3).Int64("l", 1LL << 40).String("float", "1.5");
  root.Property("list");
  root.Uol("u", "i");
  xqwrite::ArchiveWriter w;
  w.Root().AddFile("V.img", xqwrite::BuildImg(root));
  TXQArchive& a = Open("V.xq", w);
  const TXQIMGEntry* r = a.GetImgFile("V.img")->Root();

  struct IntCase {
    const char* path;
    std::int32_t expected;
  };
  // With an int default, integer text parses ("12", "-7"), 2.5 gives 2, 1e12 and 2^40 give
  // 2147483647, and text like "abc" or "1.5", a list, a UOL or a missing node gives the default.
  for (const IntCase& c : {IntCase{"i", 5},
                           {"twelve", 12},
                           {"abc", 0},
                           {"minus", -7},
                           {"half", 2},
                           {"s", -3},
                           {"list", 0},
                           {"missing", 0},
                           {"big", 2147483647},
                           {"l", 2147483647},
                           {"float", 0},
                           {"u", 0}})
    EXPECT_EQ(r->Get(c.path, 0), c.expected) << c.path;
  // A non-zero default shows that the zeros above came from the default, not from parsing "abc".
  EXPECT_EQ(r->Get("abc", -1), -1);
  EXPECT_EQ(r->Get("list", 42), 42);
  // With an int64 default, the full 2^40 comes back.
  EXPECT_EQ(r->Get("l", std::int64_t{0}), 1LL << 40);
  EXPECT_DOUBLE_EQ(r->Get("half", 0.0), 2.5);
  EXPECT_DOUBLE_EQ(r->Get("i", 0.0), 5.0);
  EXPECT_DOUBLE_EQ(r->Get("float", -1.0), -1.0);  // only integer text counts with a default
  EXPECT_DOUBLE_EQ(r->Get("float")->AsDouble(), 1.5);
  // With a string default, a node with a value gives its text, a missing node gives the default,
  // and a list without a value gives an empty string instead of the default.
  EXPECT_EQ(r->Get("i", "none"), "5");
  EXPECT_EQ(r->Get("abc", std::string("none")), "abc");
  EXPECT_EQ(r->Get("missing", "none"), "none");
  EXPECT_EQ(r->Get("list", "none"), "");  // a node without value gives no text
  EXPECT_EQ(r->Get("half", ""), "2.5");
  EXPECT_EQ(r->Get("half")->AsFloat(), 2.5f);
}

// --- Links -------------------------------------------------------------------------------------

TEST_F(ImgFixture, Get2FollowsLinks) {
  // Registered before the link archives, so the fallback node is available for every case below.
  TXQIMGEntry* fallback = AddFallbackArchive();
  {
    ImgNode root;
    ImgNode& stand = root.Property("stand");
    stand.Canvas("0", 1, 1, 2, Bytes({1})).Int("delay", 1);
    stand.Canvas("1", 1, 1, 2, Bytes({1})).String("_inlink", "stand/0");
    stand.Canvas("2", 1, 1, 2, Bytes({1})).String("_outlink", "Npc/9.img/a");
    stand.Canvas("3", 1, 1, 2, Bytes({1})).String("source", "Npc.xq/9.img/a");
    stand.Canvas("4", 1, 1, 2, Bytes({1})).String("_inlink", "stand/missing");
    // UOLs chain: 7 points at 5, which points at 0, and 10 points at canvas 4, whose _inlink names
    // a missing node.
    stand.Uol("5", "0").Uol("6", "../stand/1").Uol("7", "5").Uol("8", "../../200/stand/0");
    stand.Uol("9", "nothing").Uol("10", "4");
    root.Canvas("top", 1, 1, 2, Bytes({1})).String("_inlink", "stand/0");
    root.Int("plain", 3);
    xqwrite::ArchiveWriter w;
    w.Root().AddFile("100.img", xqwrite::BuildImg(root));
    ImgNode other;
    other.Property("stand").Int("0", 77);
    w.Root().AddFile("200.img", xqwrite::BuildImg(other));
    Open("Mob.xq", w);
  }
  {
    ImgNode root;
    root.Int("a", 9);
    // In Npc, b/gone is a UOL to a name that does not exist.
    root.Property("b").Uol("gone", "zzz");
    xqwrite::ArchiveWriter w;
    w.Root().AddFile("9.img", xqwrite::BuildImg(root));
    Open("Npc.xq", w);
  }
  TXQIMGEntry* r = RootOf("Mob", "100.img");
  TXQIMGEntry* stand0 = r->Get("stand/0");
  TXQIMGEntry* npcA = RootOf("Npc", "9.img")->Get("a");
  struct Case {
    const char* path;
    TXQIMGEntry* expected;
  };
  const Case cases[] = {
      {"plain", r->Get("plain")},
      {"stand/0", stand0},                                    // a canvas without links is itself
      {"stand/1", stand0},                                    // _inlink from the .img root
      {"stand/2", npcA},                                      // _outlink into another archive
      {"stand/3", npcA},                                      // source
      {"stand/4", fallback},                                  // _inlink to a missing node
      {"top", fallback},                                      // _inlink with no .img ancestor
      {"stand/5", stand0},                                    // UOL to a sibling
      {"stand/6", stand0},                                    // UOL with ".." to a canvas with _inlink
      {"stand/7", stand0},                                    // UOL to a UOL: one more step
      {"stand/8", RootOf("Mob", "200.img")->Get("stand/0")},  // a path above the .img, read from the archive
      {"stand/9", fallback},                                  // UOL whose target is missing everywhere
      {"stand/10", nullptr},                                  // UOL to a canvas whose _inlink is missing
      {"missing", fallback},
      {"stand/0/delay/x", fallback},
  };
  // Each row compares pointers, so a link must reach the very node, not another node with the same
  // value.
  for (const Case& c : cases) EXPECT_EQ(r->Get2(c.path), c.expected) << c.path;
  EXPECT_EQ(RootOf("Npc", "9.img")->Get2("b/gone"), fallback);  // Npc links fall back at once
}

TEST_F(ImgFixture, Get2OutlinksOfTheMapArchivesPickTheirArchive) {
  TXQIMGEntry* fallback = AddFallbackArchive();
  // Each archive holds x.img under both Back and Obj, with back/0 set to value, plus links.img
  // with one canvas per kind whose _outlink names that kind inside Map.
  auto archiveWith = [&](const std::string& name, const std::string& img, int value) {
    ImgNode root;
    root.Property("back").Int("0", value);
    xqwrite::ArchiveWriter w;
    w.Root().AddDir("Back").AddFile(img, xqwrite::BuildImg(root));
    w.Root().AddDir("Obj").AddFile(img, xqwrite::BuildImg(root));
    ImgNode links;
    for (const char* kind : {"Back", "Obj", "Other"})
      links.Canvas(kind, 1, 1, 2, Bytes({1})).String("_outlink", std::string("Map/") + kind + "/" + img + "/back/0");
    w.Root().AddFile("links.img", xqwrite::BuildImg(links));
    Open(name, w);
  };
  archiveWith("Map.xq", "x.img", 1);
  archiveWith("Map001.xq", "x.img", 2);
  TXQIMGEntry* map = RootOf("Map", "links.img");
  EXPECT_EQ(map->Get2("Back")->AsInt(), 2);  // Back images of the Map archive lie in Map001
  EXPECT_EQ(map->Get2("Obj")->AsInt(), 1);
  // Map holds no Other/x.img, so Get2 returns the canvas itself rather than the fallback.
  EXPECT_EQ(map->Get2("Other"), map->Get("Other"));
  TXQIMGEntry* map001 = RootOf("Map001", "links.img");
  EXPECT_EQ(map001->Get2("Back")->AsInt(), 2);
  // From Map001 the Obj outlink is left as it is: Get2 returns the canvas itself.
  EXPECT_EQ(map001->Get2("Obj"), map001->Get("Obj"));
  EXPECT_NE(fallback, nullptr);
}

TEST_F(ImgFixture, Get2OutlinksOfMap2MobAndSkillArchivesPickTheirArchive) {
  AddFallbackArchive();
  // Archive Name holds each (.img, value) as "<img>/v" and value + 1 as "<img>/skill/v"; a file
  // "links.img" holds canvases whose "_outlink" is the given text.
  const auto archive = [&](const std::string& name, std::initializer_list<std::pair<const char*, int>> imgs,
                           std::initializer_list<std::pair<const char*, const char*>> links = {}) {
    // AddFileAt takes a path such as "Back/x.img", so one list can place images inside
    // directories.
    xqwrite::ArchiveWriter w;
    for (const auto& [img, value] : imgs) {
      ImgNode root;
      root.Int("v", value);
      root.Property("skill").Int("v", value + 1);
      w.Root().AddFileAt(img, xqwrite::BuildImg(root));
    }
    ImgNode linkRoot;
    for (const auto& [node, target] : links) linkRoot.Canvas(node, 1, 1, 2, Bytes({1})).String("_outlink", target);
    w.Root().AddFile("links.img", xqwrite::BuildImg(linkRoot));
    Open(name + ".xq", w);
  };
  archive("Map", {{"Back/x.img", 10}, {"Obj/x.img", 11}});
  archive("Map2", {{"Back/x.img", 20}, {"Obj/x.img", 21}}, {{"back", "Map/Back/x.img/v"}, {"obj", "Map/Obj/x.img/v"}});
  // The mob ids: 1 only in Mob, 2 only in Mob001, 3 only in Mob2, 4 in Mob and Mob2, 5 nowhere,
  // 6 in Mob001 and Mob2.
  archive("Mob", {{"1.img", 31}, {"4.img", 34}});
  archive("Mob2", {{"3.img", 53}, {"4.img", 54}, {"1.img", 51}, {"6.img", 56}},
          {{"one", "Mob/1.img/v"}, {"three", "Mob/3.img/v"}});
  archive("Mob001", {{"2.img", 42}, {"6.img", 46}},
          {{"one", "Mob/1.img/v"},
           {"two", "Mob/2.img/v"},
           {"three", "Mob/3.img/v"},
           {"four", "Mob/4.img/v"},
           {"five", "Mob/5.img/v"},
           {"six", "Mob/6.img/v"}});
  archive("Skill", {{"100.img", 60}});
  // For the lower link, only the archive piece becomes Skill001, which reaches 200.img's skill/v =
  // 71 + 1 = 72; the lower-case "skill" folder is not renamed.
  archive("Skill001", {{"100.img", 70}, {"200.img", 71}},
          {{"inSkill", "Skill/100.img/v"}, {"inSkill001", "Skill/200.img/v"}, {"lower", "Skill/200.img/skill/v"}});
  struct Case {
    const char* archive;
    const char* node;
    int value;  // the value of the node reached; 0: none
  };
  const Case cases[] = {
      {"Map2", "back", 20},  // "Map" becomes "Map2", whatever the folder
      {"Map2", "obj", 21},
      {"Mob2", "one", 51},  // "Mob" becomes "Mob2", even when Mob holds the image
      {"Mob2", "three", 53},
      {"Mob001", "one", 31},           // Mob first,
      {"Mob001", "two", 42},           // then Mob001,
      {"Mob001", "three", 53},         // then Mob2;
      {"Mob001", "four", 34},          // Mob wins over Mob2
      {"Mob001", "five", 0},           // none of them: the link as it stands, which finds nothing
      {"Mob001", "six", 46},           // Mob001 wins over Mob2
      {"Skill001", "inSkill", 60},     // the image exists in Skill: as it stands
      {"Skill001", "inSkill001", 71},  // otherwise "Skill" becomes "Skill001",
      {"Skill001", "lower", 72},       // letter case counting: "skill" stays
  };
  for (const Case& c : cases) {
    const TXQIMGEntry* got = RootOf(c.archive, "links.img")->Get2(c.node);
    // A value of 0 expects null, not the fallback node.
    if (c.value == 0) {
      EXPECT_EQ(got, nullptr) << c.archive << " " << c.node;
    } else {
      ASSERT_NE(got, nullptr) << c.archive << " " << c.node;
      EXPECT_EQ(got->AsInt(), c.value) << c.archive << " " << c.node;
    }
  }
}

TEST_F(ImgFixture, LinkCyclesEndAtTheFallback) {
  TXQIMGEntry* fallback = AddFallbackArchive();
  ImgNode root;
  // Cases: a self-reference, a two-UOL loop, two canvases whose outlinks point at each other, a
  // canvas whose source is itself, and a UOL into the canvas loop.
  root.Uol("self", "self");
  root.Uol("ping", "pong").Uol("pong", "ping");
  root.Canvas("a", 1, 1, 2, Bytes({1})).String("_outlink", "Loop/L.img/b");
  root.Canvas("b", 1, 1, 2, Bytes({1})).String("_outlink", "Loop/L.img/a");
  root.Canvas("s", 1, 1, 2, Bytes({1})).String("source", "Loop/L.img/s");
  root.Uol("toA", "a");
  xqwrite::ArchiveWriter w;
  w.Root().AddFile("L.img", xqwrite::BuildImg(root));
  Open("Loop.xq", w);
  TXQIMGEntry* r = RootOf("Loop", "L.img");
  for (const char* path : {"self", "ping", "pong", "a", "b", "s", "toA"}) EXPECT_EQ(r->Get2(path), fallback) << path;
  EXPECT_EQ(r->Get2("a"), fallback);  // the depth count is back at zero afterwards
}

TEST_F(ImgFixture, WithoutAnArchiveLookupLinksToOtherFilesFindNothing) {
  ImgNode root;
  root.Canvas("a", 1, 1, 2, Bytes({1})).String("source", "Other/x.img/a");
  xqwrite::ArchiveWriter w;
  w.Root().AddFile("L.img", xqwrite::BuildImg(root));
  TXQArchive a("Solo.xq", w.Build());
  // Clears the fixture's lookup, so links into other files have nowhere to go.
  SetImgEntryLookup({});
  const TXQIMGEntry* r = a.GetImgFile("L.img")->Root();
  // Without the lookup there is no fallback either: both a cross-file link and a missing path give
  // null.
  EXPECT_EQ(r->Get2("a"), nullptr);
  EXPECT_EQ(r->Get2("missing"), nullptr);
}

}  // namespace
