#pragma once
// The project's one exception type. Fixed messages of the archive reader, the sound start-up and the
// other failure points are thrown as BrackenmoorError.
//
// The fixed text (Reason) stays as it is; where it happened is added as fields: the archive file,
// the path of the .img inside it, the path of the node inside the .img and a byte offset in the
// archive. The place that starts an .img parse or a map load fills what is still empty, and what()
// shows the reason followed by the place.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

class BrackenmoorError : public std::runtime_error {
public:
  explicit BrackenmoorError(const std::string& message) : std::runtime_error(message), FReason(message) {
    FText = FReason;
  }
  // A reason that happened at a byte offset of the archive.
  BrackenmoorError(const std::string& message, std::int64_t Offset) : BrackenmoorError(message) {
    FOffset = Offset;
    Compose();
  }

  const char* what() const noexcept override { return FText.c_str(); }

  // The fixed text, without the place.
  const std::string& Reason() const { return FReason; }
  // The archive's file name ("Map.xq"), or empty.
  const std::string& Archive() const { return FArchive; }
  // The .img's path inside the archive ("Map/Map1/100000000.img"), or empty.
  const std::string& ImgPath() const { return FImgPath; }
  // The node's path below the .img root ("foothold/1/2/7"), or empty.
  const std::string& NodePath() const { return FNodePath; }
  // The byte offset in the archive, when known.
  std::optional<std::int64_t> Offset() const { return FOffset; }

  // Fills the fields that are still empty: the innermost place that knew one wins.
  void SetPlace(const std::string& Archive, const std::string& ImgPath, std::optional<std::int64_t> Offset = {}) {
    if (FArchive.empty()) FArchive = Archive;
    if (FImgPath.empty()) FImgPath = ImgPath;
    if (!FOffset) FOffset = Offset;
    Compose();
  }
  void SetNodePath(const std::string& NodePath) {
    if (FNodePath.empty()) FNodePath = NodePath;
    Compose();
  }

private:
  // "<reason>\n(in Map.xq, Map/Map1/100000000.img, node back/0, at offset 1234)"; the offset is left
  // out of the place when the reason already states it.
  void Compose() {
    std::string place;
    const auto add = [&place](const std::string& Part) {
      if (Part.empty()) return;
      if (!place.empty()) place += ", ";
      place += Part;
    };
    add(FArchive);
    add(FImgPath);
    if (!FNodePath.empty()) add("node " + FNodePath);
    if (FOffset) {
      const std::string offset = "offset " + std::to_string(*FOffset);
      if (FReason.find(offset) == std::string::npos) add("at " + offset);
    }
    FText = place.empty() ? FReason : FReason + "\n(in " + place + ")";
  }

  std::string FReason;
  std::string FArchive;
  std::string FImgPath;
  std::string FNodePath;
  std::optional<std::int64_t> FOffset;
  std::string FText;
};
