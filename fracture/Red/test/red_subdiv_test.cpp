// Subdivision of subregion edges: graded split fractions against the closed form, the chains of
// subdivision and mesh edges under an edge after each call, subdivision at given parameters,
// all edges at once and the reset, and the refusals.

#include "Red/red_subdiv.h"

#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/test/red_edge_edit_util.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace red_edge_test;

template <class T>
T *
lvl_child(Hchy_level lv, Desc_type kind, T *x)
{
  return reinterpret_cast<T *>(red_lvl_child(lv, kind, reinterpret_cast<char *>(x)));
}

template <class T>
char *
lvl_parent(Hchy_level lv, Desc_type kind, T *x)
{
  return red_lvl_parent(lv, kind, reinterpret_cast<char *>(x));
}

float
ratio_of(Edge *srg)
{
  return *reinterpret_cast<float *>(sas_srg_edge(GET_RATIO_SE, a(srg->a_ptr), 0, 0, 0));
}
int
minsubdv_of(Edge *srg)
{
  return sas_srg_edge(TST_MINSUBDV_SE, a(srg->a_ptr), 0, 0, 0) != nullptr;
}

// The chain under the SRG edge e, checked against the invariants of a subdivision into n
// pieces: it runs from the SDV copy of e's start vertex to that of its far vertex, its last
// piece is e's SDV copy, every piece and inner vertex names e as parent, and each has one MSH
// copy linked both ways. Gives the inner vertices in order from the start vertex.
std::vector<Vertex *>
chain_of(Edge *e, int n)
{
  std::vector<Vertex *> inner;
  std::vector<Edge *> pieces;
  for (Edge *x : edges_of(SDV_MODEL))
    if (lvl_parent(SDV, EDGE, x) == reinterpret_cast<char *>(e))
      pieces.push_back(x);
  EXPECT_EQ(pieces.size(), static_cast<size_t>(n));
  int msh_pieces = 0;
  for (Edge *m : edges_of(MSH_MODEL)) {
    char *up = lvl_parent(MSH, EDGE, m);
    for (Edge *x : pieces)
      if (up == reinterpret_cast<char *>(x))
        msh_pieces++;
  }
  EXPECT_EQ(msh_pieces, n);
  Vertex *cur = lvl_child(SRG, VERTEX, start_of(e));
  Vertex *end = lvl_child(SRG, VERTEX, far_of(e));
  Edge *prev = nullptr;
  for (int i = 0; i < n; i++) {
    Edge *step = nullptr;
    for (Edge *x : pieces) {
      Vertex *v0 = nullptr, *v1 = nullptr;
      red_g_ve(x, &v0, &v1);
      if (x != prev && (v0 == cur || v1 == cur))
        step = x;
    }
    if (!step) {
      ADD_FAILURE() << "chain broken after piece " << i;
      return inner;
    }
    Edge *me = lvl_child(SDV, EDGE, step);
    EXPECT_NE(me, nullptr);
    EXPECT_EQ(lvl_parent(MSH, EDGE, me), reinterpret_cast<char *>(step));
    EXPECT_EQ(red_lvl_parent_kind(MSH, EDGE, reinterpret_cast<char *>(me)), EDGE);
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(step, &v0, &v1);
    cur = v0 == cur ? v1 : v0;
    prev = step;
    if (i + 1 < n) {
      EXPECT_EQ(lvl_parent(SDV, VERTEX, cur), reinterpret_cast<char *>(e));
      EXPECT_EQ(red_lvl_parent_kind(SDV, VERTEX, reinterpret_cast<char *>(cur)), EDGE);
      Vertex *mv = lvl_child(SDV, VERTEX, cur);
      EXPECT_NE(mv, nullptr);
      EXPECT_EQ(lvl_parent(MSH, VERTEX, mv), reinterpret_cast<char *>(cur));
      inner.push_back(cur);
    }
  }
  EXPECT_EQ(cur, end);
  EXPECT_EQ(prev, lvl_child(SRG, EDGE, e));
  return inner;
}

// Cumulative fraction of the edge before segment k (1-based) of the graded progression.
double
graded_t(int n, double r, int k)
{
  const double a0 = 2 * r / ((r + 1) * n);
  const double c = a0 * (1 - r) / (2 * r * (n - 1));
  return a0 * (k - 1) + c * (k - 1) * (k - 2);
}

class RedSubdiv : public RedEdit {
protected:
  void build(RedBlock block)
  {
    reset();
    std::vector<Face *> faces;
    ASSERT_EQ(red_block_build(block, &faces, nullptr), 1);
    faces_ = faces;
    check_all("build");
  }
  std::vector<Face *> faces_;
  RedMessageLog log_;
};

TEST(RedSdvRatios, FractionsOfTheRestFollowTheGradedProgression)
{
  float f4[3];
  red_chk_sdvratios(4, 0, 1.0f, f4);
  EXPECT_FLOAT_EQ(f4[0], 0.25f);
  EXPECT_FLOAT_EQ(f4[1], 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(f4[2], 0.5f);

  for (int n = 2; n <= 40; n += (n < 8 ? 1 : 7)) {
    for (float r : {0.25f, 0.5f, 1.0f, 2.0f, 3.0f, 10.0f}) {
      SCOPED_TRACE(testing::Message() << "n " << n << " r " << r);
      std::vector<float> f(static_cast<size_t>(n - 1));
      red_chk_sdvratios(n, 0, r, f.data());
      // Cutting the rest at each fraction in turn gives the segment lengths.
      std::vector<double> seg;
      double done = 0;
      for (float x : f) {
        const double s = (1 - done) * x;
        seg.push_back(s);
        done += s;
      }
      seg.push_back(1 - done);
      for (int k = 1; k <= n; k++)
        EXPECT_NEAR(seg[static_cast<size_t>(k - 1)], graded_t(n, r, k + 1) - graded_t(n, r, k),
                    2e-5);
      EXPECT_NEAR(seg.front() / seg.back(), r, 2e-3 * r);
      EXPECT_NEAR(seg.back(), 2.0 / ((r + 1) * n), 2e-5);
    }
  }

  for (int n : {1, 0, -3}) {
    float sentinel[2] = {-7.0f, -7.0f};
    red_chk_sdvratios(n, 0, 2.0f, sentinel);
    EXPECT_EQ(sentinel[0], -7.0f);
    EXPECT_EQ(sentinel[1], -7.0f);
  }
}

TEST_F(RedSubdiv, GradedSubdivisionKeepsTheChainInvariantsOnEveryEdge)
{
  for (RedBlock block : {RedBlock::Cube, RedBlock::CubeBsplTop}) {
    SCOPED_TRACE(static_cast<int>(block));
    build(block);
    for (Edge *e : edges_of(SRG_MODEL)) {
      Egeomfunc *ops = desc_of(e)->geo_func;
      const bool straight =
          sas_edge(GET_E_GEOTYPE, a(e->a_ptr), 0, 0, 0) == reinterpret_cast<char *>(LINE_EDGE);
      for (float r : {1.0f, 2.0f}) {
        for (int n = 1; n <= 5; n++) {
          SCOPED_TRACE(testing::Message() << "n " << n << " r " << r);
          float ratio = r;
          ASSERT_EQ(red_sdv_ve(e, n, &ratio, 0), 1);
          check_all("red_sdv_ve");
          EXPECT_EQ(nseg(e), n);
          EXPECT_EQ(ratio_of(e), r);
          EXPECT_EQ(minsubdv_of(e), 0);
          const std::vector<Vertex *> inner = chain_of(e, n);
          if (n < 2 || inner.size() != static_cast<size_t>(n - 1))
            continue;
          std::vector<GeoPoint> want(static_cast<size_t>(n - 1));
          ASSERT_EQ(
              ops->subdvd_func(reinterpret_cast<Edge_attrib *>(e->a_ptr), n, 0, r, want.data()), 1);
          const GeoPoint p0 = xyz(start_of(e)), p1 = xyz(far_of(e));
          for (int i = 0; i + 1 < n; i++) {
            const GeoPoint got = xyz(inner[static_cast<size_t>(i)]);
            EXPECT_FLOAT_EQ(got.x, want[static_cast<size_t>(i)].x);
            EXPECT_FLOAT_EQ(got.y, want[static_cast<size_t>(i)].y);
            EXPECT_FLOAT_EQ(got.z, want[static_cast<size_t>(i)].z);
            if (straight) {
              const double t = graded_t(n, r, i + 2);
              EXPECT_NEAR(got.x, p0.x + t * (p1.x - p0.x), 1e-5);
              EXPECT_NEAR(got.y, p0.y + t * (p1.y - p0.y), 1e-5);
              EXPECT_NEAR(got.z, p0.z + t * (p1.z - p0.z), 1e-5);
            }
          }
        }
      }
      // One segment takes the chain back to one SDV and one MSH edge.
      float one = 1.0f;
      ASSERT_EQ(red_sdv_ve(e, 1, &one, 0), 1);
      check_all("one segment");
      EXPECT_EQ(nseg(e), 1);
      chain_of(e, 1);
    }
  }
}

TEST_F(RedSubdiv, GivenParametersCutInOrderAndRecordRatioOne)
{
  build(RedBlock::Cube);
  Edge *e = edges_of(SRG_MODEL)[3];
  const GeoPoint p0 = xyz(start_of(e)), p1 = xyz(far_of(e));
  GeoPointPar par[3] = {0.1f, 0.45f, 0.7f};
  GeoPoint pts[3];
  for (int i = 0; i < 3; i++)
    pts[i] = {p0.x + par[i] * (p1.x - p0.x), p0.y + par[i] * (p1.y - p0.y),
              p0.z + par[i] * (p1.z - p0.z)};
  Vertex *vl[3] = {nullptr, nullptr, nullptr};
  float two = 2.0f;
  ASSERT_EQ(red_sdv_ve(e, 3, &two, 1), 1);
  ASSERT_EQ(red_sdv_se_at_parcoords(e, 4, par, GeoSurfPar{0, 0}, GeoSurfPar{1, 0}, pts, vl), 1);
  check_all("red_sdv_se_at_parcoords");
  EXPECT_EQ(nseg(e), 4);
  EXPECT_EQ(ratio_of(e), 1.0f);
  EXPECT_EQ(minsubdv_of(e), 0);
  const std::vector<Vertex *> inner = chain_of(e, 4);
  ASSERT_EQ(inner.size(), 3u);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(vl[i], inner[static_cast<size_t>(i)]);
    const GeoPoint got = xyz(vl[i]);
    EXPECT_FLOAT_EQ(got.x, pts[i].x);
    EXPECT_FLOAT_EQ(got.y, pts[i].y);
    EXPECT_FLOAT_EQ(got.z, pts[i].z);
  }
}

TEST_F(RedSubdiv, AllEdgesOnceUntilResetAndRetainedFacesLeftAlone)
{
  build(RedBlock::Cube);
  const std::string before = red_hier_snapshot();
  float two = 2.0f;
  red_sdv_all(4, &two, 1);
  check_all("red_sdv_all");
  for (Edge *e : edges_of(SRG_MODEL)) {
    EXPECT_EQ(nseg(e), 4);
    EXPECT_EQ(minsubdv_of(e), 0);
    chain_of(e, 4);
  }
  const std::string once = red_hier_snapshot();
  EXPECT_NE(once, before);
  float three = 3.0f;
  red_sdv_all(6, &three, 1);
  check_all("red_sdv_all again");
  EXPECT_EQ(red_hier_snapshot(), once);

  red_sdv_reset();
  check_all("red_sdv_reset");
  for (Edge *e : edges_of(SRG_MODEL)) {
    EXPECT_EQ(nseg(e), 1);
    EXPECT_EQ(minsubdv_of(e), 1);
    chain_of(e, 1);
  }
  EXPECT_EQ(red_hier_snapshot(), before);

  // A retained GEO face keeps its four edges out of the run without rflag.
  sas_geo_face(SET_RETAIN, a(faces_[0]->a_ptr), 1, 0, 0);
  red_setmodel(GEO_MODEL);
  int n_top = 0;
  red_g_nef(faces_[0], &n_top);
  red_sdv_all(3, &two, 0);
  check_all("red_sdv_all, retained face");
  int left = 0;
  for (Edge *e : edges_of(SRG_MODEL))
    left += nseg(e) == 1;
  EXPECT_EQ(left, 4);
  red_sdv_all(3, &two, 1);
  check_all("red_sdv_all, rflag");
  for (Edge *e : edges_of(SRG_MODEL))
    EXPECT_EQ(nseg(e), 3);
}

int
refuse_subdvd(Edge_attrib *, int, int, float, GeoPoint *)
{
  return 0;
}

TEST_F(RedSubdiv, RefusalsLeaveTheModelOrOneSegment)
{
  build(RedBlock::Cube);
  Edge *e = edges_of(SRG_MODEL)[5];
  float two = 2.0f;
  ASSERT_EQ(red_sdv_ve(e, 3, &two, 0), 1);
  const std::string three = red_hier_snapshot();

  // The geometry refuses the count: nothing changes.
  Egeomdesc_attr *desc = desc_of(e);
  Egeomfunc *keep = desc->geo_func;
  Egeomfunc refusing = *keep;
  refusing.subdvd_func = refuse_subdvd;
  desc->geo_func = &refusing;
  log_.clear();
  EXPECT_EQ(red_sdv_ve(e, 5, &two, 0), 0);
  desc->geo_func = keep;
  EXPECT_TRUE(log_.has("MIN_SDVE_SUBDIVSON"));
  EXPECT_EQ(red_hier_snapshot(), three);
  check_all("refused count");

  // A volume mesh beside a face of the edge goes with the refinement it stands on: the cut is
  // made and the region is no longer meshed.
  red_setmodel(SRG_MODEL);
  Face *around[2] = {nullptr, nullptr};
  red_g_f_on_e(e, around, 2);
  Face *sdv_face = lvl_child(SRG, FACE, around[1]);
  ASSERT_NE(sdv_face, nullptr);
  red_setmodel(SDV_MODEL);
  Region *sides[2] = {nullptr, nullptr};
  red_g_rf(sdv_face, &sides[0], &sides[1]);
  Region *meshed = sides[0];
  ASSERT_NE(meshed, nullptr);
  sas_sdv_region(SET_MESH_FLAG, a(meshed->a_ptr), 0, 0, 0);
  log_.clear();
  EXPECT_EQ(red_sdv_ve(e, 2, &two, 0), 1);
  EXPECT_FALSE(log_.has("NO_AREA_DEL"));
  EXPECT_FALSE(sas_sdv_region(TST_MESH_FLAG, a(meshed->a_ptr), 0, 0, 0));
  EXPECT_EQ(nseg(e), 2);
  check_all("meshed neighbour");

  // A cut refused on the mesh level part-way: the chain goes back to one segment, recorded so.
  Edge *q = lvl_child(SDV, EDGE, lvl_child(SRG, EDGE, e));
  ASSERT_NE(q, nullptr);
  log_.clear();
  Edge *far_msh = q;
  sas_SetDSedge(far_msh, sMain);
  EXPECT_EQ(red_sdv_ve(e, 4, &two, 0), 0);
  sas_SetDSedge(far_msh, sNot);
  EXPECT_TRUE(log_.has("MIN_SDVE_SUBDIVSON"));
  check_all("refused cut");
  EXPECT_EQ(nseg(e), 1);
  EXPECT_EQ(minsubdv_of(e), 1);
  chain_of(e, 1);
}

} // namespace
