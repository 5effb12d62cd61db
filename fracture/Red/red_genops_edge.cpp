// Edges between two points of one face of the current level, face sectors detached onto a
// vertex of their own, and the clean-up of isolated vertices and dangling edges in a face.

#include "Red/red_adj.h"
#include "Red/red_crk.h"
#include "Red/red_euler.h"
#include "Red/red_euler_face.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"
#include "Red/red_inq.h"
#include "Red/red_kill.h"
#include "Red/red_locate.h"
#include "Red/red_wing.h"
#include "Sas/sas_fraccode.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Inserts an edge between two points of one face, and clears a face of isolated vertices and
// dangling edges. red_a_manife reports its refusals before it makes anything, then makes a missing
// start vertex, finds the wing edges, makes the edge and finally sets positions, (u, v), codes and
// boxes. Both operations hand certain crack-side faces to the crack forms. on_crack picks out the
// ends that may have to be swapped for the copy on the working face's side.
bool
on_crack(Vertex *v)
{
  const DSentity s = sas_GetDSvt(v);
  return s == sMain || s == sOther || sas_VtHasBranchMate(v);
}

} // namespace

int
red_a_manife(Map_pnt *coords,
             Edge **newe,
             Orient *edge_dir,
             int *found_verts,
             Vertex **verts,
             Face **const_face,
             Face **newf)
{
  Face *face0 = coords[0].face;
  {
    const DSentity side = sas_GetDSface(face0);
    if (side == sMain || side == sOther)
      return red_acrk_manife(coords, newe, edge_dir, found_verts, verts, const_face, newf);
  }
  *newe = nullptr;
  *newf = nullptr;
  const Orient orient = go_face_orient(face0);
  const bool symm = go_symm_face(face0);

  // Both differences must be within tolerance: with tolerances of 0.01, points 0.005 apart in u
  // but 0.2 apart in v pass.
  if (std::fabs(coords[0].u - coords[1].u) <= coords[1].mu_tol &&
      std::fabs(coords[0].v - coords[1].v) <= coords[1].mv_tol) {
    red_edit_refuse("NO_AMNFE_SELFLOOP");
    return 0;
  }
  Map_pnt cp = go_midpoint(coords[0], coords[1]);
  Face *cf = nullptr;
  {
    // The search works on a copy, so cp stays the midpoint for the crack-side and wing searches
    // below.
    Map_pnt p = cp;
    if (!red_chk_face(&p, &cf) || !cf)
      return 0;
  }
  for (int i = 0; i < 2; i++)
    if (!found_verts[i])
      red_chk_mapverts(1, &coords[i], &verts[i], &found_verts[i]);
  // May replace verts[i], so it has to precede the test that the vertex has a use on cf.
  for (int i = 0; i < 2; i++)
    if (found_verts[i] && on_crack(verts[i]) && !red_chk_vcrkside(&verts[i], cf, &cp)) {
      red_edit_refuse("NOT_AMNFE_SAMEFACE");
      return 0;
    }
  for (int i = 0; i < 2; i++) {
    Vertexuse *vu = nullptr;
    if (found_verts[i] && !red_chk_vuonface(verts[i], cf, &vu)) {
      red_edit_refuse("NOT_AMNFE_SAMEFACE");
      return 0;
    }
  }
  // Both ends on one vertex is a self-loop whatever edges the vertex has.
  if (found_verts[0] && found_verts[1] && verts[0] == verts[1]) {
    red_edit_refuse("NO_AMNFE_SELFLOOP");
    return 0;
  }
  if (!go_manife_ends_free(coords, found_verts, verts, cf, newe))
    return 0;
  if (found_verts[0] && found_verts[1]) {
    Loop *l = nullptr;
    if (!red_i_cmnface(verts[0], verts[1], cf, &l)) {
      red_edit_refuse("NOT_AMNFE_SAMEFACE");
      return 0;
    }
  }

  // The first end; a loop vertex of its own when neither end exists.
  int first = found_verts[0] ? 0 : found_verts[1] ? 1 : -1;
  // found_verts[0] stays 0, so this vertex still gets its position below.
  if (first < 0) {
    Loop *l = nullptr;
    if (!red_m_vl(cf, &verts[0], &l))
      return 0;
    first = 0;
  }
  const int other = 1 - first;
  const bool both = found_verts[other] != 0;

  Edge *w[2] = {nullptr, nullptr};
  Direction d[2] = {UNSP, UNSP};
  for (int i = 0; i < 2; i++) {
    if (i == other && !both)
      continue;
    Edgeuse *weu = nullptr;
    Loop *wl = nullptr;
    // The turn belongs to the point, not to which end is made first: point 0 searches CCW, point 1
    // CW. Without a wing edge the direction stays UNSP.
    const Direction turn = i == 0 ? CCW : CW;
    if (!red_chk_ewing(verts[i], cf, orient, turn, &cp, &w[i], &weu, &wl))
      return 0;
    d[i] = w[i] ? turn : UNSP;
  }
  // Taken before the edge is made, while the loops are still unchanged; go_after_cut needs it.
  Loop *const_loop = go_loop_of(verts[first], cf);
  *edge_dir = first == 0 ? SAME : OPPOSITE;

  Edge *e = nullptr;
  Face *cut = nullptr;
  Loop *nl = nullptr;
  // An edge to a new vertex cannot split the face, so cut stays null on this path.
  if (!both) {
    Vertex *nv = nullptr;
    if (!red_mm_ev(verts[first], w[first], d[first], cf, orient, &e, &nv))
      return 0;
    verts[other] = nv;
  } else if (!red_mm_e(verts[0], w[0], d[0], verts[1], w[1], d[1], cf, orient, &e, &cut, &nl)) {
    return 0;
  }
  for (int i = 0; i < 2; i++)
    if (!found_verts[i]) {
      go_set_xyz(verts[i], coords[i].x, coords[i].y, coords[i].z);
      if (symm)
        go_set_vcode(verts[i], 1);
    }
  // Passed from the starting end on, because the edge's first use starts there.
  red_set_eparcoords(e, found_verts[first], &coords[first], found_verts[other], &coords[other]);
  if (symm)
    go_set_ecode(e, 1);
  if (cut)
    go_after_cut(cf, cut, const_loop, nl, symm);
  *newe = e;
  *const_face = cf;
  *newf = cut;
  return 1;
}

int
red_homogface(Face *f)
{
  if (f && f->a_ptr && sas_face(TST_MAIN_CRKSIDE, go_arg(f->a_ptr), 0, 0, 0))
    return red_homogcrkface(f);
  Vertex *v = nullptr;
  // Asked again after each kill, since removing one vertex can leave another to remove. An answer
  // of 0 without a vertex also ends the loop.
  while (!red_i_homogface(f, &v) && v) {
    Face *fs = nullptr;
    if (!red_k_v(v, &fs))
      return 0;
  }
  go_refresh_box(f);
  return 1;
}
