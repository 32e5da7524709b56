#pragma once
// The tree walk both fuzz targets share: every file of the archive parsed as a property tree, its
// root handed to WalkNode. Malformed data may fail only with the project's exception, and a failed
// parse must leave the file unparsed.
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "platform/Error.h"

template <typename F>
void WalkArchiveDirectory(TXQArchive& archive, const TXQDirectory& dir, F WalkNode) {
  for (const auto& entry : dir.Entries()) {
    if (auto* sub = dynamic_cast<const TXQDirectory*>(entry.get())) {
      WalkArchiveDirectory(archive, *sub, WalkNode);
    } else if (auto* file = dynamic_cast<TXQFile*>(entry.get())) {
      try {
        if (TXQIMGFile* img = archive.ParseFile(*file)) WalkNode(*img->Root());
      } catch (const BrackenmoorError&) {
        if (file->IMGFile()) __builtin_trap();
      }
    }
  }
}
