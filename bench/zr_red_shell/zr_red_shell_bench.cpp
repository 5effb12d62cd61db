// Times, on closed shells of about 10^3, 10^4 and 10^5 planar triangles on the unit sphere in
// the modeler's kernel, the build, the traversal that rebuilds the shell's face-use ring, and
// one four-ray point-in-region test (mean over 20 points inside and outside); prints one line
// per size. Usage: zr_red_shell_bench.

#include "Err/err_vldr.h"
#include "Red/red_adj.h"
#include "Red/red_incl.h"
#include "Red/red_shell.h"
#include "Red/test/red_plane_geom.h"
#include "Sas/sas_init.h"

#include <chrono>
#include <cstdio>

namespace {

double
seconds_since(std::chrono::steady_clock::time_point t0)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int
main()
{
  err_vldr();
  std::printf("%8s %10s %14s %16s %8s\n", "faces", "build (s)", "traverse (ms)", "in-region (ms)",
              "inside");
  for (int k : {9, 29, 92}) {
    sas_init();
    auto t0 = std::chrono::steady_clock::now();
    RedFixture ball = red_plane_sphere(k);
    const double build = seconds_since(t0);
    if (ball.regions.size() != 1) {
      std::printf("sphere of %d not closed\n", k);
      return 1;
    }
    Faceuse *fu = ball.f[0]->ffu_ptr;
    Shell *s = fu->fus_ptr;
    t0 = std::chrono::steady_clock::now();
    red_fill_shell_fu(fu, s);
    const double traverse = seconds_since(t0) * 1e3;
    int inside = 0;
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; i++) {
      const float r = i % 2 ? 0.5f : 1.5f;
      const GeoPoint p{r * 0.6f, r * 0.48f, r * 0.64f * (i < 10 ? 1.0f : -1.0f)};
      inside += red_i_rinclsn(&p, ball.regions[0]);
    }
    const double point = seconds_since(t0) * 1e3 / 20;
    std::printf("%8zu %10.2f %14.2f %16.3f %5d/20\n", ball.f.size(), build, traverse, point,
                inside);
  }
  sas_init();
  return 0;
}
