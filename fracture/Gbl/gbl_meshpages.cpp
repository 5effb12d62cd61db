// The availability the meshing pages share: subdivision, surfaces, volumes and mesh construction.
#include "Gbl/gbl_sdvpage.h"

#include "Gbl/gbl_vldrcurr.h"

int
gbl_mesh_pages_avail(void)
{
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) == 1 || gbl_vldrcurr(TST_OPEN_MODEL, 0, 0) == 1)
    return 0;
  static const Gbl_message flags[] = {TST_GEO_DNGEDGES, TST_GEO_DNGFACES, TST_SDM_DNGEDGES,
                                      TST_SDM_DNGFACES, TST_SRG_DNGEDGES};
  for (Gbl_message m : flags)
    if (gbl_vldrcurr(m, 0, 0) == 1)
      return 0;
  return 1;
}
