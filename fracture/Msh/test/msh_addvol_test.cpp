// Volume meshes of surface-meshed blocks: trilinear hexahedra, pyramids and tetrahedra, the
// automatic meshing of every region, each stored mesh checked by the volume-mesh checker.

#include "Msh/msh_addvol.h"
#include "Gbl/gbl_meshparams.h"
#include "Host/host_pending.h"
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

#include <algorithm>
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
    const std::string what =
        std::to_string(c.n[0]) + "x" + std::to_string(c.n[1]) + "x" + std::to_string(c.n[2]);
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
  enum Setup {
    Outer,
    Twice,
    Triangles,
    NoCorners,
    BadCorners,
    Unequal,
    SecondShell,
    EdgeNet,
    SurfNet
  };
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
      {Unequal,
       "TRIMAP_BAD_CORNERS",
       RedBlock::Box2x1x1Halves,
       {{{1, 0.5f, 0}, 4}, {{1, 0.5f, 1}, 4}}},
      {Unequal,
       "TRIMAP_BAD_CORNERS",
       RedBlock::Box2x1x1Halves,
       {{{1, 0, 0.5f}, 4}, {{1, 1, 0.5f}, 4}}},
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
    if (c.setup == Twice) {
      ASSERT_EQ(msh3d_sdm_trimap(&tol, r, 0, nullptr), 1);
    }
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
  sas_geo_face(SET_RETAIN, red_hier_arg(geo[5]->a_ptr), reinterpret_cast<Sas_arg>(intptr_t{1}), 0,
               0);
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
  const std::string out = captured_run([r] { return msh3d_sdm_arbmesh(&tol, r, 1, 0); }, &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_NE(out.find("has 5 vertices"), std::string::npos) << out;
  EXPECT_FALSE(volume_meshed(r));
  EXPECT_EQ(stored_mesh(r), nullptr);
}

} // namespace

#include "Red/test/red_region_fixture.h"

#include <array>
#include <map>

namespace {

constexpr const char *fallback = "Trilinear mapping of volume failed; start tet meshing.\n";

int
count_of(const std::string &text, const std::string &part)
{
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// The two halves of the box [0, 2] x [0, 1] x [0, 1], every face meshed with elements of kind.
// With retain_end the end face x = 0 is retained and stays unmeshed.
void
two_regions(int kind, const std::vector<EdgeCount> &extra = {}, bool retain_end = false)
{
  RedEdit::reset();
  gblResetMeshParams();
  Face *sq = nullptr;
  std::vector<Face *> outer;
  ASSERT_EQ(red_two_region_build(&sq, &outer, nullptr), 1);
  if (retain_end)
    for (Face *g : outer) {
      GeoPoint lo{0, 0, 0};
      Edgeuse *eu0 = g->ffu_ptr->fulu_ptr->dwn.lueu_ptr, *eu = eu0;
      float xmax = 0;
      do {
        sas_vertex(GET_XYZ, red_hier_arg(eu->euvu_ptr->vuv_ptr->a_ptr), red_hier_arg(&lo), 0, 0);
        xmax = std::max(xmax, lo.x);
        eu = eu->fwd.lueu_cw;
      } while (eu != eu0);
      if (xmax < 1e-5f)
        sas_geo_face(SET_RETAIN, red_hier_arg(g->a_ptr), reinterpret_cast<Sas_arg>(intptr_t{1}), 0,
                     0);
    }
  float one = 1.0f;
  red_sdv_all(2, &one, 1);
  for (const EdgeCount &x : extra)
    for (Edge *e : red_hier_edges(SRG_MODEL)) {
      Vertex *v1 = nullptr, *v2 = nullptr;
      red_g_ve(e, &v1, &v2);
      GeoPoint p{0, 0, 0}, q{0, 0, 0};
      sas_vertex(GET_XYZ, red_hier_arg(v1->a_ptr), red_hier_arg(&p), 0, 0);
      sas_vertex(GET_XYZ, red_hier_arg(v2->a_ptr), red_hier_arg(&q), 0, 0);
      if (std::fabs((p.x + q.x) / 2 - x.mid[0]) + std::fabs((p.y + q.y) / 2 - x.mid[1]) +
              std::fabs((p.z + q.z) / 2 - x.mid[2]) <
          1e-4f) {
        red_setmodel(SRG_MODEL);
        ASSERT_EQ(red_sdv_ve(e, x.n, &one, 0), 1);
      }
    }
  if (kind == 4)
    gblSetMeshParams(0, 1.0f, 0.5f, 1, 0);
  int opt = 1;
  ASSERT_EQ(msh_automatic(&kind, &opt, 0), 0);
}

struct AutoRun {
  int failures;
  std::string echo;
  bool all_ok_line, error_line;
};

AutoRun
auto_run()
{
  RedMessageLog log;
  AutoRun a{};
  a.echo = captured_run([] { return msh3d_automatic(&tol); }, &a.failures);
  a.all_ok_line = log.has("All volumes meshed successfully");
  a.error_line = log.has("Error meshing volumes");
  return a;
}

// Fall-back lines once per region that falls back, meshed regions passed over, crack regions
// neither meshed nor counted, a region without face uses counted while the walk goes on.
TEST_F(MshVol, AutomaticMeshingWalksEveryRegion)
{
  two_regions(3);
  AutoRun a = auto_run();
  EXPECT_EQ(a.failures, 0);
  EXPECT_EQ(count_of(a.echo, fallback), 2) << a.echo;
  EXPECT_NE(a.echo.find("\nAll volumes meshed successfully\n"), std::string::npos);
  EXPECT_TRUE(a.all_ok_line);
  for (Region *r : inner_regions())
    EXPECT_EQ(check_volume(r).fault(), "");
  a = auto_run();
  EXPECT_EQ(a.failures, 0);
  EXPECT_EQ(count_of(a.echo, fallback), 0) << "meshed regions are passed over";

  two_regions(4);
  std::vector<Region *> rs = inner_regions();
  ASSERT_EQ(rs.size(), 2u);
  Faceuse *first_use = rs[0]->rs_ptr->dwn.sfu_ptr;
  const Orient was = first_use->orientation;
  first_use->orientation = OUTSIDE;
  a = auto_run();
  first_use->orientation = was;
  EXPECT_EQ(a.failures, 0);
  EXPECT_EQ(count_of(a.echo, fallback), 0) << "boxes are mapped";
  EXPECT_FALSE(volume_meshed(rs[0])) << "a crack region is left alone";
  EXPECT_TRUE(volume_meshed(rs[1]));
  EXPECT_EQ(check_volume(rs[1]).hexes, 8);

  two_regions(4);
  rs = inner_regions();
  Shell *s = rs[0]->rs_ptr;
  const Desc_type down = s->downptr;
  s->downptr = VERTEXUSE;
  a = auto_run();
  s->downptr = down;
  EXPECT_EQ(a.failures, 1);
  EXPECT_NE(a.echo.find("\n1 volumes not meshed\n"), std::string::npos) << a.echo;
  EXPECT_TRUE(a.error_line);
  EXPECT_TRUE(volume_meshed(rs[1])) << "the walk goes on past it";

  // A face left unmeshed fails the map and both tetrahedral tries: counted once.
  two_regions(4, {}, true);
  rs = inner_regions();
  a = auto_run();
  EXPECT_EQ(a.failures, 1) << a.echo;
  EXPECT_EQ(count_of(a.echo, fallback), 1) << a.echo;
  EXPECT_EQ(count_of(a.echo, "Some faces not meshed!\n"), 3) << a.echo;
  EXPECT_NE(a.echo.find("\n1 volumes not meshed\n"), std::string::npos) << a.echo;
  EXPECT_EQ(int(volume_meshed(rs[0])) + int(volume_meshed(rs[1])), 1);
}

// End to end: blocks surface-meshed automatically, then every region volume-meshed; the
// checker passes on every stored mesh and the tetrahedra's quality is printed.
TEST_F(MshVol, BlocksAreMeshedEndToEnd)
{
  struct Case {
    const char *what;
    std::function<void()> build;
    int hex_regions, tet_regions;
  } cases[] = {
      {"two boxes of quadrilaterals", [] { two_regions(4); }, 2, 0},
      {"a box and a non-box half",
       [] {
         two_regions(4, {{{0.5f, 0, 0}, 4}});
       },
       1, 1},
      {"two halves of triangles", [] { two_regions(3); }, 0, 2},
      {"a cube around a void, with the inner cube",
       [] {
         RedEdit::reset();
         gblResetMeshParams();
         ASSERT_EQ(red_block_build(RedBlock::InnerCube, nullptr, nullptr), 1);
         ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
         float one = 1.0f;
         red_sdv_all(2, &one, 1);
         gblSetMeshParams(0, 1.0f, 0.5f, 1, 0);
         int kind = 4, opt = 1;
         ASSERT_EQ(msh_automatic(&kind, &opt, 0), 0);
       },
       1, 1},
  };
  for (const Case &c : cases) {
    c.build();
    const AutoRun a = auto_run();
    EXPECT_EQ(a.failures, 0) << c.what << a.echo;
    int hex = 0, tet = 0;
    for (Region *r : inner_regions()) {
      const VolumeReport v = check_volume(r);
      EXPECT_EQ(v.fault(), "") << c.what;
      v.print(c.what);
      hex += v.hexes > 0;
      tet += v.tets > 0;
    }
    EXPECT_EQ(hex, c.hex_regions) << c.what;
    EXPECT_EQ(tet, c.tet_regions) << c.what;
  }
}

// A slit torn into the top face only leaves the region's boundary open along its flanks: the
// tetrahedral mesher refuses it, the region is counted and nothing is stored.
TEST_F(MshVol, ASlitWithoutDepthLeavesTheRegionUnmeshed)
{
  RedEdit::reset();
  gblResetMeshParams();
  MshSlitFace s;
  ASSERT_EQ(msh_slit_build(RedBlock::Cube, 6, true, &s), 1);
  gblSetMeshParams(1, 1.25f, 0.75f, 1, 0);
  gblSetMeshTemplates(1, 1);
  int kind = 3, opt = 1;
  ASSERT_EQ(msh_automatic(&kind, &opt, 0), 0);
  const AutoRun a = auto_run();
  EXPECT_EQ(a.failures, 1) << a.echo;
  EXPECT_NE(a.echo.find("\n1 volumes not meshed\n"), std::string::npos);
  EXPECT_EQ(stored_mesh(inner_regions().at(0)), nullptr);
}

} // namespace
