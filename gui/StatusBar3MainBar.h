#pragma once
// The bottom of the game-style screen: the status panel (level, name, HP and MP gauges), the
// full-width experience bar, the menu bar with its five pop-up submenus and the quick-slot panel.
// Panel and bar are rendered once into textures and copied to the screen when painted.
#include <cstdint>
#include <string>

#include "gui/AForm.h"

class TStatusBar3MainBar : public TAForm {
public:
  TTexture TargetTexture{};  // 210 x 94
  std::int32_t PosX = 0;     // running advance of NumberTextout
  std::int32_t Level = 0;

  ~TStatusBar3MainBar() override;

  // Re-renders the panel; ReDumpData caches its skins again.
  void ReDraw(bool ReDumpData);
  // Draws NumberStr with the gauge digits into the current render target, from (X, Y) moved left by
  // the centring offset; PosX grows by every glyph and is the caller's to reset.
  void NumberTextout(int X, int Y, const std::string& NumberStr);
  // The panel's picture at the window's place.
  void Paint() override;

  // Builds the panel, the menu bar, the submenus, the experience bar and the quick slots, once.
  static void CreateUI();

protected:
  void Created() override;
};

class TEXPBar : public TAForm {
public:
  TTexture TargetTexture{};  // 1920 x 25
  std::int32_t PosX = 0;
  std::int64_t Exp = 0;
  double Percent = 0;

  ~TEXPBar() override;

  // Re-renders the bar for the display width; ReDumpData caches its skins again.
  void ReDraw(bool ReDumpData);
  // The bar's picture along the bottom of the display.
  void Paint() override;
  // The text drawn on the bar: the experience, then the percentage in brackets.
  std::string BarText() const;
};

extern TStatusBar3MainBar* MainBarWindow;
extern TEXPBar* EXPBarWindow;

// The width variant of the experience bar for a display width ("800" to "1920").
std::string EXPBarVariant(int DisplayWidth);
// Hides the submenu windows of the names given ("event", "character", ...).
void HideMainBarSubmenus(std::initializer_list<const char*> Names);
// Places the status-bar windows for a display of W x H (only once the menu bar exists): the menu
// bar by width, the chat window and its input shown or hidden, the submenus, the chat window's top
// and the quick slots beside the menu bar, the panel at the bottom centre; re-renders the bar.
void LayoutStatusBar3(int W, int H);
// Forgets the two windows (the engine owns and frees them).
void ResetStatusBar3();

// Skin paths.
inline constexpr const char* kMainBarPath = "UI.xq/StatusBar3.img/mainBar/";
inline constexpr const char* kMenuBarPath = "UI.xq/StatusBar3.img/mainBar/menu";
inline constexpr const char* kSubmenuPath = "UI.xq/StatusBar3.img/mainBar/submenu/";
inline constexpr const char* kQuickSlotPath = "UI.xq/StatusBar3.img/mainBar/quickSlot/backgrnd";
