// The fracture program's test whether a map point lies near an edge use in (u, v): a band of
// the parametric tolerances about the use's segment, the point moved onto the segment.

#include "Red/red_edgefunc.h"

#include "Red/red_geom_int.h"

#include <algorithm>
#include <cmath>

int
red_eu_proxmty(Edgeuse *eu, Map_pnt *coords)
{
  GeoSurfPar e0, e1;
  red_geom_vu_uv(eu->euvu_ptr, &e0);
  red_geom_vu_uv(eu->eueu_mate_ptr->euvu_ptr, &e1);
  const float umin = std::min(e0.u, e1.u), umax = std::max(e0.u, e1.u);
  const float vmin = std::min(e0.v, e1.v), vmax = std::max(e0.v, e1.v);
  const float pu = coords->u, pv = coords->v;
  const float mu = coords->mu_tol, mv = coords->mv_tol;
  if (pv < vmin - mv || pv > vmax + mv || pu < umin - mu || pu > umax + mu)
    return 0;
  if (std::fabs(e0.v - e1.v) < mv) {
    coords->v = 0.5f * (e0.v + e1.v);
    return 1;
  }
  if (std::fabs(e0.u - e1.u) < mu) {
    coords->u = 0.5f * (e0.u + e1.u);
    return 1;
  }
  const GeoSurfPar &a = e0.v <= e1.v ? e0 : e1;
  const GeoSurfPar &b = e0.v <= e1.v ? e1 : e0;
  const float s = (pu - a.u) * (b.v - a.v) - (pv - a.v) * (b.u - a.u);
  if (!(std::fabs(s) < mu * std::fabs(b.v - a.v) + mv * std::fabs(b.u - a.u)))
    return 0;
  const float c = (b.v - a.v) / (b.u - a.u);
  float u = (c * (a.u * c - a.v + pv) + pu) / (c * c + 1.0f);
  u = std::clamp(u, umin, umax);
  float v = (u - a.u) * c + a.v;
  v = std::clamp(v, vmin, vmax);
  coords->u = u;
  coords->v = v;
  return 1;
}
