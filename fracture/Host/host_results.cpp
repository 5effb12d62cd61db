// The crack-front subvolume of the automatic remeshing, answered without a builder.
#include "Host/host_pending.h"

#include "Uik/uik_global.h"

// No crack-front subvolume can be built yet: the finite-element remeshing falls back to its
// surface-only ladder.
int
gbl_add_crkfrtreg_auto(CrkObjEdgeDsc *, float *, int *, int *)
{
  return 0;
}
