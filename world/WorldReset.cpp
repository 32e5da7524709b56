/*
 * Tears world state down along two paths that share ResetMapParts. ReleaseLoadedWorld drops what
 * map loads built, with the scene sprites first, and never calls ResetSprites, ResetKeyHandler or
 * ResetGlobal. ResetWorldModules also resets the character, map, NPC, damage-number, chat-balloon,
 * skill, effect and taming-mob modules, and then the core modules last.
 */
#include "world/WorldReset.h"

#include "core/Global.h"
#include "core/KeyHandler.h"
#include "core/PXT_Sprites.h"
#include "core/XqUtils.h"
#include "world/Android.h"
#include "world/ChatBalloon.h"
#include "world/DamageNumber.h"
#include "world/Footholds.h"
#include "world/LadderRopes.h"
#include "world/MapBack.h"
#include "world/MapPortal.h"
#include "world/Mob2.h"
#include "world/MobDrop.h"
#include "world/MobInfo.h"
#include "world/MonsterFamiliar.h"
#include "world/NameTag.h"
#include "world/Npc.h"
#include "world/Pet.h"
#include "world/Skill.h"
#include "world/TamingMob.h"
#include "world/TolloChair.h"
#include "world/TolloCharacter.h"
#include "world/TolloCharacterEx.h"
#include "world/TolloEffect.h"
#include "world/TolloMap.h"

namespace {

// The map's footholds, ladders and ropes, portals, backgrounds, mobs and drops.
void ResetMapParts() {
  ResetFootholds();
  ResetLadderRopes();
  ResetMapPortal();
  ResetMapBack();
  ResetMob2();
  ResetMobDrop();
}

}  // namespace

void ReleaseLoadedWorld() {
  // The sprites go first, while the state they read is still there.
  ReleaseLoadedScene();
  ReleaseLoadedMap();
  ReleaseAvatarState();
  ReleaseSkillState();
  ReleaseMount();
  ResetMapParts();
  // Only the NPC label flag and dropped IDs are cleared here, since this path never calls
  // ResetNpc.
  NpcLabelsDirty = false;
  DroppedNpcIDs.clear();
  ResetNameTag();
  FinalizeMobInfo();
  SetEffects.clear();
  ItemEffects.clear();
  FinalizePet();
  FinalizeTolloChair();
  FinalizeMonsterFamiliar();
  FinalizeAndroid();
  ResetTolloCharacterEx();
  FinalizeXqUtils();
}

void ResetWorldModules() {
  ResetTolloCharacter();
  ResetTolloMap();
  ResetMapParts();
  ResetNpc();
  ResetNameTag();
  ResetDamageNumber();
  ResetChatBalloon();
  FinalizeSkill();
  FinalizeMobInfo();
  FinalizeTolloEffect();
  FinalizePet();
  FinalizeTamingMob();
  FinalizeTolloChair();
  FinalizeMonsterFamiliar();
  FinalizeAndroid();
  ResetTolloCharacterEx();
  FinalizeXqUtils();
  // The sprite engine, key handler and globals are reset after every world module has finished its
  // own reset.
  ResetSprites();
  ResetKeyHandler();
  ResetGlobal();
}
