// Automatic surface meshing of 334 unit cubes apart from each other (2,004 geometry faces, every
// subregion edge cut in n segments, n = 3 unless given), once without groups and once with ten
// groups of 200 geometry faces each: each time, and the ratio of the second to the first. The
// meshing frees and makes only mesh-level entities, so the groups should not show in the ratio.
// The best time of each case over the repeats counts; the order of the two cases alternates.
// With "cleared" as the third argument the groups are made and emptied again before the
// grouped meshing, which separates what the groups cost from what making them left behind.
// Usage: bench_gbl_group_kill [segments per edge] [repeats] [cleared].

#include "Err/err_vldr.h"
#include "Gas/gas_group.h"
#include "Gbl/gbl_group.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/test/red_hier_fixture.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kCubes = 334;
constexpr int kGroups = 10;
constexpr int kGroupFaces = 200;

double
now()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void
quiet(MsgCode, const char *)
{}

/// The cubes built on all levels, edges subdivided; false when a face was refused.
bool
build(int n, std::vector<Face *> *geo_faces)
{
  gbl_vldrreset();
  gblResetMeshParams();
  const std::vector<RedBlockFace> cube = red_block_faces(RedBlock::Cube);
  for (int c = 0; c < kCubes; c++) {
    // A row of cubes two units apart.
    const float dx = 2.0f * float(c);
    for (RedBlockFace f : cube) {
      for (size_t i = 0; i < f.corners.size(); i += 3)
        f.corners[i] += dx;
      Face *made = nullptr;
      if (red_block_add(f, &made) != 1)
        return false;
      geo_faces->push_back(made);
    }
  }
  gbl_vldrcurr(SET_NUM_SEGS, n, 0);
  gbl_sdv_all();
  gblSetMeshParams(1, 1.25f, 0.75f, 1, 1);
  return true;
}

/// Seconds to mesh every subregion face.
double
mesh_all()
{
  std::vector<Map_pnt> picks;
  for (Face *f : red_hier_faces(SRG_MODEL)) {
    Map_pnt m{};
    m.face = f;
    m.f_type = SRG;
    m.c_tol = 1e-4f;
    picks.push_back(m);
  }
  gblPtCollection all = {int(picks.size()), picks.data()};
  const double t0 = now();
  gbl_msh_auto_ArbReg(&all);
  return now() - t0;
}

} // namespace

int
main(int argc, char **argv)
{
  err_vldr();
  uikglobal.gbl_message = quiet;
  print_echo = 0;
  batch_run = 1;
  const int n = argc > 1 ? std::atoi(argv[1]) : 3;
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
  const bool cleared = argc > 3 && std::string(argv[3]) == "cleared";
  if (n < 1 || repeats < 1) {
    std::printf("usage: bench_gbl_group_kill [segments per edge >= 1] [repeats >= 1]\n");
    return 1;
  }
  double best_plain = 1e30, best_grouped = 1e30;
  size_t mesh_faces = 0, geo_count = 0;
  for (int r = 0; r < repeats; r++) {
    // The order alternates between repeats, so that neither case always runs on a fresh arena.
    for (int k = 0; k < 2; k++) {
      const int grouped = (k + r) % 2;
      std::vector<Face *> faces;
      if (!build(n, &faces)) {
        std::printf("model not built\n");
        return 1;
      }
      geo_count = faces.size();
      if (grouped) {
        for (int g = 0; g < kGroups; g++) {
          gbl_new_group();
          std::vector<FaceData> d;
          for (int i = 0; i < kGroupFaces; i++)
            d.push_back(FaceData{faces[size_t(g * kGroupFaces + i) % faces.size()], GEO});
          gblFaceCollection c{int(d.size()), d.data()};
          gbl_add_face_group(&c);
        }
        if (cleared)
          gas_InitGroup();
      }
      const double t = mesh_all();
      mesh_faces = red_hier_faces(MSH_MODEL).size();
      if (grouped)
        best_grouped = std::min(best_grouped, t);
      else
        best_plain = std::min(best_plain, t);
    }
  }
  std::printf("%zu geometry faces, %d segments per edge, %zu mesh faces; best of %d: "
              "no groups %.3f s, %d groups of %d faces%s %.3f s, ratio %.3f\n",
              geo_count, n, mesh_faces, repeats, best_plain, kGroups, kGroupFaces,
              cleared ? " (emptied again)" : "", best_grouped, best_grouped / best_plain);
  return 0;
}
