/*
 * Runs the local avatar: a jumper sprite that walks, jumps, climbs, drops through footholds and
 * takes portals, plus one part sprite for each picture of each worn item, kept in the player's own
 * sprite engine. Each step the player moves, then the parts are run and drawn into a 1024-pixel
 * square texture, which DoDraw copies to the screen at the player's position. Each part picks its
 * action and frame from keys and character data, then places itself through its image's origin and
 * map vectors relative to body, head and arm. Shared globals carry riding, sitting, skill and
 * viewer-form requests between parts, and the Reset and Release functions return them to their
 * defaults.
 */
#include "world/TolloCharacter.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/Global.h"
#include "core/Tools.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "platform/gfx/Texture.h"
#include "platform/input/Keyboard.h"
#include "world/AfterImage.h"
#include "world/Companions.h"
#include "world/DamageNumber.h"
#include "world/TolloCharacterEx.h"
#include "world/TolloMap.h"

// Set by SpawnNew. Cleared by the destructor of that same player, and by ReleaseAvatarState.
TPlayer* LocalPlayer = nullptr;
// SpawnNew appends each default id here, even one whose file could not be loaded.
std::vector<std::string> EquippedIDs;
// Ids whose image file has already been dumped into ImageEntries. CreateEquip checks this list, so
// wearing the same id twice dumps it only once.
std::vector<std::string> LoadedEquipIDs;
// Layer names from zmap.img, in file order. A part whose picture names a layer gets its Z lowered
// by that layer's index (see UpdateFrame).
std::vector<std::string> ZMapLayers;
// The 1024x1024 target that the avatar engine draws into. DoDraw copies it to the screen.
TTexture AvatarTexture;
// What the avatar's parts last drew into AvatarTexture.
static TGameCanvas::TDrawnDraws AvatarTextureDraws;
// How many blink cycles a face animation runs before it stops. A roll of Random(1500) sets it to 1
// or 2 now and then.
std::int32_t BlinkTimes = 0;
// Counts the parts that applied the expression request. DoDraw drops the request once more than 5
// have applied it.
std::int32_t ExpressionApplyCount = 0;
// Counts the parts that applied the play request. DoDraw drops the request once more than 2 have
// applied it.
std::int32_t PlayApplyCount = 0;

// While riding, parts take CharacterAction, do not walk, jump or go prone, and weapon parts are
// hidden.
bool IsRiding = false;
// For the local avatar this becomes TamingNavel, which is subtracted from the offsets of brow- and
// navel-anchored parts.
TPoint NavelOffset{0, 0};
// While riding, parts take this as their state unless it is "hideBody". "StabT2" is rewritten to
// "stabT2" first.
std::string CharacterAction;
// While sitting, every part's state is forced to SitAction at the end of its action logic, and
// weapon parts are hidden.
bool IsSitting = false;
// Recomputed by every part on each step: false while that part is in a ladder or rope state.
bool CanSit = true;
// The local avatar's move offset while sitting, used only when the body frame has no move vector
// of its own.
TPoint BodyRelMove{0, 0};
std::string SitAction;
// While false, parts do not start walking, go prone, attack or turn, and WalkLeft/WalkRight keep
// their speed at zero unless riding.
bool SkillReady = true;
// Together with SkillReady being false, makes every part restart the skill's action. Cleared when
// an animation ends in alert.
bool SkillCasting = false;
// Set to false whenever a normal attack or a prone stab starts.
bool SkillAttack = false;
// Prefix of the AvatarData key "<id>/action", which names the action the skill plays.
std::string CurrentSkillID;
// While set, parts skip all action logic and frame updates, and the owner's MoveX is pushed to
// -99999.
bool Morphed = false;

// ExportAvatarFrame saves rectangles of this texture. ResetTolloCharacter destroys it.
TTexture AvatarTargetTexture;

namespace AvatarForm {
// While set, every local part step schedules an export and shows the frame AllFrames[Frame]. It is
// cleared by DoDraw at frame 96, and by a failed save.
bool SaveAllFrames = false;
// Freezes local parts at AllFrames[AllFrameIndex]. It also stops the swing sound and trail.
bool SaveSingleFrame = false;
// A one-shot request that parts apply in ApplyFormOverrides. DoDraw clears it after more than 5
// parts have applied it.
bool ChangeExpressionListBox = false;
// Index of the next frame to export. ExportAvatarFrame increments it first, then saves entry Frame
// - 1.
std::int32_t Frame = 0;
// Frame names in "action.frame" form, which SplitFrameName splits apart.
std::vector<std::string> AllFrames;
// Index used by SaveSingleFrame; -1 selects nothing.
std::int32_t AllFrameIndex = -1;
// An empty text leaves the parts' expression unchanged.
std::string ExpressionText;
// X and Y shift the export rectangle from the avatar-based corner; W and H give its size.
std::int32_t TrackBarX = 0, TrackBarY = 0, TrackBarW = 0, TrackBarH = 0;
// Status text holding the last saved path. It is cleared when a save fails.
std::string Label2;
// When empty, exports go to an "Export" folder next to the executable.
std::string ExportFolder;
// The message from the last failed save.
std::string ExportError;
}  // namespace AvatarForm

namespace ActionPlayer {
// A one-shot request to start SelectedAction. DoPlay is dropped after more than 2 parts have
// applied it.
bool DoPlay = false;
// While false, each part clears its PlayedAction on every step, so a played action stops holding
// the state.
bool Playing = false;
// When empty, a play request restarts the current state at frame 0 but marks nothing as played.
std::string SelectedAction;
}  // namespace ActionPlayer

// SpawnNew creates these in list order through CreateEquip, and appends each one to EquippedIDs.
const std::vector<std::string> DefaultEquipIDs = {"01302030", "00002000", "01062055", "01072054",
                                                  "01040005", "00020000", "00030020", "00012000"};

namespace {

// Key codes as GameKeyboard reads them. The expression keys are kKeyF1 + 0..6, one for each entry
// of kExpressionKeys.
constexpr int kKeyAlt = 56, kKeyCtrl = 29, kKeyUp = 200, kKeyDown = 208, kKeyLeft = 203, kKeyRight = 205, kKeyF1 = 59;
// Entry k is chosen while key kKeyF1 + k is held. When several are held, the last one in the loop
// wins.
constexpr const char* kExpressionKeys[7] = {"hit", "smile", "troubled", "cry", "angry", "bewildered", "stunned"};
// The parts stand at the engine's default sprite position; this origin puts the avatar's foot point
// on texture pixel (579, 580).
constexpr float kEngineOriginX = -379, kEngineOriginY = -380;
// Width and height of AvatarTexture and of the avatar engine's visible area.
constexpr int kAvatarTextureSize = 1024;

// With no keyboard, every key reads as not held and not released.
bool Held(int Code) { return GameKeyboard && GameKeyboard->GetKey(Code); }
bool Released(int Code) { return GameKeyboard && GameKeyboard->GetKeyReleased(Code); }

std::int32_t Round(double Value) { return static_cast<std::int32_t>(std::nearbyint(Value)); }

// rfind starting at position 0 can only match at the start, so no other position is searched.
bool StartsWith(const std::string& Text, const std::string& Prefix) { return Text.rfind(Prefix, 0) == 0; }
bool EndsWith(const std::string& Text, const std::string& Suffix) {
  return Text.size() >= Suffix.size() && Text.compare(Text.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
}

// id div 10000, or -1 for an id that is no number.
std::int32_t IdGroup(const std::string& ID) {
  // Example: "01042000" parses as 1042000, giving group 104. Leading zeros are accepted, and a
  // negative id divides toward zero.
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(ID.data(), ID.data() + ID.size(), value);
  // The end check rejects trailing text: "0104abc" gives -1 rather than a group.
  if (ID.empty() || ec != std::errc() || end != ID.data() + ID.size()) return -1;
  return static_cast<std::int32_t>(value / 10000);
}

// Null for any path that no DumpData call has put into ImageEntries.
TXQIMGEntry* CachedChar(const std::string& Path) {
  const auto it = ImageEntries.find(Path);
  return it == ImageEntries.end() ? nullptr : it->second;
}

// A value of the character data as a number; a missing key or text reads 0.
double DataNumber(const std::string& Key) {
  const auto it = AvatarData.find(Key);
  if (it == AvatarData.end()) return 0;
  // Both integer and floating values widen to double. A text value falls through to 0.
  if (const auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
  if (const auto* d = std::get_if<double>(&it->second)) return *d;
  return 0;
}

// Null both for a missing key and for a key whose value is not text.
const std::string* DataText(const std::string& Key) {
  const auto it = AvatarData.find(Key);
  return it == AvatarData.end() ? nullptr : std::get_if<std::string>(&it->second);
}

// Local helpers for adding and subtracting the map vectors in ApplyAnchors.
TPoint operator+(TPoint A, TPoint B) { return {A.X + B.X, A.Y + B.Y}; }
TPoint operator-(TPoint A, TPoint B) { return {A.X - B.X, A.Y - B.Y}; }

// The ground below P: its height, and F the foothold; none when no foothold lies below.
bool FindGround(TPoint P, TFoothold*& F, std::int32_t& Height) {
  // F is cleared first, so callers see null when no foothold tree exists. Height is left untouched
  // in that case.
  F = nullptr;
  if (!FootholdTree) return false;
  const TPoint below = FootholdTree->FindBelow(P, F);
  Height = below.Y;
  // Found only when the tree returns a real height and also hands back a foothold.
  return below.Y != NoFootholdBelow && F != nullptr;
}

// Reads the /proc/self/exe link. If that fails it falls back to the working directory; if that
// fails too, the result is an empty path.
std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

// "action.frame" into its two halves; false when it has no frame number.
bool SplitFrameName(const std::string& Name, std::string& Action, std::int32_t& FrameNo) {
  // The last dot splits the name, so "a.b.3" gives action "a.b" and frame 3. "stand1." fails on
  // its empty number, and the outputs are written only on success.
  const std::size_t dot = Name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string number = Name.substr(dot + 1);
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (number.empty() || ec != std::errc() || end != number.data() + number.size()) return false;
  Action = Name.substr(0, dot);
  FrameNo = value;
  return true;
}

}  // namespace

// ====================================================================================== tables

std::string GetEquipFolder(const std::string& ID) {
  // Example: "01042000" has group 104 and gives "Coat/". A non-numeric id gives group -1, and it
  // and every unlisted group, 0 and 1 included, give "", so the file is looked up without a
  // folder.
  const std::int32_t n = IdGroup(ID);
  if (n == 2 || n == 5) return "Face/";
  if (n == 3 || n == 4 || n == 6) return "Hair/";
  switch (n) {
    case 100: return "Cap/";
    case 101:
    case 102:
    case 103: return "Accessory/";
    case 104: return "Coat/";
    case 105: return "Longcoat/";
    case 106: return "Pants/";
    case 107: return "Shoes/";
    case 108: return "Glove/";
    case 109: return "Shield/";
    case 110: return "Cape/";
    case 170: return "Weapon/";
    default: break;
  }
  if (n >= 121 && n <= 160) return "Weapon/";
  if (n >= 190 && n <= 199) return "TamingMob/";
  return "";
}

// The kind drives CreateEquip and UpdateFrame. 1 records body frame data, 3 records face data, 2
// is cap handling, 4 is hair, 15 is a weapon, 16 is a weapon with numbered inner nodes, and 6 and
// 7 are treated like the face. Unlisted groups give 0.
std::int32_t GetPartType(const std::string& ID) {
  const std::int32_t n = IdGroup(ID);
  switch (n) {
    case 0: return 1;
    case 1: return 0;
    case 2:
    case 5: return 3;
    case 3:
    case 4:
    case 6: return 4;
    case 100: return 2;
    case 101: return 6;
    case 102: return 7;
    case 103: return 8;
    case 104: return 10;
    case 105: return 11;
    case 106: return 12;
    case 107: return 14;
    case 108: return 5;
    case 109: return 13;
    case 110: return 9;
    case 170: return 16;
    case 198: return 18;
    default: break;
  }
  if (n >= 121 && n <= 160) return 15;
  if (n >= 190 && n <= 199) return 19;
  return 0;
}

// The group minus 100: group 130 gives "30". A non-numeric id gives "-101".
std::string GetWeaponNum(const std::string& ID) { return std::to_string(IdGroup(ID) - 100); }

// The name of the trail image under Character.xq/Afterimage. Groups not listed give "", which
// leaves no trail to find.
std::string GetAfterImageName(const std::string& ID) {
  switch (IdGroup(ID)) {
    case 121:
    case 125:
    case 132:
    case 137:
    case 138:
    case 155:
    case 169: return "mace";
    case 122:
    case 123:
    case 126:
    case 128:
    case 130:
    case 131:
    case 133:
    case 134:
    case 147: return "swordOL";
    case 124:
    case 127: return "swordOS";
    case 136: return "cane";
    case 139:
    case 140: return "swordTS";
    case 141:
    case 142: return "axe";
    case 143: return "spear";
    case 144: return "poleArm";
    case 145: return "bow";
    case 146: return "crossBow";
    case 148:
    case 158: return "knuckle";
    case 149: return "gun";
    case 152: return "dualBow";
    case 153: return "cannon";
    case 154: return "swordTK";
    case 156: return "swordZB";
    case 157: return "swordZL";
    default: return "";
  }
}

// True only for paths already dumped into ImageEntries.
bool HasCharEntry(const std::string& Path) { return ImageEntries.contains(Path); }

// ===================================================================================== TPlayer

TPlayer::TPlayer(TSprite* AParent) : TJumperSprite(AParent) {
  // The sprite's own picture is hidden with alpha 0; DoDraw shows the avatar texture in its place.
  // Starting in the falling state lets the first steps land it on ground.
  SetZ(20000);
  Offset = {-40, -79};
  JumpSpeed = 0.6f;
  JumpHeight = 9.5f;
  MaxFallSpeed = 8.0f;
  SetAlpha(0);
  Tag = 1;
  SetJumpState(jsFalling);
  TruncMove = true;
}

TPlayer::~TPlayer() {
  // Only the local player's destruction clears the module's avatar state. Other players leave it
  // alone.
  if (LocalPlayer != this) return;
  ZMapLayers.clear();
  // The parts go with the engine before the texture they draw into.
  SpriteList.clear();
  AvatarEngine.reset();
  if (AvatarTexture) gfx::DestroyTexture(AvatarTexture);
  AvatarTexture = {};
  AvatarTextureDraws = {};
  LocalPlayer = nullptr;
}

void TPlayer::SpawnNew() {
  // The texture is prepared before the engine check, so it exists even when no sprite engine is
  // running.
  GameCanvas.RenderToTexture(AvatarTexture, kAvatarTextureSize, kAvatarTextureSize, {});
  if (!SpriteEngine) return;

  TPlayer* player = NewSprite<TPlayer>(SpriteEngine.get());
  LocalPlayer = player;
  // A private engine on the same canvas. Its world origin puts the parts' default sprite positions
  // onto the texture, and its visible area matches the texture.
  player->AvatarEngine = std::make_unique<TSpriteEngine>();
  TSpriteEngine& engine = *player->AvatarEngine;
  engine.Canvas = GameCanvas;
  engine.WorldX = kEngineOriginX;
  engine.WorldY = kEngineOriginY;
  engine.VisibleWidth = kAvatarTextureSize;
  engine.VisibleHeight = kAvatarTextureSize;

  // The spawn point; a map without one puts the avatar at the origin.
  TPoint spawn{0, 0};
  // The first portal of type 0 is the spawn point.
  for (const TPortalInfo& portal : PortalList)
    if (portal.PortalType == 0) {
      spawn = {portal.X, portal.Y};
      break;
    }
  player->SetX(static_cast<float>(spawn.X));
  player->SetY(static_cast<float>(spawn.Y));
  TFoothold* below = nullptr;
  std::int32_t height = 0;
  // The ground is searched from 2 pixels above the spawn, so a spawn lying exactly on a foothold
  // still finds it.
  player->FH = FindGround({spawn.X, spawn.Y - 2}, below, height) ? below : nullptr;
  // Recording the current map generation lets DoMove drop FH when a later map load frees the
  // footholds.
  player->FHGeneration = FootholdGeneration;
  player->SetJumpState(jsFalling);

  // The layer list is rebuilt on every spawn, from zmap.img in the base archive.
  ZMapLayers.clear();
  if (TXQIMGFile* zmap = BaseArchive ? BaseArchive->GetImgFile("zmap.img") : nullptr; zmap && zmap->Root())
    for (const auto& layer : zmap->Root()->Children()) ZMapLayers.push_back(layer->Name());

  // Writes the arm text entries, keyed id/action/frame/arm, for ids 00002000 through 00002011.
  for (int n = 2000; n <= 2011; ++n) {
    const std::string id = "0000" + std::to_string(n);
    AvatarData[id + "/swingTF/0/arm"] = std::string("swingTF");
    AvatarData[id + "/swingT2/0/arm"] = std::string("swingT2");
    AvatarData[id + "/swingOF/0/arm"] = std::string("swingOF/0");
    AvatarData[id + "/swingOF/1/arm"] = std::string("swingOF/1");
    AvatarData[id + "/swingOF/2/arm"] = std::string("swingOF/2");
  }

  // A default id whose file is missing still lands in EquippedIDs, because CreateEquip just
  // returns for it.
  for (const std::string& id : DefaultEquipIDs) {
    player->CreateEquip(id, player->AvatarEngine.get());
    EquippedIDs.push_back(id);
  }
  // A weapon without attack actions leaves no attack to choose.
  if (!player->AttackActions.empty()) player->AttackAction = player->AttackActions.front();

  // Loads the damage-number images for the "NoRed1" skin.
  DamageSkinName = "NoRed1";
  TDamageNumber::Load(DamageSkinName);
}

void TPlayer::Spawn(const std::string& EquipID) {
  // Does nothing until SpawnNew has created the local player and its engine.
  if (LocalPlayer && LocalPlayer->AvatarEngine) LocalPlayer->CreateEquip(EquipID, LocalPlayer->AvatarEngine.get());
}

// Loads the item's image, dumps it into the shared caches once, applies per-kind settings, then
// creates one part sprite per distinct picture name. Finally it asks every part to jump to a fresh
// action. A null engine or a missing file or root does nothing.
void TPlayer::CreateEquip(const std::string& EquipID, TSpriteEngine* UseEngine) {
  if (!UseEngine) return;
  const std::string folder = GetEquipFolder(EquipID);
  const std::int32_t kind = GetPartType(EquipID);
  // Example path: "Coat/01042000.img" inside the character archive.
  TXQIMGFile* file = CharacterArchive ? CharacterArchive->GetImgFile(folder + EquipID + ".img") : nullptr;
  if (!file || !file->Root()) return;
  TXQIMGEntry* root = file->Root();

  // The dump runs only the first time an id is seen.
  if (std::find(LoadedEquipIDs.begin(), LoadedEquipIDs.end(), EquipID) == LoadedEquipIDs.end()) {
    DumpData(root, ImageEntries, ImageTextures, ceNone, 0);
    LoadedEquipIDs.push_back(EquipID);
  }

  // The prefix for the HasCharEntry queries below. They succeed only after this id has been
  // dumped.
  const std::string weaponImg = "Character.xq/Weapon/" + EquipID + ".img/";
  switch (kind) {
    case 2: {
      // The vslot text picks CapType, which UpdateFrame uses: 0 keeps hair visible, 1 hides
      // hairOverHead and backHair, 2 hides all hair. A short text not listed here leaves CapType
      // as it was.
      DressCap = true;
      if (const TXQIMGEntry* vslot = root->Get("info/vslot")) {
        const std::string v = vslot->AsString();
        if (v == "Cp" || v == "CpH5")
          CapType = 0;
        else if (v == "CpH1H5")
          CapType = 1;
        else if (v.size() > 12)
          CapType = StartsWith(v, "CpH1H3") ? 1 : 2;
      }
      break;
    }
    // Hair is drawn only while ShowHair is set.
    case 4: ShowHair = true; break;
    case 15:
      // Also resets the attack lists, which the action loop below refills. stand1 and walk1 are
      // preferred over stand2 and walk2; with neither present, the old type stays.
      AfterImageStr = GetAfterImageName(EquipID);
      TAfterImage::Load(AfterImageStr, "0");
      WeaponNum = GetWeaponNum(EquipID);
      AttackActions.clear();
      AttackOFs.clear();
      if (HasCharEntry(weaponImg + "stand1"))
        StandType = "stand1";
      else if (HasCharEntry(weaponImg + "stand2"))
        StandType = "stand2";
      if (HasCharEntry(weaponImg + "walk1"))
        WalkType = "walk1";
      else if (HasCharEntry(weaponImg + "walk2"))
        WalkType = "walk2";
      break;
    case 16: {
      // The scan runs from 69 down to 30, and later hits overwrite earlier ones. So the lowest
      // existing number wins: with inner nodes 30 and 45, WeaponNum becomes "30".
      for (int k = 69; k >= 30; --k) {
        const std::string inner = weaponImg + std::to_string(k);
        if (HasCharEntry(inner + "/stand1"))
          StandType = "stand1";
        else if (HasCharEntry(inner + "/stand2"))
          StandType = "stand2";
        if (HasCharEntry(inner + "/walk1"))
          WalkType = "walk1";
        else if (HasCharEntry(inner + "/walk2"))
          WalkType = "walk2";
        if (HasCharEntry(inner)) WeaponNum = std::to_string(k);
      }
      AttackActions.clear();
      AttackOFs.clear();
      // Rebuilds an id in group 100 + WeaponNum to look up the trail name: WeaponNum "30" gives
      // "01301234", group 130.
      AfterImageStr = GetAfterImageName("01" + WeaponNum + "1234");
      TAfterImage::Load(AfterImageStr, "0");
      // Attack actions come from the trail's stab* and swing* names, skipping any ending in D1 or
      // D2. Names ending in F go to AttackOFs instead.
      if (const TXQIMGEntry* trails = GetImgEntry("Character.xq/Afterimage/" + AfterImageStr + ".img/0", false))
        for (const auto& child : trails->Children()) {
          const std::string& name = child->Name();
          if (!(StartsWith(name, "stab") || StartsWith(name, "swing")) || EndsWith(name, "D1") || EndsWith(name, "D2"))
            continue;
          (EndsWith(name, "F") ? AttackOFs : AttackActions).push_back(name);
        }
      // A cash weapon without an inner weapon node has no pictures to show.
      root = root->GetChild(WeaponNum);
      if (!root) return;
      break;
    }
    default: break;
  }

  // Each picture name becomes one part for the whole file. The first frame that has it gives the
  // part's starting picture.
  std::vector<std::string> seen;
  for (const auto& action : root->Children()) {
    const std::string& a = action->Name();
    // This is the highest frame index, not the frame count: an action with 3 frames stores 2.
    // UpdateFrame compares Frame against it.
    const std::int32_t lastFrame = static_cast<std::int32_t>(action->Children().size()) - 1;
    if (kind == 1) AvatarData["body/" + a + "/FrameCount"] = lastFrame;
    if (kind == 3) AvatarData["face/" + a + "/FrameCount"] = lastFrame;
    // For kind 15 the attack lists are filled from the item's own action names.
    if (kind == 15 && a != "info" && (StartsWith(a, "stab") || StartsWith(a, "swing")))
      (EndsWith(a, "F") ? AttackOFs : AttackActions).push_back(a);

    for (const auto& frame : action->Children()) {
      const std::string& f = frame->Name();
      // Body delays are stored as absolute values; face delays are stored as read.
      if (kind == 1) AvatarData["body/" + a + "/" + f + "/delay"] = std::fabs(frame->Get("delay", 0.0));
      if (kind == 3) AvatarData["face/" + a + "/" + f + "/delay"] = frame->Get("delay", 0.0);
      const TXQIMGEntry* other = frame->GetChild("action");
      const TXQIMGEntry* otherFrame = frame->GetChild("frame");
      // A frame that points at another action records "action/frame" under "a/f". For example, a
      // proneStab frame 1 pointing at prone 0 stores "prone/0" under "proneStab/1". These keys
      // carry no item id, so the last item written wins.
      if (other && otherFrame) AvatarData[a + "/" + f] = other->AsString() + "/" + std::to_string(otherFrame->AsInt());
      // hairShade frames are skipped as a whole.
      if (f == "hairShade") continue;

      for (const auto& picture : frame->Children()) {
        const TTolloDataType type = picture->DataType();
        // Only canvas and UOL children become parts.
        if (type != tdtCanvas && type != tdtUOL) continue;
        const std::string& name = picture->Name();
        if (name == "hairShade" || name == "006") continue;
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
        seen.push_back(name);

        // Other avatars' parts follow their owner on their own.
        TAvatarParts* part = OtherPlayer ? NewSprite<TAvatarPartEx>(UseEngine) : NewSprite<TAvatarParts>(UseEngine);
        // The local avatar's weapon parts start hidden while it is riding or sitting.
        part->Visible = !(!OtherPlayer && (kind == 15 || kind == 16) && (IsRiding || IsSitting));
        part->Owner = this;
        part->ImageLib = &ImageTextures;
        const std::string path = picture->GetPath();
        part->ImageEntry = CachedChar(path);
        part->TruncMove = true;
        part->Tag = 1;
        part->Value = 1;
        // Every part starts in stand1 with the blink expression, animating and repeating.
        part->State = "stand1";
        part->MirrorX = MirrorX;
        part->Expression = "blink";
        part->Animate = true;
        part->AnimRepeat = true;
        // ID and Image come from fixed path pieces. "Character.xq/Coat/01042000.img/stand1/0/mail"
        // gives ID "01042000" and Image "mail". An img at the archive root shifts them one piece
        // left, and kind 16 adds one level for the weapon number. Missing pieces read "".
        const TStringArray pieces = Explode("/", path);
        auto piece = [&](std::size_t i) { return i < pieces.size() ? pieces[i] : std::string(); };
        if (kind == 16) {
          part->ID = piece(2).substr(0, 8);
          part->Image = piece(6);
        } else if (!StartsWith(piece(1), "0")) {
          part->ID = piece(2).substr(0, 8);
          part->Image = piece(5);
        } else {
          part->ID = piece(1).substr(0, 8);
          part->Image = piece(4);
        }
        SpriteList.push_back(part);
      }
    }
  }

  // Every part jumps to NewAction on its next frame update, until one of them clears ResetAction.
  ResetAction = true;
  if (OtherPlayer)
    NewAction = StandType;
  else
    NewAction = IsSitting || IsRiding ? "sit" : StandType;
  // A climbing avatar keeps its ladder or rope action over sitting or riding.
  if (InLadder) NewAction = LadderType == rtLadder ? "ladder" : "rope";
}

void TPlayer::RemoveSprites() {
  // Each part is marked dead and forgotten here; its engine removes it.
  for (TAvatarParts* part : SpriteList) part->Dead();
  SpriteList.clear();
}

void TPlayer::TargetEvent() {
  if (!AvatarEngine) return;
  // Drawing comes before moving, so the texture shows the frame that was chosen on the previous
  // step.
  AvatarEngine->Draw();
  AvatarEngine->Move(1.0f);
  AvatarEngine->Dead();
}

void TPlayer::TakeFootholdZ(const TFoothold* F) {
  // Z = layer * 100000 + 60000, so foothold layer 2 gives 260000. A null foothold leaves Z
  // unchanged.
  if (F) SetZ(F->Z() * 100000 + 60000);
}

void TPlayer::PlaceAtSpawn(float SX, float SY) {
  // Placed 10 pixels above the point and set falling, so the landing code settles it on the ground
  // found 2 pixels above the point.
  SetX(SX);
  SetY(SY - 10);
  TFoothold* below = nullptr;
  std::int32_t height = 0;
  FH = FindGround({Round(SX), Round(SY - 2)}, below, height) ? below : nullptr;
  FHGeneration = FootholdGeneration;
  SetJumpState(jsFalling);
}

void TPlayer::DoMove(float MoveCount) {
  // In viewer mode the local avatar holds still, in the air too: a fall or a jump would go on with
  // nothing to land it, as landing is part of the play-mode step. Back in play mode it carries on
  // from where it stopped.
  if (!OtherPlayer && ViewMode == 1) return;
  // The jumper's own motion runs first; the key handling below then corrects it.
  TJumperSprite::DoMove(MoveCount);
  if (OtherPlayer) return;
  // A map load frees the footholds of the previous map; their addresses may be handed out again.
  if (FHGeneration != FootholdGeneration) {
    FH = nullptr;
    FHGeneration = FootholdGeneration;
  }

  // The parts move every step, but their pictures change only now and then: the texture is drawn
  // again only when what they draw differs from what it holds.
  GameCanvas.RenderToTextureWhenChanged(AvatarTexture, kAvatarTextureSize, kAvatarTextureSize,
                                        [this] { TargetEvent(); }, AvatarTextureDraws);

  // Without a foothold both ends are the avatar's own point, and WalkLeft/WalkRight then use a
  // fixed angle.
  const TPoint P1 = FH ? FH->P1 : TPoint{Round(X()), Round(Y())};
  const TPoint P2 = FH ? FH->P2 : TPoint{Round(X()), Round(Y())};
  const bool alt = Held(kKeyAlt), up = Held(kKeyUp), down = Held(kKeyDown);
  const bool left = Held(kKeyLeft), right = Held(kKeyRight);

  // Alt starts a jump unless the avatar is climbing or attacking.
  if (alt && !InLadder && !FAttack) DoJump = true;

  bool found = false;
  // The ladder search point sits OffY below the feet, and Up sets OffY to -3.
  const TLadderRope L = TLadderRope::Find({Round(X()), Round(Y()) + OffY}, found);
  OnLadder = found;
  // Out of every ladder's reach (after a map change) the avatar lets go.
  if (InLadder && !OnLadder) {
    InLadder = false;
    SetJumpState(jsFalling);
  }

  // Up grabs a ladder within reach, snaps X to it and climbs 1.5 pixels per step. Above the top,
  // uf 0 holds the avatar at Y1; otherwise it steps onto the ground found 5 pixels up, or falls if
  // there is none.
  if (up) {
    OffY = -3;
    if (OnLadder) {
      Dir = no;
      InLadder = true;
      SetJumpState(jsNone);
      SetX(static_cast<float>(L.X));
      SetY(Y() - 1.5f);
    }
    if (InLadder && Y() < static_cast<float>(L.Y1)) {
      if (L.uf == 0) {
        SetY(static_cast<float>(L.Y1));
      } else {
        TFoothold* top = nullptr;
        std::int32_t height = 0;
        if (FindGround({Round(X()), Round(Y() - 5)}, top, height)) {
          SetY(static_cast<float>(height));
          FH = top;
          TakeFootholdZ(top);
        } else {
          SetJumpState(jsFalling);
        }
        InLadder = false;
        Dir = no;
      }
    }
  }

  // Down works only on the ground or while climbing. Climbing down past Y2 lets go and falls.
  if (down && JumpState() == jsNone) {
    OffY = 0;
    if (OnLadder) {
      Dir = no;
      InLadder = true;
      SetJumpState(jsNone);
      SetX(static_cast<float>(L.X));
      SetY(Y() + 1.5f);
    }
    if (InLadder && Y() > static_cast<float>(L.Y2)) {
      InLadder = false;
      SetJumpState(jsFalling);
    }
  }

  if (InLadder) {
    // While climbing, Z follows the ladder's Page. L 0 marks a rope and L 1 a ladder.
    SetZ(L.Page * 100000 + 60000);
    if (L.L == 0) LadderType = rtRope;
    if (L.L == 1) LadderType = rtLadder;
  }

  bool onPortal = false;
  Portal = TMapPortal::Find({Round(X()), Round(Y())}, onPortal);
  OnPortal = onPortal;

  // Up on a portal of type 1 or 2 starts a fade, provided no fade is running and ToMap is not
  // "999999999".
  if (up && JumpState() == jsNone && OnPortal && !PortalFading && Portal.ToMap != "999999999" &&
      (Portal.PortalType == 1 || Portal.PortalType == 2)) {
    PlayArchiveSound("Game", "Portal");
    CurrentX = X();
    CurrentPortal = Portal;
    PortalFading = true;
    FadeAlpha = 5;
    FadeStep = 5;
  }

  // The first fading step already adds 5, so FadeAlpha goes 10, 15, ... and reaches exactly 255
  // after 50 additions. The step then turns to -6, and the next value, 249, calls ArriveAtPortal.
  // Counting on down, 3 falls to -3, which ends the fade below. X stays pinned while fading in.
  if (PortalFading) {
    FadeAlpha += FadeStep;
    if (FadeStep == 5) SetX(CurrentX);
    if (FadeAlpha == 255) {
      // A target that names no map keeps the current map id.
      const std::string target = PadIDTo9(CurrentPortal.ToMap);
      if (!target.empty()) {
        CurrentMapID = target;
        ReloadMap = true;
      }
      FadeStep = -6;
    }
    if (FadeAlpha == 249) ArriveAtPortal();
  }
  if (FadeAlpha <= 2) PortalFading = false;

  // Alt with Left or Right jumps off a ladder.
  if (alt && (left || right) && InLadder) DoJump = true;
  // A jump always lets go of the ladder.
  if (JumpState() == jsJumping) InLadder = false;

  // One direction speeds up only while the other's speed is 0. Each held step adds 1.5 up to 2.5,
  // but not while falling. Otherwise the speed drops by 0.25 per step, from 2.5 to 0 in 10 steps.
  if (!(left && SpeedR == 0)) {
    SpeedL = std::max(SpeedL - 0.25f, 0.0f);
  } else {
    Dir = dLeft;
    if (JumpState() != jsFalling) SpeedL = std::min(SpeedL + 1.5f, 2.5f);
  }
  if (!(right && SpeedL == 0)) {
    SpeedR = std::max(SpeedR - 0.25f, 0.0f);
  } else {
    Dir = dRight;
    if (JumpState() != jsFalling) SpeedR = std::min(SpeedR + 1.5f, 2.5f);
  }

  FollowCamera();

  // While fading out on the portal the step ends here, before walking, landing and dropping run.
  const bool fadingOut = PortalFading && FadeStep == 5 && OnPortal;
  if (Dir == dLeft && SpeedR == 0 && !InLadder) {
    if (fadingOut) return;
    WalkLeft(P1, P2);
  }
  if (Dir == dRight && SpeedL == 0 && !InLadder) {
    if (fadingOut) return;
    WalkRight(P1, P2);
  }

  // Landing probes from VelocityY + 6 pixels above the feet. It lands once the feet are at most 3
  // pixels above the ground found, then sets MaxFallSpeed to 10.
  if (JumpState() == jsFalling && FallFlag) {
    TFoothold* ground = nullptr;
    std::int32_t height = 0;
    if (FindGround({Round(X()), Round(Y() - VelocityY - 6)}, ground, height) && Y() >= static_cast<float>(height - 3)) {
      SetY(static_cast<float>(height));
      MaxFallSpeed = 10.0f;
      SetJumpState(jsNone);
      FH = ground;
      TakeFootholdZ(ground);
    }
  }

  // Alt+Down drops through the floor. FallFlag turns off landing for VelocityY + 3 steps, and the
  // fall starts only when the foothold 4 pixels below has X1 < X2.
  if (alt && down && JumpState() == jsNone && !InLadder) {
    FallFlag = false;
    TFoothold* lower = nullptr;
    std::int32_t height = 0;
    if (FindGround({Round(X()), Round(Y() + 4)}, lower, height) && lower->X1() < lower->X2()) SetJumpState(jsFalling);
  }

  if (!FallFlag) {
    ++FallCounter;
    if (static_cast<float>(FallCounter) > VelocityY + 3) {
      FallFlag = true;
      FallCounter = 0;
    }
  }

  // A foothold 10 pixels above whose X2 < X1 turns the jump into a fall.
  if (JumpState() == jsJumping) {
    TFoothold* over = nullptr;
    std::int32_t height = 0;
    if (FindGround({Round(X()), Round(Y() - 10)}, over, height) && over->X2() < over->X1()) SetJumpState(jsFalling);
  }
}

void TPlayer::ArriveAtPortal() {
  // Uses the first portal whose name matches ToName. With none, the avatar stays where it is.
  for (const TPortalInfo& target : PortalList) {
    if (target.PortalName != CurrentPortal.ToName) continue;
    TFoothold* below = nullptr;
    std::int32_t height = 0;
    // The ground is searched from 5 pixels above the target. Without ground the avatar falls from
    // 2 pixels above it.
    if (FindGround({target.X, target.Y - 5}, below, height)) {
      FH = below;
    } else {
      FH = nullptr;
      SetJumpState(jsFalling);
    }
    SetX(static_cast<float>(target.X));
    SetY(static_cast<float>(target.Y - 2));
    TakeFootholdZ(FH);
    PlaceCompanionsAtPortal(X(), Y());
    if (TSpriteEngine* engine = Engine()) {
      // The camera is centred on the target, 100 pixels higher, and clamped to the map bounds.
      double cx = target.X - DisplaySize.X / 2.0;
      double cy = target.Y - DisplaySize.Y / 2.0 - 100;
      if (cx < BoundLeft) cx = BoundLeft;
      if (cx > BoundRight) cx = BoundRight;
      if (cy < BoundTop) cy = BoundTop;
      if (cy > BoundBottom) cy = BoundBottom;
      engine->WorldX = static_cast<float>(cx);
      engine->WorldY = static_cast<float>(cy);
    }
    return;
  }
}

// Eases the camera toward the avatar. Horizontally it moves g*12/w per step: with w 800 and the
// avatar 100 to the right of centre, cx grows by 1.5. Vertically it closes 1% of the gap, aiming
// the avatar at h/2 + DisplayOffsetY + 60. The result is clamped to the bounds, and a map narrower
// than the screen is centred.
void TPlayer::FollowCamera() {
  TSpriteEngine* engine = Engine();
  if (!engine) return;
  const double w = DisplaySize.X, h = DisplaySize.Y;
  double cx = engine->WorldX, cy = engine->WorldY;
  double g = w / 2 - X() + cx;
  if (std::fabs(g) > 1 && w != 0) cx -= g * 12 / w;
  g = h / 2 + DisplayOffsetY + 60 - Y() + cy;
  if (std::fabs(g) > 1) cy -= g * 0.01;
  if (cx < BoundLeft) cx = BoundLeft;
  if (cx > BoundRight - w) cx = BoundRight - w;
  if (cy < BoundTop) cy = BoundTop;
  if (cy > BoundBottom - h) cy = BoundBottom - h;
  if (BoundRight - BoundLeft < w) cx = BoundLeft - (w - MapInfoNumber("MapWidth")) / 2;
  engine->WorldX = static_cast<float>(cx);
  engine->WorldY = static_cast<float>(cy);
}

void TPlayer::WalkLeft(TPoint P1, TPoint P2) {
  // Speed drops to 0 near the left bound, while attacking on the ground, and, unless riding, while
  // prone or while a skill is not ready.
  if (Held(kKeyAlt) && !FAttack) DoJump = true;
  if (X() < static_cast<float>(BoundLeft + 20) || (FAttack && JumpState() == jsNone)) SpeedL = 0;
  if (!IsRiding && (Action == "prone" || Action == "proneStab" || !SkillReady)) SpeedL = 0;

  // On a wall foothold no step is taken. Otherwise the avatar moves along the foothold's angle
  // scaled by SpeedL.
  if (!(FH && FH->IsWall())) {
    const int a = FH ? Angle256(P1.X, P1.Y, P2.X, P2.Y) : 192;
    SetX(static_cast<float>(X() + Sin256(a) * SpeedL));
    SetY(static_cast<float>(Y() - Cos256(a) * SpeedL));
  }

  if (FH) {
    const TFoothold* prev = FH->Prev();
    // With no previous foothold the avatar falls once 10 pixels past P1. With a previous wall that
    // it stands above, it falls just past P1. Otherwise the edge is far enough away that it never
    // falls.
    double edge = prev ? -999999 : P1.X - 10;
    if (prev && prev->IsWall() && Y() < static_cast<float>(prev->Y1())) edge = P1.X;
    if (JumpState() == jsNone && X() < edge) SetJumpState(jsFalling);
  }

  // A right-facing wall on the same layer as the ground 10 pixels ahead pushes the avatar 1 pixel
  // past the wall's X1 and stops it.
  if (FootholdTree)
    if (const TFoothold* wall = FootholdTree->FindWallR({Round(X() + 4), Round(Y() - 4)})) {
      TFoothold* ground = nullptr;
      FootholdTree->FindBelow({Round(X() + 10), Round(Y() - 5)}, ground);
      if (ground && ground->Z() == wall->Z() && X() <= static_cast<float>(wall->X1())) {
        SetX(static_cast<float>(wall->X1() + 1));
        SpeedL = 0;
      }
    }

  // Walking past P1 onto a previous foothold that is not a wall hands FH over to it, at its right
  // end.
  if (FH && X() <= static_cast<float>(P1.X) && FH->Prev() && !FH->IsWall() && !FH->Prev()->IsWall() &&
      JumpState() == jsNone) {
    FH = FH->Prev();
    SetX(static_cast<float>(FH->X2()));
    SetY(static_cast<float>(FH->Y2()));
    TakeFootholdZ(FH);
  }
}

// Mirrors WalkLeft. With no next foothold the avatar falls 5 pixels past P2, and a left-facing
// wall pushes it back to X1 - 1.
void TPlayer::WalkRight(TPoint P1, TPoint P2) {
  if (Held(kKeyAlt) && !FAttack) DoJump = true;
  if (X() > static_cast<float>(BoundRight - 20) || (FAttack && JumpState() == jsNone)) SpeedR = 0;
  if (!IsRiding && (Action == "prone" || Action == "proneStab" || !SkillReady)) SpeedR = 0;

  if (!(FH && FH->IsWall())) {
    const int a = FH ? Angle256(P2.X, P2.Y, P1.X, P1.Y) : 64;
    SetX(static_cast<float>(X() + Sin256(a) * SpeedR));
    SetY(static_cast<float>(Y() - Cos256(a) * SpeedR));
  }

  if (FH) {
    const TFoothold* next = FH->Next();
    double edge = next ? 999999 : P2.X + 5;
    if (next && next->IsWall() && Y() < static_cast<float>(next->Y2())) edge = P2.X;
    if (JumpState() == jsNone && X() > edge) SetJumpState(jsFalling);
  }

  if (FootholdTree)
    if (const TFoothold* wall = FootholdTree->FindWallL({Round(X() - 4), Round(Y() - 4)})) {
      TFoothold* ground = nullptr;
      FootholdTree->FindBelow({Round(X() - 10), Round(Y() - 5)}, ground);
      if (ground && ground->Z() == wall->Z() && X() >= static_cast<float>(wall->X1())) {
        SetX(static_cast<float>(wall->X1() - 1));
        SpeedR = 0;
      }
    }

  if (FH && X() >= static_cast<float>(P2.X) && FH->Next() && !FH->IsWall() && !FH->Next()->IsWall() &&
      JumpState() == jsNone) {
    FH = FH->Next();
    SetX(static_cast<float>(FH->X1()));
    SetY(static_cast<float>(FH->Y1()));
    TakeFootholdZ(FH);
  }
}

void TPlayer::DoDraw() {
  if (OtherPlayer || this != LocalPlayer) return;
  // While Ctrl is held an attack is chosen on every draw: 9 times in 10 from AttackActions,
  // otherwise from AttackOFs when that list is not empty.
  if (Held(kKeyCtrl) && !AttackActions.empty()) {
    if (Random(10) < 9)
      AttackAction = AttackActions[static_cast<std::size_t>(Random(static_cast<std::int32_t>(AttackActions.size())))];
    else if (!AttackOFs.empty())
      AttackAction = AttackOFs[static_cast<std::size_t>(Random(static_cast<std::int32_t>(AttackOFs.size())))];
    else
      AttackAction = AttackActions[static_cast<std::size_t>(Random(static_cast<std::int32_t>(AttackActions.size())))];
  }
  TSpriteEngine* engine = Engine();
  if (!engine) return;
  // Subtracting 580 puts texture pixel (580, 580) at the screen position of MoveX, MoveY.
  engine->Canvas.Draw(AvatarTexture, static_cast<float>(Round(MoveX - engine->WorldX) - 580),
                      static_cast<float>(Round(MoveY - engine->WorldY) - 580), 1);
}

// ================================================================================ TAvatarParts

TAvatarParts::TAvatarParts(TSprite* AParent) : TSpriteEx(AParent) {}

bool TAvatarParts::IsAttack() const {
  // States starting with stab, swing or shoot count as attacks.
  return StartsWith(State, "stab") || StartsWith(State, "swing") || StartsWith(State, "shoot");
}

bool TAvatarParts::IsSkillAction() const {
  // False when there is no skill action text or no owner.
  const std::string* action = DataText(CurrentSkillID + "/action");
  return action && Owner && Owner->Action == *action;
}

void TAvatarParts::DoMove(float) {
  // The viewer mode freezes every part, animation included.
  if (!Owner || ViewMode == 1) return;
  if (!ApplyActionLogic()) return;
  UpdateFrame();
}

bool TAvatarParts::ApplyActionLogic() {
  TPlayer& o = *Owner;
  // The part returns false, so UpdateFrame does not run.
  if (Morphed) {
    o.MoveX = -99999;
    return false;
  }
  // The owner takes the state before this step's changes, so it sees the previous step's action.
  o.FAttack = IsAttack();
  o.Action = State;

  if (IsRiding) {
    o.FAttack = false;
    if (State != "fly") Frame = 0;
    // Inside the checks below, later rules overwrite earlier ones within the same step.
    if (CharacterAction == "StabT2") CharacterAction = "stabT2";
    if (CharacterAction != "hideBody") State = CharacterAction;
  }

  const bool left = Held(kKeyLeft), right = Held(kKeyRight), alt = Held(kKeyAlt), ctrl = Held(kKeyCtrl);
  const bool down = Held(kKeyDown), up = Held(kKeyUp);
  const bool onGround = o.JumpState() == jsNone;
  auto restart = [this](const std::string& Action) {
    Frame = 0;
    FTime = 0;
    State = Action;
  };

  // While the action player's action runs, the part keeps it: keys, air and climbing do not choose
  // another action until it has played once.
  if (!ActionPlayer::Playing) PlayedAction = false;
  if (!PlayedAction) {
    // A walk restarts only when the part is not already walking.
    if ((left || right) && !IsRiding && !StartsWith(State, "walk") && onGround && !o.InLadder && !IsAttack() &&
        SkillReady)
      restart(o.WalkType);
    if ((Released(kKeyLeft) || Released(kKeyRight)) && !o.InLadder && onGround && !IsAttack() && SkillReady) {
      Frame = 0;
      State = o.StandType;
    }
    if (!onGround && !IsAttack() && !IsRiding) {
      Frame = 0;
      State = "jump";
    }
    if (onGround && State == "jump" && !alt) State = o.StandType;
    if (alt && (left || right) && !IsAttack() && !IsRiding) {
      Frame = 0;
      State = "jump";
    }
    // Down on the ground goes prone and keeps the current frame. Ctrl+Down restarts proneStab
    // instead.
    if (onGround && !o.InLadder && !IsRiding) {
      if (!IsAttack() && SkillReady && down && State != "proneStab") {
        if (!ctrl) {
          State = "prone";
        } else {
          SkillAttack = false;
          restart("proneStab");
          AnimEnd = false;
        }
      }
      if (Released(kKeyDown) && SkillReady) State = o.StandType;
    }
    // Leaving a ladder returns the part to its stand type at frame 0.
    if (!o.InLadder && (State == "rope" || State == "ladder")) {
      Frame = 0;
      State = o.StandType;
    }
    if (o.InLadder) State = o.LadderType == rtLadder ? "ladder" : "rope";
  }

  // The played action runs once; once it has ended, the part's own actions repeat as usual again,
  // also while the action player stays open.
  if (IsAttack() || State == "proneStab" || IsSkillAction())
    AnimRepeat = false;
  else
    AnimRepeat = !PlayedAction;

  // An attack, a skill or a played action that has ended returns to alert at frame 0.
  if (AnimEnd) {
    if (IsSkillAction() || IsAttack() || PlayedAction) {
      PlayedAction = false;
      Value = 1;
      Frame = 0;
      FTime = 0;
      State = "alert";
      AlertCount = 0;
      SkillCasting = false;
    }
    if (State == "proneStab") {
      Frame = 0;
      FTime = 0;
      State = "prone";
    }
  }

  // AlertCount rises on every step, not only in alert, so an alert held past 300 counted steps
  // returns to standing at frame 1.
  if (++AlertCount > 300 && State == "alert") {
    Frame = 1;
    State = o.StandType;
    AlertCount = 0;
  }

  // An avatar without an attack action does not attack.
  if (ctrl && !down && !IsAttack() && !o.InLadder && SkillReady && !IsRiding && !o.AttackAction.empty()) {
    SkillAttack = false;
    restart(o.AttackAction);
    AnimEnd = false;
  }

  // Restarts only when the state differs from the skill's action, so a running cast is not
  // restarted each step.
  if (SkillCasting && !SkillReady)
    if (const std::string* action = DataText(CurrentSkillID + "/action"); action && State != *action) {
      restart(*action);
      AnimEnd = false;
    }

  for (int k = 0; k < 7; ++k)
    if (Held(kKeyF1 + k)) {
      Expression = kExpressionKeys[k];
      FaceFrame = 0;
    }

  // Left clears mirroring and Right sets it. With both held, Right wins.
  if (!o.InLadder && !IsAttack() && SkillReady) {
    if (left) {
      MirrorX = false;
      o.Flip = false;
    }
    if (right) {
      MirrorX = true;
      o.Flip = true;
    }
  }

  // On a ladder the animation runs only while Up or Down is held.
  if (o.InLadder) {
    if (Released(kKeyUp) || Released(kKeyDown)) Animate = false;
    if (up || down) Animate = true;
  } else {
    Animate = true;
  }

  // Off a seat and off a mount every part is shown. Otherwise only weapon parts are hidden.
  const std::int32_t kind = GetPartType(ID);
  if (!IsRiding && !IsSitting)
    Visible = true;
  else if (kind == 15 || kind == 16)
    Visible = false;

  o.MirrorX = MirrorX;
  // Sitting is applied last, so no rule above can override SitAction.
  CanSit = State != "ladder" && State != "rope";
  if (IsSitting) State = SitAction;
  return true;
}

void TAvatarParts::ApplyFormOverrides() {
  TPlayer& o = *Owner;
  // With no sprite engine the camera counts as 0, 0.
  const float cameraX = SpriteEngine ? SpriteEngine->WorldX : 0;
  const float cameraY = SpriteEngine ? SpriteEngine->WorldY : 0;
  const auto& frames = AvatarForm::AllFrames;
  if (AvatarForm::SaveAllFrames) {
    // The export corner is the avatar's screen position moved by -155, -160, plus the track bar
    // shift.
    const std::int32_t wx = Round(o.X() - cameraX - 155) + AvatarForm::TrackBarX;
    const std::int32_t wy = Round(o.Y() - cameraY - 160) + AvatarForm::TrackBarY;
    Animate = false;
    FTime = 0;
    AnimEnd = false;
    // Each step with the flag set schedules an export through TTimers::DoTick.
    TTimers::DoTick(50, "aaa", [wx, wy] { ExportAvatarFrame(wx, wy); });
    const std::int32_t at = AvatarForm::Frame;
    if (at >= 0 && static_cast<std::size_t>(at) < frames.size())
      SplitFrameName(frames[static_cast<std::size_t>(at)], State, Frame);
  }
  if (AvatarForm::SaveSingleFrame) {
    Animate = false;
    FTime = 0;
    AnimEnd = false;
    const std::int32_t at = AvatarForm::AllFrameIndex;
    if (at >= 0 && static_cast<std::size_t>(at) < frames.size())
      SplitFrameName(frames[static_cast<std::size_t>(at)], State, Frame);
  }
  // Every local part restarts at frame 0. A selected action is marked as played, so it holds the
  // state until it ends.
  if (ActionPlayer::DoPlay) {
    AnimEnd = false;
    FTime = 0;
    Frame = 0;
    if (!ActionPlayer::SelectedAction.empty()) {
      State = ActionPlayer::SelectedAction;
      PlayedAction = true;
    }
    ++PlayApplyCount;
  }
  // Each applying part restarts its face at frame 0 and counts itself.
  if (AvatarForm::ChangeExpressionListBox) {
    FaceFrame = 0;
    if (!AvatarForm::ExpressionText.empty()) Expression = AvatarForm::ExpressionText;
    ++ExpressionApplyCount;
  }
}

// Runs once per part step. It sets the owner's draw point, picks the picture path from the state
// and expression, sets visibility, alpha and Z, advances the body and face frames, then places the
// part through ApplyAnchors.
void TAvatarParts::UpdateFrame() {
  if (!Owner) return;
  TPlayer& o = *Owner;
  const bool local = !o.OtherPlayer;
  const std::int32_t kind = GetPartType(ID);
  const std::string folder = GetEquipFolder(ID);
  const std::string base = "Character.xq/" + folder + ID + ".img/";

  // Stand and alert actions play back and forth instead of wrapping.
  AnimZigzag = State == "stand1" || State == "stand2" || State == "alert";

  // The swing sound when a weapon frame with an after-image trail begins.
  if ((kind == 15 || kind == 16) && !AvatarForm::SaveSingleFrame && FTime == 0 &&
      HasCharEntry("Character.xq/Afterimage/" + o.AfterImageStr + ".img/0/" + State + "/" + std::to_string(Frame) +
                   "/0")) {
    // FTime 0 means the frame has just begun, so the sound and trail start once for each such
    // frame.
    PlayArchiveSound("Weapon", "swordL/Attack");
    TAfterImage::Create("Character.xq/Afterimage/" + o.AfterImageStr + ".img/0/" + State + "/" + std::to_string(Frame) +
                        "/0");
  }

  // The move vector comes from the body image 00002000 for the current state and frame. The local
  // seated avatar falls back to BodyRelMove.
  if (const TXQIMGEntry* move =
          CachedChar("Character.xq/00002000.img/" + State + "/" + std::to_string(Frame) + "/move"))
    MoveOffset = move->Vector();
  else if (IsSitting)
    MoveOffset = local ? BodyRelMove : TPoint{0, 0};
  else
    MoveOffset = {0, 0};
  // A mirrored avatar subtracts the offset: with X 100 and offset 5, mirrored gives 94, otherwise
  // 104.
  o.MoveX = MirrorX ? Round(o.X() - 1 - MoveOffset.X) : Round(o.X() - 1 + MoveOffset.X);
  o.MoveY = Round(o.Y() + MoveOffset.Y);

  // A stopped animation holds frame 1.
  if (!Animate && FrameCount >= 1) Frame = 1;
  if (local) ApplyFormOverrides();
  // Counter counts the steps spent in the reset; a frame change after 50 of them ends it.
  if (o.ResetAction) {
    Frame = 1;
    State = o.NewAction;
    ++Counter;
  }

  {
    // A frame with no picture goes back to 0, unless it is an attack, a played action, or a frame
    // that redirects.
    const std::string key = State + "/" + std::to_string(Frame);
    // A played action keeps the body's frame count on every part, so that all of them end it together.
    if (!HasCharEntry(base + WpNum + key + "/" + Image) && !IsAttack() && !PlayedAction && !AvatarData.contains(key))
      Frame = 0;
  }

  // The body's highest frame index, from CreateEquip. It is 0 when the body has no data for the
  // state.
  FrameCount = static_cast<std::int32_t>(DataNumber("body/" + State + "/FrameCount"));
  const double delay = DataNumber("body/" + State + "/" + std::to_string(Frame) + "/delay");
  const std::int32_t faceCount = static_cast<std::int32_t>(DataNumber("face/" + Expression + "/FrameCount"));
  const double faceDelay = DataNumber("face/" + Expression + "/" + std::to_string(FaceFrame) + "/delay");

  // Kinds 6 and 7 count as face-like for hiding, but only the face and kind 6 take their path from
  // the expression.
  const bool faceLike = Image == "face" || kind == 6 || kind == 7;
  std::string path;
  if (Image != "face" && kind != 6) {
    WpNum = kind == 16 ? o.WeaponNum + "/" : "";
    const std::string key = State + "/" + std::to_string(Frame);
    const std::string* redirect = DataText(key);
    path = base + WpNum + (redirect ? *redirect : key) + "/" + Image;
  } else {
    path = base + Expression + "/" + std::to_string(FaceFrame) + "/" + Image;
  }
  // A missing picture hides the part and keeps its previous ImageEntry.
  if (TXQIMGEntry* picture = CachedChar(path)) {
    ImageEntry = picture;
    SetAlpha(255);
  } else {
    SetAlpha(0);
  }

  // Face-like parts hide on ladders and ropes, and on the listed swing frames.
  if (faceLike)
    SetAlpha(State == "ladder" || State == "rope" || (State == "swingOF" && Frame == 1) ||
                     (State == "swingTF" && Frame == 0)
                 ? 0
                 : 255);
  // Without a cap, cap parts hide and hair follows ShowHair. With a cap, hair follows CapType.
  if (!o.DressCap) {
    if (kind == 2) Visible = false;
    if (kind == 4) Visible = o.ShowHair;
  } else if (o.ShowHair && kind == 4) {
    if (o.CapType == 0) Visible = true;
    if (o.CapType == 1) Visible = Image != "hairOverHead" && Image != "backHair";
    if (o.CapType == 2) Visible = false;
  }
  if (Image == "ear" || Image == "lefEar" || Image == "highlefEar") SetAlpha(0);

  // Z = owner Z + 100 - layer index: at owner Z 260000, layer index 3 gives 260097. An unknown
  // layer reads -1, giving +101. Other players also add NewZ * 200.
  if (const TXQIMGEntry* z = CachedChar(path + "/z")) {
    const std::string layer = z->AsString();
    const auto it = std::find(ZMapLayers.begin(), ZMapLayers.end(), layer);
    const std::int32_t c = it == ZMapLayers.end() ? -1 : static_cast<std::int32_t>(it - ZMapLayers.begin());
    SetZ(local ? o.Z() + 100 - c : o.NewZ * 200 + o.Z() + 100 - c);
  }

  // FTime grows by 17 per step. With a delay of 180 the frame advances on the 11th step, when
  // FTime reaches 187.
  if (Animate) FTime += 17;
  if (FTime > delay) {
    if (Counter > 50) {
      o.ResetAction = false;
      Counter = 0;
    }
    FTime = 0;
    // Value flips at either end. With FrameCount 2 starting at frame 1 the frames run 2, 1, 0, 1,
    // 2, and so on.
    if (AnimZigzag) {
      Frame += Value;
      if (Frame >= FrameCount || Frame < 1) Value = -Value;
    } else {
      // Past the last index the frame wraps to 0 when repeating. Otherwise it holds the last frame
      // and sets AnimEnd.
      ++Frame;
      AnimEnd = false;
      if (Frame > FrameCount) {
        if (AnimRepeat) {
          Frame = 0;
        } else {
          --Frame;
          AnimEnd = true;
        }
      }
    }
  }

  // FaceCount rises only while the expression is not blink, so another expression falls back to
  // blink after 550 such steps.
  if (Expression != "blink" && ++FaceCount >= 550) {
    Expression = "blink";
    FaceCount = 0;
  }
  // Every 220 steps the face animation is switched on.
  if (++BlinkCount >= 220) {
    DoFaceAnim = true;
    BlinkCount = 0;
  }
  const std::int32_t draw = Random(1500);
  if (draw == 100) BlinkTimes = 1;
  if (draw == 500) BlinkTimes = 2;
  // With BlinkTimes 0 the face animation stops after its first cycle. The "oops" expression never
  // animates.
  if (DoFaceAnim && Expression != "oops") {
    FaceTime += 17;
    if (FaceTime > faceDelay) {
      ++FaceFrame;
      if (FaceFrame > faceCount) {
        FaceFrame = 0;
        if (++BlinkTime >= BlinkTimes) {
          DoFaceAnim = false;
          BlinkTime = 0;
        }
      }
      FaceTime = 0;
    }
  }

  // Redirects to hide/0 or blink/0 hide the part. The listed swing redirects hide only face-like
  // parts.
  if (const std::string* redirect = DataText(State + "/" + std::to_string(Frame))) {
    if (*redirect == "hide/0" || *redirect == "blink/0") SetAlpha(0);
    if (faceLike && (*redirect == "swingOF/1" || *redirect == "swingTF/0")) SetAlpha(0);
  }
  // The named weapon images of ids starting with "0121" are always hidden.
  if (kind == 15 && StartsWith(ID, "0121") && (Image == "weapon" || Image == "weapon1" || Image == "weapon2"))
    SetAlpha(0);

  ApplyAnchors(path);
}

// Reads the picture's origin and map vectors. Each vector is negated, with X flipped by Flip, and
// recorded on the owner; Offset is built from the vectors that other parts (body, head, arm)
// stored there, on this step or an earlier one. When several vectors exist, the last block run,
// navel, sets Offset.
void TAvatarParts::ApplyAnchors(const std::string& Path) {
  TPlayer& o = *Owner;
  auto vector = [&](const char* Name, TPoint& Out) {
    const TXQIMGEntry* node = CachedChar(Path + "/" + Name);
    if (!node) return false;
    const TPoint v = node->Vector();
    Out = {Flip * -v.X, -v.Y};
    return true;
  };

  if (const TXQIMGEntry* origin = CachedChar(Path + "/origin")) {
    const TPoint v = origin->Vector();
    if (o.MirrorX) {
      Flip = -1;
      // Mirroring measures the origin from the right edge. With origin X 20 and width 50, mirrored
      // gives -30, otherwise -20. On a ladder 3 pixels are added.
      Origin.X = v.X - ImageWidth() + (o.InLadder ? 3 : 0);
    } else {
      Flip = 1;
      Origin.X = -v.X;
    }
    Origin.Y = -v.Y;
  }
  // Other players' parts take no navel shift.
  o.TamingNavel = o.OtherPlayer ? TPoint{0, 0} : NavelOffset;

  TPoint v{0, 0};
  if (vector("map/brow", v)) {
    o.Brow = v;
    if (Image == "head") o.HeadBrow = v;
    Offset = Origin + o.HeadNeck + o.Brow - o.BodyNeck - o.HeadBrow - o.TamingNavel;
  }
  if (vector("map/neck", v)) {
    o.Neck = v;
    if (Image == "body") o.BodyNeck = v;
    if (Image == "head") o.HeadNeck = v;
  }
  if (Image == "body") o.BrowPos = o.BodyNeck + NavelOffset;
  if (vector("map/hand", v)) {
    o.Hand = v;
    if (Image == "arm") o.ArmHand = v;
    if (Image == "body") o.BodyHand = v;
    Offset = Origin + o.Hand + o.ArmNavel - o.ArmHand - o.BodyNavel;
  }
  if (vector("map/handMove", v)) {
    o.HandMove = v;
    if (Image == "lHand") o.lHandMove = v;
    Offset = Origin + o.HandMove - o.lHandMove;
  }
  if (vector("map/navel", v)) {
    o.Navel = v;
    if (Image == "arm") o.ArmNavel = v;
    if (Image == "body") o.BodyNavel = v;
    Offset = Origin + o.Navel - o.BodyNavel - o.TamingNavel;
  }
}

void TAvatarParts::DoDraw() {
  // The form flags are dropped here even in viewer mode, so requests end while the avatar is
  // frozen.
  if (AvatarForm::SaveAllFrames && AvatarForm::Frame == 96) AvatarForm::SaveAllFrames = false;
  if (AvatarForm::ChangeExpressionListBox && ExpressionApplyCount > 5) {
    AvatarForm::ChangeExpressionListBox = false;
    ExpressionApplyCount = 0;
  }
  if (ActionPlayer::DoPlay && PlayApplyCount > 2) {
    ActionPlayer::DoPlay = false;
    PlayApplyCount = 0;
  }
  if (ViewMode == 1) return;
  if (ShowPlayer) TSpriteEx::DoDraw();
  // Drawing depends on ShowPlayer, while a visible part is marked as moved either way.
  if (Visible) Moved = true;
}

// ====================================================================================== export

void ExportAvatarFrame(std::int32_t WX, std::int32_t WY) {
  // Frame is incremented before the range check, so a call past the list's end still advances it.
  ++AvatarForm::Frame;
  const std::filesystem::path folder = AvatarForm::ExportFolder.empty()
                                           ? ExecutableFolder() / "Export"
                                           : std::filesystem::path(AvatarForm::ExportFolder);
  const std::int32_t at = AvatarForm::Frame - 1;
  if (at < 0 || static_cast<std::size_t>(at) >= AvatarForm::AllFrames.size()) return;
  // The file is <name>.png, e.g. "stand1.0.png", inside the chosen folder.
  const std::string file = (folder / (AvatarForm::AllFrames[static_cast<std::size_t>(at)] + ".png")).string();
  std::string reason;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    reason = "the folder " + folder.string() + " cannot be made (" + ec.message() + ")";
  } else if (gfx::SaveTexturePng(AvatarTargetTexture, file,
                                 gfx::RectI{WX, WY, WX + AvatarForm::TrackBarW, WY + AvatarForm::TrackBarH}, &reason)) {
    AvatarForm::Label2 = "Save to:  " + file;
    return;
  }
  // The status label names written files only; the rest of the list would fail alike.
  AvatarForm::Label2.clear();
  // On a failed folder or save, the error is kept and the export of the whole list stops.
  AvatarForm::ExportError = "Could not save " + file + ": " + reason;
  AvatarForm::SaveAllFrames = false;
}

// ================================================================================ module state

// Start-up and shut-down leave the module as declared: no avatar, nothing worn, default flags.
void InitializeTolloCharacter() { ResetTolloCharacter(); }

// Shut-down does the same reset as start-up.
void FinalizeTolloCharacter() { ResetTolloCharacter(); }

void ResetTolloCharacter() {
  // Also destroys the export source texture, which ReleaseAvatarState leaves alone.
  ReleaseAvatarState();
  if (AvatarTargetTexture) gfx::DestroyTexture(AvatarTargetTexture);
  AvatarTargetTexture = {};
}

void ReleaseAvatarState() {
  // Only the pointer is forgotten here; no sprite is destroyed.
  LocalPlayer = nullptr;
  EquippedIDs.clear();
  LoadedEquipIDs.clear();
  ZMapLayers.clear();
  if (AvatarTexture) gfx::DestroyTexture(AvatarTexture);
  AvatarTexture = {};
  AvatarTextureDraws = {};
  BlinkTimes = 0;
  ExpressionApplyCount = 0;
  PlayApplyCount = 0;
  IsRiding = false;
  NavelOffset = {0, 0};
  CharacterAction.clear();
  IsSitting = false;
  CanSit = true;
  BodyRelMove = {0, 0};
  SitAction.clear();
  SkillReady = true;
  SkillCasting = false;
  SkillAttack = false;
  CurrentSkillID.clear();
  Morphed = false;
  AvatarForm::SaveAllFrames = AvatarForm::SaveSingleFrame = AvatarForm::ChangeExpressionListBox = false;
  AvatarForm::Frame = 0;
  AvatarForm::AllFrames.clear();
  AvatarForm::AllFrameIndex = -1;
  AvatarForm::ExpressionText.clear();
  AvatarForm::TrackBarX = AvatarForm::TrackBarY = AvatarForm::TrackBarW = AvatarForm::TrackBarH = 0;
  AvatarForm::Label2.clear();
  AvatarForm::ExportFolder.clear();
  AvatarForm::ExportError.clear();
  ActionPlayer::DoPlay = ActionPlayer::Playing = false;
  ActionPlayer::SelectedAction.clear();
}
