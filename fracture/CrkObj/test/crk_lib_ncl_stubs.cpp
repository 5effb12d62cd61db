// Stand-ins for the flaw library functions that the insertion calls and that are not in this
// tree yet: an empty current flaw.

#include "CrkObj/crk_lib.h"

CrkLibFlaw &
crk_lib_flaw()
{
  static CrkLibFlaw flaw;
  return flaw;
}
