// Swept volume meshes: columns and element stacks, the checks of the volume sweep, the copy of
// a face mesh onto a target face, and whole sweeps checked by the volume-mesh checker.

#include "Gbl/gbl_meshparams.h"
#include "Host/host_pending.h"
#include "Msh/msh_addvol.h"
#include "Msh/msh_auto.h"
#include "Msh/msh_int.h"
#include "Msh/msh_sweep.h"
#include "Msh/test/msh_vol_fixture.h"
#include "Red/red_adj.h"
#include "Red/test/red_edit_util.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace mshvol;

namespace {

class MshSweep : public RedEdit {
protected:
  void TearDown() override
  {
    host_dialog.answer = 0;
    RedEdit::TearDown();
  }
};

GeoPoint
xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  sas_vertex(GET_XYZ, red_hier_arg(v->a_ptr), red_hier_arg(&p), 0, 0);
  return p;
}

float
coord(const GeoPoint &p, int axis)
{
  return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

Vertex *
vertex_at(M_sub_type level, float x, float y, float z)
{
  for (Vertex *v : red_hier_vertices(level)) {
    const GeoPoint p = xyz(v);
    if (std::fabs(p.x - x) + std::fabs(p.y - y) + std::fabs(p.z - z) < 1e-4f)
      return v;
  }
  return nullptr;
}

// The faces of the level whose vertices all lie on the plane coordinate[axis] = value.
std::vector<Face *>
faces_on(M_sub_type level, int axis, float value)
{
  std::vector<Face *> out;
  red_setmodel(level);
  for (Face *f : red_hier_faces(level)) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex *> v(static_cast<size_t>(n));
    red_g_vflist(f, v.data(), n);
    bool on = n > 0;
    for (Vertex *x : v)
      on = on && std::fabs(coord(xyz(x), axis) - value) < 1e-4f;
    if (on)
      out.push_back(f);
  }
  return out;
}

float tol = 1e-6f;

// Sweeps the region along z from z = 0 to z = top, the first chain at (x0, y0) towards
// (x1, y1).
int
sweep_z(Region *r, float top, std::array<float, 4> edge)
{
  Vertex *vA[2] = {vertex_at(MSH_MODEL, edge[0], edge[1], 0),
                   vertex_at(MSH_MODEL, edge[2], edge[3], 0)};
  Vertex *vB[2] = {vertex_at(MSH_MODEL, edge[0], edge[1], top),
                   vertex_at(MSH_MODEL, edge[2], edge[3], top)};
  std::vector<Face *> src = faces_on(SDM_MODEL, 2, 0), tgt = faces_on(SDM_MODEL, 2, top);
  if (!vA[0] || !vA[1] || !vB[0] || !vB[1] || src.empty() || tgt.empty())
    return -1;
  return msh3d_sweep(&tol, r, vA, vB, int(src.size()), src.data(), int(tgt.size()), tgt.data());
}

TEST_F(MshSweep, QuadrilateralOverThreeSegments)
{
  const int n[3] = {1, 1, 3};
  ASSERT_EQ(build_meshed_block(RedBlock::Cube, n, 4), 1);
  Region *r = inner_regions().at(0);
  ASSERT_EQ(sweep_z(r, 1, {0, 0, 1, 0}), 1);
  mshMesh3dHandle m = stored_mesh(r);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->num_nodes, 16);
  EXPECT_EQ(m->num_elems, 3);
  for (int i = 0; i < m->num_nodes; ++i)
    EXPECT_GE(m->coo_nodes[i].vt_cnt, 0) << i;
  EXPECT_EQ(check_volume(r).fault(), "");
}

} // namespace
