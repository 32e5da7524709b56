/*
 * Maps full archive paths to the process-wide archives, their parsed .img files and their nodes,
 * and fills the path and texture caches from a node subtree. DumpData runs three passes that share
 * the LinkQueue and SubLinkQueue globals. The first registers value and canvas nodes and queues
 * each link with its resolved target. The second walks each link target, registers what it reaches
 * under the link's path and queues those items. The third registers the whole subtree of each
 * queued item. Both queues are emptied when DumpData starts, and at module start-up and shut-down.
 */
#include "core/XqUtils.h"

#include "core/Global.h"
#include "core/Tools.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "platform/Error.h"

// Filled by the first pass of DumpData and read by the second.
std::vector<TNodeInfo> LinkQueue;
std::vector<TNodeInfo> SubLinkQueue;

namespace {

// Character I of the path, counted from 1; 0 past its end.
char At(const std::string& Path, std::size_t I) { return I <= Path.size() ? Path[I - 1] : '\0'; }

// The choice rests only on characters at fixed 1-based positions, never on the whole name.
// "Mob2.xq" has 'o' second and '2' fourth, giving Mob2Archive; "Skill001" has '0' sixth, giving
// Skill001Archive. An archive that is not open gives null through get().
TXQArchive* ArchiveFor(const std::string& Path) {
  switch (At(Path, 2)) {
    case 'I': return UIArchive.get();
    case 'a':
      if (At(Path, 4) == '2') return Map2Archive.get();
      if (At(Path, 6) == '1') return Map001Archive.get();
      if (At(Path, 6) == '2') return Map002Archive.get();
      return MapArchive.get();
    case 'e': return ReactorArchive.get();
    case 'f': return EffectArchive.get();
    case 'h': return CharacterArchive.get();
    case 'k': return At(Path, 6) == '0' ? Skill001Archive.get() : SkillArchive.get();
    case 'o':
      if (At(Path, 1) == 'S') return SoundArchive.get();
      if (At(Path, 3) == 'r') return MorphArchive.get();
      if (At(Path, 4) == '2') return Mob2Archive.get();
      if (At(Path, 4) == '0') return Mob001Archive.get();
      return MobArchive.get();
    case 'p': return NpcArchive.get();
    case 't':
      if (At(Path, 1) == 'I') return ItemArchive.get();
      if (At(Path, 3) == 'c') return EtcArchive.get();
      return StringArchive.get();
    default: return nullptr;
  }
}

// The archive, the parsed .img and the node path inside it named by a full path.
struct TImgPlace {
  TXQIMGFile* File = nullptr;
  std::string NodePath;
};

// The first ".img/" piece, without everything up to its first slash and cut to 100 characters, is
// taken with ".img" added. For a first piece "Mob.xq/100100" that gives "100100.img". The second
// piece, if any, is the node path.
TImgPlace ImgPlace(const std::string& Path) {
  TImgPlace place;
  TXQArchive* archive = GetArchiveByPath(Path);
  if (!archive) return place;
  const TStringArray pieces = Explode(".img/", Path);
  const std::string first = pieces.empty() ? std::string() : pieces[0];
  if (pieces.size() > 1) place.NodePath = pieces[1];
  const std::size_t slash = first.find('/');
  // With no slash, the whole first piece names the .img.
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::string imgPath = first.substr(start, 100) + ".img";
  place.File = archive->GetImgFile(imgPath);
  return place;
}

// Kinds registered under their path: values, lists and vectors (canvases are handled apart).
bool IsValueKind(TTolloDataType T) {
  switch (T) {
    case tdtShort:
    case tdtInt:
    case tdtFloat:
    case tdtDouble:
    case tdtString:
    case tdtProperty:
    case tdtVector:
    case tdtInt64: return true;
    default: return false;
  }
}

// The target of a link node: its text as a path from its parent.
TXQIMGEntry* LinkTarget(const TXQIMGEntry* Link) {
  return Link->ParentNode() ? Link->ParentNode()->Get(Link->Text()) : nullptr;
}

// A link followed once and, when it leads to a link again, once more.
TXQIMGEntry* ResolveLink(TXQIMGEntry* Node) {
  if (!Node || Node->DataType() != tdtUOL) return Node;
  TXQIMGEntry* t = LinkTarget(Node);
  if (t && t->DataType() == tdtUOL) t = LinkTarget(t);
  return t;
}

// Removes every non-overlapping occurrence, scanning left to right: "a/b/a/c" without "a/" is
// "b/c". An empty Part leaves Text unchanged.
std::string Without(const std::string& Text, const std::string& Part) {
  if (Part.empty()) return Text;
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t hit = Text.find(Part, pos);
    if (hit == std::string::npos) break;
    out.append(Text, pos, hit - pos);
    pos = hit + Part.size();
  }
  out.append(Text, pos, std::string::npos);
  return out;
}

class TDumper {
public:
  TDumper(TEntryDict& EntryDict, TTextureDict& TexDict, TColorEffect ColorEffect, int Value)
      : FEntries(EntryDict), FTextures(TexDict), FEffect(ColorEffect), FValue(Value) {}

  // The picture of the canvas node at Path (its links followed) as the texture of Node.
  void DumpTexture(const TXQIMGEntry* Node, const std::string& Path) {
    // The texture stays null when the path does not reach a canvas that has a picture.
    TTexture texture{};
    const TXQIMGEntry* target = GetImgEntry(Path, true);
    if (target && target->DataType() == tdtCanvas && target->Canvas()) {
      try {
        texture = target->Canvas()->Dump(FEffect, FValue);
      } catch (BrackenmoorError& error) {
        // The picture's data is damaged: the error names the archive, the .img and the canvas node.
        SetPlaceOf(error, *target);
        throw;
      }
    }
    // operator[] creates the slot on first use. A texture already there is destroyed unless it
    // equals the new one, so the same texture is never destroyed while still in use.
    TTexture& slot = FTextures[Node];
    if (slot && slot != texture) gfx::DestroyTexture(slot);
    slot = texture;
  }

  // A pre-order walk. Values and canvases are registered under their own path, and links are
  // queued with their resolved target. The children of every node are walked, link nodes included.
  void DumpEntryTree(TXQIMGEntry* N) {
    const TTolloDataType kind = N->DataType();
    if (IsValueKind(kind)) {
      FEntries[N->GetPath()] = N;
    } else if (kind == tdtCanvas) {
      const std::string path = N->GetPath();
      FEntries[path] = N;
      DumpTexture(N, path);
    } else if (kind == tdtUOL) {
      if (TXQIMGEntry* t = ResolveLink(N)) LinkQueue.push_back({N->GetPath(), t->GetPath(), t});
    }
    for (const auto& child : N->Children()) DumpEntryTree(child.get());
  }

  void DumpLinkedTree(const std::string& OriNode, const std::string& UOLNode, TXQIMGEntry* Node) {
    TXQIMGEntry* r = ResolveLink(Node);
    if (!r) return;
    const bool canvas = r->DataType() == tdtCanvas;
    if (canvas || IsValueKind(r->DataType())) {
      // For a link at "A/x" resolving to "A/y", the node "A/y/0" is registered as "A/x/0".
      std::string key = OriNode + Without(Node->GetPath(), UOLNode);
      FEntries[key] = r;
      SubLinkQueue.push_back({std::move(key), r->GetPath(), r});
    }
    if (canvas) {
      const std::string own = Node->GetPath();
      // The canvas's own path is textured only when it is not yet registered, so a canvas already
      // dumped is not dumped again.
      if (!FEntries.contains(own)) {
        FEntries[own] = Node;
        DumpTexture(Node, own);
      }
    }
    for (const auto& child : Node->Children()) DumpLinkedTree(OriNode, UOLNode, child.get());
  }

  // Registers every node of the subtree, whatever its kind, under the link's path.
  void AddLinkedPaths(const std::string& OriNode, const std::string& UOLNode, TXQIMGEntry* Node) {
    FEntries[OriNode + Without(Node->GetPath(), UOLNode)] = Node;
    for (const auto& child : Node->Children()) AddLinkedPaths(OriNode, UOLNode, child.get());
  }

private:
  TEntryDict& FEntries;
  TTextureDict& FTextures;
  TColorEffect FEffect;
  int FValue;
};

}  // namespace

TXQArchive* GetArchiveByPath(const std::string& Path) { return ArchiveFor(Path); }

TXQIMGEntry* GetImgEntry(const std::string& Path, bool FollowLinks) {
  const TImgPlace place = ImgPlace(Path);
  if (!place.File || !place.File->Root()) return nullptr;
  // Get2 is used when FollowLinks is set and Get otherwise.
  return FollowLinks ? place.File->Root()->Get2(place.NodePath) : place.File->Root()->Get(place.NodePath);
}

TXQIMGFile* GetImgFileByPath(const std::string& Path) { return ImgPlace(Path).File; }

bool HasImgEntry(const std::string& Path) { return GetImgEntry(Path, false) != nullptr; }

// The added slash lets the path contain ".img/", so that ImgPlace splits it.
bool HasImgFile(const std::string& Path) { return GetImgFileByPath(Path + "/") != nullptr; }

TXQIMGEntry* GetCachedEntry(const std::string& Path) {
  const auto it = ImageEntries.find(Path);
  if (it == ImageEntries.end()) throw BrackenmoorError("Item not found");
  return it->second;
}

bool HasCachedEntry(const std::string& Path) { return ImageEntries.contains(Path); }

std::string GetEntryFullPath(const TXQIMGEntry* Entry) { return Entry ? Entry->GetPath() : std::string(); }

void DumpData(TXQIMGEntry* Entry, TEntryDict& EntryDict, TTextureDict& TexDict, TColorEffect ColorEffect, int Value) {
  LinkQueue.clear();
  SubLinkQueue.clear();
  // The queues are emptied even when Entry is null.
  if (!Entry) return;
  TDumper dumper(EntryDict, TexDict, ColorEffect, Value);
  dumper.DumpEntryTree(Entry);
  // Working through LinkQueue fills SubLinkQueue only.
  for (const TNodeInfo& item : LinkQueue) dumper.DumpLinkedTree(item.OriNode, item.UOLNode, item.UOLEntry);
  for (const TNodeInfo& item : SubLinkQueue) dumper.AddLinkedPaths(item.OriNode, item.UOLNode, item.UOLEntry);
}

void InstallImgEntryLookup() { SetImgEntryLookup(GetImgEntry); }

void InitializeXqUtils() {
  LinkQueue.clear();
  SubLinkQueue.clear();
}

void FinalizeXqUtils() {
  LinkQueue.clear();
  SubLinkQueue.clear();
}
