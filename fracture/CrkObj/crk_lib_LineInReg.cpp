// The test whether a straight segment lies inside a mesh region.
#include "CrkObj/crk_sup.h"

#include "CrkObj/crk_sup_int.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_map.h"

using namespace crksup;

// Samples 18 points from 5% to 90% of the segment: 2 when one is outside the region, 0 when the
// midpoint maps to a face within a hundredth of tol, 1 otherwise.
int
crk_lib_LineInReg(GeoPoint *pt0, GeoPoint *pt1, Region *reg, float *tol)
{
  const GeoPoint d = sub(*pt1, *pt0);
  const float len = norm(d);
  const GeoPoint u = unit(d);
  const float step = len / 20;
  for (int i = 1; i <= 18; i++) {
    GeoPoint p = add(*pt0, scale(u, step * static_cast<float>(i)));
    if (!gbl_chk_cur_region(GEO, &p, reg))
      return 2;
    if (i == 10) {
      float t = 0.01f * *tol;
      Map_pnt mp{};
      if (gbl_clstpt_face(GEO, &t, &p, &mp, 0))
        return 0;
    }
  }
  return 1;
}
