#include "app/Startup.h"

#include "core/Global.h"
#include "core/PXT_TypesEx.h"
#include "core/XqUtils.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

void InitializeModules() {
  InitCosTable();
  InitializeGlobal();
  InitializeXqUtils();
  InitializeTolloMap();
  InitializeTolloCharacter();
}

void FinalizeModules() {
  FinalizeTolloCharacter();
  FinalizeTolloMap();
  FinalizeXqUtils();
  FinalizeGlobal();
}
