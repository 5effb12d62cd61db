/*
 * Replaces five editor operations with functions that append their name to one shared record and
 * leave the model untouched.
 */
#include "Red/test/red_hedit_double.h"

#include "Red/red_hedit.h"

// Calls and results carry over from test to test, since no function here resets them.
RedHeditDouble red_hedit_double;

int
red_sqz_ge(Edge **)
{
  red_hedit_double.calls.push_back("sqz_ge");
  return red_hedit_double.sqz_ge_result;
}

int
red_sqz_hge(Edge *)
{
  red_hedit_double.calls.push_back("sqz_hge");
  return red_hedit_double.sqz_hge_result;
}

int
red_d_sdmarea(Face *)
{
  red_hedit_double.calls.push_back("d_sdmarea");
  // Fixed at 1: this operation has no settable result.
  return 1;
}

int
red_d_locsdmregion(Face *, Region *)
{
  red_hedit_double.calls.push_back("d_locsdmregion");
  return red_hedit_double.locsdm_result;
}

int
red_sdv_ve(Edge *edge, int n_seg, float *ratio, int minsubdv)
{
  red_hedit_double.calls.push_back("sdv_ve");
  red_hedit_double.sdv_edge = edge;
  red_hedit_double.sdv_n_seg = n_seg;
  // Copied by value, so ratio must not be null but need not outlive the call.
  red_hedit_double.sdv_ratio = *ratio;
  red_hedit_double.sdv_minsubdv = minsubdv;
  return red_hedit_double.sdv_result;
}
