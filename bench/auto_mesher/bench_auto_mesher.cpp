// Automatic meshing of a unit block whose top is cut by subregion edges into k x k square
// faces (k = 10, 32, 100: about 10^2, 10^3 and 10^4 faces), every subregion edge in two
// segments but those of every fifth grid line across the top, in three: the faces beside those
// lines have unequal opposite counts and are meshed unstructured, the others bilinearly.
// Prints faces and elements per second for the mapped and the unstructured faces apart, and
// the share of the face tolerance (its search for the subdivision faces of a face). Usage:
// bench_auto_mesher [largest k, 32 unless given: the largest case runs for about a minute, most
// of it in the face tolerance, which walks every subdivision face for each face].

#include "Err/err_vldr.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Msh/msh_auto.h"
#include "Msh/msh_face.h"
#include "Msh/msh_loops.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_parent.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

double
now()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// An SRG edge on the top between two points (z = 1).
bool
segment(Face *top, float x0, float y0, float x1, float y1)
{
  Map_pnt p[2] = {red_face_point(top, x0, y0, 1, 1e-4f), red_face_point(top, x1, y1, 1, 1e-4f)};
  Edge *e = nullptr;
  Face *f = nullptr;
  return red_a_se(p, &e, &f) == 1;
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
  const int largest = argc > 1 ? std::atoi(argv[1]) : 32;
  for (int k : {10, 32, 100}) {
    if (k > largest)
      continue;
    gbl_vldrreset();
    gblResetMeshParams();
    std::vector<Face *> faces;
    if (red_block_build(RedBlock::Cube, &faces, nullptr) != 1) {
      std::printf("block not built\n");
      return 1;
    }
    const double t_build = now();
    Face *top = faces[5];
    const float h = 1.0f / float(k);
    for (int j = 1; j < k; ++j)
      for (int i = 0; i < k; ++i)
        if (!segment(top, i * h, j * h, (i + 1) * h, j * h) ||
            !segment(top, j * h, i * h, j * h, (i + 1) * h)) {
          std::printf("grid edge not added\n");
          return 1;
        }
    float one = 1.0f;
    red_sdv_all(2, &one, 1);
    // Every fifth line x = j h in three segments.
    red_setmodel(SRG_MODEL);
    for (Edge *e : red_hier_edges(SRG_MODEL)) {
      Vertex *v0 = nullptr, *v1 = nullptr;
      red_g_ve(e, &v0, &v1);
      GeoPoint p0{}, p1{};
      sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(v0->a_ptr), reinterpret_cast<Sas_arg>(&p0), 0,
                 0);
      sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(v1->a_ptr), reinterpret_cast<Sas_arg>(&p1), 0,
                 0);
      const float line = p0.x * float(k);
      if (p0.z > 0.999f && p1.z > 0.999f && std::fabs(p0.x - p1.x) < 1e-5f &&
          std::fabs(line - std::round(line)) < 1e-3f && int(std::lround(line)) % 5 == 0 &&
          int(std::lround(line)) % k != 0)
        red_sdv_ve(e, 3, &one, 0);
    }
    const double built = now() - t_build;
    int kind = 4, opt = 1;
    gblSetMeshParams(1, 1.25f, 0.75f, 1, 1);
    const double t0 = now();
    const int failed = msh_automatic(&kind, &opt, 0);
    const double total = now() - t0;
    int n = 0;
    const MshAutoFace *log = msh_automatic_log(&n);
    std::map<Face *, bool> mapped;
    double t_mapped = 0, t_free = 0;
    int f_mapped = 0, f_free = 0;
    for (int i = 0; i < n; ++i) {
      const bool m = log[i].method != MshAutoMethod::Free && log[i].method != MshAutoMethod::Failed;
      mapped[log[i].f_srg] = m;
      (m ? t_mapped : t_free) += log[i].seconds;
      (m ? f_mapped : f_free)++;
    }
    // Elements per kind of face: each mesh face's SRG face.
    long e_mapped = 0, e_free = 0;
    for (Face *f : red_hier_faces(MSH_MODEL)) {
      sasTopEntity up{};
      up.type = MODEL;
      sas_GetMshFaceParentEntity(f, SRG, &up);
      auto it = up.type == FACE ? mapped.find(up.top.f) : mapped.end();
      if (it != mapped.end())
        (it->second ? e_mapped : e_free)++;
    }
    // The tolerance alone, once per face as each pass asks it.
    const double t1 = now();
    float tol = 0;
    for (int i = 0; i < n; ++i)
      msh_get_tolerance(log[i].f_srg, &tol);
    const double t_tol = 2 * (now() - t1);
    std::printf("k=%3d: %5d faces (%d failed), model built in %.2f s, meshed in %.2f s; mapped "
                "%5d faces %7ld elements: %8.0f faces/s %9.0f elements/s; unstructured %5d "
                "faces %7ld elements: %8.0f faces/s %9.0f elements/s; face tolerance %4.1f%%\n",
                k, n, failed, built, total, f_mapped, e_mapped, f_mapped / t_mapped,
                e_mapped / t_mapped, f_free, e_free, f_free / t_free, e_free / t_free,
                100 * t_tol / total);
    std::fflush(stdout);
  }
  gbl_vldrreset();
  return 0;
}
