#ifndef CRK_TEST_CRK_FLAW_COUNT_H
#define CRK_TEST_CRK_FLAW_COUNT_H

// Counts over a flaw description for the tests of the flaw shapes and their templates.
#include "CrkObj/crk_flawshape.h"

/// The interior points of all control edges.
inline int
crk_test_total_interior(const arbCrackPointsDescRec &d)
{
  int n = 0;
  for (int k = 0; k < d.num_ctrl_edges; k++)
    n += d.ctrl_edges[k].num_intr_pts;
  return n;
}

#endif
