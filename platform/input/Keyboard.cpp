/*
 * Turns Qt key events into a scan-code numbering and keeps held, pressed and released flags per
 * key. The filter maps each non-repeating event through ScanCodeOf, which uses the native code
 * when there is one and the Qt key table otherwise, then calls KeyDown or KeyUp. Presses and
 * releases are latched between frames. Update copies those latches into the frame's view and
 * clears them, so it is meant to be called once per frame. Losing the application releases every
 * held key.
 */
#include "platform/input/Keyboard.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace input {

namespace {

// evdev codes of the extended keys and their extended scan codes.
struct Extended {
  // evdev is compared against the native scan code minus 8.
  std::uint32_t evdev;
  int code;
};
constexpr Extended kExtended[] = {
    {96, 156},   // keypad Enter
    {97, 157},   // right Ctrl
    {98, 181},   // keypad divide
    {100, 184},  // right Alt
    {102, 199},  // Home
    {103, 200},  // Up
    {104, 201},  // Page Up
    {105, 203},  // Left
    {106, 205},  // Right
    {107, 207},  // End
    {108, 208},  // Down
    {109, 209},  // Page Down
    {110, 210},  // Insert
    {111, 211},  // Delete
};

struct QtKeyCode {
  int qtKey;
  int code;
};
// This table is the fallback for events without a native scan code. Control, Shift and Alt each
// appear once, so right-hand modifiers come back as the left-hand codes 29, 42 and 56.
constexpr QtKeyCode kQtKeys[] = {
    {Qt::Key_Escape, 1},
    {Qt::Key_1, 2},
    {Qt::Key_2, 3},
    {Qt::Key_3, 4},
    {Qt::Key_4, 5},
    {Qt::Key_5, 6},
    {Qt::Key_6, 7},
    {Qt::Key_7, 8},
    {Qt::Key_8, 9},
    {Qt::Key_9, 10},
    {Qt::Key_0, 11},
    {Qt::Key_Minus, 12},
    {Qt::Key_Equal, 13},
    {Qt::Key_Backspace, 14},
    {Qt::Key_Tab, 15},
    {Qt::Key_Q, 16},
    {Qt::Key_W, 17},
    {Qt::Key_E, 18},
    {Qt::Key_R, 19},
    {Qt::Key_T, 20},
    {Qt::Key_Y, 21},
    {Qt::Key_U, 22},
    {Qt::Key_I, 23},
    {Qt::Key_O, 24},
    {Qt::Key_P, 25},
    {Qt::Key_BracketLeft, 26},
    {Qt::Key_BracketRight, 27},
    {Qt::Key_Return, 28},
    {Qt::Key_Control, 29},
    {Qt::Key_A, 30},
    {Qt::Key_S, 31},
    {Qt::Key_D, 32},
    {Qt::Key_F, 33},
    {Qt::Key_G, 34},
    {Qt::Key_H, 35},
    {Qt::Key_J, 36},
    {Qt::Key_K, 37},
    {Qt::Key_L, 38},
    {Qt::Key_Semicolon, 39},
    {Qt::Key_Apostrophe, 40},
    {Qt::Key_QuoteLeft, 41},
    {Qt::Key_Shift, 42},
    {Qt::Key_Backslash, 43},
    {Qt::Key_Z, 44},
    {Qt::Key_X, 45},
    {Qt::Key_C, 46},
    {Qt::Key_V, 47},
    {Qt::Key_B, 48},
    {Qt::Key_N, 49},
    {Qt::Key_M, 50},
    {Qt::Key_Comma, 51},
    {Qt::Key_Period, 52},
    {Qt::Key_Slash, 53},
    {Qt::Key_Asterisk, 55},
    {Qt::Key_Alt, 56},
    {Qt::Key_Space, 57},
    {Qt::Key_CapsLock, 58},
    {Qt::Key_F1, 59},
    {Qt::Key_F2, 60},
    {Qt::Key_F3, 61},
    {Qt::Key_F4, 62},
    {Qt::Key_F5, 63},
    {Qt::Key_F6, 64},
    {Qt::Key_F7, 65},
    {Qt::Key_F8, 66},
    {Qt::Key_F9, 67},
    {Qt::Key_F10, 68},
    {Qt::Key_NumLock, 69},
    {Qt::Key_ScrollLock, 70},
    {Qt::Key_F11, 87},
    {Qt::Key_F12, 88},
    {Qt::Key_Enter, 156},
    {Qt::Key_Home, 199},
    {Qt::Key_Up, 200},
    {Qt::Key_PageUp, 201},
    {Qt::Key_Left, 203},
    {Qt::Key_Right, 205},
    {Qt::Key_End, 207},
    {Qt::Key_Down, 208},
    {Qt::Key_PageDown, 209},
    {Qt::Key_Insert, 210},
    {Qt::Key_Delete, 211},
};

}  // namespace

// A linear search that gives 0 for any key not listed.
int ScanCodeOfQtKey(int qtKey) {
  for (const QtKeyCode& k : kQtKeys) {
    if (k.qtKey == qtKey) return k.code;
  }
  return 0;
}

int ScanCodeOf(std::uint32_t nativeScanCode, int qtKey) {
  if (nativeScanCode == 0) return ScanCodeOfQtKey(qtKey);
  // Native codes sit 8 above evdev codes, so values 1 to 7 name no key.
  if (nativeScanCode < 8) return 0;
  const std::uint32_t evdev = nativeScanCode - 8;
  // Example: right Ctrl's native code 105 gives evdev 97, which this table maps to 157.
  for (const Extended& e : kExtended) {
    if (e.evdev == evdev) return e.code;
  }
  // Other evdev codes from 96 on do not follow the scan-code numbering.
  if (evdev == 0 || evdev >= 96) return 0;
  // Below 96 the evdev code is the scan code itself. For example, Q's native code 24 gives evdev
  // 16, the same 16 kQtKeys gives Q.
  return static_cast<int>(evdev);
}

void KeyboardState::KeyDown(int code) {
  // A second press while already down, an invalid code or a held-back state is ignored. The press
  // is latched so a key pressed and released between two Updates still shows as pressed.
  if (!Valid(code) || live_[code] || HeldBack()) return;
  live_[code] = true;
  latchedPressed_[code] = true;
}

void KeyboardState::KeyUp(int code) {
  // Only a key marked down can be released, so stray or duplicate releases do nothing.
  if (!Valid(code) || !live_[code]) return;
  live_[code] = false;
  latchedReleased_[code] = true;
}

void KeyboardState::ReleaseAll() {
  // Starts at 1, since 0 is what ScanCodeOf gives for unknown keys.
  for (int code = 1; code < kKeyCount; ++code) KeyUp(code);
}

void KeyboardState::Update() {
  // Releasing first means keys let go while held back appear in this frame's released flags.
  if (HeldBack()) ReleaseAll();
  held_ = live_;
  pressed_ = latchedPressed_;
  released_ = latchedReleased_;
  latchedPressed_.fill(false);
  latchedReleased_.fill(false);
}

void KeyboardState::Reset() {
  // heldBack_ is moved out and back so that resetting every flag keeps the held-back callback.
  std::function<bool()> heldBack = std::move(heldBack_);
  *this = KeyboardState();
  heldBack_ = std::move(heldBack);
}

KeyboardFilter::KeyboardFilter(KeyboardState& state, QObject* parent) : QObject(parent), state_(state) {}

bool IsTextEntry(const QObject* object) {
  // inherits matches by class name and includes subclasses, so derived edit widgets count too.
  return object && (object->inherits("QLineEdit") || object->inherits("QTextEdit") ||
                    object->inherits("QPlainTextEdit") || object->inherits("QAbstractSpinBox"));
}

bool KeyboardFilter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* keyEvent = static_cast<QKeyEvent*>(event);
      // Skipping repeats keeps a held key down without extra presses or releases.
      if (keyEvent->isAutoRepeat()) break;
      // A key typed into a text box belongs to it at every stop: the window (whose focus object the
      // box is), the box and the parents a key the box leaves goes on to.
      if (event->type() == QEvent::KeyPress && (IsTextEntry(watched) || IsTextEntry(QGuiApplication::focusObject())))
        break;
      // Releases are not filtered for text entry, so a key pressed before a text box took focus is
      // still released; KeyUp ignores keys that are not down.
      const int code = ScanCodeOf(keyEvent->nativeScanCode(), keyEvent->key());
      if (event->type() == QEvent::KeyPress) {
        state_.KeyDown(code);
      } else {
        state_.KeyUp(code);
      }
      break;
    }
    // Keys let go while another application is active would otherwise stay held.
    case QEvent::ApplicationDeactivate: state_.ReleaseAll(); break;
    case QEvent::ApplicationStateChange:
      if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive) {
        state_.ReleaseAll();
      }
      break;
    default: break;
  }
  // The base filter is returned, which does not consume the event, so it still reaches its target.
  return QObject::eventFilter(watched, event);
}

}  // namespace input
