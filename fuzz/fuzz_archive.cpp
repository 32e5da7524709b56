// Opens the input as an archive, walks its directory tree, parses every file as a property tree and
// walks every node, following its links. Malformed data may fail only with the project's exception.
//
// A node's path from the root, its .img root and its links cost the node's depth; asked of every
// node they would cost a deep tree its depth squared, and the deep trees a long run's corpus grows
// would slow it to a crawl. They are asked of the leaves and the link nodes (canvases and UOLs),
// at most PathCallsPerInput of them per input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Tools.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "fuzz/WalkArchive.h"
#include "platform/Error.h"

namespace {

TXQArchive* Current = nullptr;

// Full paths ("Any.xq/dir/x.img/node"): whatever archive they name, they lead into the one under test.
TXQIMGEntry* Lookup(const std::string& path, bool follow) {
  if (!Current) return nullptr;
  const std::size_t slash = path.find('/');
  if (slash == std::string::npos) return nullptr;
  const TStringArray pieces = Explode(".img/", path);
  if (pieces.empty()) return nullptr;
  TXQIMGFile* f =
      Current->GetImgFile((pieces[0].size() > slash ? pieces[0].substr(slash + 1) : std::string()) + ".img");
  if (!f) return nullptr;
  const std::string nodePath = pieces.size() > 1 ? pieces[1] : std::string();
  return follow ? f->Root()->Get2(nodePath) : f->Root()->Get(nodePath);
}

std::size_t Sink = 0;

constexpr int PathCallsPerInput = 64;
int PathCallsLeft = 0;

void AskPaths(const TXQIMGEntry& node) {
  Sink += node.GetPath().size() + node.GetPathD().size();
  if (node.FindImgRoot()) ++Sink;
  try {
    if (node.Get2("")) ++Sink;
  } catch (const BrackenmoorError&) {
    // a link into a malformed file
  }
}

void WalkNode(const TXQIMGEntry& node) {
  Sink += node.AsString().size() + static_cast<std::size_t>(node.AsInt()) + static_cast<std::size_t>(node.AsInt64()) +
          static_cast<std::size_t>(node.AsDouble() != 0.0);
  Sink += static_cast<std::size_t>(node.Get("", 0)) + node.Get("", "").size();
  if (node.Get("..")) ++Sink;
  const bool link = node.DataType() == tdtCanvas || node.DataType() == tdtUOL;
  if ((link || node.Children().empty()) && PathCallsLeft > 0) {
    --PathCallsLeft;
    AskPaths(node);
  }
  for (const auto& child : node.Children()) {
    if (node.GetChild(child->Name()) == nullptr) __builtin_trap();  // every child is found by its name
    WalkNode(*child);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool installed = (SetImgEntryLookup(Lookup), true);
  (void)installed;
  try {
    TXQArchive archive("Fuzz.xq", std::vector<std::uint8_t>(data, data + size));
    Current = &archive;
    PathCallsLeft = PathCallsPerInput;
    WalkArchiveDirectory(archive, archive.Root(), WalkNode);
  } catch (const BrackenmoorError&) {
  }
  Current = nullptr;
  return 0;
}
