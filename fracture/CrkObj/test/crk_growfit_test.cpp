// The new front fitted to the model, on the two-region box [0, 2] x [0, 1] x [0, 1] cracked in
// its interior square at x = 1: a through crack (the strip y < 0.2, front from face z = 0 to
// face z = 1) and an embedded crack (two cells, a closed front). The new points are moved to
// x = 1.1, inside the right-hand region.

#include "CrkObj/crk_fit.h"
#include "CrkObj/crk_grow.h"
#include "CrkObj/crk_sup_int.h"
#include "CrkObj/test/crk_grow_fixture.h"
#include "CrkObj/test/crk_send.h"
#include "Dgb/dgb_params.h"
#include "Host/host_crk_dialogs.h"
#include "Red/red_adj.h"
#include "Red/red_collect.h"
#include "Red/test/red_check.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_region_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using crk_test::ptr;

float
gap(const GeoPoint &a, const GeoPoint &b)
{
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

GeoPoint
at(const Reg_pnt &p)
{
  return {p.pt.x, p.pt.y, p.pt.z};
}

class CrkGrowFit : public CrkGrowFixture {
protected:
  void SetUp() override
  {
    CrkGrowFixture::SetUp();
    Face *sq = nullptr, *p = nullptr, *q = nullptr;
    ASSERT_EQ(red_two_region_build(&sq, nullptr, nullptr), 1);
    ASSERT_EQ(red_midsquare_cells(sq, &p, &q), 1);
    cells_ = {p, q};
    strip_ = red_midsquare_cell(0, 0.2f, 0, 1);
    ASSERT_NE(strip_, nullptr);
    crk_ = OdcSendFactoryMsg(ThreeDCrkClass, "new", 1, 0, 0, 0, 0);
  }
  void TearDown() override
  {
    host_crk_dialog_presets(nullptr);
    CrkGrowFixture::TearDown();
  }
  // The crack from the faces, its first front subdivided into n_sdv steps.
  FrontData crack(const std::vector<Face *> &faces, int n_sdv)
  {
    std::vector<FaceData> data;
    for (Face *f : faces)
      data.push_back(FaceData{f, GEO});
    gblFaceCollection col{static_cast<int>(data.size()), data.data()};
    EXPECT_EQ(crk_send(crk_, "initiate", ptr(&col)), 1);
    ThreeDCrkPart *part = ThreeDCrkData(crk_);
    part->tolerance = 0.01f;
    part->crk_options->n_sdv = n_sdv;
    int np = 0;
    std::vector<int> end_pos(64);
    EXPECT_EQ(crk_send(crk_, "fillCrackFrontPoints", 0, ptr(&np), ptr(end_pos.data()), 0), 1);
    FrontData f;
    f.r = &part->sif_resp[0];
    f.n = np;
    f.pts = f.r->pt_list;
    f.edges = f.r->edge_list;
    f.triads = f.r->loc_triad;
    front_edge_ = f.edges[1];
    return f;
  }
  // The through crack's new points at x = 1.1, y = 0.3, along z from z0 to z1, with a
  // parabolic bulge of the given height in y.
  static std::vector<GeoPoint> line(int n, float z0, float z1, float bulge = 0)
  {
    std::vector<GeoPoint> out;
    for (int i = 0; i < n; i++) {
      const float u = static_cast<float>(i) / static_cast<float>(n - 1);
      out.push_back({1.1f, 0.3f + bulge * 4 * u * (1 - u), z0 + (z1 - z0) * u});
    }
    return out;
  }
  static int count_located(const SifResp *r, int n)
  {
    int k = 0;
    for (int i = 0; i < n; i++)
      k += r->fit_pts[i].pt.face || r->fit_bdry[i] ? 1 : 0;
    return k;
  }
  std::vector<Face *> cells_;
  Face *strip_ = nullptr;
  OdcObject crk_ = 0;
  Edge *front_edge_ = nullptr;
};

TEST_F(CrkGrowFit, ShortPointsReachTheFreeSurface)
{
  FrontData f = crack({strip_}, 8);
  ASSERT_GE(f.n, 5);
  std::vector<GeoPoint> pts = line(f.n, 0.1f, 0.9f);
  DgbAutoProp prop{};
  prop.poly_type = 2;
  prop.poly_order = 0;
  ASSERT_EQ(crk_send(crk_, "showNewFrontAuto", ptr(front_edge_), ptr(pts.data()), ptr(&prop)), 1);
  EXPECT_EQ(prop.poly_type, 0);
  EXPECT_TRUE(f.r->fit_avail);
  EXPECT_TRUE(f.r->ext_avail);
  const float tol = ThreeDCrkData(crk_)->tolerance;
  // Both ends on the faces z = 0 and z = 1, straight ahead of the fitted line.
  ASSERT_NE(f.r->fit_pts[0].pt.face, nullptr);
  ASSERT_NE(f.r->fit_pts[f.n - 1].pt.face, nullptr);
  EXPECT_LT(gap(at(f.r->fit_pts[0]), GeoPoint{1.1f, 0.3f, 0}), tol);
  EXPECT_LT(gap(at(f.r->fit_pts[f.n - 1]), GeoPoint{1.1f, 0.3f, 1}), tol);
  // The interior points are the line itself, unlocated, in one region.
  for (int i = 1; i < f.n - 1; i++) {
    EXPECT_EQ(f.r->fit_pts[i].pt.face, nullptr) << i;
    EXPECT_FALSE(f.r->fit_bdry[i]);
    EXPECT_LT(gap(at(f.r->fit_pts[i]), pts[static_cast<size_t>(i)]), tol) << i;
    EXPECT_EQ(f.r->fit_pts[i].reg, f.r->fit_pts[0].reg);
  }
  EXPECT_EQ(crk_send(crk_, "fitAvail", 0), 1);
}

TEST_F(CrkGrowFit, OvershootingPointsAreFreeAndTheEndMovesIn)
{
  FrontData f = crack({strip_}, 10);
  std::vector<GeoPoint> pts = line(f.n, -0.25f, 1.25f);
  DgbAutoProp prop{};
  prop.poly_type = 0;
  prop.poly_order = 2;
  ASSERT_EQ(crk_send(crk_, "showNewFrontAuto", ptr(front_edge_), ptr(pts.data()), ptr(&prop)), 1);
  const float tol = ThreeDCrkData(crk_)->tolerance;
  int first = -1, last = -1;
  for (int i = 0; i < f.n; i++)
    if (f.r->fit_pts[i].pt.face) {
      if (first < 0)
        first = i;
      last = i;
    }
  ASSERT_GE(first, 0);
  EXPECT_GT(first, 0);
  EXPECT_LT(last, f.n - 1);
  EXPECT_EQ(count_located(f.r, f.n), 2);
  EXPECT_LT(gap(at(f.r->fit_pts[first]), GeoPoint{1.1f, 0.3f, 0}), tol);
  EXPECT_LT(gap(at(f.r->fit_pts[last]), GeoPoint{1.1f, 0.3f, 1}), tol);
  // The points outside the body are in the free region; the located ends sit at the first
  // and last point inside.
  Region *outer = red_hier_regions(GEO_MODEL).front();
  for (int i = 0; i < f.n; i++) {
    const float z = pts[static_cast<size_t>(i)].z;
    if (z < -tol || z > 1 + tol) {
      EXPECT_EQ(f.r->fit_pts[i].reg, outer) << i;
      EXPECT_EQ(f.r->fit_pts[i].pt.face, nullptr) << i;
    }
  }
  EXPECT_GT(pts[static_cast<size_t>(first)].z, -0.2f);
  EXPECT_LT(pts[static_cast<size_t>(last)].z, 1.2f);
}

TEST_F(CrkGrowFit, CurvedPointsAreFittedBackAndRawWithoutUseFit)
{
  FrontData f = crack({strip_}, 8);
  // A parabola is fitted back exactly by order 2.
  std::vector<GeoPoint> pts = line(f.n, 0.05f, 0.95f, 0.1f);
  DgbPoly poly{};
  poly.poly_type = 0;
  poly.fixed_order = 2;
  poly.use_fit = 1;
  poly.edge_division = 1;
  const HostCrkDialogPresets presets{nullptr, nullptr, nullptr, nullptr, &poly};
  host_crk_dialog_presets(&presets);
  int division = 0;
  ASSERT_EQ(crk_send(crk_, "showNewFront", ptr(front_edge_), ptr(pts.data()), ptr(&division)), 1);
  EXPECT_EQ(division, 1);
  const float tol = ThreeDCrkData(crk_)->tolerance;
  for (int i = 1; i < f.n - 1; i++)
    EXPECT_LT(gap(at(f.r->fit_pts[i]), pts[static_cast<size_t>(i)]), tol) << i;
  EXPECT_NE(f.r->fit_pts[0].pt.face, nullptr);

  // A straight fit of the same points: with use_fit 0 the unlocated points keep the raw
  // positions while the located ends stay on the surfaces.
  poly.fixed_order = 1;
  poly.use_fit = 0;
  host_crk_dialog_presets(&presets);
  ASSERT_EQ(crk_send(crk_, "showNewFront", ptr(front_edge_), ptr(pts.data()), ptr(&division)), 1);
  for (int i = 0; i < f.n; i++) {
    const float z = f.r->fit_pts[i].pt.z;
    if (f.r->fit_pts[i].pt.face) {
      EXPECT_TRUE(std::fabs(z) < tol || std::fabs(z - 1) < tol) << i;
    } else {
      EXPECT_EQ(gap(at(f.r->fit_pts[i]), pts[static_cast<size_t>(i)]), 0.0f) << i;
    }
  }

  // The helper fits the stored points with given options and hands the positions out.
  std::vector<GeoPoint> out(static_cast<size_t>(f.n));
  poly.fixed_order = 2;
  EXPECT_EQ(crk_send(crk_, "showNewFront_Helper", ptr(front_edge_), ptr(&poly), ptr(out.data())),
            f.n);
  for (int i = 1; i < f.n - 1; i++)
    EXPECT_LT(gap(out[static_cast<size_t>(i)], pts[static_cast<size_t>(i)]), tol) << i;

  // Cancel keeps the stored points and leaves no fit.
  host_crk_dialogs_accept(0);
  EXPECT_EQ(crk_send(crk_, "showNewFront", ptr(front_edge_), ptr(pts.data()), ptr(&division)), 0);
  host_crk_dialogs_accept(1);
  EXPECT_FALSE(f.r->fit_avail);
  EXPECT_TRUE(f.r->ext_avail);
  // An order the points cannot carry fails the fit.
  poly.fixed_order = f.n;
  host_crk_dialog_presets(&presets);
  EXPECT_EQ(crk_send(crk_, "showNewFront", ptr(front_edge_), ptr(pts.data()), ptr(&division)), 0);
  EXPECT_FALSE(f.r->fit_avail);
}

TEST_F(CrkGrowFit, EmbeddedClosedFrontEndsWithPieceBoundaryMarksOnly)
{
  FrontData f = crack(cells_, 24);
  ASSERT_TRUE(crk_send(crk_, "closedFront", 0));
  std::vector<GeoPoint> pts(static_cast<size_t>(f.n));
  for (int i = 0; i < f.n; i++)
    pts[static_cast<size_t>(i)] = {1.1f, f.pts[i].y, f.pts[i].z};
  DgbAutoProp prop{};
  ASSERT_EQ(crk_send(crk_, "showNewFrontAuto", ptr(front_edge_), ptr(pts.data()), ptr(&prop)), 1);
  // Only the old front's vertices are marked, and nothing lies on a face.
  lstHandle vl = ThreeDCrkData(crk_)->fronts[0].frontVLST;
  const int nv = lstSIZE(vl);
  int marks = 0;
  for (int i = 0; i < f.n; i++) {
    EXPECT_EQ(f.r->fit_pts[i].pt.face, nullptr) << i;
    marks += f.r->fit_bdry[i] ? 1 : 0;
  }
  EXPECT_EQ(marks, nv);
  EXPECT_TRUE(f.r->fit_bdry[0]);
  EXPECT_TRUE(f.r->fit_bdry[f.n - 1]);
  EXPECT_LT(gap(at(f.r->fit_pts[0]), at(f.r->fit_pts[f.n - 1])), 1e-5f);
}

// Pieces split at the front's vertices or where the user asks meet at points with the
// piece-boundary mark; the two ends are placed on the faces z = 0 and z = 1.
TEST_F(CrkGrowFit, PiecesMeetAtMarkedPoints)
{
  FrontData f = crack({strip_}, 8);
  // The front's vertices: its tips and the cuts of the square at z = 0.25 and z = 0.75.
  ASSERT_EQ(lstSIZE(ThreeDCrkData(crk_)->fronts[0].frontVLST), 4);
  std::vector<int> at_cuts;
  for (int i = 0; i < f.n; i++)
    if (std::fabs(f.pts[i].z - 0.25f) < 1e-4f || std::fabs(f.pts[i].z - 0.75f) < 1e-4f)
      at_cuts.push_back(i);
  ASSERT_EQ(at_cuts.size(), 2u);
  std::vector<GeoPoint> pts = line(f.n, 0.05f, 0.95f, 0.05f);
  int num_pts[] = {3}, order[] = {1, 2};
  struct Case {
    const char *name;
    int type, fixed_order, pieces;
    std::vector<int> marks;
  };
  const Case cases[] = {
      {"at the vertices, order 0 taken as 2", 1, 0, 0, at_cuts},
      {"user pieces", 2, 0, 2, {3}},
  };
  const float tol = ThreeDCrkData(crk_)->tolerance;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    DgbPoly poly{};
    poly.poly_type = c.type;
    poly.fixed_order = c.fixed_order;
    poly.user_poly.num_points = f.n;
    poly.user_poly.num_pieces = c.pieces;
    poly.user_poly.num_pts = num_pts;
    poly.user_poly.order = order;
    poly.use_fit = 1;
    const HostCrkDialogPresets presets{nullptr, nullptr, nullptr, nullptr, &poly};
    host_crk_dialog_presets(&presets);
    int division = 0;
    ASSERT_EQ(crk_send(crk_, "showNewFront", ptr(front_edge_), ptr(pts.data()), ptr(&division)), 1);
    std::vector<int> marks;
    for (int i = 0; i < f.n; i++) {
      if (f.r->fit_bdry[i]) {
        marks.push_back(i);
        EXPECT_EQ(f.r->fit_pts[i].pt.face, nullptr) << i;
      }
      if (i > 0 && i < f.n - 1 && !f.r->fit_bdry[i]) {
        EXPECT_EQ(f.r->fit_pts[i].pt.face, nullptr) << i;
      }
      if (i > 0 && i < f.n - 1) {
        EXPECT_LT(gap(at(f.r->fit_pts[i]), pts[static_cast<size_t>(i)]), tol) << i;
      }
    }
    EXPECT_EQ(marks, c.marks);
    ASSERT_NE(f.r->fit_pts[0].pt.face, nullptr);
    ASSERT_NE(f.r->fit_pts[f.n - 1].pt.face, nullptr);
    EXPECT_NEAR(f.r->fit_pts[0].pt.z, 0, tol);
    EXPECT_NEAR(f.r->fit_pts[f.n - 1].pt.z, 1, tol);
  }
}

// The automatic order is 2 unless a higher one brings both the whole fit and its ends closer to
// the new points than the best order so far.
TEST_F(CrkGrowFit, AutomaticOrderImprovesBothSumsOrStaysAtTwo)
{
  FrontData f = crack({strip_}, 8);
  const int n = f.n;
  struct Case {
    const char *name;
    float z0, z1;
    float (*dy)(float u);
    int want;
  };
  const Case cases[] = {
      // Orders 4 and 5 fit the whole better and the ends worse.
      {"symmetric bulge", 0.02f, 0.97f,
       [](float u) { return 0.1f * (u - 0.5f) * (u - 0.5f) - 0.4f * std::pow(u - 0.5f, 4.0f); }, 2},
      // Every order improves on the one before.
      {"wave", 0.02f, 0.97f, [](float u) { return 0.02f * std::cos(7 * u); }, 5},
      // Order 3 improves both; 5 improves both on 2 but not on 3.
      {"wave short of both faces", 0.05f, 0.9f, [](float u) { return 0.02f * std::cos(7 * u); }, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<GeoPoint> pts = line(n, c.z0, c.z1);
    for (int i = 0; i < n; i++)
      pts[static_cast<size_t>(i)].y += c.dy(static_cast<float>(i) / static_cast<float>(n - 1));
    for (int i = 0; i < n; i++)
      f.r->new_pts[i] = pts[static_cast<size_t>(i)];
    // Each order's fit by the helper, with its two sums.
    std::vector<std::vector<GeoPoint>> by_order(6);
    float all[6] = {}, ends[6] = {};
    for (int order = 2; order <= 5; order++) {
      DgbPoly poly{};
      poly.poly_type = 0;
      poly.fixed_order = order;
      poly.use_fit = 1;
      by_order[order].resize(static_cast<size_t>(n));
      ASSERT_EQ(crk_send(crk_, "showNewFront_Helper", ptr(front_edge_), ptr(&poly),
                         ptr(by_order[order].data())),
                n);
      EvaluateCrvFit(n, pts.data(), by_order[order].data(), &all[order]);
      EvaluateEndFit(n, pts.data(), by_order[order].data(), &ends[order]);
    }
    if (c.want == 2) {
      ASSERT_LT(all[4], all[2]);
      ASSERT_GT(ends[4], ends[2]);
    }
    DgbAutoProp prop{};
    ASSERT_EQ(crk_send(crk_, "showNewFrontAuto", ptr(front_edge_), ptr(pts.data()), ptr(&prop)), 1);
    // The fit of the wanted order, which differs from those of the orders passed over.
    float taken = 0, others = 1e30f;
    for (int order = 2; order <= 5; order++) {
      float d = 0;
      for (int i = 0; i < n; i++)
        d = std::max(d, gap(by_order[order][static_cast<size_t>(i)], at(f.r->fit_pts[i])));
      if (order == c.want)
        taken = d;
      else if (d > 1e-6f)
        others = std::min(others, d);
    }
    EXPECT_LT(taken, 1e-6f);
    EXPECT_GT(others, 1e-3f);
  }
}

// New points on a circle around the embedded crack's centre are fitted back onto the circle
// by the closed curve: so closely that the grown front has no wave of its own, which would show
// in K along the next front (tangents along each interval's own parameter left 0.8 %).
TEST_F(CrkGrowFit, ClosedFrontThroughACircleIsFittedBack)
{
  FrontData f = crack(cells_, 24);
  ASSERT_TRUE(crk_send(crk_, "closedFront", 0));
  const float cy = 0.5f, cz = 0.5f, radius = 0.35f;
  float worst = 0;
  std::vector<GeoPoint> pts(static_cast<size_t>(f.n));
  for (int i = 0; i < f.n; i++) {
    const float dy = f.pts[i].y - cy, dz = f.pts[i].z - cz, len = std::hypot(dy, dz);
    pts[static_cast<size_t>(i)] = {1.1f, cy + radius * dy / len, cz + radius * dz / len};
  }
  DgbAutoProp prop{};
  ASSERT_EQ(crk_send(crk_, "showNewFrontAuto", ptr(front_edge_), ptr(pts.data()), ptr(&prop)), 1);
  const float tol = ThreeDCrkData(crk_)->tolerance;
  for (int i = 0; i < f.n; i++) {
    const GeoPoint p = at(f.r->fit_pts[i]);
    EXPECT_NEAR(std::hypot(p.y - cy, p.z - cz), radius, tol) << i;
    EXPECT_NEAR(p.x, 1.1f, tol) << i;
    EXPECT_LT(gap(p, pts[static_cast<size_t>(i)]), tol) << i;
    worst = std::max(worst, std::fabs(std::hypot(p.y - cy, p.z - cz) - radius));
  }
  EXPECT_LT(worst, 2e-3f * radius);
}

// The factors of a closed front read off its vertices (at the midpoints of a mesh, say): the
// point nearest each vertex is carried to the vertex moved by the growth, so that the grown
// front's vertices, and the grown strip's sides with them, lie where they lie when the points
// are read at the vertices themselves, not a third of a spacing along the front.
TEST_F(CrkGrowFit, ClosedFrontVerticesMoveAlongTheGrowthWherePointsMissThem)
{
  FrontData f = crack(cells_, 24);
  ASSERT_TRUE(crk_send(crk_, "closedFront", 0));
  std::vector<GeoPoint> verts;
  lstHandle vl = ThreeDCrkData(crk_)->fronts[0].frontVLST;
  for (lstPos p = lstFIRST(vl); p && p != lstEND(vl); p = lstNEXT(vl, p)) {
    lstPtr d = nullptr;
    lstRETRIEVE(vl, p, &d);
    verts.push_back(crksup::xyz(*reinterpret_cast<Vertex **>(d)));
  }
  ASSERT_GE(verts.size(), 5u);
  const int n = f.n, period = n - 1;
  std::vector<int> at_vertex;
  for (size_t k = 0; k + 1 < verts.size(); k++) {
    int best = 0;
    for (int i = 1; i < period; i++)
      if (gap(f.pts[i], verts[k]) < gap(f.pts[best], verts[k]))
        best = i;
    ASSERT_LT(gap(f.pts[best], verts[k]), 1e-5f) << k;
    at_vertex.push_back(best);
  }
  // The new front of the points moved to x = 1.1, at the vertices' points.
  const auto grown = [&]() {
    std::vector<GeoPoint> pts(static_cast<size_t>(n)), out;
    for (int i = 0; i < n; i++)
      pts[static_cast<size_t>(i)] = {1.1f, f.pts[i].y, f.pts[i].z};
    DgbAutoProp prop{};
    EXPECT_EQ(crk_send(crk_, "showNewFrontAuto", ptr(front_edge_), ptr(pts.data()), ptr(&prop)), 1);
    for (int b : at_vertex) {
      EXPECT_TRUE(f.r->fit_bdry[b]) << b;
      out.push_back(at(f.r->fit_pts[b]));
    }
    return out;
  };
  const std::vector<GeoPoint> read_at_vertices = grown();
  // Each vertex's point (the closing repeat with the first) slides a third of the way to the
  // next point along the front: the square's corners and the two vertices on its sides alike.
  for (int b : at_vertex) {
    const GeoPoint next = f.pts[(b + 1) % period];
    f.pts[b] = {f.pts[b].x + (next.x - f.pts[b].x) / 3, f.pts[b].y + (next.y - f.pts[b].y) / 3,
                f.pts[b].z + (next.z - f.pts[b].z) / 3};
    if (b == 0)
      f.pts[period] = f.pts[0];
  }
  const std::vector<GeoPoint> read_off = grown();
  const float spacing = gap(f.pts[2], f.pts[3]);
  for (size_t k = 0; k < at_vertex.size(); k++)
    EXPECT_LT(gap(read_off[k], read_at_vertices[k]), 0.02f * spacing) << k;
}

// ---- Growth in the model ----

void
expect_consistent(const char *step)
{
  EXPECT_EQ(red_check_report(), "") << step;
  EXPECT_EQ(red_hier_report(), "") << step;
}

TEST_F(CrkGrowFit, GrowthRefusesWithoutAFitOrWithTooFewLocatedPoints)
{
  FrontData f = crack({strip_}, 8);
  RedMessageLog log;
  const int nf = static_cast<int>(red_hier_faces(GEO_MODEL).size());
  EXPECT_EQ(crk_send(crk_, "growCrack", ptr(front_edge_), 0, 1), 0);
  expect_consistent("no fit");
  EXPECT_EQ(static_cast<int>(red_hier_faces(GEO_MODEL).size()), nf);
  // A fit whose points lie on no face and mark no piece boundary.
  std::vector<GeoPoint> pts = line(f.n, 0.1f, 0.9f);
  for (int i = 0; i < f.n; i++)
    f.r->new_pts[i] = pts[static_cast<size_t>(i)];
  for (int i = 0; i < f.n; i++) {
    f.r->fit_pts[i].pt.face = nullptr;
    f.r->fit_bdry[i] = CrkFalse;
  }
  f.r->fit_pts[3].pt.face = red_hier_faces(GEO_MODEL).front();
  f.r->fit_avail = CrkTrue;
  EXPECT_EQ(crk_send(crk_, "growCrack", ptr(front_edge_), 1, 0), 0);
  EXPECT_TRUE(log.said("Error adding new front edges\n"));
  expect_consistent("one located point");
  EXPECT_EQ(static_cast<int>(red_hier_faces(GEO_MODEL).size()), nf);
}

TEST_F(CrkGrowFit, AutomaticRoadUpToTheGrowth)
{
  // The road of the automatic propagation on every front, without a dialog.
  FrontData f = crack({strip_}, 8);
  set_sifs(f, {1, 1.2f, 1.4f, 1.5f, 1.5f, 1.4f, 1.2f, 1.1f, 1});
  int dir_model = CrkSigmaMax;
  DgbCrkExtPOW law{0.1f, 2, 0};
  ASSERT_EQ(crk_send(crk_, "getExtDirAuto", ptr(front_edge_), ptr(&dir_model), ptr(&law)), 1);
  double mx = 0, mn = 0;
  ASSERT_EQ(crk_send(crk_, "getMaxMinExtension", ptr(front_edge_), ptr(&mx), ptr(&mn)), 1);
  ASSERT_EQ(crk_send(crk_, "setExtFrtPtsAuto", ptr(front_edge_), ptr(&law), ptr(&mx)), 1);
  std::vector<GeoPoint> pts(static_cast<size_t>(f.n));
  ASSERT_EQ(crk_send(crk_, "getNewFrtPts", ptr(front_edge_), ptr(pts.data())), 1);
  // The largest extension is the one asked for.
  float largest = 0;
  for (int i = 0; i < f.n; i++)
    largest = std::max(largest, gap(pts[static_cast<size_t>(i)], f.pts[i]));
  EXPECT_NEAR(largest, 0.1f, ThreeDCrkData(crk_)->tolerance);
  DgbAutoProp prop{};
  ASSERT_EQ(crk_send(crk_, "showNewFrontAuto", ptr(front_edge_), ptr(pts.data()), ptr(&prop)), 1);
  EXPECT_NE(f.r->fit_pts[0].pt.face, nullptr);
  EXPECT_NE(f.r->fit_pts[f.n - 1].pt.face, nullptr);
  // The factors are written straight onto the frames of the walked front, whose e1 here
  // points into the crack (the factor store fills frames that point out of it): the new
  // points lie behind the front in the interface face x = 1 that carries the crack, every
  // other one located on it, and the growth stops at its first front edge, leaving a
  // consistent model whose fronts can be walked again. (Growth with the store's frames:
  // CrkGrowFlaw.)
  RedMessageLog log;
  EXPECT_EQ(crk_send(crk_, "growCrack", ptr(front_edge_), 1, 1), 0);
  EXPECT_TRUE(log.said("Error adding front edge\n"));
  expect_consistent("first front edge refused");
  EXPECT_EQ(crk_send(crk_, "fillFrontLists"), 1);
}

TEST_F(CrkGrowFit, TearingMoreFacesGrowsTheCrack)
{
  std::vector<FaceData> one{FaceData{cells_[0], GEO}};
  gblFaceCollection col{1, one.data()};
  ASSERT_EQ(crk_send(crk_, "initiate", ptr(&col)), 1);
  const int before = static_cast<int>(red_hier_faces(GEO_MODEL).size());
  lstHandle vl = ThreeDCrkData(crk_)->fronts[0].frontVLST;
  const int nv = lstSIZE(vl);
  std::vector<FaceData> more{FaceData{cells_[1], GEO}};
  gblFaceCollection next{1, more.data()};
  ASSERT_EQ(crk_send(crk_, "tearMoreFaces", ptr(&next), 0), 1);
  expect_consistent("torn further");
  EXPECT_EQ(static_cast<int>(red_hier_faces(GEO_MODEL).size()), before + 1);
  EXPECT_EQ(crk_send(crk_, "getNumFronts"), 1);
  EXPECT_NE(lstSIZE(ThreeDCrkData(crk_)->fronts[0].frontVLST), nv);

  // A face on the outside of the body cannot be torn.
  RedMessageLog log;
  Region *outer = red_hier_regions(GEO_MODEL).front();
  Face *skin = nullptr;
  for (Face *f : red_hier_faces(GEO_MODEL)) {
    Region *a = nullptr, *b = nullptr;
    red_g_rf(f, &a, &b);
    if (a == outer || b == outer) {
      skin = f;
      break;
    }
  }
  ASSERT_NE(skin, nullptr);
  std::vector<FaceData> bad{FaceData{skin, GEO}};
  gblFaceCollection none{1, bad.data()};
  EXPECT_EQ(crk_send(crk_, "tearMoreFaces", ptr(&none), 0), 0);
  EXPECT_TRUE(log.said("Error propagating the crack\n"));
  expect_consistent("refused");
}

} // namespace
