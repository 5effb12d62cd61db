// Placeholder for the insertion of the current flaw into the solid model, so that the flaw
// library links until the insertion itself comes later; it inserts nothing.
#include "CrkObj/crk_lib.h"

int
crk_lib_Nucleate()
{
  return 0;
}
