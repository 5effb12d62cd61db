// Subdivision of every subregion edge of the unit cube with red_sdv_all into 50, 100, 200 and
// 400 graded segments each, then red_sdv_reset back to one segment. Reports the time of each
// run, the time per segment made, and the ratio of the 400 to the 200 run (near 2 linear, near
// 4 quadratic). Usage: bench_red_subdiv.

#include "Err/err_vldr.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_hier_fixture.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

double
seconds_of(void (*f)(int), int n)
{
  const auto t0 = std::chrono::steady_clock::now();
  f(n);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int
main()
{
  err_vldr();
  double sdv[4] = {0, 0, 0, 0};
  const int counts[4] = {50, 100, 200, 400};
  for (int i = 0; i < 4; i++) {
    gbl_vldrreset();
    if (!red_block_build(RedBlock::Cube, nullptr, nullptr)) {
      std::printf("cube not built\n");
      return 1;
    }
    sdv[i] = seconds_of(
        [](int n) {
          float r = 2.0f;
          red_sdv_all(n, &r, 1);
        },
        counts[i]);
    const double reset = seconds_of([](int) { red_sdv_reset(); }, 0);
    const int segs = 12 * counts[i];
    std::printf("%4d segments/edge: subdivide %.4f s (%.2f us/segment), reset %.4f s\n", counts[i],
                sdv[i], 1e6 * sdv[i] / segs, reset);
  }
  std::printf("ratio 400/200: %.2f\n", sdv[3] / sdv[2]);
  gbl_vldrreset();
  return 0;
}
