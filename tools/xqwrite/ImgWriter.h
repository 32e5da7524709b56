#pragma once
// Writes .img property files. A test builds a tree in a few lines and stores the bytes in an archive:
//
//   xqwrite::ImgNode root;                         // a property list
//   root.Int("x", 5).String("name", "Snail");
//   auto& c = root.Canvas("0", 2, 2, 2, block);      // block: an already encoded pixel block
//   c.Vector("origin", 10, 20).Int("delay", 120);
//   root.Uol("link", "0");
//   w.Root().AddFile("Mob.img", xqwrite::BuildImg(root));
//
// Value adders return the node they were called on (for chaining); adders of nodes that hold
// children (Property, Canvas, Convex) return the new child. Last() is the child added last, for
// setting how its name and text are stored.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/xqwrite/ArchiveWriter.h"
#include "tools/xqwrite/ByteWriter.h"

namespace xqwrite {

enum class ImgKind {
  None,      // tag 0
  Short,     // tags 2, 11, 18
  Int,       // tags 3, 19
  Float,     // tag 4
  Double,    // tag 5
  String,    // tag 8
  Int64,     // tags 20, 21
  Property,  // extended "Property"
  Canvas,    // extended "Canvas"
  Vector,    // extended "Shape2D#Vector2D"
  Convex,    // extended "Shape2D#Convex2D"
  Sound,     // extended "Sound_DX8"
  Uol,       // extended "UOL"
  Object,    // extended object of any other class name
  Raw,       // raw bytes in place of a whole property
};

class ImgNode {
public:
  explicit ImgNode(ImgKind kind = ImgKind::Property, std::string name = {});

  ImgNode& None(const std::string& name);
  ImgNode& Short(const std::string& name, std::int16_t v, std::uint8_t tag = 2);
  ImgNode& Int(const std::string& name, std::int32_t v, std::uint8_t tag = 3);
  ImgNode& Float(const std::string& name, float v);
  ImgNode& Double(const std::string& name, double v);
  ImgNode& String(const std::string& name, const std::string& text);
  ImgNode& Int64(const std::string& name, std::int64_t v, std::uint8_t tag = 20);
  ImgNode& Vector(const std::string& name, std::int32_t x, std::int32_t y);
  ImgNode& Sound(const std::string& name, std::vector<std::uint8_t> payload);
  ImgNode& Uol(const std::string& name, const std::string& path);
  // An extended object of another class name (read as nothing more by the parser).
  ImgNode& Object(const std::string& name, const std::string& className);
  // Bytes written in place of a whole property (name form, name, tag, value), for malformed data.
  ImgNode& RawProperty(std::vector<std::uint8_t> bytes);

  ImgNode& Property(const std::string& name);
  // A canvas of the given size and format code with its stored pixel block (as it lies in the
  // archive: zlib or scrambled, made by a pixel encoder). Children added to it become the canvas's
  // properties; without children the canvas is stored without a property list.
  ImgNode& Canvas(const std::string& name, std::int32_t width, std::int32_t height, std::int32_t format,
                  std::vector<std::uint8_t> block);
  // A convex shape; its children are written as unnamed extended objects.
  ImgNode& Convex(const std::string& name);

  ImgNode& Last() { return *children.back(); }
  const std::vector<std::unique_ptr<ImgNode>>& Children() const { return children; }

  ImgKind kind;
  std::string name;
  NamePlacement namePlacement = NamePlacement::Auto;   // how the property name is stored
  NamePlacement textPlacement = NamePlacement::Auto;   // String and Uol text
  NamePlacement classPlacement = NamePlacement::Auto;  // the class name of an extended object
  StringForm form = StringForm::Auto;                  // of the name and the text
  std::uint8_t tag = 0;
  std::int64_t integer = 0;
  double real = 0;
  std::string text;  // String and Uol text; class name of an Object
  std::int32_t x = 0, y = 0;
  std::int32_t width = 0, height = 0, format = 0;
  std::uint8_t formatPart2 = 0;              // stored format = (format - formatPart2) + formatPart2
  std::optional<bool> canvasHasChildren;     // default: whether children were added
  std::vector<std::uint8_t> bytes;           // canvas pixel block, sound payload, raw property
  std::optional<std::int32_t> storedLength;  // a tag-9 length other than the object's, for malformed data

private:
  ImgNode& Add(ImgKind kind, const std::string& name);
  std::vector<std::unique_ptr<ImgNode>> children;
};

// The .img bytes of the tree whose root object is Root (normally a Property). Key: the key stream of
// the archive's edition (null for none), as for the archive's names.
std::vector<std::uint8_t> BuildImg(const ImgNode& root, const TKeyStream* key = nullptr);

}  // namespace xqwrite
