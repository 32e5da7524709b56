#pragma once
// The game-style character-info window: a live view of the avatar, its name, level, job and fame
// (raised and lowered by two buttons), an item page that opens to its right, five pages that open
// below it one at a time (personality, collection, riding, pet, damage), and the separate guild
// window. It opens from the status bar's character submenu; closing only hides it, and the next
// opening shows it again as it was left (a changed fame stays).
#include <initializer_list>
#include <string>

#include "gui/AButton.h"

// The avatar view: a 93 x 80 cut of the avatar texture around the avatar, drawn at the view's place
// (the control itself is 200 x 200 for the mouse).
class TUserInfoAvatarImage : public TAImage {
public:
  void Paint() override;
  // The region of the avatar texture that the view shows now; false while there is no avatar.
  static bool SourceRegion(gfx::RectI& Region);
};

// The avatar view, registered as the image "UserInfoAvatarImage"; none before the first opening.
extern TUserInfoAvatarImage* UserInfoAvatar;
// Set by every opening and cleared by the close button; while it is set the avatar texture is needed.
extern bool UserInfoOpen;

// Builds the windows at the first call; later calls show the main window again with every page and
// the guild window hidden.
void CreateUserInfoForm();
// Hides the pages of the names given ("item", "personality", "collect", "ride", "pet", "damage").
void HideUserInfoPages(std::initializer_list<const char*> Names);
// Forgets the avatar view and the open flag (the engine owns and frees the windows).
void ResetUserInfo();

// Skin paths.
inline constexpr const char* kUserInfoPath = "UI.xq/UIWindow2.img/UserInfo/";
inline constexpr const char* kUserInfoCharacterPath = "UI.xq/UIWindow2.img/UserInfo/character/";
inline constexpr const char* kGuildWindowPath = "UI.xq/GuildUI.img/backgrnd1";
