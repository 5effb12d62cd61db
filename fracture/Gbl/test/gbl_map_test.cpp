// Picking and closest-point mapping on the fixture models: pick lines through a model point P
// built as p0 = P + k d and p1 = P - k d, pick boxes, and keyed points.

#include "Gbl/gbl_map.h"

#include "Gbl/gbl_chk.h"
#include "Gbl/test/gbl_chk_fixture.h"
#include "Red/test/red_check.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class GblMap : public GblModel {};

// The pick line through P along d (towards the viewer), P at its middle, tolerance tol at
// both ends.
Pick_pnt
pick(GeoPoint p, GeoPoint d, float k, float tol)
{
  const float n = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  d = {d.x / n, d.y / n, d.z / n};
  return Pick_pnt{{p.x + k * d.x, p.y + k * d.y, p.z + k * d.z},
                  {p.x - k * d.x, p.y - k * d.y, p.z - k * d.z},
                  tol,
                  tol};
}

// The pick line from a0 straight down the z axis so that the plane z = zhit is met at line
// parameter t.
Pick_pnt
down_to(float x, float y, float zhit, float t)
{
  return Pick_pnt{{x, y, zhit + t}, {x, y, zhit + t - 1.0f}, 0.01f, 0.01f};
}

Pick_box
box_of(float x0, float x1, float y0, float y1)
{
  return Pick_box{{x0, y0, 2},  {x1, y0, 2},  {x1, y1, 2},  {x0, y1, 2},
                  {x0, y0, -1}, {x1, y0, -1}, {x1, y1, -1}, {x0, y1, -1}};
}

} // namespace

TEST_F(GblMap, VertexPicksTakeTheNearerVertexAndTestACube)
{
  build_box();
  const float tol = 0.01f;
  const float off = 1.5f * tol / std::sqrt(3.0f); // 1.5 tol from the line, under tol per axis
  struct Case {
    const char *what;
    Pick_pnt line;
    int hit;
    GeoPoint want;
  } cases[] = {
      {"two vertices on the line", pick({0, 0, 0.5f}, {0, 0, 1}, 2, tol), 1, {0, 0, 1}},
      {"seen from below", pick({0, 0, 0.5f}, {0, 0, -1}, 2, tol), 1, {0, 0, 0}},
      {"1.01 tol off along one axis", pick({1 + 1.01f * tol, 1, 0.5f}, {0, 0, 1}, 2, tol), 0, {}},
      {"1.5 tol off along a diagonal",
       pick({1 + off, 1 + off, 1 + off}, {1, -1, 0}, 1, tol),
       1,
       {1, 1, 1}},
  };
  for (const Case &c : cases) {
    clear_messages();
    VtxPnt v{};
    Pick_pnt line = c.line;
    EXPECT_EQ(gbl_hit_vertex(GEO, &line, &v), c.hit) << c.what;
    if (c.hit) {
      EXPECT_EQ(v.vertex, geo_vertex_at(c.want.x, c.want.y, c.want.z)) << c.what;
      EXPECT_EQ(v.v_type, GEO);
      EXPECT_FLOAT_EQ(v.z, c.want.z) << c.what;
    } else {
      EXPECT_TRUE(said("NO_VERTEX_HIT")) << c.what << "\n" << messages();
    }
  }
}

TEST_F(GblMap, HitsJustBehindTheFarEndCountExceptForOneGivenFace)
{
  build_box();
  Face *top = geo_face_at(0.5f, 0.5f, 1);
  struct Case {
    float t;
    int hit;
  } cases[] = {{0.5f, 1}, {1.02f, 1}, {1.06f, 0}};
  for (const Case &c : cases) {
    Pick_pnt line = down_to(0.5f, 0.5f, 1, c.t);
    Map_pnt *pts = nullptr;
    int n = -1;
    EXPECT_EQ(gbl_hit_face(GEO, &line, &pts, &n), c.hit) << c.t;
    if (c.hit) {
      ASSERT_EQ(n, 1) << c.t;
      EXPECT_EQ(pts[0].face, top);
      EXPECT_NEAR(pts[0].z, 1.0f, 1e-5);
      EXPECT_NEAR(pts[0].c_tol, 0.01f, 1e-6);
    } else {
      EXPECT_EQ(pts, nullptr);
      EXPECT_EQ(n, 0);
    }
    if (pts)
      utl_free(pts);

    Map_pnt one{};
    one.face = top;
    EXPECT_EQ(gbl_i_hit_face(GEO, &line, &one), c.t < 1.0f ? 1 : 0) << c.t;

    // The edge y = 0 of the top face and its vertex at x = 0, met at the same depth.
    Pick_pnt eline = down_to(0.5f, 0, 1, c.t);
    EdgPnt ep{};
    EXPECT_EQ(gbl_hit_edge(GEO, &eline, &ep), c.hit) << c.t;
    if (c.hit) {
      EXPECT_EQ(ep.edge, geo_edge_at(0.5f, 0, 1));
      EXPECT_NEAR(ep.x, 0.5f, 1e-4);
    }
    Pick_pnt vline = down_to(0, 0, 1, c.t);
    VtxPnt vp{};
    EXPECT_EQ(gbl_hit_vertex(GEO, &vline, &vp), c.hit) << c.t;
  }
  EXPECT_TRUE(said("NO_FACE_HIT"));
  EXPECT_TRUE(said("NO_EDGE_HIT"));
}

TEST_F(GblMap, CoincidentCrackFacesGiveTheMainSideOnly)
{
  build_cracked_box();
  // From inside the upper box down through the crack at z = 0.5.
  Pick_pnt line = down_to(0.5f, 0.5f, 0.5f, 0.25f);
  // The nearest crack surface under the line: none until the surface is marked one.
  Map_pnt crk{};
  EXPECT_EQ(gbl_hit_crk_face(&line, &crk), 0);
  sas_face(SET_CRK_SURF, reinterpret_cast<Sas_arg>(crack_main->a_ptr), 0, 0, 0);
  ASSERT_EQ(gbl_hit_crk_face(&line, &crk), 1);
  EXPECT_EQ(crk.face, crack_main);
  EXPECT_EQ(crk.f_type, GEO);
  EXPECT_NEAR(crk.z, 0.5f, 1e-5);
  for (int swap = 0; swap < 2; swap++) {
    Map_pnt *pts = nullptr;
    int n = 0;
    ASSERT_EQ(gbl_hit_face(GEO, &line, &pts, &n), 1);
    ASSERT_EQ(n, 1) << "swap " << swap;
    EXPECT_EQ(pts[0].face, swap ? crack_other : crack_main);
    utl_free(pts);
    // The copy is found as soon as it is the main side.
    sas_SetDSface(crack_main, sOther);
    sas_SetDSface(crack_other, sMain);
  }
  EXPECT_EQ(red_check_report(), "");
}

TEST_F(GblMap, TheSharedFaceOfTwoRegionsIsOneEntry)
{
  build_two_boxes();
  Pick_pnt line = down_to(0.5f, 0.5f, 0.5f, 0.25f);
  Map_pnt *pts = nullptr;
  int n = 0;
  ASSERT_EQ(gbl_hit_face(GEO, &line, &pts, &n), 1);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(pts[0].face, faces[10]);
  EXPECT_NEAR(pts[0].z, 0.5f, 1e-5);
  utl_free(pts);
}

TEST_F(GblMap, BoxesTakeOnlyWhatLiesWhollyInside)
{
  build_box();
  Map_pnt *fp = nullptr;
  EdgPnt *ep = nullptr;
  int n = -1;
  // Around the corner x = y = 0: a part of three faces, and the one edge along z.
  Pick_box part = box_of(-0.5f, 0.5f, -0.5f, 0.5f);
  EXPECT_EQ(gbl_bound_face(GEO, &part, &fp, &n), 0);
  EXPECT_EQ(fp, nullptr);
  EXPECT_EQ(n, 0);
  ASSERT_EQ(gbl_bound_edge(GEO, &part, &ep, &n), 1);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(ep[0].edge, geo_edge_at(0, 0, 0.5f));
  utl_free(ep);
  // Vertices exactly on the right and top planes still count.
  Pick_box all = box_of(-0.5f, 1, -0.5f, 1);
  ASSERT_EQ(gbl_bound_face(GEO, &all, &fp, &n), 1);
  EXPECT_EQ(n, 6);
  EXPECT_EQ(fp[0].c_tol, 0.0f);
  utl_free(fp);
  ASSERT_EQ(gbl_bound_edge(GEO, &all, &ep, &n), 1);
  EXPECT_EQ(n, 12);
  utl_free(ep);
}

TEST_F(GblMap, LevelsOutsideTheHierarchyAreRefused)
{
  build_box();
  const Hchy_level bad = static_cast<Hchy_level>(5);
  Pick_pnt line = down_to(0.5f, 0.5f, 1, 0.5f);
  Pick_box box = box_of(-1, 2, -1, 2);
  GeoPoint p{0.5f, 0.5f, 1};
  float tol = 0.01f;
  Map_pnt *mp = nullptr, m{};
  EdgPnt *ep = nullptr, e{};
  VtxPnt v{};
  int n = 0;
  const std::vector<std::pair<const char *, std::function<int()>>> calls = {
      {"hit_face", [&] { return gbl_hit_face(bad, &line, &mp, &n); }},
      {"hit_edge", [&] { return gbl_hit_edge(bad, &line, &e); }},
      {"hit_vertex", [&] { return gbl_hit_vertex(bad, &line, &v); }},
      {"bound_face", [&] { return gbl_bound_face(bad, &box, &mp, &n); }},
      {"bound_edge", [&] { return gbl_bound_edge(bad, &box, &ep, &n); }},
      {"clstpt_face", [&] { return gbl_clstpt_face(bad, &tol, &p, &m, 1); }},
      {"clstpt_edge", [&] { return gbl_clstpt_edge(bad, &tol, &p, &e, 1); }},
      {"i_clstpt_edge", [&] { return gbl_i_clstpt_edge(bad, &tol, nullptr, &p, &e, 1); }},
      {"clstpt_any_edge", [&] { return gbl_clstpt_any_edge(bad, &p, &e); }},
  };
  for (const auto &[what, call] : calls) {
    clear_messages();
    EXPECT_EQ(call(), 0) << what;
    EXPECT_TRUE(said("WRONG_MODEL")) << what << "\n" << messages();
    EXPECT_FALSE(said("NOT_CLOSE")) << what;
  }
}

TEST_F(GblMap, KeyedPointsFindTheFaceEdgeAndVertexNearThem)
{
  build_box();
  float tol = 0.01f;
  GeoPoint near_edge{0.5f, 0.004f, -0.003f};
  EdgPnt e{};
  ASSERT_EQ(gbl_clstpt_edge(GEO, &tol, &near_edge, &e, 1), 1);
  EXPECT_EQ(e.edge, geo_edge_at(0.5f, 0, 0));
  EXPECT_NEAR(e.y, 0.0f, 1e-5);
  EXPECT_NEAR(e.z, 0.0f, 1e-5);
  EXPECT_TRUE(std::fabs(e.ratio - 0.5f) < 1e-4);

  GeoPoint off{0.5f, 0.05f, 0.02f};
  ASSERT_EQ(gbl_clstpt_any_edge(GEO, &off, &e), 1);
  EXPECT_EQ(e.edge, geo_edge_at(0.5f, 0, 0));
  EXPECT_EQ(gbl_clstpt_edge(GEO, &tol, &off, &e, 1), 0);
  EXPECT_TRUE(said("NOT_CLOSE_TO_EDGE"));

  GeoPoint corner{1.005f, 0.995f, 1.0f};
  VtxPnt v{};
  ASSERT_EQ(gbl_clstpt_vertex(GEO, &tol, &corner, &v, 1), 1);
  EXPECT_EQ(v.vertex, geo_vertex_at(1, 1, 1));
  EXPECT_FLOAT_EQ(v.x, 1.0f);
  GeoPoint inside{0.5f, 0.5f, 0.5f};
  EXPECT_EQ(gbl_clstpt_vertex(GEO, &tol, &inside, &v, 0), 0);
  EXPECT_EQ(v.vertex, nullptr);
  EXPECT_FALSE(said("NOT_CLOSE_TO_VERT"));

  GeoPoint on_top{0.3f, 0.6f, 1.004f};
  Map_pnt m{};
  ASSERT_EQ(gbl_clstpt_face(GEO, &tol, &on_top, &m, 1), 1);
  EXPECT_EQ(m.face, geo_face_at(0.5f, 0.5f, 1));
  EXPECT_NEAR(m.z, 1.0f, 1e-5);
  EXPECT_FLOAT_EQ(m.c_tol, tol);
  EXPECT_GT(m.mu_tol, 0.0f);
  ASSERT_EQ(gbl_i_clstpt_face(GEO, &tol, geo_face_at(0.5f, 0.5f, 1), &on_top, &m, 1), 1);
  EXPECT_EQ(gbl_i_clstpt_face(GEO, &tol, geo_face_at(0.5f, 0.5f, 0), &on_top, &m, 1), 0);
  EXPECT_TRUE(said("NOT_CLOSE_TO_FACE"));
}

TEST_F(GblMap, AllFacesNearAPointRespectTheCapacity)
{
  build_box();
  float tol = 0.01f;
  struct Case {
    GeoPoint p;
    int cap;
    int ok;
    int n;
  } cases[] = {{{0.5f, 0.5f, 1}, 10, 1, 1},
               {{0.5f, 0, 1}, 10, 1, 2},
               {{0, 0, 1}, 10, 1, 3},
               {{0, 0, 1}, 2, 0, 2},
               {{0.5f, 0.5f, 0.5f}, 10, 1, 0}};
  for (const Case &c : cases) {
    Face *list[10] = {};
    int n = c.cap;
    GeoPoint p = c.p;
    EXPECT_EQ(gbl_clstpt_allgeofaces(&tol, &p, list, &n), c.ok);
    EXPECT_EQ(n, c.n);
    for (int i = 0; i < n; i++)
      for (int j = 0; j < i; j++)
        EXPECT_NE(list[i], list[j]);
  }
  GeoPoint a{0.5f, 0, 0}, b{0, 0.5f, 0}, c{0.5f, 0.5f, 1};
  Face *f = nullptr;
  ASSERT_EQ(gbl_search_single_geoface(&tol, &a, &b, &f), 1);
  EXPECT_EQ(f, geo_face_at(0.5f, 0.5f, 0));
  EXPECT_EQ(gbl_search_single_geoface(&tol, &a, &c, &f), 0);
  EXPECT_EQ(f, nullptr);
}

TEST_F(GblMap, AKeyedPointAtAReentrantCornerFindsItsFace)
{
  // The face x = 1 (y 1..2) stands over the re-entrant edge; its surface is given the extent
  // of its unbounded plane down to y = 0, as a newer surface than the bottom's. A point on
  // the bottom 0.005 from that plane is within tolerance of it, but no face of it lies there.
  build_l_block();
  Face *wall = geo_face_at(1, 1.5f, 0.5f);
  float corners[12] = {1, 0, 0, 1, 0, 1, 1, 2, 1, 1, 2, 0};
  Tplgy_pts tp{4, corners};
  Intrp_pts ip{0, 0, nullptr};
  sas_face(SET_F_GEOTYPE, reinterpret_cast<Sas_arg>(wall->a_ptr), PLAN_FACE,
           reinterpret_cast<Sas_arg>(&ip), reinterpret_cast<Sas_arg>(&tp));
  set_uv_from_surface(wall);
  check("surface");

  float tol = 0.01f;
  GeoPoint p{1.005f, 0.5f, 0.002f};
  Map_pnt m{};
  ASSERT_EQ(gbl_clstpt_face(GEO, &tol, &p, &m, 1), 1);
  EXPECT_EQ(m.face, geo_face_at(0.9f, 0.9f, 0));
  EXPECT_NEAR(m.z, 0.0f, 1e-5);
  EXPECT_NEAR(m.x, 1.005f, 1e-5);
  // The wall itself is still found from its own side.
  GeoPoint q{1.003f, 1.5f, 0.5f};
  ASSERT_EQ(gbl_clstpt_face(GEO, &tol, &q, &m, 1), 1);
  EXPECT_EQ(m.face, wall);
}

TEST_F(GblMap, FacePointsAndLinesOnAFace)
{
  build_box();
  Face *bottom = geo_face_at(0.5f, 0.5f, 0), *top = geo_face_at(0.5f, 0.5f, 1);
  Map_pnt whole{};
  whole.vt = reinterpret_cast<Vertex *>(&whole); // left as it was
  ASSERT_EQ(gbl_mappt_face(SDM, bottom, &whole), 1);
  EXPECT_EQ(whole.face, bottom);
  EXPECT_EQ(whole.f_type, SDM);
  EXPECT_NEAR(whole.c_tol, 0.01f, 1e-6); // a hundredth of the first edge
  EXPECT_NEAR(whole.z, 0.0f, 1e-6);
  EXPECT_EQ(whole.vt, reinterpret_cast<Vertex *>(&whole));

  float ctol = 0.002f;
  Vertex *v0 = geo_vertex_at(0, 0, 0), *v1 = geo_vertex_at(1, 1, 0);
  Map_pnt line[2] = {};
  ASSERT_EQ(gbl_mapvt_face(GEO, bottom, v0, &ctol, &line[0]), 1);
  ASSERT_EQ(gbl_mapvt_face(GEO, bottom, v1, &ctol, &line[1]), 1);
  EXPECT_EQ(line[0].vt, v0);
  EXPECT_FLOAT_EQ(line[0].c_tol, ctol);
  EXPECT_FLOAT_EQ(line[0].mu_tol, ctol * 1.0f);
  Map_pnt none{};
  EXPECT_EQ(gbl_mapvt_face(GEO, top, v0, &ctol, &none), 0);

  int n = 0;
  GeoPoint *pts = nullptr;
  gbl_map_line(line, &n, &pts);
  ASSERT_GE(n, 2);
  ASSERT_NE(pts, nullptr);
  EXPECT_NEAR(pts[0].x, 0.0f, 1e-5);
  EXPECT_NEAR(pts[n - 1].x, 1.0f, 1e-5);
  EXPECT_NEAR(pts[n - 1].y, 1.0f, 1e-5);
  for (int i = 0; i < n; i++)
    EXPECT_NEAR(pts[i].x, pts[i].y, 1e-5) << i; // on the diagonal of the face
  utl_free(pts);
  Map_pnt bare[2] = {};
  gbl_map_line(bare, &n, &pts);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(pts, nullptr);
}
