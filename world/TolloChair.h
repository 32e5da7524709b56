#pragma once
// Chairs: install items whose effect layers are drawn at the avatar's feet while it sits in the
// chair's sit action, moved by the chair's body offset; a chair may carry a mount, created in its
// "sit" action.
#include <cstdint>
#include <string>

#include "core/ColorUtils.h"
#include "core/PXT_Sprites.h"

class TTolloChair : public TSpriteEx {
public:
  explicit TTolloChair(TSprite* AParent);

  void DoMove(float MoveCount) override;
  std::string_view ClassName() const override { return "TTolloChair"; }

  // Seats nothing by itself (the picker sets IsSitting): reads the chair's sit action and body
  // offset, creates its mount and its effect layers. Does not remove the current chair; nothing
  // for a chair whose file or node is missing.
  static void Create(const std::string& ID, TColorEffect ColorEffect, std::int32_t Value);
  // The avatar leaves the chair: every layer goes with the chair's and chair mounts' pictures.
  static void Delete();

  std::string Path;
  std::int32_t FFrame = 0;
  std::int32_t FTime = 0;
  std::int32_t Delay = 100;
  TPoint Origin{0, 0};

private:
  // The draw offset from the picture's origin (and the mount's navel while UseMountNavel).
  void PlaceOffset();
};

// The chair or its mount names its own sit action.
extern bool HasSitAction;
// The chair layers follow the mount's navel (NavelOffset).
extern bool UseMountNavel;

// A seated avatar stands up when Left or Right was pressed since the last keyboard update: chair,
// mount and the chair's item effect go.
void StandUpFromChair();

// The module's variables back to their defaults (the sprites belong to the engine).
void FinalizeTolloChair();
