// Crack faces from loops of wire edges inside the unit cube: loops that are patches already, a
// loop cut off at a corner, an L-shaped loop split from its re-entrant corner, loops in two
// regions, and the refusals; the segment tests that the cutting relies on.

#include "CrkObj/crk_lib.h"
#include "CrkObj/crk_lib_faces_int.h"
#include "CrkObj/crk_sup.h"
#include "CrkObj/crk_sup_int.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_geoadd.h"
#include "Gbl/test/gbl_chk_fixture.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_defs.h"
#include "Utl/test/echo_capture.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using crksup::xyz;

struct P2 {
  float x, y;
};

class CrkLibFaces : public GblModel {
protected:
  static constexpr float z = 0.5f;
  float tol = 1e-3f;

  void TearDown() override
  {
    crk_lib_EndLoopSearch();
    GblModel::TearDown();
  }
  static Map_pnt point(GeoPoint p)
  {
    Map_pnt m{};
    m.f_type = GEO;
    m.x = p.x;
    m.y = p.y;
    m.z = p.z;
    m.c_tol = 1e-3f;
    return m;
  }
  Edge *wire(GeoPoint a, GeoPoint b)
  {
    Map_pnt pts[2] = {point(a), point(b)};
    CreateEdgeDsc d{RegData{nullptr, GEO}, 2, pts};
    Edge *e = nullptr;
    EXPECT_EQ(GblCreateNewEdge(&d, &tol, &e), 1) << messages();
    return e;
  }
  // The closed polygon of wire edges at height h, edge i from corner i to corner i + 1.
  std::vector<Edge *> polygon(const std::vector<P2> &c, float h = z)
  {
    std::vector<Edge *> out;
    for (size_t i = 0; i < c.size(); i++) {
      const P2 a = c[i], b = c[(i + 1) % c.size()];
      out.push_back(wire({a.x, a.y, h}, {b.x, b.y, h}));
    }
    return out;
  }
  static Region *region_of(Edge *e)
  {
    return e && e->eeu_ptr && e->eeu_ptr->upptr == SHELL ? e->eeu_ptr->up.eus_ptr->sr_ptr : nullptr;
  }
  // The corners of a face's boundary in order, walked through its edges.
  static std::vector<GeoPoint> outline(Face *f)
  {
    std::vector<Edge *> es = crksup::edges_of(f);
    std::vector<GeoPoint> pts;
    if (es.empty())
      return pts;
    Vertex *start = nullptr, *at = nullptr;
    crksup::ends(es[0], &start, &at);
    pts.push_back(xyz(start));
    std::vector<bool> used(es.size(), false);
    used[0] = true;
    for (size_t k = 1; k < es.size(); k++) {
      pts.push_back(xyz(at));
      for (size_t j = 0; j < es.size(); j++)
        if (!used[j] && crksup::has_end(es[j], at)) {
          used[j] = true;
          at = crksup::other_end(es[j], at);
          break;
        }
    }
    return pts;
  }
  static double area(const std::vector<GeoPoint> &p)
  {
    GeoPoint s{0, 0, 0};
    for (size_t i = 0; i < p.size(); i++)
      s = crksup::add(s, crksup::cross(p[i], p[(i + 1) % p.size()]));
    return 0.5 * crksup::norm(s);
  }
  // Corners of the outline: vertices where it turns by more than 10 degrees.
  static int sides(const std::vector<GeoPoint> &p)
  {
    int n = 0;
    for (size_t i = 0; i < p.size(); i++) {
      const GeoPoint &a = p[(i + p.size() - 1) % p.size()], &b = p[i], &c = p[(i + 1) % p.size()];
      if (GeoAngPtAboutPt(&b, &a, &c) <= 2.9670596f)
        n++;
    }
    return n;
  }
  struct Made {
    int ok = 0;
    std::vector<Face *> faces;
    std::vector<Edge *> added;
  };
  Made faces_from(std::vector<Edge *> edges, Region *reg)
  {
    Made m;
    int nf = 1, na = 1;
    Face **f = static_cast<Face **>(utl_calloc(1, sizeof(Face *)));
    Edge **a = static_cast<Edge **>(utl_calloc(1, sizeof(Edge *)));
    m.ok = crk_lib_FaceFromEdges(&tol, static_cast<int>(edges.size()), edges.data(), reg, &nf, &f,
                                 &na, &a);
    m.faces.assign(f, f + nf);
    m.added.assign(a, a + na);
    utl_free(f);
    utl_free(a);
    return m;
  }
};

// A half disc of a diameter and k chords: its only corners are the two ends of the diameter.
std::vector<P2>
half_disc(int k)
{
  std::vector<P2> c = {{0.2f, 0.5f}, {0.8f, 0.5f}};
  for (int i = 1; i < k; i++) {
    const double a = M_PI * i / k;
    c.push_back(
        {static_cast<float>(0.5 + 0.3 * std::cos(a)), static_cast<float>(0.5 + 0.3 * std::sin(a))});
  }
  return c;
}

TEST_F(CrkLibFaces, LoopsBecomeThreeAndFourSidedFacesCoveringTheirArea)
{
  struct Case {
    const char *name;
    std::vector<std::vector<P2>> loops;
    int faces, added;
    double area;
  };
  const Case cases[] = {
      {"triangle", {{{0.2f, 0.2f}, {0.8f, 0.2f}, {0.2f, 0.8f}}}, 1, 0, 0.18},
      {"square", {{{0.2f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.8f}, {0.2f, 0.8f}}}, 1, 0, 0.36},
      // The chord of every sharp corner runs through the vertex on the long side: one face.
      {"four edges, three corners",
       {{{0.2f, 0.2f}, {0.8f, 0.2f}, {0.5f, 0.5f}, {0.2f, 0.8f}}},
       1,
       0,
       0.18},
      {"two triangles",
       {{{0.2f, 0.2f}, {0.45f, 0.2f}, {0.2f, 0.45f}},
        {{0.55f, 0.55f}, {0.8f, 0.55f}, {0.55f, 0.8f}}},
       2,
       0,
       0.0625},
      // Split from the re-entrant corner across to the opposite side.
      {"L of six edges",
       {{{0.2f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.8f}, {0.2f, 0.8f}}},
       2,
       1,
       0.27},
      // A straight vertex on a leg: the right-angled corner is cut off by a chord.
      {"four edges, three corners, cut",
       {{{0.2f, 0.2f}, {0.5f, 0.2f}, {0.8f, 0.2f}, {0.2f, 0.8f}}},
       2,
       0,
       0.18},
      // Five corners: split from a corner across to the opposite side.
      {"pentagon",
       {{{0.2f, 0.2f}, {0.8f, 0.2f}, {0.9f, 0.5f}, {0.5f, 0.85f}, {0.1f, 0.5f}}},
       2,
       1,
       0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    build_box();
    std::vector<Edge *> edges;
    double want = c.area;
    for (const auto &l : c.loops) {
      std::vector<Edge *> e = polygon(l);
      edges.insert(edges.end(), e.begin(), e.end());
      if (want == 0) {
        std::vector<GeoPoint> p;
        for (P2 q : l)
          p.push_back({q.x, q.y, z});
        want = area(p);
      }
    }
    Region *reg = region_of(edges[0]);
    ASSERT_NE(reg, nullptr);
    testecho::Capture cap;
    const Made m = faces_from(edges, reg);
    ASSERT_EQ(m.ok, 1) << cap.text() << messages();
    EXPECT_EQ(static_cast<int>(m.faces.size()), c.faces);
    EXPECT_EQ(static_cast<int>(m.added.size()), c.added);
    double total = 0;
    for (Face *f : m.faces) {
      const std::vector<GeoPoint> p = outline(f);
      const int n = sides(p);
      EXPECT_TRUE(n == 3 || n == 4) << n;
      total += area(p);
    }
    EXPECT_NEAR(total, want, 1e-5);
    check("faces");
    EXPECT_EQ(red_hier_report(), "");
  }
}

TEST_F(CrkLibFaces, LoopsThatCannotBeCutOrClosedAreRefused)
{
  struct Case {
    const char *name;
    std::vector<P2> loop;
    int keep; ///< edges handed in, from the first
    const char *told;
  };
  const Case cases[] = {
      {"two edges",
       {{0.2f, 0.2f}, {0.8f, 0.2f}, {0.2f, 0.8f}},
       2,
       "crk_lib_FaceFromEdges: Error adding face; 2 edges\n"},
      {"three edges that do not close",
       {{0.2f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.8f}, {0.2f, 0.8f}},
       3,
       "crk_lib_CreateFace:  Edges do not form a face.\n"},
      // Three corners, and the chords of all of them pass through the vertices on the long side.
      {"five edges, three corners",
       {{0.2f, 0.2f}, {0.8f, 0.2f}, {0.6f, 0.4f}, {0.4f, 0.6f}, {0.2f, 0.8f}},
       5,
       ""},
      // Seen from either end of the diameter, no chord of the arc lies across: nothing to split.
      {"half disc", half_disc(20), 20, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    build_box();
    std::vector<Edge *> edges = polygon(c.loop);
    edges.resize(static_cast<size_t>(c.keep));
    const int faces_before = count(GEO, FACE);
    testecho::Capture cap;
    const Made m = faces_from(edges, region_of(edges[0]));
    EXPECT_EQ(m.ok, 0);
    EXPECT_TRUE(m.faces.empty());
    EXPECT_NE(cap.text().find(c.told), std::string::npos) << cap.text();
    EXPECT_EQ(count(GEO, FACE), faces_before);
    check("refused");
  }
}

// One triangle in each of two boxes: one region at a time answers 0 for the triangle of the other
// region (the face it could not make would be a hole in the crack), both regions give both.
TEST_F(CrkLibFaces, AFaceThatCannotBeMadeFailsTheRegionAndEachRegionMakesItsOwn)
{
  build_three_boxes();
  std::vector<Edge *> edges = polygon({{0.2f, 0.2f}, {0.8f, 0.2f}, {0.2f, 0.8f}});
  std::vector<Edge *> second = polygon({{2.2f, 0.2f}, {2.8f, 0.2f}, {2.8f, 0.8f}});
  edges.insert(edges.end(), second.begin(), second.end());
  Region *first_box = region_of(edges[0]), *second_box = region_of(edges[3]);
  ASSERT_TRUE(first_box && second_box && first_box != second_box);
  {
    testecho::Capture cap;
    const Made m = faces_from(edges, first_box);
    EXPECT_EQ(m.ok, 0);
    EXPECT_EQ(m.faces.size(), 1u);
    EXPECT_NE(cap.text().find("crk_lib_CreateFace:  Edges not in same region.\n"),
              std::string::npos)
        << cap.text();
    check("one region");
  }
  // The second triangle alone, in its region.
  Region *regs[2] = {first_box, second_box};
  int nf = 1;
  Face **f = static_cast<Face **>(utl_calloc(1, sizeof(Face *)));
  EXPECT_EQ(crk_lib_FaceFromEdgesInReg(&tol, 3, second.data(), 2, regs, &nf, &f), 0)
      << "the first region has no edges";
  EXPECT_EQ(nf, 1);
  std::vector<Face *> made(f, f + nf);
  utl_free(f);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NEAR(area(outline(made[0])), 0.18, 1e-5);
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(made[0], &r1, &r2);
  EXPECT_EQ(r1, second_box);
  check("both regions");
}

TEST_F(CrkLibFaces, RegionByRegionEveryLoopBecomesAFace)
{
  build_three_boxes();
  std::vector<Edge *> edges = polygon({{0.2f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.8f}, {0.2f, 0.8f}});
  const std::vector<Edge *> other = polygon({{2.2f, 0.2f}, {2.8f, 0.2f}, {2.2f, 0.8f}});
  edges.insert(edges.end(), other.begin(), other.end());
  Region *regs[2] = {region_of(edges[0]), region_of(edges[4])};
  int nf = 1;
  Face **f = static_cast<Face **>(utl_calloc(1, sizeof(Face *)));
  testecho::Capture cap;
  ASSERT_EQ(crk_lib_FaceFromEdgesInReg(&tol, 7, edges.data(), 2, regs, &nf, &f), 1) << cap.text();
  std::vector<Face *> made(f, f + nf);
  utl_free(f);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_NEAR(area(outline(made[0])), 0.36, 1e-5);
  EXPECT_NEAR(area(outline(made[1])), 0.18, 1e-5);
  check("faces");
}

// The foot of the corner's perpendicular must lie inside its edge, away from its ends, on a
// straight edge and on a B-spline edge through evenly spaced points of the same line.
TEST_F(CrkLibFaces, AClosestPointNearTheEndsOfItsEdgeIsRefused)
{
  struct Case {
    float t;
    int found;
  };
  const Case cases[] = {{0.02f, 0}, {0.03f, 1}, {0.5f, 1}, {0.97f, 1}, {0.98f, 0}};
  for (bool spline : {false, true})
    for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << c.t << (spline ? " spline" : " line"));
      reset();
      build_box();
      // Corner 0 sees only edge 2, which runs from (0.25, 0.3) to (0.75, 0.3).
      const float x = 0.25f + 0.5f * c.t;
      const std::vector<P2> corners = {
          {x, 0.8f}, {0.1f, 0.55f}, {0.25f, 0.3f}, {0.75f, 0.3f}, {0.9f, 0.55f}};
      std::vector<Edge *> edges;
      for (size_t i = 0; i < corners.size(); i++) {
        const P2 a = corners[i], b = corners[(i + 1) % corners.size()];
        if (i != 2 || !spline) {
          edges.push_back(wire({a.x, a.y, z}, {b.x, b.y, z}));
          continue;
        }
        std::vector<Map_pnt> pts;
        for (int k = 0; k <= 4; k++)
          pts.push_back(point({a.x + (b.x - a.x) * k / 4, 0.3f, z}));
        CreateEdgeDsc d{RegData{nullptr, GEO}, 5, pts.data()};
        Edge *e = nullptr;
        ASSERT_EQ(GblCreateNewEdge(&d, &tol, &e), 1) << messages();
        ASSERT_EQ(
            reinterpret_cast<intptr_t>(sas_edge(GET_E_GEOTYPE, crksup::arg(e->a_ptr), 0, 0, 0)),
            BSPL_EDGE);
        edges.push_back(e);
      }
      LoopOfEdges loop;
      loop.edges = edges;
      loop.n_edges = 5;
      for (P2 q : corners)
        loop.vts.push_back(geo_vertex_at(q.x, q.y, z));
      loop.vts.push_back(loop.vts[0]);
      loop.n_vts = 6;
      EdgPnt ept{};
      EXPECT_EQ(crk_lib_ClosestLoopEdge(&loop, nullptr, 0, loop.vts[0], 0, region_of(edges[0]),
                                        &tol, &ept),
                c.found);
      if (c.found) {
        EXPECT_EQ(ept.edge, edges[2]);
        EXPECT_NEAR(ept.x, x, 1e-4);
        EXPECT_NEAR(ept.y, 0.3f, 1e-4);
      } else {
        EXPECT_EQ(ept.edge, nullptr);
      }
    }
}

TEST_F(CrkLibFaces, SegmentsInTheRegionAndAcrossEdges)
{
  build_box();
  std::vector<Edge *> sq = polygon({{0.2f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.8f}, {0.2f, 0.8f}});
  Region *reg = region_of(sq[0]);
  Made m = faces_from(sq, reg);
  ASSERT_EQ(m.ok, 1);
  struct Case {
    const char *name;
    GeoPoint a, b;
    int want;
  };
  const Case in_reg[] = {
      {"inside", {0.1f, 0.1f, 0.1f}, {0.9f, 0.9f, 0.3f}, 1},
      {"leaves before the middle", {0.5f, 0.5f, 0.2f}, {0.5f, 0.5f, -1.8f}, 2},
      {"leaves after the middle", {0.5f, 0.5f, 0.1f}, {0.5f, 0.5f, 1.5f}, 2},
      // The region's inclusion test already refuses points that close to a single face.
      {"through the new face", {0.5f, 0.5f, 0.3f}, {0.5f, 0.5f, 0.7f}, 2},
  };
  for (const Case &c : in_reg) {
    SCOPED_TRACE(c.name);
    GeoPoint a = c.a, b = c.b;
    EXPECT_EQ(crk_lib_LineInReg(&a, &b, reg, &tol), c.want);
  }
  const Case across[] = {
      {"crosses a side", {0.5f, 0.5f, z}, {0.5f, 0.1f, z}, 0},
      {"inside", {0.3f, 0.3f, z}, {0.7f, 0.6f, z}, 1},
      {"ends on a corner", {0.5f, 0.5f, z}, {0.2f, 0.2f, z}, 1},
      {"passes above", {0.5f, 0.5f, 0.6f}, {0.5f, 0.1f, 0.6f}, 1},
  };
  for (const Case &c : across) {
    SCOPED_TRACE(c.name);
    GeoPoint a = c.a, b = c.b;
    EXPECT_EQ(crk_lib_CrossEdges(&a, &b, 4, sq.data(), &tol), c.want);
  }
}

// The search steps on a square: the stack bounds, and the skip lists that keep a turn from
// being taken twice from the same edge.
TEST_F(CrkLibFaces, TheLoopSearchClosesASquareAndRunsOutOfPaths)
{
  build_box();
  std::vector<Edge *> sq = polygon({{0.2f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.8f}, {0.2f, 0.8f}});
  float total = 0;
  ASSERT_EQ(crk_lib_StartLoopSearch(4, sq.data(), &total), 1);
  EXPECT_NEAR(total, 2.4f, 1e-5);
  CrkLibLoopSearch &s = crk_lib_loop_search();
  Edge *e = nullptr;
  Vertex *v = nullptr;
  const LoopEdge &first = s.l_edges[0];
  ASSERT_EQ(crk_lib_PushOnStack(first.edge, first.v1, first.length), 1);
  EXPECT_EQ(crk_lib_PopOffStack(&e, &v), 0) << "one entry";
  ASSERT_EQ(crk_lib_IsLoop(first.v0, 2 * total), 1);
  EXPECT_EQ(s.top_of_stack, 4);
  EXPECT_EQ(crk_lib_PushOnStack(first.edge, first.v1, 0), 0) << "full";
  LoopOfEdges loop;
  loop.vts.push_back(first.v0);
  crk_lib_UnloadStack(&loop);
  EXPECT_EQ(loop.n_edges, 4);
  ASSERT_EQ(loop.n_vts, 5);
  EXPECT_EQ(loop.vts[4], loop.vts[0]);
  for (int i = 0; i < 4; i++)
    EXPECT_TRUE(
        crksup::has_end(loop.edges[static_cast<size_t>(i)], loop.vts[static_cast<size_t>(i)]) &&
        crksup::has_end(loop.edges[static_cast<size_t>(i)], loop.vts[static_cast<size_t>(i + 1)]));
  // The square has no other way round.
  EXPECT_EQ(crk_lib_BackToLastFork(), 0);
  // A path longer than allowed is cut at once.
  s.top_of_stack = 0;
  ASSERT_EQ(crk_lib_PushOnStack(first.edge, first.v1, first.length), 1);
  EXPECT_EQ(crk_lib_IsLoop(first.v0, 1.0f), 0);
  crk_lib_EndLoopSearch();
}

} // namespace

// A ladder of cells between two rails, as between an old and a new crack front: where a rung
// meets a rail the two rail edges leave at the same angle, and the loops still close around
// one cell each.
TEST_F(CrkLibFaces, ALadderOfCellsGivesOneFacePerCell)
{
  build_box();
  const int k = 12;
  std::vector<Edge *> edges;
  auto x = [&](int i) { return 0.1f + 0.8f * static_cast<float>(i) / k; };
  for (int i = 0; i < k; i++)
    for (float y : {0.3f, 0.7f})
      edges.push_back(wire({x(i), y, z}, {x(i + 1), y, z}));
  for (int i = 0; i <= k; i++)
    edges.push_back(wire({x(i), 0.3f, z}, {x(i), 0.7f, z}));
  const Made m = faces_from(edges, region_of(edges[0]));
  ASSERT_EQ(m.ok, 1) << messages();
  ASSERT_EQ(m.faces.size(), static_cast<size_t>(k));
  double total = 0;
  for (Face *f : m.faces) {
    const std::vector<GeoPoint> o = outline(f);
    EXPECT_EQ(sides(o), 4);
    total += area(o);
  }
  EXPECT_NEAR(total, 0.8 * 0.4, 1e-5);
  EXPECT_TRUE(m.added.empty());
  check("ladder");
}
