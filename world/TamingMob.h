#pragma once
// Mounts: the pictures of a mount (and of its saddle, when a saddle file names the mount) drawn as
// one sprite per picture of the current action and frame, following the local avatar. While
// riding, the avatar takes the mount's character action and is lifted by the mount's navel.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/ColorUtils.h"
#include "core/PXT_Sprites.h"

class TXQIMGEntry;

class TTamingMob : public TSpriteEx {
public:
  explicit TTamingMob(TSprite* AParent);

  void DoMove(float MoveCount) override;
  std::string_view ClassName() const override { return "TTamingMob"; }

  // Fills SaddleList from the saddle files of the Character archive's "TamingMob" folder.
  static void LoadSaddleList();
  // The mount of item ID with its saddle, its pictures cut with ColorEffect and Value. Does not
  // remove the current mount. Nothing for an id without an image.
  static void Create(const std::string& ID, TColorEffect ColorEffect, std::int32_t Value);
  static void CreateSaddle(const std::string& ID, TColorEffect ColorEffect, std::int32_t Value);
  static void CreateTaming(const std::string& ID, TColorEffect ColorEffect, std::int32_t Value);
  // One sprite per picture of MountEntry's start action and frame.
  static void CreateSprites(TColorEffect ColorEffect, std::int32_t Value);
  // Ends the ride: every mount sprite goes with its pictures' textures, the avatar is lowered.
  static void Delete();

  std::string UpPath;
  std::string Path;
  std::string ID;
  std::string State;
  std::int32_t Frame = 0;
  std::string ImageNum;
  std::int32_t FTime = 0;
  std::int32_t Delay = 100;
  std::int32_t Flip = 1;
  TPoint Origin{0, 0};
  bool FixedImageNum = false;
  bool IsSaddle = false;
  std::string PartIndex;
};

extern TXQIMGEntry* MountEntry;
// "0" + mount id (as a saddle file names it) to the saddle file's id.
extern std::unordered_map<std::string, std::string> SaddleList;
// Path of action/frame + "/" + picture index to the picture's name.
extern std::unordered_map<std::string, std::string> MountPartImages;
// Saddle path + "/" + action + "/" + frame to the mount frame's "delay" node; none for a mount frame
// without a delay (its saddle then takes the mount's default delay, as the mount does).
extern std::unordered_map<std::string, const TXQIMGEntry*> SaddleDelays;
// The mount belongs to a chair and stays in "sit".
extern bool ChairMount;

// The module's variables back to their defaults (the sprites belong to the engine).
void FinalizeTamingMob();
// The same but for the saddle list, which the folder opening reads: the mount goes.
void ReleaseMount();
