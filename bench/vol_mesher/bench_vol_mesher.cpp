// Volume meshing of the unit cube whose faces carry structured meshes: triangles of n
// segments per edge filled with tetrahedra (n = 12 and 32: about 10^4 and 10^5 tetrahedra),
// quadrilaterals of n = 12 filled with pyramids and tetrahedra (the pyramid layer tests every
// side against every face), and quadrilaterals filled with trilinear hexahedra (n = 46: about
// 10^5). Prints elements per second of the volume step and, for the tetrahedral path, the
// shares of boundary gathering, the pyramid layer, the tetrahedral mesher and storage. Usage:
// bench_vol_mesher [largest n, 46 unless given].

#include "Err/err_vldr.h"
#include "Gas/gas_msh.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Msh/msh_addvol.h"
#include "Msh/msh_auto.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

double
now()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void
quiet(MsgCode, const char *)
{
}

// The elements stored for the cube's region, 0 when none.
int
stored_elements()
{
  std::vector<Region *> rs = red_hier_regions(SDM_MODEL);
  if (rs.size() < 2)
    return 0;
  const int key = int(reinterpret_cast<intptr_t>(
      sas_sdm_region(GET_FEMDOMAIN_NUM, reinterpret_cast<Sas_arg>(rs[1]->a_ptr), 0, 0, 0)));
  mshMesh3dHandle m = nullptr;
  return gas_GetMSH(key, &m) ? m->num_elems : 0;
}

} // namespace

int
main(int argc, char **argv)
{
  err_vldr();
  uikglobal.gbl_message = quiet;
  print_echo = 0;
  const int largest = argc > 1 ? std::atoi(argv[1]) : 46;
  struct Case {
    int n, kind;
    bool tets; ///< the tetrahedral path also for quadrilaterals
  } cases[] = {{12, 3, true}, {32, 3, true}, {12, 4, true}, {46, 4, false}};
  for (const Case &c : cases) {
    if (c.n > largest)
      continue;
    gbl_vldrreset();
    gblResetMeshParams();
    if (red_block_build(RedBlock::Cube, nullptr, nullptr) != 1) {
      std::printf("block not built\n");
      return 1;
    }
    float one = 1.0f;
    red_sdv_all(c.n, &one, 1);
    int kind = c.kind, opt = 1;
    const double t_surf = now();
    if (msh_automatic(&kind, &opt, 0) != 0) {
      std::printf("surface meshing failed\n");
      return 1;
    }
    const double surf = now() - t_surf;
    float tol = 1e-6f;
    const double t0 = now();
    const int failures = c.kind == 4 && c.tets
                             ? !msh3d_sdm_arbmesh(&tol, red_hier_regions(SDM_MODEL).at(1), 1, 0)
                             : msh3d_automatic(&tol);
    const double vol = now() - t0;
    const int elems = stored_elements();
    std::printf("%s, n = %d: surface %.2f s; volume %d elements in %.3f s, %.0f elements/s%s\n",
                c.tets ? (c.kind == 3 ? "tetrahedra" : "pyramids and tetrahedra") : "hexahedra",
                c.n, surf, elems, vol,
                vol > 0 ? elems / vol : 0.0, failures ? " (FAILED)" : "");
    if (c.tets) {
      const MshVolPhaseTimes *t = msh3d_last_phase_times();
      const double sum = t->gather + t->pyramids + t->tets + t->store;
      if (sum > 0)
        std::printf("  shares: gathering %.1f%%, pyramids %.1f%%, tetrahedral mesher %.1f%%, "
                    "storage %.1f%%\n",
                    100 * t->gather / sum, 100 * t->pyramids / sum, 100 * t->tets / sum,
                    100 * t->store / sum);
    }
  }
  return 0;
}
