// Construction parameters of new faces, the normal of an existing face and the least-squares
// plane, against analytic values.

#include "Red/red_facefunc.h"

#include "Red/test/red_geom_test_util.h"
#include "Sas/sas_defs.h"

#include <cmath>

namespace {

// Checks the functions that place a new face's corners in (u, v) and derive its construction point
// and normal, then those that read a normal, a least-squares plane or an order from face geometry.
// Inputs are flat or evenly tilted, so each expected value can be worked out by hand. The static
// helpers lay points out as the float arrays the functions take. Tests that need a real face build
// it first, and attach geometry where the query depends on it. Refused inputs are tested beside
// accepted ones.
class RedFaceparam : public GeomTest {
protected:
  static Tplgy_pts corners(std::vector<GeoPoint> &p)
  {
    // The result points into the vector's own storage, so the vector must outlive it and must not
    // grow afterwards. The cast relies on GeoPoint being packed floats.
    return Tplgy_pts{static_cast<int>(p.size()), reinterpret_cast<float *>(p.data())};
  }
  // np and mp are the highest indices, not counts: the grid has (np + 1) × (mp + 1) points. i runs
  // fastest, so point (i, j) is at index j × (np + 1) + i.
  static std::vector<GeoPoint> flat_grid(int np, int mp)
  {
    std::vector<GeoPoint> g;
    for (int j = 0; j <= mp; ++j)
      for (int i = 0; i <= np; ++i)
        g.push_back({static_cast<float>(i), static_cast<float>(j), 0});
    return g;
  }
  static float tolerance()
  {
    float t;
    GeoGetTolerance(&t);
    return t;
  }
};

TEST_F(RedFaceparam, PlaneCornersGetTheirFrameParameters)
{
  std::vector<GeoPoint> sq = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  Tplgy_pts vts = corners(sq);
  Map_pnt mp[4] = {};
  ASSERT_EQ(red_vtxparvalplan(&vts, nullptr, mp), 1);
  // The first side, from corner 0 to corner 1, runs along v, so (1, 0, 0) gets (0, 1) and (0, 1,
  // 0) gets (1, 0).
  const GeoSurfPar expect[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(mp[i].u, expect[i].u, 1e-6) << i;
    EXPECT_NEAR(mp[i].v, expect[i].v, 1e-6) << i;
    EXPECT_EQ(mp[i].x, sq[static_cast<size_t>(i)].x);
  }
  GeoPoint n;
  ASSERT_EQ(red_constrnormplan(&vts, nullptr, &n), 1);
  // These corners run counterclockwise seen from +z, yet the normal points down: u is (0, 1, 0), v
  // is (1, 0, 0), and u × v = (0, 0, -1).
  EXPECT_PT_NEAR(n, (GeoPoint{0, 0, -1}), 1e-6);
  GeoPoint c;
  red_constrpntplan(&vts, nullptr, &c);
  EXPECT_PT_NEAR(c, (GeoPoint{0.5f, 0.5f, 0}), 1e-6);

  std::vector<GeoPoint> raised = sq;
  // One corner 0.1 off the plane of the other three is enough for a refusal.
  raised[2].z = 0.1f;
  Tplgy_pts bent = corners(raised);
  EXPECT_EQ(red_vtxparvalplan(&bent, nullptr, mp), 0);
  // Three points on one line span no plane, so neither parameters nor a normal can be given.
  std::vector<GeoPoint> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  Tplgy_pts flat = corners(line);
  EXPECT_EQ(red_vtxparvalplan(&flat, nullptr, mp), 0);
  EXPECT_EQ(red_constrnormplan(&flat, nullptr, &n), 0);
}

TEST_F(RedFaceparam, BsplineCornersMatchTheGridBoundary)
{
  std::vector<GeoPoint> g = flat_grid(4, 3);
  Intrp_pts pts{4, 3, reinterpret_cast<float *>(g.data())};
  // Steps for n 4 >= m 3: u 1, v (4 ÷ 3 = 1) × 3 / 4.
  std::vector<GeoPoint> six = {{0, 0, 0}, {0, 1, 0}, {0, 3, 0}, {2, 3, 0}, {4, 3, 0}, {4, 0, 0}};
  Tplgy_pts vts = corners(six);
  // Seven entries, because the last call below passes seven corners.
  Map_pnt mp[7] = {};
  ASSERT_EQ(red_vtxparvalbspl(&vts, &pts, mp), 1);
  // Corner (2, 3, 0) is grid point i = 2, j = 3, giving u = 2 × 1 and v = 3 × 0.75 = 2.25.
  const GeoSurfPar expect[6] = {{0, 0}, {0, 0.75f}, {0, 2.25f}, {2, 2.25f}, {4, 2.25f}, {4, 0}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(mp[i].u, expect[i].u, 1e-6) << i;
    EXPECT_NEAR(mp[i].v, expect[i].v, 1e-6) << i;
  }
  // Leaves out the grid's own corner (0, 3, 0); the other five points all lie on the boundary.
  std::vector<GeoPoint> missing = {{0, 0, 0}, {0, 1, 0}, {2, 3, 0}, {4, 3, 0}, {4, 0, 0}};
  Tplgy_pts no_corner = corners(missing);
  EXPECT_EQ(red_vtxparvalbspl(&no_corner, &pts, mp), 0);
  std::vector<GeoPoint> extra = six;
  // (2, 1, 0) is a grid point, but an interior one.
  extra.push_back({2, 1, 0});
  Tplgy_pts too_many = corners(extra);
  EXPECT_EQ(red_vtxparvalbspl(&too_many, &pts, mp), 0);
}

TEST_F(RedFaceparam, BezierCornersOnly)
{
  // A triangular net with rows of 4, 3, 2 and 1 points. Its corners are at indices 0, 3 and 9.
  std::vector<GeoPoint> ten;
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4 - r; ++k)
      ten.push_back({r / 3.0f, k / 3.0f, 0});
  // Here the first field is the number of points, whereas the grids pass their highest index.
  Intrp_pts pts{10, 0, reinterpret_cast<float *>(ten.data())};
  std::vector<GeoPoint> three = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  Tplgy_pts vts = corners(three);
  Map_pnt mp[3] = {};
  ASSERT_EQ(red_vtxparvalbzie(&vts, &pts, mp), 1);
  EXPECT_NEAR(mp[1].v, 1.0f, 1e-6);
  EXPECT_NEAR(mp[2].u, 1.0f, 1e-6);
  std::vector<GeoPoint> off = {{0, 0, 0}, {0, 1, 0}, {0.9f, 0, 0}};
  Tplgy_pts bad = corners(off);
  EXPECT_EQ(red_vtxparvalbzie(&bad, &pts, mp), 0);

  GeoPoint c;
  red_constrpntbzie(&vts, &pts, &c);
  // This is both the mean of the three corners and the net point r = 1, k = 1.
  EXPECT_PT_NEAR(c, (GeoPoint{1 / 3.0f, 1 / 3.0f, 0}), 1e-6);
  const float before = tolerance();
  GeoPoint n;
  ASSERT_EQ(red_constrnormbzie(&vts, &pts, &n), 1);
  EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-6);
  // Compared exactly: the call must leave the global tolerance as it found it.
  EXPECT_EQ(tolerance(), before);
}

TEST_F(RedFaceparam, BsplineConstructionPointAndNormal)
{
  std::vector<GeoPoint> g3 = flat_grid(3, 3);
  Intrp_pts p3{3, 3, reinterpret_cast<float *>(g3.data())};
  GeoPoint c;
  red_constrpntbspl(nullptr, &p3, &c);
  EXPECT_PT_NEAR(c, (GeoPoint{1.5f, 1.5f, 0}), 1e-6);
  std::vector<GeoPoint> g4 = flat_grid(4, 4);
  // Index 2 × 5 + 2 = 12 is point (2, 2). An average with its flat neighbours would come out below
  // 0.5, so the result has to be the grid point itself.
  g4[2 * 5 + 2].z = 0.5f; // the centre point alone
  Intrp_pts p4{4, 4, reinterpret_cast<float *>(g4.data())};
  red_constrpntbspl(nullptr, &p4, &c);
  EXPECT_PT_NEAR(c, (GeoPoint{2, 2, 0.5f}), 1e-6);

  const float before = tolerance();
  GeoPoint n;
  ASSERT_EQ(red_constrnormbspl(nullptr, &p3, &n), 1);
  EXPECT_PT_NEAR(n, (GeoPoint{0, 0, 1}), 1e-6); // (0,0) (0,J) (I,J) (I,0) clockwise from +z
  EXPECT_EQ(tolerance(), before);
  // Sixteen coincident points have no normal. The call must then overwrite the (0, 0, 1) left in n
  // with exact zeros, and still leave the tolerance unchanged.
  std::vector<GeoPoint> same(16, GeoPoint{1, 1, 1});
  Intrp_pts degenerate{3, 3, reinterpret_cast<float *>(same.data())};
  EXPECT_EQ(red_constrnormbspl(nullptr, &degenerate, &n), 0);
  EXPECT_PT_NEAR(n, (GeoPoint{0, 0, 0}), 0);
  EXPECT_EQ(tolerance(), before);
}

TEST_F(RedFaceparam, NormalOfAnExistingFace)
{
  TestFace tf =
      face({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  GeoPoint n;
  ASSERT_EQ(red_faceconstrnorm(tf.f, &n), 1);
  EXPECT_PT_NEAR(n, (GeoPoint{0, 0, 1}), 1e-6);
  TestFace flat = face({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 0}, {1, 0}, {2, 0}});
  EXPECT_EQ(red_faceconstrnorm(flat.f, &n), 0);
}

TEST_F(RedFaceparam, LeastSquaresPlaneOfPlaneAndPatchFaces)
{
  const std::vector<GeoPoint> v = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  TestFace tf = face(v, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  attach(tf, plane_desc(v), 0, 1, 0, 1);
  // Follows attach, since the face geometry is made from the attached description; the last face
  // of this test has neither and is refused.
  sas_face(MAKE_GEO_FACE, reinterpret_cast<Sas_arg>(tf.f->a_ptr), 0, 0, 0);
  const float before = tolerance();
  GeoNormPlane pl{};
  ASSERT_EQ(red_lst_sqr_plane(tf.f, &pl), 1);
  EXPECT_EQ(tolerance(), before);
  EXPECT_PT_NEAR(pl.n, (GeoPoint{0, 0, 1}), 1e-5);
  EXPECT_PT_NEAR(pl.u, (GeoPoint{1, 0, 0}), 1e-5);
  EXPECT_PT_NEAR(pl.v, (GeoPoint{0, 1, 0}), 1e-5);
  EXPECT_PT_NEAR(pl.a, (GeoPoint{0, 0, 0}), 1e-5);
  // A face marked opposite turns the normal.
  sas_geo_face(SET_OPPOSITE, reinterpret_cast<Sas_arg>(tf.f->a_ptr), 1, 0, 0);
  ASSERT_EQ(red_lst_sqr_plane(tf.f, &pl), 1);
  EXPECT_PT_NEAR(pl.n, (GeoPoint{0, 0, -1}), 1e-5);

  // The tilted plane z = x / 2 as a patch.
  std::vector<GeoPoint> g;
  for (int j = 0; j <= 3; ++j)
    for (int i = 0; i <= 3; ++i)
      g.push_back({static_cast<float>(i), static_cast<float>(j), 0.5f * i});
  TestFace pf =
      face({{0, 0, 0}, {0, 3, 0}, {3, 3, 1.5f}, {3, 0, 1.5f}}, {{0, 0}, {0, 3}, {3, 3}, {3, 0}});
  attach(pf, bspl_desc(3, 3, g), 0, 3, 0, 3);
  sas_face(MAKE_GEO_FACE, reinterpret_cast<Sas_arg>(pf.f->a_ptr), 0, 0, 0);
  ASSERT_EQ(red_lst_sqr_plane(pf.f, &pl), 1);
  // The plane z = x / 2 has the normal (-0.5, 0, 1) / √1.25, about (-0.447, 0, 0.894). The checks
  // on n use absolute values, so either side is accepted, while u must run up the slope.
  const float k = 1.0f / std::sqrt(1.25f);
  EXPECT_NEAR(std::fabs(pl.n.x), 0.5f * k, 1e-4);
  EXPECT_NEAR(std::fabs(pl.n.z), k, 1e-4);
  EXPECT_PT_NEAR(pl.u, (GeoPoint{k, 0, 0.5f * k}), 1e-4);
  EXPECT_NEAR(GeoDotProd(&pl.u, &pl.n), 0.0f, 1e-5);

  TestFace none = face(v, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  EXPECT_EQ(red_lst_sqr_plane(none.f, &pl), 0);
}

TEST_F(RedFaceparam, OrderOfTheFaceGeometry)
{
  std::vector<GeoPoint> g = flat_grid(4, 2);
  Fgeomdesc_attr *d = bspl_desc(4, 2, g);
  // The direction along v is answered from n and the one along u from m, here 2 + 2 = 4.
  GeoSurfPar p0{0, 0}, along_u{1, 0}, along_v{0, 1};
  int order = 0;
  ASSERT_EQ(red_facefunc_get_order(d, BSPL_FACE, &p0, &along_v, &order), 1);
  EXPECT_EQ(order, 7); // n + 1 = (4 + 2) + 1
  ASSERT_EQ(red_facefunc_get_order(d, BSPL_FACE, &p0, &along_u, &order), 1);
  EXPECT_EQ(order, 5); // m + 1
  // Planes and Bezier faces have fixed orders, 1 and 3, so no description is needed.
  EXPECT_EQ(red_facefunc_get_order(nullptr, PLAN_FACE, &p0, &along_u, &order), 1);
  EXPECT_EQ(order, 1);
  EXPECT_EQ(red_facefunc_get_order(nullptr, BZIE_FACE, &p0, &along_u, &order), 1);
  EXPECT_EQ(order, 3);
  // A marker value: a refused type must leave the output untouched.
  order = 42;
  EXPECT_EQ(red_facefunc_get_order(nullptr, LINE_EDGE, &p0, &along_u, &order), 0);
  EXPECT_EQ(order, 42);
}

} // namespace
