// A geometry face given a surface of its own: from given corners and net, or generated from
// its boundary edges. The face and its four level copies leave the descriptor they shared and
// take the new one; the (u, v) of their vertex uses are set anew on every level.

#include "Red/red_nmanif.h"

#include "Err/err_pckg.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_facefunc.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"
#include "Red/red_gensurf.h"
#include "Red/red_hedit_int.h"
#include "Red/red_inq.h"
#include "Red/red_int.h"
#include "Red/red_locate.h"
#include "Red/red_locate_scope.h"
#include "Red/red_nmanif_int.h"
#include "Red/red_split.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// The boundary of a homogeneous one-loop face in the order of its first face use: vertex i is
// the tail of use i, side i its edge. False for a face with holes or loose entities.
struct Boundary {
  std::vector<Vertex *> v;
  std::vector<Edge *> e;
};

bool
boundary_of(Face *f, Boundary *b)
{
  Vertex *loose = nullptr;
  int nl = 0;
  red_g_nlf(f, &nl);
  if (!f || nl != 1 || !red_i_homogface(f, &loose) || !f->ffu_ptr || !f->ffu_ptr->fulu_ptr)
    return false;
  Loopuse *lu = f->ffu_ptr->fulu_ptr;
  if (lu->downptr != EDGEUSE || !lu->dwn.lueu_ptr)
    return false;
  Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
  const long limit = red_walk_limit();
  long k = 0;
  do {
    b->v.push_back(eu->euvu_ptr->vuv_ptr);
    b->e.push_back(eu->eue_ptr);
    eu = eu->fwd.lueu_cw;
  } while (eu && eu != eu0 && ++k < limit);
  return b->v.size() >= 3;
}

// The first vertex's counterpart on the crack mate face.
Vertex *
counterpart_on(Vertex *v, Face *mate)
{
  if (sas_GetDSvt(v) == sMain) {
    Vertex *m = sas_GetMateVt(v);
    return m ? m : v;
  }
  if (sas_VtHasBranchMate(v)) {
    Vertex *b = sas_GetBranchVtOnFace(v, mate);
    return b ? b : v;
  }
  return v;
}

// What both operations do once the new surface and the boundary's map points are known.
int
apply_desc(Face *f_geo,
           Vertex *v_geofirst,
           Geo_type type,
           Tplgy_pts *vts,
           Intrp_pts *pts,
           const Boundary &b,
           Map_pnt *coords)
{
  const int n = static_cast<int>(b.v.size());
  red_setmodel(GEO_MODEL);
  int st = red_d_sdmarea(f_geo);
  if (st != 1)
    return st;
  for (Edge *e : b.e) {
    st = red_sqz_hge(e);
    if (st != 1)
      return st;
  }
  Face *fc[5] = {f_geo};
  Vertex *vc[5] = {v_geofirst};
  for (int lv = GEO; lv < MSH; lv++) {
    fc[lv + 1] = nm_child(lv, FACE, fc[lv]);
    vc[lv + 1] = nm_child(lv, VERTEX, vc[lv]);
    if (!fc[lv + 1] || !vc[lv + 1])
      return 0;
  }
  std::vector<Edge *> srg(b.e.size(), nullptr);
  for (std::size_t i = 0; i < b.e.size(); i++)
    srg[i] = nm_child(SDM, EDGE, nm_child(GEO, EDGE, b.e[i]));

  sas_face(SET_F_GEOTYPE, go_arg(f_geo->a_ptr), type, go_arg(pts), go_arg(vts));
  for (int lv = SDM; lv <= MSH; lv++)
    sas_face(CPY_F_GEOTYPE, go_arg(fc[lv]->a_ptr), go_arg(f_geo->a_ptr), 0, 0);
  const bool crack = sas_GetDSface(f_geo) == sMain;
  if (crack)
    sas_face(SET_CRK_SURF, go_arg(f_geo->a_ptr), 0, 0, 0);

  float box[4] = {0, 0, 0, 0};
  for (int lv = GEO; lv <= MSH; lv++) {
    red_setmodel(nm_model(lv));
    Face *f = fc[lv];
    if (!red_set_fparcoords(f, go_face_orient(f), vc[lv], n, coords))
      return 0;
    if (lv == GEO)
      red_chk_parbndbox(f, box);
    if (crack) {
      Face *mate = sas_GetMateFace(f);
      if (mate && mate->ffu_ptr && mate->ffu_ptr->fufu_mate_ptr) {
        const Orient o = mate->ffu_ptr->fufu_mate_ptr->orientation;
        if (!red_set_fparcoords(mate, o, counterpart_on(vc[lv], mate), n, coords))
          return 0;
      }
    }
    sas_face(SET_FACE_BOX, go_arg(f->a_ptr), go_arg(box), 0, 0);
    red_scope_box_set(f);
  }

  // Boundary edges whose least subdivision is above one segment are subdivided again.
  red_setmodel(SRG_MODEL);
  for (Edge *e : srg) {
    Egeomfunc *ops = rh_edge_ops(e);
    int n_seg = 1;
    if (ops && ops->minsubdv_func)
      ops->minsubdv_func(reinterpret_cast<Edge_attrib *>(e->a_ptr), &n_seg);
    if (n_seg > 1) {
      float ratio = 1.0f;
      st = red_sdv_ve(e, n_seg, &ratio, 1);
      if (st != 1)
        return st;
    }
  }
  return 1;
}

} // namespace

int
red_set_gfdesc(Face *f_geo, Vertex *v_geofirst, Geo_type geo_type, Tplgy_pts *vts, Intrp_pts *pts)
{
  red_setmodel(GEO_MODEL);
  Boundary b;
  if (!boundary_of(f_geo, &b) || !vts || vts->n_verts != static_cast<int>(b.v.size()))
    return 0;
  std::vector<Map_pnt> coords(b.v.size(), Map_pnt{});
  const int st = rh_corner_map_points(geo_type, vts, pts, coords.data());
  if (st != 1)
    return st;
  return apply_desc(f_geo, v_geofirst, geo_type, vts, pts, b, coords.data());
}

int
red_reset_gfdesc(Face *f_geo, Vertex **corners, int minsegs, int maxsegs)
{
  red_setmodel(GEO_MODEL);
  Boundary b;
  if (!boundary_of(f_geo, &b))
    return 0;
  const int n = static_cast<int>(b.v.size());
  const std::size_t nn = b.v.size();
  std::vector<GeoPoint> xyz(nn);
  for (std::size_t i = 0; i < nn; i++)
    xyz[i] = go_xyz(b.v[i]);
  std::vector<int> found_v(nn, 1), found_e(nn, 1);
  std::vector<Intrp_pts> sides(nn, Intrp_pts{0, 0, nullptr});
  int n_corn = 0;
  Geo_type type = FREE_GEOT;
  int st =
      red_get_intrfacetype(n, xyz.data(), b.e.data(), found_e.data(), sides.data(), &n_corn, &type);
  if (st != 1)
    return st;

  std::vector<int> pos;
  if (corners) {
    int first = 0;
    for (int i = 0; i < n; i++)
      if (b.v[static_cast<std::size_t>(i)] == corners[0])
        first = i;
    for (int k = 0; k < n && static_cast<int>(pos.size()) < n_corn; k++) {
      const int p = (first + k) % n;
      if (b.v[static_cast<std::size_t>(p)] == corners[pos.size()])
        pos.push_back(p);
    }
  } else {
    for (int i = 0; i < n; i++)
      pos.push_back(i);
  }
  if (static_cast<int>(pos.size()) != n_corn)
    return 0;

  // The boundary in loop order, for the map points of every boundary vertex.
  std::vector<float> loop_xyz;
  for (const GeoPoint &p : xyz)
    loop_xyz.insert(loop_xyz.end(), {p.x, p.y, p.z});
  Tplgy_pts loop_vts{n, loop_xyz.data()};
  Tplgy_pts vts{0, nullptr};
  Intrp_pts pts{0, 0, nullptr};
  bool built = false;
  switch (type) {
  case BSPL_FACE:
    st = red_gen_bsplintrface(n, b.v.data(), b.e.data(), found_v.data(), found_e.data(), pos.data(),
                              sides.data(), minsegs, maxsegs, &vts, &pts);
    built = true;
    break;
  case BZIE_FACE: {
    std::vector<Vertex *> cv;
    for (int p : pos)
      cv.push_back(b.v[static_cast<std::size_t>(p)]);
    st = red_gen_bzieintrface(b.v.data(), n, b.e.data(), n, found_v.data(), found_e.data(), 3,
                              cv.data(), sides.data(), &vts, &pts);
    built = true;
    break;
  }
  case PLAN_FACE:
    vts = loop_vts;
    st = 1;
    break;
  default:
    st = 0;
    break;
  }
  std::vector<Map_pnt> coords(nn, Map_pnt{});
  // A generated surface is walked from its first corner, which need not be the loop's first
  // vertex: its boundary points are matched in that order and the map points put back in loop
  // order.
  const std::size_t first = built && !pos.empty() ? static_cast<std::size_t>(pos[0]) : 0;
  std::vector<float> walk_xyz;
  for (std::size_t k = 0; k < nn; k++) {
    const GeoPoint &p = xyz[(first + k) % nn];
    walk_xyz.insert(walk_xyz.end(), {p.x, p.y, p.z});
  }
  Tplgy_pts walk_vts{n, walk_xyz.data()};
  std::vector<Map_pnt> walk(nn, Map_pnt{});
  if (st == 1)
    st = rh_corner_map_points(type, &walk_vts, &pts, walk.data());
  for (std::size_t k = 0; k < nn; k++)
    coords[(first + k) % nn] = walk[k];
  if (st == 1)
    st = apply_desc(f_geo, b.v[0], type, &vts, &pts, b, coords.data());
  if (built) {
    utl_free(vts.points);
    utl_free(pts.points);
  }
  return st;
}

int
red_spt_gfdesc(
    Vertex *v0_geo, Vertex *v1_geo, Geo_type e_type, Intrp_pts *edge_pts, int maxsegs, int minsegs)
{
  red_setmodel(GEO_MODEL);
  Face *f = nullptr;
  if (!v0_geo || !v1_geo || !red_chk_cmnface(v0_geo, v1_geo, &f) || !f) {
    err_direct_error(ERR_INFORMATION, "RED", "NOT_SPTF_CMNVTS",
                     "red_spt_gfdesc: the two vertices share no face; ", "the face is not split.",
                     nullptr, ERR_NO_PARAM);
    return 0;
  }
  // The two ends, each bound to its vertex, with tolerances of a twentieth of their distance.
  const GeoPoint p0 = go_xyz(v0_geo), p1 = go_xyz(v1_geo);
  const double dx = p1.x - p0.x, dy = p1.y - p0.y, dz = p1.z - p0.z;
  const float c_tol = static_cast<float>(0.05 * std::sqrt(dx * dx + dy * dy + dz * dz));
  float ratio[2] = {0.0f, 0.0f};
  Fgeomdesc_attr *d = rh_fdesc(f);
  if (d && d->geo_func && d->geo_func->maptol_func)
    d->geo_func->maptol_func(d, ratio);
  Map_pnt ends[2] = {};
  Vertex *vs[2] = {v0_geo, v1_geo};
  const GeoPoint ps[2] = {p0, p1};
  for (int i = 0; i < 2; i++) {
    Vertexuse *vu = nullptr;
    red_chk_vuonface(vs[i], f, &vu);
    const GeoSurfPar uv = go_uv(vu);
    Map_pnt &m = ends[i];
    m.face = f;
    m.f_type = GEO;
    m.c_tol = c_tol;
    m.x = ps[i].x;
    m.y = ps[i].y;
    m.z = ps[i].z;
    m.mu_tol = c_tol * ratio[0];
    m.mv_tol = c_tol * ratio[1];
    m.u = uv.u;
    m.v = uv.v;
    m.vt = vs[i];
  }
  Edge *e = nullptr;
  Face *nf = nullptr;
  if (red_a_ge(ends, &e, &nf) != 1 || !e)
    return 0;
  Face *f0 = nullptr, *f1 = nullptr;
  if (red_i_manife(e, &f0, &f1) != 1 || !f0 || !f1 || f0 == f1) {
    err_direct_error(ERR_INFORMATION, "RED", "FAIL_SPTF",
                     "red_spt_gfdesc: the new edge does not part the face in two; ",
                     "its geometry is not rebuilt.", nullptr, ERR_NO_PARAM);
    return 0;
  }
  // The edge's own geometry, shared by its subdomain and subregion copies.
  sas_edge(SET_E_GEOTYPE, go_arg(e->a_ptr), e_type, go_arg(edge_pts), 0);
  Edge *e_sdm = nm_child(GEO, EDGE, e);
  Edge *e_srg = e_sdm ? nm_child(SDM, EDGE, e_sdm) : nullptr;
  if (!e_sdm || !e_srg)
    return 0;
  sas_edge(CPY_E_GEOTYPE, go_arg(e_sdm->a_ptr), go_arg(e->a_ptr), 0, 0);
  sas_edge(CPY_E_GEOTYPE, go_arg(e_srg->a_ptr), go_arg(e_sdm->a_ptr), 0, 0);
  if (red_reset_gfdesc(f0, nullptr, minsegs, maxsegs) != 1)
    return 0;
  return red_reset_gfdesc(f1, nullptr, minsegs, maxsegs) == 1 ? 1 : 0;
}
