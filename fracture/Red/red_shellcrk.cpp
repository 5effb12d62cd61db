// Through-cracks in shell models: the crack is a line cut through the shell along a chain of
// GEO edges. Every chain edge is torn on all five levels into an open-boundary pair, so are the
// inner chain vertices and those chain ends that were tips or lie on a free boundary; the
// other ends become tips. Last the main side of the crack is made one chain.

#include "Red/red_defcrk.h"

#include "Red/red_adj.h"
#include "Red/red_crk.h"
#include "Red/red_hedit.h"
#include "Red/red_hedit_int.h"
#include "Red/red_inq.h"
#include "Red/red_orient.h"
#include "Red/red_tearhier.h"
#include "Sas/sas_fraccode.h"

#include <cstddef>
#include <vector>

namespace {

bool
listed(Face *const *faces, int n, const Face *f)
{
  for (int i = 0; i < n; i++)
    if (faces[i] == f)
      return true;
  return false;
}

template <class T>
bool
contains(const std::vector<T *> &list, const T *x)
{
  for (const T *y : list)
    if (y == x)
      return true;
  return false;
}

// Five use lists of one kind, cap entries each.
template <class T> struct UseLists {
  std::vector<T *> l[MSH + 1];
  explicit UseLists(int cap)
  {
    for (std::vector<T *> &x : l)
      x.assign(static_cast<std::size_t>(cap > 0 ? cap : 1), nullptr);
  }
  T **operator[](int lv)
  {
    return l[lv].data();
  }
};

// Whether a chain edge between more than two faces has none of the listed faces around it.
bool
junction_unlisted(Edge *e, int n_faces, Face **faces)
{
  if (red_g_nfe_unique(e) <= 2)
    return false;
  for (Face *f : rh_faces_around(e))
    if (listed(faces, n_faces, f))
      return false;
  return true;
}

int
tear_edge(OdcObject crk, Edge *e, Region *r, int n_faces, Face **faces)
{
  red_setmodel(GEO_MODEL);
  // The uses that go with the new edge are those on the side of the listed faces, or, when
  // none of them lies at the edge, on the side of its first face.
  bool any_listed = false;
  for (Face *f : rh_faces_around(e))
    any_listed = any_listed || listed(faces, n_faces, f);
  Face *first = nullptr;
  if (!any_listed) {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    red_g_fefirst(e, v1, &first);
  }
  const int nf = any_listed ? n_faces : 1;
  Face **fl = any_listed ? faces : &first;
  int cap = 0;
  red_g_neue(e, &cap);
  UseLists<Edgeuse> L(cap);
  Face *f_start = nullptr;
  int n_eu = 0;
  if (!red_GetHierEdgeUses_Shell(e, nf, fl, &f_start, &n_eu, L[GEO], L[SDM], L[SRG], L[SDV],
                                 L[MSH]))
    return 0;
  Edge *ne = nullptr;
  int rkill = 0;
  if (!red_tear_ge(e, f_start, r, r, n_eu, L[GEO], L[SDM], L[SRG], L[SDV], L[MSH], &ne, &rkill))
    return 0;
  red_setmodel(GEO_MODEL);
  sas_SetCrkGeoEdge(e, crk);
  sas_SetCrkGeoEdge(ne, crk);
  sas_SetMateEdge(e, ne);
  sas_SetMateEdge(ne, e);
  sas_SetDCedge(e, eOpenBdry);
  sas_SetDCedge(ne, eOpenBdry);
  sas_SetDSedge(e, sMain);
  sas_SetDSedge(ne, sOther);
  return 1;
}

// The first edge at v on crk that passes the test of its side, or null.
Edge *
crack_edge_at(Vertex *v, OdcObject crk, Edge *not_this, bool (*side_ok)(DSentity))
{
  for (Edge *e : rh_edges_at(v))
    if (e != not_this && sas_EdgeIsPartOfCrkObj(e, crk) && side_ok(sas_GetDSedge(e)))
      return e;
  return nullptr;
}

bool
main_side(DSentity s)
{
  return s == sMain;
}
bool
two_sided(DSentity s)
{
  return s == sMain || s == sOther;
}
bool
any_side(DSentity)
{
  return true;
}

void
pair_vertices(Vertex *v, Vertex *nv, DSentity side_v, DSentity side_nv)
{
  sas_SetMateVt(v, nv);
  sas_SetMateVt(nv, v);
  sas_SetDCvt(v, vOpenBdry);
  sas_SetDCvt(nv, vOpenBdry);
  sas_SetDSvt(v, side_v);
  sas_SetDSvt(nv, side_nv);
}

int
tear_vertex(OdcObject crk, Vertex *v, int n_edges, Edge **edges)
{
  red_setmodel(GEO_MODEL);
  int cap = 0;
  red_g_nvuv(v, &cap);
  UseLists<Vertexuse> L(cap);
  int n = cap;
  if (!red_GetHierVertexUses_Shell(v, n_edges, edges, &n, L[GEO], L[SDM], L[SRG], L[SDV], L[MSH]))
    return 0;
  Vertex *nv = nullptr;
  if (!red_tear_gv(v, n, L[GEO], L[SDM], L[SRG], L[SDV], L[MSH], &nv))
    return 0;
  red_setmodel(GEO_MODEL);
  // The side of the crack edge the old vertex kept decides the sides of the pair.
  DSentity side_v = sNot, side_nv = sNot;
  if (Edge *e = crack_edge_at(v, crk, nullptr, two_sided)) {
    const bool main = sas_GetDSedge(e) == sMain;
    side_v = main ? sMain : sOther;
    side_nv = main ? sOther : sMain;
  }
  Vertex *x = v, *y = nv;
  for (int lv = GEO; lv <= MSH && x && y; lv++) {
    rh_level(lv);
    pair_vertices(x, y, side_v, side_nv);
    if (lv == MSH)
      break;
    x = rh_child(lv, VERTEX, x);
    y = rh_child(lv, VERTEX, y);
  }
  red_setmodel(GEO_MODEL);
  return 1;
}

// A chain end without a crack or branch mate is a tip, on every level.
OdcBool
mark_tip(Vertex *v)
{
  red_setmodel(GEO_MODEL);
  if (!v || sas_VtHasMate(v) || sas_VtHasBranchMate(v))
    return 0;
  Vertex *x = v;
  for (int lv = GEO; lv <= MSH && x; lv++) {
    rh_level(lv);
    sas_SetDCvt(x, vMixedBdry);
    x = lv < MSH ? rh_child(lv, VERTEX, x) : nullptr;
  }
  red_setmodel(GEO_MODEL);
  return 1;
}

// Walks the main side from a tip (or the begin vertex) and turns every edge met on the other
// side: its curve reversed, it put on the main side and its mate on the other.
void
make_main_side_one_chain(OdcObject crk, Vertex *v_begin, Vertex *v_end, OdcBool tip0)
{
  red_setmodel(GEO_MODEL);
  int n_main = 0, n_tips = 0;
  red_NumCrackEdges(crk, &n_main);
  red_NumCrackTips(crk, &n_tips);
  Vertex *t0 = nullptr, *t1 = nullptr;
  red_GetTipVertices(crk, &t0, &t1);
  Vertex *v = v_begin;
  if (n_tips >= 2)
    v = t0 == v_begin ? t1 : t0;
  else if (n_tips == 1)
    v = tip0 ? v_begin : v_end;
  Edge *cur = v ? crack_edge_at(v, crk, nullptr, main_side) : nullptr;
  // Without a main-side edge at the start vertex there is nothing to walk from.
  for (int k = 1; cur && k < n_main; k++) {
    v = rh_other_end(cur, v);
    Edge *next = crack_edge_at(v, crk, cur, any_side);
    if (!next)
      break;
    if (sas_GetDSedge(next) != sMain) {
      red_rev_edge(next);
      red_setmodel(GEO_MODEL);
      sas_SetDSedge(next, sMain);
      if (Edge *m = sas_GetMateEdge(next))
        sas_SetDSedge(m, sOther);
    }
    cur = next;
  }
  red_setmodel(GEO_MODEL);
}

} // namespace

int
red_ncl_shellcrk(OdcObject crk,
                 int n_edges,
                 Edge **edges,
                 int n_faces,
                 Face **faces,
                 Vertex *v_begin,
                 Vertex *v_end,
                 OdcBool *is_tip0,
                 OdcBool *is_tip1)
{
  if (n_edges < 1 || !edges || !is_tip0 || !is_tip1 || (n_faces > 0 && !faces))
    return 0;
  if (n_faces < 0)
    n_faces = 0;
  red_setmodel(GEO_MODEL);
  for (int i = 0; i < n_edges; i++) {
    if (!edges[i])
      return 0;
    red_sqz_hge(edges[i]);
    red_setmodel(GEO_MODEL);
    if (junction_unlisted(edges[i], n_faces, faces))
      return 0;
  }
  Model *m = nullptr;
  red_getcurrmodel(&m);
  Region *r = m ? m->mr_ptr : nullptr;
  if (!r)
    return 0;

  for (int i = 0; i < n_edges; i++)
    if (!tear_edge(crk, edges[i], r, n_faces, faces))
      return 0;
  red_SetHierEdgeCodes(crk);

  red_setmodel(GEO_MODEL);
  std::vector<Vertex *> to_tear;
  for (int i = 0; i < n_edges; i++) {
    Vertex *ends[2] = {nullptr, nullptr};
    red_g_ve(edges[i], &ends[0], &ends[1]);
    for (Vertex *v : ends) {
      if (!v || contains(to_tear, v))
        continue;
      if ((v == v_begin || v == v_end) && sas_GetDCvt(v) != vMixedBdry && !red_i_v2bdry_nm(v))
        continue;
      to_tear.push_back(v);
    }
  }
  for (Vertex *v : to_tear)
    if (!tear_vertex(crk, v, n_edges, edges))
      return 0;

  *is_tip0 = mark_tip(v_begin);
  *is_tip1 = mark_tip(v_end);
  make_main_side_one_chain(crk, v_begin, v_end, *is_tip0);
  red_SetHierEdgeCodes(crk);
  red_setmodel(GEO_MODEL);
  return 1;
}
