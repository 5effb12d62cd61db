// Stand-in for the merge of two geometry faces until it is built: it refuses every merge with
// the merge's own report, so that callers take their refusal path.

#include "Red/red_mrggf.h"

#include "Err/err_pckg.h"

int
red_mrg_gf(Edge *, Face **)
{
  err_direct_error(ERR_INFORMATION, "RED", "FAIL_MRGGF",
                   "red_mrg_gf: could not merge geometry faces\n",
                   " geometry squeeze function returned FALSE.\n", nullptr, ERR_NO_PARAM);
  return 0;
}
