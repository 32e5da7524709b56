#pragma once
// Full archive paths to nodes, and the caches through which sprites find their pictures.
//
// A full path names the archive by its first component, with or without ".xq", then directories,
// the .img file and the node path inside it: "Mob.xq/100100.img/stand/0" or
// "Map/MapHelper.img/portal/game/pv". Lookups of a missing archive, .img or node give none.
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ColorUtils.h"
#include "core/GameCanvas.h"

class TXQArchive;
class TXQIMGEntry;
class TXQIMGFile;

// Path caches: full archive path to node; they own nothing.
using TEntryDict = std::unordered_map<std::string, TXQIMGEntry*>;
// Texture caches: canvas node to its texture.
using TTextureDict = std::unordered_map<const TXQIMGEntry*, TTexture>;

// One link work item of DumpData.
struct TNodeInfo {
  std::string OriNode;              // the full path under which the linked subtree is registered
  std::string UOLNode;              // the full path of the node the link resolved to
  TXQIMGEntry* UOLEntry = nullptr;  // that node
};

// The work lists of the last DumpData, emptied at the start of each.
extern std::vector<TNodeInfo> LinkQueue;
extern std::vector<TNodeInfo> SubLinkQueue;

// The process-wide archive named by the path's first component (Sound2 paths give the Sound
// archive, Base paths the Map archive); none for a name the table does not know or an archive not
// open.
TXQArchive* GetArchiveByPath(const std::string& Path);
// The node at a full path, walked with Get2 (FollowLinks) or Get; none when missing. The .img
// path is at most 100 characters of what follows the archive name, then ".img".
TXQIMGEntry* GetImgEntry(const std::string& Path, bool FollowLinks);
// The parsed .img named by a full path ("Mob.xq/100100.img/..."); none when missing.
TXQIMGFile* GetImgFileByPath(const std::string& Path);
bool HasImgEntry(const std::string& Path);
// Path ends with the .img name ("Mob.xq/100100.img").
bool HasImgFile(const std::string& Path);
// ImageEntries[Path]; a path not cached fails with "Item not found".
TXQIMGEntry* GetCachedEntry(const std::string& Path);
bool HasCachedEntry(const std::string& Path);
std::string GetEntryFullPath(const TXQIMGEntry* Entry);

// Registers the subtree of Entry in EntryDict under full paths, and makes a texture (with the
// colour effect) of every canvas in TexDict, keyed by the canvas node; links ("_inlink",
// "_outlink", "source" and UOL nodes) are followed, and what a link reaches is registered again
// under the link's own path. A canvas whose picture cannot be had gets the null texture. A texture
// that a new one replaces is destroyed.
void DumpData(TXQIMGEntry* Entry, TEntryDict& EntryDict, TTextureDict& TexDict, TColorEffect ColorEffect, int Value);

// Makes the node lookup of the property trees (links into other .img files and archives) resolve
// through GetImgEntry over the process-wide archives.
void InstallImgEntryLookup();

// Start-up and shut-down of this module: empty work lists.
void InitializeXqUtils();
void FinalizeXqUtils();
