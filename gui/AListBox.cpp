/*
 * Implements the list box, the slider and their TUpDownButton parts. Each control owns its parts
 * by value. A part's image, hover and pressed setters fire OnImageChange, which the owner points
 * at UpdatePartTextures, so the part's cached textures are looked up again in the engine's image
 * library; SetAEngine does the same when the control joins an engine. The list box scrolls by a
 * pixel offset, FVirtualPosition, that is 0 at the top and negative further down. RecomputeContent
 * and SetPosition turn that offset and the content height into the thumb's size and offset, and
 * into which parts are enabled. Button, move and key handlers change that state before passing the
 * event on to TWControl, and Paint only reads it.
 */
#include "gui/AListBox.h"

#include <algorithm>

#include "gui/ControlEngine.h"

namespace {

// Finds an image entry's texture by looking up the entry pointer in the engine's image library. No
// engine, no library, a null entry, or an entry the library lacks each give a default-constructed
// TTexture.
TTexture Lookup(const TCustomEngine* Engine, const TXQIMGEntry* Entry) {
  const TTextureDict* lib = Engine ? Engine->ImageLib() : nullptr;
  if (!lib || !Entry) return {};
  const auto it = lib->find(Entry);
  return it == lib->end() ? TTexture{} : it->second;
}

// Without an engine the part keeps the textures it had. With an engine all three are replaced, so
// an image entry set to null also clears its texture.
void UpdateTextures(const TCustomEngine* Engine, TUpDownButton& Part) {
  if (!Engine) return;
  Part.FAImage = Lookup(Engine, Part.Image());
  Part.FAImageHover = Lookup(Engine, Part.ImageHover());
  Part.FAImagePressed = Lookup(Engine, Part.ImagePressed());
}

// Converts edges to the canvas's left, top, width, height form: Rect(10, 20, 30, 50) gives {10,
// 20, 20, 30}.
gfx::RectF Rect(int L, int T, int R, int B) {
  return {static_cast<float>(L), static_cast<float>(T), static_cast<float>(R - L), static_cast<float>(B - T)};
}

// A part drawn in its cell: its state texture stretched, or its state fill with a light frame; a
// disabled part is then darkened.
void PaintPart(TGuiCanvas& Canvas, const TUpDownButton& Part, const gfx::RectF& Cell, bool CoverDisabled) {
  // The texture for the part's current state is drawn whole, its full size mapped onto the cell
  // whatever the cell's size.
  if (const TTexture texture = Part.AImage()) {
    Canvas.DrawStretchRegion(texture, {0, 0, Canvas.TextureWidth(texture), Canvas.TextureHeight(texture)}, Cell,
                             gfx::kWhite4, gfx::kBlendNormal);
  } else {
    Canvas.FillRect(Cell, Part.StateFill().Corners(), gfx::kBlendNormal);
    Canvas.FrameRect(Cell, 0x60FFFFFFu, gfx::kBlendNormal);
  }
  // The list box paints its thumb with CoverDisabled false, since it paints the thumb only while
  // the thumb is enabled.
  if (CoverDisabled && !Part.IsEnabled()) Canvas.FillRect(Cell, gfx::SameColor4(0x20000000u), gfx::kBlendNormal);
}

}  // namespace

// --- TUpDownButton -----------------------------------------------------------------------------

TUpDownButton::TUpDownButton() {
  // Each fill takes four corner colours. The normal and hover fills vary between corners, and the
  // pressed fill is one flat colour.
  FColor.SetFillColor(0xFFA6CAF0u, 0xFF4090F0u, 0xFF4090F0u, 0xFFA6CAF0u);
  FColorHover.SetFillColor(0xFFB6DAF0u, 0xFF409AF0u, 0xFF409AF0u, 0xFFB6DAF0u);
  FColorPressed.SetFillColor(0xFF2060F0u, 0xFF2060F0u, 0xFF2060F0u, 0xFF2060F0u);
}

// Hover and pressed changes also fire OnImageChange, so each one makes the owner look up its part
// textures again.
void TUpDownButton::SetIsHover(bool Value) {
  FHover = Value;
  Changed();
}

void TUpDownButton::SetIsPressed(bool Value) {
  FPressed = Value;
  Changed();
}

void TUpDownButton::SetImage(TXQIMGEntry* Value) {
  FImage = Value;
  Changed();
}

void TUpDownButton::SetImageHover(TXQIMGEntry* Value) {
  FImageHover = Value;
  Changed();
}

void TUpDownButton::SetImagePressed(TXQIMGEntry* Value) {
  FImagePressed = Value;
  Changed();
}

TTexture TUpDownButton::AImage() const {
  if (FPressed) return FAImagePressed;
  if (FHover) return FAImageHover;
  return FAImage;
}

const TFillColor& TUpDownButton::StateFill() const {
  if (FPressed) return FColorPressed;
  if (FHover) return FColorHover;
  return FColor;
}

// The border is four strips inside the control's box. Top and bottom span the full width, while
// left and right fill only the height between them, so no corner is filled twice. With BorderWidth
// 1 on a 120 by 120 list box, top and bottom are 120 by 1 and the sides are 1 by 118.
void PaintBorderStrips(const TAControl& Control, TGuiCanvas& Canvas) {
  const int b = Control.BorderWidth();
  if (b <= 0) return;
  const int x = Control.ClientLeft(), y = Control.ClientTop(), W = Control.Width(), H = Control.Height();
  const gfx::Color4 c = gfx::SameColor4(Control.BorderColor());
  Canvas.FillRect(Rect(x, y, x + W, y + b), c, gfx::kBlendNormal);
  Canvas.FillRect(Rect(x, y + b, x + b, y + H - b), c, gfx::kBlendNormal);
  Canvas.FillRect(Rect(x, y + H - b, x + W, y + H), c, gfx::kBlendNormal);
  Canvas.FillRect(Rect(x + W - b, y + b, x + W, y + H - b), c, gfx::kBlendNormal);
}

// The source region leaves out BorderWidth pixels at each edge of the texture, and the rest is
// stretched into the box inside the border strips. Margins play no part here.
void PaintInnerImage(const TAControl& Control, TGuiCanvas& Canvas) {
  const TTexture texture = Control.AImage();
  if (!texture) return;
  const int b = Control.BorderWidth();
  const int x = Control.ClientLeft(), y = Control.ClientTop(), W = Control.Width(), H = Control.Height();
  const int tw = Canvas.TextureWidth(texture), th = Canvas.TextureHeight(texture);
  Canvas.DrawStretchRegion(texture, {b, b, tw - b, th - b}, Rect(x + b, y + b, x + W - b, y + H - b), gfx::kWhite4,
                           gfx::kBlendNormal);
}

// --- list box ----------------------------------------------------------------------------------

TCustomAListBox::TCustomAListBox() {
  // The setters below run with csCreating set, and it is cleared once the defaults are in place.
  ControlState |= csCreating;
  SetBounds(0, 0, 120, 120);
  SetBorderColor(0x80FFFFFFu);
  SetBorderWidth(1);
  SetFont("tahoma10b");
  SetFontColor({0xFFFFFFFFu, 0xFFFFFFFFu});
  SetMargin(2);
  SetTabStop(true);
  FButtonDown.SetButtonType(TUpDownType::udDown);
  FButtonUp.SetButtonType(TUpDownType::udUp);
  // All three parts start disabled; RecomputeContent and SetPosition enable them once there is
  // content to scroll. The callbacks capture this, and the parts are members of the list box, so
  // they share its lifetime.
  for (TUpDownButton* part : {&FButtonDown, &FButtonSlider, &FButtonUp}) {
    part->SetIsEnabled(false);
    part->OnImageChange = [this] { UpdatePartTextures(); };
  }
  SelectColor.SetFontColor(0xFFFFD040u, 0xFFFF8020u);
  ControlState &= static_cast<std::uint8_t>(~csCreating);
}

void TCustomAListBox::UpdatePartTextures() {
  for (TUpDownButton* part : {&FButtonDown, &FButtonSlider, &FButtonUp}) UpdateTextures(AEngine(), *part);
}

void TCustomAListBox::SetAEngine(TCustomEngine* AEngine) {
  TWControl::SetAEngine(AEngine);
  UpdatePartTextures();
}

std::int32_t TCustomAListBox::ViewHeight() const { return Height() - 2 * BorderWidth() - 2 * Margin(); }

void TCustomAListBox::SetItemIndex(std::int32_t Value) {
  const auto count = static_cast<std::int32_t>(FStrings.size());
  // Out-of-range values are not clamped but reset to -1, meaning no selection. With three lines, 3
  // and -2 both give -1, and any value gives -1 on an empty list.
  FIndex = count > 0 && Value >= -1 && Value < count ? Value : -1;
}

void TCustomAListBox::SetLineHeight(std::int32_t Value) {
  // The height is at least 2 pixels, so the % and / by FLineHeight in this file never divide by
  // zero.
  FLineHeight = std::max(2, Value);
  RecomputeContent();
}

void TCustomAListBox::SetLines(std::vector<std::string> Value) {
  // Replacing the lines leaves FIndex and FVirtualPosition as they were.
  FStrings = std::move(Value);
  RecomputeContent();
}

// The content height is the number of lines times the line height, plus the remainder of the view
// over the line height. A view of 114 with ten 18-pixel lines gives 180 + 6 = 186. The thumb
// height scales the track (the view less the two 16-pixel buttons) by view over content: (114 -
// 32) / 186 * 114 = 50.26, which RoundEven turns into 50.
void TCustomAListBox::RecomputeContent() {
  const std::int32_t V = ViewHeight();
  std::int32_t h = static_cast<std::int32_t>(FStrings.size()) * FLineHeight;
  if (h > 0) h += V % FLineHeight;
  FVirtualHeight = h;
  // With no lines the thumb height keeps its previous value and is then raised to at least 6. The
  // thumb is disabled in that case anyway, because the content is not taller than the view.
  if (h > 0) FBSliderHeight = RoundEven(static_cast<double>(V - 32) / h * V);
  FBSliderHeight = std::max(6, FBSliderHeight);
  // Only the down button and the thumb depend on the content here; SetPosition sets the up button.
  FButtonDown.SetIsEnabled(V < FVirtualPosition + FVirtualHeight);
  FButtonSlider.SetIsEnabled(V < FVirtualHeight);
}

// Moves the content to offset P and derives the thumb offset from it. P is 0 at the top and
// negative when scrolled down, and FBSliderPos follows with the same sign, which is why ThumbArea
// subtracts it to move the thumb down. With V 114, content 186 and P -72, the scale is 82 / 186
// and the thumb offset is -32. P is not clamped here.
void TCustomAListBox::SetPosition(std::int32_t P) {
  const std::int32_t V = ViewHeight();
  FVirtualPosition = P;
  if (FVirtualHeight > 0) {
    const double scale = static_cast<double>(V - 32) / FVirtualHeight;
    FBSliderPos = RoundEven(scale * P);
    const std::int32_t d = RoundEven(scale * V);
    // When the minimum height of 6 has made the thumb taller than its proportional size d, the
    // thumb has less track to travel. The offset is then scaled over V + d - FBSliderHeight - 32
    // instead. With d 50 and a thumb of 50 this branch is skipped.
    if (FBSliderHeight > d)
      FBSliderPos = RoundEven(static_cast<double>(V + d - FBSliderHeight - 32) / FVirtualHeight * P);
  }
  // Up is enabled whenever content is scrolled off the top, and down whenever some content is
  // hidden below the view.
  FButtonUp.SetIsEnabled(P < 0);
  FButtonDown.SetIsEnabled(V < P + FVirtualHeight);
}

// Keeps P at or below 0, then no higher up than the point where the content's end meets the view's
// bottom. The second limit is applied last.
void TCustomAListBox::SetClampedPosition(std::int32_t P) {
  if (P > 0) P = 0;
  if (P + FVirtualHeight < ViewHeight()) P = ViewHeight() - FVirtualHeight;
  SetPosition(P);
}

// Scrolls the least needed to show line Index. A line above the view becomes the top line. A line
// whose bottom falls below the view becomes the bottom line, with the view's spare V % FLineHeight
// pixels left under it. With V 114, lines of 18 and Index 7, the offset becomes 114 - 126 - 18 - 6
// = -36, so the line spans 90 to 108 of the 114-pixel view.
void TCustomAListBox::MakeVisible(std::int32_t Index) {
  const int y = ClientTop(), b = BorderWidth(), m = Margin();
  const std::int32_t V = ViewHeight();
  if (y + b + m + FVirtualPosition + FLineHeight * Index < y + b + m) SetPosition(-(FLineHeight * Index));
  // top is computed again after the first step, so a line just moved to the top is checked against
  // the bottom in its new place.
  const std::int32_t top = y + b + m + FVirtualPosition + FLineHeight * Index;
  if (y + Height() - b - m < top + FLineHeight) SetPosition(V - FLineHeight * Index - FLineHeight - V % FLineHeight);
}

// The up button is a ScrollWidth by 16 cell at the top right, inside the border and the margin.
TCustomAListBox::Area TCustomAListBox::UpArea() const {
  const int x = ClientLeft(), y = ClientTop(), b = BorderWidth(), m = Margin();
  const int s1 = x + Width() - b - m;
  return {s1 - ScrollWidth, y + b + m, s1, y + b + m + 16};
}

// The down button is the same cell at the bottom right.
TCustomAListBox::Area TCustomAListBox::DownArea() const {
  const int x = ClientLeft(), y = ClientTop(), b = BorderWidth(), m = Margin();
  const int s1 = x + Width() - b - m;
  return {s1 - ScrollWidth, y + Height() - b - m - 16, s1, y + Height() - b - m};
}

// The thumb starts just below the up button and moves down as FBSliderPos grows more negative.
TCustomAListBox::Area TCustomAListBox::ThumbArea() const {
  const int x = ClientLeft(), y = ClientTop(), b = BorderWidth(), m = Margin();
  const int s1 = x + Width() - b - m;
  const int top = y + b + m + 16 - FBSliderPos;
  return {s1 - ScrollWidth, top, s1, top + FBSliderHeight};
}

// The lines' area is the inner box less the scroll column on the right.
TCustomAListBox::Area TCustomAListBox::TextArea() const {
  const int x = ClientLeft(), y = ClientTop(), b = BorderWidth(), m = Margin();
  return {x + b + m, y + b + m, x + Width() - b - m - ScrollWidth, y + Height() - b - m};
}

// Up or Down with no selection selects the first line, and on an empty list neither key does
// anything. Home, End and the paging keys move the view but not the selection.
void TCustomAListBox::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  const auto count = static_cast<std::int32_t>(FStrings.size());
  const std::int32_t V = ViewHeight();
  switch (Key) {
    case vk::Up:
      if (count > 0 && FIndex > 0) {
        SetItemIndex(FIndex - 1);
        MakeVisible(FIndex);
      } else if (count > 0 && FIndex == -1) {
        SetItemIndex(0);
        MakeVisible(0);
      }
      break;
    case vk::Down:
      if (FIndex < count - 1) {
        SetItemIndex(FIndex + 1);
        MakeVisible(FIndex);
      }
      break;
    case vk::Home: SetPosition(0); break;
    case vk::End:
      // Skipped when all lines fit, so End never makes the offset positive.
      if (!LinesFit()) SetPosition(V - FVirtualHeight);
      break;
    case vk::Prior:
      // Pages by the view height rounded down to whole lines. With V 114 and lines of 18 the step
      // is 108, and the result never goes above 0.
      if (!LinesFit()) SetPosition(std::min(0, FVirtualPosition + V - V % FLineHeight));
      break;
    case vk::Next:
      if (!LinesFit()) {
        // A page down by the same step, stopped where the content's end meets the view's bottom.
        std::int32_t p = FVirtualPosition - V + V % FLineHeight;
        if (p + FVirtualHeight < V) p = V - FVirtualHeight;
        SetPosition(p);
      }
      break;
    default: break;
  }
  TWControl::KeyDown(Key, Shift);
}

// Parts take presses only from the left button and only while enabled, and a press that misses a
// part clears its pressed flag. A press with any button over the text area selects a line.
void TCustomAListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == TMouseButton::mbLeft) {
    FButtonUp.SetIsPressed(UpArea().Contains(X, Y) && FButtonUp.IsEnabled());
    FButtonDown.SetIsPressed(DownArea().Contains(X, Y) && FButtonDown.IsEnabled());
    FButtonSlider.SetIsPressed(ThumbArea().Contains(X, Y) && FButtonSlider.IsEnabled());
    // FAnchor holds the pointer's Y plus the thumb offset, so MouseMove can tell where the thumb
    // was before the drag.
    if (FButtonSlider.IsPressed()) FAnchor = Y + FBSliderPos;
  }
  if (TextArea().Contains(X, Y) && !FStrings.empty()) {
    const std::int32_t line = (Y - ClientTop() - BorderWidth() - Margin() - FVirtualPosition) / FLineHeight;
    SetItemIndex(std::min(line, static_cast<std::int32_t>(FStrings.size()) - 1));
  }
  TWControl::MouseDown(Button, Shift, X, Y);
}

void TCustomAListBox::MouseMove(TShiftState Shift, int X, int Y) {
  FButtonUp.SetIsHover(UpArea().Contains(X, Y) && FButtonUp.IsEnabled());
  FButtonDown.SetIsHover(DownArea().Contains(X, Y) && FButtonDown.IsEnabled());
  FButtonSlider.SetIsHover(ThumbArea().Contains(X, Y) && FButtonSlider.IsEnabled());
  // A view no taller than the two buttons leaves the thumb no track to move along.
  const std::int32_t track = ViewHeight() - 32;
  // The drag position is content height over track times (FAnchor - Y), that is, the starting
  // thumb offset less the distance dragged. With content 186, a track of 82 and a drag of 41
  // pixels from a thumb at 0, the result is -93, which SetClampedPosition limits to 114 - 186 =
  // -72.
  if (FButtonSlider.IsPressed() && track > 0)
    SetClampedPosition(RoundEven(static_cast<double>(FVirtualHeight) / track * (FAnchor - Y)));
  TWControl::MouseMove(Shift, X, Y);
}

void TCustomAListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == TMouseButton::mbLeft) {
    // A button acts on release, and only when the release lands on the same enabled button the
    // press did. It then scrolls one line without clamping.
    if (DownArea().Contains(X, Y) && FButtonDown.IsEnabled() && FButtonDown.IsPressed()) {
      SetPosition(FVirtualPosition - FLineHeight);
    } else if (UpArea().Contains(X, Y) && FButtonUp.IsEnabled() && FButtonUp.IsPressed()) {
      SetPosition(FVirtualPosition + FLineHeight);
    }
    // The pressed flags are cleared only after the step check above, which reads them.
    for (TUpDownButton* part : {&FButtonDown, &FButtonSlider, &FButtonUp}) part->SetIsPressed(false);
  }
  TWControl::MouseUp(Button, Shift, X, Y);
}

// Leaving the list drops the hover state and any press, which also ends a thumb drag.
void TCustomAListBox::MouseLeave() {
  for (TUpDownButton* part : {&FButtonDown, &FButtonSlider, &FButtonUp}) {
    part->SetIsHover(false);
    part->SetIsPressed(false);
  }
  TWControl::MouseLeave();
}

// The return value tells whether the list scrolled: false when nothing is hidden below the view.
bool TCustomAListBox::MouseWheelDown(TShiftState, TPointI) {
  if (!(ViewHeight() < FVirtualPosition + FVirtualHeight)) return false;
  SetClampedPosition(FVirtualPosition - FLineHeight);
  return true;
}

// False when the list is already at the top.
bool TCustomAListBox::MouseWheelUp(TShiftState, TPointI) {
  if (FVirtualPosition >= 0) return false;
  SetClampedPosition(FVirtualPosition + FLineHeight);
  return true;
}

// Draws in this order: the border, the inner image, the scroll column's background over the whole
// view height, the two buttons, the thumb, and then the selection bar clipped to the text area.
// The clip the canvas had is restored at the end.
void TCustomAListBox::Paint() {
  TGuiCanvas* canvas = Canvas();
  if (!canvas) return;
  const std::optional<gfx::RectF> saved = canvas->Clip();
  PaintBorderStrips(*this, *canvas);
  PaintInnerImage(*this, *canvas);
  const int y = ClientTop(), b = BorderWidth(), m = Margin(), H = Height();
  const Area up = UpArea(), down = DownArea(), text = TextArea();
  canvas->FillRect(Rect(up.Left, y + b + m, up.Right, y + H - b - m), gfx::SameColor4(0x20000000u), gfx::kBlendAdd);
  PaintPart(*canvas, FButtonUp, Rect(up.Left, up.Top, up.Right, up.Bottom), true);
  PaintPart(*canvas, FButtonDown, Rect(down.Left, down.Top, down.Right, down.Bottom), true);
  if (FButtonSlider.IsEnabled()) {
    // The thumb's top is held above the down button even when the offset would push it lower.
    const int top = std::min(y + b + m + 16 - FBSliderPos, y + H - b - m - FBSliderHeight - 16);
    PaintPart(*canvas, FButtonSlider, Rect(up.Left, top, up.Right, top + FBSliderHeight), false);
  }
  canvas->SetClip(Rect(text.Left, text.Top, text.Right, text.Bottom));
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(FStrings.size()); ++i) {
    const int li = y + b + m + FVirtualPosition + FLineHeight * i;
    // Lines wholly outside the text area are skipped, and only the selected line draws anything
    // here.
    if (li + FLineHeight <= text.Top || li >= text.Bottom) continue;
    if (i != FIndex) continue;
    const gfx::RectF line = Rect(text.Left, li, text.Right, li + FLineHeight);
    // The bar runs from SelectColor's top colour at its upper corners to its bottom colour at the
    // lower ones. It gets an extra translucent fill when the list is not the engine's active
    // control.
    canvas->FillRect(line, {SelectColor.Top(), SelectColor.Top(), SelectColor.Bottom(), SelectColor.Bottom()},
                     gfx::kBlendNormal);
    if (!AEngine() || AEngine()->ActiveControl() != this)
      canvas->FillRect(line, gfx::SameColor4(0x20000000u), gfx::kBlendNormal);
  }
  canvas->SetClip(saved);
}

// --- slider ------------------------------------------------------------------------------------

TCustomASlider::TCustomASlider() {
  // As with the list box, the defaults are set under csCreating. The thumb is 8 pixels wide.
  ControlState |= csCreating;
  SetBounds(0, 0, 102, 26);
  SetBorderWidth(1);
  SetBorderColor(0x80FFFFFFu);
  SetFont("tahoma10b");
  SetFontColor({0xFFFFFFFFu, 0xFFFFFFFFu});
  SetMargin(2);
  SetTabStop(true);
  FButtonSlider.SetWidth(8);
  FButtonSlider.SetIsEnabled(false);
  FButtonSlider.OnImageChange = [this] { UpdatePartTextures(); };
  ControlState &= static_cast<std::uint8_t>(~csCreating);
}

void TCustomASlider::UpdatePartTextures() { UpdateTextures(AEngine(), FButtonSlider); }

void TCustomASlider::SetAEngine(TCustomEngine* AEngine) {
  TWControl::SetAEngine(AEngine);
  UpdatePartTextures();
}

void TCustomASlider::SetMax(std::uint16_t Value) {
  // A maximum of 0 becomes 1, so ThumbOffset and the drag scale never divide by zero. Min and
  // Position are pulled down to stay within the new maximum.
  FMax = Value == 0 ? 1 : Value;
  FMin = std::min(FMin, FMax);
  FPosition = std::min(FPosition, FMax);
}

void TCustomASlider::SetMin(std::uint16_t Value) {
  // Min cannot exceed Max, and Position is raised to at least Min.
  FMin = std::min(Value, FMax);
  FPosition = std::max(FPosition, FMin);
}

void TCustomASlider::SetPosition(std::int32_t Value) {
  // The int32 argument is clamped before it is narrowed to 16 bits, so -5 gives Min and 70000
  // gives Max.
  FPosition = static_cast<std::uint16_t>(std::clamp<std::int32_t>(Value, FMin, FMax));
}

std::int32_t TCustomASlider::TrackLength() const {
  // This is the distance the thumb's left edge can travel. With Width 102, border 1, margin 2 and
  // an 8-pixel thumb it is 102 - 2 - 4 - 8 = 88.
  return Width() - 2 * BorderWidth() - 2 * Margin() - FButtonSlider.Width();
}

std::int32_t TCustomASlider::ThumbOffset() const {
  // The offset is Position as a share of Max, times the track length: Position 50 of 100 on a
  // track of 88 puts the thumb 44 pixels in. Min is not subtracted, so the offset is measured from
  // 0.
  return RoundEven(static_cast<double>(TrackLength()) * FPosition / FMax);
}

bool TCustomASlider::OnThumb(int X, int Y) const {
  const int x = ClientLeft(), y = ClientTop(), b = BorderWidth(), m = Margin();
  const int left = x + b + m + ThumbOffset();
  return X >= left && X < left + FButtonSlider.Width() && Y >= y + b + m && Y < y + Height() - b - m;
}

void TCustomASlider::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  // Keys move the position by a twentieth of Max, which is 5 for the default 100. With Max under
  // 20 the step is 0, and only Home and End move the thumb.
  const std::int32_t step = FMax / 20;
  if (Key == vk::Right) SetPosition(FPosition + step);
  if (Key == vk::Left) SetPosition(std::max(0, FPosition - step));
  if (Key == vk::Home) SetPosition(FMin);
  if (Key == vk::End) SetPosition(FMax);
  TWControl::KeyDown(Key, Shift);
}

// A press on the thumb starts a drag. A press elsewhere in the inner band jumps to 0, a quarter,
// half, three quarters or Max, by zones r = Width / 8 wide. With Width 102, border 1 and margin 2,
// r is 12 and the zones start 0, 15, 39, 60 and 84 pixels in; from 96 to the edge nothing changes.
// Any mouse button does this.
void TCustomASlider::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const int x = ClientLeft(), y = ClientTop(), b = BorderWidth(), m = Margin();
  if (OnThumb(X, Y)) {
    FButtonSlider.SetIsPressed(true);
    // FAnchor is the pointer's X less the thumb offset, so a drag keeps the grabbed point under
    // the pointer.
    FAnchor = X - ThumbOffset();
  } else {
    FButtonSlider.SetIsPressed(false);
    if (Y >= y + b + m && Y < y + Height() - b - m) {
      const int r = Width() / 8;
      if (X >= x && X < x + b + m + r) {
        SetPosition(0);
      } else if (X >= x + b + m + r && X < x + b + m + 3 * r) {
        SetPosition(FMax / 4);
      } else if (X >= x + b + m + 3 * r && X < x + 5 * r) {
        SetPosition(FMax / 2);
      } else if (X >= x + 5 * r && X < x + 7 * r) {
        // The division comes first: Max 10 gives 10 / 4 * 3 = 6.
        SetPosition(FMax / 4 * 3);
      } else if (X >= x + 7 * r && X < x + 8 * r) {
        SetPosition(FMax);
      }
    }
  }
  TWControl::MouseDown(Button, Shift, X, Y);
}

void TCustomASlider::MouseMove(TShiftState Shift, int X, int Y) {
  FButtonSlider.SetIsHover(OnThumb(X, Y));
  // A slider too narrow for its thumb has no track to drag along.
  const std::int32_t track = TrackLength();
  // The position is Max over the track times the distance from FAnchor, and SetPosition raises any
  // value below Min.
  if (FButtonSlider.IsPressed() && track > 0)
    SetPosition(std::max(0, RoundEven(static_cast<double>(FMax) / track * (X - FAnchor))));
  TWControl::MouseMove(Shift, X, Y);
}

void TCustomASlider::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The release of any button ends a drag.
  FButtonSlider.SetIsPressed(false);
  TWControl::MouseUp(Button, Shift, X, Y);
}

void TCustomASlider::MouseLeave() {
  FButtonSlider.SetIsHover(false);
  FButtonSlider.SetIsPressed(false);
  TWControl::MouseLeave();
}

bool TCustomASlider::MouseWheelDown(TShiftState, TPointI) {
  // Wheel turns always report handled, even at Min or Max.
  SetPosition(FPosition + FMax / 20);
  return true;
}

bool TCustomASlider::MouseWheelUp(TShiftState, TPointI) {
  SetPosition(std::max(0, FPosition - FMax / 20));
  return true;
}

// Draws the border, then the inner image. When there is no image and the slider is not
// transparent, it draws a flat fill instead, plus a thin groove between the thumb's centre
// positions at either end. The thumb is its part's texture, stretched, when there is one.
// Otherwise it is the part's normal fill, replaced by a flat colour when pressed or hovered, with
// a light frame.
void TCustomASlider::Paint() {
  TGuiCanvas* canvas = Canvas();
  if (!canvas) return;
  const int x = ClientLeft(), y = ClientTop(), b = BorderWidth(), m = Margin(), W = Width(), H = Height();
  const int tw = FButtonSlider.Width();
  PaintBorderStrips(*this, *canvas);
  if (AImage()) {
    PaintInnerImage(*this, *canvas);
  } else if (!FTransparent) {
    canvas->FillRect(Rect(x + b, y + b, x + W - b, y + H - b), gfx::SameColor4(0xFF00FF00u), gfx::kBlendNormal);
    canvas->FrameRect(Rect(x + b + m + tw / 2, y + H / 2 - 1, x + W - b - m - tw / 2, y + H / 2 + 1), 0x20000000u,
                      gfx::kBlendNormal);
  }
  const int left = x + b + m + ThumbOffset();
  const gfx::RectF thumb = Rect(left, y + b + m, left + tw, y + H - b - m);
  if (const TTexture texture = FButtonSlider.AImage()) {
    canvas->DrawStretchRegion(texture, {0, 0, canvas->TextureWidth(texture), canvas->TextureHeight(texture)}, thumb,
                              gfx::kWhite4, gfx::kBlendNormal);
    // A textured thumb gets no fill or frame.
    return;
  }
  gfx::Color4 fill = FButtonSlider.Color().Corners();
  if (FButtonSlider.IsPressed()) {
    fill = gfx::SameColor4(0xFFFF0000u);
  } else if (FButtonSlider.IsHover()) {
    fill = gfx::SameColor4(0xFFFFFFFFu);
  }
  canvas->FillRect(thumb, fill, gfx::kBlendNormal);
  canvas->FrameRect(thumb, 0x60FFFFFFu, gfx::kBlendNormal);
}
