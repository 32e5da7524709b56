/*
 * Builds the game's windows and controls from skins in the UI archive and keeps them in global
 * registries keyed by path or by a caller-chosen key. Each builder caches the skin subtree through
 * CacheUISkin, creates the control on the engine's root or on the window named by CurrentUIForm,
 * sizes and places it by the skin's canvas and origin, and registers it. A registered key makes
 * later builder calls build nothing. The cursor draws its animation from the same entry and
 * texture caches. InitializeUIUtils must run before any builder, and no builder does anything
 * until UIEngine is set.
 */
#include "gui/UI_Utils.h"

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "platform/gfx/Texture.h"

// Keyed by a node's full archive path; CacheUISkin and the cursor's frame lookup both depend on
// this keying.
TEntryDict UIEntryDict;
// Keyed by node pointer, so a lookup needs the very node DumpData cached, not just an equal path.
TTextureDict UITextureCache;
// Each control registry maps a key to a control placed on an engine window; builders test these
// maps first to skip keys already built.
std::unordered_map<std::string, TAButton*> UIButtonDict;
std::unordered_map<std::string, TAForm*> UIFormDict;
std::unordered_map<std::string, TAImage*> UIImageDict;
std::unordered_map<std::string, TALabel*> UILabelDict;
std::unordered_map<std::string, TAEditBox*> UIEditDict;
std::unique_ptr<TGameCursor> GameCursor;
std::unique_ptr<TControlEngine> UIEngine;
TXQIMGEntry* DraggedItemEntry = nullptr;

namespace {

constexpr const char* kCursorPath = "UI.xq/Basic.img/Cursor/";

// The node at Path with its links followed, or none when the path itself is missing.
TXQIMGEntry* Resolved(TXQIMGEntry* Base, const std::string& Path) {
  if (!Base || !Base->Get(Path)) return nullptr;
  return Base->Get2(Path);
}

// Missing canvas or missing "origin" child gives (0,0), so the skin is placed with its top-left at
// the requested point.
TPointI OriginOf(const TXQIMGEntry* Canvas) {
  const TXQIMGEntry* origin = Canvas ? Canvas->GetChild("origin") : nullptr;
  return origin ? TPointI{origin->Vector().X, origin->Vector().Y} : TPointI{};
}

// The canvas size of a skin node; none for a node without a picture.
bool CanvasSize(const TXQIMGEntry* Node, std::int32_t& Width, std::int32_t& Height) {
  // On failure Width and Height are left untouched, so callers preset them to the control's
  // current size as a fallback.
  if (!Node || !Node->Canvas()) return false;
  Width = Node->Canvas()->Width();
  Height = Node->Canvas()->Height();
  return true;
}

// The window new controls go on.
TAForm* CurrentForm() { return UIEngine ? UIEngine->AForm(CurrentUIForm) : nullptr; }

// Maps the cursor from client pixels to display pixels. With DisplaySize.X 800, client width 1600
// and cursor X 400, the ratio 0.5 gives X 200. The ratio is taken in double first so it is not
// truncated to 0.
TPointI ScaledMouse(const TEngineHost& Host) {
  TPointI p = Host.CursorClientPos();
  const int cw = Host.ClientWidth(), ch = Host.ClientHeight();
  // A window without client area leaves the point as it is.
  if (cw != 0) p.X = static_cast<std::int32_t>(static_cast<double>(DisplaySize.X) / cw * p.X);
  if (ch != 0) p.Y = static_cast<std::int32_t>(static_cast<double>(DisplaySize.Y) / ch * p.Y);
  return p;
}

}  // namespace

TXQIMGEntry* CacheUISkin(const std::string& Path) {
  TXQIMGEntry* node = GetImgEntry(Path, false);
  if (!node) return nullptr;
  // Dumps the subtree only when the node's full path is not yet in UIEntryDict, so several
  // builders sharing one skin cache it once.
  if (!UIEntryDict.contains(node->GetPath())) DumpData(node, UIEntryDict, UITextureCache, ceNone, 0);
  return node;
}

TTexture UISkinTexture(const TXQIMGEntry* Base, const std::string& Path, TXQIMGEntry** Canvas) {
  TXQIMGEntry* node = Base && Base->Get(Path) ? Base->Get2(Path) : nullptr;
  // Canvas is written even when the node is missing, and then receives null.
  if (Canvas) *Canvas = node;
  if (!node) return {};
  const auto it = UITextureCache.find(node);
  return it == UITextureCache.end() ? TTexture{} : it->second;
}

void CacheCursorSkins() {
  // Draw finds frames only in UIEntryDict, so an animation chosen by TGameCursor::Change draws
  // nothing unless it was cached here or by CacheUISkin.
  for (const char* number : {"2", "0", "12", "67"}) CacheUISkin(std::string(kCursorPath) + number);
}

// --- windows -----------------------------------------------------------------------------------

void CreateUIForm(const std::string& Path, int X, int Y) {
  if (!UIEngine) return;
  // A path already registered is only shown again; its position and skin stay as they were.
  if (const auto it = UIFormDict.find(Path); it != UIFormDict.end()) {
    it->second->Show(false);
    return;
  }
  // Without its skin no window is made, and the controls built for it go on the current window.
  TXQIMGEntry* node = CacheUISkin(Path);
  if (!node) return;
  auto* form = NewControl<TAForm>(UIEngine->Root());
  form->SetImageEntry(node);
  std::int32_t width = form->Width(), height = form->Height();
  CanvasSize(node, width, height);
  const TPointI origin = OriginOf(node);
  // The skin's origin is subtracted and 1000 is added to both axes. For example, X 100 with
  // origin.X 10 gives left 1090. GetUIImageDeltaY and SetUIImageTop subtract the same 1000 from
  // the parent's top.
  form->SetBounds(X - origin.X + 1000, Y - origin.Y + 1000, width, height);
  UIFormDict[Path] = form;
}

void CreateEmptyUIForm(const std::string& Name, int X, int Y, int Width, int Height, bool CanMove) {
  if (!UIEngine) return;
  if (const auto it = UIFormDict.find(Name); it != UIFormDict.end()) {
    it->second->Show(false);
    return;
  }
  auto* form = NewControl<TAForm>(UIEngine->Root());
  // The same 1000 offset as skinned windows, but with no origin and a caller-given size.
  form->SetBounds(X + 1000, Y + 1000, Width, Height);
  form->SetCanMove(CanMove);
  UIFormDict[Name] = form;
}

namespace {

TAttachForm* NewAttachForm(const std::string& HostName, int OffsetX, int OffsetY, bool Visible) {
  // Dereferences UIEngine unchecked; both callers return earlier when it is null. The position is
  // left as created because Paint sets it each time from the host.
  auto* form = NewControl<TAttachForm>(UIEngine->Root());
  form->AttachFormName = HostName;
  form->OffsetX = OffsetX;
  form->OffsetY = OffsetY;
  form->SetVisible(Visible);
  return form;
}

}  // namespace

void CreateAttachForm(const std::string& Path, const std::string& HostName, int OffsetX, int OffsetY, bool Visible) {
  if (!UIEngine) return;
  if (const auto it = UIFormDict.find(Path); it != UIFormDict.end()) {
    // A registered attach form only has its visibility changed; its host and offsets keep their
    // first values.
    it->second->SetVisible(Visible);
    return;
  }
  TXQIMGEntry* node = CacheUISkin(Path);
  if (!node) return;
  TAttachForm* form = NewAttachForm(HostName, OffsetX, OffsetY, Visible);
  form->SetImageEntry(node);
  std::int32_t width = form->Width(), height = form->Height();
  CanvasSize(node, width, height);
  // Only the size comes from the skin; the left and top are overwritten on every Paint.
  form->SetBounds(form->Left(), form->Top(), width, height);
  UIFormDict[Path] = form;
}

void CreateEmptyAttachForm(const std::string& Name, const std::string& HostName, int OffsetX, int OffsetY, int Width,
                           int Height, bool Visible) {
  if (!UIEngine) return;
  if (const auto it = UIFormDict.find(Name); it != UIFormDict.end()) {
    it->second->SetVisible(Visible);
    return;
  }
  TAttachForm* form = NewAttachForm(HostName, OffsetX, OffsetY, Visible);
  form->SetBounds(form->Left(), form->Top(), Width, Height);
  UIFormDict[Name] = form;
}

void TAttachForm::Paint() {
  const auto host = UIFormDict.find(AttachFormName);
  if (host == UIFormDict.end()) return;
  // Recomputed on every paint, so the attached window follows its host as it moves. A host at left
  // 1200 with OffsetX -300 puts this window at 900.
  SetLeft(host->second->Left() + OffsetX);
  SetTop(host->second->Top() + OffsetY);
  TAForm::Paint();
}

bool TAttachForm::TakesMouse() const { return UIFormDict.contains(AttachFormName); }

// --- controls ----------------------------------------------------------------------------------

void CreateUIButtonAs(const std::string& Key, const std::string& Path, int X, int Y) {
  // The key is separate from the path so one skin can be registered as several buttons.
  if (UIButtonDict.contains(Key)) return;
  TXQIMGEntry* node = CacheUISkin(Path);
  TXQIMGEntry* normal = Resolved(node, "normal/0");
  TAForm* form = CurrentForm();
  // A button needs a "normal/0" frame; the hover, pressed and disabled frames may each resolve to
  // none.
  if (!normal || !form) return;
  auto* button = NewControl<TAButton>(form);
  button->SetImageEntry(normal);
  std::int32_t width = button->Width(), height = button->Height();
  CanvasSize(normal, width, height);
  const TPointI origin = OriginOf(normal);
  button->SetBounds(X - origin.X, Y - origin.Y, width, height);
  button->SetImageHover(Resolved(node, "mouseOver/0"));
  button->SetImagePressed(Resolved(node, "pressed/0"));
  button->SetImageDisabled(Resolved(node, "disabled/0"));
  UIButtonDict[Key] = button;
}

void CreateUIButton(const std::string& Path, int X, int Y) { CreateUIButtonAs(Path, Path, X, Y); }

void CreateUIButtons(const std::string& Prefix, const std::vector<std::string>& Names, int X, int Y) {
  // Every button is placed at the same X, Y. Prefix "A" with names {"b","c"} registers "A/b" and
  // "A/c".
  for (const std::string& name : Names) CreateUIButton(Prefix + "/" + name, X, Y);
}

void CreateUIImageAs(const std::string& Key, const std::string& Path, int X, int Y, float ScaleX, float ScaleY) {
  if (UIImageDict.contains(Key)) return;
  TXQIMGEntry* node = CacheUISkin(Path);
  TXQIMGEntry* picture = Resolved(node, "");
  TAForm* form = CurrentForm();
  if (!picture || !form) return;
  auto* image = NewControl<TAImage>(form);
  image->SetImageEntry(picture);
  std::int32_t width = image->Width(), height = image->Height();
  CanvasSize(picture, width, height);
  const TPointI origin = OriginOf(picture);
  image->SetBounds(X - origin.X, Y - origin.Y, width, height);
  image->ScaleX = ScaleX;
  image->ScaleY = ScaleY;
  image->SetCanMoveHandle(false);
  UIImageDict[Key] = image;
}

void CreateUIImage(const std::string& Path, int X, int Y, float ScaleX, float ScaleY) {
  CreateUIImageAs(Path, Path, X, Y, ScaleX, ScaleY);
}

void CreateUIImages(const std::string& Prefix, const std::vector<std::string>& Names) {
  for (const std::string& name : Names) CreateUIImage(Prefix + "/" + name, 0, 0, 1, 1);
}

void CreateUIEdit(const std::string& Key, int X, int Y, int Width, TColorPair FontColor, TColorPair TicColor) {
  if (UIEditDict.contains(Key)) return;
  TAForm* form = CurrentForm();
  if (!form) return;
  auto* edit = NewControl<TAEditBox>(form);
  edit->SetBorderWidth(0);
  // Edit boxes have no skin, and their height is fixed at 20.
  edit->SetBounds(X, Y, Width, 20);
  edit->SetSelStart(0);
  edit->SetFontColor(FontColor);
  edit->TicColor = TicColor;
  UIEditDict[Key] = edit;
}

void CreateUILabel(const std::string& Key, const std::string& Text, int X, int Y, int ColorKind) {
  if (UILabelDict.contains(Key)) return;
  TAForm* form = CurrentForm();
  if (!form) return;
  auto* label = NewControl<TALabel>(form);
  label->SetBounds(X, Y, 100, 17);
  label->SetText(Text);
  label->SetCanMoveHandle(false);
  constexpr gfx::Color kKinds[] = {0xFF505050u, 0xFF0000DCu, 0xFFFFFFFFu};
  // A ColorKind outside 0 to 2 keeps the label's default font color. Both entries of the color
  // pair get the same value.
  if (ColorKind >= 0 && ColorKind <= 2) label->SetLabelFontColor({kKinds[ColorKind], kKinds[ColorKind]});
  UILabelDict[Key] = label;
}

std::int32_t GetUIImageDeltaY(const std::string& Key, int Y) {
  const auto it = UIImageDict.find(Key);
  if (it == UIImageDict.end() || !it->second->Parent()) return 0;
  // Y is in display coordinates; subtracting the parent's top less 1000 and the image's top gives
  // the grab offset inside the image. With parent top 1200, image top 50 and Y 260, the result is
  // 260 - 200 - 50 = 10.
  return Y - (it->second->Parent()->Top() - 1000) - it->second->Top();
}

void SetUIImageTop(const std::string& Key, int Y, int GrabOffset) {
  const auto it = UIImageDict.find(Key);
  if (it == UIImageDict.end() || !it->second->Parent()) return;
  // The inverse of GetUIImageDeltaY: the same parent top 1200 with Y 300 and grab offset 10 sets
  // the top to 90.
  it->second->SetTop(Y - (it->second->Parent()->Top() - 1000) - GrabOffset);
}

// --- cursor ------------------------------------------------------------------------------------

void TGameCursor::Change(const std::string& Number) {
  Frame = 0;
  CursorNumber = Number;
}

void TGameCursor::Draw() {
  const std::string animation = kCursorPath + CursorNumber + "/";
  // Frame keys are the animation path plus the frame number, for example kCursorPath + "0/3".
  const auto it = UIEntryDict.find(animation + std::to_string(Frame));
  if (it == UIEntryDict.end() || !it->second) return;
  TXQIMGEntry* node = it->second;
  const std::int32_t delay = node->Get("delay", std::int32_t{100});
  // FTime grows by 17 per call against a delay of 100 by default, so a frame advances on the sixth
  // call (102 > 100).
  FTime += 17;
  if (FTime > delay) {
    ++Frame;
    // Wraps to frame 0 when the next numbered frame is not cached.
    if (!UIEntryDict.contains(animation + std::to_string(Frame))) Frame = 0;
    FTime = 0;
  }
  // A frame without an "origin" child keeps the previous frame's origin.
  if (const TXQIMGEntry* origin = node->GetChild("origin")) Origin = {origin->Vector().X, origin->Vector().Y};
  Offset = {3 - Origin.X, 3 - Origin.Y};
  TGuiCanvas* canvas = UIEngine ? UIEngine->Canvas() : nullptr;
  TEngineHost* host = UIEngine ? UIEngine->Parent() : nullptr;
  if (!canvas || !host) return;
  const TPointI mouse = ScaledMouse(*host);
  const auto texture = UITextureCache.find(node);
  if (texture == UITextureCache.end()) return;
  canvas->Draw(texture->second, static_cast<float>(mouse.X + Offset.X), static_cast<float>(mouse.Y + Offset.Y),
               gfx::kBlendNormal);
}

// --- module ------------------------------------------------------------------------------------

void InitializeUIUtils() {
  UIEntryDict.clear();
  UITextureCache.clear();
  UIButtonDict.clear();
  UIFormDict.clear();
  UIImageDict.clear();
  UILabelDict.clear();
  UIEditDict.clear();
  GameCursor = std::make_unique<TGameCursor>();
  // Builders return early until the engine is created elsewhere.
  UIEngine.reset();
  CurrentUIForm.clear();
  DraggedItemEntry = nullptr;
}

void FinalizeUIUtils() {
  // The engine goes first. The registries still hold pointers to its controls, but they are
  // emptied below before anything can use them.
  UIEngine.reset();
  GameCursor.reset();
  for (auto& [node, texture] : UITextureCache) gfx::DestroyTexture(texture);
  UITextureCache.clear();
  UIEntryDict.clear();
  UIButtonDict.clear();
  UIFormDict.clear();
  UIImageDict.clear();
  UILabelDict.clear();
  UIEditDict.clear();
  CurrentUIForm.clear();
  DraggedItemEntry = nullptr;
}
