#pragma once
// Shared types of the in-game control toolkit: mouse buttons and the shift set, key codes, the
// colour objects, the event handler types, the host window the engine takes its input from, and
// the drawing surface every control paints on.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/GameCanvas.h"
#include "platform/gfx/TextRenderer.h"
#include "platform/gfx/Types.h"

class TAControl;

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// The keys and buttons held while an input event happens.
enum TShiftFlag : std::uint8_t {
  ssShift = 1 << 0,
  ssAlt = 1 << 1,
  ssCtrl = 1 << 2,
  ssLeft = 1 << 3,
  ssRight = 1 << 4,
  ssMiddle = 1 << 5,
  ssDouble = 1 << 6,
};
using TShiftState = std::uint8_t;

// Key codes of key-down and key-up events (the desktop's virtual key numbers).
namespace vk {
inline constexpr std::uint16_t Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27,
                               Space = 32, Prior = 33, Next = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39,
                               Down = 40, Delete = 46;
}  // namespace vk

// Characters of key-press events for the clipboard shortcuts.
inline constexpr char32_t kCharCopy = 3, kCharPaste = 22, kCharCut = 24;

struct TPointI {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(TPointI, TPointI) = default;
};

// A text colour pair: top and bottom of the glyphs.
struct TColorPair {
  gfx::Color First = 0;
  gfx::Color Second = 0;
};

class TFontColor {
public:
  gfx::Color Top() const { return fa; }
  gfx::Color Bottom() const { return fb; }
  void SetTop(gfx::Color Value) { fa = Value; }
  void SetBottom(gfx::Color Value) { fb = Value; }
  void SetFontColor(gfx::Color A, gfx::Color B) {
    fa = A;
    fb = B;
  }

private:
  gfx::Color fa = 0xFFFFFFFFu;
  gfx::Color fb = 0xFFFFFFFFu;
};

// Four corner colours: a fill blends between them.
class TFillColor {
public:
  gfx::Color TopLeft() const { return fa; }
  gfx::Color TopRight() const { return fb; }
  gfx::Color BottomRight() const { return fc; }
  gfx::Color BottomLeft() const { return fd; }
  void SetFillColor(gfx::Color A, gfx::Color B, gfx::Color C, gfx::Color D) {
    fa = A;
    fb = B;
    fc = C;
    fd = D;
  }
  gfx::Color4 Corners() const { return {fa, fb, fc, fd}; }

private:
  gfx::Color fa = 0xFFFFFFFFu;
  gfx::Color fb = 0xFFFFFFFFu;
  gfx::Color fc = 0xFFFFFFFFu;
  gfx::Color fd = 0xFFFFFFFFu;
};

// Event handlers of controls.
using TANotifyEvent = std::function<void(TAControl* Sender)>;
using TAMouseEvent = std::function<void(TAControl* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TAMouseMoveEvent = std::function<void(TAControl* Sender, TShiftState Shift, int X, int Y)>;
using TAKeyEvent = std::function<void(TAControl* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TAControl* Sender, char32_t& Key)>;
using TMouseWheelEvent =
    std::function<void(TAControl* Sender, TShiftState Shift, int WheelDelta, TPointI MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent =
    std::function<void(TAControl* Sender, TShiftState Shift, TPointI MousePos, bool& Handled)>;

// The thirteen assignable input events of a host window. Positions are the window's client pixels.
struct THostEvents {
  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  std::function<void(std::uint16_t& Key, TShiftState Shift)> OnKeyDown;
  std::function<void(char32_t& Key)> OnKeyPress;
  std::function<void(std::uint16_t& Key, TShiftState Shift)> OnKeyUp;
  std::function<void(TMouseButton Button, TShiftState Shift, int X, int Y)> OnMouseDown;
  std::function<void(TMouseButton Button, TShiftState Shift, int X, int Y)> OnMouseUp;
  std::function<void(TShiftState Shift, int X, int Y)> OnMouseMove;
  std::function<void()> OnMouseEnter;
  std::function<void()> OnMouseLeave;
  std::function<void(TShiftState Shift, int WheelDelta, TPointI MousePos, bool& Handled)> OnMouseWheel;
  std::function<void(TShiftState Shift, TPointI MousePos, bool& Handled)> OnMouseWheelDown;
  std::function<void(TShiftState Shift, TPointI MousePos, bool& Handled)> OnMouseWheelUp;
};

enum class TCursorShape : std::uint8_t { Hidden, TextBeam };

// The desktop window whose input the engine takes over.
class TEngineHost {
public:
  virtual ~TEngineHost() = default;
  THostEvents Events;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  // The mouse position in client pixels, as it is now.
  virtual TPointI CursorClientPos() const = 0;
  virtual void SetCursorShape(TCursorShape Shape) = 0;
  virtual std::string ClipboardText() const = 0;
  virtual void SetClipboardText(const std::string& Text) = 0;

  // How a host window raises its events. A left-button release inside the client area raises
  // OnClick just before OnMouseUp.
  void RaiseMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // OnMouseWheel first; when no handler marks it handled, OnMouseWheelDown or OnMouseWheelUp for each
  // full 120 units gathered (a negative delta turns toward the user: down).
  void RaiseMouseWheel(TShiftState Shift, int WheelDelta, TPointI MousePos);
  // A double click raises OnDblClick, then OnMouseDown with ssDouble.
  void RaiseDoubleClick(TShiftState Shift, int X, int Y);

private:
  int FWheelAccumulator = 0;
};

// The surface controls paint on: textures, fills, lines, the clip rectangle and text in the shared
// font. The program's implementation draws through GameCanvas and GameTextRenderer; tests record.
class TGuiCanvas {
public:
  virtual ~TGuiCanvas() = default;
  virtual void Draw(TTexture Texture, float X, float Y, gfx::BlendCode Blend) = 0;
  virtual void DrawScale(TTexture Texture, float X, float Y, float ScaleX, float ScaleY, gfx::BlendCode Blend) = 0;
  // The source rectangle of the texture (pixels) stretched over Dest with corner colours.
  virtual void DrawStretchRegion(TTexture Texture, const gfx::RectI& Source, const gfx::RectF& Dest,
                                 const gfx::Color4& Colors, gfx::BlendCode Blend) = 0;
  virtual void FillRect(const gfx::RectF& Rect, const gfx::Color4& Colors, gfx::BlendCode Blend) = 0;
  virtual void FrameRect(const gfx::RectF& Rect, gfx::Color Color, gfx::BlendCode Blend) = 0;
  virtual void Line(gfx::PointF From, gfx::PointF To, gfx::Color FromColor, gfx::Color ToColor) = 0;
  virtual void FillQuad(const gfx::Quad& Corners, gfx::Color Color, gfx::BlendCode Blend) = 0;
  virtual std::optional<gfx::RectF> Clip() const = 0;
  virtual void SetClip(std::optional<gfx::RectF> Clip) = 0;
  // Blending and clipping back to their defaults.
  virtual void ResetState() = 0;
  virtual int TextureWidth(TTexture Texture) const = 0;
  virtual int TextureHeight(TTexture Texture) const = 0;

  virtual void SetFont(const std::string& Family, float Size, int WeightStep, float RenderingFactor) = 0;
  // Advance width of the UTF-8 text in the current font.
  virtual float TextWidth(const std::string& Text) = 0;
  virtual void DrawText(const std::string& Text, float X, float Y, gfx::ColorPair Colors, float Opacity) = 0;
};

// TGuiCanvas over GameCanvas and GameTextRenderer (each call reads them, so either may be absent).
class TGameGuiCanvas : public TGuiCanvas {
public:
  void Draw(TTexture Texture, float X, float Y, gfx::BlendCode Blend) override;
  void DrawScale(TTexture Texture, float X, float Y, float ScaleX, float ScaleY, gfx::BlendCode Blend) override;
  void DrawStretchRegion(TTexture Texture, const gfx::RectI& Source, const gfx::RectF& Dest, const gfx::Color4& Colors,
                         gfx::BlendCode Blend) override;
  void FillRect(const gfx::RectF& Rect, const gfx::Color4& Colors, gfx::BlendCode Blend) override;
  void FrameRect(const gfx::RectF& Rect, gfx::Color Color, gfx::BlendCode Blend) override;
  void Line(gfx::PointF From, gfx::PointF To, gfx::Color FromColor, gfx::Color ToColor) override;
  void FillQuad(const gfx::Quad& Corners, gfx::Color Color, gfx::BlendCode Blend) override;
  std::optional<gfx::RectF> Clip() const override;
  void SetClip(std::optional<gfx::RectF> Clip) override;
  void ResetState() override;
  int TextureWidth(TTexture Texture) const override;
  int TextureHeight(TTexture Texture) const override;
  void SetFont(const std::string& Family, float Size, int WeightStep, float RenderingFactor) override;
  float TextWidth(const std::string& Text) override;
  void DrawText(const std::string& Text, float X, float Y, gfx::ColorPair Colors, float Opacity) override;
};

// The program's drawing surface over GameCanvas and GameTextRenderer.
TGuiCanvas& GameGuiCanvas();

// Round half to even, as every control's geometry rounds.
std::int32_t RoundEven(double Value);
// UTF-8 text to code points and back (invalid bytes become U+FFFD).
std::u32string ToChars(const std::string& Text);
std::string FromChars(const std::u32string& Text);
