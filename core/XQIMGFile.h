#pragma once
// Property trees: an .img file of an archive parsed into named nodes holding numbers, text, 2D
// vectors, canvases, sounds and links, with the lookups every reader of game data uses.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/MP3TolloSound.h"
#include "core/PNGTolloCanvasEx.h"
#include "core/PXT_TypesEx.h"
#include "core/XQDirectory.h"
#include "core/XQReader.h"

// The kind of a node.
enum TTolloDataType : std::uint8_t {
  tdtNone,      // not yet typed
  tdtIMG_0x00,  // property tag 0: a named node without value
  tdtShort,     // 16-bit integer
  tdtInt,       // 32-bit integer
  tdtFloat,     // single-precision value, held as a double
  tdtDouble,    // double-precision value
  tdtString,    // text
  tdtExtended,  // extended object: an .img root before its object is read, every convex shape
  tdtProperty,  // property list: the values are the children
  tdtCanvas,    // image: Canvas() locates its pixels; the children are its own properties
  tdtVector,    // 2D point in Vector()
  tdtConvex,    // never made by the parser
  tdtSound,     // sound: Sound() locates its bytes
  tdtUOL,       // link: the text is a path relative to the node's parent
  tdtInt64,     // 64-bit integer
};

class BrackenmoorError;
class TXQIMGParser;
class TXQIMGFile;
class TXQIMGArena;
class TXQIMGEntry;

// One entry of a node's child list: a pointer to a node that the parsed file owns, used as the
// node's handle (get(), -> and *).
class TXQIMGChild {
public:
  TXQIMGChild() = default;
  explicit TXQIMGChild(TXQIMGEntry* Node) : FNode(Node) {}
  TXQIMGEntry* get() const { return FNode; }
  TXQIMGEntry* operator->() const { return FNode; }
  TXQIMGEntry& operator*() const { return *FNode; }
  operator TXQIMGEntry*() const { return FNode; }

private:
  TXQIMGEntry* FNode = nullptr;
};

// The children of a node in file order.
class TXQIMGChildren {
public:
  using value_type = TXQIMGChild;
  using const_iterator = const TXQIMGChild*;
  using iterator = const_iterator;

  TXQIMGChildren() = default;
  TXQIMGChildren(const TXQIMGChild* Items, std::size_t Count) : FItems(Items), FCount(Count) {}
  const_iterator begin() const { return FItems; }
  const_iterator end() const { return FItems + FCount; }
  std::size_t size() const { return FCount; }
  bool empty() const { return FCount == 0; }
  const TXQIMGChild& operator[](std::size_t Index) const { return FItems[Index]; }
  const TXQIMGChild& front() const { return FItems[0]; }
  const TXQIMGChild& back() const { return FItems[FCount - 1]; }

private:
  const TXQIMGChild* FItems = nullptr;
  std::size_t FCount = 0;
};

class TXQIMGEntry : public TXQEntry {
public:
  // A node named Name below ParentNode. The root node of an .img has no parent node; its parent is
  // the directory that holds the .img file. The nodes of a parsed file are made by the file and live
  // as long as it does; a node made on its own has no children.
  TXQIMGEntry(std::string&& Name, TXQIMGEntry* ParentNode, TXQDirectory* Directory = nullptr);
  TXQIMGEntry(const std::string& Name, TXQIMGEntry* ParentNode, TXQDirectory* Directory = nullptr)
      : TXQIMGEntry(std::string(Name), ParentNode, Directory) {}
  ~TXQIMGEntry() override;

  TTolloDataType DataType() const { return FType; }
  // The parent node, or for an .img root the directory holding the file.
  TXQEntry* Parent() const;
  // The parent node; none for an .img root.
  TXQIMGEntry* ParentNode() const { return FParentNode; }
  TXQIMGChildren Children() const { return {FChildren, FChildCount}; }
  TPNGTolloCanvas* Canvas() const { return FType == tdtCanvas ? FCanvas : nullptr; }
  TMP3TolloSound* Sound() const { return FType == tdtSound ? FSound : nullptr; }
  TPoint Vector() const { return FType == tdtVector ? FVector : TPoint{0, 0}; }

  // --- The value ---------------------------------------------------------------------------------
  // Short, Int and Int64 nodes hold an integer, Float and Double nodes a double, String and UOL nodes
  // text (a UOL stored without text holds nothing); every other kind holds no value.
  bool HasValue() const { return FAssigned; }
  bool IsInteger() const { return FAssigned && (FType == tdtShort || FType == tdtInt || FType == tdtInt64); }
  bool IsNumber() const { return IsInteger() || (FAssigned && (FType == tdtFloat || FType == tdtDouble)); }
  bool IsText() const { return FAssigned && (FType == tdtString || FType == tdtUOL); }
  // The stored text of a String or UOL node; empty for any other node.
  const std::string& Text() const { return FText ? *FText : NoText; }
  // Explicit conversions. Integers convert between widths saturating at the target's range; floating
  // values convert to integers rounded half to even (saturating, NaN gives 0); text converts when it
  // is a decimal integer of the target's width (AsDouble also takes decimal floating-point text);
  // anything else gives 0. AsString writes numbers in decimal ("%.15g" for floating values) and gives
  // "" for nodes without value.
  std::int32_t AsInt() const;
  std::int64_t AsInt64() const;
  double AsDouble() const;
  float AsFloat() const { return static_cast<float>(AsDouble()); }
  std::string AsString() const;
  // The point of a vector node; (0, 0) for any other node.
  TPoint AsVector() const { return Vector(); }

  // --- Lookups -----------------------------------------------------------------------------------
  // The first child whose name equals Name, ASCII letters compared without regard to case; an empty
  // Name matches only an empty name. None when there is no such child.
  TXQIMGEntry* GetChild(std::string_view Name) const;
  // The node at Path, pieces separated by "/": ".." steps to the parent node (none above an .img
  // root), any other piece to GetChild. The empty path gives this node; a missing step gives none.
  TXQIMGEntry* Get(std::string_view Path) const;
  // The value at Path with a default. A missing node gives Default. A number converts to the
  // default's type; text gives its value when it is a 32-bit decimal integer, else Default; a node
  // without value gives Default (reported once per process, not per call).
  std::int32_t Get(std::string_view Path, std::int32_t Default) const;
  std::int64_t Get(std::string_view Path, std::int64_t Default) const;
  double Get(std::string_view Path, double Default) const;
  // With a text default: a missing node gives Default, any other node its value as text ("" when it
  // holds none).
  std::string Get(std::string_view Path, const std::string& Default) const;
  std::string Get(std::string_view Path, const char* Default) const { return Get(Path, std::string(Default)); }
  // Get, then the format's links followed: a canvas's "_outlink", "_inlink" and "source" children and
  // UOL nodes. A missing step, a missing "_inlink" or UOL target and a cycle of links give the
  // fallback node (FallbackEntry). Links into other .img files go through the installed archive
  // lookup and give what it gives (none for a missing archive or .img); a UOL resolved to a canvas
  // whose own "_inlink" target is missing gives none.
  TXQIMGEntry* Get2(std::string_view Path) const;
  // The names of the node and all its ancestors up to the archive root directory, from the top down,
  // joined with "/" (GetPath) or "." (GetPathD).
  std::string GetPath() const;
  std::string GetPathD() const;
  // The names below the node's .img root, joined with "/" ("foothold/1/2/7"; empty for the root).
  std::string GetPathBelowImg() const;
  // The nearest ancestor node named "*.img" (letter case counts), searched from the grandparent up;
  // none when there is none below the archive root.
  TXQIMGEntry* FindImgRoot() const;

  // Link chains longer than this end at the fallback node.
  static constexpr int MaxLinkDepth = 16;

private:
  friend class TXQIMGParser;
  friend class TXQIMGFile;
  friend class TXQIMGArena;
  struct ChildIndex;

  std::string JoinedPath(char Separator, bool BelowImg = false) const;
  TXQIMGEntry* FindChild(std::string_view Name) const;

  inline static const std::string NoText;

  TXQIMGEntry* FParentNode;
  // The child list, the text, the canvas and the sound live in the parsed file's arena.
  TXQIMGChild* FChildren = nullptr;
  std::uint32_t FChildCount = 0;
  std::uint32_t FChildCapacity = 0;
  TTolloDataType FType = tdtNone;
  bool FAssigned = false;
  union {
    std::int64_t FInt = 0;
    double FDouble;
    TPoint FVector;  // vector nodes
  };
  const std::string* FText = nullptr;  // String and UOL nodes with text
  union {
    TPNGTolloCanvas* FCanvas = nullptr;  // canvas nodes
    TMP3TolloSound* FSound;              // sound nodes
  };
  mutable std::unique_ptr<ChildIndex> FIndex;
};

// How links into other .img files and archives are resolved: the node at a full archive path
// ("Map.xq/Obj/house.img/a/0", or with the bare archive name), walked with Get2 when FollowLinks is
// set and with Get otherwise; none when missing. The archive set of the program installs it; without
// one every such lookup gives none. An empty function removes it.
using TImgEntryLookup = std::function<TXQIMGEntry*(const std::string& Path, bool FollowLinks)>;
void SetImgEntryLookup(TImgEntryLookup Lookup);
// The node that failed link walks give: "Character/00002000.img/alert/0/arm", looked up without
// following links (none when it cannot be found).
TXQIMGEntry* FallbackEntry();
inline constexpr const char* FallbackEntryPath = "Character/00002000.img/alert/0/arm";

// Fills what is still empty of Error's place from Node: its archive, its .img and its path below it.
void SetPlaceOf(BrackenmoorError& Error, const TXQIMGEntry& Node);

class TXQIMGFile {
public:
  // Parses the .img of FileEntry from Reader (its bytes normally in the reader's read window).
  // Malformed data fails with BrackenmoorError.
  TXQIMGFile(TXQReader& Reader, TXQFile& FileEntry);
  ~TXQIMGFile();
  TXQIMGFile(const TXQIMGFile&) = delete;
  TXQIMGFile& operator=(const TXQIMGFile&) = delete;

  TXQIMGEntry* Root() const { return FRoot; }
  TXQReader& XQ() const { return *FXQ; }
  TXQFile& FileEntry() const { return *FFileEntry; }

  // Trees nested deeper than this are refused as malformed.
  static constexpr int MaxNodeDepth = 256;

private:
  TXQReader* FXQ;
  TXQFile* FFileEntry;
  // Every node of the tree and every child list, freed together with the file.
  std::unique_ptr<TXQIMGArena> FArena;
  TXQIMGEntry* FRoot = nullptr;
};
