// Free meshing of the top face of a unit block with a slit from (0.25, 0.5) to (0.75, 0.5),
// quadrilateral templates of one layer around both tips: the plane top meshed in its
// least-squares plane, the B-spline top in its parameters, each with 16, 50 and 160 segments
// on every subregion edge (about 10^3, 10^4 and 10^5 elements). Prints elements per second
// and the shares of the planar mesher, the templates, the smoothing (one inverse surface
// mapping per interior node) and the insertion into the model. Usage: bench_face_mesher
// [largest segment count, 50 unless given: the planar mesher grows faster than linearly, and
// the largest case runs for several minutes].

#include "Err/err_vldr.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Msh/mesh_surface.h"
#include "Msh/msh_arbreg.h"
#include "Msh/test/msh_slit_fixture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int
main(int argc, char **argv)
{
  err_vldr();
  const int largest = argc > 1 ? std::atoi(argv[1]) : 50;
  const int counts[3] = {16, 50, 160};
  for (RedBlock b : {RedBlock::Cube, RedBlock::CubeBsplTop})
    for (int n : counts) {
      if (n > largest)
        continue;
      gbl_vldrreset();
      MshSlitFace s;
      if (!msh_slit_build(b, n, true, &s)) {
        std::printf("slit face not built\n");
        return 1;
      }
      const bool planar = b == RedBlock::Cube;
      const mshQtreeParams qt = {1.0f, 0.7f, 1};
      const mshMergeParams mp = {1.5f, 1.8f};
      const mshDisplayParams dp = {mshFalse, mshFalse, mshFalse};
      msh_Init(ALL_TRIS, &qt, &mp, &dp, mshTrue, mshSurfPt);
      Map_pnt p = msh_slit_pick(s, 0.5f, 0.2f);
      gblPtCollection none = {0, nullptr};
      const auto t0 = std::chrono::steady_clock::now();
      const int ok =
          planar ? msh_surf_PlanarUV(&p, &none, 0, mshTrue, mshTrue, 1)
                 : msh_srg_ArbitraryRegion(&p, mshTrue, mshTrue, 1, mshFalse, mshFalse, 0, nullptr);
      const double total =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      double mesher, templates, smoothing, insertion;
      msh_LastMeshTimes(&mesher, &templates, &smoothing, &insertion);
      int elems = 0;
      for (Face *f : red_hier_faces(MSH_MODEL)) {
        (void)f;
        ++elems;
      }
      // Every mesh face of the model but those of the five other sides.
      elems -= 5;
      std::printf("%-8s %-10s %3d segments: %s %7d elements in %8.3f s, %9.0f elements/s; "
                  "mesher %4.1f%%, templates %4.1f%%, smoothing %4.1f%%, insertion %4.1f%%\n",
                  planar ? "plane" : "B-spline", planar ? "plane" : "parameters", n,
                  ok ? "ok  " : "FAIL", elems, total, elems / total, 100 * mesher / total,
                  100 * templates / total, 100 * smoothing / total, 100 * insertion / total);
    }
  gbl_vldrreset();
  return 0;
}
