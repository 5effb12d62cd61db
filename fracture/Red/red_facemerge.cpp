// Merge of two four-sided B-spline faces across their common manifold edge: a new patch over
// the six-vertex boundary of the pair, whose inner grid points are pulled back onto the old
// patches where they lie on them.

#include "Red/red_facefunc.h"

#include "Red/red_adj.h"
#include "Red/red_gensurf.h"
#include "Red/red_geom_int.h"
#include "Red/red_inq.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_mm.h"

#include <initializer_list>

namespace {

bool
is_free_end_bspl(const Face_attrib *att)
{
  if (!att || att->geo_type != BSPL_FACE || !att->geo_ptr || !att->geo_ptr->data)
    return false;
  return reinterpret_cast<const Spl_qua *>(att->geo_ptr->data)->bound_cond == FREE_END_NET;
}

// The three edges that follow e in the first loop of face f, or false when e is not on that
// loop or the loop does not have exactly four edge uses.
bool
three_after(Face *f, Edge *e, Edge **out)
{
  if (!f->ffu_ptr || !f->ffu_ptr->fulu_ptr)
    return false;
  Loopuse *lu = f->ffu_ptr->fulu_ptr;
  if (lu->downptr != EDGEUSE || !lu->dwn.lueu_ptr)
    return false;
  Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0, *at_e = nullptr;
  int count = 0;
  do {
    if (eu->eue_ptr == e && !at_e)
      at_e = eu;
    ++count;
    eu = eu->fwd.lueu_cw;
  } while (eu && eu != eu0 && count <= 4);
  if (count != 4 || eu != eu0 || !at_e)
    return false;
  eu = at_e;
  for (int k = 0; k < 3; ++k) {
    eu = eu->fwd.lueu_cw;
    out[k] = eu->eue_ptr;
  }
  return true;
}

Vertex *
far_end(Edge *e, Vertex *from)
{
  Vertex *a, *b;
  red_g_ve(e, &a, &b);
  if (a == from)
    return b;
  if (b == from)
    return a;
  return nullptr;
}

} // namespace

int
red_squeezebspl(Face_attrib *f0_att,
                Face_attrib *f1_att,
                Edge *e,
                Vertex **v_first,
                Tplgy_pts *vts,
                Intrp_pts *pts)
{
  vts->n_verts = 0;
  vts->points = nullptr;
  pts->n = pts->m = 0;
  pts->points = nullptr;
  if (!is_free_end_bspl(f0_att) || !is_free_end_bspl(f1_att) || !e)
    return 0;
  Face *f0 = f0_att->f_ptr, *f1 = f1_att->f_ptr;
  Face *fa = nullptr, *fb = nullptr;
  if (!red_i_manife(e, &fa, &fb))
    return 0;
  if (!((fa == f0 && fb == f1) || (fa == f1 && fb == f0)))
    return 0;
  Edge *dummy = nullptr;
  if (!red_i_surfface(f0, &dummy) || !red_i_surfface(f1, &dummy))
    return 0;

  Edge *chain[6];
  if (!three_after(f0, e, chain) || !three_after(f1, e, chain + 3))
    return 0;
  Vertex *ea, *eb;
  red_g_ve(e, &ea, &eb);
  Vertex *cur = far_end(chain[0], ea) ? ea : far_end(chain[0], eb) ? eb : nullptr;
  if (!cur)
    return 0;
  Vertex *verts[6];
  for (int k = 0; k < 6; ++k) {
    cur = far_end(chain[k], cur);
    if (!cur)
      return 0;
    verts[k] = cur;
  }
  // Edge i joins vertex i and i+1.
  Edge *edges[6] = {chain[1], chain[2], chain[3], chain[4], chain[5], chain[0]};
  int found_vert[6] = {1, 1, 1, 1, 1, 1};
  int found_edge[6] = {1, 1, 1, 1, 1, 1};
  int corner_id[4] = {0, 1, 3, 4};
  Intrp_pts no_pts[6] = {};
  if (!red_gen_bsplintrface(6, verts, edges, found_vert, found_edge, corner_id, no_pts, 4, 8, vts,
                            pts))
    return 0;
  *v_first = verts[corner_id[0]];

  const int w = pts->n + 1;
  Fgeomdesc_attr *d0 = f0_att->geo_ptr, *d1 = f1_att->geo_ptr;
  for (int j = 1; j < pts->m; ++j)
    for (int i = 1; i < pts->n; ++i) {
      const GeoPoint g = red_geom_pt(pts->points, w * j + i);
      for (Fgeomdesc_attr *d : {d0, d1}) {
        Map_pnt mp{};
        mp.c_tol = 1e-6f;
        mp.x = g.x;
        mp.y = g.y;
        mp.z = g.z;
        if (d->geo_func && d->geo_func->proxmty_func(d, &mp) == 1) {
          red_geom_set_pt(pts->points, w * j + i, GeoPoint{mp.x, mp.y, mp.z});
          break;
        }
      }
    }
  return 1;
}
