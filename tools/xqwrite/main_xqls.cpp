// xqls ARCHIVE...: lists each archive's header and directory tree with every file's offset and size.
#include <cstdio>
#include <exception>

#include "core/XQArchive.h"

namespace {
// Prints one directory's entries, indented two spaces per depth level. Directories are told apart
// by dynamic_cast and listed recursively under their name with a trailing slash.
void List(const TXQDirectory& dir, int depth) {
  for (const auto& entry : dir.Entries()) {
    if (auto* sub = dynamic_cast<const TXQDirectory*>(entry.get())) {
      std::printf("%*s%s/\n", depth * 2, "", sub->Name().c_str());
      List(*sub, depth + 1);
    } else {
      std::printf("%*s%s  (offset %llu, %d bytes)\n", depth * 2, "", entry->Name().c_str(),
                  static_cast<unsigned long long>(entry->Offset()), entry->Size());
    }
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: xqls ARCHIVE...\n");
    return 2;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    // Each archive has its own try, so a failing one is reported and the rest are still listed;
    // the exit status is 1 if any failed and 2 when no archive is named.
    try {
      TXQArchive archive(argv[i]);
      std::printf("%s: version %d, header \"%s\"\n", archive.Name().c_str(), archive.Version(),
                  archive.HeaderText().c_str());
      List(archive.Root(), 1);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", argv[i], e.what());
      status = 1;
    }
  }
  return status;
}
