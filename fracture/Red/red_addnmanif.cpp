// Wire edges (edges used by no face) inserted in a region of the current level.

#include "Red/red_euler.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"

// Which ends already exist picks the operator: two found vertices are joined by red_m_e, one found
// vertex grows the edge together with its missing end, and with none found the first vertex is
// added alone before growing.
int
red_a_nmanif_e(Hchy_level,
               Region *r,
               int *found,
               int n_pts,
               GeoPoint *pts,
               Vertex **v0,
               Vertex **v1,
               Edge **newe)
{
  if (n_pts < 2)
    return 0;
  const GeoPoint &p0 = pts[0], &p1 = pts[n_pts - 1];
  Edge *e = nullptr;
  Vertex *nv = nullptr;
  if (found[0] && found[1]) {
    if (!red_m_e(*v0, *v1, r, &e))
      return 0;
  } else if (found[1]) {
    if (!red_m_ev(*v1, r, &e, &nv))
      return 0;
    go_set_xyz(nv, p0.x, p0.y, p0.z);
    *v0 = nv;
  } else {
    if (!found[0]) {
      Map_pnt m{};
      m.x = p0.x;
      m.y = p0.y;
      m.z = p0.z;
      if (!red_add_vr(&m, v0, r))
        return 0;
    }
    if (!red_m_ev(*v0, r, &e, &nv))
      return 0;
    go_set_xyz(nv, p1.x, p1.y, p1.z);
    *v1 = nv;
  }
  // The interior points matter only here, as a count of intervals: 5 points give 4.
  red_set_nm_eparcoords(e, n_pts - 1);
  *newe = e;
  return 1;
}
