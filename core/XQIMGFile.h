#pragma once
#include "core/XQDirectory.h"
#include "core/XQReader.h"
#include "platform/Error.h"
class TXQIMGFile {
public:
  TXQIMGFile(TXQReader& Reader, TXQFile& F) { (void)Reader; (void)F; throw BrackenmoorError("not yet"); }
};
