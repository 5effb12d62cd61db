// Stress intensity factors by displacement correlation along meshed cracks with exact openings
// prescribed on their faces, the repairs and end treatments, the material at a front point, the
// storage and history of the factors and the files they are written to.

#include "CrkObj/crk_int.h"
#include "CrkObj/crk_matprops.h"
#include "CrkObj/crk_sifs.h"
#include "CrkObj/crk_threed.h"
#include "CrkObj/crk_utl.h"
#include "CrkObj/test/crk_fem_double.h"
#include "CrkObj/test/crk_penny_fixture.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Sas/sas_sgquery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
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
    const float a = kRadius;
    const auto root = [a](GeoPoint p) {
      const float rho2 = p.x * p.x + p.y * p.y;
      return rho2 < a * a ? std::sqrt(a * a - rho2) : 0.0f;
    };
    const float cn = 8 * (1 - kNu * kNu) * sigma / (M_PI * kE);
    const float cs = 16 * (1 - kNu * kNu) * tau / (M_PI * kE * (2 - kNu));
    // The jump from the main face to its mate; each face moves by half of it.
    const auto jump = [=](GeoPoint p) {
      const float w = root(p);
      return GeoPoint{cs * w + cn * w * n.x, cn * w * n.y, cn * w * n.z};
    };
    if (s.side == sSymm) {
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
      const float want = 2 * kSigma * std::sqrt(kRadius / M_PI) *
                         std::sqrt(1 - r.cd_dist[i] / (2 * kRadius));
      ASSERT_GT(r.cd_dist[i], 0) << i;
      worst = std::max(worst, std::fabs(double(r.ki[i]) / want - 1));
      EXPECT_NEAR(r.ki[i], want, 0.005 * want) << i << " r " << r.cd_dist[i];
      EXPECT_LT(std::fabs(r.kii[i]), 0.01 * want);
      EXPECT_LT(std::fabs(r.kiii[i]), 0.01 * want);
    }
    std::printf("pt_opt %d n %d worst %g\n", pt_opt, r.n_sdv + 1, worst);
  }
}

} // namespace
