// Rebuild of the analysis tables on a sheet of n x n square faces, each made on all five
// levels, for linear and quadratic interpolation: prints nodes, elements and seconds per
// rebuild. Usage: bench_ait_numbering [n] (default 316, about 1e5 faces) [repeats] (default 3).

#include "Ait/ait.h"
#include "Err/err_vldr.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_addmanif.h"
#include "Red/red_pnts.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int
main(int argc, char **argv)
{
  const int n = argc > 1 ? std::atoi(argv[1]) : 316;
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
  err_vldr();
  gbl_vldrinit();
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) {
      const float x = static_cast<float>(i), y = static_cast<float>(j);
      float c[12] = {x, y, 0, x + 1, y, 0, x + 1, y + 1, 0, x, y + 1, 0};
      Tplgy_pts vts{4, c};
      Intrp_pts pts{0, 0, nullptr};
      Face *f = nullptr;
      if (red_a_gextf(1e-4f, PLAN_FACE, &vts, &pts, &f) != 1) {
        std::fprintf(stderr, "face %d %d refused\n", i, j);
        return 1;
      }
    }
  const double build = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("sheet of %d x %d faces built in %.2f s\n", n, n, build);
  for (int order : {0, 1}) {
    double total = 0;
    int nodes = 0, elems = 0;
    for (int r = 0; r < repeats; r++) {
      AitSetGblAnalParams(order, 0);
      gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
      const auto s = std::chrono::steady_clock::now();
      if (AitInitialize(aitSET) != 1) {
        std::fprintf(stderr, "rebuild failed\n");
        return 1;
      }
      total += std::chrono::duration<double>(std::chrono::steady_clock::now() - s).count();
    }
    AitGetNumNodes(&nodes);
    AitGetNumElements(&elems);
    std::printf("%-9s nodes %8d  elements %8d  %.3f s per rebuild\n",
                order ? "quadratic" : "linear", nodes, elems, total / repeats);
  }
  return 0;
}
