// Face meshing on five-level fixture models: the face state and its services, the deletion of
// volume meshes, and the unstructured generators checked by one independent mesh checker.

#include "Msh/msh_face.h"
#include "Gas/gas_msh.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Msh/mesh_surface.h"
#include "Msh/msh_arbreg.h"
#include "Msh/msh_cracks.h"
#include "Msh/msh_delvol.h"
#include "Msh/msh_int.h"
#include "Msh/msh_loops.h"
#include "Msh/test/msh_face_check.h"
#include "Msh/test/msh_slit_fixture.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Red/red_subdiv.h"
#include "Red/red_tear.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_parent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace mshcheck;

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

intptr_t
num(char *p)
{
  return reinterpret_cast<intptr_t>(p);
}

void
init_mesher(mshGenType gen)
{
  const mshQtreeParams qt = {1.0f, 0.7f, 1};
  const mshMergeParams mp = {1.5f, 1.8f};
  const mshDisplayParams dp = {mshFalse, mshFalse, mshFalse};
  msh_Init(gen, &qt, &mp, &dp, mshTrue, mshSurfPt);
}

class MshFaceTest : public RedEdit {
protected:
  // The block with every SRG edge in n segments; srg, sdv: the faces under the GEO top.
  void block(RedBlock b, int n)
  {
    reset();
    faces_.clear();
    ASSERT_EQ(red_block_build(b, &faces_, nullptr), 1);
    float one = 1.0f;
    red_sdv_all(n, &one, 1);
    top_ = faces_[5];
    srg_ = red_level_face_at(SRG, top_, 0.5f, 0.5f, 1);
    ASSERT_NE(srg_, nullptr);
    sdv_ = sdv_of(srg_);
    ASSERT_NE(sdv_, nullptr);
  }
  // A pick on the SRG face at (x, y) whose tolerances, a hundredth of them taken, are the
  // face's.
  Map_pnt pick(float x = 0.5f, float y = 0.5f)
  {
    float tol = 0;
    msh_get_tolerance(srg_, &tol);
    Map_pnt p = red_face_point(top_, x, y, 1, 100 * tol);
    p.face = srg_;
    p.f_type = SRG;
    return p;
  }
  std::vector<Face *> faces_;
  Face *top_ = nullptr, *srg_ = nullptr, *sdv_ = nullptr;
};

TEST_F(MshFaceTest, ToleranceIsAHundredthOfTheShortestSegment)
{
  block(RedBlock::Cube, 4);
  float tol = 0;
  testing::internal::CaptureStdout();
  msh_get_tolerance(srg_, &tol);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_NEAR(tol, 0.0025f, 1e-6f);
  // One segment of zero length (its far vertex moved onto its near one): one line, and the
  // tolerance from the next shortest segment.
  red_setmodel(SDV_MODEL);
  int ne = 0;
  red_g_nef(sdv_, &ne);
  std::vector<Edge *> edges(static_cast<size_t>(ne));
  red_g_eflist(sdv_, edges.data(), ne);
  Vertex *v0, *v1;
  red_g_ve(edges[0], &v0, &v1);
  const GeoPoint p0 = xyz_of(v0), p1 = xyz_of(v1);
  const GeoPoint mid = {0.5f * (p0.x + p1.x), 0.5f * (p0.y + p1.y), p0.z};
  sas_vertex(SET_XYZ, a(v1->a_ptr), a(&p0), 0, 0);
  testing::internal::CaptureStdout();
  msh_get_tolerance(srg_, &tol);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "edge " + std::to_string(edges[0]->cnt) + " length=0\n");
  EXPECT_NEAR(tol, 0.0025f, 1e-6f);
  // A segment shortened to half sets the tolerance.
  sas_vertex(SET_XYZ, a(v1->a_ptr), a(&mid), 0, 0);
  msh_get_tolerance(srg_, &tol);
  EXPECT_NEAR(tol, 0.01f * GeoDist(&p0, &mid), 1e-6f);
}

TEST_F(MshFaceTest, MappingsAreInverseOnPlaneAndBsplineFaces)
{
  for (RedBlock b : {RedBlock::Cube, RedBlock::CubeBsplTop}) {
    block(b, 2);
    red_setmodel(SRG_MODEL);
    msh_set_face_tolerances(srg_);
    for (float s : {0.1f, 0.37f, 0.5f, 0.9f})
      for (float t : {0.2f, 0.5f, 0.8f}) {
        const Map_pnt at = red_face_point(top_, s, t, 1.0f, 1e-3f);
        float u = at.u, v = at.v, x, y, z, u2 = -1, v2 = -1;
        msh_map_to_3D(&u, &v, &x, &y, &z);
        ASSERT_EQ(msh_map_to_UV(&x, &y, &z, &u2, &v2), 1);
        EXPECT_NEAR(u2, u, msh_face_state.mu_tol + 1e-6f);
        EXPECT_NEAR(v2, v, msh_face_state.mv_tol + 1e-6f);
        float x2, y2, z2;
        msh_map_to_3D(&u2, &v2, &x2, &y2, &z2);
        EXPECT_NEAR(x2, x, msh_face_state.c_tol);
        EXPECT_NEAR(z2, z, msh_face_state.c_tol);
      }
  }
}

TEST_F(MshFaceTest, OneElementIsWrittenInTheOrderGiven)
{
  block(RedBlock::Cube, 1);
  // The top's four corners, given as they run round the unmeshed face: the new face has them
  // in that order.
  red_setmodel(SDV_MODEL);
  std::vector<GeoSurfPar> corner_uv;
  std::vector<Vertex *> corner_v;
  Face *msh = reinterpret_cast<Face *>(sas_sdv_face(GET_V_M_PTR, a(sdv_->a_ptr), 0, 0, 0));
  red_setmodel(MSH_MODEL);
  for (Loop *l : msh_loops_from_outer(msh))
    for (Vertexuse *vu : msh_loop_uses(l)) {
      corner_uv.push_back(uv_of(vu));
      corner_v.push_back(vu->vuv_ptr);
    }
  ASSERT_EQ(corner_uv.size(), 4u);
  float coords[4][2];
  Vertex *vts[4];
  for (int i = 0; i < 4; ++i) {
    coords[i][0] = corner_uv[static_cast<size_t>(i)].u;
    coords[i][1] = corner_uv[static_cast<size_t>(i)].v;
    vts[i] = corner_v[static_cast<size_t>(i)];
  }
  int n = 4;
  ASSERT_NE(msh_add_elem2d(srg_, sdv_, &n, coords, vts), 0);
  const std::vector<Face *> made = mesh_faces(sdv_);
  ASSERT_EQ(made.size(), 1u);
  red_setmodel(MSH_MODEL);
  std::vector<Vertex *> got;
  for (Loop *l : msh_loops_from_outer(made[0]))
    for (Vertexuse *vu : msh_loop_uses(l))
      got.push_back(vu->vuv_ptr);
  ASSERT_EQ(got.size(), 4u);
  const auto at = std::find(got.begin(), got.end(), corner_v[0]);
  ASSERT_NE(at, got.end());
  std::rotate(got.begin(), at, got.end());
  EXPECT_EQ(got, corner_v);
}

// Three subdomain regions (the outside and the two halves of the box), each with a volume mesh.
class MshVolumes : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    Face *square = nullptr;
    ASSERT_EQ(red_two_region_build(&square, nullptr, nullptr), 1);
    square_ = square;
    regions_ = red_hier_regions(SDM_MODEL);
    ASSERT_EQ(regions_.size(), 3u);
    for (Region *r : regions_) {
      int key = -1;
      gas_AddMSH(gasFalse, "vol", mshNewRep(4, 1), &key);
      sas_sdm_region(SET_FEMDOMAIN_NUM, a(r->a_ptr), reinterpret_cast<Sas_arg>(intptr_t{key}), 0,
                     0);
      keys_.push_back(key);
      if (Region *sdv = sdv_region(r))
        sas_sdv_region(SET_MESH_FLAG, a(sdv->a_ptr), 0, 0, 0);
    }
    gbl_vldrcurr(CLR_CHANGES_MADE, 0, 0);
  }
  static Region *sdv_region(Region *sdm)
  {
    auto *srg = reinterpret_cast<Region *>(sas_sdm_region(GET_D_S_PTR, a(sdm->a_ptr), 0, 0, 0));
    return srg ? reinterpret_cast<Region *>(sas_srg_region(GET_S_V_PTR, a(srg->a_ptr), 0, 0, 0))
               : nullptr;
  }
  bool has_mesh(size_t i)
  {
    mshMesh3dHandle m = nullptr;
    return gas_GetMSH(keys_[i], &m) == gasTrue;
  }
  int fem(size_t i)
  {
    return static_cast<int>(num(sas_sdm_region(GET_FEMDOMAIN_NUM, a(regions_[i]->a_ptr), 0, 0, 0)));
  }
  bool flagged(size_t i)
  {
    Region *sdv = sdv_region(regions_[i]);
    return sdv && sas_sdv_region(TST_MESH_FLAG, a(sdv->a_ptr), 0, 0, 0) != nullptr;
  }
  Face *square_ = nullptr;
  std::vector<Region *> regions_;
  std::vector<int> keys_;
};

TEST_F(MshVolumes, AutodeleteSparesTheOutsideRegion)
{
  msh3d_autodelete();
  EXPECT_TRUE(has_mesh(0));
  EXPECT_EQ(fem(0), keys_[0]);
  for (size_t i : {1u, 2u}) {
    EXPECT_FALSE(has_mesh(i)) << i;
    EXPECT_EQ(fem(i), -1) << i;
    EXPECT_FALSE(flagged(i)) << i;
  }
  EXPECT_EQ(gbl_vldrcurr(TST_CHANGES_MADE, 0, 0), 1);
  // A second deletion finds nothing and leaves everything cleared.
  gbl_vldrcurr(CLR_CHANGES_MADE, 0, 0);
  EXPECT_EQ(msh3d_delete(regions_[1]), 1);
  EXPECT_EQ(fem(1), -1);
  EXPECT_FALSE(flagged(1));
  EXPECT_EQ(gbl_vldrcurr(TST_CHANGES_MADE, 0, 0), 1);
  EXPECT_TRUE(has_mesh(0));
}

TEST_F(MshVolumes, ClearingAFaceDeletesTheMeshesOnBothSidesButNotTheOutsides)
{
  Face *mid = red_level_face_at(SRG, square_, 1.0f, 0.5f, 0.5f);
  ASSERT_NE(mid, nullptr);
  msh_clear_volume(mid);
  EXPECT_TRUE(has_mesh(0));
  EXPECT_FALSE(has_mesh(1));
  EXPECT_FALSE(has_mesh(2));
}

TEST_F(MshVolumes, ClearingAnOuterFaceSparesTheOutside)
{
  // A face of the box's boundary: the outside region and one half.
  std::vector<Face *> srg = red_hier_faces(SRG_MODEL);
  Face *outer = nullptr;
  for (Face *f : srg) {
    Region *r1 = nullptr, *r2 = nullptr;
    red_setmodel(SRG_MODEL);
    red_g_rf(f, &r1, &r2);
    if (r1 == red_hier_regions(SRG_MODEL)[0] || r2 == red_hier_regions(SRG_MODEL)[0]) {
      outer = f;
      break;
    }
  }
  ASSERT_NE(outer, nullptr);
  msh_clear_volume(outer);
  EXPECT_TRUE(has_mesh(0));
  EXPECT_EQ(static_cast<int>(has_mesh(1)) + static_cast<int>(has_mesh(2)), 1);
}

struct GenCase {
  RedBlock block;
  bool planar;
  mshGenType gen;
  int segs;
};

// Meshes of the top face by both generators, triangles and quadrilaterals, plane and B-spline.
TEST_F(MshFaceTest, UnstructuredMeshesPassTheChecker)
{
  const GenCase cases[] = {
      {RedBlock::Cube, false, ALL_TRIS, 4},        {RedBlock::Cube, false, ALL_QUADS, 6},
      {RedBlock::Cube, true, ALL_TRIS, 4},         {RedBlock::Cube, true, ALL_QUADS, 6},
      {RedBlock::CubeBsplTop, false, ALL_TRIS, 4}, {RedBlock::CubeBsplTop, false, ALL_QUADS, 4},
      {RedBlock::CubeBsplTop, true, ALL_TRIS, 4}};
  for (const GenCase &c : cases) {
    const std::string what = std::string(c.block == RedBlock::Cube ? "plane" : "bspline") +
                             (c.planar ? " plane-space" : " parameter-space") +
                             (c.gen == ALL_TRIS ? " triangles" : " quadrilaterals");
    block(c.block, c.segs);
    init_mesher(c.gen);
    int ok = 0;
    if (c.planar) {
      Map_pnt p = pick();
      gblPtCollection none = {0, nullptr};
      ok = msh_surf_PlanarUV(&p, &none, 0, mshFalse, mshFalse, 1);
    } else {
      Map_pnt p = pick();
      ok = msh_srg_ArbitraryRegion(&p, mshFalse, mshFalse, 1, mshFalse, mshFalse, 0, nullptr);
    }
    ASSERT_EQ(ok, 1) << what;
    check(what.c_str());
    const MeshReport r = check_mesh(sdv_, top_);
    EXPECT_GT(r.elems, 0) << what;
    EXPECT_EQ(r.wrong_turn, 0) << what;
    EXPECT_EQ(r.more, 0) << what;
    EXPECT_EQ(r.once, 4 * c.segs) << what;
    EXPECT_LT(r.off_face, 1e-4) << what;
    if (c.block == RedBlock::Cube) {
      EXPECT_NEAR(r.area, 1.0, 1e-5) << what;
    }
    EXPECT_EQ(num(sas_srg_face(GET_MESH_CLASS, a(srg_->a_ptr), 0, 0, 0)), 5) << what;
    r.print(what);
  }
}

TEST_F(MshFaceTest, MeshingAgainReplacesTheMesh)
{
  block(RedBlock::Cube, 4);
  for (int pass = 0; pass < 2; ++pass) {
    init_mesher(ALL_TRIS);
    Map_pnt p = pick();
    ASSERT_EQ(msh_srg_ArbitraryRegion(&p, mshFalse, mshFalse, 1, mshFalse, mshFalse, 0, nullptr),
              1);
  }
  const MeshReport r = check_mesh(sdv_, top_);
  EXPECT_NEAR(r.area, 1.0, 1e-5);
  EXPECT_EQ(r.more, 0);
  check("meshed twice");
}

TEST_F(MshFaceTest, LoopStartsAtARightAngledCorner)
{
  block(RedBlock::Cube, 3);
  Face *msh = reinterpret_cast<Face *>(sas_sdv_face(GET_V_M_PTR, a(sdv_->a_ptr), 0, 0, 0));
  red_setmodel(MSH_MODEL);
  Loop *l = msh_loops_from_outer(msh).at(0);
  // Start the loop in the middle of a side first.
  std::vector<Vertexuse *> uses = msh_loop_uses(l);
  ASSERT_EQ(uses.size(), 12u);
  red_setfirst_vl(uses[1]->vuv_ptr, l);
  MakeLoopStartAtCorner(l, 20.0f);
  uses = msh_loop_uses(l);
  const size_t n = uses.size();
  const GeoSurfPar p0 = uv_of(uses[n - 1]), p1 = uv_of(uses[0]), p2 = uv_of(uses[1]);
  const g2dPt q0 = {p0.u, p0.v}, q1 = {p1.u, p1.v}, q2 = {p2.u, p2.v};
  float angle = 0;
  g2dIncAngle(&q0, &q1, &q2, &angle);
  EXPECT_GE(angle, 70.0f);
  EXPECT_LE(angle, 110.0f);
}

TEST_F(MshFaceTest, SurfacePointSnapsTinyParametersAndFaceLookupTakesTenPoints)
{
  block(RedBlock::Cube, 2);
  red_setmodel(SRG_MODEL);
  msh_set_face_tolerances(srg_);
  mshPt p = {5e-7f, 0.25f, nullptr, 0};
  mshPt3d at{}, zero{};
  ASSERT_EQ(mshSurfPt(&p, &at), 1);
  EXPECT_EQ(p.u, 0.0f);
  mshPt q = {0.0f, 0.25f, nullptr, 0};
  mshSurfPt(&q, &zero);
  EXPECT_EQ(at.x, zero.x);
  EXPECT_EQ(at.y, zero.y);
  EXPECT_EQ(at.z, zero.z);
  mdbPt pts[11] = {};
  Face *f = nullptr;
  EXPECT_EQ(mshFindFace(11, pts, &f), 0);
  EXPECT_EQ(f, nullptr);
}

} // namespace

namespace {

class MshFaceLoops : public MshFaceTest {
protected:
  // SRG edges on the top between the (x, y) points in order (z = 1).
  bool srg_edges(const std::vector<std::pair<float, float>> &pts)
  {
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      Map_pnt p[2] = {red_face_point(top_, pts[i].first, pts[i].second, 1, 1e-3f),
                      red_face_point(top_, pts[i + 1].first, pts[i + 1].second, 1, 1e-3f)};
      Edge *e = nullptr;
      Face *f = nullptr;
      if (red_a_se(p, &e, &f) != 1)
        return false;
    }
    return true;
  }
  void relocate(float x, float y, int n)
  {
    float one = 1.0f;
    red_sdv_all(n, &one, 1);
    srg_ = red_level_face_at(SRG, top_, x, y, 1);
    ASSERT_NE(srg_, nullptr);
    sdv_ = sdv_of(srg_);
  }
};

TEST_F(MshFaceLoops, FaceWithAHoleIsMeshedAroundIt)
{
  block(RedBlock::Cube, 4);
  ASSERT_TRUE(
      srg_edges({{0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}, {0.25f, 0.25f}}));
  relocate(0.1f, 0.1f, 4);
  init_mesher(ALL_TRIS);
  Map_pnt p = pick(0.1f, 0.1f);
  ASSERT_EQ(msh_srg_ArbitraryRegion(&p, mshFalse, mshFalse, 1, mshFalse, mshFalse, 0, nullptr), 1);
  check("holed face meshed");
  const MeshReport r = check_mesh(sdv_, top_);
  EXPECT_NEAR(r.area, 0.75, 1e-5);
  EXPECT_EQ(r.once, 4 * 4 + 4 * 4);
  EXPECT_EQ(r.more, 0);
  EXPECT_EQ(r.wrong_turn, 0);
}

TEST_F(MshFaceLoops, DanglingEdgeIsRefusedWithTheModelUnchanged)
{
  block(RedBlock::Cube, 4);
  ASSERT_TRUE(srg_edges({{0.0f, 0.5f}, {0.5f, 0.5f}}));
  relocate(0.5f, 0.2f, 4);
  const std::string before = red_topology_text();
  RedMessageLog log;
  for (bool planar : {false, true}) {
    init_mesher(ALL_TRIS);
    Map_pnt p = pick(0.5f, 0.2f);
    gblPtCollection none = {0, nullptr};
    const int r =
        planar ? msh_surf_PlanarUV(&p, &none, 0, mshFalse, mshFalse, 1)
               : msh_srg_ArbitraryRegion(&p, mshFalse, mshFalse, 1, mshFalse, mshFalse, 0, nullptr);
    EXPECT_EQ(r, 0) << planar;
    EXPECT_TRUE(log.has("Dangling edge on face; cannot mesh this face")) << planar;
    log.clear();
    msh_Free(nullptr);
  }
  EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
  check("dangling refused");
}

} // namespace

// ---- A slit inside the top face, torn on the mesh level ----

namespace {

class MshSlitTest : public MshFaceLoops {
protected:
  void slit(int n, RedBlock b = RedBlock::Cube)
  {
    reset();
    ASSERT_EQ(msh_slit_build(b, n, true, &s_), 1);
    top_ = s_.top;
    srg_ = s_.srg;
    sdv_ = s_.sdv;
    check("slit torn");
  }
  MshSlitFace s_;
};

TEST_F(MshSlitTest, TornSlitFaceHasTwoTips)
{
  slit(8);
  Face *F = reinterpret_cast<Face *>(sas_sdv_face(GET_V_M_PTR, a(sdv_->a_ptr), 0, 0, 0));
  mdbBoolean found = mdbFalse;
  int n = 0;
  CheckTemplates(F, &found, &n);
  EXPECT_EQ(n, 2);
}

} // namespace

namespace {

// Both generators around the two tips of the slit, quadrilateral templates of 1 to 3 layers,
// triangular ones, and none; the slit stays open (its sides are used once) and the template
// squares hold their elements.
TEST_F(MshSlitTest, TemplatesJoinTheFreeMesh)
{
  const int n = 12;
  const double L = 0.5 / n;
  const struct {
    bool planar, templates, quad;
    int layers;
    mshGenType gen;
    int in_square; ///< template elements around each tip
    RedBlock block;
  } cases[] = {{false, true, true, 1, ALL_QUADS, 16, RedBlock::Cube},
               {false, true, true, 2, ALL_TRIS, 36, RedBlock::Cube},
               {false, true, true, 3, ALL_QUADS, 64, RedBlock::Cube},
               {false, true, false, 1, ALL_TRIS, 32, RedBlock::Cube},
               {false, false, false, 1, ALL_TRIS, -1, RedBlock::Cube},
               {true, true, true, 2, ALL_TRIS, 36, RedBlock::Cube},
               {true, true, false, 1, ALL_TRIS, 32, RedBlock::Cube},
               {true, false, false, 1, ALL_TRIS, -1, RedBlock::Cube},
               {false, true, true, 3, ALL_QUADS, 64, RedBlock::CubeBsplTop},
               {false, true, false, 1, ALL_TRIS, 32, RedBlock::CubeBsplTop},
               {true, true, true, 1, ALL_QUADS, 16, RedBlock::CubeBsplTop}};
  for (const auto &c : cases) {
    const std::string what =
        std::string(c.block == RedBlock::Cube ? "plane " : "bspline ") +
        (c.planar ? "plane-space" : "parameter-space") +
        (c.templates ? (c.quad ? " quadrilateral templates " : " triangular templates ")
                     : " no templates ") +
        std::to_string(c.layers);
    slit(n, c.block);
    init_mesher(c.gen);
    Map_pnt p = pick(0.5f, 0.2f);
    gblPtCollection none = {0, nullptr};
    const mshBoolean tmpl = c.templates ? mshTrue : mshFalse, quad = c.quad ? mshTrue : mshFalse;
    const int ok = c.planar ? msh_surf_PlanarUV(&p, &none, 0, tmpl, quad, c.layers)
                            : msh_srg_ArbitraryRegion(&p, tmpl, quad, c.layers, mshFalse, mshFalse,
                                                      0, nullptr);
    EXPECT_EQ(ok, 1) << what;
    if (!ok)
      continue;
    check(what.c_str());
    const MeshReport r = check_mesh(sdv_, top_);
    EXPECT_EQ(r.wrong_turn, 0) << what;
    EXPECT_EQ(r.more, 0) << what;
    EXPECT_EQ(r.once, 4 * n + 2 * n) << what;
    EXPECT_NEAR(r.area, 1.0, 1e-5) << what;
    EXPECT_LT(r.off_face, 1e-4) << what;
    if (c.in_square > 0) {
      for (Vertex *tip : s_.tip)
        // Every template element has a corner inside the outer ring, no free element has.
        EXPECT_EQ(elements_near(sdv_, xyz_of(tip), (c.quad ? c.layers + 0.5 : 1.2) * L),
                  c.in_square)
            << what;
    }
    r.print(what);
  }
}

} // namespace

namespace {

// The elements of the SDV face on each side, its two vertices taken in either order.
std::map<std::pair<Vertex *, Vertex *>, int>
side_uses(Face *f_sdv)
{
  std::map<std::pair<Vertex *, Vertex *>, int> uses;
  const std::vector<Face *> elems = mesh_faces(f_sdv);
  red_setmodel(MSH_MODEL);
  for (Face *e : elems)
    for (Loop *l : msh_loops_from_outer(e)) {
      const std::vector<Vertexuse *> vus = msh_loop_uses(l);
      for (size_t i = 0; i < vus.size(); ++i)
        ++uses[std::minmax(vus[i]->vuv_ptr, vus[(i + 1) % vus.size()]->vuv_ptr)];
    }
  return uses;
}

// An edge slit: the slit runs in from the boundary point (0, 0.5) to one tip at (0.5, 0.5), its
// mouth vertex torn, so that the outer loop itself runs along both flanks round the tip.
class MshSlitEdgeTest : public MshSlitTest {
protected:
  static constexpr int n = 12;
  static constexpr double L = 0.5 / n; ///< the flank segment
  struct Case {
    bool planar, templates, quad;
    int layers;
    mshGenType gen;
    int in_square; ///< template elements around the tip
    RedBlock block;
    std::string what() const
    {
      return std::string(block == RedBlock::Cube ? "plane " : "bspline ") +
             (planar ? "plane-space" : "parameter-space") +
             (templates ? (quad ? " quadrilateral templates " : " triangular templates ")
                        : " no templates ") +
             std::to_string(layers) + (gen == ALL_QUADS ? " quadrilaterals" : " triangles");
    }
  };
  // The torn face with its one tip and one outer loop through both mouth copies.
  void edge_slit(RedBlock b)
  {
    reset();
    ASSERT_EQ(msh_edge_slit_build(b, n, &s_), 1);
    top_ = s_.top;
    srg_ = s_.srg;
    sdv_ = s_.sdv;
    check("edge slit torn");
    Face *F = reinterpret_cast<Face *>(sas_sdv_face(GET_V_M_PTR, a(sdv_->a_ptr), 0, 0, 0));
    mdbBoolean found = mdbFalse;
    int tips = 0;
    CheckTemplates(F, &found, &tips);
    EXPECT_EQ(tips, 1);
    red_setmodel(MSH_MODEL);
    const std::vector<Loop *> loops = msh_loops_from_outer(F);
    ASSERT_EQ(loops.size(), 1u);
    int mouths = 0;
    for (Vertexuse *vu : msh_loop_uses(loops[0]))
      mouths += vu->vuv_ptr == s_.mouth[0] || vu->vuv_ptr == s_.mouth[1];
    EXPECT_EQ(mouths, 2);
  }
  int mesh(const Case &c)
  {
    init_mesher(c.gen);
    Map_pnt p = pick(0.5f, 0.2f);
    gblPtCollection none = {0, nullptr};
    const mshBoolean tmpl = c.templates ? mshTrue : mshFalse, quad = c.quad ? mshTrue : mshFalse;
    return c.planar
               ? msh_surf_PlanarUV(&p, &none, 0, tmpl, quad, c.layers)
               : msh_srg_ArbitraryRegion(&p, tmpl, quad, c.layers, mshFalse, mshFalse, 0, nullptr);
  }
  // The checker's verdict on the mesh made, and the flanks each used once by an element.
  void expect_sound(const Case &c)
  {
    const std::string what = c.what();
    check(what.c_str());
    const MeshReport r = check_mesh(sdv_, top_);
    EXPECT_EQ(r.wrong_turn, 0) << what;
    EXPECT_EQ(r.more, 0) << what;
    // The boundary, its side x = 0 in two halves of n segments each, and both flanks.
    EXPECT_EQ(r.once, 5 * n + 2 * n) << what;
    EXPECT_NEAR(r.area, 1.0, 1e-5) << what;
    EXPECT_LT(r.off_face, 1e-4) << what;
    // Each flank segment, the two at the mouth copies among them, bounds one element.
    const std::map<std::pair<Vertex *, Vertex *>, int> uses = side_uses(sdv_);
    red_setmodel(MSH_MODEL);
    for (const std::vector<Edge *> *flank : {&s_.edges_a, &s_.edges_b})
      for (Edge *e : *flank) {
        Vertex *v0 = nullptr, *v1 = nullptr;
        red_g_ve(e, &v0, &v1);
        const auto u = uses.find(std::minmax(v0, v1));
        EXPECT_EQ(u == uses.end() ? 0 : u->second, 1) << what;
      }
    if (c.in_square > 0) {
      // Every template element has a corner inside the outer ring, no free element has.
      EXPECT_EQ(elements_near(sdv_, xyz_of(s_.tip[0]), (c.quad ? c.layers + 0.5 : 1.2) * L),
                c.in_square)
          << what;
    }
    r.print(what);
  }
};

// The template goes in at the inner tip only; the mouth copies stay two boundary vertices of the
// free mesh, the flanks open, and both generators fill the whole face. The all-quadrilateral
// mesh round a two-layer template is the case after this one.
TEST_F(MshSlitEdgeTest, TemplatesJoinTheFreeMesh)
{
  const Case cases[] = {{false, true, true, 1, ALL_QUADS, 16, RedBlock::Cube},
                        {false, true, true, 2, ALL_TRIS, 36, RedBlock::Cube},
                        {false, true, true, 3, ALL_QUADS, 64, RedBlock::Cube},
                        {false, true, false, 1, ALL_TRIS, 32, RedBlock::Cube},
                        {false, true, false, 1, ALL_QUADS, 32, RedBlock::Cube},
                        {false, false, false, 1, ALL_TRIS, -1, RedBlock::Cube},
                        {false, false, false, 1, ALL_QUADS, -1, RedBlock::Cube},
                        {true, true, true, 1, ALL_QUADS, 16, RedBlock::Cube},
                        {true, true, true, 2, ALL_TRIS, 36, RedBlock::Cube},
                        {true, true, true, 3, ALL_QUADS, 64, RedBlock::Cube},
                        {true, true, false, 1, ALL_TRIS, 32, RedBlock::Cube},
                        {true, false, false, 1, ALL_TRIS, -1, RedBlock::Cube},
                        {false, true, true, 1, ALL_QUADS, 16, RedBlock::CubeBsplTop},
                        {false, true, true, 3, ALL_QUADS, 64, RedBlock::CubeBsplTop},
                        {false, true, false, 1, ALL_TRIS, 32, RedBlock::CubeBsplTop},
                        {false, false, false, 1, ALL_TRIS, -1, RedBlock::CubeBsplTop},
                        {true, true, true, 1, ALL_QUADS, 16, RedBlock::CubeBsplTop},
                        {true, true, true, 3, ALL_QUADS, 64, RedBlock::CubeBsplTop},
                        {true, true, false, 1, ALL_TRIS, 32, RedBlock::CubeBsplTop},
                        {true, false, false, 1, ALL_QUADS, -1, RedBlock::CubeBsplTop}};
  for (const Case &c : cases) {
    edge_slit(c.block);
    const int ok = mesh(c);
    EXPECT_EQ(ok, 1) << c.what();
    if (ok)
      expect_sound(c);
  }
}

// The all-quadrilateral mesh round a two-layer template: the parameter-space generator refuses
// it, leaving the face unmeshed. Disabled: the plane-space generator writes it. Its free mesh
// puts three triangles on three free nodes inside the template's outer ring, at the ring's
// corner (-3, 3) (plane point (0.375, 0.625)), where the free region turns round three quarters;
// after smoothing the face keeps a sliver (a corner angle of 0.5 degrees), an element whose
// loop lists no corners, and a triangular gap (three sides used once off the boundary).
TEST_F(MshSlitEdgeTest, TwoLayerQuadrilateralsAreRefusedOrSound)
{
  for (bool planar : {false, true}) {
    const Case c = {planar, true, true, 2, ALL_QUADS, 36, RedBlock::Cube};
    edge_slit(c.block);
    if (mesh(c)) {
      expect_sound(c);
      continue;
    }
    EXPECT_TRUE(mesh_faces(sdv_).size() <= 1u) << c.what();
    EXPECT_EQ(sas_sdv_face(TST_MESH_FLAG, a(sdv_->a_ptr), 0, 0, 0), nullptr) << c.what();
    check("refused");
  }
}

} // namespace

namespace {

// The all-quadrilateral free mesh cannot follow the ring of a two-layer template on this face
// (its coarse boundary cuts the ring's corners), so the insertion fails midway, after the
// templates went in: the face is left unmeshed, as it was.
TEST_F(MshSlitTest, FailedInsertionLeavesTheFaceUnmeshed)
{
  for (bool planar : {false, true}) {
    slit(12);
    const std::string before = red_hier_shape();
    init_mesher(ALL_QUADS);
    Map_pnt p = pick(0.5f, 0.2f);
    gblPtCollection none = {0, nullptr};
    const int ok =
        planar ? msh_surf_PlanarUV(&p, &none, 0, mshTrue, mshTrue, 2)
               : msh_srg_ArbitraryRegion(&p, mshTrue, mshTrue, 2, mshFalse, mshFalse, 0, nullptr);
    EXPECT_EQ(ok, 0) << planar;
    EXPECT_TRUE(mesh_faces(sdv_).size() <= 1u) << planar;
    EXPECT_EQ(sas_sdv_face(TST_MESH_FLAG, a(sdv_->a_ptr), 0, 0, 0), nullptr) << planar;
    EXPECT_EQ(red_text_diff(before, red_hier_shape()), "") << planar;
    check("failed insertion");
  }
}

} // namespace

namespace {

// Refused before anything is written: too few slit vertices beside a tip for the layers, and
// the templates of the two tips overlapping.
TEST_F(MshSlitTest, RefusedTemplatesLeaveTheModelAsItWas)
{
  const struct {
    int segs, layers;
  } cases[] = {{2, 1}, {6, 3}};
  for (const auto &c : cases)
    for (bool planar : {false, true}) {
      slit(c.segs);
      // (The first writing also counts the attribute records again.)
      red_topology_text();
      const std::string before = red_topology_text();
      init_mesher(ALL_TRIS);
      Map_pnt p = pick(0.5f, 0.2f);
      gblPtCollection none = {0, nullptr};
      const int ok = planar ? msh_surf_PlanarUV(&p, &none, 0, mshTrue, mshTrue, c.layers)
                            : msh_srg_ArbitraryRegion(&p, mshTrue, mshTrue, c.layers, mshFalse,
                                                      mshFalse, 0, nullptr);
      EXPECT_EQ(ok, 0) << c.segs << planar;
      EXPECT_EQ(red_text_diff(before, red_topology_text()), "") << c.segs << planar;
      check("refused templates");
    }
}

// The face of a surface-breaking crack itself: the top face coded as crack surface, its side
// y = 0 the mouth and the other three sides the front, which ends on the mouth at two tips,
// (0, 0) and (1, 0), at right angles. The tips are corners of this face, not ends of a slit
// across it: no template goes in at either, and both generators mesh the whole face freely,
// closed and clockwise, the tips staying corner vertices of the mesh.
TEST_F(MshFaceTest, CrackFaceWithTipsOnItsMouthIsMeshedWithoutTemplates)
{
  const int n = 8;
  const double L = 1.0 / n;
  const struct {
    bool planar, quad;
    int layers;
    mshGenType gen;
  } cases[] = {{false, true, 1, ALL_QUADS},
               {false, true, 3, ALL_TRIS},
               {false, false, 1, ALL_TRIS},
               {true, true, 2, ALL_TRIS},
               {true, false, 1, ALL_QUADS}};
  for (const auto &c : cases) {
    const std::string what = std::string(c.planar ? "plane-space " : "parameter-space ") +
                             (c.quad ? "quadrilateral " : "triangular ") + std::to_string(c.layers);
    block(RedBlock::Cube, n);
    Face *F = reinterpret_cast<Face *>(sas_sdv_face(GET_V_M_PTR, a(sdv_->a_ptr), 0, 0, 0));
    ASSERT_NE(F, nullptr);
    red_setmodel(MSH_MODEL);
    sas_SetDCface(F, fSurf);
    sas_SetDSface(F, sMain);
    std::vector<Vertex *> tips;
    for (Loop *l : msh_loops_from_outer(F))
      for (Vertexuse *vu : msh_loop_uses(l)) {
        const GeoPoint q = xyz_of(vu->vuv_ptr);
        const bool mouth = std::fabs(q.y) < 1e-5,
                   end = std::fabs(q.x) < 1e-5 || std::fabs(q.x - 1) < 1e-5;
        sas_SetDCvt(vu->vuv_ptr, mouth ? (end ? vMixedBdry : vOpenBdry) : vFrntBdry);
        sas_SetDSvt(vu->vuv_ptr, sMain);
        if (mouth && end)
          tips.push_back(vu->vuv_ptr);
      }
    ASSERT_EQ(tips.size(), 2u);
    mdbBoolean found = mdbTrue;
    int numtip = -1;
    CheckTemplates(F, &found, &numtip);
    EXPECT_EQ(found, mdbFalse) << what;
    EXPECT_EQ(numtip, 0) << what;
    const size_t faces_before = mesh_faces(sdv_).size();
    Vertex *movable[2 * MSH_MAX_TMPL_BDRY_VTS];
    int n_movable = -1;
    EXPECT_EQ(AddTemplates(F, c.quad ? mdbTrue : mdbFalse, c.layers, 0, movable, &n_movable), 1)
        << what;
    EXPECT_EQ(n_movable, 0) << what;
    EXPECT_EQ(AddTemplates(F, c.quad ? mdbTrue : mdbFalse, c.layers, 2, movable, &n_movable), 0)
        << what;
    EXPECT_EQ(mesh_faces(sdv_).size(), faces_before) << what;

    init_mesher(c.gen);
    Map_pnt p = pick();
    gblPtCollection none = {0, nullptr};
    const int ok =
        c.planar ? msh_surf_PlanarUV(&p, &none, 0, mshTrue, c.quad ? mshTrue : mshFalse, c.layers)
                 : msh_srg_ArbitraryRegion(&p, mshTrue, c.quad ? mshTrue : mshFalse, c.layers,
                                           mshFalse, mshFalse, 0, nullptr);
    ASSERT_EQ(ok, 1) << what;
    check(what.c_str());
    const MeshReport r = check_mesh(sdv_, top_);
    EXPECT_EQ(r.wrong_turn, 0) << what;
    EXPECT_EQ(r.more, 0) << what;
    EXPECT_EQ(r.once, 4 * n) << what;
    EXPECT_NEAR(r.area, 1.0, 1e-5) << what;
    EXPECT_LT(r.off_face, 1e-4) << what;
    for (Vertex *tip : tips) {
      // Only the one or two free elements at the corner reach the tip; a template would put
      // rings of elements around it, out over the mouth and the front.
      const int at_tip = elements_near(sdv_, xyz_of(tip), 0.5 * L);
      EXPECT_GE(at_tip, 1) << what;
      EXPECT_LE(at_tip, 2) << what;
    }
  }
}

// The rosette: up to 16 points per tip on two rings of the crack-edge length, none closer
// than a tenth of it to another or to the boundary; a crack edge without a mate at its far
// end gives no point at all.
TEST_F(MshSlitTest, RosettePointsAroundTheTips)
{
  slit(12);
  const double r = 0.5 / 12;
  Face *F = reinterpret_cast<Face *>(sas_sdv_face(GET_V_M_PTR, a(sdv_->a_ptr), 0, 0, 0));
  red_setmodel(SRG_MODEL);
  msh_set_face_tolerances(srg_);
  red_setmodel(MSH_MODEL);
  float box[4];
  red_chk_parbndbox(F, box);
  sas_face(SET_FACE_BOX, a(F->a_ptr), a(box), 0, 0);
  // The plane z = 1 with axes x and y: plane coordinates are x and y.
  GeoNormPlane plane = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  std::vector<mshPt> pts(32);
  int n = -1;
  ASSERT_EQ(msh_CrackTipRosette(F, s_.tip, 2, &plane, &n, pts.data()), 1);
  EXPECT_GT(n, 0);
  EXPECT_LE(n, 32);
  std::vector<GeoPoint> bdry;
  for (Loop *l : msh_loops_from_outer(F))
    for (Vertexuse *vu : msh_loop_uses(l))
      bdry.push_back(xyz_of(vu->vuv_ptr));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < i; ++j)
      EXPECT_GE(std::hypot(pts[i].u - pts[j].u, pts[i].v - pts[j].v), 0.1 * r - 1e-6);
    for (const GeoPoint &b : bdry)
      EXPECT_GE(std::hypot(pts[i].u - b.x, pts[i].v - b.y), 0.1 * r - 1e-6);
    EXPECT_EQ(pts[i].vt, nullptr);
    EXPECT_EQ(pts[i].m_type_msh, 0);
    // On one of the two rings of a tip.
    double best = 1e9;
    for (Vertex *t : s_.tip) {
      const GeoPoint q = xyz_of(t);
      const double d = std::hypot(pts[i].u - q.x, pts[i].v - q.y);
      best = std::min({best, std::fabs(d - r), std::fabs(d - 2 * r)});
    }
    EXPECT_LT(best, 1e-5);
  }
  // Points on the slit line itself coincide with flank vertices and are dropped: at most 14
  // per tip here.
  EXPECT_LE(n, 28);
  // The first flank vertex of the second tip loses its mate: no rosette point at all.
  sas_SetMateVt(s_.side_a.back(), nullptr);
  sas_SetMateVt(s_.side_b.back(), nullptr);
  n = -1;
  EXPECT_EQ(msh_CrackTipRosette(F, s_.tip, 2, &plane, &n, pts.data()), 0);
  EXPECT_EQ(n, -1);
}

} // namespace

namespace {

// The fallback insertion in plane coordinates: a node off the face fails the face with its
// message and nothing written; the face's uses keep their own parameters.
TEST_F(MshFaceTest, FallbackInsertionRefusesANodeOffTheFace)
{
  block(RedBlock::Cube, 1);
  red_setmodel(SRG_MODEL);
  msh_set_face_tolerances(srg_);
  msh_face_state.f_sdv = sdv_;
  Face *F = reinterpret_cast<Face *>(sas_sdv_face(GET_V_M_PTR, a(sdv_->a_ptr), 0, 0, 0));
  red_setmodel(MSH_MODEL);
  std::vector<GeoPoint> pts;
  std::vector<GeoSurfPar> pars;
  std::vector<mshPt> plane_pts;
  std::vector<GeoSurfPar> before;
  for (Loop *l : msh_loops_from_outer(F))
    for (Vertexuse *vu : msh_loop_uses(l)) {
      const GeoPoint p = xyz_of(vu->vuv_ptr);
      pts.push_back(p);
      pars.push_back(uv_of(vu));
      before.push_back(uv_of(vu));
      plane_pts.push_back({p.x, p.y, vu->vuv_ptr, 1});
    }
  ASSERT_EQ(pts.size(), 4u);
  const int nb = 4;
  pts.resize(8);
  pars.resize(8);
  plane_pts.resize(8);
  mshPt nodes[3] = {plane_pts[0], plane_pts[1], {5.0f, 5.0f, nullptr, 0}};
  mshElemConn tri = {0, 3, {0, 1, 2}};
  mshMesh mesh = {3, 1, nodes, &tri};
  GeoNormPlane plane = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  RedMessageLog log;
  EXPECT_EQ(
      msh_AddMeshInPlanarUV(&mesh, F, &plane, nb, 8, pts.data(), pars.data(), plane_pts.data()), 0);
  EXPECT_TRUE(log.has("Error mapping planar uv coordinates to surface"));
  EXPECT_TRUE(mesh_faces(sdv_).size() <= 1u);
  EXPECT_EQ(sas_sdv_face(TST_MESH_FLAG, a(sdv_->a_ptr), 0, 0, 0), nullptr);
  red_setmodel(MSH_MODEL);
  size_t i = 0;
  for (Loop *l : msh_loops_from_outer(F))
    for (Vertexuse *vu : msh_loop_uses(l)) {
      EXPECT_NEAR(uv_of(vu).u, before[i].u, 1e-6);
      EXPECT_NEAR(uv_of(vu).v, before[i].v, 1e-6);
      ++i;
    }
  check("fallback refused");
}

} // namespace
