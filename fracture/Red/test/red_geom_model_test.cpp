// The geometry operations as the attribute layer installs them, on faces and edges of a model
// built with the make operators and given their descriptors through the geometry requests.

#include "Red/red_edgefunc.h"
#include "Red/red_euler.h"
#include "Red/red_facefunc.h"
#include "Red/red_gensurf.h"
#include "Red/red_inq.h"
#include "Red/test/red_geom_test_util.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_init.h"
#include "Utl/utl_mm.h"

#include <algorithm>

#include <cmath>

namespace {

// The sas_ calls take integers, so pointers go through this cast. The type pointed to is lost on
// the way, and the request code has to match it.
Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// Fixture that grows a real model in one region. first_vertex, next_vertex and close lay out an
// outline, make_face covers it, and set_geometry gives the face its surface. The order matters,
// because each step uses elements and attributes made by the one before it.
class RedGeomModel : public RedTest {
protected:
  void SetUp() override
  {
    RedTest::SetUp();
    // Comes before the first make operator, because the helpers use a new element's a_ptr as soon
    // as the operator returns.
    sas_init();
    ASSERT_EQ(red_m_mr(&m_, &r_), 1);
  }

  Vertex *first_vertex(GeoPoint p)
  {
    Shell *s = nullptr;
    Vertex *v = nullptr;
    EXPECT_EQ(red_m_sv(r_, &s, &v), 1);
    sas_vertex(SET_XYZ, a(v->a_ptr), a(&p), 0, 0);
    return v;
  }
  Vertex *next_vertex(Vertex *from, GeoPoint p, Edge **e)
  {
    Vertex *v = nullptr;
    EXPECT_EQ(red_m_ev(from, r_, e, &v), 1);
    // The new vertex gets its position before set_line, so both ends of the edge are placed when
    // its geometry is set.
    sas_vertex(SET_XYZ, a(v->a_ptr), a(&p), 0, 0);
    set_line(*e);
    return v;
  }
  Edge *close(Vertex *v1, Vertex *v2)
  {
    Edge *e = nullptr;
    EXPECT_EQ(red_m_e(v1, v2, r_, &e), 1);
    set_line(e);
    return e;
  }
  void set_line(Edge *e)
  {
    // The list carries no points: a line edge is described by its two end vertices.
    Intrp_pts none{1, 0, nullptr};
    sas_edge(SET_E_GEOTYPE, a(e->a_ptr), LINE_EDGE, a(&none), 0);
  }
  // A face over the edges; every use of its loop (both sides) gets its vertex's (u, v).
  Face *make_face(std::vector<Edge *> edges,
                  Face *next_to,
                  const std::vector<std::pair<Vertex *, GeoSurfPar>> &uv)
  {
    const int n = static_cast<int>(edges.size());
    std::vector<Face *> fl(static_cast<size_t>(n), nullptr);
    std::vector<Orient> fo(static_cast<size_t>(n), UNSPECIFIED),
        eo(static_cast<size_t>(n), UNSPECIFIED);
    // Just edge 0 can name a neighbouring face, so with next_to set the shared edge has to come
    // first in edges, as e[2] does for the second face of the merge test.
    if (next_to)
      fl[0] = next_to;
    Face *f = nullptr;
    Loop *l = nullptr;
    Region *nr = nullptr;
    Shell *ns = nullptr;
    EXPECT_EQ(
        red_m_f(n, edges.data(), fl.data(), fo.data(), eo.data(), UNSPECIFIED, &f, &l, &nr, &ns),
        1);
    sas_face(MAKE_GEO_FACE, a(f->a_ptr), 0, 0, 0);
    // The loop on each side of the face is walked once round. The parameters go to the vertex uses
    // and not to the vertex, so a vertex shared by two faces can have different ones in each.
    for (Faceuse *fu : {f->ffu_ptr, f->ffu_ptr->fufu_mate_ptr}) {
      Edgeuse *eu0 = fu->fulu_ptr->dwn.lueu_ptr, *eu = eu0;
      do {
        Vertexuse *vu = eu->euvu_ptr;
        if (!vu->a_ptr)
          vu->a_ptr = sas_vertexuse(INSTANCE, a(vu), 0, 0, 0);
        for (const auto &p : uv)
          if (p.first == vu->vuv_ptr)
            sas_vertexuse(SET_UV, a(vu->a_ptr), a(&p.second), 0, 0);
        eu = eu->fwd.lueu_cw;
      } while (eu != eu0);
    }
    return f;
  }
  static Face_attrib *fatt(Face *f)
  {
    return reinterpret_cast<Face_attrib *>(f->a_ptr);
  }
  static Edge_attrib *eatt(Edge *e)
  {
    return reinterpret_cast<Edge_attrib *>(e->a_ptr);
  }
  // Installs the descriptor first and then the parameter limits, given as lowest and highest u,
  // then lowest and highest v.
  static void set_geometry(Face *f, Geo_type type, Intrp_pts *ip, Tplgy_pts *tp, const float box[4])
  {
    sas_face(SET_F_GEOTYPE, a(f->a_ptr), type, a(ip), a(tp));
    sas_face(SET_FACE_BOX, a(f->a_ptr), a(box), 0, 0);
  }

  Model *m_ = nullptr;
  Region *r_ = nullptr;
};

// The unit square face, vertices clockwise from +z; its plane runs u along x and v along y.
TEST_F(RedGeomModel, PlaneFaceAndLineEdgesThroughTheTables)
{
  Edge *e[4];
  Vertex *v0 = first_vertex({0, 0, 0});
  Vertex *v1 = next_vertex(v0, {0, 1, 0}, &e[0]);
  Vertex *v2 = next_vertex(v1, {1, 1, 0}, &e[1]);
  Vertex *v3 = next_vertex(v2, {1, 0, 0}, &e[2]);
  e[3] = close(v3, v0);
  Face *f = make_face({e[0], e[1], e[2], e[3]}, nullptr,
                      {{v0, {0, 0}}, {v1, {0, 1}}, {v2, {1, 1}}, {v3, {1, 0}}});
  std::vector<GeoPoint> corners = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  Tplgy_pts tp{4, reinterpret_cast<float *>(corners.data())};
  // A plane is built from the corner list alone, so the point list stays empty.
  Intrp_pts ip{0, 0, nullptr};
  const float box[4] = {0, 1, 0, 1};
  set_geometry(f, PLAN_FACE, &ip, &tp, box);
  Fgeomdesc_attr *d = fatt(f)->geo_ptr;
  ASSERT_NE(d, nullptr);
  Fgeomfunc *ops = d->geo_func;
  ASSERT_EQ(ops, &planeface_func);

  float ratio[2];
  ops->maptol_func(d, ratio);
  EXPECT_EQ(ratio[0], 1.0f);
  float bb[6];
  ASSERT_EQ(ops->bndbox_func(fatt(f), bb), 1);
  EXPECT_EQ(bb[1], 1.0f);
  const GeoLine up{{0.5f, 0.5f, 0}, {0, 0, 1}};
  EXPECT_EQ(ops->intsctline_func(fatt(f), &up), 1);
  Map_pnt mp{};
  mp.u = 0.25f;
  mp.v = 0.5f;
  GeoPoint n;
  ASSERT_EQ(ops->eval_func(d, &mp, 1, &n), 1);
  EXPECT_PT_NEAR((GeoPoint{mp.x, mp.y, mp.z}), (GeoPoint{0.25f, 0.5f, 0}), 1e-6);
  GeoPoint fn;
  ASSERT_EQ(ops->facenorm_func(fatt(f), &fn), 1);
  EXPECT_PT_NEAR(fn, (GeoPoint{0, 0, 1}), 1e-6);
  mp.c_tol = 0.01f;
  // x and y are still those of the evaluation above. The point is lifted 0.005 off the plane,
  // within the tolerance of 0.01.
  mp.z = 0.005f;
  EXPECT_EQ(ops->proxmty_func(d, &mp), 1);
  float t;
  Map_pnt hit{};
  EXPECT_EQ(ops->hit_func(d, &up, &t, &hit), 1);
  Map_pnt ends[2] = {mp, mp};
  ends[1].x = 1;
  Geo_type type;
  Intrp_pts pts{};
  ASSERT_EQ(ops->edgedesc_func(d, ends, &type, &pts), 1);
  EXPECT_EQ(type, LINE_EDGE);
  free_list(&pts);
  EXPECT_EQ(ops->intsctplan_func(fatt(f), nullptr, nullptr), 0);
  EXPECT_EQ(ops->split_func(fatt(f), nullptr, nullptr, nullptr, nullptr, nullptr), 0);

  // Point in face through the edge uses of the real loop: inside, on a vertex, near an edge.
  Edgeuse *eu0 = f->ffu_ptr->fulu_ptr->dwn.lueu_ptr;
  // Adds up the crossings over the edge uses of the loop; an odd sum means inside. (0.5, 0.5)
  // gives 1, (1.5, 0.5) gives 0, and the corner (0, 0) counts as inside.
  auto parity = [&](float u, float v) {
    Map_pnt p{};
    p.u = u;
    p.v = v;
    int c = 0;
    Edgeuse *eu = eu0;
    do {
      c += red_eu_intrct(eu, &p);
      eu = eu->fwd.lueu_cw;
    } while (eu != eu0);
    return c % 2;
  };
  EXPECT_EQ(parity(0.5f, 0.5f), 1);
  EXPECT_EQ(parity(1.5f, 0.5f), 0);
  EXPECT_EQ(parity(0.0f, 0.0f), 1);
  Map_pnt near_edge{};
  // The point is 0.004 outside the side u = 1 and 0.5 away from the sides v = 0 and v = 1, so one
  // edge use is near it.
  near_edge.u = 1.004f;
  near_edge.v = 0.5f;
  near_edge.mu_tol = near_edge.mv_tol = 0.01f;
  int near_count = 0;
  Edgeuse *eu = eu0;
  do {
    // Each edge use gets a fresh copy, because a hit moves p onto the edge, here from 1.004 to 1.
    Map_pnt p = near_edge;
    if (red_eu_proxmty(eu, &p)) {
      ++near_count;
      EXPECT_FLOAT_EQ(p.u, 1.0f);
    }
    eu = eu->fwd.lueu_cw;
  } while (eu != eu0);
  EXPECT_EQ(near_count, 1);

  // Line edges through their table.
  Egeomfunc *eops = eatt(e[0])->geo_ptr->geo_func;
  ASSERT_EQ(eops, &lineedge_func);
  EXPECT_FLOAT_EQ(eops->len_func(eatt(e[0])), 1.0f);
  GeoPoint sub[3];
  // Four parts with the flag at 0 give three interior points, the first at a quarter. The spline
  // test passes 1, and there the start point comes first, so the middle is sub[1].
  ASSERT_EQ(eops->subdvd_func(eatt(e[0]), 4, 0, 1.0f, sub), 1);
  EXPECT_PT_NEAR(sub[0], (GeoPoint{0, 0.25f, 0}), 1e-6);
  Intrp_pts org{}, nw{};
  ASSERT_EQ(eops->split_func(eatt(e[0]), 0.5f, &org, &nw), 1);
  EXPECT_PT_NEAR(list_pt(nw, 1), (GeoPoint{0, 0.5f, 0}), 1e-6);
  free_list(&org);
  free_list(&nw);
  Intrp_pts sq{};
  ASSERT_EQ(eops->squeeze_func(eatt(e[1]), eatt(e[0]), &sq), 1);
  EXPECT_PT_NEAR(list_pt(sq, 1), (GeoPoint{1, 1, 0}), 0);
  free_list(&sq);

  // The reversal flips the plane.
  ASSERT_EQ(ops->reverse_func(d), 1);
  ASSERT_EQ(ops->facenorm_func(fatt(f), &fn), 1);
  EXPECT_PT_NEAR(fn, (GeoPoint{0, 0, -1}), 1e-6);
}

TEST_F(RedGeomModel, SplineDescriptorsGetScaledKnotsAndAnswerThroughTheTables)
{
  Edge *e[4];
  Vertex *v0 = first_vertex({0, 0, 0});
  Vertex *v1 = next_vertex(v0, {0, 2, 0}, &e[0]);
  Vertex *v2 = next_vertex(v1, {4, 2, 0}, &e[1]);
  Vertex *v3 = next_vertex(v2, {4, 0, 0}, &e[2]);
  e[3] = close(v3, v0);
  // A gently curved 4 × 2 grid, z = x·y / 20.
  std::vector<GeoPoint> grid;
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 4; ++i)
      grid.push_back({float(i), float(j), i * j / 20.0f});
  Intrp_pts ip{4, 2, reinterpret_cast<float *>(grid.data())};
  // The descriptor scales its knots by the same steps, so the corner parameters and the face
  // limits are given in them: grid point (4, 2) is at (4 · step.u, 2 · step.v).
  GeoSurfPar step;
  red_gen_bsplstepsize(nullptr, &ip, &step);
  Face *f = make_face(
      {e[0], e[1], e[2], e[3]}, nullptr,
      {{v0, {0, 0}}, {v1, {0, 2 * step.v}}, {v2, {4 * step.u, 2 * step.v}}, {v3, {4 * step.u, 0}}});
  // A grid row has 5 points, so 0, 10, 14 and 4 are the grid corners in the order of v0 to v3.
  std::vector<GeoPoint> corners = {grid[0], grid[10], grid[14], grid[4]};
  Tplgy_pts tp{4, reinterpret_cast<float *>(corners.data())};
  const float box[4] = {0, 4 * step.u, 0, 2 * step.v};
  set_geometry(f, BSPL_FACE, &ip, &tp, box);
  Fgeomdesc_attr *d = fatt(f)->geo_ptr;
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->geo_func, &bsplineface_func);
  Spl_qua *qua = reinterpret_cast<Spl_qua *>(d->data);
  EXPECT_FLOAT_EQ(qua->step_size_u, step.u);
  EXPECT_FLOAT_EQ(qua->step_size_v, step.v);
  EXPECT_NEAR(qua->u[qua->n], 4 * step.u, 1e-5);
  EXPECT_NEAR(qua->v[qua->m], 2 * step.v, 1e-5);

  // The corners' parameters from the construction data match the surface.
  Map_pnt cm[4] = {};
  ASSERT_EQ(red_vtxparvalbspl(&tp, &ip, cm), 1);
  for (int k = 0; k < 4; ++k) {
    Map_pnt ev = cm[k];
    ASSERT_EQ(d->geo_func->eval_func(d, &ev, 0, nullptr), 1);
    EXPECT_PT_NEAR((GeoPoint{ev.x, ev.y, ev.z}), corners[static_cast<size_t>(k)], 1e-4);
  }
  // Proximity snaps a nearby point onto the patch at the grid's parameters.
  Map_pnt mp{};
  mp.c_tol = 0.01f;
  mp.x = 2;
  mp.y = 1;
  // The surface has z = 2 · 1 / 20 = 0.1 at this place, so the point is 0.005 above it and inside
  // the tolerance.
  mp.z = 0.1f + 0.005f;
  ASSERT_EQ(d->geo_func->proxmty_func(d, &mp), 1);
  EXPECT_NEAR(mp.z, 0.1f, 1e-3);
  EXPECT_NEAR(mp.u, 2 * step.u, 1e-3);
  float bb[6];
  ASSERT_EQ(d->geo_func->bndbox_func(fatt(f), bb), 1);
  // The highest point is the corner x = 4, y = 2, with z = 8 / 20 = 0.4.
  EXPECT_NEAR(bb[5], 0.4f, 1e-4);
  const GeoLine down{{1, 1, 2}, {0, 0, -1}};
  EXPECT_EQ(d->geo_func->intsctline_func(fatt(f), &down), 0);
  const GeoLine from_above{{1, 1, 2}, {0, 0, 1}};
  EXPECT_EQ(d->geo_func->intsctline_func(fatt(f), &from_above), 1);

  // A B-spline edge made from the face's new-edge geometry and through its table.
  Map_pnt ends[2] = {};
  // The ends span the patch at y = 1, where z = x / 20, so the new edge runs from about (0, 1, 0)
  // to (4, 1, 0.2).
  ends[0].u = 0;
  ends[0].v = step.v;
  ends[1].u = 4 * step.u;
  ends[1].v = step.v;
  Geo_type type;
  Intrp_pts epts{};
  ASSERT_EQ(d->geo_func->edgedesc_func(d, ends, &type, &epts), 1);
  EXPECT_EQ(type, BSPL_EDGE);
  Edge *se = nullptr;
  Vertex *a0 = first_vertex(list_pt(epts, 0));
  Vertex *a1 = next_vertex(a0, list_pt(epts, epts.n), &se);
  (void)a1;
  // next_vertex has already made this a line edge; the request replaces that with the spline
  // through epts.
  sas_edge(SET_E_GEOTYPE, a(se->a_ptr), BSPL_EDGE, a(&epts), 0);
  Egeomfunc *eops = eatt(se)->geo_ptr->geo_func;
  ASSERT_EQ(eops, &bsplineedge_func);
  EXPECT_NEAR(eops->len_func(eatt(se)), 4.0f, 0.05f);
  GeoPoint sub[5];
  ASSERT_EQ(eops->subdvd_func(eatt(se), 2, 1, 1.0f, sub), 1);
  EXPECT_NEAR(sub[1].x, 2.0f, 1e-3);
  EXPECT_NEAR(sub[1].z, 0.1f, 1e-3);
  int n_seg;
  eops->minsubdv_func(eatt(se), &n_seg);
  EXPECT_GE(n_seg, 1);
  float tol = 0.01f, ratio;
  // q lies on the curve at x = 3 of 4, so the ratio along the edge is near 0.75.
  GeoPoint q{3, 1, 0.15f}, tang;
  ASSERT_EQ(eops->proxmty_func(&tol, eatt(se), &q, &ratio, &tang), 1);
  EXPECT_NEAR(ratio, 0.75f, 2e-3);
  free_list(&epts);
}

TEST_F(RedGeomModel, BezierDescriptorThroughItsTable)
{
  Edge *e[3];
  Vertex *v0 = first_vertex({0, 0, 0});
  Vertex *v1 = next_vertex(v0, {0, 1, 0}, &e[0]);
  Vertex *v2 = next_vertex(v1, {1, 0, 0}, &e[1]);
  e[2] = close(v2, v0);
  Face *f = make_face({e[0], e[1], e[2]}, nullptr, {{v0, {0, 0}}, {v1, {0, 1}}, {v2, {1, 0}}});
  // Rows of 4, 3, 2 and 1 points with x = r / 3 and y = k / 3. The corners are therefore points 0,
  // 3 and 9, and point 5, with r = 1 and k = 1, is the interior one.
  std::vector<GeoPoint> ten;
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4 - r; ++k)
      ten.push_back({r / 3.0f, k / 3.0f, 0.1f * (r / 3.0f) * (k / 3.0f)});
  Intrp_pts ip{10, 0, reinterpret_cast<float *>(ten.data())};
  std::vector<GeoPoint> corners = {ten[0], ten[3], ten[9]};
  Tplgy_pts tp{3, reinterpret_cast<float *>(corners.data())};
  const float box[4] = {0, 1, 0, 1};
  set_geometry(f, BZIE_FACE, &ip, &tp, box);
  Fgeomdesc_attr *d = fatt(f)->geo_ptr;
  ASSERT_EQ(d->geo_func, &bezierface_func);
  Map_pnt mp{};
  mp.u = 1 / 3.0f;
  mp.v = 1 / 3.0f;
  ASSERT_EQ(d->geo_func->eval_func(d, &mp, 0, nullptr), 1);
  EXPECT_PT_NEAR((GeoPoint{mp.x, mp.y, mp.z}), ten[5], 1e-5);
  mp.c_tol = 0.01f;
  // 0.012 is more than the tolerance of 0.01 but less than 1.5 times it. Such a point is answered
  // with 2, and c_tol comes back raised to 0.015.
  mp.z += 0.012f;
  EXPECT_EQ(d->geo_func->proxmty_func(d, &mp), 2);
  EXPECT_NEAR(mp.c_tol, 0.015f, 1e-7);
  GeoPoint cp;
  red_constrpntbzie(&tp, &ip, &cp);
  EXPECT_PT_NEAR(cp, ten[5], 0);
  EXPECT_EQ(d->geo_func->squeeze_func(fatt(f), fatt(f), e[0], nullptr, nullptr, nullptr), 0);
}

TEST_F(RedGeomModel, MergeOfTwoFourSidedPatchesAcrossTheirCommonEdge)
{
  // Two unit squares side by side on the sloped plane z = 0.1·x, sharing the edge x = 1; the
  // straight boundary edges lie on the patches.
  auto z = [](float x) { return 0.1f * x; };
  Edge *e[7];
  Vertex *v0 = first_vertex({0, 0, z(0)});
  Vertex *v1 = next_vertex(v0, {0, 1, z(0)}, &e[0]);
  Vertex *v2 = next_vertex(v1, {1, 1, z(1)}, &e[1]);
  Vertex *v3 = next_vertex(v2, {1, 0, z(1)}, &e[2]);
  e[3] = close(v3, v0);
  Vertex *v4 = next_vertex(v2, {2, 1, z(2)}, &e[4]);
  Vertex *v5 = next_vertex(v4, {2, 0, z(2)}, &e[5]);
  e[6] = close(v5, v3);
  Face *f1 = make_face({e[0], e[1], e[2], e[3]}, nullptr,
                       {{v0, {0, 0}}, {v1, {0, 1}}, {v2, {1, 1}}, {v3, {1, 0}}});
  Face *f2 = make_face({e[2], e[4], e[5], e[6]}, f1,
                       {{v3, {0, 0}}, {v2, {0, 1}}, {v4, {1, 1}}, {v5, {1, 0}}});
  Face *fa = nullptr, *fb = nullptr;
  ASSERT_EQ(red_i_manife(e[2], &fa, &fb), 1);
  auto patch = [&](Face *f, float x0) {
    std::vector<GeoPoint> grid;
    for (int j = 0; j <= 2; ++j)
      for (int i = 0; i <= 2; ++i) {
        const float x = x0 + 0.5f * i;
        grid.push_back({x, 0.5f * j, z(x)});
      }
    Intrp_pts ip{2, 2, reinterpret_cast<float *>(grid.data())};
    std::vector<GeoPoint> c = {grid[0], grid[6], grid[8], grid[2]};
    Tplgy_pts tp{4, reinterpret_cast<float *>(c.data())};
    const float box[4] = {0, 2, 0, 2};
    set_geometry(f, BSPL_FACE, &ip, &tp, box);
  };
  patch(f1, 0);
  patch(f2, 1);
  Vertex *first = nullptr;
  Tplgy_pts vts{};
  Intrp_pts pts{};
  ASSERT_EQ(fatt(f1)->geo_ptr->geo_func->squeeze_func(fatt(f1), fatt(f2), e[2], &first, &vts, &pts),
            1);
  // Without e[2] the outline of the two squares still passes v2 and v3, which lie in the middle of
  // its long sides, so six vertices remain.
  EXPECT_EQ(vts.n_verts, 6);
  const std::vector<Vertex *> far_corners = {v0, v1, v4, v5};
  // The merge may start at any of the four far corners, which leaves open how the grid is turned.
  // The corner checks below therefore accept x of 0 or 2 and y of 0 or 1 and not one fixed place.
  EXPECT_NE(std::find(far_corners.begin(), far_corners.end(), first), far_corners.end());
  // The grid's four corners are the far corners; every grid point lies on the old surface.
  const int w = pts.n + 1;
  const GeoPoint g00 = list_pt(pts, 0), gnm = list_pt(pts, w * pts.m + pts.n);
  const GeoPoint gn0 = list_pt(pts, pts.n), g0m = list_pt(pts, w * pts.m);
  for (const GeoPoint &c : {g00, gnm, gn0, g0m}) {
    EXPECT_TRUE(std::fabs(c.x) < 1e-4f || std::fabs(c.x - 2) < 1e-4f) << c.x;
    EXPECT_TRUE(std::fabs(c.y) < 1e-4f || std::fabs(c.y - 1) < 1e-4f) << c.y;
  }
  for (int k = 0; k < (pts.n + 1) * (pts.m + 1); ++k) {
    const GeoPoint p = list_pt(pts, k);
    EXPECT_NEAR(p.z, z(p.x), 2e-3) << k;
  }
  // vts.points keeps its old address after this, so the null check at the end shows that the
  // refused call clears the list itself.
  utl_free(vts.points);
  free_list(&pts);

  // Faces on one shared surface are refused, with both lists left empty.
  sas_face(CPY_F_GEOTYPE, a(f2->a_ptr), a(f1->a_ptr), 0, 0);
  EXPECT_EQ(red_squeezebspl(fatt(f1), fatt(f2), e[2], &first, &vts, &pts), 0);
  EXPECT_EQ(vts.points, nullptr);
  EXPECT_EQ(pts.points, nullptr);
}

} // namespace
