// A geometry vertex between two edges removed with the edges joined into one curved edge, and
// geometry faces deleted with their companions on one surface or merged across an edge, each on
// all five levels.

#include "Red/red_delmanif.h"
#include "Red/red_mrggf.h"

#include "Err/err_pckg.h"
#include "Red/red_adj.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"
#include "Red/red_hedit_int.h"
#include "Red/red_inq.h"
#include "Red/red_int.h"
#include "Red/red_nmanif.h"
#include "Red/red_nmanif_int.h"
#include "Red/red_orient.h"
#include "Sas/sas_geomdesc.h"
#include "Uik/uik_global.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

Edge_attrib *
att(Edge *e)
{
  return reinterpret_cast<Edge_attrib *>(e->a_ptr);
}

GeoPoint
pos(Vertex *v)
{
  return go_xyz(v);
}

float
dist(const GeoPoint &a, const GeoPoint &b)
{
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

// The SDM and SRG copies of a GEO edge take its geometry.
void
copy_down(Edge *geo)
{
  Edge *sdm = rh_child(GEO, EDGE, geo);
  Edge *srg = sdm ? rh_child(SDM, EDGE, sdm) : nullptr;
  for (Edge *x : {sdm, srg})
    if (x && x->a_ptr)
      sas_edge(CPY_E_GEOTYPE, go_arg(x->a_ptr), go_arg(geo->a_ptr), 0, 0);
}

// A copy of an edge's geometry held outside the model, to be given back after a failed join.
struct HeldGeometry {
  Edge_attrib hold{};
  void take(Edge *e)
  {
    sas_edge(CPY_E_GEOTYPE, go_arg(&hold), go_arg(e->a_ptr), 0, 0);
  }
  void give_back(Edge *e)
  {
    sas_edge(CPY_E_GEOTYPE, go_arg(e->a_ptr), go_arg(&hold), 0, 0);
    copy_down(e);
  }
  ~HeldGeometry()
  {
    if (hold.geo_ptr)
      sas_geomdesc(DELETE, go_arg(hold.geo_ptr), 0, 0, 0);
  }
};

// The n - 1 interior points of e at n equal segments, n at least 3 for a B-spline and 2 for a
// line; ordered away from `from`.
std::vector<GeoPoint>
interior_points(Edge *e, Vertex *from)
{
  const Geo_type type = static_cast<Geo_type>(
      reinterpret_cast<intptr_t>(sas_edge(GET_E_GEOTYPE, go_arg(e->a_ptr), 0, 0, 0)));
  Egeomfunc *ops = rh_edge_ops(e);
  int n = 1;
  if (ops && ops->minsubdv_func)
    ops->minsubdv_func(att(e), &n);
  if (type == BSPL_EDGE && n <= 2)
    n = 3;
  else if (n <= 1)
    n = 2;
  std::vector<GeoPoint> pts(static_cast<size_t>(n - 1), GeoPoint{0, 0, 0});
  if (!ops || !ops->subdvd_func || !ops->subdvd_func(att(e), n, 0, 1.0f, pts.data())) {
    // Without its operations the edge is sampled as the line between its ends.
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    const GeoPoint pa = pos(a), pb = pos(b);
    for (int i = 1; i < n; i++) {
      const float t = static_cast<float>(i) / static_cast<float>(n);
      pts[static_cast<size_t>(i - 1)] = {pa.x + t * (pb.x - pa.x), pa.y + t * (pb.y - pa.y),
                                         pa.z + t * (pb.z - pa.z)};
    }
  }
  const GeoPoint f = pos(from);
  if (!(dist(pts.back(), f) > dist(pts.front(), f)))
    std::reverse(pts.begin(), pts.end());
  return pts;
}

GeoPoint
direction(Edge *e)
{
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  const GeoPoint pa = pos(a), pb = pos(b);
  return {pb.x - pa.x, pb.y - pa.y, pb.z - pa.z};
}

// Turns e around on every level, with the straight geometry of its new direction.
void
reverse_edge(Edge *e)
{
  red_reverse_eu_on_ge(e);
  red_setmodel(GEO_MODEL);
  red_bspltoline(e);
}

// Loop uses whose entry use died with the squeezed edge enter at a use of the survivor.
void
repair_loop_entries(Edge *k)
{
  Edge *x = k;
  for (int lv = GEO; lv <= MSH && x; lv++) {
    rh_level(lv);
    int n = 0;
    red_g_neue(x, &n);
    Edgeuse *eu = nullptr;
    red_g_eue(x, FIRST, &eu);
    for (int i = 0; i < n && eu; i++) {
      for (Edgeuse *u : {eu, eu->eueu_mate_ptr}) {
        if (!u || u->upptr != LOOPUSE || !u->up.eulu_ptr)
          continue;
        Loopuse *lu = u->up.eulu_ptr;
        if (lu->downptr == EDGEUSE && !rh_alive(lu->dwn.lueu_ptr))
          lu->dwn.lueu_ptr = u;
      }
      red_g_eue(x, NEXT, &eu);
    }
    x = lv < MSH ? rh_child(lv, EDGE, x) : nullptr;
  }
  red_setmodel(GEO_MODEL);
}

// Two faces whose vertices all lie on one plane (the plane of the first face's vertices).
bool
on_one_plane(Face *a, Face *b)
{
  std::vector<GeoPoint> pa, pb;
  for (auto [f, out] : {std::pair{a, &pa}, std::pair{b, &pb}}) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex *> v(static_cast<std::size_t>(std::max(n, 0)));
    if (n > 0)
      red_g_vflist(f, v.data(), n);
    for (Vertex *x : v)
      out->push_back(go_xyz(x));
  }
  int n = static_cast<int>(pa.size());
  GeoNormPlane frame;
  if (n < 3 || pb.empty() || GeoGenPoly(&n, pa.data(), &frame) != GeoValid)
    return false;
  for (const std::vector<GeoPoint> *l : {&pa, &pb})
    for (const GeoPoint &p : *l)
      if (GeoIsOnPlane(&p, &frame) != GeoTrue)
        return false;
  return true;
}

} // namespace

void
red_bspltoline(Edge *e)
{
  if (!e || !e->a_ptr)
    return;
  rh_store_line(e);
  copy_down(e);
}

int
red_d_gve(Vertex *v)
{
  red_setmodel(GEO_MODEL);
  if (!v)
    return 0;
  int n = 0;
  red_g_nev(v, &n);
  if (n != 2)
    return 0;
  Edge *e[2] = {nullptr, nullptr};
  red_g_evlist(v, e, 2);
  if (!e[0] || !e[1] || e[0] == e[1])
    return 0;
  Vertex *far[2] = {rh_other_end(e[0], v), rh_other_end(e[1], v)};
  for (Vertex *f : far)
    sas_geo_vertex(CLR_SPLIT_GV, go_arg(f->a_ptr), 0, 0, 0);
  for (Edge *x : e) {
    if (!red_sqz_hge(x))
      return 0;
    red_setmodel(GEO_MODEL);
  }
  // The geometry is held until the join has succeeded: a failed join gives it back.
  HeldGeometry held[2];
  for (int i = 0; i < 2; i++)
    held[i].take(e[i]);
  std::vector<GeoPoint> list{pos(far[0])};
  std::vector<GeoPoint> in0 = interior_points(e[0], far[0]);
  std::vector<GeoPoint> in1 = interior_points(e[1], v);
  list.insert(list.end(), in0.begin(), in0.end());
  list.push_back(pos(v));
  list.insert(list.end(), in1.begin(), in1.end());
  list.push_back(pos(far[1]));
  for (Edge *x : e)
    if (sas_edge(GET_E_GEOTYPE, go_arg(x->a_ptr), 0, 0, 0) == reinterpret_cast<char *>(BSPL_EDGE))
      red_bspltoline(x);
  const GeoPoint d0 = direction(e[0]), d1 = direction(e[1]);
  Edge *turned = nullptr;
  if (d0.x * d1.x + d0.y * d1.y + d0.z * d1.z < 0) {
    turned = e[0]->eeu_ptr && e[0]->eeu_ptr->orientation == SAME ? e[0] : e[1];
    reverse_edge(turned);
  }
  sas_geo_vertex(SET_SPLIT_GV, go_arg(v->a_ptr), go_arg(e[0]), go_arg(e[1]), 0);
  Edge *k = e[0];
  const int st = red_sqz_ge(&k);
  red_setmodel(GEO_MODEL);
  // A squeeze that merged nothing leaves both edges; one that merged them but then failed leaves
  // the joined edge as the squeeze made it.
  const bool merged = k && (!rh_alive(e[0]) || !rh_alive(e[1]));
  if (!merged) {
    if (turned && rh_alive(turned)) {
      red_reverse_eu_on_ge(turned);
      red_setmodel(GEO_MODEL);
    }
    for (int i = 0; i < 2; i++)
      if (rh_alive(e[i]))
        held[i].give_back(e[i]);
    return 0;
  }
  if (st != 1)
    return 0;
  repair_loop_entries(k);
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(k, &a, &b);
  if (dist(list.back(), pos(a)) < dist(list.front(), pos(a)))
    std::reverse(list.begin(), list.end());
  std::vector<float> flat;
  for (const GeoPoint &p : list)
    flat.insert(flat.end(), {p.x, p.y, p.z});
  const int n_seg = static_cast<int>(list.size()) - 1;
  Intrp_pts curve{n_seg, 0, flat.data()};
  sas_edge(SET_E_GEOTYPE, go_arg(k->a_ptr), BSPL_EDGE, go_arg(&curve), 0);
  red_reparm_spl(k, n_seg);
  copy_down(k);
  red_setmodel(GEO_MODEL);
  return 1;
}

// ---- Faces ----

namespace {

void
show(const char *text)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Info, text);
}

/// The two faces at e become one, right surviving: the refinement drawn on both goes, then the
/// edge's subdomain copy and the edge itself; when left went (*gone), its children on the level
/// below take right as their parent. 1 on success; the geometry level is left current.
int
merge_across(Edge *e, Face *right, Face *left, int *gone)
{
  int st = red_d_sdmarea(right) && red_d_sdmarea(left) ? 1 : 0;
  if (st == 1)
    st = red_d_hde(e, right);
  red_setmodel(GEO_MODEL);
  if (st == 1)
    st = red_d_genev(e, right, gone);
  if (st == 1 && *gone)
    red_chg_hierptrdelgeof(right, left);
  red_setmodel(GEO_MODEL);
  return st;
}

} // namespace

int
red_d_gf(Face *f_geo)
{
  red_setmodel(GEO_MODEL);
  if (!f_geo)
    return 0;
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(f_geo, &r1, &r2);
  std::vector<Face *> list{f_geo};
  if (red_i_surfface(f_geo, nullptr) != 1) {
    show("Deleting all faces which use the found geometric descriptor.\n");
    Fgeomdesc_attr *desc = rh_fdesc(f_geo);
    for (Face *f : rh_faces(GEO))
      if (f != f_geo && desc && rh_fdesc(f) == desc)
        list.push_back(f);
  }
  for (Face *f : list) {
    Region *a = nullptr, *b = nullptr;
    red_g_rf(f, &a, &b);
    if (a != r1 || b != r2) {
      show("Cannot delete the found faces; regions are different.\n");
      return 0;
    }
  }
  for (Face *f : list) {
    if (!red_d_hgintf(f, 1))
      return 0;
    red_setmodel(GEO_MODEL);
  }
  for (Face *f : list)
    if (!red_d_genf(f, 1))
      return 0;
  if (r1 != r2 && !nm_join_regions(r1, r2))
    return 0;
  red_setmodel(GEO_MODEL);
  return 1;
}

int
red_mrg_gf(Edge *e, Face **del_face)
{
  *del_face = nullptr;
  red_setmodel(GEO_MODEL);
  if (!e || red_i_manife(e, nullptr, nullptr) != 1)
    return 0;
  Vertex *ends[2] = {nullptr, nullptr};
  red_g_ve(e, &ends[0], &ends[1]);
  Face *right = nullptr, *left = nullptr;
  Loop *rl = nullptr, *ll = nullptr;
  red_g_fmanife(e, UNSPECIFIED, nullptr, &right, &left, &rl, &ll);
  if (!right || !left || right == left)
    return 0;
  int st = 1;
  if (rh_fdesc(right) == rh_fdesc(left)) {
    st = red_d_ge(e);
    if (st != 1)
      return 0;
  } else {
    red_g_fmanife(e, OUTSIDE, ends[0], &right, &left, &rl, &ll);
    if (!right)
      red_g_fmanife(e, SAME, ends[0], &right, &left, &rl, &ll);
    if (!right || !left)
      return 0;
    Fgeomdesc_attr *d = rh_fdesc(right);
    Vertex *first = nullptr;
    Tplgy_pts vts{0, nullptr};
    Intrp_pts pts{0, 0, nullptr};
    const int sq = d && d->geo_func && d->geo_func->squeeze_func
                       ? d->geo_func->squeeze_func(reinterpret_cast<Face_attrib *>(right->a_ptr),
                                                   reinterpret_cast<Face_attrib *>(left->a_ptr), e,
                                                   &first, &vts, &pts)
                       : 0;
    auto release = [&] {
      if (vts.points)
        utl_free(vts.points);
      if (pts.points)
        utl_free(pts.points);
    };
    if (sq != 1) {
      release();
      err_direct_error(ERR_INFORMATION, "RED", "FAIL_MRGGF",
                       "red_mrg_gf: could not merge geometry faces\n",
                       " geometry squeeze function returned FALSE.\n", nullptr, ERR_NO_PARAM);
      return 0;
    }
    const Geo_type type = static_cast<Geo_type>(
        reinterpret_cast<intptr_t>(sas_face(GET_F_GEOTYPE, go_arg(right->a_ptr), 0, 0, 0)));
    int gone = 0;
    st = merge_across(e, right, left, &gone);
    if (st == 1)
      st = red_set_gfdesc(right, first, type, &vts, &pts);
    release();
    if (st != 1)
      return 0;
  }
  red_setmodel(GEO_MODEL);
  for (Vertex *x : ends) {
    if (!rh_alive(x) || red_i_homogvert(x, nullptr, nullptr) != 1)
      continue;
    st = red_d_gve(x);
    if (st != 1)
      return 0;
  }
  *del_face = left;
  return 1;
}

int
red_mrg_gf_flat(Edge *e, Face **del_face)
{
  *del_face = nullptr;
  red_setmodel(GEO_MODEL);
  if (!e || red_i_manife(e, nullptr, nullptr) != 1)
    return 0;
  Face *right = nullptr, *left = nullptr;
  Loop *rl = nullptr, *ll = nullptr;
  red_g_fmanife(e, UNSPECIFIED, nullptr, &right, &left, &rl, &ll);
  if (!right || !left || right == left || !on_one_plane(right, left)) {
    err_direct_error(ERR_INFORMATION, "RED", "FAIL_MRGGF",
                     "red_mrg_gf_flat: could not merge geometry faces\n",
                     " the faces do not lie on one plane.\n", nullptr, ERR_NO_PARAM);
    return 0;
  }
  int gone = 0;
  if (merge_across(e, right, left, &gone) != 1)
    return 0;
  *del_face = gone ? left : nullptr;
  return 1;
}
