/*
 * Recognises saved-character portraits by file name and lists the ones in one folder.
 * SavedCharacterIDs checks a name on its own. SavedCharacters walks a single folder and keeps only
 * regular, non-link files whose names pass that check. It then opens each one with QImageReader
 * and drops any that do not decode.
 */
#include "app/SavedCharacters.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include <QImageReader>
#include <QString>

namespace {

// True for a run of 1 to 10 ASCII digits; an empty piece, from two dashes in a row or a leading
// dash, fails.
bool IsIDPiece(const std::string& Piece) {
  constexpr std::size_t kIDLength = 10;
  return !Piece.empty() && Piece.size() <= kIDLength &&
         std::all_of(Piece.begin(), Piece.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

std::optional<std::string> SavedCharacterIDs(const std::string& FileName) {
  if (FileName.size() <= 4) return std::nullopt;
  std::string extension = FileName.substr(FileName.size() - 4);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension != ".png") return std::nullopt;
  const std::string stem = FileName.substr(0, FileName.size() - 4);
  // Every id is followed by "-": the name's last piece is empty.
  if (stem.empty() || stem.back() != '-') return std::nullopt;
  // Because the stem ends with "-", find always hits a dash and never returns npos. For
  // "00002000-00012000-" the pieces are "00002000" and "00012000", then start reaches 18, the
  // stem's size, and the loop ends.
  for (std::size_t start = 0; start < stem.size();) {
    const std::size_t dash = stem.find('-', start);
    if (!IsIDPiece(stem.substr(start, dash - start))) return std::nullopt;
    start = dash + 1;
  }
  return stem;
}

std::vector<std::filesystem::path> SavedCharacters(const std::filesystem::path& Folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
    if (!SavedCharacterIDs(it->path().filename().string())) continue;
    QImageReader reader(QString::fromStdString(it->path().string()));
    if (!reader.canRead() || reader.read().isNull()) continue;
    files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}
