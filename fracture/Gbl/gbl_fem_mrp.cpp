// The finite-element results mesh as the fracture routines ask for it: whether one exists and
// the mesh itself, still owned by the results import.

#include "Gbl/gbl_fem_results.h"

extern elcHandle *fem_dsp_mrp;

int
gbl_fem_get_mrp(elcHandle **mrp)
{
  if (!fem_dsp_mrp || !mrp)
    return 0;
  *mrp = fem_dsp_mrp;
  return 1;
}

int
gbl_fem_mrp_exists(void)
{
  return fem_dsp_mrp ? 1 : 0;
}
