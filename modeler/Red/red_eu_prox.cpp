// The modeler's test whether a map point lies near an edge use in (u, v): a box of the
// parametric tolerances about the use's two ends, then a band about the line through them;
// the point is moved onto that line, not limited to the segment.

#include "Red/red_edgefunc.h"

#include "Red/red_geom_int.h"

#include <algorithm>

int
red_eu_proxmty(Edgeuse *eu, Map_pnt *coords)
{
  GeoSurfPar a, b;
  red_geom_vu_uv(eu->euvu_ptr, &a);
  red_geom_vu_uv(eu->eueu_mate_ptr->euvu_ptr, &b);
  const float u = coords->u, v = coords->v;
  const float mu = coords->mu_tol, mv = coords->mv_tol;
  if (v < std::min(a.v, b.v) - mv || v > std::max(a.v, b.v) + mv || u < std::min(a.u, b.u) - mu ||
      u > std::max(a.u, b.u) + mu)
    return 0;
  if (a.v == b.v) {
    coords->v = a.v;
    return 1;
  }
  if (a.u == b.u) {
    coords->u = a.u;
    return 1;
  }
  const GeoSurfPar &f = a.v <= b.v ? a : b;
  const GeoSurfPar &s = a.v <= b.v ? b : a;
  const float du = s.u - f.u, dv = s.v - f.v;
  bool near;
  if (f.u < s.u)
    near = (u - (f.u - mu)) * dv > (v - (f.v + mv)) * du &&
           (v - (f.v - mv)) * du > (u - (f.u + mu)) * dv;
  else
    near = (u - (f.u - mu)) * dv > (v - (f.v - mv)) * du &&
           (v - (f.v + mv)) * du > (u - (f.u + mu)) * dv;
  if (!near)
    return 0;
  const float k = dv / du;
  const float u_new = (k * (f.u * k - f.v + v) + u) / (k * k + 1.0f);
  coords->u = u_new;
  coords->v = k * (u_new - f.u) + f.v;
  return 1;
}
