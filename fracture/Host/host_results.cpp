// The finite-element result queries of this program: the result mesh, whether there is one,
// and the M-integral over it.
#include "Host/host_pending.h"

#include "Uik/uik_global.h"

// No finite-element result mesh is ever loaded: the finite-element branch answers nothing.
int
gbl_fem_get_mrp(elcHandle **)
{
  return 0;
}

int
gbl_fem_mrp_exists(void)
{
  return 0;
}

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
