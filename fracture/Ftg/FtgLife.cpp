// The fatigue tool's state record, one for the whole run.
#include "Ftg/FtgLife.h"

// The tool's state lives for the whole run; closing the window only hides it.
static FtgDataRec global_ftg_data;

FtgData
ftg_global_data(void)
{
  return &global_ftg_data;
}
