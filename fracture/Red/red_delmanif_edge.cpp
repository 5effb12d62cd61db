// Vertices and edges deleted on the level where they were picked and on every level below. An
// edge deletion clears the refinement that lower levels drew along the edge, removes its copies
// from the bottom up, merges the two faces into the right one on every level and squeezes out
// the split vertices it leaves between their two split edges.

#include "Red/red_delmanif.h"

#include "Err/err_pckg.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_facefunc.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"
#include "Red/red_hedit_int.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Red/red_split.h"
#include "Red/red_subdiv.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"

#include <vector>

namespace {

char *
c(const void *p)
{
  return reinterpret_cast<char *>(const_cast<void *>(p));
}

// Whether a use of the vertex is an edge use.
bool
has_edge(Vertex *v)
{
  Vertexuse *first = v->vvu_ptr;
  int guard = 0;
  for (Vertexuse *vu = first; vu && guard < 100000000; guard++) {
    if (vu->upptr == EDGEUSE)
      return true;
    vu = vu->vu_next == first ? nullptr : vu->vu_next;
  }
  return false;
}

// ---- Isolated vertices ----

using VertexDel = int (*)(Vertex *);

// Deletes the isolated vertex v of level lv after its copy below (deleted with next).
int
delete_isolated(int lv, Vertex *v, VertexDel next)
{
  rh_level(lv);
  if (has_edge(v))
    return 0;
  if (lv < MSH) {
    Vertex *below = rh_child(lv, VERTEX, v);
    if (below && next && !next(below))
      return 0;
  }
  rh_level(lv);
  return red_del_v(v);
}

// The top-level form: crack mate (or the other branch members) first, when they have a copy.
int
delete_top_vertex(int lv, Vertex *v, VertexDel next)
{
  rh_level(lv);
  if (has_edge(v))
    return 0;
  std::vector<Vertex *> others;
  if (sas_VtHasMate(v)) {
    if (Vertex *m = sas_GetMateVt(v))
      others.push_back(m);
  } else if (sas_VtHasBranchMate(v)) {
    for (Vertex *x : rh_vertex_ring(v))
      if (x != v)
        others.push_back(x);
  }
  for (Vertex *m : others) {
    Vertex *below = rh_child(lv, VERTEX, m);
    if (!below)
      continue;
    if (!next(below))
      return 0;
    rh_level(lv);
    if (!red_del_v(m))
      return 0;
  }
  return delete_isolated(lv, v, next);
}

} // namespace

int
red_d_hmv(Vertex *v)
{
  return delete_isolated(MSH, v, nullptr);
}

int
red_d_hvv(Vertex *v)
{
  return delete_isolated(SDV, v, red_d_hmv);
}

int
red_d_hsv(Vertex *v)
{
  return delete_isolated(SRG, v, red_d_hvv);
}

int
red_d_hdv(Vertex *v)
{
  return delete_isolated(SDM, v, red_d_hsv);
}

int
red_d_gv(Vertex *v)
{
  return delete_top_vertex(GEO, v, red_d_hdv);
}

int
red_d_dv(Vertex *v)
{
  rh_level(SDM);
  if (rh_pkind(SDM, VERTEX, v) == VERTEX) {
    red_edit_refuse("CHILD_VERTEX");
    return 0;
  }
  return delete_top_vertex(SDM, v, red_d_hsv);
}

// ---- Edges ----

namespace {

struct Sides {
  Face *right = nullptr, *left = nullptr;
};

Sides
sides_of(Edge *e)
{
  Sides s;
  Loop *rl = nullptr, *ll = nullptr;
  red_g_fmanife(e, UNSPECIFIED, nullptr, &s.right, &s.left, &rl, &ll);
  return s;
}

// The manifold and same-surface tests of an edge to be deleted.
bool
deletable(Edge *e, Sides *s)
{
  Face *f0 = nullptr, *f1 = nullptr;
  if (go_wire(e) || red_i_manife(e, &f0, &f1) != 1) {
    red_edit_refuse("NON_MANIF_DE");
    return false;
  }
  *s = sides_of(e);
  if (!s->right || !s->left || rh_fdesc(s->right) != rh_fdesc(s->left)) {
    red_edit_refuse("NOT_ONSURF_DE");
    return false;
  }
  return true;
}

// The main-side stand-in of a vertex: the crack mate of an other-side vertex, else the first
// member of its branch ring.
Vertex *
main_vertex(Vertex *v)
{
  if (sas_GetDSvt(v) == sOther) {
    if (Vertex *m = sas_GetMateVt(v))
      return m;
  } else if (sas_VtHasBranchMate(v)) {
    if (Vertex *f = sas_GetFirstBranchVt(v))
      return f;
  }
  return v;
}

// After the edge `gone` of level lv was deleted: an end vertex that split an edge into `gone`
// and another loses its mark; one left between exactly its two split edges is squeezed away.
int
repair_end(int lv, Vertex *v, Edge *gone)
{
  rh_level(lv);
  if (!rh_alive(v) || !v->a_ptr)
    return 1;
  v = main_vertex(v);
  const RhSplitMark q = rh_split_mark(lv);
  if (!q.h(q.tst, go_arg(v->a_ptr), 0, 0, 0))
    return 1;
  Edge *s0 = reinterpret_cast<Edge *>(q.h(q.get0, go_arg(v->a_ptr), 0, 0, 0));
  Edge *s1 = reinterpret_cast<Edge *>(q.h(q.get1, go_arg(v->a_ptr), 0, 0, 0));
  if (s0 == gone || s1 == gone) {
    q.h(q.clr, go_arg(v->a_ptr), 0, 0, 0);
    return 1;
  }
  Edge *e0 = nullptr, *e1 = nullptr;
  if (red_i_homogvert(v, &e0, &e1) != 1 || !((e0 == s0 && e1 == s1) || (e0 == s1 && e1 == s0)))
    return 1;
  switch (lv) {
  case GEO: {
    Edge *k = s0;
    return red_sqz_ge(&k) == 1 ? 1 : 0;
  }
  case SDM:
    return red_sqz_de(s0);
  default:
    return red_sqz_se(s0);
  }
}

int
repair_ends(int lv, Vertex *a, Vertex *b, Edge *gone)
{
  if (!repair_end(lv, a, gone))
    return 0;
  return b == a ? 1 : repair_end(lv, b, gone);
}

// When the down link of the higher face names a deleted face, it names the survivor instead.
void
repair_down_link(int lv, Face *surv)
{
  Face *up = reinterpret_cast<Face *>(rh_parent(lv, FACE, surv));
  if (!up || rh_pkind(lv, FACE, surv) != FACE)
    return;
  Face *down = rh_child(lv - 1, FACE, up);
  if (down && !rh_alive(down)) {
    static const Sas_message kSetDown[4] = {SET_G_D_PTR, SET_D_S_PTR, SET_S_V_PTR, SET_V_M_PTR};
    static const Sas_handler kFace[4] = {sas_geo_face, sas_sdm_face, sas_srg_face, sas_sdv_face};
    kFace[lv - 1](kSetDown[lv - 1], go_arg(up->a_ptr), go_arg(surv), 0, 0);
  }
}

// A child of the merged-away face takes the survivor as parent; on the SDM (SRG) level with
// the parent request of that level (which keeps the kind).
template <class T>
void
reparent(int lv, Desc_type kind, T *x, Face *dele, Face *surv)
{
  if (rh_pkind(lv, kind, x) != FACE || rh_parent(lv, kind, x) != c(dele))
    return;
  const Sas_message set = lv == SDM ? SET_D_G_PTR : SET_S_D_PTR;
  const Sas_handler h[3] = {lv == SDM ? sas_sdm_face : sas_srg_face,
                            lv == SDM ? sas_sdm_edge : sas_srg_edge,
                            lv == SDM ? sas_sdm_vertex : sas_srg_vertex};
  const int slot = kind == FACE ? 0 : kind == EDGE ? 1 : 2;
  h[slot](set, go_arg(x->a_ptr), go_arg(surv), 0, 0);
}

void
reparent_level(int lv, Face *surv, Face *dele)
{
  for (Face *f : rh_faces(lv))
    reparent(lv, FACE, f, dele, surv);
  for (Edge *e : rh_edges(lv))
    reparent(lv, EDGE, e, dele, surv);
  for (Vertex *v : rh_verts(lv))
    reparent(lv, VERTEX, v, dele, surv);
}

// Deletes e on level lv keeping surv; *deleted the face that merged away (or null).
int
delete_on_level(int lv, Edge *e, Face *surv, Face **deleted)
{
  rh_level(lv);
  const Sides s = sides_of(e);
  int gone = 0;
  if (!red_d_genev(e, surv, &gone))
    return 0;
  *deleted = gone ? (s.right == surv ? s.left : s.right) : nullptr;
  return 1;
}

} // namespace

void
red_chg_hierptrdelgeof(Face *surv_face, Face *dele_face)
{
  reparent_level(SDM, surv_face, dele_face);
}

void
red_chg_hierptrdelsdmf(Face *surv_face, Face *dele_face)
{
  reparent_level(SRG, surv_face, dele_face);
}

int
red_d_hve(Edge *e_srg, Face *f_srg)
{
  rh_level(SRG);
  const Sides s = sides_of(e_srg);
  for (Face *f : {s.right, s.left}) {
    if (!f || (f == s.left && s.left == s.right))
      continue;
    Face *sdv = rh_child(SRG, FACE, f);
    if (sdv && red_d_mesharea(sdv) < 0)
      return 0;
  }
  if (!red_sqz_gen(e_srg))
    return 0;
  Edge *sdv_e = rh_child(SRG, EDGE, e_srg);
  Edge *msh_e = rh_child(SDV, EDGE, sdv_e);
  if (!sdv_e || !msh_e)
    return 0;
  // The survivors are the copies of f_srg where they bound the edge, else its right faces.
  rh_level(SDV);
  Face *sdv_s = rh_child(SRG, FACE, f_srg);
  const Sides sv = sides_of(sdv_e);
  if (sdv_s != sv.right && sdv_s != sv.left)
    sdv_s = sv.right;
  rh_level(MSH);
  Face *msh_s = rh_child(SDV, FACE, sdv_s);
  const Sides sm = sides_of(msh_e);
  if (msh_s != sm.right && msh_s != sm.left)
    msh_s = sm.right;
  if (!sdv_s || !msh_s)
    return 0;
  Face *dead = nullptr;
  if (!delete_on_level(MSH, msh_e, msh_s, &dead))
    return 0;
  rh_store_box(msh_s);
  if (!delete_on_level(SDV, sdv_e, sdv_s, &dead))
    return 0;
  rh_store_box(sdv_s);
  red_lvl_link_pair(SRG, FACE, c(f_srg), c(sdv_s));
  red_lvl_link_pair(SDV, FACE, c(sdv_s), c(msh_s));
  return 1;
}

int
red_d_hse(Edge *e_sdm, Face *f_sdm)
{
  rh_level(SDM);
  const Sides s = sides_of(e_sdm);
  for (Face *f : {s.right, s.left}) {
    if (!f || (f == s.left && s.left == s.right))
      continue;
    if (!red_d_locsrgarea(e_sdm, f))
      return 0;
    rh_level(SDM);
  }
  Face *srg_s = rh_child(SDM, FACE, f_sdm);
  Edge *srg_e = rh_child(SDM, EDGE, e_sdm);
  if (!srg_s || !srg_e || !red_sqz_se(srg_e))
    return 0;
  srg_e = rh_child(SDM, EDGE, e_sdm);
  if (!srg_e || !red_d_hve(srg_e, srg_s))
    return 0;
  Face *dead = nullptr;
  if (!delete_on_level(SRG, srg_e, srg_s, &dead))
    return 0;
  rh_store_box(srg_s);
  return 1;
}

int
red_d_hde(Edge *e_geo, Face *f_geo)
{
  rh_level(GEO);
  const Sides s = sides_of(e_geo);
  for (Face *f : {s.right, s.left}) {
    if (!f || (f == s.left && s.left == s.right))
      continue;
    if (!red_d_locsdmarea(e_geo, f))
      return 0;
    rh_level(GEO);
  }
  Face *sdm_s = rh_child(GEO, FACE, f_geo);
  Edge *sdm_e = rh_child(GEO, EDGE, e_geo);
  if (!sdm_s || !sdm_e || !red_sqz_de(sdm_e))
    return 0;
  sdm_e = rh_child(GEO, EDGE, e_geo);
  if (!sdm_e || !red_d_hse(sdm_e, sdm_s))
    return 0;
  Face *dead = nullptr;
  if (!delete_on_level(SDM, sdm_e, sdm_s, &dead))
    return 0;
  if (dead)
    red_chg_hierptrdelsdmf(sdm_s, dead);
  rh_level(SDM);
  rh_store_box(sdm_s);
  return 1;
}

int
red_d_ge(Edge *e)
{
  rh_level(GEO);
  Sides s;
  if (!deletable(e, &s))
    return 0;
  const int code = go_ecode(e);
  if (code == 3) {
    red_edit_refuse("CRKFRNT_DE_EDGE");
    return 0;
  }
  if ((code & 0xff) == eOpenBdry) {
    red_edit_refuse("CRKEDGE_DE_EDGE");
    return 0;
  }
  if ((code & 0xff) == eSurf) {
    Edge *mate = sas_GetMateEdge(e);
    if (mate && rh_alive(mate)) {
      Face *m0 = nullptr, *m1 = nullptr;
      if (go_wire(mate) || red_i_manife(mate, &m0, &m1) != 1) {
        red_edit_refuse("NON_MANIF_DE");
        return 0;
      }
      // The main side deletes its mate with it: an other-side pick goes through its mate.
      if (((code >> 8) & 0xff) != 0x01) {
        e = mate;
        if (!deletable(e, &s))
          return 0;
      }
    }
  }
  if (!red_d_hde(e, s.right))
    return 0;
  rh_level(GEO);
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  Face *dead = nullptr;
  if (!delete_on_level(GEO, e, s.right, &dead))
    return 0;
  if (dead)
    red_chg_hierptrdelgeof(s.right, dead);
  if (!repair_ends(GEO, a, b, e))
    return 0;
  rh_level(GEO);
  if (rh_alive(s.right))
    rh_store_box(s.right);
  return 1;
}

int
red_d_de(Edge *e)
{
  rh_level(SDM);
  if (rh_pkind(SDM, EDGE, e) == EDGE) {
    red_edit_refuse("CHILD_EDGE");
    return 0;
  }
  Sides s;
  if (!deletable(e, &s))
    return 0;
  if (!red_d_hse(e, s.right))
    return 0;
  rh_level(SDM);
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  Face *dead = nullptr;
  if (!delete_on_level(SDM, e, s.right, &dead))
    return 0;
  if (dead)
    red_chg_hierptrdelsdmf(s.right, dead);
  if (!repair_ends(SDM, a, b, e))
    return 0;
  rh_level(SDM);
  rh_store_box(s.right);
  repair_down_link(SDM, s.right);
  return 1;
}

int
red_d_se(Edge *e)
{
  rh_level(SRG);
  if (rh_pkind(SRG, EDGE, e) == EDGE) {
    red_edit_refuse("CHILD_EDGE");
    return 0;
  }
  const Sides s = sides_of(e);
  if (!s.right || !red_d_hve(e, s.right))
    return 0;
  rh_level(SRG);
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  Face *dead = nullptr;
  if (!delete_on_level(SRG, e, s.right, &dead))
    return 0;
  if (!repair_ends(SRG, a, b, e))
    return 0;
  rh_level(SRG);
  rh_store_box(s.right);
  repair_down_link(SRG, s.right);
  return 1;
}

namespace {

// The mesh vertex at the point and inside an SDV face; null after the refusal.
Vertex *
find_mesh_vertex(const Map_pnt *coords)
{
  rh_level(MSH);
  Map_pnt p = *coords;
  Vertex *v = nullptr;
  int found = 0;
  red_chk_mapverts(1, &p, &v, &found);
  if (!found || !v) {
    red_edit_refuse("NO_DV_VERTFOUND");
    return nullptr;
  }
  if (rh_pkind(MSH, VERTEX, v) != FACE) {
    red_edit_refuse("CHILD_VERTEX");
    return nullptr;
  }
  return v;
}

} // namespace

int
red_d_me(Edge *e)
{
  rh_level(MSH);
  if (rh_pkind(MSH, EDGE, e) != FACE) {
    red_edit_refuse("CHILD_EDGE");
    return 0;
  }
  const Sides s = sides_of(e);
  int gone = 0;
  if (!s.right || !red_d_genev(e, s.right, &gone) || !red_homogface(s.right))
    return 0;
  rh_set_elem_type(s.right);
  repair_down_link(MSH, s.right);
  return 1;
}

int
red_d_mv(Map_pnt *coords)
{
  Vertex *v = find_mesh_vertex(coords);
  if (!v)
    return 0;
  Face *surv = nullptr;
  if (!red_d_genv(v, &surv))
    return 0;
  if (surv) {
    rh_set_elem_type(surv);
    repair_down_link(MSH, surv);
  }
  return 1;
}

int
red_move_mv(Map_pnt *coord_orig, Map_pnt *coord_new)
{
  Vertex *v = find_mesh_vertex(coord_orig);
  if (!v)
    return 0;
  if (coord_orig->face != coord_new->face) {
    err_direct_error(ERR_INFORMATION, "RED_DELMANIF", "MOVE_OFF_FACE",
                     "red_move_mv: Cannot move vertex off of its \n", "original face.", nullptr,
                     ERR_NO_PARAM);
    return 0;
  }
  Fgeomdesc_attr *d = rh_fdesc(coord_orig->face);
  Map_pnt at = *coord_orig;
  at.u = coord_new->u;
  at.v = coord_new->v;
  if (!d || !d->geo_func || !d->geo_func->eval_func ||
      d->geo_func->eval_func(d, &at, 0, nullptr) != 1)
    return 0;
  // Every use of the vertex lies on the face's surface: all take the new parameters.
  GeoSurfPar uv{coord_new->u, coord_new->v};
  Vertexuse *first = v->vvu_ptr;
  int guard = 0;
  for (Vertexuse *vu = first; vu && guard < 100000000; guard++) {
    if (vu->a_ptr)
      sas_vertexuse(SET_UV, go_arg(vu->a_ptr), go_arg(&uv), 0, 0);
    vu = vu->vu_next == first ? nullptr : vu->vu_next;
  }
  go_set_xyz(v, at.x, at.y, at.z);
  if (sas_GetDSvt(v) == sMain) {
    if (Vertex *m = sas_GetMateVt(v))
      go_set_xyz(m, at.x, at.y, at.z);
  } else if (sas_VtHasBranchMate(v)) {
    for (Vertex *x : rh_vertex_ring(v))
      if (x != v)
        go_set_xyz(x, at.x, at.y, at.z);
  }
  return 1;
}
