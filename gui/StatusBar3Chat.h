#pragma once
// The game-style chat window: chat lines in a scroll whose visible height the user changes by
// dragging the top edge, five chat-target buttons and an input strip with the edit box that the
// main window's keys reach. Enter posts the typed line into the scroll and as the avatar's balloon.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "gui/AButton.h"
#include "gui/AEditBox.h"

class TChatViewImage : public TAImage {
public:
  // The visible part of the rendered lines: the rows from ChatViewTop down.
  void Paint() override;
  // Posts the edit box's text as the newest line, resets the box and renders the lines again.
  static void Redraw();
};

// Posted lines, oldest first. Only the newest kMaxChatLines are kept: the scroll shows at most
// 45 rows, and every post renders all kept lines.
inline constexpr std::size_t kMaxChatLines = 100;
extern std::deque<std::string> ChatLines;
extern TTexture ChatTargetTexture;  // 410 x 595, made by the first post
extern std::int32_t ChatScrollOffset;
extern std::int32_t ChatViewTop;
extern TChatViewImage* ChatView;
extern TAEditBox* ChatInput;

inline constexpr const char* kChatWindowName = "StatusBar3Chat";
inline constexpr const char* kChatInputWindowName = "Input/ChatEnter";
inline constexpr const char* kChatEditKey = "StatusBar3/Chat";

// Builds the chat window and its input strip, once.
void CreateUIStatusBar3Chat();
// Frees the rendered lines and forgets the lines and controls (the engine owns the controls).
void ResetStatusBar3Chat();

// True while the input strip is shown with its edit box.
bool ChatInputShown();

// The chat is typing while the in-game windows are drawn, the input strip shows and its edit box has
// the in-game focus (its caret then shows); otherwise it is at rest, with the strip shown or not.
// Only a typing chat takes keys: then every key is the box's and none is the game's; at rest every
// key is the game's and the box gathers nothing.
bool ChatTyping();
// The box takes the in-game focus: the user types.
void StartChatTyping();
// The box gives the in-game focus up: the chat rests, its strip and text stay as they are.
void StopChatTyping();

// The main window's Enter, while the in-game windows are drawn: with the input strip hidden, shows it
// with the box reset and starts typing; shown at rest, starts typing; while typing, posts the typed
// line (the avatar's balloon and the chat view) and goes on typing, or, with nothing typed, hides
// the strip and rests.
void ChatEnterPressed();
// The main window's Esc: while typing, drops the line, hides the strip and rests.
void ChatEscapePressed();
// A mouse press at (X, Y) of the display: on the edit box the user starts typing; anywhere outside
// the input strip the chat rests, unless the press only brings the game's window back from another
// window (Returning): a line being typed then goes on.
void ChatMouseDown(int X, int Y, bool Returning);
