// The crack mouth traced across the faces of the unit cube: ends found or made, a direct edge on
// a shared face, the plane followed over one edge, around a corner and from a start vertex on an
// edge, the widened box, the refusals, and an edge that cannot be made ending the trace.

#include "CrkObj/crk_lib.h"
#include "CrkObj/crk_lib_surf_int.h"
#include "CrkObj/crk_sup.h"

#include "Gbl/test/gbl_chk_fixture.h"
#include "Red/red_adj.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_query_fixture.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using Box = std::array<float, 6>;

struct Trace {
  int ok = 0;
  std::vector<Edge *> edges;
  GeoPoint start{}, end{};
};

bool
near(const GeoPoint &p, const GeoPoint &q, float tol = 1e-5f)
{
  return std::fabs(p.x - q.x) < tol && std::fabs(p.y - q.y) < tol && std::fabs(p.z - q.z) < tol;
}

class CrkSurfTrace : public GblModel {
protected:
  void SetUp() override
  {
    GblModel::SetUp();
    crk_lib_surf_reset();
    build_box();
    for (int lv = GEO; lv <= MSH; lv++)
      edges_before[lv] = count(static_cast<Hchy_level>(lv), EDGE);
    clear_messages();
  }
  void TearDown() override
  {
    crk_lib_surf_reset();
    GblModel::TearDown();
  }

  // One trace with a caller's list of room entries; the kernel checks after it.
  Trace trace(GeoPoint s, GeoPoint e, GeoPoint c, Box box, float tol = 0.01f, int room = 0)
  {
    Trace t;
    t.start = s;
    t.end = e;
    int n = room;
    Edge **list = room > 0
                      ? static_cast<Edge **>(utl_calloc(static_cast<size_t>(room), sizeof(Edge *)))
                      : nullptr;
    t.ok = crk_lib_AddSurfEdge(&t.start, &t.end, &c, &tol, box.data(), &n, &list);
    t.edges.assign(list, list + n);
    if (list)
      utl_free(list);
    check("trace");
    EXPECT_EQ(red_hier_report(), "");
    return t;
  }

  // Whether the edge joins the two points.
  static bool joins(Edge *e, const GeoPoint &a, const GeoPoint &b)
  {
    red_setmodel(GEO_MODEL);
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    const GeoPoint p = red_q_xyz(v1), q = red_q_xyz(v2);
    return (near(p, a) && near(q, b)) || (near(p, b) && near(q, a));
  }
  // Whether a geometry vertex lies at the point.
  bool vertex_at(const GeoPoint &p)
  {
    Vertex *v = geo_vertex_at(p.x, p.y, p.z);
    return v && near(red_q_xyz(v), p);
  }
  int new_geo_edges()
  {
    return count(GEO, EDGE) - edges_before[GEO];
  }

  int edges_before[5] = {};
};

// Edge makers that refuse the k-th edge asked for (counting from 1), or every one.
int g_calls = 0, g_refuse_at = 0;

int
refusing_maker(Vertex *a, Vertex *b, Face *face, float *tol, Edge **edge)
{
  if (++g_calls == g_refuse_at || g_refuse_at == 0)
    return 0;
  return AddEdgeOnFace(a, b, face, tol, edge);
}

} // namespace

TEST_F(CrkSurfTrace, EndsOnOneFaceUseTheirEdgeOrGetANewOne)
{
  // Two corners of the top: the cube's edge, reported, nothing made.
  Trace t = trace({0, 0, 1}, {1, 0, 1}, {0.5f, 0.5f, 0.5f}, {0, 1, 0, 0, 0.5f, 1});
  ASSERT_EQ(t.ok, 1);
  ASSERT_EQ(t.edges.size(), 1u);
  EXPECT_EQ(t.edges[0], geo_edge_at(0.5f, 0, 1));
  EXPECT_TRUE(said("Edge exists on face between points.")) << messages();
  for (int lv = GEO; lv <= MSH; lv++)
    EXPECT_EQ(count(static_cast<Hchy_level>(lv), EDGE), edges_before[lv]) << lv;

  // Two points inside the top: a vertex made for each and one new edge between them.
  clear_messages();
  t = trace({0.25f, 0.5f, 1}, {0.75f, 0.5f, 1}, {0.5f, 0.5f, 0.5f}, {0, 1, 0.5f, 0.5f, 0.5f, 1});
  ASSERT_EQ(t.ok, 1) << messages();
  ASSERT_EQ(t.edges.size(), 1u);
  EXPECT_TRUE(joins(t.edges[0], {0.25f, 0.5f, 1}, {0.75f, 0.5f, 1}));
  EXPECT_FALSE(said("Edge exists")) << messages();
  EXPECT_EQ(new_geo_edges(), 1);

  // Between two existing vertices: the diagonal of the top, across it.
  Vertex *a = geo_vertex_at(0, 1, 1), *b = geo_vertex_at(1, 0, 1);
  GeoPoint c{0.5f, 0.5f, 0.5f};
  float tol = 0.01f;
  Box box{0, 1, 0, 1, 0.5f, 1};
  int n = 0;
  Edge **list = nullptr;
  ASSERT_EQ(crk_lib_Transition(a, b, &c, &tol, box.data(), &n, &list), 1) << messages();
  ASSERT_EQ(n, 1);
  EXPECT_TRUE(joins(list[0], {0, 1, 1}, {1, 0, 1}));
  utl_free(list);
  check("transition");
  EXPECT_EQ(red_hier_report(), "");
}

TEST_F(CrkSurfTrace, EndsOnAdjacentFacesSplitTheSharedEdge)
{
  Trace t =
      trace({0.5f, 0.5f, 1}, {1, 0.5f, 0.5f}, {0.9f, 0.5f, 0.9f}, {0.5f, 1, 0.5f, 0.5f, 0.5f, 1});
  ASSERT_EQ(t.ok, 1) << messages();
  ASSERT_EQ(t.edges.size(), 2u);
  EXPECT_TRUE(vertex_at({1, 0.5f, 1}));
  EXPECT_TRUE(joins(t.edges[0], {0.5f, 0.5f, 1}, {1, 0.5f, 1}));
  EXPECT_TRUE(joins(t.edges[1], {1, 0.5f, 1}, {1, 0.5f, 0.5f}));
  // The shared edge in two and the two edges of the mouth.
  EXPECT_EQ(new_geo_edges(), 3);
}

TEST_F(CrkSurfTrace, AroundACornerTheTraceCrossesThreeFacesAndGrowsTheList)
{
  // The plane -x/2 - y + z = 1/4 runs over the top, the side x = 1 and the front y = 0; the box
  // keeps it off the far crossing of the top at x = 0.
  Trace t = trace({0.5f, 0.5f, 1}, {0.5f, 0, 0.5f}, {0.8f, 0.2f, 0.85f},
                  {0.5f, 1, 0, 0.5f, 0.5f, 1}, 0.01f, 1);
  ASSERT_EQ(t.ok, 1) << messages();
  ASSERT_EQ(t.edges.size(), 3u);
  EXPECT_TRUE(joins(t.edges[0], {0.5f, 0.5f, 1}, {1, 0.25f, 1}));
  EXPECT_TRUE(joins(t.edges[1], {1, 0.25f, 1}, {1, 0, 0.75f}));
  EXPECT_TRUE(joins(t.edges[2], {1, 0, 0.75f}, {0.5f, 0, 0.5f}));
  EXPECT_EQ(new_geo_edges(), 5);
}

TEST_F(CrkSurfTrace, AnEndNearAnEdgeSplitsIt)
{
  // Within the tolerance of the top's front edge: the end moves onto it.
  Trace t = trace({0.5f, 0.003f, 1}, {0.5f, 0.5f, 1}, {0.5f, 0.25f, 0.5f}, {0, 1, 0, 1, 0, 1});
  ASSERT_EQ(t.ok, 1) << messages();
  EXPECT_TRUE(near(t.start, {0.5f, 0, 1})) << t.start.y;
  EXPECT_TRUE(vertex_at({0.5f, 0, 1}));
  ASSERT_EQ(t.edges.size(), 1u);
  EXPECT_TRUE(joins(t.edges[0], {0.5f, 0, 1}, {0.5f, 0.5f, 1}));
  EXPECT_EQ(new_geo_edges(), 2);
}

TEST_F(CrkSurfTrace, AStartOnAnEdgeIsTracedFromTheFaceTheProbeHits)
{
  // The start splits the top's edge on x = 1 and has two faces; the plane y = 1/2 leads over
  // the top to the far side.
  Trace t = trace({1, 0.5f, 1}, {0, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0, 1, 0.5f, 0.5f, 0.5f, 1});
  ASSERT_EQ(t.ok, 1) << messages();
  ASSERT_EQ(t.edges.size(), 2u);
  EXPECT_TRUE(joins(t.edges[0], {1, 0.5f, 1}, {0, 0.5f, 1}));
  EXPECT_TRUE(joins(t.edges[1], {0, 0.5f, 1}, {0, 0.5f, 0.5f}));
}

TEST_F(CrkSurfTrace, ACrossingOutsideTheBoxIsTakenOnlyWithinTheWidenedBox)
{
  // The crossing at x = 1 lies outside a box ending at x = 0.9; half the box's width more
  // reaches it, but not from a box ending at x = 0.6.
  struct Case {
    float xmax;
    int ok;
    size_t edges;
  };
  for (const Case &c : {Case{0.9f, 1, 2}, Case{0.6f, 0, 0}}) {
    SCOPED_TRACE(c.xmax);
    TearDown();
    SetUp();
    Trace t = trace({0.5f, 0.5f, 1}, {1, 0.5f, 0.5f}, {0.9f, 0.5f, 0.9f},
                    {0.5f, c.xmax, 0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(t.ok, c.ok) << messages();
    EXPECT_EQ(t.edges.size(), c.edges);
  }
}

TEST_F(CrkSurfTrace, RefusalsAnswerZero)
{
  float tol = 0.01f;
  Map_pnt work{};
  Vertex *v = nullptr;
  GeoPoint inside{0.5f, 0.5f, 0.5f};
  EXPECT_EQ(crk_lib_AddEndPt(&inside, &work, &tol, &v), 0);
  EXPECT_TRUE(said("Point not close to any face.")) << messages();
  EXPECT_EQ(v, nullptr);

  // A control point on the line of the ends: no cutting plane, after both ends were made.
  Trace t = trace({0.5f, 0.5f, 1}, {1, 0.5f, 0.5f}, {0.75f, 0.5f, 0.75f}, {0, 1, 0, 1, 0, 1});
  EXPECT_EQ(t.ok, 0);
  EXPECT_TRUE(t.edges.empty());
  EXPECT_TRUE(vertex_at({0.5f, 0.5f, 1}));
  EXPECT_TRUE(vertex_at({1, 0.5f, 0.5f}));

  // Both ends on one vertex.
  clear_messages();
  t = trace({0, 0, 1}, {0.001f, 0, 1}, {0.5f, 0.5f, 0.5f}, {0, 1, 0, 1, 0, 1});
  EXPECT_EQ(t.ok, 0);
  EXPECT_TRUE(t.edges.empty());
  EXPECT_TRUE(said("No valid edge on face between points.")) << messages();
}

TEST_F(CrkSurfTrace, AnEdgeThatCannotBeMadeFailsTheTrace)
{
  struct Case {
    int refuse_at; ///< 0: every edge
    size_t kept;   ///< edges in the list after the failure
  };
  // The direct edge on one face; the first edge of a trace over two faces; its closing edge.
  const GeoPoint s{0.5f, 0.5f, 1}, e{1, 0.5f, 0.5f}, c{0.9f, 0.5f, 0.9f};
  const Box box{0.5f, 1, 0.5f, 0.5f, 0.5f, 1};
  g_refuse_at = 0;
  g_calls = 0;
  crk_lib_surf_state().make_edge = refusing_maker;
  Trace t = trace({0.25f, 0.5f, 1}, {0.75f, 0.5f, 1}, c, box);
  EXPECT_EQ(t.ok, 0);
  EXPECT_TRUE(said("No valid edge on face between points.")) << messages();
  for (const Case &k : {Case{1, 0}, Case{2, 1}}) {
    SCOPED_TRACE(k.refuse_at);
    TearDown();
    SetUp();
    g_refuse_at = k.refuse_at;
    g_calls = 0;
    crk_lib_surf_state().make_edge = refusing_maker;
    t = trace(s, e, c, box);
    EXPECT_EQ(t.ok, 0);
    EXPECT_EQ(t.edges.size(), k.kept);
    EXPECT_TRUE(said("No valid edge on face between points.")) << messages();
    // The split of the shared edge stays.
    EXPECT_TRUE(vertex_at({1, 0.5f, 1}));
  }
}

TEST(CrkSurfBox, PointsWithinTheBoxWidenedByTheTolerance)
{
  float box[6] = {0, 1, 0, 2, 0, 3}, tol = 0.1f;
  struct Case {
    GeoPoint p;
    int in;
  };
  for (const Case &c :
       {Case{{0.5f, 1, 1.5f}, 1}, Case{{-0.09f, 2.09f, 3.09f}, 1}, Case{{-0.11f, 1, 1}, 0},
        Case{{0.5f, 2.11f, 1}, 0}, Case{{0.5f, 1, 3.11f}, 0}}) {
    GeoPoint p = c.p;
    EXPECT_EQ(crk_lib_PtWithinPlane(&p, nullptr, box, &tol), c.in)
        << p.x << " " << p.y << " " << p.z;
  }
}
