#pragma once
// A recording canvas with a fixed text metric (every character 7 pixels wide), a host window whose
// client size, mouse point, cursor shape and clipboard the test sets, and an engine fixture.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Global.h"
#include "gui/ControlEngine.h"

namespace guitest {

struct TDrawCall {
  std::string Kind;  // "draw", "scale", "stretch", "fill", "frame", "line", "quad", "text", "clip"
  TTexture Texture;
  gfx::RectF Rect;  // position (and size where the call has one)
  gfx::Color4 Colors{};
  std::string Text;
  gfx::BlendCode Blend = 0;
};

class TRecordingCanvas : public TGuiCanvas {
public:
  static constexpr float kCharWidth = 7.0f;
  std::vector<TDrawCall> Calls;
  std::map<std::uint32_t, std::pair<int, int>> TextureSizes;
  std::optional<gfx::RectF> CurrentClip;
  std::string Family;
  float Size = 0;

  std::vector<TDrawCall> Of(const std::string& Kind) const;

  void Draw(TTexture T, float X, float Y, gfx::BlendCode B) override {
    Calls.push_back({"draw", T, {X, Y, 0, 0}, {}, "", B});
  }
  void DrawScale(TTexture T, float X, float Y, float SX, float SY, gfx::BlendCode B) override;
  void DrawStretchRegion(TTexture T, const gfx::RectI&, const gfx::RectF& D, const gfx::Color4& C,
                         gfx::BlendCode B) override {
    Calls.push_back({"stretch", T, D, C, "", B});
  }
  void FillRect(const gfx::RectF& R, const gfx::Color4& C, gfx::BlendCode B) override {
    Calls.push_back({"fill", {}, R, C, "", B});
  }
  void FrameRect(const gfx::RectF& R, gfx::Color C, gfx::BlendCode B) override {
    Calls.push_back({"frame", {}, R, gfx::SameColor4(C), "", B});
  }
  void Line(gfx::PointF A, gfx::PointF Bp, gfx::Color C1, gfx::Color C2) override {
    Calls.push_back({"line", {}, {A.x, A.y, Bp.x - A.x, Bp.y - A.y}, {C1, C2, C2, C1}, "", 1});
  }
  void FillQuad(const gfx::Quad& Q, gfx::Color C, gfx::BlendCode B) override {
    Calls.push_back({"quad", {}, {Q[0].x, Q[0].y, 0, 0}, gfx::SameColor4(C), "", B});
  }
  std::optional<gfx::RectF> Clip() const override { return CurrentClip; }
  void SetClip(std::optional<gfx::RectF> C) override {
    CurrentClip = C;
    Calls.push_back({"clip", {}, C.value_or(gfx::RectF{}), {}, C ? "set" : "none", 0});
  }
  void ResetState() override { CurrentClip.reset(); }
  int TextureWidth(TTexture T) const override;
  int TextureHeight(TTexture T) const override;
  void SetFont(const std::string& F, float S, int, float) override {
    Family = F;
    Size = S;
  }
  float TextWidth(const std::string& Text) override { return kCharWidth * static_cast<float>(ToChars(Text).size()); }
  void DrawText(const std::string& Text, float X, float Y, gfx::ColorPair C, float) override {
    Calls.push_back({"text", {}, {X, Y, 0, 0}, {C.top, C.top, C.bottom, C.bottom}, Text, 1});
  }
};

class TFakeHost : public TEngineHost {
public:
  int Width = 1024, Height = 768;
  TPointI Mouse;
  TCursorShape Shape = TCursorShape::Hidden;
  std::string Clipboard;
  int ClientWidth() const override { return Width; }
  int ClientHeight() const override { return Height; }
  TPointI CursorClientPos() const override { return Mouse; }
  void SetCursorShape(TCursorShape S) override { Shape = S; }
  std::string ClipboardText() const override { return Clipboard; }
  void SetClipboardText(const std::string& T) override { Clipboard = T; }

  // Input as a desktop window raises it.
  void Press(int X, int Y, TMouseButton B = TMouseButton::mbLeft, TShiftState S = ssLeft) {
    if (Events.OnMouseDown) Events.OnMouseDown(B, S, X, Y);
  }
  void Move(int X, int Y, TShiftState S = 0) {
    if (Events.OnMouseMove) Events.OnMouseMove(S, X, Y);
  }
  void Release(int X, int Y, TMouseButton B = TMouseButton::mbLeft, TShiftState S = 0) { RaiseMouseUp(B, S, X, Y); }
  void Key(std::uint16_t K, TShiftState S = 0) {
    if (Events.OnKeyDown) Events.OnKeyDown(K, S);
  }
  void Type(const std::u32string& Text) {
    for (char32_t c : Text)
      if (Events.OnKeyPress) Events.OnKeyPress(c);
  }
};

// An engine on a fake host with a recording canvas; the display is 1024 x 768.
class EngineFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // A window at display (X, Y) of W x H.
  class TAForm* NewForm(int X, int Y, int W, int H);

  TFakeHost Host;
  TRecordingCanvas Canvas;
  TTextureDict Images;
  std::unique_ptr<TControlEngine> Engine;
  std::uint32_t Now = 1000;
};

}  // namespace guitest
