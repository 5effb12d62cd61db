// Squeezes of split wire edges and of a closed ring of split pieces: where the walk starts when
// an end vertex has three edges, that a ring ends its walk, and the geometry a lower-level wire
// piece takes from the edge above.

#include "Red/red_split.h"

#include "Red/red_adj.h"
#include "Red/red_geom_int.h"
#include "Red/red_hedit_int.h"
#include "Red/red_nmanif.h"
#include "Red/test/red_edge_edit_util.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_shell_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace red_edge_test;

Map_pnt
wire_point(float x, float y)
{
  Map_pnt m{};
  m.x = x;
  m.y = y;
  m.z = 0.5f;
  m.c_tol = 1e-4f;
  return m;
}

Vertex *
vertex_at(M_sub_type lv, float x, float y)
{
  for (Vertex *v : red_hier_vertices(lv)) {
    const GeoPoint p = xyz(v);
    if (std::fabs(p.x - x) + std::fabs(p.y - y) + std::fabs(p.z - 0.5f) < 1e-5f)
      return v;
  }
  return nullptr;
}

Edge *
edge_between(M_sub_type lv, Vertex *p, Vertex *q)
{
  for (Edge *e : edges_of(lv)) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    if ((a == p && b == q) || (a == q && b == p))
      return e;
  }
  return nullptr;
}

class RedSplitWire : public RedEdit {
protected:
  // The wire of level top (GEO or SDM) from (0.2, 0.5) to (0.8, 0.5) inside the cube, split on
  // that level at x 0.4 and 0.6, with a third wire edge from the second split vertex.
  void split_wire(int top)
  {
    reset();
    ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
    const M_sub_type L = static_cast<M_sub_type>(top + 1);
    Region *r = red_hier_regions(L)[1];
    Map_pnt ends[2] = {wire_point(0.2f, 0.5f), wire_point(0.8f, 0.5f)};
    int none[2] = {0, 0};
    Vertex *v0 = nullptr, *v1 = nullptr;
    Edge *e = nullptr;
    auto add = top == GEO ? red_a_nm_ge : red_a_nm_de;
    ASSERT_EQ(add(static_cast<Hchy_level>(top), r, none, 2, ends, &v0, &v1, &e), 1);
    for (float x : {0.4f, 0.6f}) {
      red_setmodel(L);
      Edge *piece = edge_between(L, vertex_at(L, x - 0.2f, 0.5f), vertex_at(L, 0.8f, 0.5f));
      ASSERT_NE(piece, nullptr);
      Vertex *a = nullptr, *b = nullptr;
      red_g_ve(piece, &a, &b);
      EdgPnt ep{piece, static_cast<Hchy_level>(top),          x, 0.5f,
                0.5f,  (x - xyz(a).x) / (xyz(b).x - xyz(a).x)};
      if (top == GEO) {
        Edge *ne = nullptr;
        Vertex *nv = nullptr;
        ASSERT_EQ(red_spt_ge(&ep, &ne, &nv), 1);
      } else {
        ASSERT_EQ(red_spt_de(&ep), 1);
      }
    }
    Map_pnt side[2] = {wire_point(0.6f, 0.5f), wire_point(0.6f, 0.8f)};
    int first[2] = {1, 0};
    Vertex *s2 = vertex_at(L, 0.6f, 0.5f), *q = nullptr;
    Edge *third = nullptr;
    ASSERT_EQ(add(static_cast<Hchy_level>(top), r, first, 2, side, &s2, &q, &third), 1);
    check_all("split wire");
    s1_ = vertex_at(L, 0.4f, 0.5f);
    middle_ = edge_between(L, s1_, s2);
    ASSERT_NE(middle_, nullptr);
    // Both ends split vertices, the first with two edges, the second with three.
    red_setmodel(L);
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(middle_, &a, &b);
    ASSERT_EQ(a, s1_);
    ASSERT_EQ(rh_edge_count(a), 2);
    ASSERT_EQ(rh_edge_count(b), 3);
  }
  Vertex *s1_ = nullptr;
  Edge *middle_ = nullptr;
};

TEST_F(RedSplitWire, WalkFromTheFirstVertexOnlyOnTheGeometryLevel)
{
  split_wire(GEO);
  Edge *k = middle_;
  ASSERT_EQ(red_sqz_ge(&k), 1);
  check_all("squeezed");
  // The run from (0.2) through the two-edge split vertex is one edge again on every level;
  // the joint with three edges stays.
  for (int lv = GEO_MODEL; lv <= SRG_MODEL; lv++) {
    const M_sub_type L = static_cast<M_sub_type>(lv);
    EXPECT_EQ(vertex_at(L, 0.4f, 0.5f), nullptr) << lv;
    EXPECT_NE(vertex_at(L, 0.6f, 0.5f), nullptr) << lv;
    EXPECT_NE(edge_between(L, vertex_at(L, 0.2f, 0.5f), vertex_at(L, 0.6f, 0.5f)), nullptr) << lv;
  }
  Vertex *a = nullptr, *b = nullptr;
  red_setmodel(GEO_MODEL);
  red_g_ve(k, &a, &b);
  EXPECT_TRUE(a == vertex_at(GEO_MODEL, 0.2f, 0.5f) || b == vertex_at(GEO_MODEL, 0.2f, 0.5f));

  split_wire(SDM);
  const std::string before = red_hier_snapshot();
  EXPECT_EQ(red_sqz_de(middle_), 1);
  EXPECT_EQ(red_hier_snapshot(), before);
}

// A piece of a split SDM wire squeezed back takes the geometry of the GEO edge it stands for.
TEST_F(RedSplitWire, LowerWireSqueezedBackCopiesTheEdgeAbove)
{
  reset();
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
  Region *r = red_hier_regions(GEO_MODEL)[1];
  Map_pnt pts[3] = {wire_point(0.2f, 0.5f), wire_point(0.5f, 0.7f), wire_point(0.8f, 0.5f)};
  int none[2] = {0, 0};
  Vertex *v0 = nullptr, *v1 = nullptr;
  Edge *e = nullptr;
  ASSERT_EQ(red_a_nm_ge(GEO, r, none, 3, pts, &v0, &v1, &e), 1);
  auto *sdm = reinterpret_cast<Edge *>(red_lvl_child(GEO, EDGE, red_hier_ptr(e)));
  ASSERT_NE(sdm, nullptr);
  red_setmodel(SDM_MODEL);
  EdgPnt ep{sdm, SDM, 0.5f, 0.7f, 0.5f, 0.5f};
  ASSERT_EQ(red_spt_de(&ep), 1);
  check_all("split below");
  ASSERT_EQ(red_sqz_de(sdm), 1);
  check_all("squeezed below");
  sdm = reinterpret_cast<Edge *>(red_lvl_child(GEO, EDGE, red_hier_ptr(e)));
  ASSERT_NE(sdm, nullptr);
  EXPECT_EQ(edges_of(SDM_MODEL).size(), edges_of(GEO_MODEL).size());
  EXPECT_EQ(desc_of(sdm), desc_of(e));
}

// Distance of p from a polyline, and the index of the polyline's segment nearest to it.
float
polyline_distance(const std::vector<GeoPoint> &line, const GeoPoint &p, size_t *segment)
{
  float best = 1e30f;
  for (size_t i = 0; i + 1 < line.size(); i++) {
    const GeoPoint &a0 = line[i], &a1 = line[i + 1];
    const float dx = a1.x - a0.x, dy = a1.y - a0.y, dz = a1.z - a0.z;
    const float len2 = dx * dx + dy * dy + dz * dz;
    float t = len2 > 0.0f ? ((p.x - a0.x) * dx + (p.y - a0.y) * dy + (p.z - a0.z) * dz) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = a0.x + t * dx - p.x, ey = a0.y + t * dy - p.y, ez = a0.z + t * dz - p.z;
    const float d = std::sqrt(ex * ex + ey * ey + ez * ez);
    if (d < best) {
      best = d;
      *segment = i;
    }
  }
  return best;
}

void
expect_point_near(const GeoPoint &p, const GeoPoint &q, float tol, int at)
{
  EXPECT_NEAR(p.x, q.x, tol) << "at " << at;
  EXPECT_NEAR(p.y, q.y, tol) << "at " << at;
  EXPECT_NEAR(p.z, q.z, tol) << "at " << at;
}

// A B-spline wire along an arch, split at 0.4 of its parameter range and joined back through
// either piece: the joined curve runs from the wire's first end along the original curve to its
// second end, and both joins give the same curve.
TEST_F(RedSplitWire, SplitSplineJoinedThroughEitherPieceFollowsTheCurve)
{
  constexpr int kArch = 17;
  constexpr int kDense = 4000;
  constexpr int kChecks = 20;
  std::vector<GeoPoint> reference;
  for (bool through_first : {true, false}) {
    SCOPED_TRACE(through_first ? "through the first piece" : "through the second piece");
    reset();
    ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
    Region *r = red_hier_regions(GEO_MODEL)[1];
    Map_pnt arch[kArch];
    for (int i = 0; i < kArch; i++) {
      const float s = static_cast<float>(i) / (kArch - 1);
      arch[i] = wire_point(0.2f + 0.6f * s, 0.4f + 0.3f * std::sin(static_cast<float>(M_PI) * s));
    }
    int none[2] = {0, 0};
    Vertex *v0 = nullptr, *v1 = nullptr;
    Edge *e = nullptr;
    ASSERT_EQ(red_a_nm_ge(GEO, r, none, kArch, arch, &v0, &v1, &e), 1);
    red_setmodel(GEO_MODEL);
    Spl_crv *crv = red_geom_edge_curve(reinterpret_cast<Edge_attrib *>(e->a_ptr));
    ASSERT_NE(crv, nullptr);
    std::vector<GeoPoint> original(kDense + 1);
    for (int i = 0; i <= kDense; i++)
      ASSERT_EQ(red_geom_crv_eval_frac(crv, static_cast<float>(i) / kDense, &original[i]), 1);
    Vertex *start = vertex_at(GEO_MODEL, 0.2f, 0.4f);
    ASSERT_NE(start, nullptr);

    const GeoPoint cut = original[kDense * 2 / 5];
    EdgPnt ep{e, GEO, cut.x, cut.y, cut.z, 0.4f};
    Edge *ne = nullptr;
    Vertex *nv = nullptr;
    ASSERT_EQ(red_spt_ge(&ep, &ne, &nv), 1);
    check_all("spline split");
    Edge *first = edge_between(GEO_MODEL, start, nv);
    ASSERT_NE(first, nullptr);
    Edge *k = through_first ? first : (first == e ? ne : e);

    ASSERT_EQ(red_sqz_ge(&k), 1);
    check_all("spline joined");
    red_setmodel(GEO_MODEL);
    EXPECT_EQ(vertex_at(GEO_MODEL, cut.x, cut.y), nullptr);
    Spl_crv *joined = red_geom_edge_curve(reinterpret_cast<Edge_attrib *>(k->a_ptr));
    ASSERT_NE(joined, nullptr);
    std::vector<GeoPoint> got(kChecks + 1);
    size_t prev_segment = 0;
    for (int i = 0; i <= kChecks; i++) {
      ASSERT_EQ(red_geom_crv_eval_frac(joined, static_cast<float>(i) / kChecks, &got[i]), 1);
      size_t segment = 0;
      EXPECT_LT(polyline_distance(original, got[i], &segment), 1e-5f) << "at " << i;
      // Along the original curve, never back.
      EXPECT_GE(segment, prev_segment) << "at " << i;
      prev_segment = segment;
    }
    expect_point_near(got.front(), original.front(), 1e-5f, 0);
    expect_point_near(got.back(), original.back(), 1e-5f, kChecks);
    if (reference.empty()) {
      reference = got;
    } else {
      for (int i = 0; i <= kChecks; i++)
        expect_point_near(got[i], reference[i], 1e-5f, i);
    }
  }
}

// A sheet whose four corners are split vertices of two edges each: the walk comes back round
// to the given edge and ends.
TEST_F(RedSplitWire, ClosedRingOfSplitPiecesEndsItsWalk)
{
  reset();
  std::vector<Face *> faces;
  ASSERT_EQ(red_shell_plate_build(1, &faces, nullptr), 1);
  red_setmodel(GEO_MODEL);
  const std::vector<Edge *> ring = edges_of(GEO_MODEL);
  ASSERT_EQ(ring.size(), 4u);
  for (Vertex *v : red_hier_vertices(GEO_MODEL)) {
    const std::vector<Edge *> at = rh_edges_at(v);
    ASSERT_EQ(at.size(), 2u);
    sas_geo_vertex(SET_SPLIT_GV, a(v->a_ptr), a(at[0]), a(at[1]), 0);
  }
  check_all("ring");
  Edge *k = ring[0];
  ASSERT_EQ(red_sqz_ge(&k), 1);
  check_all("ring squeezed");
  // The back walk stops when the loop has nothing before the kept edge but itself: one closed
  // edge on every level.
  for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++)
    EXPECT_EQ(edges_of(static_cast<M_sub_type>(lv)).size(), 1u) << lv;
  EXPECT_EQ(edges_of(GEO_MODEL)[0], k);
}

} // namespace
