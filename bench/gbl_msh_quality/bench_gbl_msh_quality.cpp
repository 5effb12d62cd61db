// The surface mesh quality statistics and one automatic correction pass on a unit cube whose six
// faces are meshed unstructured with triangles, every subregion edge cut in n segments (n = 66
// unless given: about 100,000 mesh faces). Prints the face count and the time per 1,000 faces of
// each. Usage: bench_gbl_msh_quality [segments per edge].

#include "Err/err_vldr.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_mshqual.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/test/red_hier_fixture.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double
now()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void
quiet(MsgCode, const char *)
{}

} // namespace

int
main(int argc, char **argv)
{
  err_vldr();
  uikglobal.gbl_message = quiet;
  print_echo = 0;
  batch_run = 1;
  const int n = argc > 1 ? std::atoi(argv[1]) : 66;
  gbl_vldrreset();
  gblResetMeshParams();
  std::vector<Face *> faces;
  if (n < 1 || red_block_build(RedBlock::Cube, &faces, nullptr) != 1) {
    std::printf("block not built\n");
    return 1;
  }
  gbl_vldrcurr(SET_NUM_SEGS, n, 0);
  gbl_sdv_all();
  gblSetMeshParams(1, 1.25f, 0.75f, 1, 1);
  std::vector<Map_pnt> picks;
  for (Face *f : red_hier_faces(SRG_MODEL)) {
    Map_pnt m{};
    m.face = f;
    m.f_type = SRG;
    m.c_tol = 1e-4f;
    picks.push_back(m);
  }
  gblPtCollection all = {int(picks.size()), picks.data()};
  const double t_mesh = now();
  gbl_msh_auto_ArbReg(&all);
  const double meshed = now() - t_mesh;
  const double faces_n = double(red_hier_faces(MSH_MODEL).size());
  // The statistics go to standard output; keep them out of the figures' way.
  std::fflush(stdout);
  FILE *keep = std::freopen("/dev/null", "w", stdout);
  const double t0 = now();
  gbl_msh_quality(1, gbl_msh_rsd_cutoff());
  const double quality = now() - t0;
  const double t1 = now();
  gbl_msh_correct(1);
  const double correct = now() - t1;
  std::fflush(stdout);
  if (keep)
    keep = std::freopen("/dev/tty", "w", stdout);
  std::fprintf(stderr,
               "%d segments per edge: %.0f mesh faces, meshed in %.2f s; quality %.4f s per 1000 "
               "faces (%.2f s); one correction pass %.4f s per 1000 faces (%.2f s), %zu faces "
               "after it\n",
               n, faces_n, meshed, quality / faces_n * 1000.0, quality, correct / faces_n * 1000.0,
               correct, red_hier_faces(MSH_MODEL).size());
  return 0;
}
