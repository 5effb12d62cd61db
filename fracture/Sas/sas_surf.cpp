// The ring of face descriptors and the crack-surface flag: the state every configuration of
// the attribute layer shares.

#include "Sas/sas_geomdesc.h"
#include "Sas/sas_int.h"

SasSurfState sas_surf_st = {nullptr, nullptr, 0};

void
sas_surf_reset(void)
{
  sas_surf_st.surf_head = nullptr;
  sas_surf_st.surf_curr = nullptr;
  sas_surf_st.crack_surf = 0;
}

int
sas_chk_crksurf(void)
{
  return sas_surf_st.crack_surf;
}
