/*
 * Builds and draws the bottom area of the game-style screen. The status panel and the experience
 * bar each render their skins and text once into a texture in ReDraw, and Paint only copies that
 * texture. CreateUI makes the panel, the menu bar, five submenu forms wired to toggle and to open
 * windows, the experience bar and the quick-slot panel. LayoutStatusBar3 then places every piece
 * for a display size and re-renders the bar, whose skin variant depends on the width. Forms are
 * looked up by skin path in UIFormDict and buttons in UIButtonDict, so every lookup tolerates a
 * missing entry.
 */
#include "gui/StatusBar3MainBar.h"

#include <cstdio>
#include <vector>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "gui/StatusBar3Chat.h"
#include "gui/UIWindow2EventList.h"
#include "gui/UIWindow2Skill.h"
#include "gui/UIWindow4Stat.h"
#include "gui/UIWindow2Item.h"
#include "gui/UIWindow4Equip.h"
#include "gui/UIWindow2UserInfo.h"
#include "gui/UI_Utils.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/TextRenderer.h"
#include "world/NameTag.h"

TStatusBar3MainBar* MainBarWindow = nullptr;
TEXPBar* EXPBarWindow = nullptr;

namespace {

constexpr const char* kStatusPath = "UI.xq/StatusBar3.img/mainBar/status";
constexpr const char* kEXPBarPath = "UI.xq/StatusBar3.img/mainBar/EXPBar";
constexpr const char* kKeyPath = "UI.xq/StatusBar3.img/Keyconfig/key/";
constexpr const char* kHPText = "1000002\\3258880022";
constexpr const char* kMPText = "25668\\25668";

// The skin node at Path, cached again when Again is set (else only when not cached yet).
TXQIMGEntry* SkinNode(const std::string& Path, bool Again) {
  // Returns nullptr without caching when the path is not found. With Again false, a node already
  // in UIEntryDict is not dumped again.
  TXQIMGEntry* node = GetImgEntry(Path, false);
  if (!node) return nullptr;
  if (Again || !UIEntryDict.contains(node->GetPath())) DumpData(node, UIEntryDict, UITextureCache, ceNone, 0);
  return node;
}

void DrawSkin(const TXQIMGEntry* Base, const std::string& Path, float X, float Y) {
  // Draws nothing when UISkinTexture finds no texture for the path.
  if (const TTexture texture = UISkinTexture(Base, Path)) GameCanvas.Draw(texture, X, Y, 1);
}

void SetWindowFont() {
  if (GameTextRenderer) GameTextRenderer->SetFont(KoreanData ? "Tahoma" : "Arial", KoreanData ? 10.0f : 11.0f);
}

TAForm* Window(const std::string& Name) {
  const auto it = UIFormDict.find(Name);
  return it == UIFormDict.end() ? nullptr : it->second;
}

// The full skin path of a submenu's title, which is also the name under which the submenu's form
// is created.
std::string SubmenuKey(const char* Name) { return std::string(kSubmenuPath) + "title/" + Name; }

// Hides every submenu but Name, then shows or hides Name.
void ToggleSubmenu(const char* Name) {
  // So at most one submenu is open at a time, and pressing the open one's button closes it.
  for (const char* other : {"event", "character", "community", "setting", "menu"}) {
    if (std::string_view(other) == Name) continue;
    if (TAForm* form = Window(SubmenuKey(other))) form->SetVisible(false);
  }
  if (TAForm* form = Window(SubmenuKey(Name))) form->SetVisible(!form->Visible());
}

void OnMouseDownOf(const std::string& Key, std::function<void()> Action) {
  const auto it = UIButtonDict.find(Key);
  if (it == UIButtonDict.end()) return;
  // Replaces any earlier OnMouseDown of the button; a key with no button is ignored.
  it->second->OnMouseDown = [Action = std::move(Action)](TAControl*, TMouseButton, TShiftState, int, int) { Action(); };
}

// X, Y and Height place and size the submenu's form, Stretch is the vertical scale of the middle
// background piece, and Buttons are the skin names created under the submenu.
struct TSubmenu {
  const char* Name;
  const char* ImageKey;  // the background images' keys, without the piece number
  int X, Y, Height, Stretch;
  std::vector<const char*> Buttons;
};

}  // namespace

// --- status panel ---------------------------------------------------------------------------

TStatusBar3MainBar::~TStatusBar3MainBar() {
  gfx::DestroyTexture(TargetTexture);
  // The global is cleared only while it still points at this panel.
  if (MainBarWindow == this) MainBarWindow = nullptr;
}

void TStatusBar3MainBar::Created() {
  TAForm::Created();
  // The panel starts at level 255 and renders at once, caching its skins.
  Level = 255;
  ReDraw(true);
}

void TStatusBar3MainBar::ReDraw(bool ReDumpData) {
  TXQIMGEntry* status = SkinNode(kStatusPath, ReDumpData);
  // The window is 205 x 70, while the picture is rendered 210 x 94.
  SetWidth(205);
  SetHeight(70);
  PosX = 0;
  GameCanvas.RenderToTexture(TargetTexture, 210, 94, [this, status] {
    if (status) {
      DrawSkin(status, "backgrnd", 2, 24);
      DrawSkin(status, "gauge/hp/layer:0", 24, 28);
      DrawSkin(status, "gauge/mp/layer:0", 24, 44);
      DrawSkin(status, "layer:cover", -1, 0);
      NumberTextout(50, 30, kHPText);
      // Without this reset, the MP number would start where the HP digits ended.
      PosX = 0;
      NumberTextout(50, 46, kMPText);
      DrawSkin(status, "layer:lv", 24, 8);
      const std::string level = std::to_string(Level);
      // Each digit is its own skin, 7 pixels apart from x 42. Level 255 draws '2' at 42, '5' at 49
      // and '5' at 56.
      for (std::size_t i = 0; i < level.size(); ++i)
        DrawSkin(status, "lvNumber/" + level.substr(i, 1), static_cast<float>(35 + 7 * (i + 1)), 8);
    }
    if (GameTextRenderer) {
      SetWindowFont();
      GameTextRenderer->Draw(NameTagText, 85, 3, gfx::SameColors(0xFFFFFFFFu), 1.0f);
    }
  });
}

void TStatusBar3MainBar::NumberTextout(int X, int Y, const std::string& NumberStr) {
  const TXQIMGEntry* digits = GetImgEntry(std::string(kStatusPath) + "/gauge/number", false);
  // Centres the string about X + 60, counting 7 pixels per character. A 10-character string gives
  // 10*7/2 - 60 = -25, so its first glyph lands at X + 25.
  const std::int32_t start = static_cast<std::int32_t>(NumberStr.size()) * 7 / 2 - 60;
  for (char c : NumberStr) {
    TXQIMGEntry* canvas = nullptr;
    const TTexture glyph = UISkinTexture(digits, std::string(1, c), &canvas);
    if (!canvas || !canvas->Canvas()) continue;  // a missing glyph is skipped
    if (glyph) GameCanvas.Draw(glyph, static_cast<float>(X + PosX - start), static_cast<float>(Y), 1);
    // Advances by the glyph canvas's own width, so digits of different widths stay adjacent.
    PosX += canvas->Canvas()->Width();
  }
}

void TStatusBar3MainBar::Paint() {
  TGuiCanvas* canvas = Canvas();
  if (!canvas || !TargetTexture) return;
  // The picture stands at the bottom centre of the display wherever the window lies: its place on
  // the screen, measured from the screen's origin (stored position 1000 under the root).
  const std::int32_t screenLeft = ClientLeft() - Left() + 1000;
  // With a 1920 x 1080 display the picture lands 860 right of and 1001 below the screen's origin.
  const std::int32_t screenTop = ClientTop() - Top() + 1000;
  canvas->Draw(TargetTexture, static_cast<float>(screenLeft + DisplaySize.X / 2 - 100),
               static_cast<float>(screenTop + DisplaySize.Y - 79), gfx::kBlendNormal);
}

// --- experience bar -------------------------------------------------------------------------

std::string EXPBarVariant(int DisplayWidth) {
  // Below 800 the smallest variant is drawn, above 4000 the widest.
  if (DisplayWidth < 1024) return "800";
  // Widths from 1024 to 1279 take "1024", 1280 to 1359 take "1280", and 1360 to 1919 take "1366".
  // A 1366-wide display therefore takes "1366".
  if (DisplayWidth < 1280) return "1024";
  if (DisplayWidth < 1360) return "1280";
  if (DisplayWidth < 1920) return "1366";
  return "1920";
}

TEXPBar::~TEXPBar() {
  gfx::DestroyTexture(TargetTexture);
  if (EXPBarWindow == this) EXPBarWindow = nullptr;
}

std::string TEXPBar::BarText() const {
  char percent[64];
  // The user's locale decides the decimal mark; the shortest form that gives the value back.
  std::snprintf(percent, sizeof percent, "%.15g", Percent);
  // Exp 12345 with Percent 99.54, for example, gives "12345[99.54%]".
  return std::to_string(Exp) + "[" + percent + "%]";
}

void TEXPBar::ReDraw(bool ReDumpData) {
  TXQIMGEntry* bar = SkinNode(kEXPBarPath, ReDumpData);
  const int width = DisplaySize.X;
  // The texture is always 1920 wide: the variant's pieces are drawn from its left edge, and the
  // text is centred on half the display width.
  GameCanvas.RenderToTexture(TargetTexture, 1920, 25, [this, bar, width] {
    if (!bar) return;
    const std::string variant = EXPBarVariant(width) + "/";
    DrawSkin(bar, variant + "layer:back", 0, 0);
    DrawSkin(bar, variant + "layer:gauge", 15, 2);
    DrawSkin(bar, variant + "layer:cover", 97, 1);
    const std::string text = BarText();
    // Centring assumes 7 pixels per character. A 20-character text on a 1366-wide display starts
    // at 683 - 70 = 613.
    const std::int32_t start = width / 2 - static_cast<std::int32_t>(text.size()) * 7 / 2;
    PosX = 0;
    for (char c : text) {
      // A decimal comma from the locale is drawn with the dot glyph.
      if (c == ',') c = '.';
      TXQIMGEntry* canvas = nullptr;
      const TTexture glyph = UISkinTexture(bar, std::string("number/") + c, &canvas);
      if (!canvas || !canvas->Canvas()) continue;
      const std::int32_t w = canvas->Canvas()->Width();
      const TXQIMGEntry* origin = canvas->GetChild("origin");
      // PosX grows before drawing, so the glyph goes at start plus the advance of the earlier
      // glyphs, lifted from row 1 by its origin's Y.
      PosX += w;
      if (glyph)
        GameCanvas.Draw(glyph, static_cast<float>(start + PosX - w),
                        static_cast<float>(1 - (origin ? origin->Vector().Y : 0)), 1);
    }
  });
}

void TEXPBar::Paint() {
  TGuiCanvas* canvas = Canvas();
  if (canvas && TargetTexture)
    canvas->Draw(TargetTexture, 0, static_cast<float>(ClientTop() + DisplaySize.Y - 70), gfx::kBlendNormal);
}

// --- building and layout --------------------------------------------------------------------

void HideMainBarSubmenus(std::initializer_list<const char*> Names) {
  for (const char* name : Names)
    if (TAForm* form = Window(SubmenuKey(name))) form->SetVisible(false);
}

void TStatusBar3MainBar::CreateUI() {
  // Builds once: returns without an engine or when the panel already exists.
  if (!UIEngine || MainBarWindow) return;
  MainBarWindow = NewControl<TStatusBar3MainBar>(UIEngine->Root());
  // Starts at the stored place 1000, 1000 that Paint treats as the screen's origin;
  // LayoutStatusBar3 later moves it.
  MainBarWindow->SetLeft(1000);
  MainBarWindow->SetTop(1000);
  MainBarWindow->SetCanMove(false);

  CreateEmptyUIForm(kMenuBarPath, 617, 720, 200, 30, false);
  CreateUIButtons(
      kMenuBarPath,
      {"button:CashShop", "button:Event", "button:Character", "button:Community", "button:setting", "button:Menu"}, 0,
      0);

  const std::string s = kSubmenuPath;
  const TSubmenu submenus[] = {
      {"event", "event", 610, 630, 100, 15, {"button:schedule"}},
      {"character",
       "char",
       650,
       525,
       200,
       120,
       {"button:character", "button:Stat", "button:Skill", "button:Equip", "button:Item"}},
      {"community", "community", 680, 585, 120, 60, {"button:friends", "button:bossParty", "button:guild"}},
      {"setting", "setting", 705, 595, 120, 50, {"button:channel", "button:option", "button:keysetting"}},
      {"menu",
       "menu",
       745,
       365,
       370,
       280,
       {"button:quest", "button:medal", "button:union", "button:MonsterCollection", "button:auction",
        "button:battleStats", "button:achievement", "button:Help", "button:Claim", "button:Fishing"}},
  };
  for (const TSubmenu& menu : submenus) {
    const std::string title = s + "title/" + menu.Name;
    // Each submenu is its own 100-wide form of its Height at (X, Y), until LayoutStatusBar3 moves
    // it beside the menu bar.
    CreateEmptyUIForm(title, menu.X, menu.Y, 100, menu.Height, true);
    // The background goes first, so that it lies under the title and the buttons.
    const std::string key = menu.ImageKey;
    CreateUIImageAs(key + "0", s + "backgrnd/0", 0, 0);
    // The middle piece stretches over Stretch rows from row 30, and the bottom piece follows at 30
    // + Stretch; for "character" that is row 150.
    CreateUIImageAs(key + "1", s + "backgrnd/1", 0, 30, 1.0f, static_cast<float>(menu.Stretch));
    CreateUIImageAs(key + "2", s + "backgrnd/2", 0, 30 + menu.Stretch);
    CreateUIImage(title, 0, 0);
    for (const char* button : menu.Buttons) CreateUIButton(s + menu.Name + "/" + button, 0, 0);
    if (std::string_view(menu.Name) == "character") {
      // Each entry closes its submenu and opens its window.
      OnMouseDownOf(s + "character/button:Stat", [] {
        CreateStatForm();
        HideMainBarSubmenus({"character"});
      });
      OnMouseDownOf(s + "character/button:Skill", [] {
        CreateSkillForm();
        HideMainBarSubmenus({"character"});
      });
      OnMouseDownOf(s + "character/button:Item", [] {
        HideMainBarSubmenus({"character"});
        CreateItemForm();
      });
      OnMouseDownOf(s + "character/button:Equip", [] {
        HideMainBarSubmenus({"character"});
        CreateEquipForm();
      });
      OnMouseDownOf(s + "character/button:character", [] {
        HideMainBarSubmenus({"character"});
        CreateUserInfoForm();
      });
    }
  }
  // The event submenu's only entry opens the event list and closes the submenu.
  OnMouseDownOf(s + "event/button:schedule", [] {
    CreateEventListForm();
    HideMainBarSubmenus({"event"});
  });

  // The bar gets a fixed experience and percentage and renders with its skins cached again.
  EXPBarWindow = NewControl<TEXPBar>(UIEngine->Root());
  EXPBarWindow->SetBounds(600, 1060, 0, 0);
  EXPBarWindow->Exp = 248976301855987123LL;
  EXPBarWindow->Percent = 99.54;
  EXPBarWindow->ReDraw(true);

  // All five submenus start hidden, and the menu bar's buttons toggle them.
  HideMainBarSubmenus({"character", "menu", "event", "setting", "community"});

  const std::string bar = std::string(kMenuBarPath) + "/";
  OnMouseDownOf(bar + "button:Event", [] { ToggleSubmenu("event"); });
  OnMouseDownOf(bar + "button:Character", [] { ToggleSubmenu("character"); });
  OnMouseDownOf(bar + "button:Community", [] { ToggleSubmenu("community"); });
  OnMouseDownOf(bar + "button:setting", [] { ToggleSubmenu("setting"); });
  OnMouseDownOf(bar + "button:Menu", [] { ToggleSubmenu("menu"); });

  const std::string quick = std::string(kMainBarPath) + "quickSlot/";
  CreateEmptyUIForm(kQuickSlotPath, 577, 73, 800, 120, false);
  if (TAForm* form = Window(kQuickSlotPath)) form->SetCanMove(false);
  CreateUIImage(kQuickSlotPath, 15, 0);
  CreateUIImage(quick + "layer:cover", 15, 0);
  // Each of the 16 slots gets an upper and a lower Keyconfig key picture by the numbers in these
  // tables, 35 pixels apart from x 29.
  static constexpr int kUpper[16] = {42, 82, 71, 73, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 37, 38};
  static constexpr int kLower[16] = {29, 83, 79, 81, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 49, 50};
  for (int i = 0; i < 16; ++i) {
    CreateUIImage(kKeyPath + std::to_string(kUpper[i]), 29 + 35 * i, 6);
    CreateUIImage(kKeyPath + std::to_string(kLower[i]), 29 + 35 * i, 42);
  }
  CreateUIButton(quick + "button:Extend", 15, 0);
}

void LayoutStatusBar3(int W, int H) {
  TAForm* menu = Window(kMenuBarPath);
  if (!menu) return;
  TAForm* chat = Window("StatusBar3Chat");
  TAForm* input = Window("Input/ChatEnter");
  // Widths 800 and 1024 use fixed menu-bar places. Others use W/2 + 1105 and H + 952, so 1920 x
  // 1080 gives (2065, 2032).
  if (W == 800) {
    menu->SetLeft(1505);
    menu->SetTop(1552);
  } else if (W == 1024) {
    menu->SetLeft(1617);
    menu->SetTop(1720);
  } else {
    menu->SetLeft(W / 2 + 1105);
    menu->SetTop(H + 952);
  }
  // The chat window and its input strip are hidden only at width 800.
  for (TAForm* form : {chat, input})
    if (form) form->SetVisible(W != 800);
  // A hidden strip takes no line: the chat rests, also when a later layout shows the strip again.
  if (W == 800) StopChatTyping();
  // The submenus, the chat window and the quick slots are all placed relative to the menu bar's
  // new place.
  const std::int32_t L = menu->Left(), T = menu->Top();
  const struct {
    const char* Name;
    int DX, DY;
  } offsets[] = {
      {"event", -10, -90}, {"character", 20, -195}, {"community", 55, -135}, {"setting", 90, -125}, {"menu", 125, -355}};
  for (const auto& o : offsets)
    if (TAForm* form = Window(SubmenuKey(o.Name))) {
      form->SetLeft(L + o.DX);
      form->SetTop(T + o.DY);
    }
  if (chat) chat->SetTop(T - 540);
  // Re-rendered without caching again, because the variant and the text's centre depend on the new
  // width.
  if (EXPBarWindow) EXPBarWindow->ReDraw(false);
  if (TAForm* quick = Window(kQuickSlotPath)) {
    quick->SetLeft(L + 200);
    quick->SetTop(T - 37);
  }
  // The panel's window lies where its picture is drawn, so it takes the mouse only there.
  if (MainBarWindow) {
    // For 1920 x 1080 this stores (1860, 2001), which is Paint's drawn place (860, 1001) measured
    // from the stored origin.
    MainBarWindow->SetLeft(1000 + W / 2 - 100);
    MainBarWindow->SetTop(1000 + H - 79);
  }
}

void ResetStatusBar3() {
  // Only the pointers are cleared; freeing the windows is left to the engine.
  MainBarWindow = nullptr;
  EXPBarWindow = nullptr;
}
