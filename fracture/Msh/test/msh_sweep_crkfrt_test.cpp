// The crack-front sweep of a block cut by a through crack: the top meshed around the crack tip
// by the face mesher's quadrilateral templates and a free mesh, swept along the straight front
// to the bottom, and the block's uncracked half meshed against it afterwards.

#include "Gbl/gbl_meshparams.h"
#include "Geo/geo_defs.h"
#include "Msh/mesh_surface.h"
#include "Msh/msh_addvol.h"
#include "Msh/msh_arbreg.h"
#include "Msh/msh_auto.h"
#include "Msh/msh_face.h"
#include "Msh/msh_sweep.h"
#include "Msh/test/msh_through_crack_fixture.h"
#include "Msh/test/msh_vol_fixture.h"
#include "Red/red_adj.h"
#include "Red/test/red_edit_util.h"
#include "Sas/sas_defs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace mshvol;

namespace {

class MshSweepCrackFront : public RedEdit {
protected:
  // Another test may leave a coarse global geometric tolerance behind; the model edits of the
  // fixture need the program's own.
  void SetUp() override
  {
    RedEdit::SetUp();
    GeoGetTolerance(&saved_tol_);
    GeoSetTolerance(1e-10f);
  }
  void TearDown() override
  {
    GeoSetTolerance(saved_tol_);
    RedEdit::TearDown();
  }
  float saved_tol_ = 0;
};

Face *
srg_of(Face *f_sdm)
{
  return reinterpret_cast<Face *>(sas_sdm_face(GET_D_S_PTR, red_hier_arg(f_sdm->a_ptr), 0, 0, 0));
}

// Meshes the SRG face under the SDM face with quadrilateral crack-tip templates of the given
// layers and a free mesh of the kind around them.
int
template_mesh(Face *f_sdm, int layers, mshGenType gen)
{
  const mshQtreeParams qt = {1.0f, 0.7f, 1};
  const mshMergeParams mp = {1.5f, 1.8f};
  const mshDisplayParams dp = {mshFalse, mshFalse, mshFalse};
  msh_Init(gen, &qt, &mp, &dp, mshTrue, mshSurfPt);
  Map_pnt pt{};
  pt.face = srg_of(f_sdm);
  pt.f_type = SRG;
  msh_get_tolerance(pt.face, &pt.c_tol);
  pt.mu_tol = pt.mv_tol = pt.c_tol;
  const int ok =
      msh_srg_ArbitraryRegion(&pt, mshTrue, mshTrue, layers, mshFalse, mshFalse, 0, nullptr);
  msh_Free(nullptr);
  return ok;
}

// The MSH faces on the plane coordinate[axis] = value whose centroid lies at x < x_below, by
// vertex count.
std::map<int, int>
mesh_faces_by_size(int axis, float value, float x_below)
{
  std::map<int, int> out;
  red_setmodel(MSH_MODEL);
  for (Face *f : red_hier_faces(MSH_MODEL)) {
    const std::vector<GeoPoint> corners = msh_face_corners(f);
    const int n = int(corners.size());
    bool on = n > 0;
    float cx = 0;
    for (const GeoPoint &p : corners) {
      on = on && std::fabs((axis == 0 ? p.x : axis == 1 ? p.y : p.z) - value) < 1e-5f;
      cx += p.x / float(n);
    }
    if (on && cx < x_below)
      ++out[n];
  }
  return out;
}

// The top of the cracked cell meshed with quadrilateral templates of two and three layers round
// the tip (within free triangles or quadrilaterals) and swept along the front: the stored mesh
// passes the independent checks, every column runs straight down from its source vertex (the
// prism's layers are translates of the source), the two flanks of the crack have nodes of their
// own everywhere but on the front, and the uncracked half of the box is then meshed against the
// swept half.
TEST_F(MshSweepCrackFront, TemplateSourceSweptAlongTheFront)
{
  constexpr int n = 8, nz = 3;
  const struct Case {
    bool two_regions;
    int layers;
    mshGenType gen;
    int template_quads; ///< quadrilaterals of the template alone
  } cases[] = {{false, 2, ALL_TRIS, 36}, {false, 3, ALL_QUADS, 64}, {true, 3, ALL_TRIS, 64}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.two_regions ? "two regions, " : "cube, ") << c.layers << " layers");
    reset();
    gblResetMeshParams();
    MshThroughCrack crack;
    ASSERT_EQ(msh_through_crack_build(c.two_regions, n, nz, &crack), 1);
    check("cracked");
    ASSERT_EQ(template_mesh(crack.top, c.layers, c.gen), 1);
    const std::map<int, int> source = mesh_faces_by_size(2, 1, 1);
    // Around free triangles the template's are the only quadrilaterals.
    const int quads = source.count(4) ? source.at(4) : 0;
    if (c.gen == ALL_TRIS) {
      EXPECT_EQ(quads, c.template_quads);
    } else {
      EXPECT_GE(quads, c.template_quads);
    }
    Face *src[1] = {crack.top}, *tgt[1] = {crack.bottom};
    Edge *chain[1] = {crack.front};
    float tol = 1e-6f;
    testing::internal::CaptureStdout();
    const int ok = msh3d_sdm_sweep_crkfrt(&tol, 1, src, 1, tgt, 1, chain, nullptr, 1);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(ok, 1) << out;
    check("swept");
    const VolumeReport rep = check_volume(crack.cell);
    EXPECT_EQ(rep.fault(), "");
    EXPECT_GT(rep.flank_faces, 0);
    EXPECT_EQ(rep.hexes, nz * quads);
    EXPECT_EQ(rep.wedges, nz * (source.count(3) ? source.at(3) : 0));
    mshMesh3dHandle m = stored_mesh(crack.cell);
    ASSERT_NE(m, nullptr);
    // The source layer's nodes by position, the torn flank copies counted apart.
    std::map<std::array<long, 2>, int> at_top;
    auto key = [](const mshMesh3dPt &q) {
      return std::array<long, 2>{std::lround(q.x * 1e4), std::lround(q.y * 1e4)};
    };
    for (int i = 0; i < m->num_nodes; ++i)
      if (std::fabs(m->coo_nodes[i].z - 1) < 1e-5f)
        ++at_top[key(m->coo_nodes[i])];
    int source_nodes = 0;
    for (const auto &[xy, k] : at_top)
      source_nodes += k;
    EXPECT_EQ(m->num_nodes, source_nodes * (nz + 1));
    std::map<std::array<long, 3>, std::vector<int>> at;
    int off_column = 0;
    for (int i = 0; i < m->num_nodes; ++i) {
      const mshMesh3dPt &q = m->coo_nodes[i];
      const long l = std::lround(q.z * nz);
      const std::array<long, 2> xy = key(q);
      off_column += std::fabs(q.z * nz - float(l)) > 1e-3f || !at_top.count(xy);
      at[{xy[0], xy[1], l}].push_back(q.vt_cnt);
    }
    EXPECT_EQ(off_column, 0);
    // On the crack plane: two nodes with ids of their own at every station off the front, one
    // on the front, on every layer.
    int flank_stations = 0;
    for (const auto &[p, ids] : at) {
      if (p[1] != 5000 || p[0] > 5000)
        continue;
      if (p[0] == 5000) {
        EXPECT_EQ(ids.size(), 1u) << "front at layer " << p[2];
        continue;
      }
      ++flank_stations;
      ASSERT_EQ(ids.size(), 2u) << p[0] << " " << p[2];
      EXPECT_GE(ids[0], 0);
      EXPECT_GE(ids[1], 0);
      EXPECT_NE(ids[0], ids[1]);
    }
    EXPECT_EQ(flank_stations, n * (nz + 1));
    if (!c.two_regions)
      continue;
    // The other half, meshed afterwards on the faces it shares with the swept half.
    std::vector<Region *> halves = inner_regions();
    ASSERT_EQ(halves.size(), 2u); // the crack opens to the outside: no region of its own
    // The sweep gave the face between the halves its structured mesh, which the other half
    // takes as it is.
    const std::map<int, int> between = mesh_faces_by_size(0, 1, 2);
    EXPECT_EQ(between, (std::map<int, int>{{4, n * nz}}));
    int kind = 4, opt = 1;
    gblSetMeshParams(0, 1.0f, 0.5f, 1, 0);
    msh_automatic(&kind, &opt, 0);
    EXPECT_EQ(mesh_faces_by_size(0, 1, 2), between);
    EXPECT_EQ(msh3d_automatic(&tol), 0);
    int meshed = 0;
    for (Region *r : halves) {
      if (r == crack.cell || !volume_meshed(r))
        continue;
      ++meshed;
      EXPECT_EQ(check_volume(r).fault(), "");
    }
    EXPECT_EQ(meshed, 1);
    EXPECT_EQ(check_volume(crack.cell).fault(), "");
  }
}

} // namespace
