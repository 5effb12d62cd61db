// The modeler's edges inside a face and its edge split and merge: an edge between two map points
// of one face, which may cut the face in two, the split of an edge at a new vertex and the merge
// of an edge into its neighbour, keeping the (u, v) of the vertex uses right; wire edges have
// forms of their own that say on standard output when they fail.

#include "Red/red_genops_geo.h"

#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_euler.h"
#include "Red/red_euler_face.h"
#include "Red/red_genops_int.h"
#include "Red/red_inq.h"
#include "Red/red_kill.h"
#include "Red/red_wing.h"

#include <cmath>
#include <cstdio>

namespace {

bool
main_side(Vertex *v)
{
  return v && v->a_ptr && sas_vertex(TST_MAIN_CRKSIDE, go_arg(v->a_ptr), 0, 0, 0) != nullptr;
}

} // namespace

// Makes an edge between two map points of one face. The checks come first; then the edge grows
// from one end with red_mm_ev, or joins two existing vertices with red_mm_e, which alone can yield
// a second face in *newf. coords[0].face must be set on entry.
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
  *newe = nullptr;
  *newf = nullptr;
  const Orient orient = go_face_orient(face0);
  const bool symm = go_symm_face(face0);

  // Both differences must be within tolerance to count as one point: with tolerances of 0.01, ends
  // 0.005 apart in u but 0.2 apart in v still pass.
  if (std::fabs(coords[0].u - coords[1].u) <= coords[1].mu_tol &&
      std::fabs(coords[0].v - coords[1].v) <= coords[1].mv_tol) {
    red_edit_refuse("NO_AMNFE_SELFLOOP");
    return 0;
  }
  // The face is looked up at the middle of the new edge, since an end may lie on a boundary that
  // several faces share. The lookup gets a copy, so cp remains the midpoint for the crack-side and
  // wing checks.
  Map_pnt cp = go_midpoint(coords[0], coords[1]);
  Face *cf = nullptr;
  {
    Map_pnt p = cp;
    if (!red_chk_face(&p, &cf) || !cf)
      return 0;
  }
  // Both ends are located anew, whatever the flags passed in say.
  red_chk_mapverts(2, coords, verts, found_verts);
  // The vertex is passed by address so that it can be exchanged for the one on cf's side of the
  // crack. This has to precede the test for a use on cf below.
  for (int i = 0; i < 2; i++)
    if (found_verts[i] && main_side(verts[i]) && !red_chk_vcrkside(&verts[i], cf, &cp)) {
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
  if (first < 0) {
    Loop *l = nullptr;
    if (!red_m_vl(cf, &verts[0], &l))
      return 0;
    // found_verts[0] stays 0 here, so the new loop vertex still gets its position further down.
    first = 0;
  }
  // With only end 1 found, first is 1 and other is 0: the edge grows from verts[1] towards
  // coords[0], and *edge_dir becomes OPPOSITE.
  const int other = 1 - first;
  const bool both = found_verts[other] != 0;

  Edge *w[2] = {nullptr, nullptr};
  Direction d[2] = {UNSP, UNSP};
  for (int i = 0; i < 2; i++) {
    // An end that does not exist yet has no neighbouring edges to search; red_mm_ev makes its
    // vertex.
    if (i == other && !both)
      continue;
    Edgeuse *weu = nullptr;
    Loop *wl = nullptr;
    const Direction turn = i == 0 ? CCW : CW;
    if (!red_chk_ewing(verts[i], cf, orient, turn, &cp, &w[i], &weu, &wl))
      return 0;
    // A vertex without a wing edge, such as a fresh loop vertex, gets no turning direction.
    d[i] = w[i] ? turn : UNSP;
  }
  // Taken before the edge is made, because a cut rearranges the loops and go_after_cut needs the
  // one that was there.
  Loop *const_loop = go_loop_of(verts[first], cf);
  *edge_dir = first == 0 ? SAME : OPPOSITE;

  Edge *e = nullptr;
  Face *cut = nullptr;
  Loop *nl = nullptr;
  if (!both) {
    Vertex *nv = nullptr;
    if (!red_mm_ev(verts[first], w[first], d[first], cf, orient, &e, &nv))
      return 0;
    verts[other] = nv;
  } else if (!red_mm_e(verts[0], w[0], d[0], verts[1], w[1], d[1], cf, orient, &e, &cut, &nl)) {
    return 0;
  }
  // Found vertices keep their own position and code; only vertices made here are set.
  for (int i = 0; i < 2; i++)
    if (!found_verts[i]) {
      go_set_xyz(verts[i], coords[i].x, coords[i].y, coords[i].z);
      if (symm)
        go_set_vcode(verts[i], 1);
    }
  // The ends are given in the order in which the edge was built, first then other, not in the
  // order of coords.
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

// Splits e at a new vertex placed at v_coord. Wire edges go to red_nm_genesplit; for others the
// new edge and vertex inherit the edge's code if it is 1, 2 or 3, and the parameters are set once
// the split has made the new uses.
int
red_genesplit(Edge *e, Vertex *v, float *v_coord, float ratio_uv, Edge **newe, Vertex **newv)
{
  if (go_wire(e)) {
    if (red_nm_genesplit(e, v, v_coord, ratio_uv, newe, newv))
      return 1;
    std::puts("red_genesplit: Failed splitting wireframe edge.");
    return 0;
  }
  const int code = go_ecode(e);
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  if (!red_esplit(e, v, &ne, &nv))
    return 0;
  go_set_xyz(nv, v_coord[0], v_coord[1], v_coord[2]);
  if (code == 1 || code == 2 || code == 3) {
    go_set_ecode(ne, code);
    go_set_vcode(nv, code);
  }
  go_split_parcoords(e, nv, ratio_uv, go_one_surface(e));
  *newe = ne;
  *newv = nv;
  return 1;
}

int
red_nm_genesplit(Edge *e, Vertex *v, float *v_coord, float ratio_uv, Edge **newe, Vertex **newv)
{
  Edgeuse *eu = e ? e->eeu_ptr : nullptr;
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  // Picks the use that starts at v, so the mix below takes v's (u, v) first and the far end's
  // second.
  if (eu && eu->eueu_mate_ptr && red_eu_tail(eu) != v)
    eu = eu->eueu_mate_ptr;
  GeoSurfPar p{0, 0};
  if (eu && eu->eueu_mate_ptr)
    p = go_mix(go_uv(eu->euvu_ptr), go_uv(eu->eueu_mate_ptr->euvu_ptr), ratio_uv);
  // The tests run left to right, so red_esplit is not tried on an edge without a use and its mate.
  if (!eu || !eu->eueu_mate_ptr || !red_esplit(e, v, &ne, &nv)) {
    std::puts("red_nm_genesplit:  Could not split edge.");
    return 0;
  }
  go_set_xyz(nv, v_coord[0], v_coord[1], v_coord[2]);
  // One new (u, v) record is made on the vertex's first use and then handed to go_share_all for
  // the whole vertex.
  Vertexuse *first = nv->vvu_ptr;
  go_vu_new(first, p.u, p.v);
  go_share_all(nv, first);
  *newe = ne;
  *newv = nv;
  return 1;
}

// Merges e_del into its neighbour so that v_surv remains. The parameter work must come before
// red_esqueeze, which removes the edge it is read from.
int
red_genemerge(Edge *e_del, Vertex *v_surv)
{
  if (go_wire(e_del)) {
    if (red_nm_genemerge(e_del, v_surv))
      return 1;
    std::puts("red_genemerge:  Failed merging wireframe edges.");
    return 0;
  }
  if (!go_merge_far(e_del, v_surv))
    return 0;
  go_merge_share(e_del, v_surv);
  Vertex *vs = nullptr;
  return red_esqueeze(e_del, v_surv, &vs);
}

int
red_nm_genemerge(Edge *e_del, Vertex *v_surv)
{
  Edgeuse *eu = e_del ? e_del->eeu_ptr : nullptr;
  Vertex *vs = nullptr;
  if (eu && eu->eueu_mate_ptr) {
    // at_surv is the use starting at v_surv, so its mate starts at the vertex that goes away. The
    // two vertex uses are tied together while both can still be reached through the edge.
    Edgeuse *at_surv = red_eu_tail(eu) == v_surv ? eu : eu->eueu_mate_ptr;
    go_vu_share(at_surv->eueu_mate_ptr->euvu_ptr, at_surv->euvu_ptr);
    if (red_esqueeze(e_del, v_surv, &vs))
      return 1;
  }
  std::puts("red_nm_genemerge: red_esqueeze failed.");
  return 0;
}
