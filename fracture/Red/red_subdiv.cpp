// Subdivision of subregion edges into chains of subdivision and mesh edges, graded or at given
// curve parameters, for one edge, for all edges and back to the minimum, and the removal of a
// subdivision. Crack mates are cut through the main side; the copies of a crack branch edge are
// cut together by the generic split and linked here to their own subregion copies.

#include "Red/red_subdiv.h"

#include "Red/red_delmanif.h"

#include "Err/err_pckg.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"
#include "Red/red_hedit_int.h"
#include "Red/red_inq.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_parent.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace {

Edge_attrib *
edge_att(Edge *e)
{
  return reinterpret_cast<Edge_attrib *>(e->a_ptr);
}

template <class T>
T *
ring_link(T *x, Sas_message msg)
{
  if (!x || !x->a_ptr)
    return nullptr;
  if constexpr (std::is_same_v<T, Edge>)
    return reinterpret_cast<Edge *>(sas_edge(msg, go_arg(x->a_ptr), 0, 0, 0));
  else
    return reinterpret_cast<Vertex *>(sas_vertex(msg, go_arg(x->a_ptr), 0, 0, 0));
}

bool
has_branch(Edge *e)
{
  return sas_EdgeHasBranchMate(e) != 0;
}
bool
has_branch(Vertex *v)
{
  return sas_VtHasBranchMate(v) != 0;
}

// The members of x's branch ring in ring order from its first member (x alone when it has no
// ring); the walk ends at a null or back at the first member.
template <class T>
std::vector<T *>
branch_ring(T *x)
{
  std::vector<T *> out;
  if (!x || !has_branch(x)) {
    out.push_back(x);
    return out;
  }
  T *first = ring_link(x, GET_BRANCH_MATE_FST);
  for (T *y = first ? first : x; y; y = ring_link(y, GET_BRANCH_MATE_PTR)) {
    out.push_back(y);
    if (out.size() > 100000)
      break;
    T *nx = ring_link(y, GET_BRANCH_MATE_PTR);
    if (nx == (first ? first : x))
      break;
  }
  return out;
}

} // namespace

std::vector<Edge *>
rh_edge_ring(Edge *e)
{
  return branch_ring(e);
}

std::vector<Vertex *>
rh_vertex_ring(Vertex *v)
{
  return branch_ring(v);
}

Edge *
rh_resolve(Edge *e)
{
  if (sas_GetDSedge(e) == sOther) {
    Edge *mate = sas_GetMateEdge(e);
    return mate ? mate : e;
  }
  return branch_ring(e).front();
}

namespace {

Vertex *
start_vertex(Edge *e)
{
  return e->eeu_ptr->euvu_ptr->vuv_ptr;
}

template <class T>
T *
child(Hchy_level lv, Desc_type kind, T *x)
{
  return reinterpret_cast<T *>(red_lvl_child(lv, kind, reinterpret_cast<char *>(x)));
}

Edge *
srg_parent(Edge *sdv)
{
  return sdv && sdv->a_ptr
             ? reinterpret_cast<Edge *>(sas_sdv_edge(GET_V_S_PTR, go_arg(sdv->a_ptr), 0, 0, 0))
             : nullptr;
}

void
record(Edge *e, int minsubdv, int n_seg, float ratio)
{
  for (Edge *x : branch_ring(e))
    sas_srg_edge(SET_SUBDV_SE, go_arg(x->a_ptr), minsubdv, n_seg, go_arg(&ratio));
  if (has_branch(e))
    return;
  // The record written on a main-side edge reaches its mate through the attribute layer.
}

void
link_piece(Edge *srg, Edge *sdv_e, Edge *msh_e, Vertex *sdv_v, Vertex *msh_v, int minsubdv)
{
  sas_sdv_edge(SET_V_S_PTR, go_arg(sdv_e->a_ptr), go_arg(srg), 0, 0);
  sas_sdv_edge(SET_V_M_PTR, go_arg(sdv_e->a_ptr), go_arg(msh_e), 0, 0);
  sas_msh_edge(SET_M_UPPTR, go_arg(msh_e->a_ptr), EDGE, go_arg(sdv_e), 0);
  sas_sdv_vertex(SET_V_UPPTR, go_arg(sdv_v->a_ptr), EDGE, go_arg(srg), 0);
  sas_sdv_vertex(SET_V_M_PTR, go_arg(sdv_v->a_ptr), go_arg(msh_v), 0, 0);
  sas_msh_vertex(SET_M_UPPTR, go_arg(msh_v->a_ptr), VERTEX, go_arg(sdv_v), 0);
  if (minsubdv)
    sas_sdv_vertex(SET_MINSUBDV_VV, go_arg(sdv_v->a_ptr), 0, 0, 0);
}

// Deletes the mesh areas of the SDV faces under the SRG faces around e; skip_other leaves out
// faces on the other crack side. false when a face with level data has no SDV child or its
// mesh area could not be deleted.
bool
clear_meshes_around(Edge *e, bool skip_other)
{
  red_setmodel(SRG_MODEL);
  for (Face *f : rh_faces_around(e)) {
    if (!f->a_ptr || !sas_face(GET_HCHYDATADESC, go_arg(f->a_ptr), 0, 0, 0))
      continue;
    if (skip_other && sas_GetDSface(f) == sOther)
      continue;
    Face *sdv = child(SRG, FACE, f);
    if (!sdv)
      return false;
    // A mesh that stays would leave the mesh vertices on the edge between more than two
    // mesh edges: the merge below cannot go on.
    const int st = red_d_mesharea(sdv);
    red_setmodel(SRG_MODEL);
    if (st < 0)
      return false;
  }
  return true;
}

bool
is_survivor(Vertex *v, Vertex *s0, Vertex *s1)
{
  return v == s0 || v == s1;
}

// Merges the SDV piece c into its neighbour at the vertex that goes, keeping stay: the MSH
// copies first, then the SDV level.
bool
merge_piece(Edge *c, Vertex *stay)
{
  Edge *mc = child(SDV, EDGE, c);
  Vertex *ms = child(SDV, VERTEX, stay);
  red_setmodel(MSH_MODEL);
  if (!mc || !ms || !red_genemerge(mc, ms))
    return false;
  red_setmodel(SDV_MODEL);
  return red_genemerge(c, stay) == 1;
}

} // namespace

void
red_chk_sdvratios(int n_seg, int, float ratio, float *ratio_uv)
{
  if (n_seg <= 1)
    return;
  const float r = ratio;
  const float n = static_cast<float>(n_seg);
  const float a = 2.0f * r / ((r + 1.0f) * n);
  const float c = a * (1.0f - r) / (2.0f * r * (n - 1.0f));
  for (int i = 1; i < n_seg; i++) {
    const float im1 = static_cast<float>(i - 1);
    const float s = a + 2.0f * c * im1;
    const float t = a * im1 + c * im1 * (im1 - 1.0f);
    ratio_uv[i - 1] = s / (1.0f - t);
  }
}

int
red_sdv_gen(
    Edge *e, int num_verts, GeoPoint *vert_coords, float *ratio_uv, int minsubdv, Vertex **v_lst)
{
  e = rh_resolve(e);
  const std::vector<Edge *> srg_ring = branch_ring(e);
  Edge *p = child(SRG, EDGE, e);
  Edge *q = child(SDV, EDGE, p);
  if (!p || !q)
    return 0;
  Vertex *v = start_vertex(p);
  Vertex *w = child(SDV, VERTEX, v);
  if (!w)
    return 0;
  for (int i = 0; i < num_verts; i++) {
    red_setmodel(SDV_MODEL);
    Edge *ne = nullptr;
    Vertex *nv = nullptr;
    if (!red_genesplit(p, v, &vert_coords[i].x, ratio_uv[i], &ne, &nv))
      return 0;
    v_lst[i] = nv;
    const std::vector<Edge *> sdv_e = branch_ring(ne);
    const std::vector<Vertex *> sdv_v = branch_ring(nv);
    for (Edge *x : sdv_e)
      sas_edge(MAKE_SDV_EDGE, go_arg(x->a_ptr), 0, 0, 0);
    for (Vertex *x : sdv_v)
      sas_vertex(MAKE_SDV_VERTEX, go_arg(x->a_ptr), 0, 0, 0);
    red_setmodel(MSH_MODEL);
    Edge *me = nullptr;
    Vertex *mv = nullptr;
    if (!red_genesplit(q, w, &vert_coords[i].x, ratio_uv[i], &me, &mv)) {
      // Take this cut back on the SDV level, so that every piece made so far has its copy.
      red_setmodel(SDV_MODEL);
      red_genemerge(ne, v);
      return 0;
    }
    const std::vector<Edge *> msh_e = branch_ring(me);
    const std::vector<Vertex *> msh_v = branch_ring(mv);
    for (Edge *x : msh_e)
      sas_edge(MAKE_MSH_EDGE, go_arg(x->a_ptr), 0, 0, 0);
    for (Vertex *x : msh_v)
      sas_vertex(MAKE_MSH_VERTEX, go_arg(x->a_ptr), 0, 0, 0);
    // The j-th copy on each level belongs to the j-th copy of the SRG edge.
    const size_t m =
        std::min({srg_ring.size(), sdv_e.size(), sdv_v.size(), msh_e.size(), msh_v.size()});
    for (size_t j = 0; j < m; j++)
      link_piece(srg_ring[j], sdv_e[j], msh_e[j], sdv_v[j], msh_v[j], minsubdv);
    v = nv;
    w = mv;
  }
  return 1;
}

int
red_sqz_gen(Edge *e)
{
  red_setmodel(SRG_MODEL);
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  Vertex *s0 = child(SRG, VERTEX, a);
  Vertex *s1 = child(SRG, VERTEX, b);
  Edge *P = child(SRG, EDGE, e);
  if (!P)
    return 0;
  Edgeuse *U = P->eeu_ptr;
  if (U->upptr == LOOPUSE) {
    Edgeuse *stop = U->eueu_radial_ptr;
    for (Edgeuse *cu = U->bck.lueu_ccw;
         cu && cu != U && cu != stop && cu->eue_ptr != P && srg_parent(cu->eue_ptr) == e;
         cu = U->bck.lueu_ccw) {
      Edge *C = cu->eue_ptr;
      Vertex *tail = cu->euvu_ptr->vuv_ptr;
      Vertex *head = cu->fwd.lueu_cw->euvu_ptr->vuv_ptr;
      Vertex *stay = is_survivor(tail, s0, s1) ? tail : head;
      if (!rh_two_edges(tail) && !rh_two_edges(head))
        return 1;
      if (!merge_piece(C, stay))
        return 0;
    }
    return 1;
  }
  // A wire edge: walk from the end of P that is not a survivor.
  red_setmodel(SDV_MODEL);
  for (int guard = 0; guard < 1000000; guard++) {
    Vertex *pa = nullptr, *pb = nullptr;
    red_g_ve(P, &pa, &pb);
    if (is_survivor(pa, s0, s1) && is_survivor(pb, s0, s1) && pa != pb)
      return 1;
    Vertex *x = is_survivor(pa, s0, s1) ? pb : pa;
    if (rh_edge_count(x) > 2)
      return guard == 0 ? 0 : 1;
    Edge *C = rh_other_edge(x, P);
    if (C == P || srg_parent(C) != e)
      return 1;
    if (!merge_piece(C, rh_other_end(C, x)))
      return 0;
    red_setmodel(SDV_MODEL);
  }
  return 1;
}

int
red_sqz_hse(Edge *e_srg)
{
  Edge *e = rh_resolve(e_srg);
  red_setmodel(SRG_MODEL);
  if (!clear_meshes_around(e, false))
    return 0;
  if (sas_GetDSedge(e) == sMain) {
    Edge *mate = sas_GetMateEdge(e);
    if (mate && !rh_is_wire(mate) && !clear_meshes_around(mate, true))
      return 0;
  } else if (has_branch(e)) {
    for (Edge *x : branch_ring(e))
      if (x != e && !rh_is_wire(x) && !clear_meshes_around(x, true))
        return 0;
  }
  return red_sqz_gen(e) ? 1 : 0;
}

int
red_sdv_ve(Edge *e, int n_seg, float *ratio, int minsubdv)
{
  red_setmodel(SRG_MODEL);
  const int k = n_seg - 1;
  std::vector<GeoPoint> pts(static_cast<size_t>(k > 0 ? k : 0));
  std::vector<float> fr(pts.size());
  if (k > 0) {
    Egeomfunc *ops = rh_edge_ops(e);
    const int st =
        ops && ops->subdvd_func ? ops->subdvd_func(edge_att(e), n_seg, 0, *ratio, pts.data()) : 0;
    if (st != 1) {
      err_assert_error(ERR_INFORMATION, "MIN_SDVE_SUBDIVSON", nullptr, ERR_NO_PARAM);
      red_setmodel(SRG_MODEL);
      return st;
    }
    red_chk_sdvratios(n_seg, 0, *ratio, fr.data());
  }
  const int st = red_sqz_hse(e);
  if (st != 1) {
    red_setmodel(SRG_MODEL);
    return st;
  }
  if (k > 0) {
    std::vector<Vertex *> scratch(pts.size());
    if (!red_sdv_gen(e, k, pts.data(), fr.data(), minsubdv, scratch.data())) {
      // Record and chain would disagree: take the partial chain back to one segment.
      red_sqz_hse(e);
      record(e, 1, 1, 1.0f);
      err_assert_error(ERR_INFORMATION, "MIN_SDVE_SUBDIVSON", nullptr, ERR_NO_PARAM);
      red_setmodel(SRG_MODEL);
      return 0;
    }
  }
  record(e, minsubdv, n_seg, *ratio);
  red_setmodel(SRG_MODEL);
  return 1;
}

int
red_sdv_se_at_parcoords(Edge *e,
                        int n_seg,
                        GeoPointPar *par,
                        GeoSurfPar par0,
                        GeoSurfPar par1,
                        GeoPoint *coords,
                        Vertex **v_list)
{
  red_setmodel(SRG_MODEL);
  const int k = n_seg - 1;
  std::vector<float> fr(static_cast<size_t>(k > 0 ? k : 0));
  for (int i = 0; i < k; i++) {
    const float b = i == 0 ? par0.u : par[i - 1];
    fr[static_cast<size_t>(i)] = (par[i] - b) / (par1.u - b);
  }
  const int st = red_sqz_hse(e);
  if (st != 1) {
    red_setmodel(SRG_MODEL);
    return st;
  }
  if (k > 0 && !red_sdv_gen(e, k, coords, fr.data(), 0, v_list)) {
    red_sqz_hse(e);
    record(e, 1, 1, 1.0f);
    red_setmodel(SRG_MODEL);
    return 0;
  }
  record(e, 0, n_seg, 1.0f);
  red_setmodel(SRG_MODEL);
  return 1;
}

namespace {

// Runs f on every SRG edge in the kernel's order, the SRG level selected before each step.
template <class F>
void
each_srg_edge(F f)
{
  red_setmodel(SRG_MODEL);
  Edge *first = reinterpret_cast<Edge *>(red_g_b(FIRST, EDGE));
  std::vector<Edge *> edges;
  for (Edge *e = first; e;) {
    edges.push_back(e);
    red_setmodel(SRG_MODEL);
    e = reinterpret_cast<Edge *>(red_g_b(NEXT, EDGE));
    if (e == first)
      break;
  }
  for (Edge *e : edges) {
    red_setmodel(SRG_MODEL);
    f(e);
  }
  red_setmodel(SRG_MODEL);
}

bool
retained(Edge *e)
{
  for (Face *f : rh_faces_around(e)) {
    sasTopEntity top{};
    top.type = FACE;
    top.top.f = nullptr;
    sas_GetSrgFaceParentEntity(f, GEO, &top);
    if (top.type == FACE && top.top.f && top.top.f->a_ptr &&
        sas_geo_face(GET_RETAIN, go_arg(top.top.f->a_ptr), 0, 0, 0))
      return true;
  }
  return false;
}

} // namespace

void
red_sdv_all(int n_seg, float *ratio, int rflag)
{
  each_srg_edge([&](Edge *e) {
    if (sas_GetDSedge(e) == sOther)
      return;
    if (!sas_srg_edge(TST_MINSUBDV_SE, go_arg(e->a_ptr), 0, 0, 0))
      return;
    if (!rflag && retained(e))
      return;
    red_sdv_ve(e, n_seg, ratio, 0);
  });
}

void
red_sdv_reset(void)
{
  each_srg_edge([](Edge *e) {
    if (sas_GetDSedge(e) == sOther)
      return;
    Egeomfunc *ops = rh_edge_ops(e);
    int n = 1;
    if (ops && ops->minsubdv_func)
      ops->minsubdv_func(edge_att(e), &n);
    float one = 1.0f;
    red_sdv_ve(e, n, &one, 1);
  });
}

Egeomfunc *
rh_edge_ops(Edge *e)
{
  if (!e || !e->a_ptr)
    return nullptr;
  auto *desc =
      reinterpret_cast<Egeomdesc_attr *>(sas_edge(GET_E_GEOMDESC, go_arg(e->a_ptr), 0, 0, 0));
  return desc ? desc->geo_func : nullptr;
}

bool
rh_is_wire(Edge *e)
{
  return e->eeu_ptr->upptr == SHELL;
}

int
rh_edge_count(Vertex *v)
{
  int n = 0;
  red_g_nev(v, &n);
  return n;
}

bool
rh_two_edges(Vertex *v)
{
  Edge *e0 = nullptr, *e1 = nullptr;
  return red_i_homogvert(v, &e0, &e1) == 1;
}

Vertex *
rh_other_end(Edge *e, Vertex *v)
{
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  return a == v ? b : a;
}

Edge *
rh_other_edge(Vertex *v, Edge *e)
{
  const int n = rh_edge_count(v);
  if (n <= 1)
    return e;
  std::vector<Edge *> list(static_cast<size_t>(n));
  red_g_evlist(v, list.data(), n);
  for (Edge *x : list)
    if (x != e)
      return x;
  return e;
}

std::vector<Face *>
rh_faces_around(Edge *e)
{
  std::vector<Face *> out;
  if (rh_is_wire(e))
    return out;
  const int n = red_g_nfe_unique(e);
  if (n > 0) {
    out.resize(static_cast<size_t>(n));
    red_g_f_on_e(e, out.data(), n);
  }
  return out;
}
