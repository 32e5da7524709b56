#pragma once
// The game keyboard: held state of 256 keys by scan code (the PC set-1 numbering: 1 Esc, 29 left
// Ctrl, 56 left Alt, 59..68 F1..F10, 200 Up, 203 Left, 205 Right, 208 Down, ...), with the keys
// pressed and released since the previous Update. Key events reach it through KeyboardFilter, an
// application-wide event filter, so keys are seen whichever window has the focus; auto-repeated
// events are ignored, and losing the application's focus releases every key.
#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include <QObject>

namespace input {

constexpr int kKeyCount = 256;

// Scan codes the program reads.
namespace key {
constexpr int Escape = 1;
constexpr int Enter = 28;
constexpr int LeftCtrl = 29;
constexpr int LeftShift = 42;
constexpr int LeftAlt = 56;
constexpr int Space = 57;
constexpr int F1 = 59;
constexpr int Home = 199;
constexpr int Up = 200;
constexpr int PageUp = 201;
constexpr int Left = 203;
constexpr int Right = 205;
constexpr int End = 207;
constexpr int Down = 208;
constexpr int PageDown = 209;
constexpr int Insert = 210;
constexpr int Delete = 211;
}  // namespace key

// The scan code of a key event: the X11/evdev native scan code minus 8, with the extended keys
// (arrows, Home, End, Page Up/Down, Insert, Delete, right Ctrl and Alt, keypad Enter and divide)
// moved to their extended codes; when the native code is 0 (synthetic events), the code is taken
// from the Qt key. 0 when the key has no scan code here.
int ScanCodeOf(std::uint32_t nativeScanCode, int qtKey);
// The scan code of a Qt key (Qt::Key value), or 0.
int ScanCodeOfQtKey(int qtKey);

class KeyboardState {
public:
  // Live input, recorded as events arrive. Codes outside 1..255 are ignored.
  void KeyDown(int code);
  void KeyUp(int code);
  // Releases every key (focus lost).
  void ReleaseAll();

  // Takes the live state: held keys as they are now, pressed and released edges since the
  // previous Update (a key pressed and released in between counts as pressed and released).
  void Update();

  // As of the last Update.
  bool GetKey(int code) const { return Valid(code) && held_[code]; }
  bool GetKeyPressed(int code) const { return Valid(code) && pressed_[code]; }
  bool GetKeyReleased(int code) const { return Valid(code) && released_[code]; }
  // Down right now (before the next Update).
  bool IsDownNow(int code) const { return Valid(code) && live_[code]; }

  // Everything back to released, no edges (the held-back test stays).
  void Reset();

  // While HeldBack answers true the keys belong to something else (a line being typed): no press is
  // recorded, and the next Update lets go of every key still down, so nothing stays held.
  void SetHeldBack(std::function<bool()> HeldBack) { heldBack_ = std::move(HeldBack); }
  bool HeldBack() const { return heldBack_ && heldBack_(); }

private:
  static bool Valid(int code) { return code > 0 && code < kKeyCount; }
  std::array<bool, kKeyCount> live_{};
  std::array<bool, kKeyCount> latchedPressed_{};
  std::array<bool, kKeyCount> latchedReleased_{};
  std::array<bool, kKeyCount> held_{};
  std::array<bool, kKeyCount> pressed_{};
  std::array<bool, kKeyCount> released_{};
  std::function<bool()> heldBack_;
};

// True for the desktop's text boxes (line and text edits, spin boxes): what is typed into one
// belongs to it.
bool IsTextEntry(const QObject* object);

// Installed on the application: records every key press and release into the state (never
// consuming the event) and releases all keys when the application loses the focus. A key that goes
// down while a text box has it or has the focus is not recorded (its release always is).
class KeyboardFilter : public QObject {
public:
  explicit KeyboardFilter(KeyboardState& state, QObject* parent = nullptr);
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  KeyboardState& state_;
};

}  // namespace input
