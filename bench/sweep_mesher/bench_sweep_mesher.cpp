// Swept volume meshes of the unit cube: the bottom face meshed n x n (quadrilaterals, or two
// triangles a cell), its mesh copied onto the top, and the cube swept over 50 layers (n = 100:
// about 10^4 source vertices, 5 x 10^5 elements). Prints elements per second of the sweep and
// the shares of the checks with the pairing walk, the indices, the columns, the element
// stacks with their node look-up, and storage. Usage: bench_sweep_mesher [n, 100 unless given].

#include "Err/err_vldr.h"
#include "Gas/gas_msh.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Msh/msh_auto.h"
#include "Msh/msh_face.h"
#include "Msh/msh_mapped.h"
#include "Msh/msh_sweep.h"
#include "Red/red_adj.h"
#include "Red/red_delmanif.h"
#include "Red/red_hedit.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double
now()
{
  // The clock's zero is arbitrary, so only differences of two calls mean anything.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void
quiet(MsgCode, const char *)
{}

GeoPoint
xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  sas_vertex(GET_XYZ, red_hier_arg(v->a_ptr), red_hier_arg(&p), 0, 0);
  return p;
}

Vertex *
vertex_at(M_sub_type level, float x, float y, float z)
{
  // A linear search that returns the first vertex whose coordinate differences add up to less than
  // 1e-4, or null if there is none. The grid spacing must stay well above that; n = 100 gives
  // 0.01.
  for (Vertex *v : red_hier_vertices(level)) {
    const GeoPoint p = xyz(v);
    if (std::fabs(p.x - x) + std::fabs(p.y - y) + std::fabs(p.z - z) < 1e-4f)
      return v;
  }
  return nullptr;
}

// The faces of the level on the plane z = value.
std::vector<Face *>
faces_at_z(M_sub_type level, float value)
{
  std::vector<Face *> out;
  // This changes the current model and does not put it back, so main sets the model again before
  // calls that depend on it.
  red_setmodel(level);
  for (Face *f : red_hier_faces(level)) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex *> v(static_cast<size_t>(n));
    red_g_vflist(f, v.data(), n);
    // A face counts only if all its vertices lie on the plane; starting from n > 0 keeps a face
    // without vertices from passing.
    bool on = n > 0;
    for (Vertex *x : v)
      on = on && std::fabs(xyz(x).z - value) < 1e-4f;
    if (on)
      out.push_back(f);
  }
  return out;
}

} // namespace

int
main(int argc, char **argv)
{
  err_vldr();
  uikglobal.gbl_message = quiet;
  print_echo = 0;
  const int n = argc > 1 ? std::atoi(argv[1]) : 100;
  const int layers = 50;
  for (int kind : {4, 3}) {
    // Each pass starts from an empty model and default mesh parameters, so the wedge run inherits
    // nothing from the hexahedra run.
    gbl_vldrreset();
    gblResetMeshParams();
    if (red_block_build(RedBlock::Cube, nullptr, nullptr) != 1) {
      std::printf("block not built\n");
      return 1;
    }
    float one = 1.0f;
    red_setmodel(SRG_MODEL);
    for (Edge *e : red_hier_edges(SRG_MODEL)) {
      Vertex *a = nullptr, *b = nullptr;
      red_g_ve(e, &a, &b);
      // An edge whose ends differ in z runs along the sweep and gets one division per layer; the
      // others get n.
      const bool vertical = std::fabs(xyz(a).z - xyz(b).z) > 1e-4f;
      red_sdv_ve(e, vertical ? layers : n, &one, 0);
    }
    int quad = 4, opt = 1;
    const double t_surf = now();
    if (msh_automatic(&quad, &opt, 0) != 0) {
      std::printf("surface meshing failed\n");
      return 1;
    }
    Face *src = faces_at_z(SRG_MODEL, 0).at(0), *tgt = faces_at_z(SRG_MODEL, 1).at(0);
    // For wedges the quadrilaterals on the bottom are deleted and the face is meshed again with
    // triangles. This has to come before the copy, which carries the source mesh to the top.
    if (kind == 3) {
      red_setmodel(SRG_MODEL);
      red_d_srgmesh(src);
      Map_pnt pt{};
      pt.face = src;
      pt.f_type = SRG;
      int corner_flag = 0, tri = 3, tri_opt = 1;
      Vertex *corners[4] = {};
      msh_srg_bimap(&pt, &corner_flag, &tri, &tri_opt, corners);
    }
    DuplMesh dm{};
    dm.face1.face = src;
    dm.face2.face = tgt;
    msh_get_tolerance(src, &dm.face1.c_tol);
    dm.face1.mu_tol = dm.face1.mv_tol = dm.face1.c_tol;
    red_setmodel(SRG_MODEL);
    // A matching corner and a matching edge from it fix how the copy lies on the top: (0,0,0) goes
    // to (0,0,1), and the edge towards x = 1 to the one above it. The corner alone would leave the
    // mirrored placement open.
    dm.vert1.vertex = vertex_at(SRG_MODEL, 0, 0, 0);
    dm.vert2.vertex = vertex_at(SRG_MODEL, 0, 0, 1);
    int ne = 0;
    msh3d_edge_btwn_vts(src, dm.vert1.vertex, vertex_at(SRG_MODEL, 1, 0, 0), &dm.edge1.edge, &ne);
    msh3d_edge_btwn_vts(tgt, dm.vert2.vertex, vertex_at(SRG_MODEL, 1, 0, 1), &dm.edge2.edge, &ne);
    const double t_copy = now();
    if (msh3d_duplicate_surfmesh(&dm) != 1) {
      std::printf("copy failed\n");
      return 1;
    }
    const double copy = now() - t_copy, surf = t_copy - t_surf;
    // Spacing of the even grid, 0.01 for n = 100. It locates the neighbour of the corner along x,
    // so that vA and vB name the same mesh edge at the bottom and at the top. With uneven
    // divisions vertex_at would find nothing there.
    const float h = 1.0f / float(n);
    Vertex *vA[2] = {vertex_at(MSH_MODEL, 0, 0, 0), vertex_at(MSH_MODEL, h, 0, 0)};
    Vertex *vB[2] = {vertex_at(MSH_MODEL, 0, 0, 1), vertex_at(MSH_MODEL, h, 0, 1)};
    std::vector<Face *> s = faces_at_z(SDM_MODEL, 0), t = faces_at_z(SDM_MODEL, 1);
    float tol = 1e-6f;
    // The cube is taken to be the second region in the list; at() throws if there are fewer.
    Region *r = red_hier_regions(SDM_MODEL).at(1);
    // The clock starts after the linear searches above, so they do not count against the sweep.
    const double t0 = now();
    const int ok = msh3d_sweep(&tol, r, vA, vB, 1, s.data(), 1, t.data());
    const double sweep = now() - t0;
    const int key = int(reinterpret_cast<intptr_t>(
        sas_sdm_region(GET_FEMDOMAIN_NUM, red_hier_arg(r->a_ptr), 0, 0, 0)));
    mshMesh3dHandle m = nullptr;
    // After a failed sweep m stays null, and both counts are printed as 0. For n = 100 a full
    // hexahedral mesh has 100 * 100 * 50 = 500,000 elements and 101 * 101 * 51 = 520,251 nodes.
    const int elems = ok && gas_GetMSH(key, &m) ? m->num_elems : 0;
    const int nodes = m ? m->num_nodes : 0;
    std::printf("%s, %d x %d source over %d layers: surfaces %.2f s, copy %.2f s; sweep %d "
                "elements, %d nodes in %.3f s, %.0f elements/s%s\n",
                kind == 4 ? "hexahedra" : "wedges", n, n, layers, surf, copy, elems, nodes, sweep,
                sweep > 0 ? elems / sweep : 0.0, ok ? "" : " (FAILED)");
    const MshSweepPhaseTimes *p = msh3d_sweep_last_times();
    // The shares are taken of the sum of the phases, not of the measured sweep time, so they add
    // up to 100% even if some time falls outside the phases.
    const double sum = p->checks + p->indices + p->columns + p->elements + p->store;
    if (sum > 0)
      std::printf("  shares: checks with pairing walk %.1f%%, indices %.1f%%, columns %.1f%%, "
                  "element stacks and node look-up %.1f%%, storage %.1f%%\n",
                  100 * p->checks / sum, 100 * p->indices / sum, 100 * p->columns / sum,
                  100 * p->elements / sum, 100 * p->store / sum);
  }
  return 0;
}
