// Cracked blocks meshed end to end: a flaw inserted into a block from its flaw record,
// every face meshed automatically, then every region volume-meshed; the volume-mesh checker
// passes on every stored mesh and the two flanks of the crack keep distinct nodes.

#include "CrkObj/crk_lib.h"
#include "CrkObj/crk_lib_tmpl.h"
#include "CrkObj/crk_threed.h"
#include "CrkObj/test/crk_grow_fixture.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Msh/msh_addvol.h"
#include "Msh/msh_auto.h"
#include "Msh/test/msh_vol_fixture.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_check.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_region_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

class CrkVolMesh : public CrkGrowFixture {
protected:
  void TearDown() override
  {
    crk_lib_DiscardFlaw();
    CrkGrowFixture::TearDown();
  }
};

struct Case {
  const char *what;
  const char *type;
  float len[4];
  GeoPoint at;
  int kind;    ///< face elements: 3 triangles, 4 quadrilaterals
  int n;       ///< divisions of every edge
  int regions; ///< solid regions of the block: 1 the unit cube, 2 or 3 boxes along x
  int num_pts; ///< points of the flaw's outline
  int hex_regions, tet_regions;
};

// clang-format off
const Case kCases[] = {
    {"embedded penny, triangles", "FullEllipse", {0.25f, 0.25f, 0, 0}, {0.5f, 0.5f, 0.5f},
     3, 4, 1, 16, 0, 1},
    {"embedded ellipse, quadrilaterals", "FullEllipse", {0.3f, 0.2f, 0, 0}, {0.5f, 0.5f, 0.5f},
     4, 4, 1, 16, 0, 1},
    {"surface crack", "HalfEllipse", {0.2f, 0.3f, 0, 0}, {0.5f, 0, 0.5f},
     3, 6, 1, 16, 0, 1},
    {"corner crack", "QrtrEllipse", {0.3f, 0.3f, 0, 0}, {0, 0, 0.5f},
     3, 6, 1, 16, 0, 1},
    {"two boxes, an ellipse across the interface", "FullEllipse", {0.2f, 0.3f, 0, 0},
     {1.1f, 0.5f, 0.5f}, 3, 4, 2, 36, 0, 2},
    {"three boxes, a penny in the middle one, quadrilaterals", "FullEllipse",
     {0.25f, 0.25f, 0, 0}, {1.5f, 0.5f, 0.5f}, 4, 3, 3, 16, 2, 1},
    {"three boxes, an ellipse across both interfaces", "FullEllipse", {0.3f, 0.7f, 0, 0},
     {1.5f, 0.5f, 0.5f}, 3, 3, 3, 36, 0, 3},
};
// clang-format on

// The block with the flaw inserted from its flaw record, every face meshed automatically.
void
build(const Case &c)
{
  gbl_vldrreset();
  crk_SetClasses();
  gblResetMeshParams();
  if (c.regions == 3)
    ASSERT_EQ(red_three_region_build(nullptr, nullptr), 1);
  else if (c.regions == 2)
    ASSERT_EQ(red_two_region_build(nullptr, nullptr, nullptr), 1);
  else
    ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
  ArbCrackInfo info{};
  std::snprintf(info.crack_type, sizeof info.crack_type, "%s", c.type);
  std::copy(c.len, c.len + 4, info.crk_len);
  info.trans[0] = c.at.x;
  info.trans[1] = c.at.y;
  info.trans[2] = c.at.z;
  for (int i = 0; i < 3; i++)
    info.rot_axis[i] = i;
  info.num_pts = c.num_pts;
  ASSERT_EQ(crk_lib_CreateFlaw(&info), 1);
  ASSERT_EQ(red_check_report(), "");
  float one = 1.0f;
  red_sdv_all(c.n, &one, 1);
  if (c.kind == 4)
    gblSetMeshParams(0, 1.0f, 0.5f, 1, 0);
  int kind = c.kind, opt = 1;
  ASSERT_EQ(msh_automatic(&kind, &opt, 0), 0);
}

// Embedded, surface and corner cracks, and cracks in blocks of two and three regions: every
// solid region is meshed (a box without the crack in hexahedra, a region the crack reaches
// with pyramids over its quadrilaterals and tetrahedra), the crack regions between the flanks
// are left alone, and each stored mesh passes the checker with the crack's flanks among its
// boundary faces; the tetrahedra's quality is printed.
TEST_F(CrkVolMesh, CrackedBlocksAreMeshedEndToEnd)
{
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.what);
    build(c);
    if (HasFatalFailure())
      return;
    float tol = 1e-6f;
    EXPECT_EQ(msh3d_automatic(&tol), 0);
    int flank_faces = 0, hex = 0, tet = 0, meshed = 0;
    for (Region *r : mshvol::inner_regions()) {
      if (!mshvol::stored_mesh(r)) {
        EXPECT_FALSE(mshvol::volume_meshed(r));
        continue;
      }
      const mshvol::VolumeReport v = mshvol::check_volume(r);
      EXPECT_EQ(v.fault(), "");
      v.print(c.what);
      flank_faces += v.flank_faces;
      ++meshed;
      hex += v.hexes > 0;
      tet += v.tets > 0;
    }
    EXPECT_EQ(meshed, c.regions);
    EXPECT_EQ(hex, c.hex_regions);
    EXPECT_EQ(tet, c.tet_regions);
    EXPECT_GT(flank_faces, 0) << "the crack lies inside the meshed regions";
  }
}

// The checker is not blind to a crack closed in the volume mesh: a node of one flank put in
// the place of its twin on the other in every element makes the mesh fail it.
TEST_F(CrkVolMesh, FlanksTiedInTheMeshAreFound)
{
  build(kCases[0]);
  ASSERT_FALSE(HasFatalFailure());
  float tol = 1e-6f;
  ASSERT_EQ(msh3d_automatic(&tol), 0);
  mshMesh3dHandle m = nullptr;
  Region *solid = nullptr;
  for (Region *r : mshvol::inner_regions())
    if ((m = mshvol::stored_mesh(r)) != nullptr) {
      solid = r;
      break;
    }
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(mshvol::check_volume(solid).fault(), "");
  int from = -1, to = -1;
  for (int i = 0; i < m->num_nodes && from < 0; ++i)
    for (int j = i + 1; j < m->num_nodes && from < 0; ++j) {
      const mshMesh3dPt &p = m->coo_nodes[i], &q = m->coo_nodes[j];
      if (p.x == q.x && p.y == q.y && p.z == q.z) {
        from = j;
        to = i;
      }
    }
  ASSERT_GE(from, 0) << "the flanks have twin nodes";
  for (int e = 0; e < m->num_elems; ++e)
    for (int k = 0; k < m->con_elems[e].num_nodes; ++k)
      if (m->con_elems[e].vec_nodes[k] == from)
        m->con_elems[e].vec_nodes[k] = to;
  EXPECT_NE(mshvol::check_volume(solid).fault(), "");
}

} // namespace
