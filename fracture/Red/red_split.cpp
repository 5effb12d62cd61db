// Edge split and vertex squeeze carried down the levels. A split clears everything below the
// edge first, so that each lower level holds one edge under it, splits that chain level by
// level, links the new pieces and gives the two subregion pieces their minimum subdivision. A
// squeeze walks to one end of the run of split pieces, keeps the piece there and merges the
// others into it from the mesh level up, joining the geometry as it goes.

#include "Red/red_split.h"

#include "Err/err_pckg.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_delmanif.h"
#include "Red/red_edgefunc.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"
#include "Red/red_hedit_int.h"
#include "Red/red_inq.h"
#include "Red/red_subdiv.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kWalkMax = 1000000;

M_sub_type
model_of(int lv)
{
  return static_cast<M_sub_type>(lv + 1);
}

template <class T>
T *
child(int lv, Desc_type kind, T *x)
{
  return reinterpret_cast<T *>(
      red_lvl_child(static_cast<Hchy_level>(lv), kind, reinterpret_cast<char *>(x)));
}

char *
c(const void *p)
{
  return reinterpret_cast<char *>(const_cast<void *>(p));
}

// The split-vertex requests of one level.
struct SplitReq {
  Sas_handler h;
  Sas_message set, tst, set0, set1, get0, get1;
};

SplitReq
split_req(int lv)
{
  switch (lv) {
  case GEO:
    return {sas_geo_vertex, SET_SPLIT_GV, TST_SPLIT_GV, SET_GV_GE0,
            SET_GV_GE1,     GET_GV_GE0,   GET_GV_GE1};
  case SDM:
    return {sas_sdm_vertex, SET_SPLIT_DV, TST_SPLIT_DV, SET_DV_DE0,
            SET_DV_DE1,     GET_DV_DE0,   GET_DV_DE1};
  default:
    return {sas_srg_vertex, SET_SPLIT_SV, TST_SPLIT_SV, SET_SV_SE0,
            SET_SV_SE1,     GET_SV_SE0,   GET_SV_SE1};
  }
}

bool
is_split(int lv, Vertex *v)
{
  const SplitReq q = split_req(lv);
  return v && v->a_ptr && q.h(q.tst, go_arg(v->a_ptr), 0, 0, 0) != nullptr;
}

// Where the split vertex s names old as one of its edges, that entry becomes now.
void
rename_split_edge(int lv, Vertex *s, Edge *old, Edge *now)
{
  if (!is_split(lv, s))
    return;
  const SplitReq q = split_req(lv);
  if (reinterpret_cast<Edge *>(q.h(q.get0, go_arg(s->a_ptr), 0, 0, 0)) == old)
    q.h(q.set0, go_arg(s->a_ptr), go_arg(now), 0, 0);
  else if (reinterpret_cast<Edge *>(q.h(q.get1, go_arg(s->a_ptr), 0, 0, 0)) == old)
    q.h(q.set1, go_arg(s->a_ptr), go_arg(now), 0, 0);
}

Edge_attrib *
att(Edge *e)
{
  return reinterpret_cast<Edge_attrib *>(e->a_ptr);
}

Geo_type
geotype(Edge *e)
{
  return static_cast<Geo_type>(
      reinterpret_cast<intptr_t>(sas_edge(GET_E_GEOTYPE, go_arg(e->a_ptr), 0, 0, 0)));
}

// Deletes the area of the next level inside every face with level data around e (and around
// its mate or the other members of its branch ring, faces on the other crack side skipped
// there); false at the first that cannot go.
bool
clear_areas(int lv, Edge *e, int (*del)(Face *))
{
  auto faces_of = [&](Edge *x, bool skip_other) {
    red_setmodel(model_of(lv));
    for (Face *f : rh_faces_around(x)) {
      if (!f->a_ptr || !sas_face(GET_HCHYDATADESC, go_arg(f->a_ptr), 0, 0, 0))
        continue;
      if (skip_other && sas_GetDSface(f) == sOther)
        continue;
      const int ok = del(f);
      red_setmodel(model_of(lv));
      if (!ok)
        return false;
    }
    return true;
  };
  if (!faces_of(e, false))
    return false;
  if (sas_GetDSedge(e) == sMain) {
    Edge *mate = sas_GetMateEdge(e);
    if (mate && !rh_is_wire(mate) && !faces_of(mate, true))
      return false;
  } else {
    // The other members of a branch ring bound faces of their own.
    for (Edge *x : rh_edge_ring(e))
      if (x != e && !rh_is_wire(x) && !faces_of(x, true))
        return false;
  }
  return true;
}

int
clear_below(int lv, Edge *e)
{
  return lv == GEO ? red_sqz_hge(e) : lv == SDM ? red_sqz_hde(e) : red_sqz_hse(e);
}

// The SRG copy of an edge of level lv (GEO to SRG).
Edge *
srg_copy(int lv, Edge *e)
{
  for (int l = lv; e && l < SRG; l++)
    e = child(l, EDGE, e);
  return e;
}

// The copies of a split made by the generic split of a branch edge, from the new vertices of
// its ring (index 0 the split itself): at each new vertex the new piece is the member of the
// new edge's ring, the old piece the other edge there.
void
split_copies(Edge *ne,
             Vertex *nv,
             std::vector<Edge *> *old_c,
             std::vector<Edge *> *new_c,
             std::vector<Vertex *> *v_c)
{
  const std::vector<Edge *> ring = rh_edge_ring(ne);
  old_c->clear();
  new_c->clear();
  v_c->clear();
  std::vector<Vertex *> vs = rh_vertex_ring(nv);
  std::stable_partition(vs.begin(), vs.end(), [&](Vertex *w) { return w == nv; });
  for (Vertex *w : vs) {
    Edge *n = nullptr, *o = nullptr;
    for (Edge *x : rh_edges_at(w))
      (std::find(ring.begin(), ring.end(), x) != ring.end() ? n : o) = x;
    if (w == nv)
      n = ne;
    else if (!n || !o)
      continue;
    old_c->push_back(o);
    new_c->push_back(n);
    v_c->push_back(w);
  }
}

int
min_subdivision(Edge *srg)
{
  return rh_min_subdivide(srg);
}

} // namespace

void
rh_store_line(Edge *k)
{
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(k, &a, &b);
  const GeoPoint pa = go_xyz(a), pb = go_xyz(b);
  float pts[6] = {pa.x, pa.y, pa.z, pb.x, pb.y, pb.z};
  Intrp_pts line{1, 0, pts};
  sas_edge(SET_E_GEOTYPE, go_arg(k->a_ptr), LINE_EDGE, go_arg(&line), 0);
}

namespace {

// ---- Split ----

int
split_down(int top, EdgPnt *edge_pt, Edge **new_top, Vertex **new_v)
{
  Edge *e = rh_resolve(edge_pt->edge);
  red_setmodel(model_of(top));
  const float r = edge_pt->ratio;
  Egeomfunc *ops = rh_edge_ops(e);
  Intrp_pts org_pts{0, 0, nullptr}, new_pts{0, 0, nullptr};
  if (!ops || !ops->split_func || ops->split_func(att(e), r, &org_pts, &new_pts) != 1) {
    if (org_pts.points)
      utl_free(org_pts.points);
    if (new_pts.points)
      utl_free(new_pts.points);
    err_assert_error(ERR_INFORMATION, "CANNOT_SPLIT_E", nullptr, ERR_NO_PARAM);
    return 0;
  }
  auto done = [&](int st) {
    utl_free(org_pts.points);
    utl_free(new_pts.points);
    return st;
  };
  Vertex *v = e->eeu_ptr->euvu_ptr->vuv_ptr;
  if (!clear_below(top, e))
    return done(0);
  // Parent of the new top-level pieces below GEO: the split edge's parent and kind.
  Desc_type pkind = EDGE;
  char *parent = nullptr;
  if (top > GEO) {
    const Hchy_level L = static_cast<Hchy_level>(top);
    pkind = red_lvl_parent_kind(L, EDGE, c(e));
    if (top == SDM && pkind != EDGE && pkind != FACE)
      pkind = REGION;
    if (top == SRG && pkind != EDGE)
      pkind = FACE;
    parent = red_lvl_parent(L, EDGE, c(e));
  }
  Edge *ec[5] = {}, *nc[5] = {};
  Vertex *vc[5] = {}, *wc[5] = {};
  // The copies of the split on each level, one per member of the branch ring (index 0 the
  // edge itself): the old piece, the new piece and the new vertex between them.
  std::vector<Edge *> oc[5], ncr[5];
  std::vector<Vertex *> wcr[5];
  ec[top] = e;
  vc[top] = v;
  for (int lv = top; lv < MSH; lv++) {
    ec[lv + 1] = child(lv, EDGE, ec[lv]);
    vc[lv + 1] = child(lv, VERTEX, vc[lv]);
  }
  float p[3] = {edge_pt->x, edge_pt->y, edge_pt->z};
  const Geo_type type = geotype(e);
  for (int lv = top; lv <= MSH; lv++) {
    red_setmodel(model_of(lv));
    if (!ec[lv] || !vc[lv] || !red_genesplit(ec[lv], vc[lv], p, r, &nc[lv], &wc[lv]))
      return done(0);
    if (lv == top) {
      sas_edge(SET_E_GEOTYPE, go_arg(e->a_ptr), type, go_arg(&org_pts), 0);
      sas_edge(SET_E_GEOTYPE, go_arg(nc[lv]->a_ptr), type, go_arg(&new_pts), 0);
    } else if (lv <= SRG) {
      sas_edge(CPY_E_GEOTYPE, go_arg(ec[lv]->a_ptr), go_arg(e->a_ptr), 0, 0);
      sas_edge(CPY_E_GEOTYPE, go_arg(nc[lv]->a_ptr), go_arg(nc[top]->a_ptr), 0, 0);
    }
    rh_make(lv, EDGE, nc[lv]);
    rh_make(lv, VERTEX, wc[lv]);
    split_copies(nc[lv], wc[lv], &oc[lv], &ncr[lv], &wcr[lv]);
    for (std::size_t j = 1; j < wcr[lv].size(); j++) {
      rh_make(lv, EDGE, ncr[lv][j]);
      if (lv <= SRG) {
        sas_edge(CPY_E_GEOTYPE, go_arg(oc[lv][j]->a_ptr), go_arg(e->a_ptr), 0, 0);
        sas_edge(CPY_E_GEOTYPE, go_arg(ncr[lv][j]->a_ptr), go_arg(nc[top]->a_ptr), 0, 0);
      }
      rh_make(lv, VERTEX, wcr[lv][j]);
    }
    if (lv == top) {
      if (top == GEO) {
        Sas_arg num =
            reinterpret_cast<Sas_arg>(sas_geo_edge(GET_CRKNUM, go_arg(e->a_ptr), 0, 0, 0));
        sas_geo_edge(SET_CRKNUM, go_arg(nc[lv]->a_ptr), num, 0, 0);
        Edge *mate = sas_GetMateEdge(nc[lv]);
        if (mate)
          sas_geo_edge(SET_CRKNUM, go_arg(mate->a_ptr), num, 0, 0);
        else
          for (std::size_t j = 1; j < ncr[lv].size(); j++)
            sas_geo_edge(SET_CRKNUM, go_arg(ncr[lv][j]->a_ptr), num, 0, 0);
      }
      const SplitReq q = split_req(top);
      q.h(q.set, go_arg(wc[lv]->a_ptr), go_arg(e), go_arg(nc[lv]), 0);
      rename_split_edge(top, v, e, nc[lv]);
      for (std::size_t j = 1; j < wcr[lv].size(); j++) {
        q.h(q.set, go_arg(wcr[lv][j]->a_ptr), go_arg(oc[lv][j]), go_arg(ncr[lv][j]), 0);
        rename_split_edge(top, rh_other_end(ncr[lv][j], wcr[lv][j]), oc[lv][j], ncr[lv][j]);
      }
    }
  }
  if (top > GEO) {
    const Hchy_level L = static_cast<Hchy_level>(top);
    red_lvl_set_parent(L, EDGE, c(nc[top]), pkind, parent);
    red_lvl_set_parent(L, VERTEX, c(wc[top]), pkind, parent);
    for (std::size_t j = 1; j < wcr[top].size(); j++) {
      const Desc_type kj = red_lvl_parent_kind(L, EDGE, c(oc[top][j]));
      char *pj = red_lvl_parent(L, EDGE, c(oc[top][j]));
      red_lvl_set_parent(L, EDGE, c(ncr[top][j]), kj, pj);
      red_lvl_set_parent(L, VERTEX, c(wcr[top][j]), kj, pj);
    }
  }
  for (int lv = top; lv < MSH; lv++) {
    const Hchy_level L = static_cast<Hchy_level>(lv);
    red_lvl_link_pair(L, EDGE, c(nc[lv]), c(nc[lv + 1]));
    red_lvl_link_pair(L, VERTEX, c(wc[lv]), c(wc[lv + 1]));
    red_lvl_link_pair(L, EDGE, c(ec[lv]), c(ec[lv + 1]));
    // A copy goes with the copy below that its old piece already links to, whatever order
    // the two rings were walked in.
    for (std::size_t j = 1; j < wcr[lv].size(); j++) {
      Edge *below = child(lv, EDGE, oc[lv][j]);
      for (std::size_t k = 1; k < wcr[lv + 1].size(); k++) {
        if (oc[lv + 1][k] != below)
          continue;
        red_lvl_link_pair(L, EDGE, c(ncr[lv][j]), c(ncr[lv + 1][k]));
        red_lvl_link_pair(L, VERTEX, c(wcr[lv][j]), c(wcr[lv + 1][k]));
        red_lvl_link_pair(L, EDGE, c(oc[lv][j]), c(oc[lv + 1][k]));
      }
    }
  }
  if (new_top)
    *new_top = nc[top];
  if (new_v)
    *new_v = wc[top];
  int st = min_subdivision(ec[SRG]);
  for (std::size_t j = 1; st == 1 && j < oc[SRG].size(); j++)
    st = min_subdivision(oc[SRG][j]);
  if (st == 1)
    st = min_subdivision(nc[SRG]);
  for (std::size_t j = 1; st == 1 && j < ncr[SRG].size(); j++)
    st = min_subdivision(ncr[SRG][j]);
  return done(st);
}

// ---- Squeeze ----

// The squeeze of level lv (GEO, SDM, SRG) through *io; the kept edge is written back.
int
squeeze(int lv, Edge **io)
{
  Edge *e = rh_resolve(*io);
  red_setmodel(model_of(lv));
  const Hchy_level L = static_cast<Hchy_level>(lv);
  // Read now: the given edge may be one of the pieces merged away.
  const bool under_edge = lv > GEO && red_lvl_parent_kind(L, EDGE, c(e)) == EDGE;
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  if (!is_split(lv, a) && !is_split(lv, b))
    return 1;
  if (!rh_two_edges(a) && !rh_two_edges(b))
    return 1;
  Edge *k = nullptr;
  Edgeuse *ku = nullptr;
  Vertex *chain_end = nullptr;
  const bool wire = rh_is_wire(e);
  if (!wire) {
    Edgeuse *u = e->eeu_ptr;
    Edgeuse *cur = u;
    Faceuse *fu = u->up.eulu_ptr->lufu_ptr;
    if (fu && (fu->orientation == OPPOSITE || fu->orientation == INSIDE) && u->eueu_radial_ptr)
      cur = u->eueu_radial_ptr->eueu_mate_ptr;
    Edgeuse *stop = u->eueu_radial_ptr;
    Edgeuse *start = cur;
    Edgeuse *next = cur->fwd.lueu_cw;
    for (int g = 0; g < kWalkMax; g++) {
      Vertex *nv = next->euvu_ptr->vuv_ptr;
      if (!is_split(lv, nv) || !rh_two_edges(nv) || next == u || next == stop || next == start)
        break;
      cur = next;
      next = cur->fwd.lueu_cw;
    }
    ku = cur;
    k = cur->eue_ptr;
  } else {
    Vertex *from = nullptr;
    Edge *ne = nullptr;
    if (!is_split(lv, a)) {
      from = a;
      ne = e;
    } else if (!is_split(lv, b)) {
      from = b;
      ne = e;
    } else if (rh_edge_count(b) <= 2) {
      from = b;
    } else if (lv == GEO && rh_edge_count(a) <= 2) {
      from = a;
    } else {
      return 1;
    }
    if (!ne)
      ne = is_split(lv, from) ? rh_other_edge(from, e) : e;
    Vertex *nv = rh_other_end(ne, from);
    for (int g = 0; g < kWalkMax; g++) {
      if (!is_split(lv, nv) || rh_edge_count(nv) != 2)
        break;
      Edge *x = rh_other_edge(nv, ne);
      if (x == ne || x == e)
        break;
      ne = x;
      nv = rh_other_end(ne, nv);
    }
    k = ne;
    chain_end = nv;
  }
  if (!clear_below(lv, k))
    return 0;
  red_setmodel(model_of(lv));
  Edge *last_removed = nullptr;
  Vertex *last_stay = nullptr;
  std::vector<Edge *> removed;
  const Geo_type type = geotype(k);
  Egeomfunc *ops = rh_edge_ops(k);
  for (int g = 0; g < kWalkMax; g++) {
    Edge *cand = nullptr;
    Vertex *j = nullptr;
    if (!wire) {
      Edgeuse *cu = ku->bck.lueu_ccw;
      j = ku->euvu_ptr->vuv_ptr;
      if (cu == ku || cu == ku->eueu_radial_ptr)
        break;
      cand = cu->eue_ptr;
    } else {
      j = rh_other_end(k, chain_end);
      if (rh_edge_count(j) > 2) {
        if (g == 0)
          return 0;
        break;
      }
      cand = rh_other_edge(j, k);
    }
    if (cand == k || !is_split(lv, j) || !rh_two_edges(j))
      break;
    if (!clear_below(lv, cand))
      return 0;
    Vertex *s = rh_other_end(cand, j);
    Edge *cc[5] = {};
    Vertex *sc[5] = {};
    cc[lv] = cand;
    sc[lv] = s;
    for (int l = lv; l < MSH; l++) {
      cc[l + 1] = child(l, EDGE, cc[l]);
      sc[l + 1] = child(l, VERTEX, sc[l]);
    }
    for (int l = MSH; l > lv; l--) {
      red_setmodel(model_of(l));
      if (!cc[l] || !sc[l] || !red_genemerge(cc[l], sc[l]))
        return 0;
    }
    Intrp_pts pts{0, 0, nullptr};
    const int joined = ops && ops->squeeze_func ? ops->squeeze_func(att(k), att(cand), &pts) : 0;
    red_setmodel(model_of(lv));
    if (!red_genemerge(cand, s)) {
      if (pts.points)
        utl_free(pts.points);
      return 0;
    }
    if (joined == 1)
      sas_edge(SET_E_GEOTYPE, go_arg(k->a_ptr), type, go_arg(&pts), 0);
    else
      rh_store_line(k);
    if (pts.points)
      utl_free(pts.points);
    Edge *x = k;
    for (int l = lv; l < SRG; l++) {
      x = child(l, EDGE, x);
      if (x)
        sas_edge(CPY_E_GEOTYPE, go_arg(x->a_ptr), go_arg(k->a_ptr), 0, 0);
    }
    last_removed = cand;
    last_stay = s;
    removed.push_back(cand);
    red_setmodel(model_of(lv));
  }
  if (last_removed)
    rename_split_edge(lv, last_stay, last_removed, k);
  if (lv > GEO && red_lvl_parent_kind(L, EDGE, c(k)) == EDGE) {
    // The pieces of a lower-level split all stand for one edge above, which links down to
    // one of them: when that one was merged away, the kept edge takes its place.
    Edge *up = reinterpret_cast<Edge *>(red_lvl_parent(L, EDGE, c(k)));
    Edge *down = up ? child(lv - 1, EDGE, up) : nullptr;
    if (up && std::find(removed.begin(), removed.end(), down) != removed.end())
      red_lvl_link_pair(static_cast<Hchy_level>(lv - 1), EDGE, c(up), c(k));
    if (up && under_edge && red_g_nfe_unique(k) == 0)
      sas_edge(CPY_E_GEOTYPE, go_arg(k->a_ptr), go_arg(up->a_ptr), 0, 0);
  }
  const int st = min_subdivision(srg_copy(lv, k));
  red_setmodel(model_of(lv));
  *io = k;
  return st;
}

} // namespace

int
red_spt_ge(EdgPnt *edge_pt, Edge **edge, Vertex **vsplit)
{
  return split_down(GEO, edge_pt, edge, vsplit);
}

int
red_spt_de(EdgPnt *edge_pt)
{
  return split_down(SDM, edge_pt, nullptr, nullptr);
}

int
red_spt_se(EdgPnt *edge_pt)
{
  return split_down(SRG, edge_pt, nullptr, nullptr);
}

int
red_sqz_ge(Edge **geo_e)
{
  return squeeze(GEO, geo_e);
}

int
red_sqz_de(Edge *e_sdm)
{
  return squeeze(SDM, &e_sdm) == 1 ? 1 : 0;
}

int
red_sqz_se(Edge *e_srg)
{
  return squeeze(SRG, &e_srg) == 1 ? 1 : 0;
}

int
red_sqz_hge(Edge *e_geo)
{
  Edge *e = rh_resolve(e_geo);
  red_setmodel(GEO_MODEL);
  if (!clear_areas(GEO, e, red_d_sdmarea))
    return 0;
  Edge *sdm = child(GEO, EDGE, e);
  if (!sdm || !red_sqz_de(sdm))
    return 0;
  sdm = child(GEO, EDGE, e);
  Edge *srg = child(SDM, EDGE, sdm);
  if (!srg || !red_sqz_se(srg))
    return 0;
  srg = child(SDM, EDGE, sdm);
  if (!srg || !red_sqz_hse(srg))
    return 0;
  sas_edge(CPY_E_GEOTYPE, go_arg(sdm->a_ptr), go_arg(e->a_ptr), 0, 0);
  sas_edge(CPY_E_GEOTYPE, go_arg(srg->a_ptr), go_arg(e->a_ptr), 0, 0);
  float one = 1.0f;
  return red_sdv_ve(srg, 1, &one, 1) == 1 ? 1 : 0;
}

int
red_sqz_hde(Edge *e_sdm)
{
  Edge *e = rh_resolve(e_sdm);
  red_setmodel(SDM_MODEL);
  if (!clear_areas(SDM, e, red_d_srgarea))
    return 0;
  Edge *srg = child(SDM, EDGE, e);
  if (!srg || !red_sqz_se(srg))
    return 0;
  srg = child(SDM, EDGE, e);
  if (!srg || !red_sqz_hse(srg))
    return 0;
  sas_edge(CPY_E_GEOTYPE, go_arg(srg->a_ptr), go_arg(e->a_ptr), 0, 0);
  return 1;
}

int
rh_min_subdivide(Edge *srg)
{
  Egeomfunc *ops = rh_edge_ops(srg);
  int n = 1;
  if (ops && ops->minsubdv_func)
    ops->minsubdv_func(reinterpret_cast<Edge_attrib *>(srg->a_ptr), &n);
  float one = 1.0f;
  return red_sdv_ve(srg, n, &one, 1);
}
