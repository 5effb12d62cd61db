// A mapped mesh of N x N quadrilaterals written with red_a_mf into the subdivision face of the
// unit cube's bottom (its four edges subdivided into N segments first), for N = 32, 64 and 128,
// then removed with red_d_mesharea. Reports the time of each, the elements per second, and the
// ratio of the N = 128 to the N = 64 time (four times the elements: near 4 linear, near 16
// quadratic). Usage: bench_red_hedit.

#include "Err/err_vldr.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_adj.h"
#include "Red/red_delmanif.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

double
now()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

int
main()
{
  err_vldr();
  const int sizes[3] = {32, 64, 128};
  double write[3] = {0, 0, 0}, erase[3] = {0, 0, 0};
  for (int i = 0; i < 3; i++) {
    const int n = sizes[i];
    gbl_vldrreset();
    std::vector<Face *> faces;
    if (!red_block_build(RedBlock::Cube, &faces, nullptr)) {
      std::printf("cube not built\n");
      return 1;
    }
    Face *bottom = faces[0];
    Face *srg = red_level_face_at(SRG, bottom, 0.5f, 0.5f, 0);
    int ne = 0;
    red_g_nef(srg, &ne);
    std::vector<Edge *> edges(static_cast<size_t>(ne));
    red_g_eflist(srg, edges.data(), ne);
    float one = 1.0f;
    for (Edge *e : edges)
      if (red_sdv_ve(e, n, &one, 0) != 1) {
        std::printf("edge not subdivided\n");
        return 1;
      }
    Face *sdv = red_level_face_at(SDV, bottom, 0.5f, 0.5f, 0);
    const float corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    double t0 = now();
    if (!red_write_quads(sdv, bottom, corners, n)) {
      std::printf("mesh not written\n");
      return 1;
    }
    write[i] = now() - t0;
    t0 = now();
    if (red_d_mesharea(sdv) != 1) {
      std::printf("mesh not deleted\n");
      return 1;
    }
    erase[i] = now() - t0;
    const double elems = static_cast<double>(n) * n;
    std::printf("N %3d: %6.0f elements, write %.3f s (%.0f elements/s), delete %.3f s "
                "(%.0f elements/s)\n",
                n, elems, write[i], elems / write[i], erase[i], elems / erase[i]);
  }
  std::printf("ratio 128/64: write %.2f, delete %.2f\n", write[2] / write[1], erase[2] / erase[1]);
  gbl_vldrreset();
  return 0;
}
