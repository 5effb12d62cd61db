// Quadratic assembly of the finite-element model of the unit cube whose region holds a
// structured mesh of n^3 cells of six tetrahedra each (n = 20, 32, 51: about 5e4, 2e5 and 8e5
// elements); the nodes on the cube's surface carry ids as mesh-vertex nodes do, so the merge
// tables and the face and edge tables are exercised. Prints the seconds of each step of the
// assembly driver and of the whole driver. Usage: bench_fem_assembly [largest n, 51 unless
// given].

#include "Err/err_vldr.h"
#include "Gas/gas_msh.h"
#include "Gbl/gbl_fem.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Uik/uik_global.h"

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

// n^3 cubes of six tetrahedra around their main diagonal (the Kuhn split), conforming across
// cells.
mshMesh3dHandle
cube_mesh(int n)
{
  const int np = n + 1;
  mshMesh3dHandle m = mshNewRep(np * np * np, 6 * n * n * n);
  auto id = [np](int i, int j, int k) { return (k * np + j) * np + i; };
  for (int k = 0; k < np; ++k)
    for (int j = 0; j < np; ++j)
      for (int i = 0; i < np; ++i) {
        mshMesh3dPt &p = m->coo_nodes[id(i, j, k)];
        p.local_id = id(i, j, k);
        p.x = float(i) / float(n);
        p.y = float(j) / float(n);
        p.z = float(k) / float(n);
        const bool surface = i == 0 || j == 0 || k == 0 || i == n || j == n || k == n;
        p.vt_cnt = surface ? 1000000 + id(i, j, k) : -1;
      }
  static const int paths[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  int e = 0;
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        for (const auto &path : paths) {
          int c[3] = {i, j, k};
          int v[4];
          v[0] = id(c[0], c[1], c[2]);
          for (int s = 0; s < 3; ++s) {
            ++c[path[s]];
            v[s + 1] = id(c[0], c[1], c[2]);
          }
          mshEl3d &el = m->con_elems[e++];
          el.elm_type = 18;
          el.num_nodes = 4;
          // Orientation by the parity of the path, so that every tetrahedron is positive.
          const bool odd = (path[0] == 0 && path[1] == 2) || (path[0] == 1 && path[1] == 0) ||
                           (path[0] == 2 && path[1] == 1);
          el.vec_nodes[0] = v[0];
          el.vec_nodes[1] = odd ? v[2] : v[1];
          el.vec_nodes[2] = odd ? v[1] : v[2];
          el.vec_nodes[3] = v[3];
        }
  return m;
}

} // namespace

int
main(int argc, char **argv)
{
  const int largest = argc > 1 ? std::atoi(argv[1]) : 51;
  err_vldr();
  gbl_vldrinit();
  uikglobal.gbl_message = quiet;
  for (int n : {20, 32, 51}) {
    if (n > largest)
      break;
    gbl_vldrreset();
    if (red_block_build(RedBlock::Cube, nullptr, nullptr) != 1) {
      std::fprintf(stderr, "cube refused\n");
      return 1;
    }
    Region *r = red_hier_regions(SDM_MODEL).at(1);
    int key = -1;
    gas_AddMSH(gasFalse, "bench", cube_mesh(n), &key);
    sas_sdm_region(SET_FEMDOMAIN_NUM, reinterpret_cast<Sas_arg>(r->a_ptr), key, 0, 0);
    struct Step {
      const char *name;
      int (*run)(void);
    } steps[] = {
        {"look-up of vertices and edges",
         []() -> int { return gbl_fem_hash_vt() >= 0 && gbl_fem_hash_et() >= 0; }},
        {"mesh-level numbering",
         []() -> int { return gbl_femio_number_nodes(1) >= 0 && gbl_femio_number_elems() >= 0; }},
        {"materials", [] { return gbl_fem_define_mats(); }},
        {"cohesive surfaces", [] { return gbl_fem_define_cohesion(1); }},
        {"groups", [] { return gbl_fem_define_groups(1); }},
        {"nodes", [] { return gbl_fem_define_nodes(1, 0, 0); }},
        {"elements", [] { return gbl_fem_define_elems(1, 0); }},
        {"incidence", [] { return gbl_fem_define_incidence(); }},
        {"condition numbers", [] { return gbl_fem_define_bcs(); }},
        {"coordinate systems", [] { return gbl_fem_define_coordsys(); }},
    };
    gbl_fem_done();
    std::printf("n = %d: %d tetrahedra\n", n, 6 * n * n * n);
    double sum = 0;
    for (const Step &s : steps) {
      const double t0 = now();
      if (!s.run()) {
        std::fprintf(stderr, "step %s failed\n", s.name);
        return 1;
      }
      const double dt = now() - t0;
      sum += dt;
      std::printf("  %-30s %8.3f s\n", s.name, dt);
    }
    std::printf("  nodes %d, elements %d, faces %d, edges %d\n", gbl_fem.num_global_nodes,
                gbl_fem.num_elems, gbl_fem.num_faces, gbl_fem.num_edges);
    double t0 = now();
    gbl_fem_done();
    const double done = now() - t0;
    t0 = now();
    if (gbl_fem_initialize(1, 0) != 1) {
      std::fprintf(stderr, "assembly failed\n");
      return 1;
    }
    const double whole = now() - t0;
    std::printf("  steps %.3f s, release %.3f s, whole driver %.3f s, %.2f us per element\n", sum,
                done, whole, 1e6 * whole / (6.0 * n * n * n));
    gbl_fem_done();
  }
  return 0;
}
