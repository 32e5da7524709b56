/*
 * Declares the list box and slider controls and the TUpDownButton parts they own by value. A part
 * holds its colours, its image entries and the textures cached for them. Its image, hover and
 * pressed setters fire OnImageChange, which each owning control points at a refresh that looks the
 * textures up through its engine. The list box keeps its scroll state in pixels: the content
 * height, an offset that is 0 at the top and negative when scrolled, and the thumb's size and
 * offset derived from both, which its private helpers keep in step. The slider keeps a 16-bit Min,
 * Max and Position, and each call computes the thumb's place from Position and the track length.
 */
#pragma once
// A list box (lines with a selected line and a vertical scroll bar: up button, down button,
// draggable thumb) and a horizontal slider (a 16-bit position between a minimum and a maximum with a
// draggable thumb). Their moving parts are TUpDownButtons.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/AControls.h"

// The role of a part; parts start as udNone, and the list box makes its two buttons udUp and
// udDown.
enum class TUpDownType : std::uint8_t { udUp, udDown, udNone };

// A part of a control, not a control itself: it has no position of its own, and its owner
// hit-tests it and paints it.
class TUpDownButton {
public:
  TUpDownButton();

  const TFillColor& Color() const { return FColor; }
  const TFillColor& ColorHover() const { return FColorHover; }
  const TFillColor& ColorPressed() const { return FColorPressed; }
  void SetColor(const TFillColor& Value) { FColor = Value; }
  void SetColorHover(const TFillColor& Value) { FColorHover = Value; }
  void SetColorPressed(const TFillColor& Value) { FColorPressed = Value; }
  bool IsEnabled() const { return FEnabled; }
  void SetIsEnabled(bool Value) { FEnabled = Value; }
  bool IsHover() const { return FHover; }
  void SetIsHover(bool Value);
  bool IsPressed() const { return FPressed; }
  void SetIsPressed(bool Value);
  gfx::Color IconColor() const { return FIconColor; }
  void SetIconColor(gfx::Color Value) { FIconColor = Value; }
  TXQIMGEntry* Image() const { return FImage; }
  TXQIMGEntry* ImageHover() const { return FImageHover; }
  TXQIMGEntry* ImagePressed() const { return FImagePressed; }
  void SetImage(TXQIMGEntry* Value);
  void SetImageHover(TXQIMGEntry* Value);
  void SetImagePressed(TXQIMGEntry* Value);
  TUpDownType ButtonType() const { return FType; }
  void SetButtonType(TUpDownType Value) { FType = Value; }
  std::uint16_t Width() const { return FWidth; }
  void SetWidth(std::uint16_t Value) { FWidth = Value; }

  // The pressed texture when pressed, else the hover texture when hovered, else the normal one.
  TTexture AImage() const;
  // The fill for the state: pressed, else hover, else normal.
  const TFillColor& StateFill() const;

  // Called after each image, hover or pressed change. The owners point it at their texture
  // refresh.
  std::function<void()> OnImageChange;
  // Textures looked up for the three image entries. UpdateTextures writes them directly, and
  // AImage chooses between them.
  TTexture FAImage, FAImageHover, FAImagePressed;

private:
  void Changed() {
    if (OnImageChange) OnImageChange();
  }

  TFillColor FColor, FColorHover, FColorPressed;
  bool FEnabled = true;
  bool FHover = false;
  gfx::Color FIconColor = 0xFFB6DAF0u;
  TXQIMGEntry* FImage = nullptr;
  TXQIMGEntry* FImageHover = nullptr;
  TXQIMGEntry* FImagePressed = nullptr;
  bool FPressed = false;
  TUpDownType FType = TUpDownType::udNone;
  // Used as the slider thumb's width. The list box sizes its parts by ScrollWidth and 16-pixel
  // button heights instead.
  std::uint16_t FWidth = 16;
};

// Border strips and the inner image of the list box, slider, check box, progress bar and drop panel.
void PaintBorderStrips(const TAControl& Control, TGuiCanvas& Canvas);
void PaintInnerImage(const TAControl& Control, TGuiCanvas& Canvas);

class TCustomAListBox : public TWControl {
public:
  TCustomAListBox();
  const char* KindName() const override { return "ListBox"; }

  TUpDownButton& ButtonDown() { return FButtonDown; }
  TUpDownButton& ButtonSlider() { return FButtonSlider; }
  TUpDownButton& ButtonUp() { return FButtonUp; }
  std::int32_t ItemIndex() const { return FIndex; }
  void SetItemIndex(std::int32_t Value);
  std::int32_t LineHeight() const { return FLineHeight; }
  void SetLineHeight(std::int32_t Value);
  const std::vector<std::string>& Lines() const { return FStrings; }
  void SetLines(std::vector<std::string> Value);
  // Width of the scroll column on the right, shared by both buttons and the thumb.
  std::int32_t ScrollWidth = 16;
  // Its top and bottom colours form the selection bar's vertical gradient.
  TFontColor SelectColor;
  TFontColor SelectFontColor;

  std::int32_t VirtualHeight() const { return FVirtualHeight; }
  std::int32_t VirtualPosition() const { return FVirtualPosition; }
  // Zero or negative while scrolled; the thumb is drawn 16 - SliderPos pixels below the view's
  // top.
  std::int32_t SliderPos() const { return FBSliderPos; }
  std::int32_t SliderHeight() const { return FBSliderHeight; }
  // The view height: Height less borders and margins.
  std::int32_t ViewHeight() const;

  void SetAEngine(TCustomEngine* AEngine) override;
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseLeave() override;
  bool MouseWheelDown(TShiftState Shift, TPointI MousePos) override;
  bool MouseWheelUp(TShiftState Shift, TPointI MousePos) override;
  void Paint() override;

private:
  // Half-open rectangle: Left and Top are inside it, Right and Bottom are not.
  struct Area {
    int Left, Top, Right, Bottom;
    bool Contains(int X, int Y) const { return X >= Left && X < Right && Y >= Top && Y < Bottom; }
  };
  Area UpArea() const;
  Area DownArea() const;
  Area ThumbArea() const;
  Area TextArea() const;
  void RecomputeContent();
  void SetPosition(std::int32_t P);
  void SetClampedPosition(std::int32_t P);
  void MakeVisible(std::int32_t Index);
  void UpdatePartTextures();
  // True when the content is no taller than the view, which makes End and the paging keys do
  // nothing.
  bool LinesFit() const { return !(ViewHeight() < FVirtualHeight); }

  TUpDownButton FButtonDown, FButtonSlider, FButtonUp;
  std::int32_t FBSliderPos = 0;
  std::int32_t FBSliderHeight = 0;
  // -1 means no line is selected.
  std::int32_t FIndex = -1;
  std::int32_t FLineHeight = 18;
  std::vector<std::string> FStrings;
  std::int32_t FVirtualHeight = 0;
  // Pixel offset of the content; 0 shows the first line at the top.
  std::int32_t FVirtualPosition = 0;
  // Set when the thumb is pressed and read while it is dragged.
  std::int32_t FAnchor = 0;
};

class TAListBox : public TCustomAListBox {};

class TCustomASlider : public TWControl {
public:
  TCustomASlider();
  const char* KindName() const override { return "Slider"; }

  std::uint16_t Max() const { return FMax; }
  std::uint16_t Min() const { return FMin; }
  std::uint16_t Position() const { return FPosition; }
  void SetMax(std::uint16_t Value);
  void SetMin(std::uint16_t Value);
  // Kept within Min and Max.
  void SetPosition(std::int32_t Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }
  TUpDownButton& ButtonSlider() { return FButtonSlider; }

  // Track length and thumb offset.
  std::int32_t TrackLength() const;
  std::int32_t ThumbOffset() const;

  void SetAEngine(TCustomEngine* AEngine) override;
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseLeave() override;
  bool MouseWheelDown(TShiftState Shift, TPointI MousePos) override;
  bool MouseWheelUp(TShiftState Shift, TPointI MousePos) override;
  void Paint() override;

private:
  bool OnThumb(int X, int Y) const;
  void UpdatePartTextures();

  // Never 0: the default is 100 and SetMax turns 0 into 1, since ThumbOffset divides by it.
  std::uint16_t FMax = 100;
  std::uint16_t FMin = 0;
  std::uint16_t FPosition = 0;
  TUpDownButton FButtonSlider;
  bool FTransparent = false;
  // The pointer's X less the thumb offset at the press.
  std::int32_t FAnchor = 0;
};

class TASlider : public TCustomASlider {};
