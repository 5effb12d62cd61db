// Edges and loops drawn on a crack face of the current level: every kernel step is made on the
// main face and then on its crack mate with the counterpart wings and mirrored directions, and
// every new vertex, edge and face gets its code (257 main, 4097 other) and its crack mate.

#include "Red/red_crk.h"

#include "Err/err_pckg.h"
#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Red/red_euler_face.h"
#include "Red/red_genops_int.h"
#include "Red/red_incl.h"
#include "Red/red_inq.h"
#include "Red/red_kill.h"
#include "Red/red_locate.h"
#include "Red/red_wing.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Draws a single edge or a closed loop of edges on a crack face and repeats each step on the mate
// face, so the two sides keep matching. Both entry points first settle which main face the points
// lie on, move given vertices onto it, look up their counterparts, and refuse ends that lack a use
// on either face. They then draw, set (u, v), codes and mates, and hand divided faces to
// after_crack_cut. The single edge returns 0 as soon as a step fails, while the loop takes back
// the edges it drew once its walk has begun.
constexpr int kMainCode = 0x101;
constexpr int kOtherCode = 0x1001;

// The mate face is drawn with its own orientation, so a turn about a vertex reverses there; UNSP,
// which goes with a null wing, stays UNSP.
Direction
mirrored(Direction d)
{
  return d == CW ? CCW : d == CCW ? CW : UNSP;
}

// A vertex on the main face: a given other-side vertex is replaced by its crack mate, a branch
// vertex by its ring member on the main face.
Vertex *
on_main(Vertex *v, Face *main)
{
  if (!v)
    return v;
  const DCvt c = sas_GetDCvt(v);
  if (c == vBranch || c == vBranchBdry) {
    Vertex *m = sas_GetBranchVtOnFace(v, main);
    // A ring with no member on main leaves v as it is, and the callers' has_use_on test then
    // decides whether it can be used.
    return m ? m : v;
  }
  if (sas_GetDSvt(v) == sOther && sas_VtHasMate(v))
    return sas_GetMateVt(v);
  return v;
}

// The copy on the mate face of a vertex of the main face (null when it has none).
Vertex *
vertex_counterpart(Vertex *v, Face *mate)
{
  if (!v)
    return nullptr;
  const DCvt c = sas_GetDCvt(v);
  if (c == vFrntBdry || sas_VtIsTip(v))
    return v;
  if (c == vBranch || c == vBranchBdry)
    return sas_GetBranchVtOnFace(v, mate);
  if (sas_VtHasMate(v))
    return sas_GetMateVt(v);
  if (sas_VtHasBranchMate(v))
    return sas_GetBranchVtOnFace(v, mate);
  // has_use_on reads null as no use, so a vertex with no copy ends in a refusal in both callers.
  return nullptr;
}

// The copy on the mate face of a wing edge of the main face.
Edge *
edge_counterpart(Edge *e, Face *mate)
{
  if (!e)
    return nullptr;
  if (sas_GetDCedge(e) == eFrntBdry)
    return e;
  if (sas_EdgeHasMate(e))
    return sas_GetMateEdge(e);
  if (sas_EdgeHasBranchMate(e))
    return sas_GetBranchEdgeOnFace(e, mate);
  return nullptr;
}

// v has to be the main-side vertex. The codes go on first because linking a mate to a main-side
// vertex also gives the mate its record on this level.
void
code_vertex_pair(Vertex *v, Vertex *c)
{
  go_set_vcode(v, kMainCode);
  go_set_vcode(c, kOtherCode);
  sas_SetMateVt(v, c);
  sas_SetMateVt(c, v);
}

void
code_edge_pair(Edge *e, Edge *c)
{
  go_set_ecode(e, kMainCode);
  go_set_ecode(c, kOtherCode);
  sas_SetMateEdge(e, c);
  sas_SetMateEdge(c, e);
}

void
code_face_pair(Face *f, Face *c)
{
  go_set_fcode(f, kMainCode);
  go_set_fcode(c, kOtherCode);
  sas_SetMateFace(f, c);
  sas_SetMateFace(c, f);
}

bool
has_use_on(Vertex *v, Face *f)
{
  Vertexuse *vu = nullptr;
  return v && red_chk_vuonface(v, f, &vu);
}

// After a cut on both sides: the four faces coded and mated, inner loops moved in step, the
// boxes of the main face and of the part cut off stored (the mates follow in the attribute
// layer).
void
after_crack_cut(Face *mf, Face *cut, Loop *const_loop, Loop *nl, Face *xf, Face *xcut)
{
  code_face_pair(cut, xcut);
  code_face_pair(mf, xf);
  red_chgcrklkloops(mf, cut, const_loop, nl, xf, xcut);
  go_refresh_box(mf);
  go_refresh_box(cut);
}

} // namespace

// Needs one end to start from: an existing vertex if there is one, else a lone vertex made in both
// faces. With one end known the edge grows a new far vertex and cuts nothing, leaving newf null;
// with both known it may divide the face, and newf is the part cut off.
int
red_acrk_manife(Map_pnt *coords,
                Edge **newe,
                Orient *edge_dir,
                int *found_verts,
                Vertex **verts,
                Face **const_face,
                Face **newf)
{
  *newe = nullptr;
  *newf = nullptr;
  Face *picked = coords[0].face;
  const Orient orient = go_face_orient(picked);
  const Orient xorient = go_face_orient(sas_GetMateFace(picked));

  // Uses the tolerances of the second point, and both differences must be within them: with mu_tol
  // = 0.01 and equal v, u = 0.500 and 0.505 are refused, 0.500 and 0.520 go on.
  if (std::fabs(coords[0].u - coords[1].u) <= coords[1].mu_tol &&
      std::fabs(coords[0].v - coords[1].v) <= coords[1].mv_tol) {
    red_edit_refuse("NO_AMNFE_SELFLOOP");
    return 0;
  }
  // The midpoint picks the face because an end on a border may touch several faces. The locator
  // gets a copy, which leaves cp unchanged for the wing searches.
  Map_pnt cp = go_midpoint(coords[0], coords[1]);
  Face *mf = nullptr;
  {
    Map_pnt p = cp;
    if (!red_chk_face(&p, &mf) || !mf)
      return 0;
  }
  Face *xf = sas_GetMateFace(mf);
  if (!xf)
    return 0;

  for (int i = 0; i < 2; i++) {
    if (!found_verts[i])
      red_chk_mapverts(1, &coords[i], &verts[i], &found_verts[i]);
    if (found_verts[i])
      verts[i] = on_main(verts[i], mf);
  }
  Vertex *cv[2] = {nullptr, nullptr};
  for (int i = 0; i < 2; i++)
    if (found_verts[i])
      cv[i] = vertex_counterpart(verts[i], xf);
  for (int i = 0; i < 2; i++)
    if (found_verts[i] && (!has_use_on(verts[i], mf) || !has_use_on(cv[i], xf))) {
      red_edit_refuse("NOT_AMNFE_SAMEFACE");
      return 0;
    }
  // When an edge already joins the two ends, the result is 0 but newe holds that edge.
  if (!go_manife_ends_free(coords, found_verts, verts, mf, newe))
    return 0;

  // If only the second end exists, start = 1 and end = 0, the edge grows from coords[1], and
  // edge_dir comes out OPPOSITE.
  const int start = found_verts[0] ? 0 : found_verts[1] ? 1 : 0;
  const int end = 1 - start;
  const bool both = found_verts[0] && found_verts[1];
  Edge *w[2] = {nullptr, nullptr}, *xw[2] = {nullptr, nullptr};
  Direction d[2] = {UNSP, UNSP};
  if (!found_verts[0] && !found_verts[1]) {
    Loop *l = nullptr, *xl = nullptr;
    if (!red_m_vl(mf, &verts[0], &l) || !red_m_vl(xf, &cv[0], &xl))
      return 0;
  } else {
    if (both) {
      Loop *l = nullptr;
      // Tested again by identity, since two given vertices can become the same one in on_main.
      if (verts[0] == verts[1]) {
        red_edit_refuse("NO_AMNFE_SELFLOOP");
        return 0;
      }
      if (!red_i_cmnface(verts[0], verts[1], mf, &l)) {
        red_edit_refuse("NOT_AMNFE_SAMEFACE");
        return 0;
      }
    }
    for (int i = 0; i < 2; i++) {
      if (!found_verts[i])
        continue;
      Edgeuse *weu = nullptr;
      Loop *wl = nullptr;
      // The first end takes its wing on the CCW side and the second on the CW side, both picked
      // towards the midpoint, so the edge enters the right corner where a vertex touches the face
      // more than once.
      const Direction turn = i == 0 ? CCW : CW;
      if (!red_chk_ewing(verts[i], mf, orient, turn, &cp, &w[i], &weu, &wl))
        return 0;
      d[i] = w[i] ? turn : UNSP;
      xw[i] = edge_counterpart(w[i], xf);
    }
  }
  *edge_dir = start == 0 ? SAME : OPPOSITE;
  // Read before the edge goes in, while this is still the loop the cut will divide.
  Loop *const_loop = go_loop_of(verts[start], mf);

  Edge *e = nullptr, *xe = nullptr;
  Face *cut = nullptr, *xcut = nullptr;
  Loop *nl = nullptr, *xnl = nullptr;
  if (!both) {
    if (!red_mm_ev(verts[start], w[start], d[start], mf, orient, &e, &verts[end]))
      return 0;
    if (!red_mm_ev(cv[start], xw[start], mirrored(d[start]), xf, xorient, &xe, &cv[end]))
      return 0;
  } else {
    if (!red_mm_e(verts[0], w[0], d[0], verts[1], w[1], d[1], mf, orient, &e, &cut, &nl))
      return 0;
    if (!red_mm_e(cv[0], xw[0], mirrored(d[0]), cv[1], xw[1], mirrored(d[1]), xf, xorient, &xe,
                  &xcut, &xnl))
      return 0;
  }
  for (int i : {start, end}) {
    if (found_verts[i])
      continue;
    go_set_xyz(verts[i], coords[i].x, coords[i].y, coords[i].z);
    go_set_xyz(cv[i], coords[i].x, coords[i].y, coords[i].z);
    code_vertex_pair(verts[i], cv[i]);
  }
  red_set_eparcoords(e, found_verts[start], &coords[start], found_verts[end], &coords[end]);
  red_set_eparcoords(xe, found_verts[start], &coords[start], found_verts[end], &coords[end]);
  code_edge_pair(e, xe);
  if (cut && xcut)
    after_crack_cut(mf, cut, const_loop, nl, xf, xcut);
  *newe = e;
  *const_face = mf;
  *newf = cut;
  return 1;
}

namespace {

Direction
dir_if(Edge *wing, Direction d)
{
  return wing ? d : UNSP;
}

// The edge joining a and b: 1 with it (null for none), 0 when more than one joins them.
int
joining(Vertex *a, Vertex *b, Edge **e)
{
  // More than one edge between a and b leaves it open which is meant, so that yields 0, while e
  // null with a result of 1 means the side is still to be drawn.
  int n = 0;
  Face *ef = nullptr;
  *e = nullptr;
  red_chk_ev(a, b, e, &n, &ef);
  return n <= 1;
}

} // namespace

// Walks the polygon once from a corner that exists; sides already present are passed over, the
// others are drawn on both faces. Each part cut off becomes the face to go on in: if three closing
// edges cut A from F, B from A and C from B, constf holds F, A, B and newf is C. A failure during
// the walk is undone side by side, and constf then holds just the face left.
int
red_acrk_genloop(int num_verts,
                 Map_pnt *coords,
                 Vertex **bdry_vts,
                 Edge **edges,
                 int *found_edges,
                 Vertex **verts,
                 int *found_verts,
                 Red_face_list *constf,
                 int *num_constf,
                 Face **newf)
{
  *newf = nullptr;
  if (num_verts < 3) {
    err_assert_error(ERR_WARNING, "LESS_AGL_3_EDGES", nullptr, ERR_NO_PARAM);
    *num_constf = 0;
    return 0;
  }
  const int n = num_verts;
  const std::size_t nn = static_cast<std::size_t>(n);
  Face *picked = coords[0].face;
  Face *xpicked = sas_GetMateFace(picked);
  const Orient orient = go_face_orient(picked);
  const Orient xorient = go_face_orient(xpicked);

  for (int i = 0; i < n; i++) {
    edges[i] = nullptr;
    found_edges[i] = 0;
    verts[i] = nullptr;
    found_verts[i] = 0;
    red_chk_mapverts(1, &coords[i], &verts[i], &found_verts[i]);
    if (bdry_vts && bdry_vts[i]) {
      verts[i] = bdry_vts[i];
      found_verts[i] = 1;
    }
  }

  // The main face.
  Face *mf = nullptr;
  // A corner without a vertex names the face by its own location; failing that, the middle of a
  // side without an edge does, and with every side present the face is taken from beside the edge
  // joining corners 0 and 1.
  int open_corner = -1;
  for (int i = 0; i < n && open_corner < 0; i++)
    if (!verts[i])
      open_corner = i;
  if (open_corner >= 0) {
    Map_pnt p = coords[open_corner];
    if (!red_chk_face(&p, &mf) || !mf) {
      *num_constf = 0;
      return 0;
    }
  } else {
    int open_side = -1;
    for (int i = 0; i < n && open_side < 0; i++) {
      Edge *e = nullptr;
      if (!joining(verts[i], verts[(i + 1) % n], &e))
        return 0;
      if (!e)
        open_side = i;
    }
    if (open_side >= 0) {
      Map_pnt p = go_midpoint(coords[open_side], coords[(open_side + 1) % n]);
      if (!red_chk_face(&p, &mf) || !mf) {
        *num_constf = 0;
        return 0;
      }
    } else {
      Edge *e01 = nullptr;
      joining(verts[0], verts[1], &e01);
      Face *left = nullptr;
      Loop *rl = nullptr, *ll = nullptr;
      red_chk_surffe(e01, picked, orient, verts[0], &mf, &left, &rl, &ll);
      if (!mf) {
        red_edit_refuse("NO_AGL_FACEFOUND");
        *num_constf = 0;
        return 0;
      }
    }
  }
  Face *xf = sas_GetMateFace(mf);
  if (!xf) {
    red_edit_refuse("NO_AGL_FACEFOUND");
    *num_constf = 0;
    return 0;
  }
  std::vector<Vertex *> cv(nn, nullptr);
  for (int i = 0; i < n; i++)
    if (verts[i]) {
      verts[i] = on_main(verts[i], mf);
      cv[static_cast<std::size_t>(i)] = vertex_counterpart(verts[i], xf);
    }

  // The entries of both faces' first loops, put back when the call is taken back.
  auto entry_of = [](Face *f, Loop **l, Vertex **v) {
    Loopuse *lu = f->ffu_ptr ? f->ffu_ptr->fulu_ptr : nullptr;
    *l = lu ? lu->lul_ptr : nullptr;
    *v = !lu                      ? nullptr
         : lu->downptr == EDGEUSE ? red_eu_tail(lu->dwn.lueu_ptr)
         : lu->dwn.luvu_ptr       ? lu->dwn.luvu_ptr->vuv_ptr
                                  : nullptr;
  };
  Loop *entry_l = nullptr, *xentry_l = nullptr;
  Vertex *entry_v = nullptr, *xentry_v = nullptr;
  entry_of(mf, &entry_l, &entry_v);
  entry_of(xf, &xentry_l, &xentry_v);

  // Marks the corners made by this call, so that taking it back leaves vertices that were there
  // before.
  std::vector<char> made(nn, 0);
  int start = -1;
  for (int i = 0; i < n && start < 0; i++)
    if (verts[i])
      start = i;
  // With no corner present, vertex 0 is seeded on both faces: for n = 4, sides 0 to 2 each grow an
  // edge with a new vertex and side 3 closes back to 0.
  if (start < 0) {
    Loop *l = nullptr, *xl = nullptr;
    if (!red_m_vl(mf, &verts[0], &l) || !red_m_vl(xf, &cv[0], &xl)) {
      *num_constf = 0;
      return 0;
    }
    for (Vertex *v : {verts[0], cv[0]}) {
      go_set_xyz(v, coords[0].x, coords[0].y, coords[0].z);
      red_set_lpvt_parcoords(v, GeoSurfPar{coords[0].u, coords[0].v});
    }
    code_vertex_pair(verts[0], cv[0]);
    made[0] = 1;
    start = 0;
  }
  for (int i = 0; i < n; i++)
    if (verts[i] &&
        (!has_use_on(verts[i], mf) || !has_use_on(cv[static_cast<std::size_t>(i)], xf))) {
      red_edit_refuse("NO_AGL_FACEFOUND");
      *num_constf = 0;
      return 0;
    }

  // Existing sides and their copies.
  std::vector<Edge *> xe(nn, nullptr);
  bool all = true;
  for (int i = 0; i < n; i++) {
    Vertex *a = verts[i], *b = verts[(i + 1) % n];
    if (a && b) {
      if (!joining(a, b, &edges[i]))
        return 0;
      found_edges[i] = edges[i] != nullptr;
      xe[static_cast<std::size_t>(i)] = edge_counterpart(edges[i], xf);
    }
    all = all && edges[i];
  }
  int count = 0;
  // Every side is there already, so nothing is drawn: mf itself is the result, with corner 0 made
  // the entry on both faces.
  if (all) {
    if (!go_append_face(constf, &count, mf))
      return 0;
    *num_constf = 1;
    *newf = mf;
    red_setfirst_vl(verts[0], go_loop_of(verts[0], mf));
    red_setfirst_vl(cv[0], go_loop_of(cv[0], xf));
    if (bdry_vts)
      for (int i = 0; i < n; i++)
        bdry_vts[i] = verts[i];
    return 1;
  }

  std::vector<int> sides_made;
  bool failed = false, cut_any = false;
  Edge *wing = nullptr, *xwing = nullptr;
  Direction dir = CCW;
  {
    Edgeuse *weu = nullptr;
    Loop *wl = nullptr;
    Map_pnt m = go_midpoint(coords[start], coords[(start + 1) % n]);
    if (!red_chk_ewing(verts[start], mf, orient, CCW, &m, &wing, &weu, &wl))
      failed = true;
    xwing = edge_counterpart(wing, xf);
  }
  for (int k = 0; k < n && !failed; k++) {
    const int c = (start + k) % n, x = (c + 1) % n;
    const std::size_t ci = static_cast<std::size_t>(c), xi = static_cast<std::size_t>(x);
    if (!edges[c]) {
      Edge *e = nullptr, *ce = nullptr;
      if (verts[x] || x == start) {
        Edge *wn = nullptr;
        Edgeuse *wn_eu = nullptr;
        Loop *wn_l = nullptr;
        if (!red_chk_ewing(verts[x], mf, orient, CW, &coords[c], &wn, &wn_eu, &wn_l)) {
          failed = true;
          break;
        }
        Edge *xwn = edge_counterpart(wn, xf);
        Loop *const_loop = go_loop_of(verts[c], mf);
        // Listed before the edge is drawn, because mf may move on to the part cut off; count--
        // below takes it out if the main edge fails.
        if (!go_append_face(constf, &count, mf)) {
          failed = true;
          break;
        }
        Face *cut = nullptr, *xcut = nullptr;
        Loop *nl = nullptr, *xnl = nullptr;
        if (!red_mm_e(verts[c], wing, dir_if(wing, dir), verts[x], wn, dir_if(wn, CW), mf, orient,
                      &e, &cut, &nl)) {
          count--;
          failed = true;
          break;
        }
        edges[c] = e;
        // Noted before the mate step: if that fails, xe is still null and the undoing below kills
        // the main edge alone.
        sides_made.push_back(c);
        if (!red_mm_e(cv[ci], xwing, dir_if(xwing, mirrored(dir)), cv[xi], xwn, dir_if(xwn, CCW),
                      xf, xorient, &ce, &xcut, &xnl)) {
          failed = true;
          break;
        }
        xe[ci] = ce;
        red_set_eparcoords(e, 1, &coords[c], found_verts[x], &coords[x]);
        red_set_eparcoords(ce, 1, &coords[c], found_verts[x], &coords[x]);
        if (cut && xcut) {
          after_crack_cut(mf, cut, const_loop, nl, xf, xcut);
          // The remaining corners are joined within the part cut off, so both sides move over to
          // it together.
          mf = cut;
          xf = xcut;
          cut_any = true;
        }
      } else {
        Vertex *v = nullptr, *xv = nullptr;
        if (!red_mm_ev(verts[c], wing, dir_if(wing, dir), mf, orient, &e, &v)) {
          failed = true;
          break;
        }
        edges[c] = e;
        verts[x] = v;
        made[xi] = 1;
        sides_made.push_back(c);
        if (!red_mm_ev(cv[ci], xwing, dir_if(xwing, mirrored(dir)), xf, xorient, &ce, &xv)) {
          failed = true;
          break;
        }
        xe[ci] = ce;
        cv[xi] = xv;
        for (Vertex *y : {v, xv})
          go_set_xyz(y, coords[x].x, coords[x].y, coords[x].z);
        code_vertex_pair(v, xv);
        red_set_eparcoords(e, 1, &coords[c], 0, &coords[x]);
        red_set_eparcoords(ce, 1, &coords[c], 0, &coords[x]);
      }
      code_edge_pair(e, ce);
    }
    // The side just drawn or passed over ends at the next corner and is its wing there, on the CCW
    // side.
    wing = edges[c];
    xwing = xe[ci];
    dir = CCW;
  }
  // Edges that cut nothing only hang in the face or join loops, so no new face exists and the
  // drawing is taken back.
  if (!failed && !cut_any) {
    err_assert_error(ERR_WARNING, "NO_AGL_FACECREATED", nullptr, ERR_NO_PARAM);
    failed = true;
  }

  if (failed) {
    // Every edge made goes again, on both sides and last first, and every vertex the call made
    // that is left alone, with its counterpart.
    Face *surv = mf;
    for (std::size_t s = sides_made.size(); s-- > 0;) {
      const int c = sides_made[s], x = (c + 1) % n;
      const std::size_t ci = static_cast<std::size_t>(c), xi = static_cast<std::size_t>(x);
      Face *right = nullptr, *left = nullptr;
      Loop *rl = nullptr, *ll = nullptr;
      Loop *nl = nullptr;
      Shell *ns = nullptr;
      if (Edge *ce = xe[ci]) {
        red_chk_surffe(ce, xpicked, xorient, cv[ci], &right, &left, &rl, &ll);
        red_k_e(ce, nullptr, left, &nl, &ns);
        xe[ci] = nullptr;
      }
      right = left = nullptr;
      red_chk_surffe(edges[c], picked, orient, verts[c], &right, &left, &rl, &ll);
      // The kill is told to keep the left face, so surv follows it and names the face whose box is
      // renewed at the end.
      if (left)
        surv = left;
      red_k_e(edges[c], nullptr, left, &nl, &ns);
      edges[c] = nullptr;
      if (made[xi] && go_loop_vertex(verts[x])) {
        Face *fs = nullptr;
        red_k_v(verts[x], &fs);
        if (cv[xi] && go_loop_vertex(cv[xi]))
          red_k_v(cv[xi], &fs);
        verts[x] = cv[xi] = nullptr;
        made[xi] = 0;
      }
    }
    // A seeded corner 0 is still held by side 0 when side n - 1 is undone, so it comes free only
    // after the loop.
    if (made[0] && verts[0] && go_loop_vertex(verts[0])) {
      Face *fs = nullptr;
      red_k_v(verts[0], &fs);
      if (cv[0] && go_loop_vertex(cv[0]))
        red_k_v(cv[0], &fs);
      verts[0] = nullptr;
    }
    if (entry_l && entry_v)
      red_setfirst_vl(entry_v, entry_l);
    if (xentry_l && xentry_v)
      red_setfirst_vl(xentry_v, xentry_l);
    if (surv)
      go_refresh_box(surv);
    count = 0;
    go_append_face(constf, &count, surv);
    *num_constf = count;
    return 0;
  }

  *newf = mf;
  red_setfirst_vl(verts[0], go_loop_of(verts[0], mf));
  red_setfirst_vl(cv[0], go_loop_of(cv[0], xf));
  if (bdry_vts)
    for (int i = 0; i < n; i++)
      bdry_vts[i] = verts[i];
  *num_constf = count;
  return 1;
}
