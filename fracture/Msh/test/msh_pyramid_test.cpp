// The pyramid layer on small boundaries given directly as node and face records.

#include "Msh/msh_addvol.h"
#include "Msh3D/kelvo_sliver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using P3 = std::array<float, 3>;

struct Boundary {
  std::vector<P3> nodes;
  std::vector<std::vector<int>> faces; // right-hand normal into the region
};

// The unit cube scaled to (1, 1, h), faces inward; split_top turns the top into two triangles.
Boundary
box(float h, bool split_top)
{
  Boundary b;
  b.nodes = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
             {0, 0, h}, {1, 0, h}, {1, 1, h}, {0, 1, h}};
  b.faces = {{0, 1, 2, 3}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
  if (split_top) {
    b.faces.push_back({4, 6, 5});
    b.faces.push_back({4, 7, 6});
  } else {
    b.faces.push_back({4, 7, 6, 5});
  }
  return b;
}

struct Layer {
  int ok = 0;
  std::vector<elcNodeInfo> nodes;
  std::vector<std::array<int, 5>> pyramids;
  std::vector<std::array<int, 3>> sides;
  std::vector<int> replaced;
  std::string said;
};

Layer
run(const Boundary &b, int pyr_flag = 0)
{
  const int n = int(b.nodes.size()), f = int(b.faces.size());
  std::vector<elcNodeInfo> in(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    in[size_t(i)] = {i, {b.nodes[size_t(i)][0], b.nodes[size_t(i)][1], b.nodes[size_t(i)][2]}};
  std::vector<std::array<int, 4>> conn(static_cast<size_t>(f));
  std::vector<elcElemInfo> faces(static_cast<size_t>(f));
  for (int i = 0; i < f; ++i) {
    for (size_t k = 0; k < b.faces[size_t(i)].size(); ++k)
      conn[size_t(i)][k] = b.faces[size_t(i)][k];
    faces[size_t(i)] = elcElemInfo{};
    faces[size_t(i)].num_nodes = int(b.faces[size_t(i)].size());
    faces[size_t(i)].connectivity = conn[size_t(i)].data();
  }
  Layer l;
  l.nodes.resize(size_t(2 * n + f));
  std::vector<std::array<int, 5>> pconn(static_cast<size_t>(f));
  std::vector<std::array<int, 4>> tconn(static_cast<size_t>(4 * f));
  std::vector<elcElemInfo> pyr(static_cast<size_t>(f)), tri(static_cast<size_t>(4 * f));
  for (size_t i = 0; i < pyr.size(); ++i)
    pyr[i].connectivity = pconn[i].data();
  for (size_t i = 0; i < tri.size(); ++i)
    tri[i].connectivity = tconn[i].data();
  std::vector<int> replace(static_cast<size_t>(f), -1);
  int np = 0, ne = 0, nf = 0;
  testing::internal::CaptureStdout();
  l.ok = msh3d_pyramids(n, f, in.data(), faces.data(), l.nodes.data(), pyr.data(), tri.data(),
                        replace.data(), &np, &ne, &nf, pyr_flag);
  l.said = testing::internal::GetCapturedStdout();
  l.nodes.resize(size_t(np));
  EXPECT_EQ(nf, 4 * ne);
  for (int i = 0; i < ne; ++i) {
    l.pyramids.push_back(pconn[size_t(i)]);
    l.replaced.push_back(replace[size_t(i)]);
    EXPECT_EQ(pyr[size_t(i)].num_nodes, 5);
  }
  for (int i = 0; i < nf; ++i)
    l.sides.push_back({tconn[size_t(i)][0], tconn[size_t(i)][1], tconn[size_t(i)][2]});
  return l;
}

double
dist(const Elc3DVect &a, const std::array<double, 3> &b)
{
  return std::sqrt((a.x - b[0]) * (a.x - b[0]) + (a.y - b[1]) * (a.y - b[1]) +
                   (a.z - b[2]) * (a.z - b[2]));
}

// Apex height of pyramid p over the diagonal of its quadrilateral.
double
height_ratio(const Boundary &b, const Layer &l, int p)
{
  const std::vector<int> &q = b.faces[size_t(l.replaced[size_t(p)])];
  std::array<double, 3> c{0, 0, 0};
  for (int k : q)
    for (int d = 0; d < 3; ++d)
      c[size_t(d)] += b.nodes[size_t(k)][size_t(d)] / 4.0;
  const P3 &a = b.nodes[size_t(q[0])], &z = b.nodes[size_t(q[2])];
  const double diag = std::sqrt((a[0] - z[0]) * (a[0] - z[0]) + (a[1] - z[1]) * (a[1] - z[1]) +
                                (a[2] - z[2]) * (a[2] - z[2]));
  return dist(l.nodes[size_t(l.pyramids[size_t(p)][4])].coords, c) / diag;
}

// The triangles handed on (unreplaced faces and pyramid sides): every directed side once, its
// reverse once.
std::string
closure_fault(const Boundary &b, const Layer &l)
{
  std::map<std::pair<int, int>, int> sides;
  auto add = [&](const std::vector<int> &t) {
    for (size_t k = 0; k < t.size(); ++k)
      ++sides[{t[k], t[(k + 1) % t.size()]}];
  };
  for (size_t i = 0; i < b.faces.size(); ++i)
    if (std::find(l.replaced.begin(), l.replaced.end(), int(i)) == l.replaced.end())
      add(b.faces[i]);
  for (const auto &t : l.sides)
    add({t[0], t[1], t[2]});
  std::string f;
  for (const auto &[e, n] : sides) {
    const auto back = sides.find({e.second, e.first});
    if (n != 1 || back == sides.end() || back->second != 1)
      f += std::to_string(e.first) + "-" + std::to_string(e.second) + " ";
  }
  return f;
}

TEST(MshPyramids, HeightsFollowTheTriangleRuleAndTheBoundaryCloses)
{
  struct Case {
    const char *what;
    Boundary b;
    int pyr_flag;
    std::vector<double> ratios; // per pyramid, in face order
  } cases[] = {
      {"box of quadrilaterals", box(1, false), 0, {0.1, 0.1, 0.1, 0.1, 0.1, 0.1}},
      {"retry flag", box(1, false), 1, {0.03, 0.03, 0.03, 0.03, 0.03, 0.03}},
      {"top of triangles", box(1, true), 0, {0.1, 0.03, 0.03, 0.03, 0.03}},
      {"no quadrilaterals",
       Boundary{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}}},
       0,
       {}},
  };
  for (const Case &c : cases) {
    const Layer l = run(c.b, c.pyr_flag);
    EXPECT_EQ(l.ok, 1) << c.what;
    EXPECT_EQ(l.said, "") << c.what;
    ASSERT_EQ(l.pyramids.size(), c.ratios.size()) << c.what;
    EXPECT_EQ(l.nodes.size(), c.b.nodes.size() + c.ratios.size()) << c.what;
    for (size_t p = 0; p < c.ratios.size(); ++p) {
      EXPECT_NEAR(height_ratio(c.b, l, int(p)), c.ratios[p], 1e-5) << c.what << " " << p;
      const std::vector<int> &q = c.b.faces[size_t(l.replaced[p])];
      const std::array<int, 5> want = {q[0], q[3], q[2], q[1], int(c.b.nodes.size() + p)};
      EXPECT_EQ(l.pyramids[p], want) << c.what;
      EXPECT_EQ(l.nodes[size_t(want[4])].node_num, want[4]);
      // The apex lies inside the region: on the side the stored order's normal points to.
      const P3 &p0 = c.b.nodes[size_t(q[0])], &p1 = c.b.nodes[size_t(q[1])],
               &p2 = c.b.nodes[size_t(q[2])];
      const Elc3DVect &ap = l.nodes[size_t(want[4])].coords;
      const double u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
      const double v[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
      const double w[3] = {ap.x - p0[0], ap.y - p0[1], ap.z - p0[2]};
      EXPECT_GT((u[1] * v[2] - u[2] * v[1]) * w[0] + (u[2] * v[0] - u[0] * v[2]) * w[1] +
                    (u[0] * v[1] - u[1] * v[0]) * w[2],
                0)
          << c.what;
    }
    EXPECT_EQ(closure_fault(c.b, l), "") << c.what;
  }
}

// A flat box whose top lies below every height: the layer fails at the first quadrilateral.
TEST(MshPyramids, AnOppositeFaceTooCloseBlocksEveryHeight)
{
  const Layer l = run(box(0.0005f, false));
  EXPECT_EQ(l.ok, 0);
  EXPECT_EQ(l.said, "pyramid intersects other mesh faces\n");
  EXPECT_TRUE(l.pyramids.empty());
}

// Whether p lies inside the convex pyramid (base b0 b1 b2 b3 counterclockwise seen from below
// the apex... tested by the sign of every face plane against the centroid).
bool
inside(const std::array<P3, 5> &pyr, const P3 &p)
{
  static const int faces[5][3] = {{0, 1, 2}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
  P3 c{0, 0, 0};
  for (const P3 &x : pyr)
    for (int d = 0; d < 3; ++d)
      c[size_t(d)] += x[size_t(d)] / 5;
  for (const auto &f : faces) {
    const P3 &a = pyr[size_t(f[0])], &b = pyr[size_t(f[1])], &e = pyr[size_t(f[2])];
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[3] = {e[0] - a[0], e[1] - a[1], e[2] - a[2]};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                         u[0] * v[1] - u[1] * v[0]};
    auto side = [&](const P3 &q) {
      return n[0] * (q[0] - a[0]) + n[1] * (q[1] - a[1]) + n[2] * (q[2] - a[2]);
    };
    if (side(p) * side(c) <= 0)
      return false;
  }
  return true;
}

// Two quadrilaterals at an inner angle of 20 degrees: no point lies inside both pyramids.
TEST(MshPyramids, PyramidsInANarrowWedgeDoNotOverlap)
{
  const float c = std::cos(20 * float(M_PI) / 180), s = std::sin(20 * float(M_PI) / 180);
  Boundary b;
  b.nodes = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, c, s}, {0, c, s}};
  b.faces = {{0, 1, 2, 3}, {0, 5, 4, 1}};
  const Layer l = run(b);
  ASSERT_EQ(l.ok, 1);
  ASSERT_EQ(l.pyramids.size(), 2u);
  std::array<std::array<P3, 5>, 2> pyr;
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < 5; ++k) {
      const Elc3DVect &x = l.nodes[size_t(l.pyramids[size_t(p)][size_t(k)])].coords;
      pyr[size_t(p)][size_t(k)] = {x.x, x.y, x.z};
    }
  int both = 0, first = 0;
  const int n = 60;
  for (int i = 1; i < n; ++i)
    for (int j = 1; j < n; ++j)
      for (int k = 1; k < n; ++k) {
        const P3 p{float(i) / n, float(j) / n, float(k) / n * 0.35f};
        first += inside(pyr[0], p);
        both += inside(pyr[0], p) && inside(pyr[1], p);
      }
  EXPECT_GT(first, 0);
  EXPECT_EQ(both, 0);
}

// Faces sharing a base corner of the tested triangle, by index or within 1e-7 in every
// coordinate, are passed over; exactly 1e-7 apart in one coordinate they are tested.
TEST(MshPyramids, CornerRuleSkipsFacesWithin1e7)
{
  for (const auto &[offset, want] : std::vector<std::pair<float, int>>{{0.5e-7f, 1}, {1e-7f, 0}}) {
    std::vector<elcNodeInfo> nodes = {{0, {0, 0, 0}},        {1, {1, 0, 0}},
                                      {2, {0.5f, 0, 1}},     {3, {offset, 0, 0}},
                                      {4, {0.5f, -1, 0.5f}}, {5, {0.5f, 1, 0.5f}}};
    int tconn[3] = {0, 1, 2}, fconn[3] = {3, 4, 5};
    elcElemInfo t{}, f{};
    t.num_nodes = 3;
    t.connectivity = tconn;
    f.num_nodes = 3;
    f.connectivity = fconn;
    EXPECT_EQ(pyramid_face_intersect(t, 6, nodes.data(), 1, &f, 0, nullptr), want) << offset;
  }
  // Boxes touching at equal bounds go on to the segment tests.
  const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
  const double u[3] = {1, 0, 0}, v[3] = {2, 0, 0}, w[3] = {1, 0, 1};
  EXPECT_EQ(face_face_intersect(1, a, b, c, u, v, w), 1);
  const double p[3] = {0.2, 0.2, -1}, q[3] = {0.2, 0.2, 1}, r[3] = {0.3, 0.3, 0};
  EXPECT_EQ(face_face_intersect(1, a, b, c, p, q, r), 0);
}

// A pyramid over the unit square of z = 0 with its apex at height h on the axis, a triangle
// beside it in the same plane and the tetrahedron on both, the sliver a low apex leaves;
// with a cap, a tetrahedron whose face lies just above the apex as well.
struct ApexStar {
  std::vector<double> xyz;
  std::vector<int> pyramid = {0, 3, 2, 1, 5};
  std::vector<int> tets = {1, 2, 4, 5};

  ApexStar(double h, bool cap)
  {
    xyz = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0.5, 0, 0.5, 0.5, h};
    if (cap) {
      const double z = h + 0.02;
      xyz.insert(xyz.end(), {0.2, 0.2, z, 0.8, 0.2, z, 0.5, 0.8, z});
      tets.insert(tets.end(), {5, 6, 7, 8});
    }
  }
  double least(std::vector<double> *signs = nullptr) const
  {
    double worst = 180;
    for (size_t t = 0; t < tets.size(); t += 4) {
      const double *p[4];
      for (int k = 0; k < 4; ++k)
        p[k] = &xyz[3 * size_t(tets[t + size_t(k)])];
      double lo = 0, hi = 0;
      Msh3DTetDihedrals(p[0], p[1], p[2], p[3], &lo, &hi);
      worst = std::min(worst, lo);
      if (signs) {
        double e[3][3];
        for (int k = 0; k < 3; ++k)
          for (int d = 0; d < 3; ++d)
            e[k][d] = p[k + 1][d] - p[0][d];
        signs->push_back((e[0][1] * e[1][2] - e[0][2] * e[1][1]) * e[2][0] +
                         (e[0][2] * e[1][0] - e[0][0] * e[1][2]) * e[2][1] +
                         (e[0][0] * e[1][1] - e[0][1] * e[1][0]) * e[2][2]);
      }
    }
    return worst;
  }
  int raise()
  {
    return msh3d_raise_sliver_apexes(int(xyz.size() / 3), xyz.data(), 1, pyramid.data(),
                                     int(tets.size() / 4), tets.data());
  }
};

// Only an apex on a sliver moves, along its axis and no higher than a tenth of the diagonal,
// and no tetrahedron round it turns over or gets worse than the worst was.
TEST(MshPyramids, AnApexOnASliverRisesWithinItsStar)
{
  const double diag = std::sqrt(2.0);
  {
    ApexStar low(0.03 * diag, false);
    ASSERT_LT(low.least(), 5);
    EXPECT_EQ(low.raise(), 1);
    EXPECT_GE(low.least(), 5);
    EXPECT_EQ(low.xyz[15], 0.5);
    EXPECT_EQ(low.xyz[16], 0.5);
    EXPECT_GT(low.xyz[17], 0.03 * diag);
    EXPECT_LE(low.xyz[17], 0.1 * diag + 1e-12);
  }
  {
    ApexStar fine(0.12, false);
    ASSERT_GE(fine.least(), 5);
    const std::vector<double> before = fine.xyz;
    EXPECT_EQ(fine.raise(), 0);
    EXPECT_EQ(fine.xyz, before);
  }
  {
    ApexStar capped(0.03 * diag, true);
    std::vector<double> signs, after;
    const double worst = capped.least(&signs);
    ASSERT_LT(worst, 5);
    capped.raise();
    EXPECT_GE(capped.least(&after), worst);
    for (size_t t = 0; t < signs.size(); ++t)
      EXPECT_GT(signs[t] * after[t], 0) << t;
    EXPECT_LT(capped.xyz[17], 0.03 * diag + 0.02);
  }
}

} // namespace
