// The modeler's face geometry given anew: from a given corner list and net, generated from the
// face's boundary edges, or for both faces after an edge splits a face; on the one level of its
// kernel, the face's box stored for the face itself.

#include "Red/red_addgeo.h"

#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_facefunc.h"
#include "Red/red_gensurf.h"
#include "Red/red_geo_int.h"
#include "Red/red_inq.h"
#include "Red/red_int.h"
#include "Red/red_locate.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

int
corner_map_points(Geo_type type, Tplgy_pts *vts, Intrp_pts *pts, Map_pnt *coords)
{
  switch (type) {
  case PLAN_FACE:
    return red_vtxparvalplan(vts, pts, coords);
  case BSPL_FACE:
    return red_vtxparvalbspl(vts, pts, coords);
  case BZIE_FACE:
    return red_vtxparvalbzie(vts, pts, coords);
  default:
    return 0;
  }
}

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

// The first vertex's counterpart on the crack mate face: its mate when it lies on the main
// crack side, else itself.
Vertex *
counterpart_on(Vertex *v)
{
  if (v && v->a_ptr && sas_vertex(TST_MAIN_CRKSIDE, go_arg(v->a_ptr), 0, 0, 0)) {
    if (auto *m = reinterpret_cast<Vertex *>(sas_vertex(GET_CRK_MATE, go_arg(v->a_ptr), 0, 0, 0)))
      return m;
  }
  return v;
}

// What both operations do once the new surface and the boundary's map points are known.
int
apply_desc(Face *f,
           Vertex *v_first,
           Geo_type type,
           Tplgy_pts *vts,
           Intrp_pts *pts,
           const Boundary &b,
           Map_pnt *coords)
{
  const int n = static_cast<int>(b.v.size());
  sas_face(SET_F_GEOTYPE, go_arg(f->a_ptr), type, go_arg(pts), go_arg(vts));
  const bool crack = sas_face(TST_MAIN_CRKSIDE, go_arg(f->a_ptr), 0, 0, 0) != nullptr;
  if (crack)
    sas_face(SET_CRK_SURF, go_arg(f->a_ptr), 0, 0, 0);
  if (!red_set_fparcoords(f, go_face_orient(f), v_first, n, coords))
    return 0;
  if (crack) {
    auto *mate = reinterpret_cast<Face *>(sas_face(GET_CRK_MATE, go_arg(f->a_ptr), 0, 0, 0));
    if (mate && mate->ffu_ptr && mate->ffu_ptr->fufu_mate_ptr) {
      const Orient o = mate->ffu_ptr->fufu_mate_ptr->orientation;
      if (!red_set_fparcoords(mate, o, counterpart_on(v_first), n, coords))
        return 0;
    }
  }
  go_refresh_box(f);
  return 1;
}

} // namespace

int
red_set_gfdesc(Face *f_geo, Vertex *v_geofirst, Geo_type geo_type, Tplgy_pts *vts, Intrp_pts *pts)
{
  Boundary b;
  if (!boundary_of(f_geo, &b) || !vts || vts->n_verts != static_cast<int>(b.v.size()))
    return 0;
  std::vector<Map_pnt> coords(b.v.size(), Map_pnt{});
  const int st = corner_map_points(geo_type, vts, pts, coords.data());
  if (st != 1)
    return st;
  return apply_desc(f_geo, v_geofirst, geo_type, vts, pts, b, coords.data());
}

int
red_reset_gfdesc(Face *f_geo, Vertex **corners, int minsegs, int maxsegs)
{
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
    st = corner_map_points(type, &walk_vts, &pts, walk.data());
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
    Vertex *v0, Vertex *v1, Geo_type e_type, Intrp_pts *edge_pts, int maxsegs, int minsegs)
{
  Face *f = nullptr;
  if (!v0 || !v1 || !red_chk_cmnface(v0, v1, &f) || !f)
    return 0;
  // The two ends, with tolerances of a twentieth of their distance.
  const GeoPoint p0 = go_xyz(v0), p1 = go_xyz(v1);
  const double dx = p1.x - p0.x, dy = p1.y - p0.y, dz = p1.z - p0.z;
  const float c_tol = static_cast<float>(0.05 * std::sqrt(dx * dx + dy * dy + dz * dz));
  float ratio[2] = {0.0f, 0.0f};
  Fgeomdesc_attr *d = go_fdesc(f);
  if (d && sas_fops(d)->maptol_func)
    sas_fops(d)->maptol_func(d, ratio);
  Map_pnt ends[2] = {};
  Vertex *vs[2] = {v0, v1};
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
    m.vt = nullptr;
  }
  Edge *e = nullptr;
  if (red_a_ge(ends, &e) != 1 || !e)
    return 0;
  Face *f0 = nullptr, *f1 = nullptr;
  if (red_i_manife(e, &f0, &f1) != 1 || !f0 || !f1 || f0 == f1)
    return 0;
  rg_set_egeom(e, e_type, edge_pts);
  if (red_reset_gfdesc(f0, nullptr, minsegs, maxsegs) != 1)
    return 0;
  return red_reset_gfdesc(f1, nullptr, minsegs, maxsegs) == 1 ? 1 : 0;
}
