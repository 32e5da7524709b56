/*
 * Turns sample pictures into canvas nodes of an .img tree, with pixels encoded under the edition's
 * key, and writes repeated pictures only once. PictureWriter::Add fingerprints each picture
 * together with its storage. The first picture with a given fingerprint is written through
 * AddPicture, and its slash path is remembered. A later equal picture becomes a UOL node, whose
 * text RelativeLink builds from the new parent's path to that remembered path. Paths must be given
 * from the .img root, and links reach only pictures added through the same writer.
 */
#include "Builders.h"

#include <QImage>

#include <cstring>

namespace sample_game::detail {

using xqwrite::ImgNode;

// Key() later returns null whenever this key is empty, so encoders get no key rather than an empty
// one.
Edition::Edition(std::uint32_t v) : iv(v), key(xqwrite::KeyFor(v)) {}

std::vector<std::uint8_t> Edition::Img(const ImgNode& root) const { return xqwrite::BuildImg(root, Key()); }

namespace {

std::vector<std::uint32_t> Pixels(const QImage& image) {
  // Conversion gives 4 bytes per pixel, and copying row by row keeps the result independent of the
  // image's line stride; a 3 x 2 image yields 6 packed values.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(argb.width()) * static_cast<std::size_t>(argb.height()));
  for (int y = 0; y < argb.height(); ++y)
    std::memcpy(pixels.data() + static_cast<std::size_t>(y) * argb.width(), argb.constScanLine(y),
                static_cast<std::size_t>(argb.width()) * 4);
  return pixels;
}

void Append(std::vector<std::uint8_t>& out, std::int64_t v) {
  // Writes 8 bytes little-endian, so 0x0102 becomes 02 01 00 00 00 00 00 00; the width, height and
  // unsigned pixel values also go through this overload.
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Append(std::vector<std::uint8_t>& out, const std::string& s) {
  // The length prefix keeps neighbouring strings apart, so "ab","c" and "a","bc" give different
  // bytes.
  Append(out, static_cast<std::int64_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

// Everything a canvas node stores, so that equal fingerprints mean equal nodes.
std::vector<std::uint8_t> Fingerprint(const sample_art::Picture& p, Storage storage) {
  std::vector<std::uint8_t> out;
  Append(out, storage.format);
  Append(out, static_cast<std::int64_t>(storage.form));
  Append(out, p.image.width());
  Append(out, p.image.height());
  for (std::uint32_t px : Pixels(p.image)) Append(out, px);
  Append(out, p.origin.x());
  Append(out, p.origin.y());
  for (const auto& [name, v] : p.map) {
    Append(out, name);
    Append(out, v.x());
    Append(out, v.y());
  }
  // Map anchors and other vectors are written alike as name, x and y, so this marker keeps an
  // anchor from matching a vector of the same name.
  Append(out, std::string("|"));
  for (const auto& [name, v] : p.vectors) {
    Append(out, name);
    Append(out, v.x());
    Append(out, v.y());
  }
  Append(out, p.z);
  // An absent zOrder is written as INT64_MIN so that it differs from an explicit zOrder of 0.
  Append(out, p.zOrder ? *p.zOrder : INT64_MIN);
  Append(out, p.delay);
  return out;
}

// Splits on every slash and keeps empty pieces: "a/b" gives {"a","b"}, "a/" gives {"a",""}, and ""
// gives no pieces.
std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= path.size() && !path.empty()) {
    const std::size_t slash = path.find('/', start);
    pieces.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return pieces;
}

}  // namespace

// Writes the map property only when there are anchors, a string z in preference to a numeric
// zOrder, and delay only when non-zero.
ImgNode& AddPicture(const Edition& edition, ImgNode& parent, const std::string& name,
                    const sample_art::Picture& picture, Storage storage) {
  const int w = picture.image.width(), h = picture.image.height();
  const std::vector<std::uint32_t> pixels = Pixels(picture.image);
  ImgNode& c = parent.Canvas(name, w, h, storage.format,
                             xqwrite::EncodeCanvas(storage.format, w, h, pixels, storage.form, edition.Key()));
  c.Vector("origin", picture.origin.x(), picture.origin.y());
  if (!picture.map.empty()) {
    ImgNode& map = c.Property("map");
    for (const auto& [anchor, v] : picture.map) map.Vector(anchor, v.x(), v.y());
  }
  for (const auto& [vectorName, v] : picture.vectors) c.Vector(vectorName, v.x(), v.y());
  if (!picture.z.empty())
    c.String("z", picture.z);
  else if (picture.zOrder)
    c.Int("z", *picture.zOrder);
  if (picture.delay != 0) c.Int("delay", picture.delay);
  return c;
}

ImgNode& AddLinkedPicture(const Edition& edition, ImgNode& parent, const std::string& name, const std::string& linkName,
                          const std::string& target, QPoint origin) {
  // The stored picture of a linked canvas is a 1 x 1 placeholder.
  const std::uint32_t pixel = 0;
  // Always stored as ARGB8888 with zlib, whatever the linked target uses.
  ImgNode& c = parent.Canvas(name, 1, 1, kArgb8888,
                             xqwrite::EncodeCanvas(kArgb8888, 1, 1, std::span<const std::uint32_t>(&pixel, 1),
                                                   xqwrite::BlockForm::Zlib, edition.Key()));
  c.Vector("origin", origin.x(), origin.y());
  // The child named linkName holds the target path as a string next to the origin.
  c.String(linkName, target);
  return c;
}

// Drops the shared leading pieces, climbs one "../" per remaining parent piece, then descends:
// parent "a/b/c" and target "a/d/0" share "a", giving "../../d/0"; an empty parent returns the
// target unchanged.
std::string RelativeLink(const std::string& parentPath, const std::string& target) {
  const std::vector<std::string> from = Split(parentPath), to = Split(target);
  std::size_t common = 0;
  while (common < from.size() && common < to.size() && from[common] == to[common]) ++common;
  std::string link;
  for (std::size_t i = common; i < from.size(); ++i) link += "../";
  for (std::size_t i = common; i < to.size(); ++i) link += (i > common ? "/" : "") + to[i];
  return link;
}

void PictureWriter::Add(ImgNode& parent, const std::string& parentPath, const std::string& name,
                        const sample_art::Picture& picture, Storage storage) {
  // The path recorded for later links; at the root it is just the name.
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  auto key = Fingerprint(picture, storage);
  if (auto it = written_.find(key); it != written_.end()) {
    // The fingerprint covers storage too, so the same pixels stored in another format are written
    // again rather than linked.
    parent.Uol(name, RelativeLink(parentPath, it->second));
    return;
  }
  AddPicture(edition_, parent, name, picture, storage);
  // Recorded only after writing, so the first copy stays the one every later duplicate links to.
  written_.emplace(std::move(key), path);
}

}  // namespace sample_game::detail
