#include "core/XQIMGFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <new>
#include <unordered_map>

#include "core/Tools.h"
#include "platform/Error.h"

namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

void FoldInto(std::string& out, std::string_view text) {
  out.assign(text);
  for (char& c : out) c = FoldAscii(c);
}

// The whole text is a decimal integer of T's range, with an optional sign.
template <typename T>
bool ParseDecimal(std::string_view text, T& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

template <typename T>
T SaturateInt(std::int64_t v) {
  if (v < std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
  if (v > std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

// Rounded half to even, saturated to T's range; NaN gives 0.
template <typename T>
T RoundToInt(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::nearbyint(v);
  if (r <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (r >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(r);
}

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t hit = text.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(text, pos, hit - pos);
    out += to;
    pos = hit + from.size();
  }
  out.append(text, pos, std::string::npos);
  return out;
}

TImgEntryLookup& ImgEntryLookup() {
  static TImgEntryLookup lookup;
  return lookup;
}

TXQIMGEntry* LookUp(const std::string& Path, bool FollowLinks) {
  const TImgEntryLookup& lookup = ImgEntryLookup();
  return lookup ? lookup(Path, FollowLinks) : nullptr;
}

// The .img named by a full path ending in its name exists.
bool HasImgFile(const std::string& Path) { return LookUp(Path + "/", false) != nullptr; }

// How many Get2 calls are under way; links that lead back into Get2 through the archive lookup
// nest, and a cycle of them would never end.
int LinkDepth = 0;
struct LinkDepthScope {
  LinkDepthScope() { ++LinkDepth; }
  ~LinkDepthScope() { --LinkDepth; }
  LinkDepthScope(const LinkDepthScope&) = delete;
  LinkDepthScope& operator=(const LinkDepthScope&) = delete;
};

const char* KindName(TTolloDataType t) {
  switch (t) {
    case tdtNone: return "None";
    case tdtIMG_0x00: return "IMG_0x00";
    case tdtExtended: return "Extended";
    case tdtProperty: return "Property";
    case tdtCanvas: return "Canvas";
    case tdtVector: return "Vector";
    case tdtConvex: return "Convex";
    case tdtSound: return "Sound";
    case tdtUOL: return "UOL";
    default: return "value";
  }
}

// A value read with a default from a node without value: reported once per process, so that a
// lookup repeated every frame does not flood the output.
void ReportValueless(const TXQIMGEntry& Node, const char* DefaultType) {
  static bool reported = false;
  if (reported) return;
  reported = true;
  std::fprintf(stderr, "%s: Empty  --->  %d (%s)  ||  %s; the default is used\n", Node.GetPath().c_str(),
               static_cast<int>(Node.DataType()), KindName(Node.DataType()), DefaultType);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Nodes

struct TXQIMGEntry::ChildIndex {
  // Folded name to the first child of that name.
  std::unordered_map<std::string, TXQIMGEntry*> ByName;
};

namespace {
// Nodes with at least this many children look names up through a hash index.
constexpr std::size_t IndexedChildCount = 12;
}  // namespace

TXQIMGEntry::TXQIMGEntry(std::string&& Name, TXQIMGEntry* ParentNode, TXQDirectory* Directory)
    : TXQEntry(std::move(Name), 0, 0, 0, ParentNode ? nullptr : Directory), FParentNode(ParentNode) {}

TXQIMGEntry::~TXQIMGEntry() = default;

TXQEntry* TXQIMGEntry::Parent() const {
  if (FParentNode) return FParentNode;
  return TXQEntry::Parent();
}

std::int32_t TXQIMGEntry::AsInt() const {
  if (IsInteger()) return SaturateInt<std::int32_t>(FInt);
  if (IsNumber()) return RoundToInt<std::int32_t>(FDouble);
  std::int32_t v = 0;
  if (IsText() && ParseDecimal(Text(), v)) return v;
  return 0;
}

std::int64_t TXQIMGEntry::AsInt64() const {
  if (IsInteger()) return FInt;
  if (IsNumber()) return RoundToInt<std::int64_t>(FDouble);
  std::int64_t v = 0;
  if (IsText() && ParseDecimal(Text(), v)) return v;
  return 0;
}

double TXQIMGEntry::AsDouble() const {
  if (IsInteger()) return static_cast<double>(FInt);
  if (IsNumber()) return FDouble;
  if (IsText()) {
    std::string_view text = Text();
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (!text.empty() && text.front() != '+' && ec == std::errc() && end == text.data() + text.size()) return v;
  }
  return 0.0;
}

std::string TXQIMGEntry::AsString() const {
  if (IsText()) return Text();
  if (IsInteger()) return std::to_string(FInt);
  if (IsNumber()) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", FDouble);
    return text;
  }
  return {};
}

TXQIMGEntry* TXQIMGEntry::FindChild(std::string_view Name) const {
  if (FChildCount < IndexedChildCount) {
    for (TXQIMGEntry* child : Children())
      if (EqualsIgnoreAsciiCase(child->Name(), Name)) return child;
    return nullptr;
  }
  if (!FIndex) {
    FIndex = std::make_unique<ChildIndex>();
    FIndex->ByName.reserve(FChildCount);
    std::string key;
    for (TXQIMGEntry* child : Children()) {
      FoldInto(key, child->Name());
      FIndex->ByName.emplace(key, child);  // the first of equal names stays
    }
  }
  static thread_local std::string key;
  FoldInto(key, Name);
  const auto it = FIndex->ByName.find(key);
  return it == FIndex->ByName.end() ? nullptr : it->second;
}

TXQIMGEntry* TXQIMGEntry::GetChild(std::string_view Name) const { return FindChild(Name); }

TXQIMGEntry* TXQIMGEntry::Get(std::string_view Path) const {
  // Split as Explode does: a character of code 0 ends the path, no trailing empty piece.
  Path = Path.substr(0, Path.find('\0'));
  const TXQIMGEntry* node = this;
  std::size_t pos = 0;
  while (pos < Path.size()) {
    const std::size_t next = Path.find('/', pos);
    const std::string_view piece =
        Path.substr(pos, next == std::string_view::npos ? std::string_view::npos : next - pos);
    node = piece == ".." ? node->FParentNode : node->FindChild(piece);
    if (!node) return nullptr;
    if (next == std::string_view::npos) break;
    pos = next + 1;
  }
  return const_cast<TXQIMGEntry*>(node);
}

std::int32_t TXQIMGEntry::Get(std::string_view Path, std::int32_t Default) const {
  const TXQIMGEntry* n = Get(Path);
  if (!n) return Default;
  if (n->IsNumber()) return n->AsInt();
  if (n->IsText()) {
    std::int32_t v = 0;
    return ParseDecimal(n->Text(), v) ? v : Default;
  }
  ReportValueless(*n, "Integer");
  return Default;
}

std::int64_t TXQIMGEntry::Get(std::string_view Path, std::int64_t Default) const {
  const TXQIMGEntry* n = Get(Path);
  if (!n) return Default;
  if (n->IsNumber()) return n->AsInt64();
  if (n->IsText()) {
    std::int32_t v = 0;
    return ParseDecimal(n->Text(), v) ? v : Default;
  }
  ReportValueless(*n, "Int64");
  return Default;
}

double TXQIMGEntry::Get(std::string_view Path, double Default) const {
  const TXQIMGEntry* n = Get(Path);
  if (!n) return Default;
  if (n->IsNumber()) return n->AsDouble();
  if (n->IsText()) {
    std::int32_t v = 0;
    return ParseDecimal(n->Text(), v) ? v : Default;
  }
  ReportValueless(*n, "Double");
  return Default;
}

std::string TXQIMGEntry::Get(std::string_view Path, const std::string& Default) const {
  const TXQIMGEntry* n = Get(Path);
  return n ? n->AsString() : Default;
}

std::string TXQIMGEntry::JoinedPath(char Separator, bool BelowImg) const {
  std::vector<const std::string*> names;
  const TXQIMGEntry* node = this;
  for (; node->FParentNode; node = node->FParentNode) names.push_back(&node->Name());
  if (!BelowImg) {
    names.push_back(&node->Name());
    for (const TXQEntry* dir = node->TXQEntry::Parent(); dir; dir = dir->Parent()) names.push_back(&dir->Name());
  }
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty() || it != names.rbegin()) path.push_back(Separator);
    path += **it;
  }
  return path;
}

std::string TXQIMGEntry::GetPath() const { return JoinedPath('/'); }
std::string TXQIMGEntry::GetPathD() const { return JoinedPath('.'); }
std::string TXQIMGEntry::GetPathBelowImg() const { return JoinedPath('/', true); }

void SetPlaceOf(BrackenmoorError& Error, const TXQIMGEntry& Node) {
  const TXQIMGEntry* root = &Node;
  while (root->ParentNode()) root = root->ParentNode();
  // The root's path starts with the archive's root directory, named after the archive.
  const std::string img = root->GetPath();
  const std::size_t slash = img.find('/');
  if (slash == std::string::npos)
    Error.SetPlace("", img);
  else
    Error.SetPlace(img.substr(0, slash), img.substr(slash + 1));
  Error.SetNodePath(Node.GetPathBelowImg());
}

TXQIMGEntry* TXQIMGEntry::FindImgRoot() const {
  // Directories above an .img root are never nodes, so the search ends at the root node.
  if (!FParentNode) return nullptr;
  for (TXQIMGEntry* node = FParentNode->FParentNode; node; node = node->FParentNode) {
    const std::string& name = node->Name();
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".img") == 0) return node;
  }
  return nullptr;
}

TXQIMGEntry* TXQIMGEntry::Get2(std::string_view Path) const {
  LinkDepthScope scope;
  if (LinkDepth > MaxLinkDepth) return FallbackEntry();
  TXQIMGEntry* n = Get(Path);
  if (!n) return FallbackEntry();

  if (n->FType == tdtCanvas) {
    if (const TXQIMGEntry* out = n->GetChild("_outlink")) {
      const std::string t = out->AsString();
      const TStringArray a = Explode("/", t);
      const std::string a0 = a.empty() ? std::string() : a[0];
      const std::string a1 = a.size() > 1 ? a[1] : std::string();
      const std::string p = n->GetPath();
      if (p.starts_with("Map.xq")) {
        if (a1 == "Back") return LookUp(ReplaceAll(t, "Map", "Map001"), true);
        if (a1 == "Tile" || a1 == "Obj") return LookUp(t, true);
        return n;
      }
      if (p.starts_with("Map2")) return LookUp(ReplaceAll(t, "Map", "Map2"), true);
      if (p.starts_with("Map001")) return a1 == "Back" ? LookUp(ReplaceAll(t, "Map", "Map001"), true) : n;
      if (p.starts_with("Mob2")) return LookUp(ReplaceAll(t, "Mob", "Mob2"), true);
      if (p.starts_with("Mob001")) {
        if (HasImgFile("Mob.xq/" + a1)) return LookUp(t, true);
        if (HasImgFile("Mob001.xq/" + a1)) return LookUp(ReplaceAll(t, "Mob", "Mob001"), true);
        if (HasImgFile("Mob2.xq/" + a1)) return LookUp(ReplaceAll(t, "Mob", "Mob2"), true);
        return LookUp(t, true);
      }
      if (p.starts_with("Skill001"))
        return HasImgFile(a0 + "/" + a1) ? LookUp(t, true) : LookUp(ReplaceAll(t, "Skill", "Skill001"), true);
      return LookUp(t, true);
    }
    if (const TXQIMGEntry* in = n->GetChild("_inlink")) {
      const TXQIMGEntry* root = n->FindImgRoot();
      TXQIMGEntry* target = root ? root->Get(in->AsString()) : nullptr;
      return target ? target : FallbackEntry();
    }
    if (const TXQIMGEntry* source = n->GetChild("source")) return LookUp(source->AsString(), true);
    return n;
  }

  if (n->FType == tdtUOL) {
    TXQIMGEntry* m = n->FParentNode ? n->FParentNode->Get(n->Text()) : nullptr;
    if (!m) {
      const std::string p = n->GetPath();
      if (p.starts_with("Npc.xq")) return FallbackEntry();
      // The link read as a path from the archive root: the archive names lose ".xq", the link's
      // first piece becomes the .img name, and that text replaces the tail of the node's own path.
      const std::string q = ReplaceAll(p, ".xq", "");
      const TStringArray u = Explode("/", ReplaceAll(n->Text(), "../", ""));
      std::string v;
      if (!u.empty()) {
        v = u[0] + ".img";
        for (std::size_t k = 1; k < u.size(); ++k) v += "/" + u[k];
      }
      const std::string tail = v.size() >= q.size() ? q : q.substr(q.size() - v.size());
      m = LookUp(ReplaceAll(q, tail, v), false);
      if (!m) return FallbackEntry();
    }
    if (m->FType == tdtCanvas) {
      if (const TXQIMGEntry* in = m->GetChild("_inlink")) {
        const TXQIMGEntry* root = m->FindImgRoot();
        return root ? root->Get(in->AsString()) : nullptr;
      }
      if (const TXQIMGEntry* out = m->GetChild("_outlink")) return LookUp(out->AsString(), true);
      return m;
    }
    if (m->FType == tdtUOL) {
      TXQIMGEntry* target = m->FParentNode ? m->FParentNode->Get(m->Text()) : nullptr;
      // A link that leads back to itself or to the first link is a cycle, not a target.
      if (target == n || target == m) return FallbackEntry();
      return target;
    }
    return m;
  }
  return n;
}

void SetImgEntryLookup(TImgEntryLookup Lookup) { ImgEntryLookup() = std::move(Lookup); }

TXQIMGEntry* FallbackEntry() { return LookUp(FallbackEntryPath, false); }

// ---------------------------------------------------------------------------------------------------
// Arena
//
// The nodes of one file, their texts, canvases and sounds are made in blocks of slots, and the child
// lists in blocks of entries; all of it goes with the file in one sweep instead of one object at a time.

namespace {

// Objects of one type made in blocks of slots and destroyed all together.
template <class T, std::size_t PerBlock>
class TSlab {
public:
  TSlab() = default;
  TSlab(const TSlab&) = delete;
  TSlab& operator=(const TSlab&) = delete;
  ~TSlab() {
    for (std::size_t b = 0; b < FBlocks.size(); ++b) {
      const std::size_t used = b + 1 == FBlocks.size() ? FUsed : PerBlock;
      for (std::size_t i = 0; i < used; ++i) reinterpret_cast<T*>(&FBlocks[b][i])->T::~T();
    }
  }

  template <class... Args>
  T* New(Args&&... Arguments) {
    if (FBlocks.empty() || FUsed == PerBlock) {
      FBlocks.push_back(std::make_unique_for_overwrite<Slot[]>(PerBlock));
      FUsed = 0;
    }
    T* object = new (&FBlocks.back()[FUsed]) T(std::forward<Args>(Arguments)...);
    ++FUsed;  // counted once made: a constructor that throws leaves the slot free
    return object;
  }

private:
  struct Slot {
    alignas(T) std::byte Bytes[sizeof(T)];
  };
  std::vector<std::unique_ptr<Slot[]>> FBlocks;
  std::size_t FUsed = 0;
};

}  // namespace

class TXQIMGArena {
public:
  TXQIMGEntry* NewNode(std::string&& Name, TXQIMGEntry* ParentNode, TXQDirectory* Directory = nullptr) {
    return FNodes.New(std::move(Name), ParentNode, Directory);
  }

  template <class... Args>
  TPNGTolloCanvas* NewCanvas(Args&&... Arguments) {
    return FCanvases.New(std::forward<Args>(Arguments)...);
  }

  const std::string* NewText(std::string Text) { return FTexts.New(std::move(Text)); }

  template <class... Args>
  TMP3TolloSound* NewSound(Args&&... Arguments) {
    return FSounds.New(std::forward<Args>(Arguments)...);
  }

  // Adds Child to Node's child list, moving the list to a larger one when it is full.
  void Append(TXQIMGEntry& Node, TXQIMGEntry* Child) {
    if (Node.FChildCount == Node.FChildCapacity) {
      const std::uint32_t capacity = std::max<std::uint32_t>(4, Node.FChildCapacity * 2);
      TXQIMGChild* list = NewList(capacity);
      if (Node.FChildCount > 0) std::copy_n(Node.FChildren, Node.FChildCount, list);
      Node.FChildren = list;
      Node.FChildCapacity = capacity;
    }
    Node.FChildren[Node.FChildCount++] = TXQIMGChild(Child);
  }

  // A list for Count children, when Node has none yet.
  void Reserve(TXQIMGEntry& Node, std::size_t Count) {
    if (Count == 0 || Node.FChildCapacity > 0) return;
    Node.FChildren = NewList(Count);
    Node.FChildCapacity = static_cast<std::uint32_t>(Count);
  }

private:
  static constexpr std::size_t ListBlockSize = 4096;

  // Room for Count child entries.
  TXQIMGChild* NewList(std::size_t Count) {
    if (Count > ListBlockSize / 4) {
      FListBlocks.push_back(std::make_unique_for_overwrite<TXQIMGChild[]>(Count));
      return FListBlocks.back().get();
    }
    if (Count > FListRoom) {
      FListBlocks.push_back(std::make_unique_for_overwrite<TXQIMGChild[]>(ListBlockSize));
      FListNext = FListBlocks.back().get();
      FListRoom = ListBlockSize;
    }
    TXQIMGChild* list = FListNext;
    FListNext += Count;
    FListRoom -= Count;
    return list;
  }

  // Declared first so that they go last: the nodes refer to them.
  std::vector<std::unique_ptr<TXQIMGChild[]>> FListBlocks;
  TXQIMGChild* FListNext = nullptr;
  std::size_t FListRoom = 0;
  TSlab<TPNGTolloCanvas, 256> FCanvases;
  TSlab<TMP3TolloSound, 64> FSounds;
  TSlab<std::string, 512> FTexts;
  TSlab<TXQIMGEntry, 256> FNodes;
};

// ---------------------------------------------------------------------------------------------------
// Parser
//
// An .img file is one extended object (the root) at the file's offset; value, value64 and text are
// the archive's encodings (value64: -128 means a uint64 follows), "name" a text form:
//
//   name      1 form byte: 0 the text in place; 1 an int32 offset from the file's start to the text
//             (a property name in any other form is empty)
//
// Extended object: 1 form byte (0x73 the class name in place as text, 0x1B an int32 offset to it;
// any other form names no class), then by class name:
//
//   "Property"          2 skipped; a property list
//   "Canvas"            1 skipped; 1 byte: 1 when a property list follows (after 2 skipped); then
//                       value width, value height, value format, 1 byte format added to it,
//                       4 skipped, int32 block length (counting the next byte), 1 skipped, the
//                       pixel block of length - 1 bytes
//   "Shape2D#Vector2D"  value x, value y
//   "Shape2D#Convex2D"  value count, then that many extended objects (unnamed children)
//   "Sound_DX8"         1 skipped, value data length, value (unused), the sound's bytes; the
//                       object ends where its tag-9 property ends
//   "UOL"               1 skipped, then a name form with the link text (other forms: no text)
//   anything else       an extended node without value
//
// Property list: value count, then each property: a name form with its name, 1 tag byte, its value
//
//   tag          bytes   node
//   0            -       tdtIMG_0x00, no value
//   2, 11, 18    2       tdtShort
//   3, 19        value   tdtInt
//   4            1 + 4   tdtFloat: byte 0x80 then a float; any other byte is 0
//   5            8       tdtDouble
//   8            name    tdtString (forms other than 0 and 1 are an error)
//   9            4 + n   int32 length n, then an extended object of n bytes
//   20, 21       value64 tdtInt64
//   other        -       an error
//
// Trees deeper than TXQIMGFile::MaxNodeDepth are refused.

class TXQIMGParser {
public:
  TXQIMGParser(TXQReader& Reader, const TXQFile& File, TXQIMGArena& Arena)
      : R(Reader), FBase(static_cast<std::int64_t>(File.Offset())), FEnd(FBase + File.Size()), FFile(File),
        FArena(Arena) {}

  // One extended object into Node; End is where the enclosing tag-9 property ends (0 for none).
  void ReadExtended(TXQIMGEntry& Node, std::int64_t End, int Depth) {
    CheckDepth(Depth);
    const std::uint8_t form = R.ReadByte();
    std::string className;
    if (form == 0x73)
      className = R.ReadDecodedString();
    else if (form == 0x1B)
      className = ReadOutOfLine();
    if (className == "Property") {
      Node.FType = tdtProperty;
      Skip(2);
      ReadProperties(Node, Depth);
    } else if (className == "Canvas") {
      ReadCanvas(Node, Depth);
    } else if (className == "Shape2D#Vector2D") {
      Node.FType = tdtVector;
      Node.FVector.X = R.ReadValue();
      Node.FVector.Y = R.ReadValue();
    } else if (className == "Shape2D#Convex2D") {
      const std::int32_t n = R.ReadValue();
      ReserveChildren(Node, n, 1);
      for (std::int32_t i = 0; i < n; ++i) {
        TXQIMGEntry* child = FArena.NewNode(std::string(), &Node);
        ReadExtended(*child, End, Depth + 1);
        FArena.Append(Node, child);
      }
    } else if (className == "Sound_DX8") {
      ReadSound(Node, End);
    } else if (className == "UOL") {
      Node.FType = tdtUOL;
      Skip(1);
      const std::uint8_t textForm = R.ReadByte();
      if (textForm == 0 || textForm == 1) {
        Node.FText = FArena.NewText(textForm == 0 ? R.ReadDecodedString() : ReadOutOfLine());
        Node.FAssigned = true;
      }
    }
  }

private:
  void CheckDepth(int Depth) {
    if (Depth > TXQIMGFile::MaxNodeDepth)
      throw BrackenmoorError("Property tree of \"" + FFile.Name() + "\" is nested too deeply");
  }

  void Skip(std::int64_t Count) { R.Seek(Count, TSeekOrigin::soCurrent); }

  std::string ReadOutOfLine() {
    const std::int32_t r = R.ReadInt();
    return R.ReadDecodedStringAtOffsetAndReset(FBase + r);
  }

  // Room for n children when this .img's remaining bytes can hold them (each takes at least
  // MinBytes bytes); a malformed count never reserves for the rest of the archive.
  void ReserveChildren(TXQIMGEntry& Node, std::int32_t n, std::int64_t MinBytes) {
    if (n <= 0) return;
    const std::int64_t room = (std::min(FEnd, R.Size()) - R.Position()) / MinBytes;
    FArena.Reserve(Node, static_cast<std::size_t>(std::min<std::int64_t>(n, std::max<std::int64_t>(room, 0))));
  }

  void ReadProperties(TXQIMGEntry& Node, int Depth) {
    const std::int32_t n = R.ReadValue();
    ReserveChildren(Node, n, 2);
    for (std::int32_t i = 0; i < n; ++i) ReadProperty(Node, Depth + 1);
  }

  // A property that cannot be read names the innermost node it was reading.
  void ReadProperty(TXQIMGEntry& Parent, int Depth) {
    TXQIMGEntry* node = nullptr;
    try {
      ReadPropertyOf(Parent, Depth, node);
    } catch (BrackenmoorError& error) {
      error.SetNodePath((node ? *node : Parent).GetPathBelowImg());
      throw;
    }
  }

  void ReadPropertyOf(TXQIMGEntry& Parent, int Depth, TXQIMGEntry*& Node) {
    const std::uint8_t nameForm = R.ReadByte();
    std::string name = nameForm == 0 ? R.ReadDecodedString() : nameForm == 1 ? ReadOutOfLine() : std::string();
    TXQIMGEntry& e = *FArena.NewNode(std::move(name), &Parent);
    Node = &e;
    const std::uint8_t tag = R.ReadByte();
    switch (tag) {
      case 0: e.FType = tdtIMG_0x00; break;
      case 2:
      case 11:
      case 18:
        e.FType = tdtShort;
        e.FInt = R.ReadShort();
        e.FAssigned = true;
        break;
      case 3:
      case 19:
        e.FType = tdtInt;
        e.FInt = R.ReadValue();
        e.FAssigned = true;
        break;
      case 4:
        e.FType = tdtFloat;
        e.FDouble = R.ReadFloatValue();
        e.FAssigned = true;
        break;
      case 5:
        e.FType = tdtDouble;
        e.FDouble = R.ReadDouble();
        e.FAssigned = true;
        break;
      case 8: {
        const std::uint8_t form = R.ReadByte();
        if (form == 0)
          e.FText = FArena.NewText(R.ReadDecodedString());
        else if (form == 1)
          e.FText = FArena.NewText(ReadOutOfLine());
        else
          throw BrackenmoorError("Unknown iMarker: " + std::to_string(form), R.Position() - 1);
        e.FType = tdtString;
        e.FAssigned = true;
        break;
      }
      case 9: {
        const std::int32_t length = R.ReadInt();
        const std::int64_t end = R.Position() + length;
        e.FType = tdtExtended;
        ReadExtended(e, end, Depth + 1);
        break;
      }
      case 20:
      case 21:
        e.FType = tdtInt64;
        e.FInt = R.ReadValue64();
        e.FAssigned = true;
        break;
      default:
        throw BrackenmoorError("Unknown VARENUM: " + std::to_string(tag) + " at offset " + std::to_string(R.Position()),
                               R.Position());
    }
    FArena.Append(Parent, &e);
  }

  void ReadCanvas(TXQIMGEntry& Node, int Depth) {
    Node.FType = tdtCanvas;
    Skip(1);
    if (R.ReadByte() == 1) {
      Skip(2);
      ReadProperties(Node, Depth);
    }
    const std::int32_t width = R.ReadValue();
    const std::int32_t height = R.ReadValue();
    const std::int32_t format1 = R.ReadValue();
    const std::uint8_t format2 = R.ReadByte();
    Skip(4);
    const std::int32_t length = R.ReadInt();
    Skip(1);
    const std::int64_t offset = R.Position();
    // The block length counts the byte before the pixels; nothing shorter is a block, and the
    // parse must not step backwards over bytes it has read.
    if (length < 1)
      throw BrackenmoorError("Canvas \"" + Node.Name() + "\" in \"" + FFile.Name() + "\" has a block length of " +
                             std::to_string(length) + " at offset " + std::to_string(offset));
    const auto format = static_cast<std::int32_t>(static_cast<std::int64_t>(format1) + format2);
    Node.FCanvas = FArena.NewCanvas(width, height, length - 1, offset, format, &R);
    R.Seek(offset + length - 1);
  }

  void ReadSound(TXQIMGEntry& Node, std::int64_t End) {
    Node.FType = tdtSound;
    Skip(1);
    const std::int32_t length = R.ReadValue();
    R.ReadValue();
    const std::int64_t offset = R.Position();
    Node.FSound = FArena.NewSound(length, offset, &R);
    // The sound's property ends after its bytes; an end before the bytes would make the parse step
    // back over data it has read.
    if (End < offset)
      throw BrackenmoorError("Sound \"" + Node.Name() + "\" in \"" + FFile.Name() + "\" ends at offset " +
                             std::to_string(End) + ", before its data at offset " + std::to_string(offset));
    R.Seek(End);
  }

  TXQReader& R;
  std::int64_t FBase;
  std::int64_t FEnd;  // where this .img's bytes end in the archive
  const TXQFile& FFile;
  TXQIMGArena& FArena;
};

// ---------------------------------------------------------------------------------------------------
// Files

TXQIMGFile::TXQIMGFile(TXQReader& Reader, TXQFile& FileEntry)
    : FXQ(&Reader), FFileEntry(&FileEntry), FArena(std::make_unique<TXQIMGArena>()) {
  Reader.Seek(static_cast<std::int64_t>(FileEntry.Offset()));
  TXQIMGEntry* root = FArena->NewNode(std::string(FileEntry.Name()), nullptr, FileEntry.Parent());
  root->FType = tdtExtended;
  TXQIMGParser(Reader, FileEntry, *FArena).ReadExtended(*root, 0, 0);
  FRoot = root;
}

TXQIMGFile::~TXQIMGFile() = default;
