#include "Msh3D/kelvo_intersect_aux.h"

#include "Msh3D/kelvo_advn_frt3d.h"
#include "Msh3D/kelvo_intersect.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

// The older predicates held to the ones the validity tests use (GeoTriIntersect,
// GeoTriSegIntersect) on random triangles and segments in general position, where both must
// give the same answer, and to hand-made cases where they answer by node identity.

namespace {

constexpr double kEps = 1e-9;

class Msh3DIntersectAux : public ::testing::Test {
protected:
  void SetUp() override
  {
    saved_ = msh3d_run_state();
    msh3d_run_state().tol_inters = kEps;
    msh3d_run_state().tol_factor = kEps;
    msh3d_run_state().kelvo_version = 1;
    msh3d_run_state().test_cursor = nullptr;
    msh3d_run_state().test_tail = nullptr;
  }
  void TearDown() override
  {
    msh3d_run_state() = saved_;
  }

  // Replaces the node table by these points; node i is point i.
  void set_nodes(const std::vector<std::array<double, 3>> &pts)
  {
    nodes_.assign(pts.size(), Msh3DBdryNodeRec{});
    for (size_t i = 0; i < pts.size(); i++)
      for (int k = 0; k < 3; k++)
        nodes_[i].coord[k] = pts[i][k];
    msh3d_run_state().node_list = nodes_.data();
  }
  const double *at(int i) const
  {
    return nodes_[i].coord;
  }
  static Msh3DBdryFaceRec face(int a, int b, int c)
  {
    Msh3DBdryFaceRec f{};
    f.verts[0] = a;
    f.verts[1] = b;
    f.verts[2] = c;
    return f;
  }
  void normal(int a, int b, int c, double n[3]) const
  {
    msh3d::GeoCrossNorm(at(a), at(b), at(c), n);
  }

  std::vector<Msh3DBdryNodeRec> nodes_;

private:
  Msh3DRunState saved_;
};

std::array<double, 3>
random_point(std::mt19937 &gen, double zscale = 1.0)
{
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  return {u(gen), u(gen), zscale * u(gen)};
}

TEST_F(Msh3DIntersectAux, FaceIntersectAgreesWithTheTriangleTestInGeneralPosition)
{
  std::mt19937 gen(118);
  const int zero[3] = {0, 0, 0};
  int crossing = 0, apart = 0;
  for (int trial = 0; trial < 3000; trial++) {
    // Every third pair lies in one plane, z = 0.
    const double z = trial % 3 == 0 ? 0.0 : 1.0;
    std::vector<std::array<double, 3>> pts;
    for (int i = 0; i < 6; i++)
      pts.push_back(random_point(gen, z));
    set_nodes(pts);
    Msh3DBdryFaceRec f1 = face(0, 1, 2), f2 = face(3, 4, 5);
    double n1[3], n2[3];
    normal(0, 1, 2, n1);
    normal(3, 4, 5, n2);
    const int want =
        msh3d::GeoTriIntersect(0, n1, at(0), at(1), at(2), zero, n2, at(3), at(4), at(5), zero);
    ASSERT_EQ(msh3d::FaceIntersect(&f1, &f2), want) << "trial " << trial;
    if (z == 0.0) {
      ASSERT_EQ(msh3d::FaceIntersectCoPlanar(&f1, &f2), want) << "trial " << trial;
    }
    (want ? apart : crossing)++;
  }
  // Both answers were met often enough to mean something.
  EXPECT_GT(crossing, 300);
  EXPECT_GT(apart, 300);
}

TEST_F(Msh3DIntersectAux, SegmentTestsAgreeWithTheSegmentTriangleTest)
{
  std::mt19937 gen(7);
  int crossing = 0;
  for (int trial = 0; trial < 4000; trial++) {
    std::vector<std::array<double, 3>> pts;
    for (int i = 0; i < 5; i++)
      pts.push_back(random_point(gen));
    set_nodes(pts);
    double n[3];
    normal(0, 1, 2, n);
    const int want = msh3d::GeoTriSegIntersect(0, n, at(0), at(1), at(2), at(3), at(4));
    Msh3DBdryFaceRec f = face(0, 1, 2);
    // Ends within its plane tolerance of 0.0001 are on the plane for Msh3DTmp6 alone.
    double w3[3], w4[3];
    for (int k = 0; k < 3; k++) {
      w3[k] = at(3)[k] - at(0)[k];
      w4[k] = at(4)[k] - at(0)[k];
    }
    if (std::fabs(msh3d::GeoDot(n, w3)) > 1e-3 && std::fabs(msh3d::GeoDot(n, w4)) > 1e-3) {
      ASSERT_EQ(Msh3DTmp6(n, at(0), at(1), at(2), at(3), at(4)), want) << trial;
    }
    ASSERT_EQ(Msh3DTmp2(&f, at(3), at(4)), want) << trial;
    double t = -1.0;
    ASSERT_EQ(msh3d::LineFaceIntersect(at(3), at(4), at(0), at(1), at(2), kEps, &t), 1 - want)
        << trial;
    if (want == 0) {
      // The parameter gives the point on the plane.
      double x[3], w[3];
      for (int k = 0; k < 3; k++) {
        x[k] = at(3)[k] + t * (at(4)[k] - at(3)[k]);
        w[k] = x[k] - at(0)[k];
      }
      EXPECT_NEAR(msh3d::GeoDot(n, w), 0.0, 1e-12);
      crossing++;
    }
  }
  EXPECT_GT(crossing, 300);
}

TEST_F(Msh3DIntersectAux, SharedVerticesAndMatesCountAsContactsNotCrossings)
{
  // Face 0-1-2 in z = 0; 3 inside its corner at 0, 4 outside it, 5 above the plane, 6 a
  // partner of 0 at the same place, 7 and 8 far away.
  set_nodes({{0, 0, 0},
             {1, 0, 0},
             {0, 1, 0},
             {0.3, 0.3, 0},
             {-1, -0.5, 0},
             {0.3, 0.3, 1},
             {0, 0, 0},
             {5, 5, 5},
             {6, 5, 5}});
  nodes_[6].mates[0] = 1;
  nodes_[6].mates[1] = 0;
  Msh3DBdryFaceRec f = face(0, 1, 2);
  struct Case {
    int n0, n1, want;
  };
  const Case cases[] = {{0, 1, 1}, {2, 1, 1}, {7, 8, 2}, {0, 3, 0}, {3, 0, 0},
                        {0, 4, 1}, {0, 5, 1}, {6, 3, 0}, {6, 1, 1}};
  for (const Case &c : cases)
    EXPECT_EQ(Msh3DTmp1(&f, c.n0, c.n1, 1.0), c.want) << c.n0 << "-" << c.n1;

  // Coplanar faces on one shared vertex: apart when the other lies outside the corner, crossing
  // when one of its edges runs into it; the partner 6 stands for 0.
  set_nodes({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 1, 0}, {0, 0, 0}});
  nodes_[6].mates[0] = 1;
  nodes_[6].mates[1] = 0;
  Msh3DBdryFaceRec g = face(0, 1, 2), apart = face(0, 3, 4), into = face(6, 5, 3),
                   same = face(6, 2, 1);
  EXPECT_EQ(msh3d::FaceIntersectCoPlanar(&g, &apart), 1);
  EXPECT_EQ(msh3d::FaceIntersect(&g, &apart), 1);
  EXPECT_EQ(msh3d::FaceIntersectCoPlanar(&g, &into), 0);
  EXPECT_EQ(msh3d::FaceIntersectCoPlanar(&g, &same), 1);
  // The corner-of-angle test itself, either orientation of the angle.
  const double n[3] = {0, 0, 1};
  EXPECT_EQ(msh3d::CheckInPlaneIntsct(n, at(0), at(1), at(2), at(5)), 1);
  EXPECT_EQ(msh3d::CheckInPlaneIntsct(n, at(0), at(2), at(1), at(5)), 1);
  EXPECT_EQ(msh3d::CheckInPlaneIntsct(n, at(0), at(1), at(2), at(3)), 0);
  EXPECT_EQ(msh3d::CheckInPlaneIntsct(n, at(0), at(1), at(3), at(2)), 0); // no convex angle
  EXPECT_EQ(msh3d::CheckCross(), 0);

  // Faces on one edge in different planes meet along the edge only.
  set_nodes({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2, 0.3, 1}, {0.2, 0.3, -1}});
  Msh3DBdryFaceRec h = face(0, 1, 2), up = face(1, 0, 3), pierce = face(3, 4, 1);
  EXPECT_EQ(msh3d::FaceIntersect(&h, &up), 1);
  EXPECT_EQ(msh3d::FaceIntersect(&h, &pierce), 0);
}

TEST_F(Msh3DIntersectAux, NewFacesFoundOnTheFrontAndInTheTestList)
{
  set_nodes({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.3, 0.3, 1}});
  Msh3DBdryFaceRec f = face(0, 1, 2);
  // The new faces are (1, 0, 3), (2, 1, 3) and (0, 2, 3): the first on the front at node 3 in
  // another rotation, the third in the test list reversed.
  Msh3DBdryFaceRec on_front = face(3, 1, 0), other = face(1, 2, 0), listed = face(2, 0, 3);
  Msh3DAdjFaceRec adj2 = {nullptr, &other}, adj1 = {&adj2, &on_front};
  nodes_[3].faces = &adj1;
  listed.next = nullptr;
  msh3d_run_state().test_cursor = &listed;
  int exists[3] = {-1, -1, -1};
  EXPECT_EQ(Msh3DTmp5(&f, 3, exists), 2);
  EXPECT_EQ(exists[0], 1);
  EXPECT_EQ(exists[1], 0);
  EXPECT_EQ(exists[2], 1);
  msh3d_run_state().test_cursor = nullptr;
  nodes_[3].faces = nullptr;
  EXPECT_EQ(Msh3DTmp5(&f, 3, exists), 0);
}

TEST_F(Msh3DIntersectAux, NodeOverFaceAndItsCramerSolves)
{
  set_nodes({{0, 0, 0},
             {2, 0, 0},
             {0, 2, 0},
             {0.5, 0.5, 0.7},
             {0.5, 0.5, -0.7},
             {3, 3, 1},
             {1, 1, 0},
             {0, 0, 0}});
  Msh3DBdryFaceRec f = face(0, 1, 2);
  double coef[3] = {};
  ASSERT_EQ(Msh3DTmp8(&f, 3, coef), 1);
  EXPECT_NEAR(coef[0], 0.25, 1e-14);
  EXPECT_NEAR(coef[1], 0.25, 1e-14);
  EXPECT_NEAR(coef[2], 0.7, 1e-14);
  EXPECT_EQ(Msh3DTmp8(&f, 4, nullptr), 0); // behind the face
  EXPECT_EQ(Msh3DTmp8(&f, 5, nullptr), 0); // beyond its edge
  Msh3DBdryFaceRec flat = face(0, 6, 7);   // no extent: determinant 0
  EXPECT_EQ(Msh3DTmp8(&flat, 3, nullptr), 0);

  const double m[3][3] = {{2, 1, 0}, {1, 3, 1}, {0, 1, 4}};
  const double rhs[3] = {3, 5, 5};
  double x[3] = {};
  ASSERT_EQ(Msh3DTmp8Cramer(3, m, rhs, x), 1);
  for (double v : x)
    EXPECT_NEAR(v, 1.0, 1e-14);
  ASSERT_EQ(Msh3DTmp8Cramer(2, m, rhs, x), 1); // [[2, 1], [1, 3]] x = (3, 5)
  EXPECT_NEAR(x[0], 0.8, 1e-14);
  EXPECT_NEAR(x[1], 1.4, 1e-14);
  const double tiny[3][3] = {{1e-3, 0, 0}, {0, 1e-2, 0}, {0, 0, 1}}; // det 1e-5
  double kept[3] = {9, 9, 9};
  EXPECT_EQ(Msh3DTmp8Cramer(3, tiny, rhs, kept), 0);
  EXPECT_EQ(Msh3DTmp8Cramer(4, m, rhs, kept), 0);
  EXPECT_EQ(kept[0], 9.0);
}

TEST_F(Msh3DIntersectAux, FaceAgainstPlaneAndThreePlanes)
{
  set_nodes({{0, 0, 0}, {2, 0, 0}, {0, 2, 2}});
  Msh3DBdryFaceRec f = face(0, 1, 2);
  const double nz[3] = {0, 0, 1};
  double pts[2][3];
  ASSERT_EQ(msh3d::IntersectFaceWithPlane(&f, nz, 1.0, pts), 2);
  // Edges 1-2 and 2-0 cross z = 1 at their middles.
  EXPECT_DOUBLE_EQ(pts[0][0], 1.0);
  EXPECT_DOUBLE_EQ(pts[0][1], 1.0);
  EXPECT_DOUBLE_EQ(pts[1][0], 0.0);
  EXPECT_DOUBLE_EQ(pts[1][2], 1.0);
  ASSERT_EQ(msh3d::IntersectFaceWithPlane(&f, nz, 2.0, pts), 1); // through vertex 2 only
  EXPECT_DOUBLE_EQ(pts[0][1], 2.0);
  EXPECT_EQ(msh3d::IntersectFaceWithPlane(&f, nz, 3.0, pts), 0);
  const double nx[3] = {0, 2, -2}; // the face's own plane, n not unit
  EXPECT_EQ(msh3d::IntersectFaceWithPlane(&f, nx, 0.0, pts), 0);

  const double a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, c[3] = {1, 1, 1};
  double x[3] = {7, 7, 7};
  ASSERT_EQ(msh3d::ThreePlaneIntersect(a, 1.0, b, 2.0, c, 6.0, 1.0, x), 1);
  EXPECT_DOUBLE_EQ(x[0], 1.0);
  EXPECT_DOUBLE_EQ(x[1], 2.0);
  EXPECT_DOUBLE_EQ(x[2], 3.0);
  EXPECT_EQ(msh3d::ThreePlaneIntersect(a, 1.0, a, 2.0, c, 6.0, 0.0, x), 0);
  EXPECT_DOUBLE_EQ(x[2], 3.0);
}

} // namespace
