/*
 * Drives the display operations for curves, faces, crack tips and triads one at a time into an
 * open segment, then reads the vector and polygon records back and checks their coordinates and
 * colours. The scene fixture supplies the window, the context and the segment, and fresh() empties
 * that segment between cases so that each count belongs to one draw. The curve test calls its
 * operation directly, so it opens the vector buffer itself and closes it before reading the
 * records. The hole test also renders the segment and samples pixels.
 */
#include <gtest/gtest.h>

#include "Gsw/test/gsw_test_host.h"

#include "Gas/gas_crk.h"
#include "Gsw/gsw_DspFunc.h"
#include "Gsw/gsw_Primtvs.h"
#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Red/test/red_build.h"
#include "Red/test/red_crack_fixture.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Spl/spl_defs.h"

#include <cmath>
#include <vector>

using namespace gswt;

namespace {

class GswDspFunc : public SegmentScene {
protected:
  // Joins the vertices of the vector records in record order, so a check need not know how the
  // buffer was split into records. The list is a copy and outlives the next fresh().
  std::vector<TdgVertex> vertices()
  {
    std::vector<TdgVertex> v;
    for (TdgXStructVect *r : vectors_of(seg))
      v.insert(v.end(), r->coords, r->coords + r->num_vert);
    return v;
  }
};

// The modulo closes the polygon from its last point to its first, and the root makes the result
// independent of winding. For (0,0,0), (1,0,0), (0,1,0) the sums are nx = ny = 0 and nz = 1, which
// gives 0.5.
float
poly_area(const TdgXStructPoly *p)
{
  // Newell's area of a planar polygon.
  float nx = 0, ny = 0, nz = 0;
  for (int i = 0; i < p->num_vert; i++) {
    const TdgVertex &a = p->coords[i], &b = p->coords[(i + 1) % p->num_vert];
    nx += (a.y - b.y) * (a.z + b.z);
    ny += (a.z - b.z) * (a.x + b.x);
    nz += (a.x - b.x) * (a.y + b.y);
  }
  return 0.5f * std::sqrt(nx * nx + ny * ny + nz * nz);
}

// The expected number of pairs follows from the parameter range divided by the step: 3 / 0.5 = 6
// and 3 / 1 = 3, while 3 / 1.7 = 1.76 is drawn as 2. A step longer than the range still leaves one
// pair, the straight line between the vertices.
TEST_F(GswDspFunc, SplineEdgesArePolylinesBetweenTheirVertices)
{
  RedFixture fx = red_build_square(GEO_MODEL, check);
  Edge *e = fx.e[0];
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  const GeoPoint pa = xyz_of(a), pb = xyz_of(b);
  // Six control points on a line; the curve runs over u 0..3.
  float knots[8] = {0, 0, 0, 1, 2, 3, 3, 3};
  GeoPoint net[6];
  for (int i = 0; i < 6; i++)
    net[i] = {float(i), 0, 0};
  struct Case {
    float step;
    size_t pairs;
  } cases[] = {{0.5f, 6}, {1.0f, 3}, {10.0f, 1}, {1.7f, 2}};
  for (const Case &c : cases) {
    Spl_crv crv = {FREE_END_NET, 5, knots, net, c.step};
    Egeomdesc_attr desc = {BSPL_EDGE, &bsplineedge_func, reinterpret_cast<char *>(&crv)};
    // The record is copied so that its geometry can point at the local curve without touching the
    // model. The rest of the copy still refers to the edge, which is how the operation finds the
    // end vertices compared below.
    Edge_attrib rec = *reinterpret_cast<Edge_attrib *>(e->a_ptr);
    rec.geo_ptr = &desc;
    fresh();
    gsw_open_vecbuff(ctx);
    gsw_dsp_splcrv(&rec);
    gsw_close_vecbuff();
    const std::vector<TdgVertex> v = vertices();
    // A fatal check, because front() and back() below need a list that is not empty.
    ASSERT_EQ(v.size(), 2 * c.pairs) << c.step;
    // Stored vertex positions at the ends, curve points inside, joined pair to pair.
    EXPECT_EQ(v.front().x, pa.x);
    EXPECT_EQ(v.front().y, pa.y);
    EXPECT_EQ(v.back().x, pb.x);
    EXPECT_EQ(v.back().y, pb.y);
    // Odd entries end a pair and the next entry starts the following one, so the two must
    // coincide. With a single pair the loop does not run.
    for (size_t i = 1; i + 1 < v.size(); i += 2) {
      EXPECT_EQ(v[i].x, v[i + 1].x);
      EXPECT_NEAR(v[i].y, 0.0f, 1e-5);
    }
    // Inner point i is the curve at u = 3 i / np.
    for (size_t i = 1; i < c.pairs; i++) {
      float u = 3.0f * float(i) / float(c.pairs), val[3];
      Spl_bdy_cond bc = FREE_END_NET;
      int n = 5;
      ASSERT_EQ(spl_evl_crv(&bc, &u, knots, reinterpret_cast<float(*)[3]>(net), &n, val), 1);
      // Point i is the end of the i-th pair, hence index 2i - 1: at step 0.5, i = 1 compares v[1]
      // with the curve at u = 0.5.
      EXPECT_NEAR(v[2 * i - 1].x, val[0], 1e-5) << c.step << " " << i;
    }
  }
}

TEST_F(GswDspFunc, BezierTrianglesTileThePatch)
{
  // A flat patch: control point (i, j) at (i/3, j/3), so P(u, v) = (u, v, 0).
  GeoPoint ten[10];
  // Start of each row i in the control point list; the rows hold 4, 3, 2 and 1 points, so (1, 2)
  // is entry 4 + 2 = 6.
  const int base[4] = {0, 4, 7, 9};
  for (int i = 0; i <= 3; i++)
    for (int j = 0; j <= 3 - i; j++)
      ten[base[i] + j] = {float(i) / 3, float(j) / 3, 0};
  // Counts are k squared with k taken from 3 / step: 3 / 0.25 = 12 gives 144 and 3 / 0.5 = 6 gives
  // 36. For step 2 the quotient 1.5 is cut to 1.
  struct Case {
    float step;
    size_t triangles;
  } cases[] = {{0.25f, 144}, {2.0f, 1}, {1.0f / 3, 81}, {0.5f, 36}};
  for (const Case &c : cases) {
    Spl_tri tri = {ten, c.step};
    Fgeomdesc_attr desc = {};
    desc.geo_type = BZIE_FACE;
    desc.data = reinterpret_cast<char *>(&tri);
    fresh();
    gsw_dsp_spltri(&desc);
    const auto polys = polygons_of(seg);
    ASSERT_EQ(polys.size(), c.triangles) << c.step;
    const int k = int(std::lround(std::sqrt(double(c.triangles))));
    float total = 0;
    for (const TdgXStructPoly *p : polys) {
      ASSERT_EQ(p->num_vert, 3);
      // The patch has area 0.5, so k * k equal triangles have 0.5 / k² each. Together with the
      // total below this rules out gaps that overlaps elsewhere would hide.
      EXPECT_NEAR(poly_area(p), 0.5f / float(k * k), 1e-4) << c.step;
      total += poly_area(p);
      for (int i = 0; i < 3; i++) // every corner a grid point (r/k, s/k)
        EXPECT_NEAR(p->coords[i].x * k, std::round(p->coords[i].x * k), 1e-3);
    }
    EXPECT_NEAR(total, 0.5f, 1e-3) << c.step;
  }
}

// Draws through the operation stored in the face's own record, so the link from geometry type to
// function is tested too. Each of the two blocks must have exactly one curved face; a count of 0
// would mean that nothing had been checked.
TEST_F(GswDspFunc, SplineAndBezierFacesOfABlockLieOnTheirSurfaces)
{
  for (RedBlock block : {RedBlock::CubeBsplTop, RedBlock::WedgeBezierEnd}) {
    fresh_model();
    build_block(int(block));
    int drawn = 0;
    for (Face *f : faces) {
      auto *rec = reinterpret_cast<Face_attrib *>(f->a_ptr);
      if (rec->geo_type != BSPL_FACE && rec->geo_type != BZIE_FACE)
        continue;
      fresh();
      rec->dsp_func(rec);
      const auto polys = polygons_of(seg);
      ASSERT_FALSE(polys.empty());
      for (const TdgXStructPoly *p : polys)
        for (int i = 0; i < p->num_vert; i++) {
          const TdgVertex &q = p->coords[i];
          if (rec->geo_type == BSPL_FACE)
            EXPECT_NEAR(q.z, 1.0f, 1e-4); // the flat top
          else
            EXPECT_NEAR(q.x, 1.0f, 1e-4); // the end at x = 1
        }
      drawn++;
    }
    EXPECT_EQ(drawn, 1);
  }
}

TEST_F(GswDspFunc, PlanarFaceIsOnePolygonOfOuterLoopThenHole)
{
  HoleFace h = make_hole_face(check);
  RedFixture &fx = h.fx;
  Face *outer = h.face;
  gsw_dsp_planarface(reinterpret_cast<Face_attrib *>(outer->a_ptr));
  const auto polys = polygons_of(seg);
  ASSERT_EQ(polys.size(), 1u);
  const TdgXStructPoly *p = polys[0];
  // Outer loop, back to its first point, the hole, back to its first point and to the outer
  // loop's first point: the bridges run both ways, so the hole stays empty.
  ASSERT_EQ(p->num_vert, 11);
  // Finds which of the four vertices starting at `from` has exactly these coordinates, or -1. The
  // drawing may begin a loop at any corner, so the test looks the first one up and checks the
  // order relative to it.
  auto index_of = [&](const TdgVertex &q, int from) {
    for (int i = from; i < from + 4; i++) {
      const GeoPoint g = xyz_of(fx.v[i]);
      if (g.x == q.x && g.y == q.y && g.z == q.z)
        return i;
    }
    return -1;
  };
  const bool forward =
      outer->ffu_ptr->orientation != OPPOSITE && outer->ffu_ptr->orientation != INSIDE;
  for (int loop = 0; loop < 2; loop++) {
    // Points 0 to 4 are the outer loop on vertices 0 to 3, points 5 to 9 the hole on vertices 4 to
    // 7, and point 10 is the return.
    const int off = loop == 0 ? 0 : 5, from = loop == 0 ? 0 : 4;
    const int first = index_of(p->coords[off], from);
    ASSERT_GE(first, 0);
    for (int i = 1; i < 4; i++) {
      // A reversed face walks the ring backwards. Starting from vertex 5 in the hole, i = 1 gives
      // 4 + (1 + 1) % 4 = 6 forwards and 4 + (1 + 3) % 4 = 4 backwards.
      const int step = forward ? i : 4 - i;
      EXPECT_EQ(index_of(p->coords[off + i], from), from + (first - from + step) % 4) << loop;
    }
    EXPECT_EQ(index_of(p->coords[off + 4], from), first);
  }
  EXPECT_EQ(p->coords[10].x, p->coords[0].x);
  EXPECT_EQ(p->coords[10].y, p->coords[0].y);

  // On screen: the face around the hole, the background inside it.
  TdgCloseSegment(ctx);
  TdgOnSegment(ctx, seg);
  look_from({1, 1, 4}, {1, 1, 0});
  const xth::Capture s = shot();
  int x, y;
  // The hole spans 0.5 to 1.5 on both axes, so (1, 1) lies inside it, while x = 0.25 and x = 1.75
  // lie in the rim on either side.
  pixel_of({1, 1, 0}, &x, &y);
  EXPECT_EQ(s.at(x, y), 0x000000u);
  pixel_of({0.25f, 1, 0}, &x, &y);
  EXPECT_NE(s.at(x, y), 0x000000u);
  pixel_of({1.75f, 1.2f, 0}, &x, &y);
  EXPECT_NE(s.at(x, y), 0x000000u);
  xth::screenshot(s, "gsw_face_with_hole");
}

TEST_F(GswDspFunc, CrackTipFrameOnlyForShellCracks)
{
  RedCrackPair cp = red_build_crack_pair(GEO_MODEL, true, check);
  const sgCoordSys frame = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int type_of : {0, 1, 4}) {
    gas_InitCRK();
    OdcObject crk = make_crack(type_of, frame, 0.5f);
    // The frame is found through the edges at the vertex, so the crack is attached to the main
    // edges before the vertex is drawn.
    for (Edge *e : cp.main_e)
      sas_SetCrkGeoEdge(e, crk);
    fresh();
    gsw_dsp_CrackTipSys(cp.main_v[0]);
    const auto lines = vectors_of(seg);
    if (type_of != 0) {
      EXPECT_TRUE(lines.empty()) << type_of;
      continue;
    }
    ASSERT_EQ(lines.size(), 3u);
    const GeoPoint o = xyz_of(cp.main_v[0]);
    const TdgColor colours[3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
    for (int i = 0; i < 3; i++) {
      ASSERT_EQ(lines[i]->num_vert, 2);
      EXPECT_EQ(lines[i]->coords[0].x, o.x);
      // Line i must run along axis i of the identity frame, so only component i is compared: 0.8 x
      // 0.5 = 0.4.
      const float d[3] = {lines[i]->coords[1].x - o.x, lines[i]->coords[1].y - o.y,
                          lines[i]->coords[1].z - o.z};
      EXPECT_NEAR(d[i], 0.4f, 1e-6) << i; // 0.8 x the metric along n1, n2, n3
      EXPECT_EQ(lines[i]->color_tdg.r, colours[i].r);
      EXPECT_EQ(lines[i]->color_tdg.g, colours[i].g);
      EXPECT_EQ(lines[i]->color_tdg.b, colours[i].b);
    }
  }
  // A vertex of no crack draws nothing either.
  RedFixture plain = red_build_square(GEO_MODEL, check);
  fresh();
  gsw_dsp_CrackTipSys(plain.v[0]);
  EXPECT_TRUE(vectors_of(seg).empty());
}

// Lines of no length are still recorded; they are not dropped and cause no failure.
TEST_F(GswDspFunc, TriadOfEqualPointsIsThreeZeroLines)
{
  const GeoPoint pts[4] = {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}};
  gsw_DisplayTriad(pts);
  ASSERT_EQ(vectors_of(seg).size(), 3u);
  for (TdgXStructVect *v : vectors_of(seg)) {
    EXPECT_EQ(v->coords[0].x, v->coords[1].x);
    EXPECT_EQ(v->coords[0].z, v->coords[1].z);
  }
}

} // namespace
