// The ratio along an edge, from a given tail vertex, of a map point on it, read in the (u, v)
// of the edge's use on the map point's surface.

#include "Red/red_adj.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"

#include <cmath>

int
red_chk_ratiouv(Edge *e, Vertex *v_tail, Map_pnt *coords, float *ratio_uv)
{
  if (!e || !e->eeu_ptr || go_wire(e))
    return 0;
  Fgeomdesc_attr *want = go_fdesc(coords->face);
  Edgeuse *start = e->eeu_ptr;
  if (v_tail && start->euvu_ptr->vuv_ptr != v_tail && start->eueu_mate_ptr)
    start = start->eueu_mate_ptr;
  Vertex *tail = start->euvu_ptr->vuv_ptr;
  Edgeuse *hit = nullptr;
  Edgeuse *u = start;
  for (int guard = 0; u && guard < 100000; guard++) {
    for (Edgeuse *x : {u, u->eueu_mate_ptr})
      if (!hit && x && x->upptr == LOOPUSE && go_fdesc(red_eu_face(x)) == want)
        hit = x;
    if (hit || !u->eueu_mate_ptr)
      break;
    u = u->eueu_mate_ptr->eueu_radial_ptr;
    if (u == start)
      break;
  }
  if (!hit || !hit->fwd.lueu_cw)
    return 0;
  const GeoSurfPar p0 = go_uv(hit->euvu_ptr);
  const GeoSurfPar p1 = go_uv(hit->fwd.lueu_cw->euvu_ptr);
  const float len = std::hypot(p1.u - p0.u, p1.v - p0.v);
  float r;
  if (std::fabs(p1.u - p0.u) <= 0.001f * len)
    r = (coords->v - p0.v) / (p1.v - p0.v);
  else
    r = (coords->u - p0.u) / (p1.u - p0.u);
  // Measured from the tail asked for, whichever way the use found runs.
  *ratio_uv = hit->euvu_ptr->vuv_ptr == tail ? r : 1.0f - r;
  return 1;
}
