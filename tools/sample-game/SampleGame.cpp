/*
 * Pairs each archive name with a builder and writes each archive to <dir>/<name>.xq. Every write
 * uses a fresh ArchiveWriter that takes the edition's iv, lets the builder fill its root, then
 * saves. MakeSampleArchive writes one archive keyed by the given vector. MakeSampleGame writes
 * them all in table order with vector 0 and the chosen UI style.
 */
#include "SampleGame.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <utility>

#include "Builders.h"

namespace sample_game {

namespace {

using Builder = void (*)(const detail::Edition&, xqwrite::WriterDir&);

const std::vector<std::pair<std::string, Builder>>& Archives() {
  // Built once on first use; the table's order is both the writing order and the order
  // ArchiveNames returns.
  static const std::vector<std::pair<std::string, Builder>> archives = {
      {"String", detail::BuildString}, {"Map", detail::BuildMap},     {"Mob", detail::BuildMob},
      {"Npc", detail::BuildNpc},       {"Sound", detail::BuildSound}, {"Character", detail::BuildCharacter},
      {"Base", detail::BuildBase},     {"UI", detail::BuildUI},       {"Reactor", detail::BuildReactor},
      {"Effect", detail::BuildEffect}, {"Skill", detail::BuildSkill}, {"Item", detail::BuildItem},
      {"Morph", detail::BuildMorph},   {"Etc", detail::BuildEtc},
  };
  return archives;
}

void Write(const std::string& dir, const std::string& name, Builder build, const detail::Edition& edition) {
  xqwrite::ArchiveWriter w;
  w.iv = edition.iv;
  build(edition, w.Root());
  w.WriteTo((std::filesystem::path(dir) / (name + ".xq")).string());
}

}  // namespace

std::vector<std::string> ArchiveNames() {
  std::vector<std::string> names;
  for (const auto& [name, build] : Archives()) names.push_back(name);
  return names;
}

void MakeSampleArchive(const std::string& dir, const std::string& name, std::uint32_t iv) {
  for (const auto& [archive, build] : Archives())
    if (archive == name) {
      std::filesystem::create_directories(dir);
      Write(dir, name, build, detail::Edition(iv));
      return;
    }
  // Reached only when no entry matches Name exactly.
  throw std::invalid_argument("the sample game has no archive named \"" + name + "\"");
}

}  // namespace sample_game

void MakeSampleGame(const std::string& dir, bool olderUI) {
  std::filesystem::create_directories(dir);
  sample_game::detail::Edition edition(0);
  edition.olderUI = olderUI;
  for (const auto& [name, build] : sample_game::Archives()) sample_game::Write(dir, name, build, edition);
}
