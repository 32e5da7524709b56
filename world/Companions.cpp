/*
 * Hands one arrival point to the PlaceAt of the pet, the familiar and the android, raising the
 * first two by 50 after a portal.
 */
#include "world/Companions.h"

#include "world/Android.h"
#include "world/MonsterFamiliar.h"
#include "world/Pet.h"

void PlaceCompanionsAtLoad(float AX, float AY) {
  TPet::PlaceAt(AX, AY);
  TMonsterFamiliar::PlaceAt(AX, AY);
  TAndroidPlayer::PlaceAt(AX, AY);
}

void PlaceCompanionsAtPortal(float AX, float AY) {
  TPet::PlaceAt(AX, AY - 50);
  TMonsterFamiliar::PlaceAt(AX, AY - 50);
  TAndroidPlayer::PlaceAt(AX, AY);
}
