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

// True while the input strip is shown with its edit box: a chat line is being typed, and the keys
// are the box's alone.
bool ChatInputShown();

// The main window's Enter: with the input strip shown, posts the typed line (the avatar's balloon
// and the chat view) or hides the strip when nothing is typed; with it hidden, shows it with the
// box reset and focused.
void ChatEnterPressed();
