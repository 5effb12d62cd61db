// Volume-mesh deletion of one subdomain region.

#include "Msh/msh_delvol.h"

#include "Gas/gas_msh.h"
#include "Red/red_defs.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"

#include <cstdint>

namespace {

// Drops a region's volume mesh by deleting the table entry its domain number names, resetting that
// number and clearing the mesh flag of the linked subdivision region; a walk over the model's
// region ring repeats this region by region.
Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

} // namespace

int
msh3d_delete(Region *r_sdm)
{
  if (!r_sdm || !r_sdm->a_ptr)
    return 1;
  // The number has to be read before it is overwritten with -1 below, because it is the only key
  // to the table entry here.
  const int key = static_cast<int>(
      reinterpret_cast<intptr_t>(sas_sdm_region(GET_FEMDOMAIN_NUM, arg(r_sdm->a_ptr), 0, 0, 0)));
  gas_DeleteMSH(key);
  sas_sdm_region(SET_FEMDOMAIN_NUM, arg(r_sdm->a_ptr), -1, 0, 0);
  auto *srg = reinterpret_cast<Region *>(sas_sdm_region(GET_D_S_PTR, arg(r_sdm->a_ptr), 0, 0, 0));
  auto *sdv =
      srg && srg->a_ptr
          ? reinterpret_cast<Region *>(sas_srg_region(GET_S_V_PTR, arg(srg->a_ptr), 0, 0, 0))
          : nullptr;
  if (sdv && sdv->a_ptr)
    sas_sdv_region(CLR_MESH_FLAG, arg(sdv->a_ptr), 0, 0, 0);
  return 1;
}

void
msh3d_autodelete(void)
{
  red_setmodel(SDM_MODEL);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  Region *first = m ? m->mr_ptr : nullptr;
  if (!first)
    return;
  // The walk is bounded by the number of regions ever issued, so a broken ring cannot hold it.
  const int limit = red_pool_count(REGION) + 1;
  Region *r = first->mr_next;
  int steps = 0;
  do {
    // A null r is harmless, since msh3d_delete returns at once for it.
    msh3d_delete(r);
    r = r ? r->mr_next : nullptr;
  } while (r && r != first && ++steps < limit);
}
