// The M-integral over the finite-element results, answered without a crack-front subvolume.
#include "Host/host_pending.h"

#include "Uik/uik_global.h"

int
gbl_fem_compute_Mintegral(OdcObject, int, Edge *, int, int, int *, SifVec **)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Error, "Error computing M-integral: no crack-front subvolume");
  return 0;
}

