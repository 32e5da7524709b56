#pragma once
// The character avatar: a stack of part sprites (body, arm, head, face, hair, cap, coat, weapon, ...)
// that look up their pictures every step for the avatar's action and frame, ordered by the Base
// archive's z-map and joined by the anchor vectors the pictures carry. The local player keeps its
// parts in an engine of its own, renders them into one texture per step and draws that texture
// into the scene; it walks, jumps, climbs and takes portals over the current map's footholds,
// ladders and portals, and the camera follows it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/PXT_Sprites.h"
#include "world/Footholds.h"
#include "world/LadderRopes.h"
#include "world/MapPortal.h"

enum TDir { dLeft, dRight, no };
enum TLadderType { rtLadder, rtRope };

class TAvatarParts;

class TPlayer : public TJumperSprite {
public:
  explicit TPlayer(TSprite* AParent);
  // The local player also clears ZMapLayers, frees its engine and its texture.
  ~TPlayer() override;

  // Creates the local player in the main engine at the map's spawn portal, dressed in the
  // default outfit (called by the map loader on its first load).
  static void SpawnNew();
  // Wears one more item on the local player.
  static void Spawn(const std::string& EquipID);
  // Adds the part sprites of one item to this avatar in UseEngine.
  void CreateEquip(const std::string& EquipID, TSpriteEngine* UseEngine);
  // Marks every part dead and empties SpriteList.
  void RemoveSprites();
  // The render procedure of AvatarTexture: draws the parts, moves them one step, frees the dead.
  void TargetEvent();

  // One step of the local player: jump physics, the avatar picture, keys, footholds, ladders,
  // portals and the camera.
  void DoMove(float MoveCount) override;
  // The local player draws AvatarTexture; other avatars draw nothing themselves.
  void DoDraw() override;

  // Puts the avatar at (X, Y - 10) over the foothold below (X, Y - 2), falling (after LOAD MAP).
  void PlaceAtSpawn(float SX, float SY);

  std::unique_ptr<TSpriteEngine> AvatarEngine;
  TFoothold* FH = nullptr;
  // FootholdGeneration when FH was last known to be current.
  std::uint32_t FHGeneration = 0;
  bool InLadder = false;
  bool OnLadder = false;
  bool FallFlag = true;
  std::int32_t FallCounter = 0;
  std::int32_t OffY = 0;
  bool OnPortal = false;
  TDir Dir = no;
  float SpeedL = 0;
  float SpeedR = 0;
  float CurrentX = 0;
  std::string Action;
  std::string PlayerName;
  std::int32_t NameWidth = 0;
  bool FAttack = false;
  bool SkillDone = false;
  std::int32_t NameTagTargetIndex = 0;
  TPortalInfo CurrentPortal;
  TPortalInfo Portal;
  TLadderType LadderType = rtLadder;
  std::string StandType = "stand1";
  std::string WalkType = "walk1";
  std::vector<TAvatarParts*> SpriteList;
  bool ShowHair = false;
  bool DressCap = false;
  std::int32_t CapType = 0;
  std::string WeaponNum;
  bool ResetAction = false;
  std::string NewAction;
  std::string AfterImageStr;
  std::string AttackAction;
  std::string Str;
  std::vector<std::string> AttackActions;
  std::vector<std::string> AttackOFs;
  bool Flip = false;
  bool OtherPlayer = false;
  TPoint Neck{0, 0}, Navel{0, 0}, Hand{0, 0}, Brow{0, 0}, HandMove{0, 0};
  TPoint ArmHand{0, 0}, ArmNavel{0, 0};
  TPoint BodyNeck{0, 0}, BodyNavel{0, 0}, BodyHand{0, 0};
  TPoint lHandMove{0, 0};
  TPoint HeadBrow{0, 0}, HeadNeck{0, 0};
  TPoint TamingNavel{0, 0};
  double MoveX = 0;
  double MoveY = 0;
  TPoint BrowPos{0, 0};
  std::int32_t NewZ = 0;

private:
  // The foothold's layer band: layer x 100000 + 60000.
  void TakeFootholdZ(const TFoothold* F);
  // Arrival at the target portal of CurrentPortal after the map load.
  void ArriveAtPortal();
  void FollowCamera();
  void WalkLeft(TPoint P1, TPoint P2);
  void WalkRight(TPoint P1, TPoint P2);
};

class TAvatarParts : public TSpriteEx {
public:
  explicit TAvatarParts(TSprite* AParent);

  // The action logic of one step (keys, riding, sitting, skills, expressions), then UpdateFrame.
  void DoMove(float MoveCount) override;
  // Ends the form's one-shot requests, then draws the part while ShowPlayer holds.
  void DoDraw() override;

  // The shown action is an attack: it begins with "stab", "swing" or "shoot".
  bool IsAttack() const;
  // The per-step timing, picture, visibility, z and anchoring of the part.
  void UpdateFrame();
  // The owner shows the current skill's action.
  bool IsSkillAction() const;

  std::int32_t FTime = 0;
  std::int32_t FaceTime = 0;
  std::int32_t FAnimDelay = 0;
  std::string ID;
  std::string State = "stand1";
  std::string Expression = "blink";
  std::string WpNum;
  std::int32_t Frame = 0;
  bool DoFaceAnim = false;
  std::int32_t FaceCount = 0;
  std::int32_t AlertCount = 0;
  std::int32_t FaceFrame = 0;
  std::int32_t BlinkCount = 0;
  std::int32_t BlinkTime = 0;
  std::string Image;
  std::int32_t FrameCount = 0;
  bool AnimRepeat = true;
  bool AnimEnd = false;
  bool AnimZigzag = false;
  std::int32_t Value = 1;
  TPlayer* Owner = nullptr;
  bool ChangeFrame = false;
  TPoint Origin{0, 0};
  std::int32_t Flip = 1;
  TPoint MoveOffset{0, 0};
  bool Animate = true;
  std::int32_t Counter = 0;
  // The action player's action runs on this part, from its restart to its end, in place of the
  // part's own choice of action.
  bool PlayedAction = false;

private:
  // Steps 1 to 21 of the local part's action logic; false when the step ends early.
  bool ApplyActionLogic();
  void ApplyFormOverrides();
  void ApplyAnchors(const std::string& Path);
};

// --- Item tables ---------------------------------------------------------------------------------
// Folder of the item in the Character archive ("" for body and head, "Cap/", "Weapon/", ...).
std::string GetEquipFolder(const std::string& ID);
// Part kind: 0 head, 1 body, 2 cap, 3 face, 4 hair, 5 glove, 6 face accessory, 7 eye accessory,
// 8 earring, 9 cape, 10 coat, 11 long coat, 12 pants, 13 shield, 14 shoes, 15 weapon, 16 cash
// weapon, 18 and 19 mounts; 0 for anything else.
std::int32_t GetPartType(const std::string& ID);
// id div 10000 - 100, in decimal.
std::string GetWeaponNum(const std::string& ID);
// The after-image name of a weapon id ("swordOL", "mace", ...; "" for none).
std::string GetAfterImageName(const std::string& ID);
// The full path is in the character path cache.
bool HasCharEntry(const std::string& Path);

extern const std::vector<std::string> DefaultEquipIDs;

// --- Module state --------------------------------------------------------------------------------
extern TPlayer* LocalPlayer;
extern std::vector<std::string> EquippedIDs;
extern std::vector<std::string> LoadedEquipIDs;
extern std::vector<std::string> ZMapLayers;
extern TTexture AvatarTexture;
extern std::int32_t BlinkTimes;
extern std::int32_t ExpressionApplyCount;
extern std::int32_t PlayApplyCount;

// Avatar state that the mount, chair, skill and morph code write; read by the parts and the
// movement. Defaults: no mount, no seat, no skill playing, no morph.
extern bool IsRiding;
extern TPoint NavelOffset;
extern std::string CharacterAction;
extern bool IsSitting;
extern bool CanSit;
extern TPoint BodyRelMove;
extern std::string SitAction;
extern bool SkillReady;
extern bool SkillCasting;
extern bool SkillAttack;
extern std::string CurrentSkillID;
extern bool Morphed;
// The avatar preview target that the frame loop renders while the avatar builder is open; the
// frame export cuts its pictures from it.
extern TTexture AvatarTargetTexture;

// The avatar builder's export state, read and written by the parts. Defaults: nothing requested.
namespace AvatarForm {
extern bool SaveAllFrames;
extern bool SaveSingleFrame;
extern bool ChangeExpressionListBox;
extern std::int32_t Frame;                                       // export counter
extern std::vector<std::string> AllFrames;                       // "action.frame" names
extern std::int32_t AllFrameIndex;                               // selected line of the frame list, -1 for none
extern std::string ExpressionText;                               // the expression list's text
extern std::int32_t TrackBarX, TrackBarY, TrackBarW, TrackBarH;  // the crop
extern std::string Label2;                                       // the status label
// Where exported frames go; empty: the folder "Export" beside the executable.
extern std::string ExportFolder;
// Why the last frame of a Save All was not written (naming the file); empty while nothing failed.
// The builder reports and clears it.
extern std::string ExportError;
}  // namespace AvatarForm

// The action player's state. Defaults: not playing.
namespace ActionPlayer {
extern bool DoPlay;
extern bool Playing;
extern std::string SelectedAction;  // the selected line of the action list, "" for none
}  // namespace ActionPlayer

// The named timer "aaa": writes the next frame of the Save All export, cut at (WX, WY) from the
// avatar preview target. A frame that cannot be written ends the export, empties the status label
// and leaves the reason in ExportError.
void ExportAvatarFrame(std::int32_t WX, std::int32_t WY);


// Module start-up and shut-down: empty item lists, default avatar state; shut-down ends with
// ResetTolloCharacter.
void InitializeTolloCharacter();
void FinalizeTolloCharacter();
// Returns every variable of this module to its declared default; the two avatar textures are
// destroyed and the local player is let go (it belongs to the engine).
void ResetTolloCharacter();
// The same without the avatar preview target, which the program makes once at start-up: the avatar,
// what it wears and its texture go.
void ReleaseAvatarState();
