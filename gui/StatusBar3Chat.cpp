/*
 * Keeps the chat window's state in globals that its handlers share: the posted lines, the rendered
 * texture, the scroll offset, the view top, and the view and edit controls. CreateUIStatusBar3Chat
 * builds the window, the view image and the input strip, and wires drag handlers on the top edge
 * so the user can resize the visible rows. A post runs from ChatEnterPressed through
 * TChatViewImage::Redraw, which appends the box's text and renders every kept line into
 * ChatTargetTexture. Paint then copies the rows from ChatViewTop down. The key and mouse entry
 * points choose between typing and resting by whether the edit box is the engine's active control.
 */
#include "gui/StatusBar3Chat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/Global.h"
#include "core/PXT_Sprites.h"
#include "gui/ControlEngine.h"
#include "gui/UI_Utils.h"
#include "platform/gfx/TextRenderer.h"
#include "platform/gfx/Texture.h"
#include "world/ChatBalloon.h"
#include "world/TolloMap.h"

std::deque<std::string> ChatLines;
TTexture ChatTargetTexture{};
std::int32_t ChatScrollOffset = 0;
std::int32_t ChatViewTop = 0;
TChatViewImage* ChatView = nullptr;
TAEditBox* ChatInput = nullptr;

namespace {

constexpr const char* kChat = "UI.xq/StatusBar3.img/chat/";
constexpr const char* kTop = "UI.xq/StatusBar3.img/chat/ingame/view/min/top";
constexpr const char* kCenter = "UI.xq/StatusBar3.img/chat/ingame/view/min/center";
constexpr const char* kBottom = "UI.xq/StatusBar3.img/chat/ingame/view/min/bottom";
constexpr const char* kInput = "UI.xq/StatusBar3.img/chat/ingame/input/";
constexpr const char* kTargets[] = {"all", "party", "friend", "guild", "association"};

// Returns nullptr for a key that has no created image, so every caller checks the result.
TAImage* Image(const std::string& Key) {
  const auto it = UIImageDict.find(Key);
  return it == UIImageDict.end() ? nullptr : it->second;
}

// Subtracts the centre piece's rounded vertical stretch from 465. A stretch of 80 gives 385. With
// the edge dragged to 50 the stretch is 466, which gives -1, and Paint clamps that to 0.
std::int32_t ViewTopFromCenter() {
  const TAImage* center = Image(kCenter);
  return 465 - (center ? RoundEven(center->ScaleY) : 0);
}

void SetCursor(const char* Number) {
  if (GameCursor) GameCursor->Change(Number);
}

// One step of dragging the view's top edge to the mouse row Y.
void DragStep(int Y, int GrabY) {
  TAImage* top = Image(kTop);
  if (!top) return;
  SetUIImageTop(kTop, Y, GrabY);
  // The clamp keeps the edge between rows 50 and 495 of its window, whatever SetUIImageTop
  // computed from the mouse.
  top->SetTop(std::clamp(top->Top(), 50, 495));
  if (TAImage* center = Image(kCenter)) {
    // The centre piece starts 15 rows below the edge and stretches down to row 516. With the top
    // at 451, for example, its ScaleY is 65.
    center->SetTop(top->Top() + 15);
    center->ScaleY = static_cast<float>(516 - top->Top());
  }
  // The five target buttons ride 16 rows above the edge.
  for (const char* name : kTargets) {
    const auto it = UIButtonDict.find(std::string(kChat) + "common/chatTarget/" + name);
    if (it != UIButtonDict.end()) it->second->SetTop(top->Top() - 16);
  }
  // Taken from the new stretch, so the next Paint shows as many rows as the frame now spans.
  ChatViewTop = ViewTopFromCenter();
}

}  // namespace

void TChatViewImage::Paint() {
  TGuiCanvas* canvas = Canvas();
  if (!canvas || !ChatTargetTexture) return;
  // At the highest edge the view starts one row above the texture: the texture begins at row 0.
  const std::int32_t from = std::max(ChatViewTop, 0);
  // Copies the texture rows from `from` to 595 onto the same rows of the control, at full width
  // 410 and unscaled.
  canvas->DrawStretchRegion(ChatTargetTexture, {0, from, 410, 595},
                            {static_cast<float>(ClientLeft()), static_cast<float>(ClientTop() + from), 410.0f,
                             static_cast<float>(595 - from)},
                            gfx::SameColor4(0xFFFFFFFFu), gfx::kBlendNormal);
}

void TChatViewImage::Redraw() {
  if (!ChatInput) return;
  ChatLines.push_back(ChatInput->Text());
  while (ChatLines.size() > kMaxChatLines) ChatLines.pop_front();
  ChatInput->SetText("  ");
  ChatInput->SetSelStart(0);
  const auto count = static_cast<std::int32_t>(ChatLines.size());
  // Each line takes 13 rows, so the newest line lands at 13*(count-1) - 13*count + 480 = 467 and
  // each older one 13 rows higher. With three lines they fall at 441, 454 and 467.
  ChatScrollOffset = count * 13;
  ChatViewTop = ViewTopFromCenter();
  const auto draw = [count] {
    if (!GameTextRenderer) return;
    GameTextRenderer->SetFont(KoreanData ? "Tahoma" : "Arial", KoreanData ? 10.0f : 11.0f);
    for (std::int32_t i = count - 1; i >= 0; --i) {
      const std::int32_t y = 13 * i - ChatScrollOffset + 480;
      if (y < -13) break;  // this line and every older one lie above the texture
      GameTextRenderer->Draw(ChatLines[static_cast<std::size_t>(i)], 20, static_cast<float>(y),
                             gfx::SameColors(0xFFFFFFFFu), 1.0f);
    }
  };
  // Before any texture exists RenderToTexture makes it; once it exists, RenderToTextureKeep
  // renders into it.
  if (ChatTargetTexture)
    GameCanvas.RenderToTextureKeep(ChatTargetTexture, 410, 595, draw);
  else
    GameCanvas.RenderToTexture(ChatTargetTexture, 410, 595, draw);
}

void CreateUIStatusBar3Chat() {
  // Returns at once without an engine or once the chat window exists, so repeated calls build
  // nothing more.
  if (!UIEngine || UIFormDict.contains(kChatWindowName)) return;
  CreateEmptyUIForm(kChatWindowName, 0, 130, 410, 595, false);
  const int xs[] = {6, 56, 106, 156, 206};
  // The five target buttons sit 50 pixels apart on row 420, in the order of kTargets.
  for (int i = 0; i < 5; ++i) CreateUIButton(std::string(kChat) + "common/chatTarget/" + kTargets[i], xs[i], 420);
  CreateUIImage(kTop, 0, 451);
  // ViewTopFromCenter reads this starting stretch of 80 until a drag changes it.
  CreateUIImage(kCenter, 0, 451, 1.0f, 80.0f);
  CreateUIImage(kBottom, 0, 531);

  if (TAImage* top = Image(kTop)) {
    // One drag state per build.
    struct TDrag {
      bool OnDrag = false;
      int MouseDownY = 0;
    };
    // The handlers share one drag state through a shared_ptr, which lives as long as any of them.
    auto drag = std::make_shared<TDrag>();
    top->OnMouseDown = [drag](TAControl*, TMouseButton, TShiftState, int, int Y) {
      // The press records the value GetUIImageDeltaY gives for Y, and each DragStep passes it back
      // to SetUIImageTop.
      drag->MouseDownY = GetUIImageDeltaY(kTop, Y);
      SetCursor("67");
      drag->OnDrag = true;
    };
    top->OnMouseEnter = [](TAControl*) { SetCursor("67"); };
    top->OnMouseLeave = [](TAControl*) { SetCursor("0"); };
    // Moves resize the view only between a press and a release on the edge.
    top->OnMouseMove = [drag](TAControl*, TShiftState, int, int Y) {
      if (drag->OnDrag) DragStep(Y, drag->MouseDownY);
    };
    top->OnMouseUp = [drag](TAControl*, TMouseButton, TShiftState, int, int) {
      SetCursor("67");
      drag->OnDrag = false;
    };
  }

  // The view image is registered once under "ChatViewImage", and is skipped when CurrentUIForm
  // names no form.
  if (!UIImageDict.contains("ChatViewImage")) {
    if (TAForm* window = UIEngine->AForm(CurrentUIForm)) {
      ChatView = NewControl<TChatViewImage>(window);
      ChatView->SetBounds(10, 60, 200, 200);
      ChatView->SetCanMoveHandle(false);
      UIImageDict["ChatViewImage"] = ChatView;
    }
  }

  CreateEmptyAttachForm(kChatInputWindowName, kChatWindowName, 0, 500, 410, 80, true);
  CreateUIImageAs("ChatTop", kTop, 0, 61);
  CreateUIImageAs("ChatBottom", kBottom, 0, 61);
  const std::string enter = std::string(kInput) + "layer:chatEnter";
  CreateUIImage(enter, 2, 45, 0.52f, 1.18f);
  // The chatEnter strip is scaled to 0.52 of its width when the skin's picture is 450 wide, else
  // to 0.546.
  if (TAImage* strip = Image(enter)) strip->ScaleX = strip->Width() == 450 ? 0.52f : 0.546f;
  CreateUIButtonAs("ChatAll", std::string(kChat) + "common/chatTarget/all", 7, 52);
  CreateUIButton(std::string(kInput) + "button:chat", 295, 52);
  CreateUIButton(std::string(kInput) + "button:itemLink", 316, 52);
  // With an emoticon button in the skin, help and outChat move one 21-pixel slot right to make
  // room for it.
  if (HasImgEntry(std::string(kInput) + "button:chatEmoticon")) {
    CreateUIButton(std::string(kInput) + "button:chatEmoticon", 337, 52);
    CreateUIButton(std::string(kInput) + "button:help", 358, 52);
    CreateUIButton(std::string(kInput) + "button:outChat", 379, 52);
  } else {
    CreateUIButton(std::string(kInput) + "button:help", 337, 52);
    CreateUIButton(std::string(kInput) + "button:outChat", 358, 52);
  }
  CreateUIEdit(kChatEditKey, 62, 53, 230, {0xFFFFFFFFu, 0xFFFFFFFFu}, {0xFFFFFFFFu, 0xFFFFFFFFu});
  if (const auto it = UIEditDict.find(kChatEditKey); it != UIEditDict.end()) {
    // The box waits for Enter or a click: building the window starts no typing.
    ChatInput = it->second;
    ChatInput->SetMaxLength(45);
  }
}

// Frees only the texture. The controls are forgotten but not freed, and the lines and offsets
// return to their start values.
void ResetStatusBar3Chat() {
  gfx::DestroyTexture(ChatTargetTexture);
  ChatTargetTexture = {};
  ChatLines.clear();
  ChatScrollOffset = 0;
  ChatViewTop = 0;
  ChatView = nullptr;
  ChatInput = nullptr;
}

namespace {

// The input strip, while the edit box on it exists.
TAForm* InputStrip() {
  const auto strip = UIFormDict.find(kChatInputWindowName);
  // Yields nullptr when either the edit box or the strip form is missing, so callers need no
  // separate ChatInput check.
  return ChatInput && strip != UIFormDict.end() ? strip->second : nullptr;
}

}  // namespace

bool ChatInputShown() {
  const TAForm* strip = InputStrip();
  return strip && strip->Visible();
}

bool ChatTyping() {
  return UIStyle == 3 && ShowUI && ChatInputShown() && UIEngine && UIEngine->ActiveControl() == ChatInput;
}

void StartChatTyping() {
  if (ChatInput) ChatInput->SetFocus();
}

void StopChatTyping() {
  if (ChatInput && UIEngine && UIEngine->ActiveControl() == ChatInput) UIEngine->SetActiveControl(nullptr);
}

void ChatEnterPressed() {
  TAForm* strip = InputStrip();
  // Enter does nothing unless the strip and box exist, the style is 3 and the UI is shown.
  if (!strip || UIStyle != 3 || !ShowUI) return;
  if (!strip->Visible()) {
    strip->SetVisible(true);
    ChatInput->SetText("  ");
    ChatInput->SetSelStart(0);
    StartChatTyping();
    return;
  }
  if (!ChatTyping()) {
    StartChatTyping();
    return;
  }
  const std::string text = ChatInput->Text();
  // A line made only of separators counts as empty: it hides the strip instead of posting.
  if (StripSeparators(text).empty()) {
    strip->SetVisible(false);
    StopChatTyping();
    return;
  }
  if (SpriteEngine) {
    // The previous ring balloon is removed before the new one is made. Its style is the parsed
    // ChatRingStyle when UseChatRing is set, else 0.
    TChatRingBalloon::Remove();
    auto* balloon = NewSprite<TChatRingBalloon>(SpriteEngine.get());
    balloon->SetStyle(UseChatRing ? std::atoi(ChatRingStyle.c_str()) : 0);
    balloon->SetMsg(text);
    balloon->ReDraw();
  }
  // Redraw reads the box's text itself and resets the box, so typing goes on with a fresh line.
  TChatViewImage::Redraw();
}

void ChatEscapePressed() {
  if (!ChatTyping()) return;
  ChatInput->SetText("  ");
  ChatInput->SetSelStart(0);
  // ChatTyping being true means InputStrip found the strip, so the pointer here is not null.
  InputStrip()->SetVisible(false);
  StopChatTyping();
}

void ChatMouseDown(int X, int Y, bool Returning) {
  const TAForm* strip = InputStrip();
  if (!strip || !UIEngine) return;
  const TAControl* under = UIEngine->Root()->ControlAtPos({X, Y}, true, true, true);
  if (under == ChatInput) {
    StartChatTyping();
  } else if (!Returning && under != strip && !(under && under->IsInside(strip))) {
    StopChatTyping();
  }
}
