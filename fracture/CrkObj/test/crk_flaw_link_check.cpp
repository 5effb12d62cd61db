// Links the flaw library into a program with the headless host layer alone (no test file
// defines anything for it) and runs the display calls of the flaw: without a flaw they do
// nothing.
#include "CrkObj/crk_lib.h"
#include "CrkObj/crk_lib_tmpl.h"

#include <cstdio>

int
main()
{
  crk_lib_ShowFlaw();
  crk_lib_ClearFlaw();
  std::printf("crack flaw link check: ok\n");
  return 0;
}
