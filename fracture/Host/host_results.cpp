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

// No crack-front subvolume can be built yet: the finite-element remeshing falls back to its
// surface-only ladder.
int
gbl_add_crkfrtreg_auto(CrkObjEdgeDsc *, float *, int *, int *)
{
  return 0;
}
