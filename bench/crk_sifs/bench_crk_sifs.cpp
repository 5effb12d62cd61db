// Displacement correlation along a penny crack of unit radius: a polygon of N sides (default
// 400) meshed in triangles, Sneddon's opening under tension on six-node crack-face elements of a
// finite-element result mesh, and "getSifsAuto" at the geometry points of its front. Reports the
// result-mesh size, front points per second and the share of the time spent in the opening
// queries (the same queries repeated alone at the samples found). Usage: bench_crk_sifs [N].

#include "CrkObj/crk_threed.h"
#include "CrkObj/crk_utl.h"
#include "CrkObj/test/crk_fem_double.h"
#include "CrkObj/test/crk_penny_model.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Odcp/odc_object.h"
#include "Sas/sas_sgquery.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

double
seconds_since(std::chrono::steady_clock::time_point t0)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int
main(int argc, char **argv)
{
  const int sides = argc > 1 ? std::atoi(argv[1]) : 400;
  if (sides < 8) {
    std::fprintf(stderr, "usage: bench_crk_sifs [sides >= 8]\n");
    return 2;
  }
  auto t0 = std::chrono::steady_clock::now();
  CrkPennyModel m;
  if (!crk_penny_build(CrkPennyShape{sides, 1, sSymm}, &m)) {
    std::fprintf(stderr, "bench_crk_sifs: the penny could not be built\n");
    return 1;
  }
  const OdcObject crk = m.crk;
  OdcSendMsg(crk, "fillFrontLists", 0, 0, 0, 0, 0, 0);
  OdcSendMsg(crk, "setCrackTolerance", 0, 0, 0, 0, 0, 0);
  gasMatProps mp{};
  gas_GetMPs(0, &mp);
  mp.mp_handle->mat_type = 0;
  mp.mp_handle->E11 = 2.0e5f;
  mp.mp_handle->v12 = 0.3f;
  GeoPoint c{0, 0, 0};
  sgCoordSys sys{};
  sgUnitTriadAtPt(m.geo, &c, &sys);
  const GeoPoint n = sys.n3;
  const float cn = 8 * (1 - 0.09f) * 100.0f / (M_PI * 2.0e5f);
  crk_set_test_mrp(crk_faces_result_mesh(
      [=](GeoPoint p) {
        const float r2 = p.x * p.x + p.y * p.y;
        const float w = r2 < 1 ? std::sqrt(1 - r2) : 0.0f;
        return GeoPoint{-cn * w * n.x / 2, -cn * w * n.y / 2, -cn * w * n.z / 2};
      },
      nullptr, nullptr));
  int fem = 1;
  gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&fem), 0);
  std::printf("penny of %d sides: %d mesh front edges, result mesh of %d nodes, built in %.2f s\n",
              sides, static_cast<int>(m.front_edges.size()), crk_test_mrp->num_nodes,
              seconds_since(t0));

  ThreeDCrkPart *p = ThreeDCrkData(crk);
  DgbCrkOpt opt{0, sides, 0, 0, 0, 0, 0};
  t0 = std::chrono::steady_clock::now();
  const int ok = static_cast<int>(OdcSendMsg(crk, "getSifsAuto", OdcPtrToArg(p->end_bdry_edge[0]),
                                             OdcPtrToArg(&opt), 0, 0, 0, 0));
  const double total = seconds_since(t0);
  const SifResp &r = p->sif_resp[0];
  const int pts = r.n_sdv + 1;
  // The opening queries alone, at the samples the run found.
  t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < pts; i++) {
    GeoPoint s = r.cd_points[i];
    LocPoint cd{};
    Crk_GetPointCds(m.geo, &s, &r.loc_triad[i], &cd);
  }
  const double queries = seconds_since(t0);
  double worst = 0;
  for (int i = 0; i < pts; i++) {
    const double want = 2 * 100.0 * std::sqrt(1 / M_PI) * std::sqrt(1 - r.cd_dist[i] / 2);
    worst = std::fmax(worst, std::fabs(r.ki[i] / want - 1));
  }
  std::printf("getSifsAuto %s: %d front points in %.3f s, %.0f points/s; opening queries %.1f%% "
              "of the time; largest K_I error %.2f%%\n",
              ok ? "ok" : "FAILED", pts, total, pts / total, 100 * queries / total, 100 * worst);
  crk_set_test_mrp(nullptr);
  return ok ? 0 : 1;
}
