#include "app/Startup.h"

#include <QCoreApplication>
#include <QSurfaceFormat>
#include <algorithm>
#include <string>
#include <thread>

#include "core/CodePage.h"
#include "core/Global.h"
#include "core/PXT_TypesEx.h"
#include "core/XqUtils.h"
#include "world/MobInfo.h"
#include "world/Skill.h"
#include "world/DamageNumber.h"
#include "world/Android.h"
#include "world/MonsterFamiliar.h"
#include "world/Pet.h"
#include "world/TamingMob.h"
#include "world/TolloChair.h"
#include "world/TolloCharacter.h"
#include "world/TolloEffect.h"
#include "world/TolloMap.h"

void ChooseSoftwareRasterizerThreads(unsigned Cores) {
  // Where OpenGL is the software rasteriser, it runs a worker thread per core by default. On this
  // program's frames more than two cost CPU time at rest (every frame wakes and joins them all)
  // without adding frames. A count the user sets stands; GPU drivers ignore it.
  if (qEnvironmentVariableIsSet("LP_NUM_THREADS")) return;
  qputenv("LP_NUM_THREADS", std::to_string(Cores > 1 ? std::min(Cores, 2u) : 0u).c_str());
}

void ConfigureGraphics() {
  ChooseSoftwareRasterizerThreads(std::thread::hardware_concurrency());
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  // Swaps wait for the display's refresh where the platform can; the frame timer paces frames to
  // the steps either way.
  format.setSwapInterval(1);
  // Frames are drawn in painter's order: no depth or stencil buffer. A window without them is also
  // one the software rasteriser can fill on its fast span path.
  format.setDepthBufferSize(0);
  format.setStencilBufferSize(0);
  QSurfaceFormat::setDefaultFormat(format);
}

void InitializeModules() {
  InitAnsiCodePage();
  InitCosTable();
  InitializeGlobal();
  InitializeXqUtils();
  InitializeTolloMap();
  InitializeTolloCharacter();
  InitializeTolloEffect();
  InitializeSkill();
}

void FinalizeModules() {
  FinalizeSkill();
  FinalizeMobInfo();
  FinalizeAndroid();
  ResetTolloCharacterEx();
  FinalizeMonsterFamiliar();
  FinalizePet();
  FinalizeTamingMob();
  FinalizeTolloChair();
  FinalizeTolloEffect();
  FinalizeDamageNumber();
  FinalizeTolloCharacter();
  FinalizeTolloMap();
  FinalizeXqUtils();
  FinalizeGlobal();
}
