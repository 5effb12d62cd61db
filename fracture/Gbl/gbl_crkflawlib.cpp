// The crack definition page's command that opens the flaw template dialog; it sits over the
// widget set, so it is a library of its own that headless programs do not link.
#include "Gbl/gbl_crkncl.h"

// The dialog's header brings the X names, one of which clashes with the kernel's region type:
// its one entry point is named here instead.
int crk_lib_DispFlawLib(void);

int
gbl_ncl_lib_flaw(void)
{
  return crk_lib_DispFlawLib();
}
