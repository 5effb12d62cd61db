// The finite-element result mesh of the tests: whatever a test puts here.
#include "Host/host_pending.h"

elcHandle *crk_test_mrp = nullptr;

int
gbl_fem_get_mrp(elcHandle **mrp)
{
  if (!crk_test_mrp)
    return 0;
  *mrp = crk_test_mrp;
  return 1;
}
