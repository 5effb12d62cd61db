// Stress intensity factors by displacement correlation along meshed cracks with exact openings
// prescribed on their faces, the repairs and end treatments, the material at a front point, the
// storage and history of the factors and the files they are written to.

#include "CrkObj/crk_sifs.h"
#include "Ait/ait.h"
#include "CrkObj/crk_int.h"
#include "CrkObj/crk_loadcase.h"
#include "CrkObj/crk_matprops.h"
#include "CrkObj/crk_threed.h"
#include "CrkObj/crk_utl.h"
#include "CrkObj/test/crk_fem_double.h"
#include "CrkObj/test/crk_penny_fixture.h"
#include "Gas/gas_cs.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Host/host_pending.h"
#include "Pos/test/pos_ait_fixture.h"
#include "Red/red_adj.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_sgquery.h"
#include "Utl/utl_mm.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using namespace crk_penny;

constexpr float kE = 2.0e5f, kNu = 0.3f, kSigma = 100.0f;

// A penny whose faces carry Sneddon's opening under remote tension (and, with tau, the sliding
// of the penny under uniform shear along x), read through the finite-element result mesh.
class CrkSifsPenny : public CrkPennyFixture {
protected:
  void prepare(const CrkPennyShape &s, float sigma, float tau)
  {
    build(s);
    const float a = kRadius;
    load(
        [a](GeoPoint p) {
          const float rho2 = p.x * p.x + p.y * p.y;
          return rho2 < a * a ? std::sqrt(a * a - rho2) : 0.0f;
        },
        8 * (1 - kNu * kNu) * sigma / (M_PI * kE),
        16 * (1 - kNu * kNu) * tau / (M_PI * kE * (2 - kNu)));
  }
  // The crack's lists, frames and material, and its faces opened by cn root(p) along the normal
  // and slid by cs root(p) along x (the jump from the main face to its mate).
  void load(const std::function<float(GeoPoint)> &root, float cn, float cs)
  {
    ASSERT_EQ(send(crk, "fillFrontLists"), 1);
    ASSERT_EQ(send(crk, "setCrackTolerance"), 1);
    ASSERT_EQ(send(crk, "setNumCrkFrntElems"), 1);
    ASSERT_EQ(static_cast<OdcObject>(OdcSendMsg(crk, "setMeshCdPoints", 0, 0, 0, 0, 0, 0)), crk);
    gasMatProps mp{};
    ASSERT_EQ(gas_GetMPs(0, &mp), gasTrue);
    mp.mp_handle->mat_type = 0;
    mp.mp_handle->E11 = kE;
    mp.mp_handle->v12 = kNu;
    GeoPoint c{0, 0, 0};
    sgCoordSys sys{};
    ASSERT_EQ(sgUnitTriadAtPt(geo, &c, &sys), sgTrue);
    normal = sys.n3;
    const GeoPoint n = normal;
    // The jump from the main face to its mate; each face moves by half of it.
    const auto jump = [=](GeoPoint p) {
      const float w = root(p);
      return GeoPoint{cs * w + cn * w * n.x, cn * w * n.y, cn * w * n.z};
    };
    if (shape.side == sSymm) {
      // A symmetry-plane face opens by moving against its normal.
      crk_set_test_mrp(crk_faces_result_mesh(
          [=](GeoPoint p) {
            const GeoPoint j = jump(p);
            return GeoPoint{-j.x / 2, -j.y / 2, -j.z / 2};
          },
          nullptr, nullptr));
    } else {
      const CrkField mate = [=](GeoPoint p) {
        const GeoPoint j = jump(p);
        return GeoPoint{j.x / 2, j.y / 2, j.z / 2};
      };
      crk_set_test_mrp(crk_faces_result_mesh(
          [=](GeoPoint p) {
            const GeoPoint j = jump(p);
            return GeoPoint{-j.x / 2, -j.y / 2, -j.z / 2};
          },
          &mate, nullptr));
    }
    int fem = 1;
    gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&fem), 0);
    lstHandle el = nullptr;
    send(crk, "getFrontELST", 0, ptr(&el));
    ASSERT_NE(el, nullptr);
    lstPtr d = nullptr;
    lstRETRIEVE(el, lstFIRST(el), &d);
    edge = *reinterpret_cast<Edge **>(d);
  }
  void TearDown() override
  {
    crk_set_test_mrp(nullptr);
    CrkPennyFixture::TearDown();
  }
  const SifResp &resp()
  {
    return ThreeDCrkData(crk)->sif_resp[0];
  }

  GeoPoint normal{0, 0, 1};
  Edge *edge = nullptr;
};

TEST_F(CrkSifsPenny, TensionGivesSneddonsFactorAtEveryFrontPoint)
{
  prepare(CrkPennyShape{144, 1, sSymm}, kSigma, 0);
  for (int pt_opt : {0, 1}) {
    SCOPED_TRACE(pt_opt);
    DgbCrkOpt opt{pt_opt, 24, 0, 0, 0, 0, 0};
    ASSERT_EQ(send(crk, "getSifsAuto", ptr(edge), ptr(&opt)), 1);
    const SifResp &r = resp();
    ASSERT_EQ(r.sif_avail, CrkTrue);
    double worst = 0;
    for (int i = 0; i <= r.n_sdv; i++) {
      const float want =
          2 * kSigma * std::sqrt(kRadius / M_PI) * std::sqrt(1 - r.cd_dist[i] / (2 * kRadius));
      ASSERT_GT(r.cd_dist[i], 0) << i;
      worst = std::max(worst, std::fabs(double(r.ki[i]) / want - 1));
      EXPECT_NEAR(r.ki[i], want, 0.005 * want) << i << " r " << r.cd_dist[i];
      EXPECT_LT(std::fabs(r.kii[i]), 0.01 * want);
      EXPECT_LT(std::fabs(r.kiii[i]), 0.01 * want);
    }
    EXPECT_LT(worst, 0.005);
  }
  // At the mesh nodes, from the first node at the start tip round to it again.
  ASSERT_EQ(send(crk, "fillSifsAtNodes", 0, ptr(edge)), 1);
  const SifResp &r = resp();
  ASSERT_EQ(r.n_sdv, 144);
  EXPECT_EQ(r.csi[0], 0.0f);
  EXPECT_EQ(r.csi[144], 1.0f);
  for (int i = 0; i <= r.n_sdv; i++) {
    const float want =
        2 * kSigma * std::sqrt(kRadius / M_PI) * std::sqrt(1 - r.cd_dist[i] / (2 * kRadius));
    ASSERT_GT(r.cd_dist[i], 0) << i;
    EXPECT_NEAR(r.ki[i], want, 0.005 * want) << i;
  }
}

// The node fill of a closed front: every corner of the octagon, the start node and its repeat
// at the end among them, lies between two sides and takes their mean direction, so that its
// frame points along the bisector, as the growth that follows it must; the start node's frame
// is the repeat's.
TEST_F(CrkSifsPenny, NodeFillOfAClosedFrontFramesItsStartNodeLikeEveryCorner)
{
  prepare(CrkPennyShape{8, 6, sSymm}, kSigma, 0);
  ASSERT_EQ(send(crk, "fillSifsAtNodes", 0, ptr(edge)), 1);
  const SifResp &r = resp();
  ASSERT_EQ(r.n_sdv, 48);
  for (int i = 0; i <= r.n_sdv; i += 6) {
    SCOPED_TRACE("corner node " + std::to_string(i));
    const GeoPoint p = r.pt_list[i], e1 = r.loc_triad[i].e1;
    const float len = std::hypot(p.x, p.y);
    ASSERT_GT(len, 0.5f * kRadius);
    // Outward or inward alike, the frame lies along the corner's bisector, the radius there.
    EXPECT_NEAR(std::fabs((e1.x * p.x + e1.y * p.y) / len), 1.0f, 1e-5f);
    EXPECT_NEAR(e1.z, 0.0f, 1e-5f);
  }
  const LocBasis &a = r.loc_triad[0], &b = r.loc_triad[r.n_sdv];
  EXPECT_NEAR(a.e1.x, b.e1.x, 1e-6f);
  EXPECT_NEAR(a.e1.y, b.e1.y, 1e-6f);
  EXPECT_NEAR(a.e3.x, b.e3.x, 1e-6f);
  EXPECT_NEAR(a.e3.y, b.e3.y, 1e-6f);
}

// The midpoint fill of a closed front ends on its first midpoint again, as the node fill ends
// on its first node: the growth of a closed front takes its last point for its first, and
// without the repeat it would take the last midpoint's growth for the first one's and lose the
// point between them.
TEST_F(CrkSifsPenny, MidpointFillOfAClosedFrontEndsOnItsFirstPoint)
{
  prepare(CrkPennyShape{8, 6, sSymm}, kSigma, 0);
  DgbCrkOpt opt{1, 24, 0, 0, 0, 0, 0};
  ASSERT_EQ(send(crk, "getSifsAuto", ptr(edge), ptr(&opt)), 1);
  const SifResp &r = resp();
  ASSERT_EQ(r.n_sdv, 48);
  EXPECT_EQ(r.pt_list[48].x, r.pt_list[0].x);
  EXPECT_EQ(r.pt_list[48].y, r.pt_list[0].y);
  EXPECT_EQ(r.pt_list[48].z, r.pt_list[0].z);
  EXPECT_EQ(r.ki[48], r.ki[0]);
  EXPECT_EQ(r.csi[48], 1.0f);
  for (int i = 1; i < 48; i++) {
    EXPECT_GT(norm(sub(r.pt_list[i], r.pt_list[i - 1])), 0.01f * kRadius) << i;
    EXPECT_GT(r.csi[i], r.csi[i - 1]) << i;
  }
}

// Sneddon's factor itself, without the curvature term of the opening at the sample distance,
// on a penny meshed finely only near its front (an annulus of 16 faces round a coarse inner
// face; 192 sides of 3 segments, samples at 0.015 a at most): within 1 % at the geometry points,
// the mesh-edge midpoints and the mesh nodes. The opening is Sneddon's with the radius scaled by
// the polygon's at each angle, so that the flat sides of the front add no error of their own.
TEST_F(CrkSifsPenny, GradedPennyGivesSneddonsFactorItselfAtSamplesCloseToTheFront)
{
  const CrkGradedPennyShape g{192, 3, 16, 0.8f, 6, 4, sSymm};
  build(g);
  ASSERT_EQ(front_edges.size(), 576u);
  // The grading keeps the mesh small (a uniform mesh of the disk at the front's segment length
  // has some 50000 edges).
  EXPECT_LT(inner_edges.size(), 15000u);
  const double half = M_PI / g.sides;
  load(
      [=](GeoPoint p) {
        double angle = std::atan2(double(p.y), double(p.x));
        if (angle < 0)
          angle += 2 * M_PI;
        const double polygon = std::cos(half) / std::cos(std::fmod(angle, 2 * half) - half);
        const double rho = std::hypot(double(p.x), double(p.y)) / (kRadius * polygon);
        return rho < 1 ? static_cast<float>(kRadius * std::sqrt(1 - rho * rho)) : 0.0f;
      },
      8 * (1 - kNu * kNu) * kSigma / (M_PI * kE), 0);
  const float want = 2 * kSigma * std::sqrt(kRadius / M_PI);
  const auto check = [&](const SifResp &r) {
    for (int i = 0; i <= r.n_sdv; i++) {
      ASSERT_GT(r.cd_dist[i], 0) << i;
      EXPECT_LE(r.cd_dist[i], 0.02f * kRadius) << i;
      EXPECT_NEAR(r.ki[i], want, 0.01 * want) << i << " r " << r.cd_dist[i];
      EXPECT_LT(std::fabs(r.kii[i]), 0.01 * want) << i;
      EXPECT_LT(std::fabs(r.kiii[i]), 0.01 * want) << i;
    }
  };
  // Geometry points, then mesh-edge midpoints.
  for (int pt_opt : {0, 1}) {
    SCOPED_TRACE(pt_opt);
    DgbCrkOpt opt{pt_opt, 48, 0, 0, 0, 0, 0};
    ASSERT_EQ(send(crk, "getSifsAuto", ptr(edge), ptr(&opt)), 1);
    const SifResp &r = resp();
    ASSERT_EQ(r.sif_avail, CrkTrue);
    EXPECT_GE(r.n_sdv, 48);
    check(r);
  }
  ASSERT_EQ(send(crk, "fillSifsAtNodes", 0, ptr(edge)), 1);
  ASSERT_EQ(resp().n_sdv, 576);
  check(resp());
}

// Irwin's factor along an elliptical crack with a/b = 2 opened by Green and Sneddon's solution
// under remote tension, itself, without the curvature term of the opening at the sample
// distance: the front a polygon of 768 sides whose corners lie on the ellipse at equal arc
// lengths (every front point within 2e-5 b of it), a layer of elements of width 0.008 b along
// it, so that every sample lies at 0.008 b, inside that an annulus graded towards a coarse inner
// face. Within 1 % at the geometry points, the mesh-edge midpoints and the mesh nodes.
TEST_F(CrkSifsPenny, GradedEllipseGivesIrwinsFactorItselfAtSamplesCloseToTheFront)
{
  const double a = 2, b = 1;
  CrkGradedPennyShape g{768, 1, 32, 0.9f, 8, 3, sSymm};
  g.semi_x = static_cast<float>(a);
  g.semi_y = static_cast<float>(b);
  g.ring = static_cast<float>(0.008 * b);
  build(g);
  ASSERT_EQ(front_edges.size(), 768u);
  EXPECT_LT(inner_edges.size(), 20000u);
  // E(k), k^2 = 1 - (b/a)^2; the jump 4 (1 - nu^2) sigma b sqrt(1 - x^2/a^2 - y^2/b^2) / (E E(k)).
  const double ek = std::comp_ellint_2(std::sqrt(1.0 - b * b / (a * a)));
  load(
      [=](GeoPoint p) {
        const double g2 = (p.x / a) * (p.x / a) + (p.y / b) * (p.y / b);
        return g2 < 1 ? static_cast<float>(std::sqrt(1 - g2)) : 0.0f;
      },
      static_cast<float>(4 * (1 - kNu * kNu) * kSigma * b / (kE * ek)), 0);
  const auto check = [&](const SifResp &r) {
    for (int i = 0; i <= r.n_sdv; i++) {
      const GeoPoint p = r.pt_list[i];
      // Irwin's factor at the parametric angle phi of the point: x = a cos phi, y = b sin phi.
      const double c = p.x / a, s = p.y / b;
      ASSERT_LT(std::fabs(std::hypot(c, s) - 1) * b, 1e-4 * b) << i;
      const double want =
          kSigma * std::sqrt(M_PI * b) / ek * std::pow(s * s + (b / a) * (b / a) * c * c, 0.25);
      ASSERT_GT(r.cd_dist[i], 0) << i;
      EXPECT_LE(r.cd_dist[i], 0.01 * b) << i;
      EXPECT_NEAR(r.ki[i], want, 0.01 * want) << i << " r " << r.cd_dist[i];
      EXPECT_LT(std::fabs(r.kii[i]), 0.01 * want) << i;
      EXPECT_LT(std::fabs(r.kiii[i]), 0.01 * want) << i;
    }
  };
  for (int pt_opt : {0, 1}) {
    SCOPED_TRACE(pt_opt);
    DgbCrkOpt opt{pt_opt, 48, 0, 0, 0, 0, 0};
    ASSERT_EQ(send(crk, "getSifsAuto", ptr(edge), ptr(&opt)), 1);
    const SifResp &r = resp();
    ASSERT_EQ(r.sif_avail, CrkTrue);
    EXPECT_GE(r.n_sdv, 48);
    check(r);
  }
  ASSERT_EQ(send(crk, "fillSifsAtNodes", 0, ptr(edge)), 1);
  ASSERT_EQ(resp().n_sdv, 768);
  check(resp());
}

// The geometry-point fill repeats itself by stepping onto the crack face when more than half of
// its points find no opening through the chain of mesh edges behind the front. Holes in the
// result mesh at the chain samples (and at the one-step fallback beyond them) of chosen points
// fail exactly those points there: 12 of 25 keep the chain samples of the others, 13 repeat the
// fill, whose shorter steps find an opening at every point that was not chosen.
TEST_F(CrkSifsPenny, MoreThanHalfTheChainSamplesFailedRepeatTheFillByStepping)
{
  prepare(CrkPennyShape{8, 6, sSymm}, kSigma, 0);
  DgbCrkOpt opt{0, 24, 0, 0, 0, 0, 0};
  ASSERT_EQ(send(crk, "getSifsAuto", ptr(edge), ptr(&opt)), 1);
  const SifResp &r = resp();
  ASSERT_EQ(r.n_sdv, 24);
  const int n = r.n_sdv + 1;
  const auto samples = [&](int sif_flag) {
    EXPECT_EQ(send(crk, "fillSifsAtGeomPts", 0, ptr(edge), sif_flag), 1);
    return std::vector<GeoPoint>(r.cd_points, r.cd_points + n);
  };
  const std::vector<GeoPoint> chain = samples(0), stepped = samples(1);
  const std::vector<GeoPoint> pts(r.pt_list, r.pt_list + n);
  const float tol = ThreeDCrkData(crk)->tolerance;
  const GeoPoint nrm = normal;
  const float cn = 8 * (1 - kNu * kNu) * kSigma / (M_PI * kE);
  const CrkField field = [=](GeoPoint p) {
    const float rho2 = p.x * p.x + p.y * p.y;
    const float w = rho2 < 1 ? -cn * std::sqrt(1 - rho2) / 2 : 0.0f;
    return GeoPoint{w * nrm.x, w * nrm.y, w * nrm.z};
  };
  struct Case {
    int failing;
    bool repeated;
  };
  for (const Case c : {Case{12, false}, Case{13, true}}) {
    SCOPED_TRACE(c.failing);
    // Every other point from the second on, then the middle one.
    std::vector<int> chosen;
    for (int i = 1; i < n - 1 && static_cast<int>(chosen.size()) < c.failing; i += 2)
      chosen.push_back(i);
    if (static_cast<int>(chosen.size()) < c.failing)
      chosen.push_back(n / 2);
    std::vector<GeoPoint> holes;
    for (int i : chosen) {
      const GeoPoint d = sub(stepped[i], pts[i]);
      const float s = 1.1f * tol / norm(d);
      holes.push_back(chain[i]);
      holes.push_back(GeoPoint{pts[i].x + s * d.x, pts[i].y + s * d.y, pts[i].z + s * d.z});
    }
    // Within ten times the mesh's query tolerance of a hole no element is found; the tables of
    // the boundary-element road, the query's second try, are taken away meanwhile.
    crk_set_test_mrp(crk_faces_result_mesh(field, nullptr, nullptr, holes, 0.012f));
    elcHandle *tables = aitElc;
    aitElc = nullptr;
    testing::internal::CaptureStdout();
    const int filled = send(crk, "fillSifsAtGeomPts", 0, ptr(edge), 0);
    testing::internal::GetCapturedStdout();
    aitElc = tables;
    ASSERT_EQ(filled, 1);
    int failed = 0;
    for (int i = 0; i < n; i++) {
      const bool was_chosen = std::find(chosen.begin(), chosen.end(), i) != chosen.end();
      const bool is_failed = r.ki[i] == kCrkFailedK;
      failed += is_failed ? 1 : 0;
      if (!c.repeated) {
        // Exactly the chosen points failed; the others kept their chain samples.
        EXPECT_EQ(is_failed, was_chosen) << i;
        if (!was_chosen) {
          EXPECT_LT(norm(sub(r.cd_points[i], chain[i])), 1e-5f) << i;
        }
      } else if (!is_failed || !was_chosen) {
        // The repeat stepped at every point (a chosen one may fail again where its hole
        // covers the step too).
        EXPECT_FALSE(is_failed) << i;
        EXPECT_LT(norm(sub(r.cd_points[i], stepped[i])), 1e-5f) << i;
      }
    }
    if (!c.repeated)
      EXPECT_EQ(failed, c.failing);
    else
      EXPECT_LT(failed, c.failing);
  }
}

TEST_F(CrkSifsPenny, ThroughCrackGivesGriffithsFactorAlongBothFronts)
{
  // Plane strain: the faces of a crack of length 2a open by 4 (1 - nu^2) sigma sqrt(a^2 - x^2)/E.
  const float a = 1.0f;
  build(CrkThroughShape{a, 10, 5, sSymm});
  load([a](GeoPoint p) { return std::fabs(p.x) < a ? std::sqrt(a * a - p.x * p.x) : 0.0f; },
       4 * (1 - kNu * kNu) * kSigma / kE, 0);
  const float k_inf = kSigma * std::sqrt(M_PI * a);
  ASSERT_EQ(ThreeDCrkData(crk)->num_fronts, 2);
  lstHandle fronts[2] = {};
  for (int f = 0; f < 2; f++) {
    send(crk, "getFrontELST", f, ptr(&fronts[f]));
    ASSERT_NE(fronts[f], nullptr);
  }
  // The end options on the points where the fronts meet the plate's faces: copied from the
  // neighbour, extrapolated in csi, kept.
  for (int end_opt : {1, 2, 0}) {
    SCOPED_TRACE(testing::Message() << "end option " << end_opt);
    for (int f = 0; f < 2; f++) {
      SCOPED_TRACE(testing::Message() << "front " << f);
      lstPtr d = nullptr;
      lstRETRIEVE(fronts[f], lstFIRST(fronts[f]), &d);
      Edge *e = *reinterpret_cast<Edge **>(d);
      DgbCrkOpt opt{0, 8, 0, 0, 0, 0, end_opt};
      testing::internal::CaptureStdout();
      ASSERT_EQ(send(crk, "getSifsAuto", ptr(e), ptr(&opt)), 1);
      testing::internal::GetCapturedStdout();
      const SifResp &r = ThreeDCrkData(crk)->sif_resp[f];
      ASSERT_EQ(r.sif_avail, CrkTrue);
      ASSERT_EQ(r.n_sdv, 8);
      for (int i = 0; i <= r.n_sdv; i++) {
        ASSERT_GT(r.cd_dist[i], 0) << i;
        EXPECT_NEAR(std::fabs(r.pt_list[i].x), a, 1e-5f) << i;
        const float want = k_inf * std::sqrt(1 - r.cd_dist[i] / (2 * a));
        EXPECT_NEAR(r.ki[i], want, 0.005 * want) << i << " r " << r.cd_dist[i];
        EXPECT_LT(std::fabs(r.kii[i]), 0.01 * want) << i;
        EXPECT_LT(std::fabs(r.kiii[i]), 0.01 * want) << i;
      }
      const int n = r.n_sdv;
      if (end_opt == 1) {
        EXPECT_EQ(r.ki[0], r.ki[1]);
        EXPECT_EQ(r.ki[n], r.ki[n - 1]);
      } else if (end_opt == 2) {
        const float slope = (r.ki[2] - r.ki[1]) / (r.csi[2] - r.csi[1]);
        EXPECT_NEAR(r.ki[0], r.ki[1] + slope * (r.csi[0] - r.csi[1]), 1e-3f * k_inf);
      }
    }
  }
}

TEST_F(CrkSifsPenny, BoundaryElementResultsReachTheFactorsThroughTheSelectors)
{
  prepare(CrkPennyShape{96, 1, sSymm}, kSigma, 0);
  // The same opening as node values of the analysis tables, read by the boundary-element road.
  const GeoPoint n = normal;
  const float cn = 8 * (1 - kNu * kNu) * kSigma / (M_PI * kE);
  pos_fixture_fill(0, [=](const Elc3DVect &p, int code, int) {
    const float rho2 = p.x * p.x + p.y * p.y;
    const float w = rho2 < 1 ? std::sqrt(1 - rho2) : 0.0f;
    const float d[3] = {-cn * w * n.x / 2, -cn * w * n.y / 2, -cn * w * n.z / 2};
    return code >= 1 && code <= 3 ? d[code - 1] : 0.0f;
  });
  int bem = 0;
  gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&bem), 0);
  crk_set_test_mrp(nullptr);
  DgbCrkOpt opt{0, 24, 0, 0, 0, 0, 0};
  ASSERT_EQ(send(crk, "getSifsAuto", ptr(edge), ptr(&opt)), 1);
  const SifResp &r = resp();
  // Linear elements under a square-root opening: the factor within a few per cent.
  for (int i = 0; i <= r.n_sdv; i++) {
    const float want =
        2 * kSigma * std::sqrt(kRadius / M_PI) * std::sqrt(1 - r.cd_dist[i] / (2 * kRadius));
    EXPECT_NEAR(r.ki[i], want, 0.05 * want) << i;
  }
}

// The crack's volume integrates the opening of the node values over its faces: on the symmetry
// plane each face moves by half of Sneddon's opening, so the volume is half of
// 16 (1 - nu^2) sigma a^3 / (3 E).
TEST_F(CrkSifsPenny, VolumeIntegratesTheOpeningOverTheCrackFaces)
{
  prepare(CrkPennyShape{96, 2, sSymm}, kSigma, 0);
  const GeoPoint n = normal;
  const float cn = 8 * (1 - kNu * kNu) * kSigma / (M_PI * kE);
  pos_fixture_fill(0, [=](const Elc3DVect &p, int code, int) {
    const float rho2 = p.x * p.x + p.y * p.y;
    const float w = rho2 < 1 ? std::sqrt(1 - rho2) : 0.0f;
    const float d[3] = {-cn * w * n.x / 2, -cn * w * n.y / 2, -cn * w * n.z / 2};
    return code >= 1 && code <= 3 ? d[code - 1] : 0.0f;
  });
  int bem = 0;
  gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&bem), 0);
  crk_set_test_mrp(nullptr);
  float volume = -1;
  EXPECT_EQ(send(crk, "getCrackVolume", ptr(&volume)), 1);
  EXPECT_EQ(volume, 0.0f);
  ASSERT_EQ(send(crk, "setCrackVolume"), 1);
  ASSERT_EQ(send(crk, "getCrackVolume", ptr(&volume)), 1);
  const double want = 8 * (1 - kNu * kNu) * kSigma * std::pow(kRadius, 3) / (3 * kE);
  EXPECT_NEAR(volume, want, 0.02 * want);
  EXPECT_EQ(send(crk, "getCrackVolume", 0), 0);
}

TEST_F(CrkSifsPenny, InclinedPennyGivesAllThreeModesWithTheirSigns)
{
  // Normal stress and shear along x on the crack plane of a two-sided crack.
  const float sigma_n = 80.0f, tau = 30.0f;
  prepare(CrkPennyShape{144, 1, sMain}, sigma_n, tau);
  DgbCrkOpt opt{0, 24, 0, 0, 0, 0, 0};
  ASSERT_EQ(send(crk, "getSifsAuto", ptr(edge), ptr(&opt)), 1);
  const SifResp &r = resp();
  const float root = std::sqrt(kRadius / M_PI);
  const float k1 = 2 * sigma_n * root, k2 = 4 * tau * root / (2 - kNu),
              k3 = 4 * (1 - kNu) * tau * root / (2 - kNu);
  std::vector<float> iso_ki(r.n_sdv + 1), iso_kii(r.n_sdv + 1);
  for (int i = 0; i <= r.n_sdv; i++) {
    const float f = std::sqrt(1 - r.cd_dist[i] / (2 * kRadius));
    const GeoPoint &pt = r.pt_list[i];
    const LocBasis &b = r.loc_triad[i];
    const GeoPoint radial{pt.x / norm(pt), pt.y / norm(pt), 0};
    // e1 ahead of the front; then cos(phi) and sin(phi) are the shear's share along e1 and e3.
    ASSERT_GT(dot(b.e1, radial), 0.99f) << i;
    ASSERT_GT(r.cd_dist[i], 0) << i;
    EXPECT_NEAR(r.ki[i], k1 * f, 0.01 * k1) << i;
    EXPECT_NEAR(r.kii[i], k2 * b.e1.x * f, 0.01 * k2) << i;
    EXPECT_NEAR(r.kiii[i], k3 * b.e3.x * f, 0.01 * k3) << i;
    iso_ki[i] = r.ki[i];
    iso_kii[i] = r.kii[i];
  }
  // The same constants given as an orthotropic material at arbitrary angles.
  gasMatProps mp{};
  ASSERT_EQ(gas_GetMPs(0, &mp), gasTrue);
  mpHandle *h = mp.mp_handle;
  h->mat_type = 2;
  h->E22 = h->E33 = kE;
  h->v23 = h->v13 = kNu;
  h->G12 = h->G23 = h->G31 = kE / (2 * (1 + kNu));
  gasCoordSys cs{};
  gas_DefaultCS(&cs);
  cs.cs_handle->rot[0] = 25;
  cs.cs_handle->rot[1] = -40;
  cs.cs_handle->rot[2] = 70;
  gas_AddCS(&cs, &h->cs_num);
  ASSERT_EQ(send(crk, "getSifsAuto", ptr(edge), ptr(&opt)), 1);
  ASSERT_EQ(r.n_sdv + 1, static_cast<int>(iso_ki.size()));
  for (int i = 0; i <= r.n_sdv; i++) {
    EXPECT_NEAR(r.ki[i], iso_ki[i], 1e-3 * k1) << i;
    EXPECT_NEAR(r.kii[i], iso_kii[i], 1e-3 * k1) << i;
  }
}

// ---- K at one point.

LocBasis
frame_of(double yaw, double tilt)
{
  // e1 ahead, e2 the normal, e3 = e1 x e2 along the front, turned about z then about e3.
  const float c = std::cos(yaw), s = std::sin(yaw), ct = std::cos(tilt), st = std::sin(tilt);
  const GeoPoint e1{c, s, 0};
  const GeoPoint n0{0, 0, 1};
  const GeoPoint e3 = cross(e1, n0);
  const GeoPoint e2{n0.x * ct + cross(e3, n0).x * st, n0.y * ct + cross(e3, n0).y * st,
                    n0.z * ct + cross(e3, n0).z * st};
  return {cross(e2, e3), e2, e3};
}

TEST(CrkSifsPoint, IsotropicFactorsInvertThePlaneStrainNearFrontLaw)
{
  struct Case {
    float e, nu, r, k1, k2, k3;
  };
  const Case cases[] = {{2.0e5f, 0.3f, 0.01f, 50, -20, 7},
                        {7.0e4f, 0.0f, 0.2f, 3, 0, -1},
                        {1.1e5f, 0.45f, 1e-3f, 1200, 300, 0}};
  for (const Case &c : cases) {
    const float g = std::sqrt(c.r / 6.283185307f) / c.e;
    const LocPoint cd{8 * (1 - c.nu * c.nu) * c.k2 * g, 8 * (1 - c.nu * c.nu) * c.k1 * g,
                      8 * (1 + c.nu) * c.k3 * g};
    CrkPointMat m{};
    m.emod[0] = c.e;
    m.nu[0] = c.nu;
    const LocBasis b = frame_of(0.3, 0.2);
    float k[3] = {};
    ASSERT_EQ(crk_dc_point_sifs(&m, &b, &cd, c.r, k), 1);
    EXPECT_NEAR(k[0], c.k1, 1e-4f * std::fabs(c.k1) + 1e-4f);
    EXPECT_NEAR(k[1], c.k2, 1e-4f * std::fabs(c.k2) + 1e-4f);
    EXPECT_NEAR(k[2], c.k3, 1e-4f * std::fabs(c.k3) + 1e-4f);
  }
}

CrkPointMat
orthotropic(const float E[3], const float nu[3], const float G[3], const float ang[3])
{
  CrkPointMat m{};
  m.mtype = CRK_MAT_ORTHOTROPIC;
  for (int i = 0; i < 3; i++) {
    m.emod[i] = E[i];
    m.nu[i] = nu[i];
    m.gmod[i] = G[i];
    m.angles[i] = ang[i];
  }
  return m;
}

TEST(CrkSifsPoint, IsotropicConstantsGivenAsOrthotropicAtAnyAnglesGiveTheIsotropicFactors)
{
  const float e = 2.0e5f, nu = 0.3f, g = e / (2 * (1 + nu));
  const float E[3] = {e, e, e}, NU[3] = {nu, nu, nu}, G[3] = {g, g, g};
  const LocPoint cd{2e-5f, 6e-5f, -1e-5f};
  CrkPointMat iso{};
  iso.emod[0] = e;
  iso.nu[0] = nu;
  for (const float ang : {0.0f, 17.0f, 63.0f})
    for (const double yaw : {0.0, 0.7, 2.1}) {
      const float A[3] = {ang, 0.5f * ang, -ang};
      const CrkPointMat m = orthotropic(E, NU, G, A);
      const LocBasis b = frame_of(yaw, 0.4);
      float k[3] = {}, want[3] = {};
      ASSERT_EQ(crk_dc_point_sifs(&iso, &b, &cd, 0.02f, want), 1);
      ASSERT_EQ(crk_dc_point_sifs(&m, &b, &cd, 0.02f, k), 1) << ang << " " << yaw;
      for (int j = 0; j < 3; j++)
        EXPECT_NEAR(k[j], want[j], 1e-3f * std::fabs(want[j]) + 1e-3f) << ang << " " << yaw;
    }
}

// The displacement of the upper face per unit K of each mode, evaluated here on the general
// anisotropic roots of the compliance as the front sees it.
void
general_displacement(const CrkPointMat &m, const LocBasis &b, double r, double D[3][3])
{
  double E[3], nu[3], G[3], ang[3], Tm[3][3], S[6][6], R[3][3], Sr[6][6], Sp[6][6];
  for (int i = 0; i < 3; i++) {
    E[i] = m.emod[i];
    nu[i] = m.nu[i];
    G[i] = m.gmod[i];
    ang[i] = m.angles[i];
  }
  FindTransformationMatrix(ang, Tm);
  ASSERT_EQ(OrthotropicComplianceMatrix(E, nu, G, Tm, S), 1);
  const GeoPoint rows[3] = {b.e1, b.e2, b.e3};
  for (int i = 0; i < 3; i++) {
    R[i][0] = rows[i].x;
    R[i][1] = rows[i].y;
    R[i][2] = rows[i].z;
  }
  RotateOrthoComplianceMatrix(R, S, Sr);
  ComputePlaneStrainCompliance(Sr, Sp);
  ASSERT_EQ(DetermineSymmetryPlanes(Sr), CRK_SYM_GENERAL);
  fcomplex mu[3], lamb[3], p[3][3], n_inv[3][3], bs[3];
  ASSERT_EQ(ComputeMus(Sp, mu), 1);
  ComputeLambdas(mu, Sp, lamb);
  ComputePMtx(mu, lamb, Sp, p);
  ComputeNInverse(mu, lamb, n_inv);
  ComputeBs(mu, 3.141592654, bs);
  AssembleGeneralDispMtx(r, bs, p, n_inv, D);
}

TEST(CrkSifsPoint, OrthotropicFactorsInvertTheDisplacementMatrixOfTheFrontFrame)
{
  // Unturned, the material's axes make the global z plane a symmetry plane; the oblique front
  // frame couples it, so the front must see the general case.
  const float E[3] = {1.5e5f, 1.0e4f, 1.0e4f}, NU[3] = {0.3f, 0.4f, 0.3f},
              G[3] = {5.0e3f, 3.5e3f, 5.0e3f};
  const float angles[2][3] = {{0, 0, 0}, {30.0f, 20.0f, 10.0f}};
  const double want[3] = {40.0, -12.0, 6.0};
  const float r = 0.01f;
  for (const float *A : angles)
    for (const double yaw : {0.4, 1.3}) {
      const CrkPointMat m = orthotropic(E, NU, G, A);
      const LocBasis b = frame_of(yaw, 0.5);
      double D[3][3];
      general_displacement(m, b, r, D);
      // The relative displacement is twice the upper face's.
      LocPoint cd{};
      float *out[3] = {&cd.u, &cd.v, &cd.w};
      for (int i = 0; i < 3; i++)
        *out[i] =
            static_cast<float>(2 * (D[i][0] * want[0] + D[i][1] * want[1] + D[i][2] * want[2]));
      float k[3] = {};
      ASSERT_EQ(crk_dc_point_sifs(&m, &b, &cd, r, k), 1);
      for (int j = 0; j < 3; j++)
        EXPECT_NEAR(k[j], want[j], 2e-3 * 40) << yaw << " " << j;
    }
}

TEST(CrkSifsPoint, ARefusedMaterialFailsThePoint)
{
  const float E[3] = {1.5e5f, 0.0f, 1.0e4f}, NU[3] = {0.3f, 0.4f, 0.3f},
              G[3] = {5.0e3f, 3.5e3f, 5.0e3f}, A[3] = {0, 0, 0};
  const CrkPointMat m = orthotropic(E, NU, G, A);
  const LocBasis b = frame_of(0, 0);
  const LocPoint cd{1e-5f, 1e-5f, 1e-5f};
  float k[3] = {-7, -7, -7};
  testing::internal::CaptureStdout();
  EXPECT_EQ(crk_dc_point_sifs(&m, &b, &cd, 0.01f, k), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(k[0], -7.0f);
}

// ---- Repairs and ends.

TEST(CrkSifsRepair, AFailedPointTakesTheMeanOfItsGoodNeighbours)
{
  std::vector<LocBasis> triad(5, LocBasis{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}});
  triad[0].e1 = {-1, 0, 0};
  float ki[5] = {999.9f, 10, 999.9f, 20, 999.9f};
  float kii[5] = {999.9f, 2, 999.9f, 4, 999.9f};
  float kiii[5] = {999.9f, -1, 999.9f, -3, 999.9f};
  crk_repair_failed_points(4, triad.data(), ki, kii, kiii);
  EXPECT_FLOAT_EQ(ki[2], 15);
  EXPECT_FLOAT_EQ(kii[2], 3);
  EXPECT_FLOAT_EQ(kiii[2], -2);
  // The first point has no good point below: its neighbour above alone; the last likewise.
  EXPECT_FLOAT_EQ(ki[0], 10);
  EXPECT_FLOAT_EQ(ki[4], 20);
  EXPECT_FLOAT_EQ(kiii[0], -1);
  // Its frame turned to agree with the nearest good one.
  EXPECT_EQ(triad[0].e1.x, 1.0f);
}

TEST(CrkSifsRepair, EndOptionsCopyExtrapolateOrKeep)
{
  struct Case {
    int option;
    float first, last;
  };
  const Case cases[] = {{2, 0, 4}, {1, 1, 3}, {0, 0, 0}, {5, 0, 0}};
  const float csi[5] = {0, 0.25f, 0.5f, 0.75f, 1};
  for (const Case &c : cases) {
    float ki[5] = {0, 1, 2, 3, 0}, kii[5] = {0, 1, 2, 3, 0}, kiii[5] = {0, 0, 0, 0, 0};
    testing::internal::CaptureStdout();
    crk_treat_front_ends(c.option, 4, csi, ki, kii, kiii);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FLOAT_EQ(ki[0], c.first) << c.option;
    EXPECT_FLOAT_EQ(ki[4], c.last) << c.option;
    EXPECT_FLOAT_EQ(kii[4], c.last) << c.option;
    const char *line = c.option == 1   ? "Use neighbor SIFs at ends of crack front\n"
                       : c.option == 2 ? "Extrapolate SIFs at ends of crack front\n"
                                       : "Retain computed SIFs at ends of crack front\n";
    EXPECT_EQ(out, line);
  }
}

TEST(CrkSifsRepair, ShortFrontsKeepTheirEnds)
{
  // Two points cannot be extrapolated, one cannot be copied: nothing outside the arrays is read.
  const float csi[2] = {0, 1};
  float ki[2] = {5, 7}, kii[2] = {1, 2}, kiii[2] = {0, 0};
  testing::internal::CaptureStdout();
  crk_treat_front_ends(2, 1, csi, ki, kii, kiii);
  EXPECT_EQ(ki[0], 5.0f);
  EXPECT_EQ(ki[1], 7.0f);
  float one[1] = {4}, one2[1] = {1}, one3[1] = {2};
  crk_treat_front_ends(1, 0, csi, one, one2, one3);
  crk_treat_front_ends(2, 0, csi, one, one2, one3);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(one[0], 4.0f);
  crk_treat_front_ends(1, 1, csi, ki, kii, kiii);
  EXPECT_EQ(ki[0], 7.0f);
  EXPECT_EQ(ki[1], 7.0f);
}

TEST(CrkSifsNames, CrackNumberIsTheIntegerAfterTheLastUnderscore)
{
  struct Case {
    const char *name;
    int number;
  };
  const Case cases[] = {{"ThreeDCrack_3", 3}, {"a_b_12", 12}, {"nounderscore", 0},
                        {"ends_", 0},         {"x_1y", 1},    {"x_99999999999999", 0}};
  for (const Case &c : cases)
    EXPECT_EQ(crk_number_of_name(c.name), c.number) << c.name;
}

// ---- Storage, history and files on the coarse penny (one closed front of 48 geometry edges).

class CrkSifsStore : public CrkPennyFixture {
protected:
  void SetUp() override
  {
    build(CrkPennyShape{});
    ASSERT_EQ(send(crk, "fillFrontLists"), 1);
    ASSERT_EQ(send(crk, "setCrackTolerance"), 1);
    p = ThreeDCrkData(crk);
    edge = p->end_bdry_edge[0];
    ASSERT_NE(edge, nullptr);
    char tmpl[] = "/tmp/crk_sifs_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override
  {
    for (const std::string &f : files)
      std::remove(f.c_str());
    rmdir(dir.c_str());
    CrkPennyFixture::TearDown();
  }
  // Front 0 with three known points (n_sdv 2), optionally with growth and fit data.
  void known_front(bool ext, bool fit)
  {
    FreeSifResp(crk, 0);
    ASSERT_EQ(AllocSifResp(crk, 0, 2), 1);
    SifResp &r = p->sif_resp[0];
    for (int i = 0; i < 3; i++) {
      const float f = static_cast<float>(i);
      r.pt_list[i] = {1.0f - 0.25f * f, 0.5f * f, 0.125f};
      r.loc_triad[i] = {{1, 0, 0}, {0, 0.6f, 0.8f}, {0, -0.8f, 0.6f}};
      r.cd_points[i] = {0.9f - 0.25f * f, 0.5f * f, 0.0625f};
      r.cd_disp[i] = {1.5e-5f * f, 2.5e-4f + 1e-5f * f, -3e-6f};
      r.cd_dist[i] = 0.05f;
      r.csi[i] = 0.5f * f;
      r.ki[i] = 112.5f + f;
      r.kii[i] = 1.0f - 3.25f * f;
      r.kiii[i] = 0.5f;
      r.temp[i] = 20.0f + 10 * f;
      r.emod[i] = 2.0e5f;
      r.nu[i] = 0.3f;
      r.dir[i] = {0.6f, 0.8f, 0};
      r.ext[i] = 0.01f * (1 + f);
      r.new_pts[i] = {1.1f, 0.5f * f, 0.125f};
      r.fit_pts[i].pt.x = 1.2f;
      r.fit_pts[i].pt.y = 0.25f * f;
      r.fit_pts[i].pt.z = -0.5f;
      r.angle[i] = 5.0f - 12.5f * f;
    }
    r.sif_avail = CrkTrue;
    r.ext_avail = ext ? CrkTrue : CrkFalse;
    r.fit_avail = fit ? CrkTrue : CrkFalse;
    std::snprintf(CrackData(crk)->name, kCrkNameRoom, "ThreeDCrack_3");
    p->area = 3.125f;
    p->volume = 0.0625f;
  }
  std::string slurp(const std::string &path)
  {
    std::string out;
    if (FILE *fp = std::fopen(path.c_str(), "rb")) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0)
        out.append(buf, n);
      std::fclose(fp);
    }
    return out;
  }
  std::string info(int auto_flag)
  {
    const std::string prefix = dir + "/m_STEP_02_lc_001_DCor";
    const std::string path = prefix + "_crk_3_frt_0.info";
    files.push_back(path);
    EXPECT_EQ(send(crk, "fileInfo", ptr(edge), auto_flag, ptr(prefix.c_str()), 0), 1);
    return path;
  }

  ThreeDCrkPart *p = nullptr;
  Edge *edge = nullptr;
  std::string dir;
  std::vector<std::string> files;
};

// The values of one block of a result file, by its key line; empty when it is not there.
std::vector<std::vector<double>>
read_block(const std::string &text, const char *key)
{
  std::vector<std::vector<double>> rows;
  const std::string head = std::string("\n-1 ") + key + "\n";
  size_t at = text.find(head);
  if (at == std::string::npos)
    return rows;
  at = text.find('\n', at + head.size()); // past the title line
  while (at != std::string::npos && at + 1 < text.size()) {
    const size_t end = text.find('\n', at + 1);
    const std::string line = text.substr(at + 1, end == std::string::npos ? end : end - at - 1);
    at = end;
    if (line.rfind("-1 END", 0) == 0)
      break;
    if (line.empty())
      continue;
    std::vector<double> v;
    const char *c = line.c_str();
    char *next = nullptr;
    for (double x = std::strtod(c, &next); next != c; x = std::strtod(c, &next)) {
      v.push_back(x);
      c = next;
    }
    rows.push_back(v);
  }
  return rows;
}

TEST_F(CrkSifsStore, ResultFileMatchesItsGoldenAndReadsBack)
{
  struct Case {
    bool ext, fit;
    const char *golden;
  };
  const Case cases[] = {{false, false, "crk_factors.info"},
                        {true, true, "crk_growth.info"},
                        {false, true, "crk_factors.info"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.golden);
    known_front(c.ext, c.fit);
    const std::string path = info(1);
    const std::string text = slurp(path);
    EXPECT_EQ(text, slurp(std::string(CRK_GOLDEN_DIR) + "/" + c.golden));
    // The load-case reader of crack growth reads the front and its factors back.
    FILE *fp = std::fopen(path.c_str(), "r");
    ASSERT_NE(fp, nullptr);
    CrkLcCrackData data{};
    ASSERT_EQ(ReadCrackData(fp, &data), 1);
    ASSERT_EQ(data.n, 3);
    double ki[3], kii[3], kiii[3];
    std::rewind(fp);
    ASSERT_EQ(ReadSifs(fp, 3, ki, kii, kiii), 1);
    std::fclose(fp);
    const SifResp &r = p->sif_resp[0];
    for (int i = 0; i < 3; i++) {
      EXPECT_NEAR(data.pts[3 * i], r.pt_list[i].x, 1e-6);
      EXPECT_NEAR(data.pts[3 * i + 1], r.pt_list[i].y, 1e-6);
      EXPECT_NEAR(data.dist[i], r.csi[i], 1e-6);
      EXPECT_NEAR(ki[i], r.ki[i], 1e-4);
      EXPECT_NEAR(kii[i], r.kii[i], 1e-4);
      EXPECT_NEAR(kiii[i], r.kiii[i], 1e-4);
    }
    FreeCrackData(&data);
    // Every block that is written reads back to the stored values.
    const auto temp = read_block(text, "TEMPERATURE");
    ASSERT_EQ(temp.size(), 3u);
    EXPECT_NEAR(temp[2][0], 40.0, 1e-6);
    EXPECT_NEAR(read_block(text, "CRKDISPL")[1][1], r.cd_disp[1].v, 1e-9);
    EXPECT_EQ(read_block(text, "PROPEXT").size(), c.ext ? 3u : 0u);
    EXPECT_EQ(read_block(text, "FITCOORD").size(), c.ext && c.fit ? 3u : 0u);
    if (c.ext) {
      EXPECT_NEAR(read_block(text, "PROPEXT")[2][0], 0.03, 1e-7);
      EXPECT_NEAR(read_block(text, "CRKANGLE")[2][0], -20.0, 1e-6);
      EXPECT_NEAR(read_block(text, "FITCOORD")[1][1], 0.25, 1e-6);
    }
  }
}

TEST_F(CrkSifsStore, ResultFileDialogNoFactorsAndUnwritablePaths)
{
  known_front(false, false);
  host_dialog = {};
  const std::string path = info(0);
  EXPECT_EQ(host_dialog.crk_files, 1);
  EXPECT_EQ(slurp(path), slurp(std::string(CRK_GOLDEN_DIR) + "/crk_factors.info"));
  // Rewritten in place: the old file is replaced whole.
  p->sif_resp[0].ki[0] = 7.0f;
  info(1);
  EXPECT_NE(slurp(path).find("\n-1 MISIF\n# Mode I Stress Intensity Factor\n  7\n"),
            std::string::npos);
  const std::string bad = dir + "/no/such/dir/m";
  testing::internal::CaptureStdout();
  EXPECT_EQ(send(crk, "fileInfo", ptr(edge), 1, ptr(bad.c_str()), 0), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error opening file " + bad + "_crk_3_frt_0.info\n");
  p->sif_resp[0].sif_avail = CrkFalse;
  testing::internal::CaptureStdout();
  EXPECT_EQ(send(crk, "fileInfo", ptr(edge), 1, ptr((dir + "/x").c_str()), 0), 0);
  // The message line and the echo.
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("No SIF data for crack front\n"), std::string::npos);
  EXPECT_NE(said.find("No SIF data for crack front.\n"), std::string::npos);
  EXPECT_TRUE(slurp(dir + "/x_crk_3_frt_0.info").empty());
}

TEST_F(CrkSifsStore, BatchTableMatchesItsGolden)
{
  known_front(false, false);
  const std::string path = dir + "/t.SIFs";
  files.push_back(path);
  FILE *fp = std::fopen(path.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(send(crk, "printSifsAuto", ptr(edge), ptr(fp)), 1);
  // A front of one point stands at position 0, without a division by zero.
  p->sif_resp[0].n_sdv = 0;
  EXPECT_EQ(send(crk, "printSifsAuto", ptr(edge), ptr(fp)), 1);
  p->sif_resp[0].n_sdv = 2;
  std::fclose(fp);
  EXPECT_EQ(slurp(path), slurp(std::string(CRK_GOLDEN_DIR) + "/crk_table.SIFs"));
}

TEST_F(CrkSifsStore, StoredValuesNeedTheFrontsOwnPointCount)
{
  host_dialog = {};
  // 48 geometry edges of at least three segments each: 145 points at least, and only counts
  // of 48 k + 1.
  std::vector<SifVec> v(200);
  for (size_t i = 0; i < v.size(); i++)
    v[i] = {{10.0f + i, -1.0f * i, 0.5f}};
  testing::internal::CaptureStdout();
  EXPECT_EQ(send(crk, "setSifs", 0, ptr(edge), 10, ptr(v.data())), 0);
  EXPECT_EQ(send(crk, "setSifs", 0, ptr(edge), 146, ptr(v.data())), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(send(crk, "sifsAvail", 0), 0);
  ASSERT_EQ(send(crk, "setSifs", 0, ptr(edge), 193, ptr(v.data())), 1);
  const SifResp &r = p->sif_resp[0];
  ASSERT_EQ(r.n_sdv, 192);
  EXPECT_EQ(send(crk, "sifsAvail", 0), 1);
  EXPECT_EQ(r.ki[192], 202.0f);
  EXPECT_EQ(r.kii[5], -5.0f);
  int n = 0;
  float *ki = nullptr;
  ASSERT_EQ(send(crk, "returnSifs", 0, ptr(&n), ptr(&ki)), 1);
  EXPECT_EQ(n, 193);
  EXPECT_EQ(ki, r.ki);
  // One value per mesh node: 96 mesh front edges give 97 nodes, the last the first again. A
  // refused call, here by the node count after the fill, keeps the values and the subdivision
  // option that were there.
  const int option = p->crk_options->n_sdv;
  std::vector<SifVec> other(200, SifVec{{-7.0f, 0, 0}});
  testing::internal::CaptureStdout();
  EXPECT_EQ(send(crk, "setSifsAtNodes", 0, ptr(edge), 96, ptr(other.data())), 0);
  EXPECT_EQ(send(crk, "setSifs", 0, ptr(edge), 146, ptr(other.data())), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(send(crk, "sifsAvail", 0), 1);
  EXPECT_EQ(p->crk_options->n_sdv, option);
  ASSERT_EQ(send(crk, "returnSifs", 0, ptr(&n), ptr(&ki)), 1);
  EXPECT_EQ(n, 193);
  EXPECT_EQ(ki[192], 202.0f);
  EXPECT_EQ(r.kii[5], -5.0f);
  // So does a fill that fails after the subdivisions for the new count are chosen (no material
  // inside the crack face).
  Region *inside = nullptr;
  GetInsideRegion(geo, &inside);
  ASSERT_NE(inside, nullptr);
  const auto region = reinterpret_cast<Sas_arg>(inside->a_ptr);
  const int mat =
      static_cast<int>(reinterpret_cast<intptr_t>(sas_geo_region(GET_MATNUM, region, 0, 0, 0)));
  sas_geo_region(SET_MATNUM, region, 9999, 0, 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(send(crk, "setSifs", 0, ptr(edge), 145, ptr(other.data())), 0);
  testing::internal::GetCapturedStdout();
  sas_geo_region(SET_MATNUM, region, mat, 0, 0);
  EXPECT_EQ(p->crk_options->n_sdv, option);
  ASSERT_EQ(send(crk, "returnSifs", 0, ptr(&n), ptr(&ki)), 1);
  EXPECT_EQ(n, 193);
  EXPECT_EQ(ki[192], 202.0f);
  ASSERT_EQ(send(crk, "setSifsAtNodes", 0, ptr(edge), 97, ptr(v.data())), 1);
  EXPECT_EQ(r.n_sdv, 96);
  EXPECT_EQ(r.ki[96], 106.0f);
  EXPECT_EQ(r.csi[0], 0.0f);
  EXPECT_EQ(r.csi[96], 1.0f);
  EXPECT_EQ(r.pt_list[0].x, r.pt_list[96].x);
  // Shown: three plots, K_III first.
  host_dialog = {};
  ASSERT_EQ(send(crk, "displaySifs", ptr(edge)), 1);
  EXPECT_EQ(host_dialog.plots, 3);
  EXPECT_EQ(host_dialog.plot_points, 97);
  FreeSifResp(crk, 0);
  EXPECT_EQ(send(crk, "displaySifs", ptr(edge)), 0);
  EXPECT_STREQ(host_dialog.first_line, " No SIF's computed for selected crack front. ");
}

TEST_F(CrkSifsStore, NodeValuesLandAtTheNodesOfTheFillInFrontOrder)
{
  // The node fill's order: from the start tip along the front, each node joined to the next by
  // a mesh front edge, round to the start tip again.
  ASSERT_EQ(send(crk, "fillSifsAtNodes", 0, ptr(edge)), 1);
  const SifResp &r = p->sif_resp[0];
  ASSERT_EQ(r.n_sdv, 96);
  const GeoPoint tip = at(p->end_bdry_vt[0]);
  EXPECT_LT(norm(sub(r.pt_list[0], tip)), 1e-6f);
  EXPECT_LT(norm(sub(r.pt_list[96], tip)), 1e-6f);
  const auto joined = [&](const GeoPoint &a, const GeoPoint &b) {
    for (Edge *e : front_edges) {
      Vertex *v1 = nullptr, *v2 = nullptr;
      red_g_ve(e, &v1, &v2);
      const GeoPoint p1 = at(v1), p2 = at(v2);
      if ((norm(sub(p1, a)) < 1e-6f && norm(sub(p2, b)) < 1e-6f) ||
          (norm(sub(p1, b)) < 1e-6f && norm(sub(p2, a)) < 1e-6f))
        return true;
    }
    return false;
  };
  std::vector<GeoPoint> nodes(r.pt_list, r.pt_list + 97);
  for (int i = 0; i < 96; i++) {
    EXPECT_TRUE(joined(nodes[i], nodes[i + 1])) << i;
    EXPECT_GT(r.csi[i + 1], r.csi[i]) << i;
  }
  // Values given in that order, each a function of its node's place, are stored at those nodes.
  const auto value = [](const GeoPoint &q) {
    return SifVec{{100 + 10 * q.x + 5 * q.y, q.x - q.y, 2 * q.y}};
  };
  std::vector<SifVec> v;
  for (const GeoPoint &q : nodes)
    v.push_back(value(q));
  ASSERT_EQ(send(crk, "setSifsAtNodes", 0, ptr(edge), 97, ptr(v.data())), 1);
  ASSERT_EQ(r.n_sdv, 96);
  for (int i = 0; i <= 96; i++) {
    ASSERT_LT(norm(sub(r.pt_list[i], nodes[i])), 1e-6f) << i;
    const SifVec want = value(r.pt_list[i]);
    EXPECT_FLOAT_EQ(r.ki[i], want.mode[0]) << i;
    EXPECT_FLOAT_EQ(r.kii[i], want.mode[1]) << i;
    EXPECT_FLOAT_EQ(r.kiii[i], want.mode[2]) << i;
  }
}

TEST_F(CrkSifsStore, DriverFallsBackToGeometryPointsAndKeepsTheOptions)
{
  // Without mesh sample vertices the mesh-edge fill is refused and the geometry points are used.
  const int num_verts = p->num_verts;
  p->num_verts = 0;
  DgbCrkOpt opt{1, 24, 0, 0, 1, 1, 3};
  host_dialog = {};
  testing::internal::CaptureStdout();
  ASSERT_EQ(send(crk, "getSifsAuto", ptr(edge), ptr(&opt)), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ThreeDCrk:ComputeSifs -> Invalid mesh nodes and edges.\n"
                     "ThreeDCrk:ComputeSifs -> sif's computed at geometry points.\n"),
            std::string::npos);
  EXPECT_NE(out.find("K_I=0.000000  K_II=0.000000  K_III=0.000000\n"), std::string::npos);
  EXPECT_STREQ(host_dialog.first_line, "Average Stress Intensity Factor Along Crack Front:");
  EXPECT_EQ(p->sif_resp[0].n_sdv, 144);
  EXPECT_EQ(send(crk, "sifsAvail", 0), 1);
  p->num_verts = num_verts;
  // The options stay with the crack; the history got its step.
  EXPECT_EQ(p->crk_options->end_sifs_option, 3);
  FatigData *d = nullptr;
  int steps = 0;
  send(crk, "getSIFHistory", ptr(edge), ptr(&d), ptr(&steps));
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(d[0].n_pts, 145);
  // Recomputing the history uses fixed options and gives them back.
  *p->crk_options = {1, 30, 1, 1, 1, 1, 2};
  testing::internal::CaptureStdout();
  ASSERT_EQ(send(crk, "computeSIFHistory"), 1);
  testing::internal::GetCapturedStdout();
  const DgbCrkOpt &o = *p->crk_options;
  EXPECT_EQ(o.pt_opt, 1);
  EXPECT_EQ(o.n_sdv, 30);
  EXPECT_EQ(o.pltsmooth, 1);
  EXPECT_EQ(o.end_sifs_option, 2);
  send(crk, "getSIFHistory", ptr(edge), ptr(&d), ptr(&steps));
  EXPECT_EQ(steps, 1);
  // With the options dialog (accepted unchanged) and the element count.
  host_dialog = {};
  *p->crk_options = {0, 24, 0, 0, 0, 0, 0};
  testing::internal::CaptureStdout();
  ASSERT_EQ(send(crk, "getSifs", ptr(edge)), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(host_dialog.crk_sif_opts, 1);
  EXPECT_EQ(send(crk, "getNumCrkFrntElems"), 96);
}

// A crack of two fronts of 25 and 13 points with factors of its own, without topology.
class CrkSifsHistory : public testing::Test {
protected:
  void SetUp() override
  {
    gbl_vldrreset();
    crk = OdcSendFactoryMsg(ThreeDCrkClass, "new", 1, 0, 0, 0, 0);
    p = ThreeDCrkData(crk);
    ASSERT_NE(p, nullptr);
    for (void *a : {static_cast<void *>(p->end_bdry_vt), static_cast<void *>(p->end_bdry_edge),
                    static_cast<void *>(p->fronts), static_cast<void *>(p->sif_resp)})
      utl_free(a);
    p->alloc_fronts = p->num_fronts = 2;
    p->end_bdry_vt = static_cast<Vertex **>(utl_calloc(2, sizeof(Vertex *)));
    p->end_bdry_edge = static_cast<Edge **>(utl_calloc(2, sizeof(Edge *)));
    p->fronts = static_cast<FrontLST *>(utl_calloc(2, sizeof(FrontLST)));
    p->sif_resp = static_cast<SifResp *>(utl_calloc(2, sizeof(SifResp)));
    p->end_bdry_vt[0] = &tips[0];
    p->end_bdry_vt[1] = &tips[1];
    ASSERT_EQ(AllocSifResp(crk, 0, 24), 1);
    ASSERT_EQ(AllocSifResp(crk, 1, 12), 1);
    fill(1.0f);
  }
  void TearDown() override
  {
    OdcSendMsg(crk, "free", 0, 0, 0, 0, 0, 0);
    gbl_vldrreset();
  }
  void fill(float scale)
  {
    for (int f = 0; f < 2; f++) {
      SifResp &r = p->sif_resp[f];
      for (int i = 0; i <= r.n_sdv; i++) {
        r.pt_list[i] = {static_cast<float>(i), static_cast<float>(f), 0};
        r.ki[i] = scale * (100.0f * f + i);
        r.kii[i] = -scale * i;
        r.kiii[i] = scale * f;
      }
      r.sif_avail = CrkTrue;
    }
    p->area = 2.5f * scale;
  }
  int steps(FatigData **data = nullptr)
  {
    FatigData *d = nullptr;
    int n = -1;
    EXPECT_EQ(OdcSendMsg(crk, "getSIFHistory", 0, OdcPtrToArg(&d), OdcPtrToArg(&n), 0, 0, 0), 1u);
    if (data)
      *data = d;
    return n;
  }

  Vertex tips[2]{};
  OdcObject crk = 0;
  ThreeDCrkPart *p = nullptr;
};

TEST_F(CrkSifsHistory, SavesReplaceUntilTheCrackGrows)
{
  EXPECT_EQ(steps(), 0);
  p->sif_resp[1].sif_avail = CrkFalse;
  testing::internal::CaptureStdout();
  EXPECT_EQ(OdcSendMsg(crk, "saveSIFHistory", 0, 0, 0, 0, 0, 0), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "SaveSIFHistory: compute K's for all crack fronts\n");
  EXPECT_EQ(steps(), 0);
  p->sif_resp[1].sif_avail = CrkTrue;
  ASSERT_EQ(OdcSendMsg(crk, "saveSIFHistory", 0, 0, 0, 0, 0, 0), 1u);
  FatigData *d = nullptr;
  ASSERT_EQ(steps(&d), 1);
  EXPECT_EQ(d[0].n_frt, 2);
  EXPECT_EQ(d[0].n_pts, 38);
  EXPECT_EQ(d[0].area, 2.5f);
  EXPECT_EQ(d[0].pts[25].y, 1.0f);
  EXPECT_EQ(d[0].Ki[25], 100.0f);
  EXPECT_EQ(d[0].Kii[24], -24.0f);
  EXPECT_EQ(d[1].n_pts, 0);
  // A second save before the crack grows replaces the step.
  fill(2.0f);
  ASSERT_EQ(OdcSendMsg(crk, "saveSIFHistory", 0, 0, 0, 0, 0, 0), 1u);
  ASSERT_EQ(steps(&d), 1);
  EXPECT_EQ(d[0].Ki[25], 200.0f);
  EXPECT_EQ(d[0].area, 5.0f);
  // Grown: the next save adds a step.
  p->sif_hist_saved = 0;
  fill(3.0f);
  ASSERT_EQ(OdcSendMsg(crk, "saveSIFHistory", 0, 0, 0, 0, 0, 0), 1u);
  ASSERT_EQ(steps(&d), 2);
  EXPECT_EQ(d[0].Ki[25], 200.0f);
  EXPECT_EQ(d[1].Ki[25], 300.0f);
  EXPECT_EQ(d[1].n_pts, 38);
  EXPECT_EQ(d[2].n_pts, 0);
}

// ---- The material at a front point.

class CrkSifsMaterial : public CrkSifsStore {
protected:
  // A material of the region inside the disk, with temperature records (E, temperature).
  int material(int type, const std::vector<std::pair<float, float>> &records, int cs = 0)
  {
    gasMatProps base{};
    gas_DefaultMP(&base);
    std::snprintf(base.name, sizeof base.name, "alloy");
    mpHandle *h = base.mp_handle;
    h->mat_type = type;
    h->E11 = 210.0f;
    h->E22 = 11.0f;
    h->E33 = 12.0f;
    h->v12 = 0.3f;
    h->v23 = 0.31f;
    h->v13 = 0.32f;
    h->G12 = 5.0f;
    h->G23 = 6.0f;
    h->G31 = 7.0f;
    h->kIc1 = 60.0f;
    h->cs_num = cs;
    std::vector<gasMatProps> temps;
    for (const auto &[e, t] : records) {
      gasMatProps r{};
      gas_DefaultMP(&r);
      std::snprintf(r.name, sizeof r.name, "alloy");
      *r.mp_handle = *h;
      r.mp_handle->ref_mat = 1;
      r.mp_handle->ref_temp = t;
      r.mp_handle->E11 = e;
      r.mp_handle->kIc1 = e / 4;
      temps.push_back(r);
    }
    int key = -1;
    gas_AddMPs(&base, static_cast<int>(temps.size()), temps.data(), &key);
    Region *r = nullptr;
    GetInsideRegion(geo, &r);
    EXPECT_NE(r, nullptr);
    if (r)
      sas_geo_region(SET_MATNUM, reinterpret_cast<Sas_arg>(r->a_ptr), key, 0, 0);
    return key;
  }
  void temperature(const float *t)
  {
    if (!t) {
      crk_set_test_mrp(crk_faces_result_mesh(
          [](GeoPoint) {
            return GeoPoint{0, 0, 0};
          },
          nullptr, nullptr));
      return;
    }
    const float v = *t;
    const std::function<float(GeoPoint)> f = [v](GeoPoint) { return v; };
    crk_set_test_mrp(crk_faces_result_mesh(
        [](GeoPoint) {
          return GeoPoint{0, 0, 0};
        },
        nullptr, &f));
  }
  void TearDown() override
  {
    crk_set_test_mrp(nullptr);
    CrkSifsStore::TearDown();
  }
  struct Got {
    int ok, mtype;
    float e[3], nu[3], g[3], kic[3], ang[3], temp;
  };
  Got at_front(OdcObject c)
  {
    Got g{};
    g.ok =
        Crk_MatProps(c, edge, GeoPoint{1, 0, 0}, &g.mtype, g.e, g.nu, g.g, g.kic, g.ang, &g.temp);
    return g;
  }
};

TEST_F(CrkSifsMaterial, TemperatureRecordsAreInterpolatedAndClamped)
{
  material(0, {{180.0f, 120.0f}, {200.0f, 20.0f}});
  struct Case {
    float t, e;
  };
  for (const Case c : {Case{70, 190}, Case{150, 180}, Case{0, 200}, Case{20, 200}}) {
    temperature(&c.t);
    const Got g = at_front(crk);
    ASSERT_EQ(g.ok, 1) << c.t;
    EXPECT_EQ(g.mtype, 0);
    EXPECT_NEAR(g.e[0], c.e, 1e-4) << c.t;
    EXPECT_NEAR(g.kic[0], c.e / 4, 1e-4) << c.t;
    EXPECT_FLOAT_EQ(g.nu[0], 0.3f);
    EXPECT_EQ(g.temp, c.t);
    EXPECT_EQ(g.e[1], 0.0f);
    EXPECT_EQ(g.g[0], 0.0f);
  }
  // A result mesh without a temperature: the coldest record at temperature 0.
  temperature(nullptr);
  Got g = at_front(crk);
  EXPECT_EQ(g.ok, 1);
  EXPECT_EQ(g.e[0], 200.0f);
  EXPECT_EQ(g.temp, 0.0f);
  // No result mesh: the base record.
  crk_set_test_mrp(nullptr);
  g = at_front(crk);
  EXPECT_EQ(g.e[0], 210.0f);
  EXPECT_EQ(g.kic[0], 60.0f);
}

TEST_F(CrkSifsMaterial, AmbiguousOrOverfullTablesAreRefused)
{
  material(0, {{200.0f, 20.0f}, {190.0f, 20.0f}});
  const float t = 50;
  temperature(&t);
  testing::internal::CaptureStdout();
  EXPECT_EQ(at_front(crk).ok, 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("two temperature records at 20"),
            std::string::npos);
  std::vector<std::pair<float, float>> many;
  for (int i = 0; i < 22; i++)
    many.push_back({200.0f - i, 10.0f * i});
  material(0, many);
  testing::internal::CaptureStdout();
  EXPECT_EQ(at_front(crk).ok, 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("more than 21"), std::string::npos);
}

TEST_F(CrkSifsMaterial, OrthotropicMaterialGivesNineConstantsAndItsAngles)
{
  gasCoordSys cs{};
  gas_DefaultCS(&cs);
  cs.cs_handle->rot[0] = 10;
  cs.cs_handle->rot[1] = 20;
  cs.cs_handle->rot[2] = 30;
  int cs_key = -1;
  gas_AddCS(&cs, &cs_key);
  for (int type : {2, 3}) {
    material(type, {}, cs_key);
    const Got g = at_front(crk);
    ASSERT_EQ(g.ok, 1);
    EXPECT_EQ(g.mtype, 2);
    const float e[3] = {210, 11, 12}, nu[3] = {0.3f, 0.31f, 0.32f}, gm[3] = {5, 6, 7},
                ang[3] = {10, 20, 30};
    for (int k = 0; k < 3; k++) {
      EXPECT_EQ(g.e[k], e[k]);
      EXPECT_EQ(g.nu[k], nu[k]);
      EXPECT_EQ(g.g[k], gm[k]);
      EXPECT_EQ(g.ang[k], ang[k]);
      EXPECT_EQ(g.kic[k], 0.0f);
    }
  }
}

TEST_F(CrkSifsMaterial, AnEdgeOfAnotherCrackHasNoMaterial)
{
  const OdcObject other = OdcSendFactoryMsg(ThreeDCrkClass, "new", 1, 0, 0, 0, 0);
  testing::internal::CaptureStdout();
  const Got g = at_front(other);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Crk_MatProps -> no crack face adjacent to edge\n");
  EXPECT_EQ(g.ok, 0);
  EXPECT_EQ(g.e[0], 0.0f);
  OdcSendMsg(other, "free", 0, 0, 0, 0, 0, 0);
}

} // namespace
