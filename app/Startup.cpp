#include "app/Startup.h"

#include <QCoreApplication>
#include <QSurfaceFormat>

#include "core/Global.h"
#include "core/PXT_TypesEx.h"
#include "core/XqUtils.h"
#include "world/MonsterFamiliar.h"
#include "world/Pet.h"
#include "world/TamingMob.h"
#include "world/TolloChair.h"
#include "world/TolloCharacter.h"
#include "world/TolloEffect.h"
#include "world/TolloMap.h"

void ConfigureGraphics() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  QSurfaceFormat::setDefaultFormat(format);
}

void InitializeModules() {
  InitCosTable();
  InitializeGlobal();
  InitializeXqUtils();
  InitializeTolloMap();
  InitializeTolloCharacter();
  InitializeTolloEffect();
}

void FinalizeModules() {
  FinalizeMonsterFamiliar();
  FinalizePet();
  FinalizeTamingMob();
  FinalizeTolloChair();
  FinalizeTolloEffect();
  FinalizeTolloCharacter();
  FinalizeTolloMap();
  FinalizeXqUtils();
  FinalizeGlobal();
}
