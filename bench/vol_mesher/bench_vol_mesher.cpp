// Volume meshing of the unit cube whose faces carry structured meshes: triangles of n
// segments per edge filled with tetrahedra (n = 12 and 32: about 10^4 and 10^5 tetrahedra),
// quadrilaterals of n = 12 filled with pyramids and tetrahedra (the pyramid layer tests every
// side against every face), and quadrilaterals filled with trilinear hexahedra (n = 46: about
// 10^5), and the cube cracked by an embedded penny of radius 0.25 at its centre, its faces and
// both crack flanks meshed in triangles (n = 8 and 23: about 10^4 and 10^5 tetrahedra). Prints
// elements per second of the volume step and, for the tetrahedral path, the shares of boundary
// gathering, the pyramid layer, the tetrahedral mesher and storage. Usage:
// bench_vol_mesher [largest n, 46 unless given].

#include "CrkObj/crk_lib.h"
#include "CrkObj/crk_lib_tmpl.h"
#include "CrkObj/crk_threed.h"
#include "Err/err_vldr.h"
#include "Gas/gas_msh.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Host/host_display.h"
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

// The elements stored for the regions of the model.
int
stored_elements()
{
  int n = 0;
  for (Region *r : red_hier_regions(SDM_MODEL)) {
    const int key = int(reinterpret_cast<intptr_t>(
        sas_sdm_region(GET_FEMDOMAIN_NUM, reinterpret_cast<Sas_arg>(r->a_ptr), 0, 0, 0)));
    mshMesh3dHandle m = nullptr;
    if (gas_GetMSH(key, &m))
      n += m->num_elems;
  }
  return n;
}

// The penny of radius 0.25 at the middle of the cube, inserted from its flaw record.
int
insert_penny()
{
  crk_SetClasses();
  ArbCrackInfo info{};
  std::snprintf(info.crack_type, sizeof info.crack_type, "%s", "FullEllipse");
  info.crk_len[0] = info.crk_len[1] = 0.25f;
  for (int i = 0; i < 3; i++) {
    info.trans[i] = 0.5f;
    info.rot_axis[i] = i;
  }
  info.num_pts = 16;
  const int ok = crk_lib_CreateFlaw(&info);
  crk_lib_DiscardFlaw();
  return ok;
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
    bool cracked = false;
  } cases[] = {{12, 3, true},  {32, 3, true},      {12, 4, true},
               {46, 4, false}, {8, 3, true, true}, {23, 3, true, true}};
  for (const Case &c : cases) {
    if (c.n > largest)
      continue;
    gbl_vldrreset();
    gblResetMeshParams();
    if (red_block_build(RedBlock::Cube, nullptr, nullptr) != 1) {
      std::printf("block not built\n");
      return 1;
    }
    if (c.cracked && insert_penny() != 1) {
      std::printf("crack not inserted\n");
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
                c.cracked ? "cracked block, tetrahedra"
                : c.tets  ? (c.kind == 3 ? "tetrahedra" : "pyramids and tetrahedra")
                          : "hexahedra",
                c.n, surf, elems, vol, vol > 0 ? elems / vol : 0.0, failures ? " (FAILED)" : "");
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
