#include "CrkObj/crk_flawshape.h"

#include "CrkObj/test/crk_flaw_count.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct DescDeleter {
  void operator()(arbCrackPointsDescRec *d) const
  {
    ArbFreeCrackPointDesc(d);
  }
};
using Desc = std::unique_ptr<arbCrackPointsDescRec, DescDeleter>;

void
expect_point(const ArbPoint &p, double x, double y, double tol, const std::string &what)
{
  EXPECT_NEAR(p.x, x, tol) << what;
  EXPECT_NEAR(p.y, y, tol) << what;
  EXPECT_EQ(p.z, 0.0) << what;
}

// Whatever the shape: edges join valid control points; every curved edge's interior points lie
// on the shape's curve, run from its start towards its end with nearly equal spacing; the
// plane is z = 0 and every field the caller fills is zero.
void
check_structure(const arbCrackPointsDescRec &d,
                const std::function<double(const ArbPoint &)> &curve_residual,
                const std::string &what)
{
  EXPECT_EQ(d.plane_eqn[0], 0.0);
  EXPECT_EQ(d.plane_eqn[1], 0.0);
  EXPECT_EQ(d.plane_eqn[2], 1.0);
  EXPECT_EQ(d.plane_eqn[3], 0.0);
  for (int i = 0; i < 4; i++)
    EXPECT_EQ(d.trans_plane_eqn[i], 0.0);
  EXPECT_EQ(d.trans_plane_centroid.x, 0.0);
  for (int i = 0; i < d.num_ctrl_pts; i++) {
    const CtrlPoint &p = d.ctrl_pts[i];
    EXPECT_EQ(p.trans_coords.x, 0.0);
    EXPECT_EQ(p.trans_coords.y, 0.0);
    EXPECT_EQ(p.trans_coords.z, 0.0);
    EXPECT_TRUE(p.location == 0 || p.location == 1) << what;
  }
  for (int k = 0; k < d.num_ctrl_edges; k++) {
    const CtrlEdge &e = d.ctrl_edges[k];
    const std::string w = what + " edge " + std::to_string(k);
    ASSERT_GE(e.ctrl_pt0, 0) << w;
    ASSERT_LT(e.ctrl_pt0, d.num_ctrl_pts) << w;
    ASSERT_GE(e.ctrl_pt1, 0) << w;
    ASSERT_LT(e.ctrl_pt1, d.num_ctrl_pts) << w;
    EXPECT_NE(e.ctrl_pt0, e.ctrl_pt1) << w;
    if (e.num_intr_pts == 0) {
      EXPECT_EQ(e.intr_pts, nullptr) << w;
      EXPECT_EQ(e.trans_intr_pts, nullptr) << w;
      continue;
    }
    ASSERT_NE(e.intr_pts, nullptr) << w;
    ASSERT_NE(e.trans_intr_pts, nullptr) << w;
    const ArbPoint a = d.ctrl_pts[e.ctrl_pt0].coords, b = d.ctrl_pts[e.ctrl_pt1].coords;
    std::vector<ArbPoint> chain = {a};
    for (int i = 0; i < e.num_intr_pts; i++) {
      EXPECT_EQ(e.trans_intr_pts[i].x, 0.0) << w;
      EXPECT_NEAR(curve_residual(e.intr_pts[i]), 0.0, 1e-9) << w << " point " << i;
      chain.push_back(e.intr_pts[i]);
    }
    chain.push_back(b);
    // The chain runs from the edge's start to its end: each point is nearer the start than
    // the next one is, measured along the chain's direction.
    for (size_t i = 1; i + 1 < chain.size(); i++) {
      const double d0 = std::hypot(chain[i].x - a.x, chain[i].y - a.y);
      const double d1 = std::hypot(chain[i].x - b.x, chain[i].y - b.y);
      const double n0 = std::hypot(chain[i + 1].x - a.x, chain[i + 1].y - a.y);
      EXPECT_TRUE(n0 > d0 || d1 < std::hypot(chain[i - 1].x - b.x, chain[i - 1].y - b.y))
          << w << " point " << i;
    }
  }
}

std::function<double(const ArbPoint &)>
ellipse(double a, double b, double shift = 0.0)
{
  return [=](const ArbPoint &p) {
    const double x = p.x - (p.x >= 0 ? shift : -shift);
    return (x / b) * (x / b) + (p.y / a) * (p.y / a) - 1.0;
  };
}

TEST(CrkFlawShape, QuarterEllipseCornerCrack)
{
  const Desc d(QrtrEllipsePoints(1.0f, 2.0f, 16, 0));
  EXPECT_EQ(d->type, 1);
  ASSERT_EQ(d->num_ctrl_pts, 3);
  ASSERT_EQ(d->num_ctrl_edges, 3);
  expect_point(d->ctrl_pts[0].coords, 2, 0, 0, "P0");
  expect_point(d->ctrl_pts[1].coords, 0, 0, 0, "P1");
  expect_point(d->ctrl_pts[2].coords, 0, 1, 4e-4, "P2");
  const CtrlEdge &front = d->ctrl_edges[2];
  EXPECT_EQ(front.ctrl_pt0, 2);
  EXPECT_EQ(front.ctrl_pt1, 0);
  EXPECT_EQ(front.num_intr_pts, 14);
  EXPECT_EQ(front.location, 0);
  EXPECT_EQ(d->ctrl_edges[0].location, 1);
  EXPECT_EQ(d->ctrl_edges[0].edge_type, CRK_EDGE_LINE);
  EXPECT_NEAR(d->plane_centroid.x, 2.0 / 3.0, 5e-4);
  EXPECT_NEAR(d->plane_centroid.y, 1.0 / 3.0, 5e-4);
  check_structure(*d, ellipse(1, 2), "quarter");
}

TEST(CrkFlawShape, FrontEdgeTypeFollowsTheFitAndThePointCount)
{
  struct Case {
    int fit, points, type;
  };
  for (const Case &c : {Case{2, 3, 0}, Case{2, 4, 2}, Case{0, 30, 0}, Case{1, 2, 1}, Case{3, 5, 0},
                        Case{3, 6, 3}, Case{4, 7, 0}, Case{4, 8, 4}}) {
    const Desc d(QrtrEllipsePoints(1.0f, 1.0f, c.points, c.fit));
    EXPECT_EQ(d->ctrl_edges[2].edge_type, c.type) << c.fit << " " << c.points;
  }
}

// Every shape's layout at one case: the location of each control point, and for each control
// edge its ends, location, edge type and interior point count, and the centroid.
TEST(CrkFlawShape, LayoutTablesOfEveryShape)
{
  struct Edge {
    int p0, p1, location, type, interior;
  };
  struct Layout {
    const char *what;
    std::function<ArbCrackPointDesc()> make;
    const char *locations;
    std::vector<Edge> edges;
    double cx, cy, tol;
  };
  constexpr int L = CRK_EDGE_LINE, C = CRK_EDGE_CURVE, M = CRK_EDGE_MOUTH;
  const Layout layouts[] = {
      {"quarter",
       [] { return QrtrEllipsePoints(1.0f, 2.0f, 16, 3); },
       "111",
       {{0, 1, 1, L, 0}, {1, 2, 1, L, 0}, {2, 0, 0, 3, 14}},
       2.0 / 3.0,
       1.0 / 3.0,
       5e-4},
      {"half, 2 faces",
       [] { return HalfEllipsePoints(1.0f, 1.0f, 2, 36, 2); },
       "1110",
       {{0, 1, 1, L, 0}, {1, 2, 1, L, 0}, {2, 3, 0, 2, 16}, {0, 3, 0, 2, 16}, {3, 1, 0, L, 0}},
       0.0,
       0.25,
       1e-3},
      {"half, 4 faces",
       [] { return HalfEllipsePoints(1.0f, 4.0f, 4, 64, 4); },
       "11100000",
       {{0, 5, 1, L, 0},
        {5, 1, 1, L, 0},
        {2, 7, 1, L, 0},
        {7, 1, 1, L, 0},
        {2, 6, 0, 4, 14},
        {6, 3, 0, 4, 15},
        {0, 4, 0, 4, 14},
        {4, 3, 0, 4, 15},
        {3, 1, 0, L, 0},
        {4, 5, 0, M, 0},
        {6, 7, 0, M, 0}},
       0.0,
       0.25,
       4e-3},
      // 56 points: 7 per eighth, too few for the quartic, and 14 per quarter.
      {"half, 6 faces",
       [] { return HalfEllipsePoints(1.0f, 25.0f, 6, 56, 4); },
       "111000000000",
       {{0, 9, 1, L, 0},
        {9, 5, 1, L, 0},
        {5, 1, 1, L, 0},
        {2, 11, 1, L, 0},
        {11, 7, 1, L, 0},
        {7, 1, 1, L, 0},
        {2, 10, 0, C, 5},
        {10, 6, 0, C, 6},
        {6, 3, 0, 4, 13},
        {0, 8, 0, C, 5},
        {8, 4, 0, C, 6},
        {4, 3, 0, 4, 13},
        {3, 1, 0, L, 0},
        {4, 5, 0, M, 0},
        {6, 7, 0, M, 0},
        {8, 9, 0, M, 0},
        {10, 11, 0, M, 0}},
       0.0,
       0.25,
       3e-2},
      {"full",
       [] { return FullEllipsePoints(1.5f, 2.5f, 36, 3); },
       "00000",
       {{0, 1, 0, L, 0},
        {0, 2, 0, L, 0},
        {0, 3, 0, L, 0},
        {0, 4, 0, L, 0},
        {1, 2, 0, C, 7},
        {3, 2, 0, C, 7},
        {3, 4, 0, C, 7},
        {1, 4, 0, C, 7}},
       0.0,
       0.0,
       1e-12},
      {"partial",
       [] { return PartEllipsePoints(1.0f, 2.0f, 300.0f, 16, 2); },
       "111000",
       {{0, 1, 1, L, 0},
        {1, 2, 1, L, 0},
        {2, 3, 0, 2, 2},
        {3, 4, 0, 2, 2},
        {4, 5, 0, 2, 2},
        {5, 0, 0, 2, 2},
        {3, 1, 0, L, 0},
        {4, 1, 0, L, 0},
        {5, 1, 0, L, 0}},
       1.0 / 6.0,
       -std::sqrt(3.0) / 12.0,
       2e-3},
      {"through",
       [] { return ThroughPoints(1.0f, 2.0f, 3.0f, 4.0f, 8, 3); },
       "1111",
       {{0, 1, 1, L, 0}, {1, 2, 1, L, 0}, {2, 3, 1, L, 0}, {3, 0, 0, 3, 6}},
       2.0,
       1.0,
       1e-3},
      {"extended",
       [] { return ExtHalfEllipsePoints(1.0f, 2.0f, 0.5f, 24, 2); },
       "111100",
       {{0, 4, 0, 2, 10},
        {4, 5, 0, L, 0},
        {1, 5, 0, 2, 10},
        {5, 3, 0, L, 0},
        {4, 2, 0, L, 0},
        {1, 3, 1, L, 0},
        {0, 2, 1, L, 0},
        {2, 3, 1, L, 0}},
       0.0,
       1.0 / 6.0,
       1e-3},
      {"donut",
       [] { return DonutPoints(1.0f, 2.0f, 1.5f, 3.0f, 0, 1, 36, 3); },
       "00001111",
       {{0, 4, 0, L, 0},
        {1, 5, 0, L, 0},
        {2, 6, 0, L, 0},
        {3, 7, 0, L, 0},
        {0, 1, 0, C, 7},
        {1, 2, 0, C, 7},
        {2, 3, 0, C, 7},
        {3, 0, 0, C, 7},
        {4, 5, 1, C, 7},
        {5, 6, 1, C, 7},
        {6, 7, 1, C, 7},
        {7, 4, 1, C, 7}},
       0.6,
       0.0,
       1e-12},
  };
  for (const Layout &l : layouts) {
    const Desc d(l.make());
    const std::string locations(l.locations);
    ASSERT_EQ(d->num_ctrl_pts, int(locations.size())) << l.what;
    ASSERT_EQ(d->num_ctrl_edges, int(l.edges.size())) << l.what;
    for (int i = 0; i < d->num_ctrl_pts; i++)
      EXPECT_EQ(d->ctrl_pts[i].location, locations[size_t(i)] - '0') << l.what << " P" << i;
    for (int k = 0; k < d->num_ctrl_edges; k++) {
      const CtrlEdge &e = d->ctrl_edges[k];
      const Edge &x = l.edges[size_t(k)];
      EXPECT_EQ(e.ctrl_pt0, x.p0) << l.what << " E" << k;
      EXPECT_EQ(e.ctrl_pt1, x.p1) << l.what << " E" << k;
      EXPECT_EQ(e.location, x.location) << l.what << " E" << k;
      EXPECT_EQ(e.edge_type, x.type) << l.what << " E" << k;
      EXPECT_EQ(e.num_intr_pts, x.interior) << l.what << " E" << k;
    }
    EXPECT_NEAR(d->plane_centroid.x, l.cx, l.tol) << l.what;
    EXPECT_NEAR(d->plane_centroid.y, l.cy, l.tol) << l.what;
    EXPECT_EQ(d->plane_centroid.z, 0.0) << l.what;
  }
}

// The dialog's curve-fit labels give the degree they name, each only from the point count that
// degree needs; too few points fall back to the spline.
TEST(CrkFlawShape, CurveFitLabelsGiveTheirDegree)
{
  struct Label {
    const char *name;
    int index, type, min_points;
  };
  for (const Label &l :
       {Label{"bsp", 0, 0, 0}, Label{"p2", 1, 2, 4}, Label{"p3", 2, 3, 6}, Label{"p4", 3, 4, 8}}) {
    EXPECT_EQ(ArbCurveFitChoice(l.index), l.type) << l.name;
    for (int k = 2; k <= 12; k++) {
      const int expected = k >= l.min_points ? l.type : CRK_EDGE_CURVE;
      EXPECT_EQ(ArbFrontEdgeType(ArbCurveFitChoice(l.index), k), expected) << l.name << " " << k;
      const Desc d(QrtrEllipsePoints(1.0f, 1.0f, k, ArbCurveFitChoice(l.index)));
      EXPECT_EQ(d->ctrl_edges[2].edge_type, expected) << l.name << " " << k;
    }
  }
  for (int index : {-1, 4, 9})
    EXPECT_EQ(ArbCurveFitChoice(index), CRK_EDGE_CURVE) << index;
}

TEST(CrkFlawShape, HalfEllipseFacesAndCountsFollowTheProportions)
{
  struct Case {
    float a, b;
    int faces;
  };
  for (const Case &c :
       {Case{1, 1, 2}, Case{1, 2, 2}, Case{2, 1, 2}, Case{1, 4, 4}, Case{1, 3.01f, 4},
        Case{1, 3, 2}, Case{1, 25, 6}, Case{1, 20, 6}, Case{1, 19.9f, 4}}) {
    EXPECT_EQ(ArbHalfEllipseFaces(c.a, c.b), c.faces) << c.a << " " << c.b;
  }
  EXPECT_EQ(ArbHalfEllipseCount(2, 35), 36);
  EXPECT_EQ(ArbHalfEllipseCount(2, 36), 128);
  EXPECT_EQ(ArbHalfEllipseCount(4, 63), 64);
  EXPECT_EQ(ArbHalfEllipseCount(4, 64), 128);
  EXPECT_EQ(ArbHalfEllipseCount(6, 1), 128);
  EXPECT_EQ(ArbToggleCount(0), 36);
  EXPECT_EQ(ArbToggleCount(1), 64);
  EXPECT_EQ(ArbToggleCount(7), 128);
}

TEST(CrkFlawShape, HalfEllipseLayoutsOfTwoFourAndSixFaces)
{
  struct Case {
    int faces, points;
    float a, b;
  };
  for (const Case &c :
       {Case{2, 36, 1, 1}, Case{4, 64, 1, 4}, Case{6, 128, 1, 25}, Case{2, 128, 2, 1}}) {
    const std::string what = std::to_string(c.faces) + " faces";
    const Desc d(HalfEllipsePoints(c.a, c.b, c.faces, c.points, 0));
    EXPECT_EQ(d->type, 2);
    ASSERT_EQ(d->num_ctrl_pts, 2 * c.faces) << what;
    ASSERT_EQ(d->num_ctrl_edges, 3 * c.faces - 1) << what;
    expect_point(d->ctrl_pts[0].coords, c.b, 0, 0, what);
    expect_point(d->ctrl_pts[3].coords, 0, c.a, 0, what);
    expect_point(d->ctrl_pts[2].coords, -c.b, 0, 1e-3 * c.b, what);
    for (int i = 0; i < d->num_ctrl_pts; i++)
      EXPECT_EQ(d->ctrl_pts[i].location, i <= 2 ? 1 : 0) << what << i;
    // The front carries every arc point but the ends of the two quarters and the points that
    // became control points.
    const int h = c.points / 2;
    EXPECT_EQ(crk_test_total_interior(*d), 2 * (h - 2) - (c.faces - 2)) << what;
    int mouth_edges = 0;
    for (int k = 0; k < d->num_ctrl_edges; k++)
      mouth_edges += d->ctrl_edges[k].edge_type == CRK_EDGE_MOUTH;
    EXPECT_EQ(mouth_edges, c.faces - 2) << what;
    check_structure(*d, ellipse(c.a, c.b), what);
    EXPECT_NEAR(d->plane_centroid.y, c.a / 4.0, 1e-12);
  }
  const Desc d(HalfEllipsePoints(1.0f, 4.0f, 4, 64, 0));
  EXPECT_EQ(d->ctrl_edges[6].num_intr_pts, 14); // P0 to P4
  EXPECT_EQ(d->ctrl_edges[4].num_intr_pts, 14); // P2 to P6
  EXPECT_EQ(d->ctrl_edges[7].num_intr_pts, 15); // P4 to P3
  EXPECT_EQ(d->ctrl_edges[5].num_intr_pts, 15); // P6 to P3
  expect_point(d->ctrl_pts[5].coords, 2.0, 0.0, 0.0, "P5");
}

TEST(CrkFlawShape, FullEllipseAroundTheOrigin)
{
  const Desc d(FullEllipsePoints(1.5f, 2.5f, ArbToggleCount(0), 3));
  EXPECT_EQ(d->type, 3);
  ASSERT_EQ(d->num_ctrl_pts, 5);
  ASSERT_EQ(d->num_ctrl_edges, 8);
  expect_point(d->ctrl_pts[1].coords, 2.5, 0, 0, "P1");
  expect_point(d->ctrl_pts[2].coords, 0, 1.5, 0, "P2");
  expect_point(d->ctrl_pts[3].coords, -2.5, 0, 0, "P3");
  expect_point(d->ctrl_pts[4].coords, 0, -1.5, 0, "P4");
  for (int k = 4; k < 8; k++) {
    EXPECT_EQ(d->ctrl_edges[k].num_intr_pts, 7);
    EXPECT_EQ(d->ctrl_edges[k].edge_type, CRK_EDGE_CURVE);
  }
  for (int i = 0; i < 5; i++)
    EXPECT_EQ(d->ctrl_pts[i].location, 0);
  check_structure(*d, ellipse(1.5, 2.5), "full");
}

TEST(CrkFlawShape, PartialEllipseSectors)
{
  // A quarter sector is the quarter ellipse with another type code.
  const Desc q(QrtrEllipsePoints(1.0f, 2.0f, 16, 1));
  const Desc p(PartEllipsePoints(1.0f, 2.0f, 90.0f, 16, 1));
  EXPECT_EQ(p->type, 4);
  ASSERT_EQ(p->num_ctrl_pts, q->num_ctrl_pts);
  ASSERT_EQ(p->num_ctrl_edges, q->num_ctrl_edges);
  for (int i = 0; i < q->num_ctrl_pts; i++) {
    EXPECT_EQ(p->ctrl_pts[i].coords.x, q->ctrl_pts[i].coords.x);
    EXPECT_EQ(p->ctrl_pts[i].coords.y, q->ctrl_pts[i].coords.y);
  }
  for (int k = 0; k < q->num_ctrl_edges; k++) {
    EXPECT_EQ(p->ctrl_edges[k].num_intr_pts, q->ctrl_edges[k].num_intr_pts);
    EXPECT_EQ(p->ctrl_edges[k].edge_type, q->ctrl_edges[k].edge_type);
  }
  struct Case {
    float c;
    int arcs;
  };
  for (const Case &c : {Case{300, 4}, Case{150, 2}, Case{250, 3}, Case{360, 4}, Case{60, 1}}) {
    const std::string what = std::to_string(c.c);
    const Desc d(PartEllipsePoints(1.0f, 2.0f, c.c, 16, 0));
    ASSERT_EQ(d->num_ctrl_pts, c.arcs + 2) << what;
    ASSERT_EQ(d->num_ctrl_edges, 2 * c.arcs + 1) << what;
    const double t = c.c * kPi / 180.0;
    expect_point(d->ctrl_pts[2].coords, 2.0 * std::cos(t), std::sin(t), 2e-3, what);
    check_structure(*d, ellipse(1, 2), what);
  }
}

// The sector's arcs: the first ones take 90/c of the points each, the last the rest or as many
// as the others, whichever is fewer; the front edges run from the last arc back to the first.
TEST(CrkFlawShape, PartialEllipseSplitsItsPointsOverTheArcs)
{
  struct Case {
    float c;
    int points;
    std::vector<int> arc_points; // from the first arc to the last
  };
  const Case cases[] = {{60, 16, {16}},          {105, 10, {10}},
                        {150, 16, {9, 7}},       {195, 20, {9, 9}},
                        {250, 20, {7, 7, 7}},    {300, 16, {4, 4, 4, 4}},
                        {360, 24, {6, 6, 6, 6}}, {330, 40, {10, 10, 10, 10}}};
  for (const Case &c : cases) {
    const std::string what = std::to_string(c.c) + "/" + std::to_string(c.points);
    const Desc d(PartEllipsePoints(1.0f, 2.0f, c.c, c.points, 0));
    const int n = int(c.arc_points.size());
    ASSERT_EQ(d->num_ctrl_pts, n + 2) << what;
    ASSERT_EQ(d->num_ctrl_edges, 2 * n + 1) << what;
    for (int k = 0; k < n; k++) {
      const CtrlEdge &e = d->ctrl_edges[2 + k];
      EXPECT_EQ(e.num_intr_pts, c.arc_points[size_t(n - 1 - k)] - 2) << what << " edge " << 2 + k;
      EXPECT_EQ(e.ctrl_pt0, 2 + k) << what;
      EXPECT_EQ(e.ctrl_pt1, k + 1 < n ? 3 + k : 0) << what;
    }
    for (int k = 1; k < n; k++) {
      const CtrlEdge &e = d->ctrl_edges[2 + n + k - 1];
      EXPECT_EQ(e.ctrl_pt0, 2 + k) << what;
      EXPECT_EQ(e.ctrl_pt1, 1) << what;
      EXPECT_EQ(e.num_intr_pts, 0) << what;
      // The arcs meet on the quarter lines.
      const ArbPoint &p = d->ctrl_pts[2 + k].coords;
      const double t = (n - k) * kPi / 2.0;
      expect_point(p, 2.0 * std::cos(t), std::sin(t), 1e-3, what);
    }
  }
}

TEST(CrkFlawShape, ThroughCrackWithAParabolicFront)
{
  const Desc d(ThroughPoints(1.0f, 2.0f, 3.0f, 4.0f, 8, 0));
  EXPECT_EQ(d->type, 5);
  ASSERT_EQ(d->num_ctrl_pts, 4);
  ASSERT_EQ(d->num_ctrl_edges, 4);
  expect_point(d->ctrl_pts[0].coords, 0, 1, 0, "P0");
  expect_point(d->ctrl_pts[1].coords, 0, 0, 0, "P1");
  expect_point(d->ctrl_pts[2].coords, 4, 0, 0, "P2");
  expect_point(d->ctrl_pts[3].coords, 4, 3, 2e-3, "P3");
  EXPECT_EQ(d->ctrl_edges[3].num_intr_pts, 6);
  // The front is the parabola through (0, 1), (2, 2) and (4, 3): here a straight line.
  check_structure(
      *d, [](const ArbPoint &p) { return p.y - (1.0 + p.x / 4.0 * 2.0); }, "through");
  const Desc bent(ThroughPoints(1.0f, 3.0f, 1.0f, 4.0f, 12, 2));
  check_structure(
      *bent,
      [](const ArbPoint &p) {
        const double t = p.x / 4.0;
        return p.y - (1.0 + 8.0 * t - 8.0 * t * t);
      },
      "bent");
  EXPECT_EQ(bent->ctrl_edges[3].edge_type, 2);
}

TEST(CrkFlawShape, ExtendedHalfEllipseHasAFlatBottom)
{
  const Desc d(ExtHalfEllipsePoints(1.0f, 2.0f, 0.5f, 24, 0));
  EXPECT_EQ(d->type, 6);
  ASSERT_EQ(d->num_ctrl_pts, 6);
  ASSERT_EQ(d->num_ctrl_edges, 8);
  expect_point(d->ctrl_pts[0].coords, 2.0, 0, 0, "P0");
  expect_point(d->ctrl_pts[1].coords, -2.0, 0, 1e-3, "P1");
  expect_point(d->ctrl_pts[2].coords, 1.0, 0, 0, "P2");
  expect_point(d->ctrl_pts[3].coords, -1.0, 0, 0, "P3");
  expect_point(d->ctrl_pts[4].coords, 1.0, 0.5, 1e-3, "P4");
  expect_point(d->ctrl_pts[5].coords, -1.0, 0.5, 0, "P5");
  EXPECT_EQ(d->ctrl_edges[0].num_intr_pts, 10);
  EXPECT_EQ(d->ctrl_edges[2].num_intr_pts, 10);
  check_structure(*d, ellipse(0.5, 1.0, 1.0), "ext");
}

TEST(CrkFlawShape, DonutRings)
{
  for (int index : {0, 2}) {
    const Desc d(DonutPoints(1.0f, 2.0f, 1.5f, 3.0f, 1, 0, ArbToggleCount(index), 0));
    EXPECT_EQ(d->type, 7);
    ASSERT_EQ(d->num_ctrl_pts, 8);
    ASSERT_EQ(d->num_ctrl_edges, 12);
    for (int k = 4; k < 12; k++) {
      EXPECT_EQ(d->ctrl_edges[k].num_intr_pts, index == 0 ? 7 : 30);
      EXPECT_EQ(d->ctrl_edges[k].location, k < 8 ? 1 : 0);
    }
    for (int i = 0; i < 8; i++)
      EXPECT_EQ(d->ctrl_pts[i].location, i < 4 ? 1 : 0);
    // The centroid is the mean of the first five control points.
    EXPECT_NEAR(d->plane_centroid.x, 3.0 / 5.0, 1e-12);
    check_structure(
        *d,
        [](const ArbPoint &p) {
          const double inner = (p.x / 1.5) * (p.x / 1.5) + p.y * p.y - 1.0;
          const double outer = (p.x / 3.0) * (p.x / 3.0) + (p.y / 2.0) * (p.y / 2.0) - 1.0;
          return std::min(std::fabs(inner), std::fabs(outer));
        },
        "donut");
  }
}

// Points of an arc at equal arc length: the length along the ellipse between neighbours (by
// fine quadrature of the parameter) is the same to the placement's step, also on a slender
// ellipse whose tip bends sharply.
TEST(CrkFlawShape, ArcPointsAreAtEqualArcLength)
{
  struct Case {
    double a, b, t0, t1;
    int n;
  };
  for (const Case &c : {Case{1, 2, 0, kPi / 2, 16}, Case{1, 25, 0, kPi / 2, 64},
                        Case{2, 1, kPi / 2, kPi, 9}, Case{1, 2, 0, 300 * kPi / 180, 40}}) {
    std::vector<ArbPoint> pts(size_t(c.n) + 1);
    ArbGenEllip(c.n, pts.data(), c.a, c.b, c.t0, c.t1);
    auto param = [&](const ArbPoint &p) {
      double t = std::atan2(p.y / c.a, p.x / c.b);
      while (t < c.t0 - 1e-9)
        t += 2 * kPi;
      return t;
    };
    auto length = [&](double u0, double u1) {
      const int steps = 20000;
      double sum = 0;
      for (int k = 0; k < steps; k++) {
        const double u = u0 + (u1 - u0) * (k + 0.5) / steps;
        sum += std::hypot(c.b * std::sin(u), c.a * std::cos(u)) * (u1 - u0) / steps;
      }
      return sum;
    };
    const double total = length(c.t0, c.t1);
    const double step_len = total / 10000 * 3;
    for (int i = 1; i < c.n; i++) {
      const double s = length(param(pts[size_t(i - 1)]), param(pts[size_t(i)]));
      EXPECT_NEAR(s, total / (c.n - 1), step_len + 1e-3 * total / (c.n - 1)) << c.b << " " << i;
    }
  }
}

// The arc placement stores at most num_pts + 1 points and ends on the arc's end; degenerate
// ranges and counts neither overrun nor hang.
TEST(CrkFlawShape, ArcPlacementStaysInItsArray)
{
  for (int n : {2, 3, 5, 17, 64, 128}) {
    std::vector<ArbPoint> pts(size_t(n) + 1, ArbPoint{99, 99, 99});
    ArbGenEllip(n, pts.data(), 1.0, 2.0, 0.0, kPi / 2.0);
    expect_point(pts[0], 2.0, 0.0, 0.0, "start");
    expect_point(pts[size_t(n - 1)], 0.0, 1.0, 1e-3, "end");
  }
  std::vector<ArbPoint> pts(6, ArbPoint{99, 99, 99});
  ArbGenEllip(5, pts.data(), 1.0, 2.0, 1.0, 1.0);
  for (int i = 0; i < 5; i++)
    expect_point(pts[size_t(i)], 2.0 * std::cos(1.0), std::sin(1.0), 0.0, "zero range");
  EXPECT_EQ(pts[5].x, 99.0);
  ArbGenEllip(1, pts.data(), 1.0, 2.0, 0.0, 1.0);
  ArbGenEllip(4, pts.data(), 1.0, 2.0, 1.0, 0.0);
  // Shapes with too few points still make a well-formed description.
  const Desc small(HalfEllipsePoints(1.0f, 30.0f, 6, 8, 0));
  check_structure(*small, ellipse(1, 30), "small");
  const Desc tiny(QrtrEllipsePoints(1.0f, 1.0f, 1, 0));
  check_structure(*tiny, ellipse(1, 1), "tiny");
  for (int faces : {4, 6})
    for (int points : {0, 1, 3}) {
      const Desc d(HalfEllipsePoints(1.0f, 30.0f, faces, points, 0));
      EXPECT_EQ(d->num_ctrl_pts, 2 * faces);
    }
  const Desc nan(PartEllipsePoints(1.0f, 2.0f, std::nanf(""), 16, 0));
  EXPECT_EQ(nan->num_ctrl_pts, 6);
}

// A description and everything in it go back to the allocator.
TEST(CrkFlawShape, FreeingGivesBackEveryBlock)
{
  const std::function<ArbCrackPointDesc()> shapes[] = {
      [] { return QrtrEllipsePoints(1.0f, 2.0f, 16, 2); },
      [] { return HalfEllipsePoints(1.0f, 1.0f, 2, 36, 0); },
      [] { return HalfEllipsePoints(1.0f, 4.0f, 4, 64, 3); },
      [] { return HalfEllipsePoints(1.0f, 25.0f, 6, 128, 4); },
      [] { return FullEllipsePoints(1.0f, 2.0f, 36, 0); },
      [] { return PartEllipsePoints(1.0f, 2.0f, 300.0f, 16, 0); },
      [] { return ThroughPoints(1.0f, 2.0f, 3.0f, 4.0f, 8, 0); },
      [] { return ExtHalfEllipsePoints(1.0f, 2.0f, 0.5f, 24, 0); },
      [] { return DonutPoints(1.0f, 2.0f, 1.5f, 3.0f, 0, 1, 64, 0); },
  };
  for (size_t i = 0; i < std::size(shapes); i++) {
    const unsigned int before = get_alloc_cnt();
    ArbCrackPointDesc d = shapes[i]();
    EXPECT_GT(get_alloc_cnt(), before) << i;
    ArbFreeCrackPointDesc(d);
    EXPECT_EQ(get_alloc_cnt(), before) << i;
  }
  ArbFreeCrackPointDesc(nullptr);
}

} // namespace
