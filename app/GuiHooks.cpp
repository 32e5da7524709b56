#include "app/GuiHooks.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include "app/MainForm.h"
#include "app/RenderWindow.h"
#include "core/Global.h"
#include "gui/MiniMap.h"
#include "gui/StatusBar3Chat.h"
#include "gui/StatusBar3MainBar.h"
#include "gui/UIWindow2Item.h"
#include "gui/UIWindow2UserInfo.h"
#include "gui/UI_Utils.h"
#include "world/TolloMap.h"

namespace {

// The edit box's key code of a desktop key; 0 for keys it does not know.
std::uint16_t EditKeyCode(int Key) {
  switch (Key) {
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab: return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_PageUp: return vk::Prior;
    case Qt::Key_PageDown: return vk::Next;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Delete: return vk::Delete;
    default: return 0;
  }
}

TShiftState HeldKeys() {
  const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
  TShiftState shift = 0;
  if (held & Qt::ShiftModifier) shift |= ssShift;
  if (held & Qt::ControlModifier) shift |= ssCtrl;
  if (held & Qt::AltModifier) shift |= ssAlt;
  return shift;
}

// A key typed on the render window reaches the edit box through the engine already when the box
// is the engine's key target; with another in-game control focused it reaches only that control.
bool EngineHasTheKeys() {
  return dynamic_cast<TRenderForm*>(QApplication::focusWidget()) != nullptr && UIEngine && UIEngine->Active() &&
         UIEngine->KeyTarget() == ChatInput;
}

}  // namespace

void ConnectGui(TShellHooks& Shell, TSceneHooks& Scene) {
  // The first load in the newer UI style builds the game-style screen and caches the cursor
  // pictures; every load in that style fits the mini map to the new map.
  Shell.LoadMap = [load = Shell.LoadMap](const std::string& ID) {
    const bool first = !MapLoaded;
    if (load) load(ID);
    if (UIStyle != 3) return;
    if (first) {
      TStatusBar3MainBar::CreateUI();
      CreateMiniMapWindow();
      CreateUIStatusBar3Chat();
      CacheCursorSkins();
    }
    if (MiniMapWindow) MiniMapWindow->ReDraw();
  };
  Shell.LayoutInGameWindows = [] { LayoutStatusBar3(DisplaySize.X, DisplaySize.Y); };
  Shell.ChatKeyDown = [](int Key) {
    if (!ChatTyping()) {
      // A box left focused while it does not show (the in-game windows hidden) takes no key of the
      // scene's either.
      StopChatTyping();
      return false;
    }
    if (!EngineHasTheKeys()) {
      std::uint16_t code = EditKeyCode(Key);
      if (code != 0) ChatInput->KeyDown(code, HeldKeys());
    }
    return false;
  };
  Shell.ChatKeyPress = [](const QString& Text) {
    if (!ChatTyping() || EngineHasTheKeys()) return;
    for (const char32_t c : Text.toStdU32String()) {
      char32_t key = c;
      ChatInput->KeyPress(key);
    }
  };
  Shell.ChatEnter = ChatEnterPressed;
  Shell.ChatEscape = ChatEscapePressed;
  Shell.ChatTyping = ChatTyping;
  Shell.RenderMouseDown = RenderFormMouseDown;
  Shell.RenderMouseUp = RenderFormMouseUp;
  Scene.DrawGui = [] {
    if (UIEngine) UIEngine->Render();
    DrawDraggedItem();
    if (GameCursor) GameCursor->Draw();
  };
}

void CreateGuiEngine(TRenderForm& RenderForm) {
  // A new engine: the chat box of an earlier one is gone.
  ResetStatusBar3Chat();
  ResetUserInfo();
  InitializeUIUtils();
  UIEngine = std::make_unique<TControlEngine>(nullptr, GameDevice, &GameGuiCanvas());
  UIEngine->SetImageLib(&UITextureCache);
  UIEngine->SetParent(&RenderForm);
}

void RenderFormMouseDown(int X, int Y, bool Returning) {
  if (UIEntryDict.empty()) return;
  ChatMouseDown(X, Y, Returning);
  if (const auto chat = UIFormDict.find("StatusBar3Chat"); chat != UIFormDict.end()) chat->second->SendToBack();
  if (GameCursor) GameCursor->Change("12");
}

void RenderFormMouseUp() {
  if (UIEntryDict.empty()) return;
  if (GameCursor) GameCursor->Change("0");
}
