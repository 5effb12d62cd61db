// The modeler's edge split and squeeze on its one level: the split asks the edge's geometry for
// the two pieces before anything changes, and marks the new vertex as the split point of the
// two edges; the squeeze walks to one end of the run of split pieces, keeps the edge there and
// merges the others into it one by one, joining their geometry as it goes.

#include "Red/red_split_geo.h"

#include "Err/err_pckg.h"
#include "Red/red_geo_int.h"
#include "Red/red_inq.h"
#include "Utl/utl_mm.h"

namespace {

constexpr int kWalkMax = 1 << 20;

// A vertex the squeeze may remove: a split vertex between exactly two edges.
bool
chain_vertex(Vertex *v)
{
  Edge *a = nullptr, *b = nullptr;
  return rg_is_split(v) && red_i_homogvert(v, &a, &b);
}

void
free_pts(Intrp_pts &p)
{
  if (p.points)
    utl_free(p.points);
  p.points = nullptr;
}

// One merge of the squeeze: cur (between the kept edge k and w) goes, k reaches w.
int
merge_into(Edge *k, Edge *cur, Vertex *w, Geo_type type)
{
  const Egeomdesc_attr *ops = rg_edesc(k) ? sas_eops(rg_edesc(k)) : nullptr;
  Intrp_pts pts{0, 0, nullptr};
  const int joined =
      ops && ops->squeeze_func ? ops->squeeze_func(rg_eatt(k), rg_eatt(cur), &pts) : 0;
  if (!red_genemerge(cur, w)) {
    free_pts(pts);
    return 0;
  }
  if (joined == 1) {
    rg_set_egeom(k, type, &pts);
  } else {
    // No merged curve: the straight line between the kept edge's ends.
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(k, &a, &b);
    const GeoPoint pa = go_xyz(a), pb = go_xyz(b);
    float line[6] = {pa.x, pa.y, pa.z, pb.x, pb.y, pb.z};
    Intrp_pts lp{1, 0, line};
    rg_set_egeom(k, LINE_EDGE, &lp);
  }
  free_pts(pts);
  return 1;
}

} // namespace

Edge *
rg_other_edge(Vertex *v, Edge *e)
{
  if (rg_edge_count(v) != 2)
    return nullptr;
  Edge *el[2] = {nullptr, nullptr};
  red_g_evlist(v, el, 2);
  return el[0] == e ? el[1] : el[0];
}

std::vector<Edge *>
rg_loop_edges(Face *f)
{
  std::vector<Edge *> el;
  Loopuse *lu = f && f->ffu_ptr ? f->ffu_ptr->fulu_ptr : nullptr;
  if (!lu || lu->downptr != EDGEUSE || !lu->dwn.lueu_ptr)
    return el;
  Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
  for (int k = 0; eu && k < kWalkMax; k++) {
    el.push_back(eu->eue_ptr);
    eu = eu->fwd.lueu_cw;
    if (eu == eu0)
      break;
  }
  return el;
}

int
red_spt_ge(EdgPnt *p, Edge **newe)
{
  Edge *e = p->edge;
  const Egeomdesc_attr *ops = rg_edesc(e) ? sas_eops(rg_edesc(e)) : nullptr;
  Intrp_pts org{0, 0, nullptr}, nxt{0, 0, nullptr};
  Vertex *v = e->eeu_ptr->euvu_ptr->vuv_ptr;
  if (!ops || !ops->split_func || ops->split_func(rg_eatt(e), p->ratio, &org, &nxt) != 1) {
    free_pts(org);
    free_pts(nxt);
    err_assert_error(ERR_INFORMATION, "CANNOT_SPLIT_E", nullptr, ERR_NO_PARAM);
    return 0;
  }
  float at[3] = {p->x, p->y, p->z};
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  const int st = red_genesplit(e, v, at, p->ratio, &ne, &nv);
  if (st == 1) {
    if (newe)
      *newe = ne;
    const Geo_type type = rg_etype(e);
    rg_set_egeom(e, type, &org);
    rg_set_egeom(ne, type, &nxt);
    sas_edge(MAKE_GEO_EDGE, go_arg(ne->a_ptr), 0, 0, 0);
    sas_vertex(MAKE_GEO_VERTEX, go_arg(nv->a_ptr), 0, 0, 0);
    sas_geo_vertex(SET_SPLIT_GV, go_arg(nv->a_ptr), go_arg(e), go_arg(ne), 0);
    rg_rename_split(v, e, ne);
  }
  free_pts(org);
  free_pts(nxt);
  return st;
}

int
red_sqz_ge(Edge *e)
{
  if (!e || !e->eeu_ptr)
    return 0;
  if (e->a_ptr && sas_edge(TST_OTHR_CRKSIDE, go_arg(e->a_ptr), 0, 0, 0)) {
    if (Edge *m = reinterpret_cast<Edge *>(sas_edge(GET_CRK_MATE, go_arg(e->a_ptr), 0, 0, 0)))
      e = m;
  }
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  Edge *x0 = nullptr, *x1 = nullptr;
  if (!rg_is_split(a) && !rg_is_split(b))
    return 1;
  if (!red_i_homogvert(a, &x0, &x1) && !red_i_homogvert(b, &x0, &x1))
    return 1;
  const Geo_type type = rg_etype(e);
  Edge *last = nullptr;
  Vertex *w = nullptr;
  Edge *k = nullptr;
  if (!go_wire(e)) {
    // Along the loop of e's first use to the last use whose next use starts at a chain vertex.
    Edgeuse *u = e->eeu_ptr;
    Edgeuse *cur = u;
    Faceuse *fu = u->up.eulu_ptr ? u->up.eulu_ptr->lufu_ptr : nullptr;
    if (fu && (fu->orientation == OPPOSITE || fu->orientation == INSIDE) && u->eueu_radial_ptr)
      cur = u->eueu_radial_ptr->eueu_mate_ptr;
    Edgeuse *stop = u->eueu_radial_ptr;
    for (int g = 0; g < kWalkMax; g++) {
      Edgeuse *next = cur->fwd.lueu_cw;
      if (!next || next == u || next == stop || !chain_vertex(next->euvu_ptr->vuv_ptr))
        break;
      cur = next;
    }
    Edgeuse *ku = cur;
    k = ku->eue_ptr;
    for (int g = 0; g < kWalkMax; g++) {
      Vertex *j = ku->euvu_ptr->vuv_ptr;
      Edgeuse *cu = ku->bck.lueu_ccw;
      if (!cu || cu == ku || cu == ku->eueu_radial_ptr || !chain_vertex(j))
        break;
      Edge *cand = cu->eue_ptr;
      w = rg_other_end(cand, j);
      if (!merge_into(k, cand, w, type))
        return 0;
      last = cand;
    }
  } else {
    // The fixed end of the wire chain and the edge F there.
    Vertex *far = nullptr;
    Edge *f = e;
    if (rg_is_split(a) && rg_is_split(b)) {
      Vertex *from = nullptr;
      if (rg_edge_count(b) < 3)
        from = b;
      else if (rg_edge_count(a) <= 2)
        from = a;
      else
        return 1;
      int n = rg_edge_count(from);
      Edge *el[2] = {nullptr, nullptr};
      red_g_evlist(from, el, n >= 2 ? 2 : 1);
      f = n == 2 && el[0] == e ? el[1] : el[0];
      far = rg_other_end(f, from);
    } else {
      far = rg_is_split(a) ? b : a;
    }
    for (int g = 0; g < kWalkMax; g++) {
      if (!chain_vertex(far) || rg_edge_count(far) > 2)
        break;
      Edge *nx = rg_other_edge(far, f);
      if (!nx || nx == f)
        break;
      far = rg_other_end(nx, far);
      f = nx;
    }
    k = f;
    Vertex *fixed = far;
    Vertex *j = rg_other_end(k, fixed);
    if (rg_edge_count(j) > 2)
      return 0;
    for (int g = 0; g < kWalkMax; g++) {
      Edge *cand = rg_other_edge(j, k);
      if (!cand || cand == k || !chain_vertex(j))
        break;
      w = rg_other_end(cand, j);
      if (!merge_into(k, cand, w, type))
        return 0;
      last = cand;
      j = rg_other_end(k, fixed);
      if (rg_edge_count(j) > 2)
        break;
    }
  }
  if (last && w)
    rg_rename_split(w, last, k);
  return 1;
}
