/*
 * Builds the seed archives in memory, one set for each IV in ArchiveFormat::EditionIVs. For each
 * edition it makes an archive of directories and small files, an archive of .img trees built with
 * BuildImg, and an archive of canvases in every pixel format and block form. One empty archive is
 * added as well. The .img bytes of an edition are masked with the key stream KeyFor gives for its
 * IV, and the scrambled canvas blocks are XORed with that same key.
 */
#include "tools/xqwrite/Seeds.h"

#include "tools/xqwrite/CanvasEncoder.h"
#include "tools/xqwrite/ImgWriter.h"

namespace xqwrite {

namespace {

// Canvases of every pixel format in both block forms, and a sound, per edition.
void AddCanvasSeeds(std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& seeds) {
  for (std::uint32_t iv : ArchiveFormat::EditionIVs) {
    const TKeyStream key = KeyFor(iv);
    // An empty key stream becomes null, so that edition's strings and blocks are written without
    // XOR.
    const TKeyStream* k = key.empty() ? nullptr : &key;
    ImgNode root;
    int n = 0;
    for (std::int32_t format : {1, 257, 2, 513, 517, 1026, 2050}) {
      // Format 517 stores one bit per 16 pixels, so it gets 32 x 3 = 96 pixels and six bits; the
      // other formats get 5 x 3 = 15 pixels.
      const std::int32_t w = format == 517 ? 32 : 5, h = 3;
      std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
      // Setting bit 31 keeps every alpha at 128 or more, while the other channels vary with the
      // index.
      for (std::size_t i = 0; i < px.size(); ++i) px[i] = 0x80000000u | static_cast<std::uint32_t>(i * 0x0A1B2C);
      // Seven formats in two forms give canvases named 0 to 13.
      for (BlockForm form : {BlockForm::Zlib, BlockForm::Scrambled})
        root.Canvas(std::to_string(n++), w, h, format, EncodeCanvas(format, w, h, px, form, k));
    }
    root.Sound("sound", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'});
    ArchiveWriter w;
    w.iv = iv;
    w.Root().AddFile("Canvas.img", BuildImg(root, k));
    seeds.emplace_back("Canvas-" + std::to_string(iv) + ".xq", w.Build());
  }
}

// A mob-like property tree with every property tag and object kind, and links of every form.
ImgNode MobImg() {
  ImgNode root;
  ImgNode& info = root.Property("info");
  info.Int("speed", -20).Short("bodyAttack", 1, 11).Int("maxHP", 100000, 19).Float("fs", 1.5f).Double("d", 0.25);
  info.String("name", "Snail").Int64("exp", 1LL << 40, 21).None("flag");
  // Last() is the None named flag; its name goes out of line with no earlier copy, so it is
  // written after the tree.
  info.Last().namePlacement = NamePlacement::OutOfLine;
  ImgNode& stand = root.Property("stand");
  for (int i = 0; i < 3; ++i) {
    // The three canvases share child names, so under Auto placement the second and third store
    // origin and delay as offsets to the first copies.
    ImgNode& c = stand.Canvas(std::to_string(i), 2, 2, 2, {0x78, 0x9C, 0x63, 0x60, 0x00, 0x00, 0x00, 0x01});
    c.Vector("origin", 1, 2).Int("delay", 120);
  }
  stand.Canvas("3", 2, 2, 1026, {1, 2, 3}).String("_inlink", "stand/0");
  stand.Canvas("4", 2, 2, 513, {4, 5}).String("_outlink", "Mob/100100.img/stand/1");
  stand.Canvas("5", 1, 1, 2, {6}).String("source", "Mob/100100.img/stand/2");
  // It has no children, so this canvas is stored without a property list.
  stand.Canvas("bare", 1, 1, 2, {7});
  stand.Uol("6", "0").Uol("7", "../stand/3").Uol("self", "self").Uol("8", "../../100200/stand/0");
  ImgNode& shape = root.Convex("hit");
  // Convex children are written without names, so the empty names are never stored.
  shape.Vector("", -5, -5).Vector("", 5, 5);
  root.Sound("die", {'R', 'I', 'F', 'F', 0, 0, 0, 0});
  root.Object("custom", "Mystery");
  return root;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> SeedArchives() {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> seeds;
  for (std::uint32_t iv : ArchiveFormat::EditionIVs) {
    ArchiveWriter w;
    w.iv = iv;
    WriterDir& map = w.Root().AddDir("Map");
    map.AddDir("Map1").AddFile("100000000.img", {1, 2, 3, 4});
    map.AddDir("Map2").AddFile("200000000.img", {5, 6});
    map.AddFile("MapHelper.img", {7});
    // This file name is stored as an offset rather than inline.
    w.Root().AddFile("Mob.img", {8, 9, 10}, NamePlacement::OutOfLine);
    w.Root().AddDir("Wide \xED\x95\x9C").AddFile("Map1", {}, NamePlacement::Inline);  // reuses no name
    seeds.emplace_back("Map-" + std::to_string(iv) + ".xq", w.Build());
  }
  for (std::uint32_t iv : ArchiveFormat::EditionIVs) {
    ArchiveWriter w;
    w.iv = iv;
    const TKeyStream key = KeyFor(iv);
    const TKeyStream* k = key.empty() ? nullptr : &key;
    w.Root().AddFile("100100.img", BuildImg(MobImg(), k));
    ImgNode small;
    small.Property("stand").Canvas("0", 1, 1, 2, {1}).Uol("a", "b");
    // A second Property also named stand; the two UOLs point at each other across the two lists.
    small.Property("stand").Uol("b", "a");
    w.Root().AddFile("100200.img", BuildImg(small, k));
    ImgNode loops;
    // The two canvases link to each other through _outlink.
    loops.Canvas("a", 1, 1, 2, {1}).String("_outlink", "Mob/Sub/Loop.img/b");
    loops.Canvas("b", 1, 1, 2, {1}).String("_outlink", "Mob/Sub/Loop.img/a");
    w.Root().AddDir("Sub").AddFile("Loop.img", BuildImg(loops, k));
    seeds.emplace_back("Img-" + std::to_string(iv) + ".xq", w.Build());
  }
  ArchiveWriter empty;
  // An ArchiveWriter with no entries and its default IV.
  seeds.emplace_back("Empty.xq", empty.Build());
  // The canvas seeds come after all the others in the returned list.
  AddCanvasSeeds(seeds);
  return seeds;
}

}  // namespace xqwrite
