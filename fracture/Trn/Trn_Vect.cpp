// Small vector helpers of the translators: cross and dot products and a comparison for sorting.
#include "Trn/Trn_Vect.h"

void
VectCross(const double v1[3], const double v2[3], double v3[3])
{
  v3[0] = v1[1] * v2[2] - v1[2] * v2[1];
  v3[1] = v1[2] * v2[0] - v1[0] * v2[2];
  v3[2] = v1[0] * v2[1] - v1[1] * v2[0];
}

void
VectDot(const double v1[3], const double v2[3], double *dot)
{
  *dot = v1[0] * v2[0] + v1[1] * v2[1] + v1[2] * v2[2];
}

int
CompareTemp(const double *t1, const double *t2)
{
  if (*t1 < *t2)
    return -1;
  if (*t1 > *t2)
    return 1;
  return 0;
}
