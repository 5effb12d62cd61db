// Single vertices on the current level: a vertex in a new loop of a face or a new shell of a
// region, with its use's (u, v), and the kill of a vertex.

#include "Red/red_euler.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"
#include "Red/red_kill.h"

int
red_add_vf(Map_pnt *point, Vertex **v, Face *f)
{
  Vertex *nv = nullptr;
  Loop *l = nullptr;
  if (!red_m_vl(f, &nv, &l))
    return 0;
  go_set_xyz(nv, point->x, point->y, point->z);
  red_set_lpvt_parcoords(nv, GeoSurfPar{point->u, point->v});
  *v = nv;
  return 1;
}

int
red_add_vr(Map_pnt *point, Vertex **v, Region *r)
{
  Shell *s = nullptr;
  Vertex *nv = nullptr;
  if (!red_m_sv(r, &s, &nv))
    return 0;
  go_set_xyz(nv, point->x, point->y, point->z);
  red_set_shvt_parcoords(nv);
  *v = nv;
  return 1;
}

int
red_del_v(Vertex *v)
{
  Face *f = nullptr;
  return red_k_v(v, &f);
}
