#pragma once
// Windows and controls built from skins of the UI archive, registered by key; the animated game
// cursor; and the window that follows another window.
//
// A builder is given an archive path such as "UI.xq/Basic.img/BtClose3": it caches that skin node
// and everything below it (UIEntryDict, UITextureCache), creates the window or control at the
// skin's size and origin, and registers it. A builder called again for a registered key creates
// nothing (a window is only shown again). Control builders put their control on the window named
// by CurrentUIForm.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/XqUtils.h"
#include "gui/AButton.h"
#include "gui/AEditBox.h"
#include "gui/AForm.h"
#include "gui/ControlEngine.h"

class TXQIMGEntry;

// A window that sticks to the window registered under AttachFormName, at an offset.
class TAttachForm : public TAForm {
public:
  std::int32_t OffsetX = 0;
  std::int32_t OffsetY = 0;
  std::string AttachFormName;
  // Placed beside its host, then painted as any window; nothing at all while the host is unknown.
  void Paint() override;
  // Only while its host is known (it is drawn only then).
  bool TakesMouse() const override;
};

class TGameCursor {
public:
  std::int32_t Frame = 0;
  std::string CursorNumber = "0";
  std::int32_t FTime = 0;
  TPointI Origin;
  TPointI Offset;

  // Starts the animation Number from its first frame.
  void Change(const std::string& Number);
  // One frame of the animation at the mouse point, through the engine's canvas.
  void Draw();
};

extern TEntryDict UIEntryDict;
extern TTextureDict UITextureCache;
extern std::unordered_map<std::string, TAButton*> UIButtonDict;
extern std::unordered_map<std::string, TAForm*> UIFormDict;
extern std::unordered_map<std::string, TAImage*> UIImageDict;
extern std::unordered_map<std::string, TALabel*> UILabelDict;
extern std::unordered_map<std::string, TAEditBox*> UIEditDict;
extern std::unique_ptr<TGameCursor> GameCursor;
extern std::unique_ptr<TControlEngine> UIEngine;
// The inventory's picked-up icon, drawn at the mouse by the scene draw; none while nothing is dragged.
extern TXQIMGEntry* DraggedItemEntry;

// Caches the skin at Path (and its whole subtree) unless its full path is cached already; returns
// the node, or none when it is missing.
TXQIMGEntry* CacheUISkin(const std::string& Path);
// The cached texture of the picture at Path under Base (links followed); none when the node or its
// texture is missing. Canvas, when given, receives the picture's node.
TTexture UISkinTexture(const TXQIMGEntry* Base, const std::string& Path, TXQIMGEntry** Canvas = nullptr);
// The four cursor animations the map loader caches at its first load in the newer UI style.
void CacheCursorSkins();

void CreateUIForm(const std::string& Path, int X, int Y);
void CreateEmptyUIForm(const std::string& Name, int X, int Y, int Width, int Height, bool CanMove);
void CreateAttachForm(const std::string& Path, const std::string& HostName, int OffsetX, int OffsetY, bool Visible);
void CreateEmptyAttachForm(const std::string& Name, const std::string& HostName, int OffsetX, int OffsetY, int Width,
                           int Height, bool Visible);

void CreateUIButton(const std::string& Path, int X, int Y);
void CreateUIButtonAs(const std::string& Key, const std::string& Path, int X, int Y);
void CreateUIButtons(const std::string& Prefix, const std::vector<std::string>& Names, int X, int Y);
void CreateUIImage(const std::string& Path, int X, int Y, float ScaleX = 1.0f, float ScaleY = 1.0f);
void CreateUIImageAs(const std::string& Key, const std::string& Path, int X, int Y, float ScaleX = 1.0f,
                     float ScaleY = 1.0f);
void CreateUIImages(const std::string& Prefix, const std::vector<std::string>& Names);
void CreateUIEdit(const std::string& Key, int X, int Y, int Width, TColorPair FontColor, TColorPair TicColor);
void CreateUILabel(const std::string& Key, const std::string& Text, int X, int Y, int ColorKind);

// The grab offset of the mouse inside the image registered under Key (0 when unknown), and moving
// that image's top to follow the mouse (through the clamping writer).
std::int32_t GetUIImageDeltaY(const std::string& Key, int Y);
void SetUIImageTop(const std::string& Key, int Y, int GrabOffset);

// Module start-up: empty dictionaries, a new cursor, no engine. Shut-down frees the engine (with
// every window), the cursor and the dictionaries (the cached textures are the caller's to destroy
// first when a device is current) and empties CurrentUIForm.
void InitializeUIUtils();
void FinalizeUIUtils();
