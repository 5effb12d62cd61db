// Volume meshes of surface-meshed blocks: trilinear hexahedra, pyramids and tetrahedra, the
// automatic meshing of every region, each stored mesh checked by the volume-mesh checker.

#include "Gbl/gbl_meshparams.h"
#include "Host/host_pending.h"
#include "Msh/msh_addvol.h"
#include "Msh/msh_auto.h"
#include "Msh/msh_int.h"
#include "Msh/msh_mapped.h"
#include "Msh/test/msh_slit_fixture.h"
#include "Msh/test/msh_vol_fixture.h"
#include "Red/red_adj.h"
#include "Red/red_hedit.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_edit_util.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

using namespace mshvol;

namespace {

class MshVol : public RedEdit {
protected:
  void TearDown() override
  {
    msh_vol_faults = MshVolFaults{0, 0};
    host_dialog.tet_cancel = 0;
    RedEdit::TearDown();
  }
};

Region *
outer_region()
{
  return red_hier_regions(SDM_MODEL).at(0);
}

int
interior_nodes(mshMesh3dHandle m)
{
  int n = 0;
  for (int i = 0; i < m->num_nodes; ++i)
    n += m->coo_nodes[i].vt_cnt == -1;
  return n;
}

float tol = 1e-6f;
float one_ratio = 1.0f;

// Boxes of 2 x 3 x 4 and with one element across: nodes, hexahedra, ids and the checker.
TEST_F(MshVol, BoxesGetTrilinearHexahedra)
{
  struct Case {
    RedBlock block;
    int n[3];
    int nodes, hexes, inside;
  } cases[] = {
      {RedBlock::Box2x1x1, {2, 3, 4}, 60, 24, 6},
      {RedBlock::Cube, {1, 2, 3}, 24, 6, 0},
      {RedBlock::Box2x1x1Halves, {2, 2, 2}, 45, 16, 3},
  };
  for (const Case &c : cases) {
    const std::string what = std::to_string(c.n[0]) + "x" + std::to_string(c.n[1]) + "x" +
                             std::to_string(c.n[2]);
    ASSERT_EQ(build_meshed_block(c.block, c.n, 4), 1) << what;
    Region *r = inner_regions().at(0);
    ASSERT_EQ(msh3d_sdm_trimap(&tol, r, 0, nullptr), 1) << what;
    EXPECT_TRUE(volume_meshed(r));
    mshMesh3dHandle m = stored_mesh(r);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->num_nodes, c.nodes) << what;
    EXPECT_EQ(m->num_elems, c.hexes) << what;
    EXPECT_EQ(interior_nodes(m), c.inside) << what;
    const VolumeReport v = check_volume(r);
    EXPECT_EQ(v.fault(), "") << what;
    EXPECT_EQ(v.hexes, c.hexes);
  }
}

// Every refusal of the map gives its mnemonic and stores nothing.
TEST_F(MshVol, TrilinearRefusals)
{
  enum Setup { Outer, Twice, Triangles, NoCorners, BadCorners, Unequal, SecondShell, EdgeNet, SurfNet };
  struct Case {
    Setup setup;
    const char *mnemonic;
    RedBlock block;
    std::vector<EdgeCount> extra;
  } cases[] = {
      {Outer, "CANT_MSH_FREE_REG", RedBlock::Cube, {}},
      {Twice, "ALREADY_MSHED", RedBlock::Cube, {}},
      {Triangles, "MSH_NOT_ALL_QUADS", RedBlock::Cube, {}},
      {BadCorners, "TRIMAP_BAD_CORNERS", RedBlock::Box2x1x1Halves, {}},
      // An edge of another count leaves its faces unstructured: their corners take a fourth
      // mesh edge.
      {NoCorners, "TRIMAP_NEED_CORNERS", RedBlock::Box2x1x1, {{{1, 0, 0}, 4}}},
      // The halves' middle edges carry 4 where the ends carry 2, in one direction, then
      // another: the faces between are unstructured, so the walks from the given corners do
      // not close the box.
      {Unequal, "TRIMAP_BAD_CORNERS", RedBlock::Box2x1x1Halves, {{{1, 0.5f, 0}, 4}, {{1, 0.5f, 1}, 4}}},
      {Unequal, "TRIMAP_BAD_CORNERS", RedBlock::Box2x1x1Halves, {{{1, 0, 0.5f}, 4}, {{1, 1, 0.5f}, 4}}},
      {SecondShell, "TRIMAP_WRG_DATA", RedBlock::Cube, {}},
      {EdgeNet, "BAD_EDGE_NET_EXTRACT", RedBlock::Cube, {}},
      {SurfNet, "BAD_SURF_NET_EXTRACT", RedBlock::Cube, {}},
  };
  for (const Case &c : cases) {
    const int n[3] = {2, 2, 2};
    if (c.setup == SecondShell) {
      // The inner cube first, then the cube closing around it.
      RedEdit::reset();
      gblResetMeshParams();
      ASSERT_EQ(red_block_build(RedBlock::InnerCube, nullptr, nullptr), 1);
      ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
      float one = 1.0f;
      red_sdv_all(2, &one, 1);
      int kind = 4, opt = 1;
      ASSERT_EQ(msh_automatic(&kind, &opt, 0), 0);
    } else {
      ASSERT_EQ(build_meshed_block(c.block, n, c.setup == Triangles ? 3 : 4, c.extra), 1)
          << c.mnemonic;
    }
    Region *r = c.setup == Outer ? outer_region() : inner_regions().at(0);
    if (c.setup == SecondShell) {
      for (Region *x : inner_regions()) {
        int shells = 0;
        red_g_nsr(x, &shells);
        if (shells == 2)
          r = x;
      }
    }
    if (c.setup == Twice)
      ASSERT_EQ(msh3d_sdm_trimap(&tol, r, 0, nullptr), 1);
    msh_vol_faults = MshVolFaults{c.setup == EdgeNet, c.setup == SurfNet};
    Vertex *corners[8] = {};
    int flag = 0;
    if (c.setup == Unequal) {
      // The eight box corners, given.
      int k = 0;
      for (Vertex *v : red_hier_vertices(SDM_MODEL)) {
        GeoPoint p{0, 0, 0};
        sas_vertex(GET_XYZ, red_hier_arg(v->a_ptr), red_hier_arg(&p), 0, 0);
        if ((p.x < 1e-5f || p.x > 2 - 1e-5f) && k < 8)
          corners[k++] = v;
      }
      ASSERT_EQ(k, 8);
      flag = 1;
    }
    if (c.setup == BadCorners) {
      // A vertex in the middle of a long edge given as corner 0.
      ASSERT_EQ(g_corners(r, corners), 1);
      for (Vertex *v : red_hier_vertices(SDM_MODEL)) {
        GeoPoint p{0, 0, 0};
        sas_vertex(GET_XYZ, red_hier_arg(v->a_ptr), red_hier_arg(&p), 0, 0);
        if (std::fabs(p.x - 1) < 1e-5f && p.y < 1e-5f && p.z < 1e-5f)
          corners[0] = v;
      }
      flag = 1;
    }
    const int tables = [] {
      int k = 0;
      mshMesh3dHandle m = nullptr;
      for (int key = 0; key < 64; ++key)
        k += gas_GetMSH(key, &m) == gasTrue;
      return k;
    }();
    const bool was_meshed = volume_meshed(r);
    RedMessageLog log;
    EXPECT_EQ(msh3d_sdm_trimap(&tol, r, flag, corners), 0) << c.mnemonic;
    EXPECT_TRUE(log.has(c.mnemonic)) << c.mnemonic;
    EXPECT_EQ(volume_meshed(r), was_meshed) << c.mnemonic;
    int after = 0;
    mshMesh3dHandle m = nullptr;
    for (int key = 0; key < 64; ++key)
      after += gas_GetMSH(key, &m) == gasTrue;
    EXPECT_EQ(after, tables) << c.mnemonic << ": nothing stored";
  }
}

} // namespace

namespace {

std::string
captured_run(const std::function<int()> &f, int *result)
{
  testing::internal::CaptureStdout();
  *result = f();
  return testing::internal::GetCapturedStdout();
}

// An all-triangle region gives tetrahedra only; a region of quadrilaterals the pyramids first,
// their apexes after the boundary nodes, then the tetrahedra; both pass the checker.
TEST_F(MshVol, RegionsGetPyramidsAndTetrahedra)
{
  struct Case {
    RedBlock block;
    int n[3];
    int kind;
  } cases[] = {
      {RedBlock::Cube, {2, 2, 2}, 3},
      {RedBlock::Cube, {2, 2, 2}, 4},
      {RedBlock::WedgeBezierEnd, {2, 2, 2}, 4},
      {RedBlock::Box2x1x1, {3, 2, 2}, 4},
  };
  for (const Case &c : cases) {
    const std::string what = std::string(c.kind == 3 ? "triangles" : "quadrilaterals") +
                             (c.block == RedBlock::WedgeBezierEnd ? ", wedge" : "");
    ASSERT_EQ(build_meshed_block(c.block, c.n, c.kind), 1) << what;
    Region *r = inner_regions().at(0);
    const float factor_before = msh3d_get_factor();
    ASSERT_EQ(msh3d_sdm_arbmesh(&tol, r, 1, 0), 1) << what;
    EXPECT_EQ(msh3d_get_factor(), factor_before);
    mshMesh3dHandle m = stored_mesh(r);
    ASSERT_NE(m, nullptr);
    const VolumeReport v = check_volume(r);
    EXPECT_EQ(v.fault(), "") << what;
    v.print("tetrahedral region, " + what);
    // Pyramids first, apexes right after the boundary nodes.
    int boundary = 0;
    while (boundary < m->num_nodes && m->coo_nodes[boundary].vt_cnt >= 0)
      ++boundary;
    for (int e = 0; e < v.pyramids; ++e) {
      ASSERT_EQ(m->con_elems[e].num_nodes, 5) << what;
      EXPECT_EQ(m->con_elems[e].vec_nodes[4], boundary + e) << what;
      EXPECT_EQ(m->coo_nodes[boundary + e].vt_cnt, -1);
    }
    for (int e = v.pyramids; e < m->num_elems; ++e)
      EXPECT_EQ(m->con_elems[e].num_nodes, 4) << what;
    if (c.kind == 3)
      EXPECT_EQ(v.pyramids, 0) << what;
    else
      EXPECT_GT(v.pyramids, 0) << what;
    EXPECT_GT(v.tets, 0) << what;
  }
}

// The failure rows: each message, nothing stored. The dialog's cancel changes nothing.
TEST_F(MshVol, TetrahedralRefusals)
{
  const int n[3] = {2, 2, 2};
  ASSERT_EQ(build_meshed_block(RedBlock::Cube, n, 4), 1);
  Region *r = inner_regions().at(0);
  RedMessageLog log;
  int ok = -1;
  std::string out = captured_run([] { return msh3d_sdm_arbmesh(&tol, outer_region(), 1, 0); }, &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(log.has("Invalid region to mesh"));
  EXPECT_EQ(out, "Invalid region to mesh\n");

  // Cancelled: no message, no mesh, the factor as it was.
  host_dialog.tet_cancel = 1;
  float f = 0.7f;
  msh3d_set_factor(&f);
  log.clear();
  out = captured_run([r] { return msh3d_sdm_arbmesh(&tol, r, 0, 0); }, &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(out, "");
  EXPECT_FALSE(volume_meshed(r));
  EXPECT_EQ(msh3d_get_factor(), 0.7f);
  // Accepted unchanged: meshed with the factor set.
  host_dialog.tet_cancel = 0;
  const int asked = host_dialog.tet_factors;
  ASSERT_EQ(msh3d_sdm_arbmesh(&tol, r, 0, 0), 1);
  EXPECT_EQ(host_dialog.tet_factors, asked + 1);
  EXPECT_EQ(msh3d_get_factor(), 0.7f);
  EXPECT_TRUE(volume_meshed(r));
  log.clear();
  out = captured_run([r] { return msh3d_sdm_arbmesh(&tol, r, 1, 0); }, &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(log.has("Region already meshed"));
  EXPECT_EQ(out, "Region already meshed\n");
  f = 0.4f;
  msh3d_set_factor(&f);

  // A face left unmeshed.
  RedEdit::reset();
  gblResetMeshParams();
  std::vector<Face *> geo;
  ASSERT_EQ(red_block_build(RedBlock::Cube, &geo, nullptr), 1);
  float one = 1.0f;
  red_sdv_all(2, &one, 1);
  sas_geo_face(SET_RETAIN, red_hier_arg(geo[5]->a_ptr), reinterpret_cast<Sas_arg>(intptr_t{1}),
               0, 0);
  int kind = 4, opt = 1;
  ASSERT_EQ(msh_automatic(&kind, &opt, 0), 0);
  r = inner_regions().at(0);
  log.clear();
  out = captured_run([r] { return msh3d_sdm_arbmesh(&tol, r, 1, 0); }, &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(log.has("Some faces not meshed"));
  EXPECT_EQ(out, "Some faces not meshed!\n");
  EXPECT_FALSE(volume_meshed(r));
  EXPECT_EQ(stored_mesh(r), nullptr);
}

// A face of five-node transition elements is refused with its name; nothing is stored.
TEST_F(MshVol, TransitionFacesAreRefused)
{
  MshSlitFace s;
  RedEdit::reset();
  gblResetMeshParams();
  ASSERT_EQ(msh_slit_build(RedBlock::Cube, 2, false, &s), 1);
  red_setmodel(SRG_MODEL);
  Vertex *corners[4] = {};
  std::vector<Edge *> edges;
  for (Edge *e : red_hier_edges(SRG_MODEL)) {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    GeoPoint p{0, 0, 0}, q{0, 0, 0};
    sas_vertex(GET_XYZ, red_hier_arg(v1->a_ptr), red_hier_arg(&p), 0, 0);
    sas_vertex(GET_XYZ, red_hier_arg(v2->a_ptr), red_hier_arg(&q), 0, 0);
    // The top edge along x at y = 0 gets twice the segments of its opposite.
    if (p.z > 0.5f && q.z > 0.5f && p.y < 1e-5f && q.y < 1e-5f)
      edges.push_back(e);
  }
  ASSERT_EQ(edges.size(), 1u);
  ASSERT_EQ(red_sdv_ve(edges[0], 4, &one_ratio, 0), 1);
  Map_pnt p = msh_slit_pick(s, 0.5f, 0.5f);
  int flag = 0, nodes = 5;
  ASSERT_EQ(msh_srg_transmap(&p, &flag, &nodes, corners), 1);
  gblSetMeshParams(0, 1.0f, 0.5f, 1, 0);
  int kind = 4, opt = 1;
  ASSERT_EQ(msh_automatic(&kind, &opt, 0), 0);
  Region *r = inner_regions().at(0);
  RedMessageLog log;
  int ok = -1;
  const std::string out =
      captured_run([r] { return msh3d_sdm_arbmesh(&tol, r, 1, 0); }, &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_NE(out.find("has 5 vertices"), std::string::npos) << out;
  EXPECT_FALSE(volume_meshed(r));
  EXPECT_EQ(stored_mesh(r), nullptr);
}

} // namespace
