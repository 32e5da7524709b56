#pragma once
// Buttons, images and labels: the plain controls every game-style window is made of. A button shows
// one of four skin images by its state and reports clicks; an image shows one skin image, scaled;
// a label draws one line of text in the shared font. Images and labels also drag their window.
#include "gui/AControls.h"

// Sets the shared text font of in-game labels and edit boxes on Canvas: "Tahoma" 10 for Korean
// data, else "Arial" 11, the thinnest weight, rendering factor 1.0.
void SetGuiTextFont(TGuiCanvas& Canvas);

class TCustomAButton : public TAControl {
public:
  TCustomAButton();
  const char* KindName() const override { return "Button"; }

  // The texture for the state: disabled over pressed over hover over normal.
  TTexture AImage() const override;
  bool IsHover() const { return FHover; }
  bool IsPressed() const { return FPressed; }

  TXQIMGEntry* ImageHover() const { return FImageHover; }
  TXQIMGEntry* ImagePressed() const { return FImagePressed; }
  TXQIMGEntry* ImageDisabled() const { return FImageDisabled; }
  virtual void SetImageHover(TXQIMGEntry* Value);
  virtual void SetImagePressed(TXQIMGEntry* Value);
  virtual void SetImageDisabled(TXQIMGEntry* Value);
  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value) { FTransparent = Value; }
  const TFillColor& ColorHover() const { return FColorHover; }
  const TFillColor& ColorPressed() const { return FColorPressed; }
  const TFontColor& FontColorHover() const { return FFontColorHover; }
  const TFontColor& FontColorPressed() const { return FFontColorPressed; }
  virtual void SetColorHover(const TFillColor& Value) { FColorHover = Value; }
  virtual void SetColorPressed(const TFillColor& Value) { FColorPressed = Value; }
  virtual void SetFontColorHover(const TFontColor& Value) { FFontColorHover = Value; }
  virtual void SetFontColorPressed(const TFontColor& Value) { FFontColorPressed = Value; }

  void MouseEnter() override;
  void MouseLeave() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Paint() override;

protected:
  void Created() override { SetText(Name()); }

private:
  TTexture Cached(TXQIMGEntry* Entry, bool& Found) const;

  TTexture FAImageHover, FAImagePressed, FAImageDisabled;
  TFillColor FColorHover, FColorPressed;
  TFontColor FFontColorHover, FFontColorPressed;
  bool FHover = false;
  TXQIMGEntry* FImageHover = nullptr;
  TXQIMGEntry* FImagePressed = nullptr;
  TXQIMGEntry* FImageDisabled = nullptr;
  bool FPressed = false;
  bool FTransparent = false;
};

class TAButton : public TCustomAButton {};

class TCustomAImage : public TAControl {
public:
  TCustomAImage();
  const char* KindName() const override { return "Image"; }

  float ScaleX = 1.0f;
  float ScaleY = 1.0f;
  std::string ID;
  bool CanMoveHandle() const { return FCanMoveHandle; }
  virtual void SetCanMoveHandle(bool Value) { FCanMoveHandle = Value; }
  const std::string& FocusControl() const { return FFocusControl; }
  virtual void SetFocusControl(const std::string& Value) { FFocusControl = Value; }

  void Click() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Paint() override;
  // Inside its Width and Height, and only inside its window: a picture wider than the window it
  // is shrunk into must not cover the windows beside it.
  bool HitsAt(std::int32_t DX, std::int32_t DY) const override;

private:
  bool FCanMoveHandle = true;
  std::string FFocusControl;
};

class TAImage : public TCustomAImage {};

class TCustomALabel : public TAControl {
public:
  TCustomALabel();
  const char* KindName() const override { return "Label"; }

  bool CanMoveHandle() const { return FCanMoveHandle; }
  virtual void SetCanMoveHandle(bool Value) { FCanMoveHandle = Value; }
  const std::string& FocusControl() const { return FFocusControl; }
  virtual void SetFocusControl(const std::string& Value) { FFocusControl = Value; }
  bool ParagraphLine() const { return FPLine; }
  void SetParagraphLine(bool Value) { FPLine = Value; }
  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value) { FTransparent = Value; }
  // The label's own text colours (fully transparent until set).
  TColorPair LabelFontColor() const { return FFontColor; }
  void SetLabelFontColor(TColorPair Value) { FFontColor = Value; }

  void Click() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Paint() override;

protected:
  void Created() override;

private:
  bool FCanMoveHandle = true;
  std::string FFocusControl;
  bool FPLine = false;
  bool FTransparent = true;
  TColorPair FFontColor{0, 0};
};

class TALabel : public TCustomALabel {};

// Focuses the container named FocusName inside Control's window, when there is one.
void FocusNamedControl(const TAControl& Control, const std::string& FocusName);
