#include "Host/host_pending.h"

int
gbl_fem_get_mrp(elcHandle **)
{
  return 0;
}
