// Texts of the result meshes for the condition dialogs. Kept apart from the X headers, whose
// Region clashes with the element library's.
#include "Dgb/dgb_bcnames.h"
#include "Gas/gas_mrp.h"

const char *
dgb_bc_mrp_text(int mrp_num)
{
  char *fname = nullptr;
  if (mrp_num == -1)
    return "no MRP";
  if (gas_GetMRPfname(mrp_num, &fname) && fname)
    return fname;
  return "unknown";
}

int
dgb_bc_mrp_key(int slot, int *key)
{
  return gas_GetMRPnumMRP(slot, key) ? 1 : 0;
}
