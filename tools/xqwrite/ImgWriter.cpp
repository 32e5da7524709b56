/*
 * Builds .img bytes from a tree of ImgNode objects. The node adders only append children and fill
 * fields. ImgBuilder then walks the tree depth first and writes each object and property in order
 * into one ByteWriter. Each masked string is recorded by text and form with the offset where it
 * lies, so a later occurrence can be stored as an offset. An offset to a string not yet written is
 * left as zero and recorded as pending, then filled in after the tree, when those strings are
 * appended.
 */
#include "tools/xqwrite/ImgWriter.h"

#include <map>
#include <stdexcept>

namespace xqwrite {

ImgNode::ImgNode(ImgKind k, std::string n) : kind(k), name(std::move(n)) {}

// Children are held by unique_ptr, so a returned reference stays valid while more children are
// added.
ImgNode& ImgNode::Add(ImgKind k, const std::string& n) {
  children.push_back(std::make_unique<ImgNode>(k, n));
  return *children.back();
}

ImgNode& ImgNode::None(const std::string& n) {
  Add(ImgKind::None, n);
  return *this;
}

ImgNode& ImgNode::Short(const std::string& n, std::int16_t v, std::uint8_t t) {
  ImgNode& c = Add(ImgKind::Short, n);
  c.integer = v;
  c.tag = t;
  return *this;
}

ImgNode& ImgNode::Int(const std::string& n, std::int32_t v, std::uint8_t t) {
  ImgNode& c = Add(ImgKind::Int, n);
  c.integer = v;
  c.tag = t;
  return *this;
}

ImgNode& ImgNode::Float(const std::string& n, float v) {
  Add(ImgKind::Float, n).real = v;
  return *this;
}

ImgNode& ImgNode::Double(const std::string& n, double v) {
  Add(ImgKind::Double, n).real = v;
  return *this;
}

ImgNode& ImgNode::String(const std::string& n, const std::string& t) {
  Add(ImgKind::String, n).text = t;
  return *this;
}

ImgNode& ImgNode::Int64(const std::string& n, std::int64_t v, std::uint8_t t) {
  ImgNode& c = Add(ImgKind::Int64, n);
  c.integer = v;
  c.tag = t;
  return *this;
}

ImgNode& ImgNode::Vector(const std::string& n, std::int32_t vx, std::int32_t vy) {
  ImgNode& c = Add(ImgKind::Vector, n);
  c.x = vx;
  c.y = vy;
  return *this;
}

ImgNode& ImgNode::Sound(const std::string& n, std::vector<std::uint8_t> payload) {
  Add(ImgKind::Sound, n).bytes = std::move(payload);
  return *this;
}

ImgNode& ImgNode::Uol(const std::string& n, const std::string& path) {
  Add(ImgKind::Uol, n).text = path;
  return *this;
}

ImgNode& ImgNode::Object(const std::string& n, const std::string& className) {
  Add(ImgKind::Object, n).text = className;
  return *this;
}

// The empty name is never written, because WriteProperty copies these bytes verbatim in place of
// the whole property.
ImgNode& ImgNode::RawProperty(std::vector<std::uint8_t> raw) {
  Add(ImgKind::Raw, {}).bytes = std::move(raw);
  return *this;
}

ImgNode& ImgNode::Property(const std::string& n) { return Add(ImgKind::Property, n); }

// Unlike the value adders, this returns the new canvas, so its own properties can be chained onto
// it.
ImgNode& ImgNode::Canvas(const std::string& n, std::int32_t w, std::int32_t h, std::int32_t fmt,
                         std::vector<std::uint8_t> block) {
  ImgNode& c = Add(ImgKind::Canvas, n);
  c.width = w;
  c.height = h;
  c.format = fmt;
  c.bytes = std::move(block);
  return c;
}

ImgNode& ImgNode::Convex(const std::string& n) { return Add(ImgKind::Convex, n); }

namespace {

class ImgBuilder {
public:
  explicit ImgBuilder(const TKeyStream* key) : key_(key) {}

  // Pending strings are appended in the order their references were written. A text and form pair
  // is written once, and every later pending reference to it is patched to that same copy. The
  // bytes are moved out, so a builder serves a single Build.
  std::vector<std::uint8_t> Build(const ImgNode& root) {
    WriteObject(root);
    for (const Pending& p : pending_) {
      auto it = written_.find({p.text, static_cast<int>(p.form)});
      if (it == written_.end()) {
        it = written_.emplace(std::make_pair(p.text, static_cast<int>(p.form)), out_.Size()).first;
        out_.MaskedString(p.text, p.form, key_);
      }
      // Overwrites the zero placeholder that Text left for this reference.
      out_.PatchI32(p.at, static_cast<std::int32_t>(it->second));
    }
    return std::move(out_.bytes);
  }

private:
  struct Pending {
    std::size_t at;
    std::string text;
    StringForm form;
  };

  // A masked string in one of two forms: the inline form byte and the text, or the out-of-line form
  // byte and the offset of a copy (an earlier one, or one placed after the tree).
  void Text(const std::string& text, NamePlacement placement, StringForm form, std::uint8_t inlineByte,
            std::uint8_t outOfLineByte) {
    const auto key = std::make_pair(text, static_cast<int>(form));
    const auto earlier = written_.find(key);
    // Auto goes out of line only when the same text in the same form was already written; an
    // OutOfLine string with no earlier copy becomes pending.
    const bool outOfLine =
        placement == NamePlacement::OutOfLine || (placement == NamePlacement::Auto && earlier != written_.end());
    if (!outOfLine) {
      out_.U8(inlineByte);
      // The offset is taken after the form byte, so it points at the masked string itself; emplace
      // keeps the first offset when the same pair is written inline again.
      written_.emplace(key, out_.Size());
      out_.MaskedString(text, form, key_);
      return;
    }
    out_.U8(outOfLineByte);
    if (earlier != written_.end()) {
      out_.I32(static_cast<std::int32_t>(earlier->second));
    } else {
      pending_.push_back({out_.Size(), text, form});
      out_.I32(0);
    }
  }

  void ClassName(const ImgNode& n, const std::string& className) {
    // Class names use the form bytes 0x73 inline and 0x1B by offset, unlike the 0 and 1 used for
    // property names and texts.
    Text(className, n.classPlacement, StringForm::Auto, 0x73, 0x1B);
  }

  void PropertyList(const ImgNode& n) {
    out_.CInt(static_cast<std::int32_t>(n.Children().size()));
    for (const auto& child : n.Children()) WriteProperty(*child);
  }

  void WriteObject(const ImgNode& n) {
    switch (n.kind) {
      case ImgKind::Property:
        ClassName(n, "Property");
        out_.I16(0);
        PropertyList(n);
        break;
      case ImgKind::Canvas: {
        ClassName(n, "Canvas");
        out_.U8(0);
        // A canvas flagged without children skips the two-byte zero and the list even when it has
        // children; one flagged with children writes a count of zero when it has none.
        const bool withChildren = n.canvasHasChildren.value_or(!n.Children().empty());
        out_.U8(withChildren ? 1 : 0);
        if (withChildren) {
          out_.I16(0);
          PropertyList(n);
        }
        out_.CInt(n.width);
        out_.CInt(n.height);
        // The format code is split into a compressed part and a trailing byte that add back to it;
        // e.g. 1026 with formatPart2 0 writes 0x80 and 1026 as the compressed int, then a 0 byte.
        out_.CInt(n.format - n.formatPart2);
        out_.U8(n.formatPart2);
        out_.I32(0);
        // The length counts the zero byte written just before the block, hence the + 1.
        out_.I32(static_cast<std::int32_t>(n.bytes.size() + 1));
        out_.U8(0);
        out_.Raw(n.bytes);
        break;
      }
      case ImgKind::Vector:
        ClassName(n, "Shape2D#Vector2D");
        out_.CInt(n.x);
        out_.CInt(n.y);
        break;
      case ImgKind::Convex:
        ClassName(n, "Shape2D#Convex2D");
        out_.CInt(static_cast<std::int32_t>(n.Children().size()));
        // Each child is written as a bare object without name or tag, so it must be an object kind
        // or the default case throws.
        for (const auto& child : n.Children()) WriteObject(*child);
        break;
      case ImgKind::Sound:
        ClassName(n, "Sound_DX8");
        out_.U8(0);
        out_.CInt(static_cast<std::int32_t>(n.bytes.size()));
        out_.CInt(0);
        out_.Raw(n.bytes);
        break;
      case ImgKind::Uol:
        ClassName(n, "UOL");
        out_.U8(0);
        // The link text uses the property form bytes 0 and 1, not the class-name ones.
        Text(n.text, n.textPlacement, n.form, 0, 1);
        break;
      case ImgKind::Object: ClassName(n, n.text); break;
      default: throw std::invalid_argument("node \"" + n.name + "\" is not an extended object");
    }
  }

  void WriteProperty(const ImgNode& n) {
    // Raw bytes replace the name as well, so they must carry their own name form byte and name.
    if (n.kind == ImgKind::Raw) {
      out_.Raw(n.bytes);
      return;
    }
    Text(n.name, n.namePlacement, n.form, 0, 1);
    switch (n.kind) {
      case ImgKind::None: out_.U8(0); break;
      case ImgKind::Short:
        out_.U8(n.tag);
        // Short always writes a fixed two-byte value, while Int and Int64 are compressed; all
        // three take their tag from the node.
        out_.I16(static_cast<std::int16_t>(n.integer));
        break;
      case ImgKind::Int:
        out_.U8(n.tag);
        out_.CInt(static_cast<std::int32_t>(n.integer));
        break;
      case ImgKind::Float:
        out_.U8(4);
        out_.CFloat(static_cast<float>(n.real));
        break;
      case ImgKind::Double:
        out_.U8(5);
        out_.F64(n.real);
        break;
      case ImgKind::String:
        out_.U8(8);
        Text(n.text, n.textPlacement, n.form, 0, 1);
        break;
      case ImgKind::Int64:
        out_.U8(n.tag);
        out_.CInt64(n.integer);
        break;
      default: {
        out_.U8(9);
        const std::size_t lengthAt = out_.Size();
        out_.I32(0);
        WriteObject(n);
        // The length excludes its own four bytes; storedLength changes only the recorded length,
        // not the object bytes.
        const auto length = static_cast<std::int32_t>(out_.Size() - lengthAt - 4);
        out_.PatchI32(lengthAt, n.storedLength.value_or(length));
        break;
      }
    }
  }

  const TKeyStream* key_;
  ByteWriter out_;
  std::map<std::pair<std::string, int>, std::size_t> written_;  // (text, form) -> offset in the .img
  std::vector<Pending> pending_;
};

}  // namespace

// A fresh builder is used for each call, so string reuse never reaches across files.
std::vector<std::uint8_t> BuildImg(const ImgNode& root, const TKeyStream* key) { return ImgBuilder(key).Build(root); }

}  // namespace xqwrite
