// Edges and loops drawn on a crack face of the current level: every kernel step is made on the
// main face and then on its crack mate with the counterpart wings and mirrored directions, and
// every new vertex, edge and face gets its code (257 main, 4097 other) and its crack mate.

#include "Red/red_crk.h"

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

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

constexpr int kMainCode = 0x101;
constexpr int kOtherCode = 0x1001;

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

  if (std::fabs(coords[0].u - coords[1].u) <= coords[1].mu_tol &&
      std::fabs(coords[0].v - coords[1].v) <= coords[1].mv_tol) {
    red_edit_refuse("NO_AMNFE_SELFLOOP");
    return 0;
  }
  Map_pnt cp = coords[0];
  cp.u = 0.5f * (coords[0].u + coords[1].u);
  cp.v = 0.5f * (coords[0].v + coords[1].v);
  cp.vt = nullptr;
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
  if (found_verts[0] && found_verts[1]) {
    Edge *e = nullptr;
    int n = 0;
    Face *ef = nullptr;
    red_chk_ev(verts[0], verts[1], &e, &n, &ef);
    if (e) {
      *newe = e;
      red_edit_refuse("EXIST_AMNFE_EDGE");
      return 0;
    }
  }
  for (int i = 0; i < 2; i++) {
    if (found_verts[i])
      continue;
    Map_pnt p = coords[i];
    Edge *e = nullptr;
    int near_edge = 0;
    Face *f = nullptr;
    red_chk_ef(&p, &e, &near_edge, &f);
    if (near_edge) {
      red_edit_refuse("TOO_AMNFE_CLOSEEDGE");
      return 0;
    }
    if (f != mf) {
      red_edit_refuse("NOT_AMNFE_SAMEFACE");
      return 0;
    }
  }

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
      const Direction turn = i == 0 ? CCW : CW;
      if (!red_chk_ewing(verts[i], mf, orient, turn, &cp, &w[i], &weu, &wl))
        return 0;
      d[i] = w[i] ? turn : UNSP;
      xw[i] = edge_counterpart(w[i], xf);
    }
  }
  *edge_dir = start == 0 ? SAME : OPPOSITE;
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
