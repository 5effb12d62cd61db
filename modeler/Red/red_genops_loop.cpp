// The modeler's closed loop of edges through map points inside one face: existing vertices and
// edges reused, the rest made one by one with the face cut off when the loop closes; a failure
// takes back what the call made.

#include "Red/red_genops_geo.h"

#include "Err/err_pckg.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_euler.h"
#include "Red/red_euler_face.h"
#include "Red/red_genops_int.h"
#include "Red/red_inq.h"
#include "Red/red_kill.h"
#include "Red/red_wing.h"

#include <cstddef>
#include <vector>

namespace {

// A loop made: the face it bounds, with corner 0 first in its loop.
void
finish(Face *cf, Vertex **verts, Face **newf)
{
  *newf = cf;
  red_setfirst_vl(verts[0], go_loop_of(verts[0], cf));
}

bool
main_side(Vertex *v)
{
  return v && v->a_ptr && sas_vertex(TST_MAIN_CRKSIDE, go_arg(v->a_ptr), 0, 0, 0) != nullptr;
}

Direction
dir_of(Edge *wing, Direction d)
{
  return wing ? d : UNSP;
}

} // namespace

int
red_a_genloop(int num_verts,
              Map_pnt *coords,
              Edge **edges,
              int *found_edges,
              Vertex **verts,
              int *found_verts,
              Face **last_constf,
              Face **newf)
{
  Face *face0 = num_verts > 0 ? coords[0].face : nullptr;
  *newf = nullptr;
  *last_constf = nullptr;
  // The faces cut while the loop is made; the last one is handed back.
  std::vector<Face *> constf;
  auto append = [&](Face *f) {
    constf.push_back(f);
    *last_constf = f;
  };
  const Orient orient = go_face_orient(face0);
  if (num_verts < 3) {
    err_assert_error(ERR_WARNING, "LESS_AGL_3_EDGES", nullptr, ERR_NO_PARAM);
    return 0;
  }
  const int n = num_verts;
  const bool symm = go_symm_face(face0);

  // Corners mapped onto vertices.
  for (int i = 0; i < n; i++) {
    edges[i] = nullptr;
    found_edges[i] = 0;
    verts[i] = nullptr;
    found_verts[i] = 0;
  }
  red_chk_mapverts(n, coords, verts, found_verts);

  // Existing sides; a side of two edges is no loop.
  for (int i = 0; i < n; i++) {
    Vertex *a = verts[i], *b = verts[(i + 1) % n];
    if (!a || !b)
      continue;
    int found = 0;
    Face *ef = nullptr;
    red_chk_ev(a, b, &edges[i], &found, &ef);
    if (found > 1)
      return 0;
    found_edges[i] = found == 1;
  }

  // The constraint face.
  Face *cf = nullptr;
  int open_corner = -1, open_side = -1;
  for (int i = 0; i < n && open_corner < 0; i++)
    if (!verts[i])
      open_corner = i;
  for (int i = 0; i < n && open_side < 0; i++)
    if (!edges[i])
      open_side = i;
  if (open_corner >= 0) {
    Map_pnt p = coords[open_corner];
    red_chk_face(&p, &cf);
  } else if (open_side >= 0) {
    Map_pnt p = go_midpoint(coords[open_side], coords[(open_side + 1) % n]);
    red_chk_face(&p, &cf);
  } else {
    // The right face of the first edge, on the edge's crack mate for an open crack boundary.
    Edge *e0 = edges[0];
    Vertex *tail = verts[0];
    Loop *rl = nullptr;
    red_chk_ecrkside(&e0, face0, orient, &tail, &cf, &rl);
    if (!cf)
      red_edit_refuse("NO_AGL_FACEFOUND");
  }
  if (!cf)
    return 0;
  for (int i = 0; i < n; i++) {
    if (verts[i] && main_side(verts[i]) && !red_chk_vcrkside(&verts[i], cf, &coords[i])) {
      red_edit_refuse("NOT_AGL_SAMEFACE");
      return 0;
    }
    Vertexuse *vu = nullptr;
    if (verts[i] && !red_chk_vuonface(verts[i], cf, &vu)) {
      red_edit_refuse("NO_AGL_FACEFOUND");
      return 0;
    }
  }
  if (open_side < 0) {
    append(cf);
    finish(cf, verts, newf);
    return 1;
  }

  // The first corner; a loop vertex of its own when no corner exists.
  std::vector<char> made(static_cast<std::size_t>(n), 0);
  int first = -1;
  for (int i = 0; i < n && first < 0; i++)
    if (verts[i])
      first = i;
  if (first < 0) {
    Loop *l = nullptr;
    if (!red_m_vl(cf, &verts[0], &l))
      return 0;
    go_set_xyz(verts[0], coords[0].x, coords[0].y, coords[0].z);
    red_set_lpvt_parcoords(verts[0], GeoSurfPar{coords[0].u, coords[0].v});
    if (symm)
      go_set_vcode(verts[0], 1);
    made[0] = 1;
    first = 0;
  }

  // The entry of the constraint face's first loop, put back when the call is taken back.
  Loop *entry_l = nullptr;
  Vertex *entry_v = nullptr;
  if (Loopuse *lu = cf->ffu_ptr ? cf->ffu_ptr->fulu_ptr : nullptr) {
    entry_l = lu->lul_ptr;
    entry_v = lu->downptr == EDGEUSE ? red_eu_tail(lu->dwn.lueu_ptr)
                                     : (lu->dwn.luvu_ptr ? lu->dwn.luvu_ptr->vuv_ptr : nullptr);
  }
  std::vector<int> sides_made;
  bool failed = false;
  Edge *wing = nullptr;
  Edgeuse *wing_eu = nullptr;
  Loop *cl = nullptr;
  {
    Map_pnt m = go_midpoint(coords[first], coords[(first + 1) % n]);
    if (!red_chk_ewing(verts[first], cf, orient, CCW, &m, &wing, &wing_eu, &cl))
      failed = true;
  }
  Direction dir = CCW;
  for (int k = 0; k < n && !failed; k++) {
    const int curr = (first + k) % n, next = (curr + 1) % n;
    if (!edges[curr]) {
      Edge *e = nullptr;
      if (!verts[next] && next != first) {
        Vertex *v = nullptr;
        if (!red_mm_ev(verts[curr], wing, dir_of(wing, dir), cf, orient, &e, &v)) {
          failed = true;
          break;
        }
        verts[next] = v;
        made[static_cast<std::size_t>(next)] = 1;
        go_set_xyz(v, coords[next].x, coords[next].y, coords[next].z);
        if (symm)
          go_set_vcode(v, 1);
        edges[curr] = e;
        sides_made.push_back(curr);
        red_set_eparcoords(e, 1, &coords[curr], 0, &coords[next]);
      } else {
        Edge *wn = nullptr;
        Edgeuse *wn_eu = nullptr;
        Loop *nl_w = nullptr;
        if (!red_chk_ewing(verts[next], cf, orient, CW, &coords[curr], &wn, &wn_eu, &nl_w)) {
          failed = true;
          break;
        }
        Loop *const_loop = go_loop_of(verts[curr], cf);
        Face *cut = nullptr;
        Loop *nl = nullptr;
        if (!red_mm_e(verts[curr], wing, dir_of(wing, dir), verts[next], wn, dir_of(wn, CW), cf,
                      orient, &e, &cut, &nl)) {
          failed = true;
          break;
        }
        edges[curr] = e;
        sides_made.push_back(curr);
        red_set_eparcoords(e, 1, &coords[curr], 1, &coords[next]);
        if (cut) {
          go_after_cut(cf, cut, const_loop, nl, symm);
          append(cf);
          cf = cut;
        }
      }
      if (symm)
        go_set_ecode(e, 1);
    }
    wing = edges[curr];
    dir = CCW;
  }

  if (!failed && constf.empty()) {
    // The edges closed no face: taken back like a failure.
    err_assert_error(ERR_WARNING, "NO_AGL_FACECREATED", nullptr, ERR_NO_PARAM);
    failed = true;
  }
  if (failed) {
    // Take back every side made, last first, and the loop vertices left alone.
    Face *surv = cf;
    for (std::size_t s = sides_made.size(); s-- > 0;) {
      const int curr = sides_made[s], next = (curr + 1) % n;
      Edge *e = edges[curr];
      Face *right = nullptr, *left = nullptr;
      Loop *rl = nullptr, *ll = nullptr;
      red_chk_surffe(e, face0, orient, verts[curr], &right, &left, &rl, &ll);
      if (left)
        surv = left;
      Loop *nl = nullptr;
      Shell *ns = nullptr;
      red_k_e(e, nullptr, left, &nl, &ns);
      edges[curr] = nullptr;
      if (made[static_cast<std::size_t>(next)] && go_loop_vertex(verts[next])) {
        Face *fs = nullptr;
        red_k_v(verts[next], &fs);
        verts[next] = nullptr;
        made[static_cast<std::size_t>(next)] = 0;
      }
    }
    if (made[0] && go_loop_vertex(verts[0])) {
      Face *fs = nullptr;
      red_k_v(verts[0], &fs);
      verts[0] = nullptr;
    }
    if (entry_l && entry_v)
      red_setfirst_vl(entry_v, entry_l);
    if (surv)
      go_refresh_box(surv);
    *last_constf = surv;
    return 0;
  }

  finish(cf, verts, newf);
  return 1;
}
