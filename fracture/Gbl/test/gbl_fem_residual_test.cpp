// Residual stresses on the crack faces of the assembled unit cell cut by a through crack: the
// profile's stress at every mesh vertex of the flanks against its depth below the crack's
// mouth, and one traction record per element face on a flank with its corners' values.

#include "Gbl/gbl_auto_loadcase.h"
#include "Gbl/gbl_fem_loadcase.h"

#include "Elc/elc_defs.h"
#include "Gbl/gbl_fem.h"
#include "Gbl/gbl_meshparams.h"
#include "Geo/geo_defs.h"
#include "Msh/mesh_surface.h"
#include "Msh/msh_arbreg.h"
#include "Msh/msh_face.h"
#include "Msh/msh_sweep.h"
#include "Msh/test/msh_through_crack_fixture.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

class GblFemResidual : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    elc_Init();
    GeoGetTolerance(&saved_tol_);
    GeoSetTolerance(1e-10f);
  }
  void TearDown() override
  {
    gbl_fem_done();
    GeoSetTolerance(saved_tol_);
    RedEdit::TearDown();
  }
  float saved_tol_ = 0;
};

// The cracked unit cell: its top meshed in free triangles with crack-tip templates and swept
// along the straight front x = y = 0.5 to the bottom.
void
swept_crack(MshThroughCrack *crack)
{
  RedEdit::reset();
  gblResetMeshParams();
  ASSERT_EQ(msh_through_crack_build(false, 8, 3, crack), 1);
  const mshQtreeParams qt = {1.0f, 0.7f, 1};
  const mshMergeParams mp = {1.5f, 1.8f};
  const mshDisplayParams dp = {mshFalse, mshFalse, mshFalse};
  msh_Init(ALL_TRIS, &qt, &mp, &dp, mshTrue, mshSurfPt);
  Map_pnt pt{};
  pt.face = reinterpret_cast<Face *>(sas_sdm_face(GET_D_S_PTR, a(crack->top->a_ptr), 0, 0, 0));
  pt.f_type = SRG;
  msh_get_tolerance(pt.face, &pt.c_tol);
  pt.mu_tol = pt.mv_tol = pt.c_tol;
  const int ok = msh_srg_ArbitraryRegion(&pt, mshTrue, mshFalse, 2, mshFalse, mshFalse, 0, nullptr);
  msh_Free(nullptr);
  ASSERT_EQ(ok, 1);
  Face *src[1] = {crack->top}, *tgt[1] = {crack->bottom};
  Edge *chain[1] = {crack->front};
  float tol = 1e-6f;
  testing::internal::CaptureStdout();
  const int swept = msh3d_sdm_sweep_crkfrt(&tol, 1, src, 1, tgt, 1, chain, nullptr, 1);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(swept, 1);
}

bool
on_flank(float x, float y)
{
  return std::fabs(y - 0.5f) < 1e-5f && x < 0.5f + 1e-5f;
}

// The residual stress of the profile 100, 50, 0 at the depths 0, 0.1, 0.2 below the mouth of
// the through crack (the cell's side x = 0 and the slits in its top and bottom), as stored: with
// the opposite sign.
float
expected_residual(float x, float z)
{
  const double d = std::min({double(x), double(z), 1.0 - double(z)});
  return d >= 0.2 ? 0.0f : -float(100 - 500 * d);
}

// Every mesh vertex of both flanks gets the profile's value at its depth below the mouth, the
// distance to the nearest point of the mouth however far that lies, and the flank's normal; every
// element face on a flank gets one traction record, its corners the values at its corner nodes.
TEST_F(GblFemResidual, StressesFollowTheProfileBelowTheMouth)
{
  MshThroughCrack crack;
  swept_crack(&crack);
  ASSERT_EQ(gbl_fem_initialize(0, 0), 1);
  const float depth[] = {0, 0.1f, 0.2f}, stress[] = {100, 50, 0};
  ResidStressData residual{};
  std::vector<int> cnt;
  std::vector<float> resid;
  std::vector<GeoPoint> norm;
  ASSERT_EQ(gbl_residual_stress_on_crack(3, depth, stress, &residual, &cnt, &resid, &norm), 1);

  red_setmodel(MSH_MODEL);
  std::map<int, GeoPoint> flank_vertices;
  for (Vertex *v : red_hier_vertices(MSH_MODEL)) {
    GeoPoint p{0, 0, 0};
    sas_vertex(GET_XYZ, a(v->a_ptr), a(&p), 0, 0);
    if (on_flank(p.x, p.y))
      flank_vertices[v->cnt] = p;
  }
  red_setmodel(SDM_MODEL);
  ASSERT_EQ(residual.num_vt, int(flank_vertices.size()));
  ASSERT_EQ(residual.vt_cnt, cnt.data());
  std::set<int> seen;
  bool mouth = false, middle = false, deep = false;
  for (int k = 0; k < residual.num_vt; ++k) {
    ASSERT_EQ(flank_vertices.count(cnt[size_t(k)]), 1u) << "vertex off the crack";
    EXPECT_TRUE(seen.insert(cnt[size_t(k)]).second) << "vertex " << cnt[size_t(k)] << " twice";
    const GeoPoint &p = flank_vertices[cnt[size_t(k)]];
    const float want = expected_residual(p.x, p.z);
    EXPECT_NEAR(resid[size_t(k)], want, 1e-3f) << p.x << " " << p.z;
    mouth = mouth || want == -100.0f;
    middle = middle || (want < -1.0f && want > -99.0f);
    deep = deep || want == 0.0f;
    EXPECT_NEAR(std::fabs(norm[size_t(k)].y), 1.0f, 1e-5f) << p.x << " " << p.z;
  }
  EXPECT_TRUE(mouth && middle && deep) << "the vertices cover the whole profile";

  std::vector<CrackResid> crk_res;
  ASSERT_EQ(gbl_fem_apply_residual(residual, &crk_res), 1);
  std::map<std::pair<int, int>, const gblElemFace *> flank_faces;
  for (int fi = 0; fi < gbl_fem.num_faces; ++fi) {
    const gblElemFace &f = gbl_fem.face_table[fi];
    bool on = f.num_nodes > 0;
    for (int k = 0; k < f.num_nodes; ++k) {
      const mshPt3d &q = gbl_fem.global_nodes[f.nodes[k]].coord;
      on = on && on_flank(q.x, q.y);
    }
    if (on)
      flank_faces[{f.incid_elems[0].elem, f.incid_elems[0].type_id}] = &f;
  }
  EXPECT_GT(flank_faces.size(), 0u);
  ASSERT_EQ(crk_res.size(), flank_faces.size());
  for (const CrackResid &r : crk_res) {
    const auto it = flank_faces.find({r.elem_id, r.face});
    ASSERT_NE(it, flank_faces.end()) << "element " << r.elem_id << " face " << r.face;
    const gblElemFace &f = *it->second;
    ASSERT_EQ(r.num_node, f.num_nodes);
    ASSERT_TRUE(r.num_node == 3 || r.num_node == 4);
    std::vector<float> got(r.face_tract, r.face_tract + r.num_node), want;
    for (int k = 0; k < f.num_nodes; ++k) {
      const mshPt3d &q = gbl_fem.global_nodes[f.nodes[k]].coord;
      want.push_back(expected_residual(q.x, q.z));
    }
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    for (size_t k = 0; k < got.size(); ++k)
      EXPECT_NEAR(got[k], want[k], 1e-3f) << "element " << r.elem_id << " face " << r.face;
    EXPECT_NEAR(std::fabs(r.norm.y), 1.0f, 1e-5f);
  }
}

} // namespace
