/*
 * Implements the button, image and label controls on top of TAControl. Each constructor raises
 * csCreating while it sets its default bounds, border, font and margin, then clears it. A button
 * picks its texture by mouse state in AImage, and Paint draws that texture. Images and labels,
 * when FCanMoveHandle is set, pass their mouse events to the shared drag helpers, with one
 * file-wide grab point for each kind. Clicks on images and labels first move focus to the child
 * control named by FFocusControl.
 */
#include "gui/AButton.h"

#include "core/Global.h"
#include "gui/AForm.h"
#include "gui/ControlEngine.h"

namespace {
// One grab point shared by every image control and passed to each drag helper call; labels use
// their own.
TPointI ImageGrab;
TPointI LabelGrab;
}  // namespace

// Korean data draws GUI text in Tahoma 10; any other data uses Arial 11.
void SetGuiTextFont(TGuiCanvas& Canvas) {
  if (KoreanData) {
    Canvas.SetFont("Tahoma", 10, 0, 1.0f);
  } else {
    Canvas.SetFont("Arial", 11, 0, 1.0f);
  }
}

// Does nothing when the control's handle is not a windowed control, or when no windowed child with
// that name is found.
void FocusNamedControl(const TAControl& Control, const std::string& FocusName) {
  auto* window = dynamic_cast<TWControl*>(Control.Handle());
  if (!window) return;
  if (auto* target = dynamic_cast<TWControl*>(window->FindChildControl(FocusName, true))) target->SetFocus();
}

// --- button ------------------------------------------------------------------------------------

TCustomAButton::TCustomAButton() {
  ControlState |= csCreating;
  SetBounds(0, 0, 80, 26);
  SetBorderWidth(0);
  SetFont("tahoma10b");
  SetMargin(3);
  FColorHover.SetFillColor(0xFFB6DAF0u, 0xFFB6DAF0u, 0xFF409AF0u, 0xFF409AF0u);
  FColorPressed.SetFillColor(0xFF4090F0u, 0xFF4090F0u, 0xFFA6CAF0u, 0xFFA6CAF0u);
  FFontColorHover.SetFontColor(0xFFFFFFFFu, 0xFFFFFFFFu);
  FFontColorPressed.SetFontColor(0xFFFFD040u, 0xFFFFFFFFu);
  ControlState &= static_cast<std::uint8_t>(~csCreating);
}

// Looks Entry up in the engine's image library. Found separates a cached texture from a miss, and
// it stays false when there is no engine, no library, a null Entry or no match.
TTexture TCustomAButton::Cached(TXQIMGEntry* Entry, bool& Found) const {
  Found = false;
  const TTextureDict* lib = AEngine() ? AEngine()->ImageLib() : nullptr;
  if (!lib || !Entry) return {};
  const auto it = lib->find(Entry);
  if (it == lib->end()) return {};
  Found = true;
  return it->second;
}

void TCustomAButton::SetImageHover(TXQIMGEntry* Value) {
  FImageHover = Value;
  bool found = false;
  // Hover takes the lookup result whenever an engine exists, so a miss sets FAImageHover to an
  // empty texture. Pressed and disabled keep their earlier texture on a miss.
  if (AEngine()) FAImageHover = Cached(Value, found);
}

void TCustomAButton::SetImagePressed(TXQIMGEntry* Value) {
  FImagePressed = Value;
  bool found = false;
  const TTexture texture = Cached(Value, found);
  if (found) FAImagePressed = texture;
}

void TCustomAButton::SetImageDisabled(TXQIMGEntry* Value) {
  FImageDisabled = Value;
  bool found = false;
  const TTexture texture = Cached(Value, found);
  if (found) FAImageDisabled = texture;
}

// Later checks override earlier ones: disabled beats pressed, and pressed beats hover. A button
// that is hovered and pressed therefore shows FAImagePressed, and the base texture shows only when
// none of the states apply.
TTexture TCustomAButton::AImage() const {
  TTexture texture = TAControl::AImage();
  if (FHover) texture = FAImageHover;
  if (FPressed) texture = FAImagePressed;
  if (!Enabled()) texture = FAImageDisabled;
  return texture;
}

void TCustomAButton::MouseEnter() {
  FHover = true;
  TAControl::MouseEnter();
}

void TCustomAButton::MouseLeave() {
  FHover = false;
  TAControl::MouseLeave();
}

void TCustomAButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FPressed = true;
  TAControl::MouseDown(Button, Shift, X, Y);
}

void TCustomAButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FPressed = false;
  TAControl::MouseUp(Button, Shift, X, Y);
}

void TCustomAButton::Paint() {
  if (FTransparent) return;
  TGuiCanvas* canvas = Canvas();
  if (!canvas) return;
  // Drawn unscaled at the client origin, and only when AImage gives a non-empty texture.
  if (const TTexture texture = AImage())
    canvas->Draw(texture, static_cast<float>(ClientLeft()), static_cast<float>(ClientTop()), gfx::kBlendNormal);
}

// --- image -------------------------------------------------------------------------------------

TCustomAImage::TCustomAImage() {
  ControlState |= csCreating;
  SetBounds(0, 0, 80, 80);
  SetBorderColor(0x80FFFFFFu);
  SetBorderWidth(1);
  ControlState &= static_cast<std::uint8_t>(~csCreating);
}

void TCustomAImage::Click() {
  FocusNamedControl(*this, FFocusControl);
  TAControl::Click();
}

void TCustomAImage::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FCanMoveHandle) HandleDragDown(*this, Button, X, Y, ImageGrab);
  TAControl::MouseDown(Button, Shift, X, Y);
}

void TCustomAImage::MouseMove(TShiftState Shift, int X, int Y) {
  if (FCanMoveHandle) HandleDragMove(*this, X, Y, ImageGrab);
  TAControl::MouseMove(Shift, X, Y);
}

void TCustomAImage::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FCanMoveHandle) HandleDragUp(*this, Button);
  TAControl::MouseUp(Button, Shift, X, Y);
}

// Inside a nested window (a parent that has its own parent), a point must also fall within that
// window once moved into its client space. For example, ClientLeft 90, DX 20 and a window
// ClientLeft of 100 give x = 10, which hits only if the window is wider than 10.
bool TCustomAImage::HitsAt(std::int32_t DX, std::int32_t DY) const {
  if (!TAControl::HitsAt(DX, DY)) return false;
  const TWControl* window = Parent();
  if (!window || !window->Parent()) return true;
  const std::int32_t x = ClientLeft() + DX - window->ClientLeft();
  const std::int32_t y = ClientTop() + DY - window->ClientTop();
  return x >= 0 && y >= 0 && x < window->Width() && y < window->Height();
}

void TCustomAImage::Paint() {
  TGuiCanvas* canvas = Canvas();
  if (!canvas) return;
  if (const TTexture texture = AImage())
    canvas->DrawScale(texture, static_cast<float>(ClientLeft()), static_cast<float>(ClientTop()), ScaleX, ScaleY,
                      gfx::kBlendNormal);
}

// --- label -------------------------------------------------------------------------------------

TCustomALabel::TCustomALabel() {
  ControlState |= csCreating;
  SetBounds(0, 0, 80, 26);
  SetBorderColor(0x80FFFFFFu);
  SetBorderWidth(0);
  SetFont("tahoma10b");
  SetMargin(2);
  ControlState &= static_cast<std::uint8_t>(~csCreating);
}

// The label's text starts as its own name. The canvas font set here is replaced on every paint by
// SetGuiTextFont.
void TCustomALabel::Created() {
  SetText(Name());
  if (TGuiCanvas* canvas = Canvas()) canvas->SetFont(KoreanData ? "Tahoma" : "Arial", 11, 2, 1.0f);
}

void TCustomALabel::Click() {
  FocusNamedControl(*this, FFocusControl);
  TAControl::Click();
}

void TCustomALabel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FCanMoveHandle) HandleDragDown(*this, Button, X, Y, LabelGrab);
  TAControl::MouseDown(Button, Shift, X, Y);
}

void TCustomALabel::MouseMove(TShiftState Shift, int X, int Y) {
  if (FCanMoveHandle) HandleDragMove(*this, X, Y, LabelGrab);
  TAControl::MouseMove(Shift, X, Y);
}

void TCustomALabel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FCanMoveHandle) HandleDragUp(*this, Button);
  TAControl::MouseUp(Button, Shift, X, Y);
}

void TCustomALabel::Paint() {
  TGuiCanvas* canvas = Canvas();
  if (!canvas) return;
  SetGuiTextFont(*canvas);
  // Drawn at the client origin with FFontColor's two colours, in the font chosen just before.
  canvas->DrawText(Text(), static_cast<float>(ClientLeft()), static_cast<float>(ClientTop()),
                   gfx::ColorPair{FFontColor.First, FFontColor.Second}, 1.0f);
}
