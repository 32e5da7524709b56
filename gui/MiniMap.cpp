/*
 * Builds the minimap window. ReDraw sizes the window from the map-name widths and the minimap
 * size, places five header buttons, and renders the static image into TargetTexture through the
 * TargetEvent callback. TargetEvent draws the picture backing, the frame, NPC and portal marks,
 * the map mark and the names. It also stores cx, cy, OffX and PicHeight, which Paint reuses every
 * frame to place the player mark over the blitted texture. One window at a time is held in
 * MiniMapWindow: CreateMiniMapWindow sets it and the destructor clears it.
 */
#include "gui/MiniMap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "gui/UI_Utils.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/TextRenderer.h"
#include "platform/gfx/Texture.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

// This stays null until CreateMiniMapWindow succeeds.
TMiniMap* MiniMapWindow = nullptr;

namespace {

constexpr const char* kFramePath = "UI.xq/UIWindow2.img/MiniMap/MaxMap";
constexpr const char* kMarksPath = "Map.xq/MapHelper.img/minimap";
constexpr const char* kButtonPath = "UI.xq/UIWindow2.img/MiniMap/";
// The order here matches the lefts array in ReDraw.
constexpr const char* kButtons[] = {"BtNpc", "BtMap", "BtBig", "BtMax", "BtMin"};

void SetNameFont(float RenderingFactor) {
  if (!GameTextRenderer) return;
  GameTextRenderer->SetFont(KoreanData ? "Tahoma" : "Arial", 12.0f, 6, gfx::TextRenderer::kNormalWidth);
  GameTextRenderer->SetRenderingFactor(RenderingFactor);
}

std::int32_t NameWidth(const std::string& Text) {
  if (!GameTextRenderer || Text.empty()) return 0;
  const gfx::RectF bounds = GameTextRenderer->Bounds(Text);
  // The width is the right edge of the text bounds, rounded. It is zero without a renderer or for
  // empty text.
  return static_cast<std::int32_t>(std::nearbyint(bounds.Right()));
}

// Returns null when the current map has no names record.
const TMapNameRec* CurrentNames() {
  const auto it = MapNames.find(CurrentMapID);
  return it == MapNames.end() ? nullptr : &it->second;
}

// The picture area's backing, at (9, 62).
void Fill(std::int32_t Width, std::int32_t Height) {
  if (gfx::Canvas* canvas = GameCanvas.Handle())
    canvas->FillRect({9, 62, static_cast<float>(Width), static_cast<float>(Height)}, 0xB4000000u, gfx::kBlendNormal);
}

void Draw(TTexture Texture, double X, double Y) {
  if (Texture) GameCanvas.Draw(Texture, static_cast<float>(X), static_cast<float>(Y), 1);
}

// An entry's integer child, when it has one.
bool IntOf(const TXQIMGEntry* Entry, const char* Name, std::int32_t& Value) {
  // On failure Value is left untouched, and callers then skip the entry.
  const TXQIMGEntry* child = Entry->GetChild(Name);
  if (!child || !child->HasValue()) return false;
  Value = child->AsInt();
  return true;
}

}  // namespace

// Frees the render target. The global is cleared only when it still points at this window.
TMiniMap::~TMiniMap() {
  gfx::DestroyTexture(TargetTexture);
  if (MiniMapWindow == this) MiniMapWindow = nullptr;
}

// The "Mini Map" flag only stops the drawing: the window answers the mouse with it off too.
bool TMiniMap::TakesMouse() const { return HasMiniMap; }

void TMiniMap::ReDraw() {
  HasMiniMap = MapHasMiniMap;
  SetNameFont(gfx::TextRenderer::kDefaultRenderingFactor);
  std::int32_t street = 0, name = 0;
  if (const TMapNameRec* names = CurrentNames()) {
    street = NameWidth(names->StreetName);
    name = NameWidth(names->MapName);
  }
  // The widest of the two names and the minimap picks the layout. With names 130 and 90 and a
  // minimap width of 100, a = 130, LWidth = 170, the texture is 220 wide and the window 190.
  const std::int32_t a = std::max({street, name, MiniMapWidth});
  LWidth = a + 40;
  GameCanvas.RenderToTexture(TargetTexture, a + 90, MiniMapHeight + 80, [this] { TargetEvent(); });
  SetWidth(LWidth + 20);
  SetHeight(MiniMapHeight + 40);

  // CurrentUIForm holds this window's name while the buttons are created and gets its earlier
  // value back afterwards.
  const std::string previous = CurrentUIForm;
  CurrentUIForm = Name();
  // Buttons are laid out from the right edge. With LWidth 170 they sit at 140, 100, 85, 70 and 55.
  const std::int32_t lefts[] = {LWidth - 30, LWidth - 70, LWidth - 85, LWidth - 100, LWidth - 115};
  for (int i = 0; i < 5; ++i) {
    const std::string key = std::string(kButtonPath) + kButtons[i];
    CreateUIButton(key, 0, 5);
    const auto it = UIButtonDict.find(key);
    // A button missing from UIButtonDict after creation is skipped.
    if (it == UIButtonDict.end()) continue;
    it->second->SetLeft(lefts[i]);
    // BtBig and BtMax are always disabled. The buttons show only when the map has a minimap.
    if (i == 2 || i == 3) it->second->SetEnabled(false);
    it->second->SetVisible(HasMiniMap);
  }
  CurrentUIForm = previous;
}

void TMiniMap::TargetEvent() {
  // Skins are cached once; later maps reuse the frame and the marks.
  const TXQIMGEntry* frame = CacheUISkin(kFramePath);
  // The picture path runs only when the map has a minimap flag, an entry and a map root. Otherwise
  // a fixed 150 x 100 backing is drawn with zero offsets.
  if (MapHasMiniMap && MiniMapEntry && MapRoot) {
    cx = MapRoot->Get("miniMap/centerX", std::int32_t{0});
    cy = MapRoot->Get("miniMap/centerY", std::int32_t{0});
    TXQIMGEntry* picture = MiniMapEntry->Get("canvas") ? MiniMapEntry->Get2("canvas") : nullptr;
    if (picture) CacheUISkin(GetEntryFullPath(MiniMapEntry));
    const std::int32_t width = picture && picture->Canvas() ? picture->Canvas()->Width() : 0;
    PicHeight = picture && picture->Canvas() ? picture->Canvas()->Height() : 0;
    PicWidth = LWidth;
    // The picture is centred in the area. With LWidth 170 and a picture width of 100, OffX = 35,
    // so the picture is drawn at x = 44.
    OffX = (LWidth - width) / 2;
    Fill(PicWidth, PicHeight);
    if (picture) Draw(UISkinTexture(MiniMapEntry, "canvas"), OffX + 9, 62);
  } else {
    cx = cy = OffX = OffY = 0;
    PicWidth = 150;
    PicHeight = 100;
    Fill(PicWidth, PicHeight);
  }

  if (frame) {
    const TTexture n = UISkinTexture(frame, "n"), s = UISkinTexture(frame, "s");
    // The edges are tiled one pixel per step. With PicWidth 170 the top and bottom pieces cover x
    // 64 to 123. The corners are drawn last, so they cover the ends of the edges.
    for (std::int32_t i = 0; i <= PicWidth - 111; ++i) {
      Draw(n, 64 + i, 0);
      Draw(s, 64 + i, PicHeight + 62);
    }
    const TTexture w = UISkinTexture(frame, "w"), e = UISkinTexture(frame, "e");
    for (std::int32_t i = 0; i <= PicHeight - 24; ++i) {
      Draw(w, 0, 67 + i);
      Draw(e, PicWidth + 9, 67 + i);
    }
    Draw(UISkinTexture(frame, "nw"), 0, 0);
    Draw(UISkinTexture(frame, "ne"), PicWidth - 46, 0);
    Draw(UISkinTexture(frame, "sw"), 0, PicHeight + 44);
    Draw(UISkinTexture(frame, "se"), PicWidth - 46, PicHeight + 44);
  }

  const TXQIMGEntry* marks = CacheUISkin(kMarksPath);
  if (marks && MapRoot) {
    const TTexture npc = UISkinTexture(marks, "npc"), portal = UISkinTexture(marks, "portal");
    if (const TXQIMGEntry* life = MapRoot->GetChild("life"))
      for (const auto& entry : life->Children()) {
        std::int32_t x = 0, y = 0;
        if (entry->Get("type", "") != "n" || entry->Get("hide", "") == "1") continue;
        if (!IntOf(entry.get(), "x", x) || !IntOf(entry.get(), "y", y)) continue;
        // Map coordinates are shifted by the centre values and divided by 16. For example, x =
        // -320 with cx = 480 gives 10, plus OffX + 4.
        Draw(npc, (x + cx) / 16.0 + OffX + 4, (y + cy) / 16.0 + 50);
      }
    if (const TXQIMGEntry* portals = MapRoot->GetChild("portal"))
      for (const auto& entry : portals->Children()) {
        std::int32_t x = 0, y = 0, pt = 0;
        // Portals without pt, x or y, or with a pt other than 2 or 7, get no mark.
        if (!IntOf(entry.get(), "pt", pt) || (pt != 2 && pt != 7)) continue;
        if (!IntOf(entry.get(), "x", x) || !IntOf(entry.get(), "y", y)) continue;
        Draw(portal, (x + cx) / 16.0 + OffX + 2, (y + cy) / 16.0 + 48);
      }
  }

  // A map without info/mapMark, or with "None", gets no mark picture.
  const std::string mark = MapRoot ? MapRoot->Get("info/mapMark", "None") : "None";
  if (mark != "None") {
    const std::string path = "Map.xq/MapHelper.img/mark/" + mark;
    // The texture is taken from the cached entry's parent under the mark's own name, and drawn at
    // (7, 17).
    if (const TXQIMGEntry* node = CacheUISkin(path)) Draw(UISkinTexture(node->ParentNode(), mark), 7, 17);
  }

  // PlayerMark is looked up again on each render. Paint finds its texture in UITextureCache.
  PlayerMark = GetImgEntry(std::string(kMarksPath) + "/user", true);

  if (const TMapNameRec* names = CurrentNames(); names && GameTextRenderer) {
    // The names are measured at the default rendering factor in ReDraw but drawn here at 1.0.
    SetNameFont(1.0f);
    GameTextRenderer->Draw(names->StreetName, 50, 20, gfx::SameColors(0xFFFFFFFFu), 1.0f);
    GameTextRenderer->Draw(names->MapName, 50, 37, gfx::SameColors(0xFFFFFFFFu), 1.0f);
  }
}

void TMiniMap::Paint() {
  // With ShowMiniMap off, Paint returns before TAForm::Paint, so nothing of the window is drawn.
  if (!ShowMiniMap) return;
  TGuiCanvas* canvas = Canvas();
  if (canvas && HasMiniMap) {
    const auto L = static_cast<float>(ClientLeft()), T = static_cast<float>(ClientTop());
    if (TargetTexture) canvas->Draw(TargetTexture, L, T, gfx::kBlendNormal);
    const auto mark = PlayerMark ? UITextureCache.find(PlayerMark) : UITextureCache.end();
    if (LocalPlayer && mark != UITextureCache.end() && mark->second) {
      // The position is rounded, then divided by 16 in integers, truncating toward zero. For
      // example, cx 480 plus X 100.4 gives 580, then 36.
      const std::int32_t px = RoundEven(cx + LocalPlayer->X()) / 16;
      const std::int32_t py = RoundEven(cy + LocalPlayer->Y()) / 16;
      canvas->Draw(mark->second, L + static_cast<float>(px + OffX + 2), T + static_cast<float>(py + 50),
                   gfx::kBlendNormal);
    }
  }
  // The base form paints after the map, so whatever it draws lands on top.
  TAForm::Paint();
}

void CreateMiniMapWindow() {
  // Does nothing without an engine or when a window already exists.
  if (!UIEngine || MiniMapWindow) return;
  MiniMapWindow = NewControl<TMiniMap>(UIEngine->Root());
  // The root's offset of 1000 makes the stored 1150, 1150 a display position of (150, 150).
  MiniMapWindow->SetBounds(1150, 1150, MiniMapWidth + 125, MiniMapHeight + 40);
}

// Only the pointer is forgotten. The window itself is not freed here.
void ResetMiniMap() { MiniMapWindow = nullptr; }
