/*
 * Builds the character-info window, its six attached pages and the separate guild window from skin
 * pictures and fixed labels, then wires their buttons through OnMouseDownOf. The item page toggles
 * on its own, and the five lower pages open one at a time through ShowLowerPage. The close button
 * hides the window and every page and clears UserInfoOpen. The avatar view is registered once in
 * the image dictionary; its Paint cuts out the region SourceRegion computes from the player's and
 * the world's positions.
 */
#include "gui/UIWindow2UserInfo.h"

#include <charconv>
#include <cmath>
#include <functional>

#include "core/Global.h"
#include "gui/UI_Utils.h"
#include "world/NameTag.h"
#include "world/TolloCharacter.h"

TUserInfoAvatarImage* UserInfoAvatar = nullptr;
bool UserInfoOpen = false;

namespace {

constexpr const char* kAvatarImageKey = "UserInfoAvatarImage";
constexpr const char* kCloseKey = "UserInfoFormClose";
constexpr const char* kGuildCloseKey = "GuildFormClose";
constexpr const char* kCloseSkin = "UI.xq/Basic.img/BtClose3";
constexpr const char* kGuildPath = "UI.xq/GuildUI.img/";
constexpr int kViewWidth = 93, kViewHeight = 80;

// For example, PageKey("item") is kUserInfoPath + "item/backgrnd", the window key of the item
// page.
std::string C(const std::string& Name) { return kUserInfoCharacterPath + Name; }
std::string PageKey(const std::string& Name) { return kUserInfoPath + Name + "/backgrnd"; }

TAForm* Window(const std::string& Key) {
  const auto it = UIFormDict.find(Key);
  return it == UIFormDict.end() ? nullptr : it->second;
}

void TogglePage(const char* Name) {
  // A page that was never built is ignored.
  if (TAForm* page = Window(PageKey(Name))) page->SetVisible(!page->Visible());
}

// The fame label's number moved by Delta; a text that is not a number stays as it is.
void ChangeFame(int Delta) {
  const auto it = UILabelDict.find("UserInfoFame");
  if (it == UILabelDict.end()) return;
  const std::string text = it->second->Text();
  long long fame = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fame);
  // Only a whole number changes: "555" becomes "556" with Delta 1, while "55a", an empty text or a
  // number past long long's range stays as it is.
  if (error != std::errc() || end != text.data() + text.size()) return;
  it->second->SetText(std::to_string(fame + Delta));
}

// Hides the four lower pages other than Name, then shows or hides Name.
void ShowLowerPage(const char* Name) {
  // All five lower pages sit at (0, 191), so only one is open at a time. The toggle comes after
  // the others are hidden, so pressing the open page's button again closes it.
  for (const char* other : {"personality", "collect", "ride", "pet", "damage"})
    if (std::string_view(other) != Name) HideUserInfoPages({other});
  TogglePage(Name);
}

// A button not registered under Key gets no handler; the engine's mouse-down arguments are
// dropped.
void OnMouseDownOf(const std::string& Key, std::function<void()> Action) {
  const auto it = UIButtonDict.find(Key);
  if (it == UIButtonDict.end()) return;
  it->second->OnMouseDown = [Action = std::move(Action)](TAControl*, TMouseButton, TShiftState, int, int) { Action(); };
}

void WireHandlers() {
  OnMouseDownOf(C("BtPopUp"), [] { ChangeFame(1); });
  OnMouseDownOf(C("BtPopDown"), [] { ChangeFame(-1); });
  OnMouseDownOf(C("BtItem"), [] { TogglePage("item"); });
  OnMouseDownOf(kCloseKey, [] {
    if (TAForm* main = Window(C("backgrnd"))) main->SetVisible(false);
    // The item page is hidden too, not only the lower ones.
    HideUserInfoPages({"item", "personality", "collect", "ride", "pet", "damage"});
    UserInfoOpen = false;
  });
  OnMouseDownOf(C("BtPersonality"), [] { ShowLowerPage("personality"); });
  OnMouseDownOf(C("BtCollect"), [] { ShowLowerPage("collect"); });
  OnMouseDownOf(C("BtRide"), [] { ShowLowerPage("ride"); });
  OnMouseDownOf(C("BtPet"), [] { ShowLowerPage("pet"); });
  OnMouseDownOf(C("BtDamage"), [] { ShowLowerPage("damage"); });
  OnMouseDownOf(C("BtFamily"), [] {
    if (TAForm* guild = Window(kGuildWindowPath)) {
      guild->SetVisible(!guild->Visible());
      guild->BringToFront();
    }
  });
  OnMouseDownOf(kGuildCloseKey, [] {
    if (TAForm* guild = Window(kGuildWindowPath)) guild->SetVisible(false);
  });
}

std::int32_t Round(double Value) { return static_cast<std::int32_t>(std::nearbyint(Value)); }

}  // namespace

void HideUserInfoPages(std::initializer_list<const char*> Names) {
  for (const char* name : Names)
    if (TAForm* page = Window(PageKey(name))) page->SetVisible(false);
}

void CreateUserInfoForm() {
  if (!UIEngine) return;
  const std::string backgrnd = C("backgrnd");
  // The whole build runs on every call; the open flag is set each time, and the handlers are
  // assigned again at the end.
  CreateUIForm(backgrnd, 517, 320);
  CreateUIButtonAs(kCloseKey, kCloseSkin, 250, 7);
  CreateUIImage(C("backgrnd2"), 0, 0);
  UserInfoOpen = true;

  // The view is made only once. The pointer is cleared first, so it stays null rather than stale
  // when the main window is missing.
  if (!UIImageDict.contains(kAvatarImageKey)) {
    UserInfoAvatar = nullptr;
    if (TAForm* main = Window(backgrnd)) {
      UserInfoAvatar = NewControl<TUserInfoAvatarImage>(main);
      UserInfoAvatar->SetBounds(12, 49, 200, 200);
      UIImageDict[kAvatarImageKey] = UserInfoAvatar;
    }
  }

  CreateUIImage(C("name"), 0, 0);
  CreateUILabel("UserInfoName", NameTagText, 26, 137, 2);
  CreateUILabel("UserInfoLv", "255", 152, 69, 0);
  CreateUILabel("UserInfoJob", "SuperGM", 152, 87, 0);
  CreateUILabel("UserInfoFame", "555", 152, 105, 0);
  for (const char* button : {"BtPopUp", "BtPopDown", "BtFamily", "BtParty", "BtTrad", "BtItem", "BtPersonality",
                             "BtCollect", "BtRide", "BtPet", "BtDamage"})
    CreateUIButton(C(button), 0, 0);

  struct TPage {
    const char* Name;
    int X, Y;
    std::initializer_list<const char*> Pictures;
  };
  const TPage pages[] = {
      {"item", 272, 0, {"backgrnd2"}},
      {"personality", 0, 191, {"backgrnd2", "backgrnd3", "backgrnd4"}},
      {"collect", 0, 191, {"backgrnd2"}},
      {"ride", 0, 191, {"backgrnd2", "backgrnd3"}},
      {"pet", 0, 191, {"backgrnd2", "backgrnd3"}},
      {"damage", 0, 191, {"backgrnd2", "backgrnd3"}},
  };
  for (const TPage& page : pages) {
    CreateAttachForm(PageKey(page.Name), backgrnd, page.X, page.Y, false);
    for (const char* picture : page.Pictures)
      CreateUIImage(kUserInfoPath + std::string(page.Name) + "/" + picture, 0, 0);
  }

  const std::string guild = kGuildPath;
  CreateUIForm(kGuildWindowPath, 317, 220);
  // Hidden right after CreateUIForm, so every call leaves the guild window closed until BtFamily
  // toggles it.
  if (TAForm* window = Window(kGuildWindowPath)) window->SetVisible(false);
  CreateUIImage(guild + "backgrnd2", 0, 0);
  CreateUIImage(guild + "noGuild/backgrnd", 0, 0);
  CreateUIButton(guild + "noGuild/button:Search", 0, 0);
  CreateUIButton(guild + "noGuild/button:Make", 0, 0);
  CreateUIButtonAs(kGuildCloseKey, kCloseSkin, 514, 5);

  WireHandlers();
}

void ResetUserInfo() {
  UserInfoAvatar = nullptr;
  UserInfoOpen = false;
}

bool TUserInfoAvatarImage::SourceRegion(gfx::RectI& Region) {
  // No region without a player or an avatar texture, and none when the player has no engine.
  if (!LocalPlayer || !AvatarTexture) return false;
  const TSpriteEngine* engine = LocalPlayer->Engine();
  if (!engine) return false;
  const double worldX = engine->WorldX, worldY = engine->WorldY;
  // The cut around the avatar where it stands on the screen: 50 left of and 80 above its position,
  // moved by the seat's offset and against the mount's.
  const std::int32_t x = Round(LocalPlayer->X() - worldX - 50 + BodyRelMove.X - NavelOffset.X);
  const std::int32_t y = Round(LocalPlayer->Y() - worldY - 80 + BodyRelMove.Y - NavelOffset.Y);
  // The texture holds the avatar at a fixed place of its own; the player draws its top-left corner
  // at this point of the screen.
  const std::int32_t textureX = Round(LocalPlayer->MoveX - worldX) - 580;
  const std::int32_t textureY = Round(LocalPlayer->MoveY - worldY) - 580;
  // For example, take a player at (1000, 700) with MoveX and MoveY equal to X and Y, the world at
  // (600, 400) and no seat or mount offsets. Then x is 350 and textureX is -180, so the cut runs
  // from 530 to 623 across and from 500 to 580 down, 50 left of and 80 above the texture's point
  // 580.
  Region = {x - textureX, y - textureY, x - textureX + kViewWidth, y - textureY + kViewHeight};
  return true;
}

void TUserInfoAvatarImage::Paint() {
  TGuiCanvas* canvas = Canvas();
  gfx::RectI source;
  if (!canvas || !SourceRegion(source)) return;
  // The source region is exactly 93 x 80, the target's size, so the stretch draws one to one at
  // the control's client origin.
  canvas->DrawStretchRegion(AvatarTexture, source,
                            {static_cast<float>(ClientLeft()), static_cast<float>(ClientTop()),
                             static_cast<float>(kViewWidth), static_cast<float>(kViewHeight)},
                            gfx::SameColor4(0xFFFFFFFFu), gfx::kBlendNormal);
}
