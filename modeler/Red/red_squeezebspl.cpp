// The modeler's surface replacing two four-sided B-spline faces across their common manifold
// edge: a new patch over the six-vertex boundary of the pair, its net taken as the interface
// builder makes it; each refusal is one line on standard output.

#include "Red/red_facefunc.h"

#include "Red/red_adj.h"
#include "Red/red_gensurf.h"
#include "Red/red_inq.h"
#include "Sas/sas_geomdesc.h"
#include "Spl/spl_defs.h"

#include <cstdio>

namespace {

bool
is_bspl(const Face_attrib *att)
{
  return att && att->geo_type == BSPL_FACE && att->geo_ptr && att->geo_ptr->data;
}

bool
free_end(const Face_attrib *att)
{
  return reinterpret_cast<const Spl_qua *>(att->geo_ptr->data)->bound_cond == FREE_END_NET;
}

int
refuse(const char *text)
{
  std::puts(text);
  return 0;
}

// The number of vertex uses in the first loop of f.
int
loop_size(Face *f)
{
  Loopuse *lu = f->ffu_ptr ? f->ffu_ptr->fulu_ptr : nullptr;
  if (!lu || lu->downptr != EDGEUSE || !lu->dwn.lueu_ptr)
    return 0;
  Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
  int count = 0;
  do {
    ++count;
    eu = eu->fwd.lueu_cw;
  } while (eu && eu != eu0 && count <= 1000000);
  return count;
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
  if (!is_bspl(f0_att) || !is_bspl(f1_att))
    return refuse(" One or both faces are not b_splines.");
  if (!free_end(f0_att) || !free_end(f1_att))
    return refuse(" B_splines do not have free end net boundary conditions.");
  Face *f0 = f0_att->f_ptr, *f1 = f1_att->f_ptr;
  Face *fa = nullptr, *fb = nullptr;
  if (!e || !red_i_manife(e, &fa, &fb))
    return refuse(" Edge is not manifold.");
  if (!((fa == f0 && fb == f1) || (fa == f1 && fb == f0)))
    return refuse(" Found face does not correspond to given attribute block.");
  Edge *dummy = nullptr;
  if (!red_i_surfface(f0, &dummy) || !red_i_surfface(f1, &dummy))
    return refuse(" Face does not correspond with a surface.");
  if (loop_size(f0) != 4 || loop_size(f1) != 4)
    return refuse(" Number of vertices on face not equal to four.");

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
    return refuse("Could not generate b_spline surface from found edges.");
  *v_first = verts[corner_id[0]];
  return 1;
}
