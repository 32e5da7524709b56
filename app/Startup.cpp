#include "app/Startup.h"

#include "core/Global.h"
#include "core/PXT_TypesEx.h"
#include "core/XqUtils.h"
#include "world/TolloMap.h"

void InitializeModules() {
  InitCosTable();
  InitializeGlobal();
  InitializeXqUtils();
  InitializeTolloMap();
}

void FinalizeModules() {
  FinalizeTolloMap();
  FinalizeXqUtils();
  FinalizeGlobal();
}
