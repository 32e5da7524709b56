#pragma once
// Information panels about every kind of mob in the current map: its id, its name and the main
// values of its "info" node under their captions, side by side from the left of the view. The
// panels are painted into one texture whenever the mob kinds change or the "Mob Info" display flag
// is toggled, and shown while that flag is on.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/PXT_Sprites.h"

// Info key -> caption (21 rows); category number -> word. Built at the first map load.
extern std::map<std::string, std::string> MobInfoLabels;
extern std::map<std::string, std::string> MobCategoryNames;
// The painted panels; the null handle while none are shown.
extern TTexture MobInfoTexture;

class TMobInfo {
public:
  // Builds the caption tables (once).
  static void Create();
  // The mob kinds changed or the flag was toggled: the panels are painted again at the next step
  // (while ShowMobInfo is on; else they go).
  static void ReDrawTarget();
  // Paints the panels now (the step does, when they are due).
  static void Paint();
  // Paints the panels of MobImageIDs on the current target.
  static void TargetEvent();
};

// The attribute text read in letter-digit pairs: each pair gives the attribute's word followed by
// the resistance's word; pairs are joined with "、"; an odd last character is ignored.
std::string DecodeAttributes(const std::string& Text);
// The lines of one mob's panel: "ID: <id>", "名稱: <name>", then one line per captioned info value
// in the info node's child order.
std::vector<std::string> MobInfoLines(const std::string& ID);

// Paints the panels in its step when they are due and draws MobInfoTexture over the scene, at the
// top left of the view, while ShowMobInfo is on. One lives in the main engine (Tag 1, above
// everything) from the first ReDrawTarget while ShowMobInfo is on.
class TMobInfoPanel : public TSprite {
public:
  explicit TMobInfoPanel(TSprite* AParent);
  void DoMove(float MoveCount) override;
  void Draw() override;
  std::string_view ClassName() const override { return "TMobInfoPanel"; }
};

// Module shut-down: the texture and the tables go.
void FinalizeMobInfo();
