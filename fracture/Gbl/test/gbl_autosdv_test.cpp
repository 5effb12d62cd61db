// The counting rules of the remeshing after growth: rounding, graded counts from a crack tip
// and counts shared over the edges of one side of a face; the band edge laid along a front on
// a five-level cube, and the meshing retries of the remeshing through a mesher that fails its
// first attempts.
#include "Gbl/gbl_autosdv.h"

#include "Gbl/gbl_auto_int.h"
#include "Gbl/gbl_autorun.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_sdv.h"
#include "Msh/msh_addvol.h"
#include "Red/red_adj.h"
#include "Red/test/red_check.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace {

TEST(GblAutoSdv, NearestIntRoundsHalvesDown)
{
  struct Case {
    float num, den;
    int want;
  };
  const Case cases[] = {{2.5f, 1, 2}, {-2.5f, 1, -3}, {7.5f, 1, 7}, {7.6f, 1, 8}, {10, 4, 2},
                        {10, 3, 3},   {0, 3, 0},      {3, 0, 0},    {7.4f, 1, 7}};
  for (const Case &c : cases)
    EXPECT_EQ(nearest_int(c.num, c.den), c.want) << c.num << "/" << c.den;
}

TEST(GblAutoSdv, GradedCountFollowsFallingSizesAndEndsForEqualOnes)
{
  // Sizes 2, 1.78, ... fall below 1 at the seventh: nine segments.
  EXPECT_EQ(gbl_auto::graded_count(2, 1, 10), 9);
  // A small end as long as the edge: one segment.
  EXPECT_EQ(gbl_auto::graded_count(3, 10, 10), 1);
  // Equal end sizes shorter than the edge: the uniform count, never an endless sequence.
  EXPECT_EQ(gbl_auto::graded_count(1, 1, 10), 10);
  EXPECT_EQ(gbl_auto::graded_count(0.3, 0.3, 1), 4);
  // Sizes in a closed form: each new size is big + slope * (sum so far), so the count is the
  // first k with big (1 + slope)^k < small, plus two.
  for (double big : {1.5, 4.0, 10.0}) {
    const double small = 0.5, len = 20, slope = (small - big) / (len - small);
    const int k = int(std::floor(std::log(small / big) / std::log(1 + slope))) + 1;
    EXPECT_EQ(gbl_auto::graded_count(big, small, len), k + 1 + 2) << big;
  }
}

TEST(GblAutoSdv, SharedCountsSumToTheSegmentCountAndNeverFallBelowOne)
{
  struct Case {
    std::vector<double> lengths;
    int n;
    std::vector<int> want;
  };
  const Case cases[] = {
      {{1, 1, 1}, 6, {2, 2, 2}},
      // 2.5 and 2.5 both round down: one more is added to the first.
      {{1, 1}, 5, {3, 2}},
      // 1.5 + 1.5 + 1.5 rounds to 3: the first two are raised.
      {{1, 1, 1, 1}, 6, {2, 2, 1, 1}},
      // Rounding up overshoots: the trim starts at the first edge.
      {{1, 1, 1}, 5, {1, 2, 2}},
      // A very short edge keeps one segment.
      {{10, 0.01}, 3, {3, 1}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(gbl_auto::share_counts(c.lengths, c.n), c.want);
}

} // namespace

namespace {

GeoPoint
xyz(Vertex *v)
{
  GeoPoint p{};
  sas_vertex(GET_XYZ, red_hier_arg(v->a_ptr), red_hier_arg(&p), 0, 0);
  return p;
}

float
dist(GeoPoint p, GeoPoint q)
{
  return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) +
                   (p.z - q.z) * (p.z - q.z));
}

std::vector<Edge *>
edges_of(Face *f)
{
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge *> out(size_t(n > 0 ? n : 0));
  if (n > 0)
    red_g_eflist(f, out.data(), n);
  return out;
}

// The surface and volume meshers of the remeshing, scripted: the first surface_fails automatic
// surface meshings leave the faces as they are, later ones are the real mesher's; the first
// volume_fails volume meshings fail. Every call records the factors in force.
int surface_fails = 0, volume_fails = 0;
std::vector<std::pair<float, float>> surface_calls;
std::vector<float> volume_calls;

int
scripted_automatic(int *elem_type, int *tri_opt, int rflag)
{
  mshQtreeParams qt;
  mshMergeParams mp;
  mshDisplayParams dp;
  mshGenType gen;
  mshBoolean cart, tips;
  mshIntFunc fn;
  int layers;
  gblGetMeshParams(&qt, &mp, &dp, &gen, &cart, &fn, &tips, &layers);
  surface_calls.push_back({qt.ref_factor, qt.bdry_factor});
  if (int(surface_calls.size()) <= surface_fails)
    return 0;
  return gbl_real_mesher().automatic(elem_type, tri_opt, rflag);
}

int
scripted_automatic3d(float *)
{
  volume_calls.push_back(msh3d_get_factor());
  return int(volume_calls.size()) <= volume_fails ? 1 : 0;
}

class GblAutoRemesh : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    gblResetMeshParams();
    *gbl_mesher() = gbl_real_mesher();
    gbl_mesher()->automatic = scripted_automatic;
    gbl_mesher()->automatic3d = scripted_automatic3d;
    surface_fails = volume_fails = 0;
    surface_calls.clear();
    volume_calls.clear();
    saved_factor_ = msh3d_get_factor();
    std::vector<Face *> geo;
    ASSERT_EQ(red_block_build(RedBlock::Cube, &geo, nullptr), 1);
  }
  void TearDown() override
  {
    msh3d_set_factor(&saved_factor_);
    *gbl_mesher() = gbl_real_mesher();
    gblResetMeshParams();
    RedEdit::TearDown();
  }
  // Every subregion edge in three segments: the unmeshed faces are no elements.
  void subdivide_all()
  {
    for (Edge *e : red_hier_edges(SRG_MODEL))
      gbl_sdv_se(e, 3);
    ASSERT_EQ(gbl_auto_ChkFREEFace(), 0);
  }
  float saved_factor_ = 0;
};

TEST_F(GblAutoRemesh, BandEdgeRunsAlongTheOneFrontEdgeAtTheBandWidth)
{
  red_setmodel(SRG_MODEL);
  Face *f = red_hier_faces(SRG_MODEL).at(0);
  const std::vector<Edge *> edges = edges_of(f);
  ASSERT_EQ(edges.size(), 4u);
  Edge *front = edges[0];
  sas_SetDCedge(front, eFrntBdry);
  Vertex *c[2] = {};
  red_g_ve(front, &c[0], &c[1]);
  // Each end of the band edge lies on the side edge at its corner, 0.25 from the corner.
  GeoPoint want[2];
  for (int k = 0; k < 2; k++) {
    for (Edge *e : edges) {
      Vertex *v0 = nullptr, *v1 = nullptr;
      red_g_ve(e, &v0, &v1);
      if (e == front || (v0 != c[k] && v1 != c[k]))
        continue;
      const GeoPoint p = xyz(c[k]), q = xyz(v0 == c[k] ? v1 : v0);
      const float l = dist(p, q);
      want[k] = GeoPoint{p.x + 0.25f * (q.x - p.x) / l, p.y + 0.25f * (q.y - p.y) / l,
                         p.z + 0.25f * (q.z - p.z) / l};
    }
  }
  const size_t faces = red_hier_faces(SRG_MODEL).size(), n_edges = red_hier_edges(SRG_MODEL).size();
  ASSERT_EQ(gbl_auto_AddSRGFace(f, 0.25f), 1);
  EXPECT_EQ(red_check_report(), "");
  EXPECT_EQ(red_hier_report(), "");
  red_setmodel(SRG_MODEL);
  EXPECT_EQ(red_hier_faces(SRG_MODEL).size(), faces + 1);
  // Two side edges split and the band edge between the new vertices.
  EXPECT_EQ(red_hier_edges(SRG_MODEL).size(), n_edges + 3);
  int found = 0;
  for (Edge *e : red_hier_edges(SRG_MODEL)) {
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    const GeoPoint p = xyz(v0), q = xyz(v1);
    if ((dist(p, want[0]) < 1e-4f && dist(q, want[1]) < 1e-4f) ||
        (dist(p, want[1]) < 1e-4f && dist(q, want[0]) < 1e-4f))
      found++;
  }
  EXPECT_EQ(found, 1);
}

TEST_F(GblAutoRemesh, EveryFaceOfARingAlongAClosedFrontGetsItsBand)
{
  // The four sides of the cube, each with its top edge as a front: a closed front whose faces
  // share their side edges, as the faces along a grown penny do. Each band splits the sides it
  // does not share with a band made before it and ends on the vertices its neighbours made.
  red_setmodel(SRG_MODEL);
  std::vector<Face *> ring;
  for (Face *f : red_hier_faces(SRG_MODEL)) {
    int tops = 0, bottoms = 0;
    for (Edge *e : edges_of(f)) {
      Vertex *v0 = nullptr, *v1 = nullptr;
      red_g_ve(e, &v0, &v1);
      const float z0 = xyz(v0).z, z1 = xyz(v1).z;
      if (z0 > 0.99f && z1 > 0.99f) {
        tops++;
        sas_SetDCedge(e, eFrntBdry);
      }
      bottoms += z0 < 0.01f && z1 < 0.01f ? 1 : 0;
    }
    if (tops == 1 && bottoms == 1)
      ring.push_back(f);
  }
  ASSERT_EQ(ring.size(), 4u);
  const size_t faces = red_hier_faces(SRG_MODEL).size(), n_edges = red_hier_edges(SRG_MODEL).size();
  for (Face *f : ring)
    EXPECT_EQ(gbl_auto_AddSRGFace(f, 0.25f), 1);
  EXPECT_EQ(red_check_report(), "");
  EXPECT_EQ(red_hier_report(), "");
  red_setmodel(SRG_MODEL);
  EXPECT_EQ(red_hier_faces(SRG_MODEL).size(), faces + 4);
  // The four vertical edges split once each, and four band edges.
  EXPECT_EQ(red_hier_edges(SRG_MODEL).size(), n_edges + 8);
  int bands = 0;
  for (Edge *e : red_hier_edges(SRG_MODEL)) {
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    if (std::fabs(xyz(v0).z - 0.75f) < 1e-4f && std::fabs(xyz(v1).z - 0.75f) < 1e-4f)
      bands++;
  }
  EXPECT_EQ(bands, 4);
}

TEST_F(GblAutoRemesh, NoBandEdgeWithoutOneFrontEdgeOrAWidthThatMakesNewVertices)
{
  red_setmodel(SRG_MODEL);
  Face *f = red_hier_faces(SRG_MODEL).at(0);
  const std::vector<Edge *> edges = edges_of(f);
  ASSERT_EQ(edges.size(), 4u);
  struct Case {
    const char *what;
    std::vector<int> fronts;
    float width;
  };
  // A width of the whole side ends on the far corners: existing vertices, so no edge.
  const Case cases[] = {{"no front edge", {}, 0.25f},
                        {"two front edges", {0, 2}, 0.25f},
                        {"zero width", {0}, 0.0f},
                        {"negative width", {0}, -0.25f},
                        {"width of the whole side", {0}, 1.0f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    for (Edge *e : edges)
      sas_SetDCedge(e, eNot);
    for (int i : c.fronts)
      sas_SetDCedge(edges[size_t(i)], eFrntBdry);
    const std::string before = red_hier_snapshot();
    EXPECT_EQ(gbl_auto_AddSRGFace(f, c.width), 0);
    EXPECT_TRUE(red_hier_snapshot() == before) << "the model changed";
  }
}

TEST_F(GblAutoRemesh, FiniteElementRemeshLaddersAndTheFinalRefusal)
{
  subdivide_all();
  const std::string unmeshed = red_hier_snapshot();
  using Calls = std::vector<std::pair<float, float>>;
  struct Case {
    int surface_fails, volume_fails, shell;
    Calls surface;
    std::vector<float> volume;
    int want;
  };
  // The down ladder from 1.3 and 0.8, then the up ladder from them again; a remesh of the
  // last rung is not tested. The volume mesh tries the factor in force (0.9 here), then
  // 0.4 + 0.1 and 0.4 + 0.2.
  const Calls down = {{1.3f, 0.8f}, {1.2f, 0.75f}, {1.1f, 0.7f}, {1.0f, 0.65f}};
  Calls all = down;
  all.insert(all.end(), {{1.4f, 0.85f}, {1.5f, 0.9f}, {1.6f, 0.95f}});
  const Case cases[] = {
      {0, 0, 0, {{1.3f, 0.8f}}, {0.9f}, 1},
      {2, 0, 0, {{1.3f, 0.8f}, {1.2f, 0.75f}, {1.1f, 0.7f}}, {0.9f}, 1},
      {4, 0, 0, Calls(all.begin(), all.begin() + 5), {0.9f}, 1},
      {6, 0, 0, all, {}, 0},
      {7, 0, 0, all, {}, 0},
      {7, 0, 1, all, {}, 0},
      {0, 1, 0, {{1.3f, 0.8f}}, {0.9f, 0.5f}, 1},
      {0, 3, 0, {{1.3f, 0.8f}}, {0.9f, 0.5f, 0.6f}, 0},
      {0, 3, 1, {{1.3f, 0.8f}}, {}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "surface fails " << c.surface_fails << ", volume fails "
                                    << c.volume_fails << ", shell " << c.shell);
    RedEdit::reset();
    std::vector<Face *> geo;
    ASSERT_EQ(red_block_build(RedBlock::Cube, &geo, nullptr), 1);
    subdivide_all();
    ASSERT_TRUE(red_hier_snapshot() == unmeshed);
    surface_fails = c.surface_fails;
    volume_fails = c.volume_fails;
    surface_calls.clear();
    volume_calls.clear();
    float in_force = 0.9f;
    msh3d_set_factor(&in_force);
    int chop = -1;
    float f = 1.3f, b = 0.8f, v = 0.4f;
    EXPECT_EQ(gbl_auto_Remesh_FEM(&chop, 24, &f, &b, &v, 0, c.shell), c.want);
    ASSERT_EQ(surface_calls.size(), c.surface.size());
    for (size_t i = 0; i < c.surface.size(); i++) {
      EXPECT_NEAR(surface_calls[i].first, c.surface[i].first, 1e-5f) << i;
      EXPECT_NEAR(surface_calls[i].second, c.surface[i].second, 1e-5f) << i;
    }
    ASSERT_EQ(volume_calls.size(), c.volume.size());
    for (size_t i = 0; i < c.volume.size(); i++)
      EXPECT_NEAR(volume_calls[i], c.volume[i], 1e-5f) << i;
    // The caller's factors are its own.
    EXPECT_EQ(f, 1.3f);
    EXPECT_EQ(b, 0.8f);
    EXPECT_EQ(v, 0.4f);
    if (c.volume_fails == 3 && c.shell == 0) {
      EXPECT_NEAR(msh3d_get_factor(), 0.7f, 1e-5f);
    }
  }
}

TEST_F(GblAutoRemesh, LadderDownStopsBeforeAFactorReachesZero)
{
  // From small factors the ladder down has one rung with both factors positive; the ladder up
  // then runs in full.
  subdivide_all();
  surface_fails = 100;
  int chop = -1;
  float f = 0.25f, b = 0.1f, v = 0.4f;
  EXPECT_EQ(gbl_auto_Remesh_FEM(&chop, 24, &f, &b, &v, 0, 0), 0);
  const std::vector<std::pair<float, float>> want = {
      {0.25f, 0.1f}, {0.15f, 0.05f}, {0.35f, 0.15f}, {0.45f, 0.2f}, {0.55f, 0.25f}};
  ASSERT_EQ(surface_calls.size(), want.size());
  for (size_t i = 0; i < want.size(); i++) {
    EXPECT_NEAR(surface_calls[i].first, want[i].first, 1e-5f) << i;
    EXPECT_NEAR(surface_calls[i].second, want[i].second, 1e-5f) << i;
  }
  EXPECT_TRUE(volume_calls.empty());
}

// A crack mouth edge in four segments on the cube's edge x = y = 1 (no crack behind it, so
// no tip is near): option 3 cuts every other edge of the two faces at the mouth that is longer
// than a mouth segment into three, options 1 and 2 want a tip near and cut nothing.
TEST_F(GblAutoRemesh, MouthFacesRefinedBySizeOption)
{
  auto segments = [](Edge *e) {
    return int(
        reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, red_hier_arg(e->a_ptr), 0, 0, 0)));
  };
  for (int option : {1, 2, 3}) {
    SCOPED_TRACE(option);
    RedEdit::reset();
    std::vector<Face *> geo;
    ASSERT_EQ(red_block_build(RedBlock::Cube, &geo, nullptr), 1);
    red_setmodel(SRG_MODEL);
    Edge *mouth = nullptr;
    for (Edge *e : red_hier_edges(SRG_MODEL)) {
      Vertex *v0 = nullptr, *v1 = nullptr;
      red_g_ve(e, &v0, &v1);
      const GeoPoint p = xyz(v0), q = xyz(v1);
      if (p.x == 1 && p.y == 1 && q.x == 1 && q.y == 1)
        mouth = e;
    }
    ASSERT_NE(mouth, nullptr);
    sas_SetDCedge(mouth, eOpenBdry);
    gbl_sdv_se(mouth, 4);
    red_setmodel(SRG_MODEL);
    std::vector<Edge *> beside;
    int n = 0;
    red_g_nfe(mouth, &n);
    std::vector<Face *> mouths(static_cast<size_t>(n));
    red_g_f_on_e(mouth, mouths.data(), n);
    ASSERT_EQ(n, 2);
    for (Face *f : mouths)
      for (Edge *e : edges_of(f))
        if (e != mouth)
          beside.push_back(e);
    ASSERT_EQ(beside.size(), 6u);
    EXPECT_EQ(gbl_auto_SdvMeshAdj(option), 1);
    EXPECT_EQ(red_check_report(), "");
    EXPECT_EQ(red_hier_report(), "");
    red_setmodel(SRG_MODEL);
    EXPECT_EQ(segments(mouth), 4);
    for (Edge *e : red_hier_edges(SRG_MODEL)) {
      if (e == mouth)
        continue;
      const bool near_mouth = std::find(beside.begin(), beside.end(), e) != beside.end();
      EXPECT_EQ(segments(e), option == 3 && near_mouth ? 3 : 1);
    }
  }
}

TEST_F(GblAutoRemesh, FirstMeshRetriesOnceAndLeavesAPassingMeshAlone)
{
  // Unsubdivided, the cube's faces are elements already: nothing is meshed.
  EXPECT_EQ(gbl_auto_InitMesh(), 1);
  EXPECT_TRUE(surface_calls.empty());
  subdivide_all();
  using Calls = std::vector<std::pair<float, float>>;
  const Calls both = {{1.3f, 0.8f}, {1.45f, 1.0f}};
  for (int fails : {0, 1, 2}) {
    SCOPED_TRACE(fails);
    RedEdit::reset();
    std::vector<Face *> geo;
    ASSERT_EQ(red_block_build(RedBlock::Cube, &geo, nullptr), 1);
    subdivide_all();
    surface_fails = fails;
    surface_calls.clear();
    EXPECT_EQ(gbl_auto_InitMesh(), fails < 2 ? 1 : 0);
    EXPECT_EQ(surface_calls, Calls(both.begin(), both.begin() + (fails == 0 ? 1 : 2)));
  }
}

} // namespace
