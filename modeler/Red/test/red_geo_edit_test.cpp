// The modeler's add and delete operators on geometry-level entities: vertices on faces and in
// regions, edges in faces, wire edges, an interface face across a cube with its removal, the
// vertex, edge and face deletes with their refusals, a seeded sequence of adds and deletes, and
// one of makes, splits and squeezes on a cube.

#include "Red/red_addgeo.h"
#include "Red/red_adj.h"
#include "Red/red_adj_int.h"
#include "Red/red_chk.h"
#include "Red/red_delgeo.h"
#include "Red/red_facefunc.h"
#include "Red/red_genops_geo.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Red/red_split_geo.h"
#include "Red/red_sup.h"
#include "Red/test/red_check.h"
#include "Red/test/red_geo_fixture.h"
#include "Red/test/red_plane_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_init.h"
#include "Spl/spl_defs.h"
#include "Uik/uik_global.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

class RedGeoEdit : public RedPlaneTest {};

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

Fgeomdesc_attr *
fdesc(Face *f)
{
  return reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, a(f->a_ptr), 0, 0, 0));
}
Egeomdesc_attr *
edesc(Edge *e)
{
  return reinterpret_cast<Egeomdesc_attr *>(sas_edge(GET_E_GEOMDESC, a(e->a_ptr), 0, 0, 0));
}

Map_pnt
on_face(Face *f, float x, float y, float z, float tol = 1e-4f)
{
  Map_pnt m{};
  m.face = f;
  m.f_type = GEO;
  m.c_tol = tol;
  m.x = x;
  m.y = y;
  m.z = z;
  Fgeomdesc_attr *d = fdesc(f);
  float ratio[2] = {1, 1};
  d->maptol_func(d, ratio);
  m.mu_tol = ratio[0] * tol;
  m.mv_tol = ratio[1] * tol;
  d->proxmty_func(d, &m);
  return m;
}

Map_pnt
at(float x, float y, float z)
{
  Map_pnt m{};
  m.f_type = GEO;
  m.c_tol = 1e-4f;
  m.x = x;
  m.y = y;
  m.z = z;
  return m;
}

Vertex *
vertex_at(float x, float y, float z)
{
  for (Vertex *v : geo_vertices()) {
    const GeoPoint p = geo_xyz(v);
    if (std::fabs(p.x - x) < 1e-5f && std::fabs(p.y - y) < 1e-5f && std::fabs(p.z - z) < 1e-5f)
      return v;
  }
  return nullptr;
}

Edge *
edge_between(Vertex *v0, Vertex *v1)
{
  Edge *e = nullptr;
  int found = 0;
  Face *f = nullptr;
  red_chk_ev(v0, v1, &e, &found, &f);
  return found ? e : nullptr;
}

// The n - 1 interior points of an edge divided into n equal parts, from its first vertex.
std::vector<GeoPoint>
division(Edge *e, int n)
{
  std::vector<GeoPoint> p(static_cast<std::size_t>(n - 1));
  Egeomdesc_attr *d = edesc(e);
  EXPECT_EQ(d->subdvd_func(reinterpret_cast<Edge_attrib *>(e->a_ptr), n, 0, 1.0f, p.data()), 1);
  return p;
}

Geo_type
etype(Edge *e)
{
  return static_cast<Geo_type>(
      reinterpret_cast<intptr_t>(sas_edge(GET_E_GEOTYPE, a(e->a_ptr), 0, 0, 0)));
}

// What a refused operation must leave alone: entity counts, every vertex's position, every
// edge's kind and division, every face's descriptor.
struct Snapshot {
  std::vector<GeoPoint> verts;
  std::vector<Geo_type> kinds;
  std::vector<std::vector<GeoPoint>> divisions;
  std::vector<Fgeomdesc_attr *> descs;
  std::vector<Edge *> edges;
  int regions = 0;

  static Snapshot take()
  {
    Snapshot s;
    for (Vertex *v : geo_vertices())
      s.verts.push_back(geo_xyz(v));
    for (Edge *e : geo_edges()) {
      s.edges.push_back(e);
      s.kinds.push_back(etype(e));
      s.divisions.push_back(division(e, 4));
    }
    for (Face *f : geo_faces())
      s.descs.push_back(fdesc(f));
    s.regions = geo_count_regions();
    return s;
  }
  void expect_same() const
  {
    const Snapshot now = take();
    ASSERT_EQ(now.verts.size(), verts.size());
    ASSERT_EQ(now.edges, edges);
    EXPECT_EQ(now.kinds, kinds);
    EXPECT_EQ(now.descs, descs);
    EXPECT_EQ(now.regions, regions);
    for (std::size_t i = 0; i < verts.size(); i++)
      EXPECT_TRUE(now.verts[i].x == verts[i].x && now.verts[i].y == verts[i].y &&
                  now.verts[i].z == verts[i].z);
    for (std::size_t i = 0; i < divisions.size(); i++)
      for (std::size_t k = 0; k < divisions[i].size(); k++) {
        EXPECT_EQ(now.divisions[i][k].x, divisions[i][k].x) << "edge " << i;
        EXPECT_EQ(now.divisions[i][k].y, divisions[i][k].y) << "edge " << i;
        EXPECT_EQ(now.divisions[i][k].z, divisions[i][k].z) << "edge " << i;
      }
  }
};

Edge *
wire(std::vector<Map_pnt> pts)
{
  int found[2] = {0, 0};
  Vertex *v0 = vertex_at(pts.front().x, pts.front().y, pts.front().z);
  Vertex *v1 = vertex_at(pts.back().x, pts.back().y, pts.back().z);
  found[0] = v0 != nullptr;
  found[1] = v1 != nullptr;
  Edge *e = nullptr;
  if (red_i_emptydb())
    red_a_mr();
  EXPECT_EQ(red_a_nm_ge(GEO, geo_regions()[0], found, static_cast<int>(pts.size()), pts.data(), &v0,
                        &v1, &e),
            1);
  return e;
}

std::vector<std::string> g_messages;
void
keep_message(MsgCode, const char *text)
{
  g_messages.emplace_back(text);
}

TEST_F(RedGeoEdit, VerticesOnFacesAndInRegions)
{
  const std::vector<GeoFace> box = geo_box(0, 1, 0, 1, 0, 1);
  Face *f0 = nullptr;
  ASSERT_EQ(geo_add(box[0], &f0, nullptr, 0), 1);
  Map_pnt p = at(0.25f, 0.5f, 0.01f);
  p.c_tol = 1e-3f;
  Vertex *v = nullptr;
  ASSERT_EQ(red_a_gv(FACE, GEO, &p, &v, reinterpret_cast<char *>(f0)), 1);
  red_plane_check("vertex on a face");
  // With the face's parameters of the point projected onto it.
  const Map_pnt q = on_face(f0, 0.25f, 0.5f, 0);
  GeoSurfPar uv{0, 0};
  sas_vertexuse(GET_UV, a(v->vvu_ptr->a_ptr), a(&uv), 0, 0);
  EXPECT_NEAR(uv.u, q.u, 1e-6f);
  EXPECT_NEAR(uv.v, q.v, 1e-6f);
  EXPECT_NE(reinterpret_cast<Vertex_attrib *>(v->a_ptr)->data, nullptr);
  // In a region; anything else is refused.
  Map_pnt r = at(3, 3, 3);
  ASSERT_EQ(red_a_gv(REGION, GEO, &r, &v, reinterpret_cast<char *>(geo_regions()[0])), 1);
  EXPECT_EQ(geo_count_vertices(), 6);
  const std::string out = red_plane_stdout(
      [&] { EXPECT_EQ(red_a_gv(EDGE, GEO, &r, &v, reinterpret_cast<char *>(f0)), 0); });
  EXPECT_EQ(out, "Can only add vertices to faces or regions.\n");
  // The lone vertices go; a vertex with edges does not.
  const std::string refused = red_plane_stdout([&] { EXPECT_EQ(red_d_gv(vertex_at(0, 0, 0)), 0); });
  EXPECT_EQ(refused, "Vertex has edge uses. Kill edges first.\n");
  EXPECT_EQ(red_d_gv(v), 1);
  EXPECT_EQ(red_d_gv(vertex_at(0.25f, 0.5f, 0.01f)), 1);
  EXPECT_EQ(geo_count_vertices(), 4);
  red_plane_check("vertex deletes");
}

TEST_F(RedGeoEdit, EdgeInAFaceRefusalsAndTheSplitOfABoundaryEdge)
{
  const std::vector<GeoFace> box = geo_box(0, 1, 0, 1, 0, 1);
  Face *f0 = nullptr, *f1 = nullptr;
  ASSERT_EQ(geo_add(box[0], &f0, nullptr, 0), 1);
  ASSERT_EQ(geo_add(box[1], &f1, nullptr, 0), 1);
  Edge *e = nullptr;
  Map_pnt other[2] = {on_face(f0, 0.2f, 0.2f, 0), on_face(f1, 0.5f, 0, 0.5f)};
  EXPECT_EQ(red_a_ge(other, &e), 0);
  Map_pnt same[2] = {on_face(f0, 0.2f, 0.2f, 0), on_face(f0, 0.2f, 0.2f, 0)};
  EXPECT_EQ(red_a_ge(same, &e), 0);
  EXPECT_EQ(geo_count_edges(), 7);
  // From the middle of the shared edge to the corner (0,1,0): the shared edge is split first.
  Map_pnt q[2] = {on_face(f0, 0.5f, 0, 0), on_face(f0, 0, 1, 0)};
  ASSERT_EQ(red_a_ge(q, &e), 1);
  red_plane_check("edge from a boundary point");
  EXPECT_EQ(geo_count_edges(), 9);
  EXPECT_EQ(geo_count_faces(), 3);
  Vertex *mid = vertex_at(0.5f, 0, 0);
  ASSERT_NE(mid, nullptr);
  EXPECT_NE(sas_geo_vertex(TST_SPLIT_GV, a(mid->a_ptr), 0, 0, 0), nullptr);
  // The new edge runs from the first point; the face split off shares the bottom's plane.
  EXPECT_EQ(red_eu_tail(e->eeu_ptr), mid);
  Face *fa = nullptr, *fb = nullptr;
  ASSERT_EQ(red_i_manife(e, &fa, &fb), 1);
  EXPECT_EQ(fdesc(fa), fdesc(fb));
  // Deleting the split vertex is refused while it splits an edge; deleting the new edge merges
  // the bottom again and squeezes the split vertex out.
  const std::string out = red_plane_stdout([&] { EXPECT_EQ(red_d_gv(mid), 0); });
  EXPECT_EQ(out, "Vertex created by splitting edge. Delete from EDGE.\n");
  ASSERT_EQ(red_d_ge(e), 1);
  red_plane_check("edge delete");
  EXPECT_EQ(geo_count_edges(), 7);
  EXPECT_EQ(geo_count_faces(), 2);
  EXPECT_EQ(geo_count_vertices(), 6);
}

TEST_F(RedGeoEdit, WireEdgesFromOneTwoAndFivePoints)
{
  red_a_mr();
  int found[2] = {0, 0};
  Vertex *v0 = nullptr, *v1 = nullptr;
  Edge *e = nullptr;
  Map_pnt one[1] = {at(0, 0, 0)};
  const std::string out = red_plane_stdout(
      [&] { EXPECT_EQ(red_a_nm_ge(GEO, geo_regions()[0], found, 1, one, &v0, &v1, &e), 0); });
  EXPECT_EQ(out, "Insufficient points defined to create edge.\n");
  Edge *line = wire({at(0, 0, 0), at(1, 0, 0)});
  EXPECT_EQ(etype(line), LINE_EDGE);
  Edge *spline =
      wire({at(2, 0, 0), at(2.5f, 0.5f, 0), at(3, 0.7f, 0), at(3.5f, 0.5f, 0), at(4, 0, 0)});
  EXPECT_EQ(etype(spline), BSPL_EDGE);
  red_plane_check("wire edges");
  // The curve runs from the edge's first vertex through the points.
  Vertex *a0 = nullptr, *a1 = nullptr;
  red_g_ve(spline, &a0, &a1);
  const GeoPoint first = geo_xyz(a0);
  const std::vector<GeoPoint> d = division(spline, 2);
  EXPECT_NEAR(d[0].y, 0.7f, 2e-2f);
  EXPECT_TRUE(first.x == 2.0f || first.x == 4.0f);
  const std::vector<GeoPoint> q = division(spline, 8);
  EXPECT_LT(std::fabs(q.front().x - first.x), std::fabs(q.back().x - first.x));
}

TEST_F(RedGeoEdit, VertexBetweenTwoEdgesBecomesOneCurve)
{
  // One and three edges: refused, nothing changes.
  wire({at(0, 0, 0), at(1, 0, 0)});
  wire({at(1, 0, 0), at(2, 0, 0)});
  {
    const Snapshot s = Snapshot::take();
    const std::string out = red_plane_stdout([&] { EXPECT_EQ(red_d_gve(vertex_at(0, 0, 0)), 0); });
    EXPECT_EQ(out, "red_d_gve:  Cannot delete vertex (# of edges != 2).\n");
    s.expect_same();
  }
  // Two straight edges pointing the same way: a 5-point curve far, interior, joint, interior,
  // far.
  ASSERT_EQ(red_d_gve(vertex_at(1, 0, 0)), 1);
  red_plane_check("vertex between two edges");
  ASSERT_EQ(geo_count_edges(), 1);
  Edge *e = geo_edges()[0];
  EXPECT_EQ(etype(e), BSPL_EDGE);
  Vertex *a0 = nullptr, *a1 = nullptr;
  red_g_ve(e, &a0, &a1);
  const std::vector<GeoPoint> d = division(e, 4);
  const float x0 = geo_xyz(a0).x;
  for (int k = 0; k < 3; k++) {
    EXPECT_NEAR(d[static_cast<std::size_t>(k)].x, x0 + (2 - 2 * x0) * (k + 1) / 4.0f, 1e-4f);
    EXPECT_NEAR(d[static_cast<std::size_t>(k)].y, 0.0f, 1e-5f);
  }
  // Three edges at a vertex.
  wire({at(2, 0, 0), at(3, 0, 0)});
  wire({at(2, 0, 0), at(2, 1, 0)});
  {
    const Snapshot s = Snapshot::take();
    const std::string out = red_plane_stdout([&] { EXPECT_EQ(red_d_gve(vertex_at(2, 0, 0)), 0); });
    EXPECT_EQ(out, "red_d_gve:  Cannot delete vertex (# of edges != 2).\n");
    s.expect_same();
  }
}

TEST_F(RedGeoEdit, SplitCubeEdgeMergesBackIntoOneCurve)
{
  ASSERT_TRUE(geo_build(geo_box(0, 1, 0, 1, 0, 1), nullptr));
  Edge *e = edge_between(vertex_at(0, 0, 0), vertex_at(1, 0, 0));
  EdgPnt p{e, GEO, 0.5f, 0, 0, 0.5f};
  Edge *ne = nullptr;
  ASSERT_EQ(red_spt_ge(&p, &ne), 1);
  EXPECT_EQ(geo_count_edges(), 13);
  ASSERT_EQ(red_d_gve(vertex_at(0.5f, 0, 0)), 1);
  red_plane_check("merge on the cube");
  EXPECT_EQ(geo_count_edges(), 12);
  EXPECT_EQ(geo_count_vertices(), 8);
  Edge *m = edge_between(vertex_at(0, 0, 0), vertex_at(1, 0, 0));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(etype(m), BSPL_EDGE);
  const std::vector<GeoPoint> d = division(m, 2);
  EXPECT_NEAR(d[0].x, 0.5f, 1e-4f);
  EXPECT_NEAR(d[0].y, 0.0f, 1e-5f);
}

// Distance of p from a polyline, and the index of the polyline's segment nearest to it.
float
polyline_distance(const std::vector<GeoPoint> &line, const GeoPoint &p, std::size_t *segment)
{
  float best = 1e30f;
  for (std::size_t i = 0; i + 1 < line.size(); i++) {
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

// A B-spline wire along an arch, split at 0.4 of its parameter range and joined back through
// either piece: the joined curve runs from its first vertex along the original curve to its
// second, never back across the cut. Near the cut the pieces stray from the original by up to
// about 7e-4 (0.25 % of the arch's height), and the joined curve, sampled from them, with them:
// this configuration's wire keeps one span per given point (16 here), so each piece is a new
// free-end spline through only 7 or 11 samples, and its free end at the cut, where the
// original bends, has no curvature. A wire resampled to three times as many spans strays
// about 1e-5.
TEST_F(RedGeoEdit, SplitSplineWireJoinsBackAlongTheCurve)
{
  constexpr int kArch = 17;
  constexpr int kDense = 4000;
  constexpr int kChecks = 20;
  for (bool through_first : {true, false}) {
    SCOPED_TRACE(through_first ? "through the first piece" : "through the second piece");
    sas_init();
    std::vector<Map_pnt> arch;
    for (int i = 0; i < kArch; i++) {
      const float s = static_cast<float>(i) / (kArch - 1);
      arch.push_back(at(0.6f * s, 0.3f * std::sin(static_cast<float>(M_PI) * s), 0));
    }
    Edge *e = wire(arch);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(etype(e), BSPL_EDGE);
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    std::vector<GeoPoint> original = division(e, kDense);
    original.insert(original.begin(), geo_xyz(v0));
    original.push_back(geo_xyz(v1));

    const GeoPoint cut = division(e, 5)[1];
    EdgPnt p{e, GEO, cut.x, cut.y, cut.z, 0.4f};
    Edge *ne = nullptr;
    ASSERT_EQ(red_spt_ge(&p, &ne), 1);
    red_plane_check("spline wire split");
    ASSERT_EQ(geo_count_edges(), 2);
    Vertex *s = vertex_at(cut.x, cut.y, cut.z);
    ASSERT_NE(s, nullptr);
    Edge *first = edge_between(v0, s), *second = edge_between(s, v1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    ASSERT_EQ(red_sqz_ge(through_first ? first : second), 1);
    red_plane_check("spline wire joined");
    ASSERT_EQ(geo_count_edges(), 1);
    Edge *k = geo_edges()[0];
    ASSERT_EQ(etype(k), BSPL_EDGE);
    Vertex *k0 = nullptr, *k1 = nullptr;
    red_g_ve(k, &k0, &k1);
    ASSERT_TRUE((k0 == v0 && k1 == v1) || (k0 == v1 && k1 == v0));
    if (k0 == v1)
      std::reverse(original.begin(), original.end());
    std::size_t prev_segment = 0;
    for (const GeoPoint &q : division(k, kChecks)) {
      std::size_t segment = 0;
      EXPECT_LT(polyline_distance(original, q, &segment), 1e-3f) << q.x << " " << q.y;
      EXPECT_GE(segment, prev_segment) << q.x << " " << q.y;
      prev_segment = segment;
    }
  }
}

// A straight wire from (0,0,0) to (3,0,0), split at x = 1 and x = 2 unless told otherwise,
// reversed through a collection naming some of its pieces: the pieces join back into one edge
// that runs from (3,0,0) to (0,0,0), reversed once whichever piece the squeeze keeps.
TEST_F(RedGeoEdit, EdgeReversalJoinsTheSplitPiecesAndTurnsTheirEdgeOnce)
{
  struct Case {
    const char *what;
    bool split;
    std::vector<int> picked; // pieces from (0,0,0): 0, 1, 2
  };
  const std::vector<Case> cases = {
      {"unsplit edge", false, {0}},     {"first piece", true, {0}},
      {"middle piece", true, {1}},      {"last piece", true, {2}},
      {"every piece", true, {0, 1, 2}}, {"one piece twice", true, {2, 2}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    sas_init();
    Edge *e = wire({at(0, 0, 0), at(3, 0, 0)});
    ASSERT_NE(e, nullptr);
    Vertex *a0 = vertex_at(0, 0, 0), *a3 = vertex_at(3, 0, 0);
    Vertex *f0 = nullptr, *f1 = nullptr;
    red_g_ve(e, &f0, &f1);
    ASSERT_EQ(f0, a0);
    std::vector<Edge *> pieces{e};
    if (c.split) {
      EdgPnt p1{e, GEO, 1, 0, 0, 1.0f / 3};
      Edge *ne = nullptr;
      ASSERT_EQ(red_spt_ge(&p1, &ne), 1);
      Edge *rest = edge_between(vertex_at(1, 0, 0), a3);
      ASSERT_NE(rest, nullptr);
      EdgPnt p2{rest, GEO, 2, 0, 0, 0.5f};
      ASSERT_EQ(red_spt_ge(&p2, &ne), 1);
      red_plane_check("wire split twice");
      pieces = {edge_between(a0, vertex_at(1, 0, 0)),
                edge_between(vertex_at(1, 0, 0), vertex_at(2, 0, 0)),
                edge_between(vertex_at(2, 0, 0), a3)};
      for (Edge *k : pieces) {
        ASSERT_NE(k, nullptr);
        Vertex *k0 = nullptr, *k1 = nullptr;
        red_g_ve(k, &k0, &k1);
        ASSERT_LT(geo_xyz(k0).x, geo_xyz(k1).x) << "pieces run the original way";
      }
    }
    std::vector<EdgeData> picked;
    for (int i : c.picked)
      picked.push_back(EdgeData{pieces[static_cast<std::size_t>(i)], GEO});
    gblEdgeCollection col{static_cast<int>(picked.size()), picked.data()};
    ASSERT_EQ(red_rev_edge(&col), 1);
    red_plane_check("reversed");
    ASSERT_EQ(geo_count_edges(), 1);
    EXPECT_EQ(geo_count_vertices(), 2);
    Edge *k = geo_edges()[0];
    Vertex *k0 = nullptr, *k1 = nullptr;
    red_g_ve(k, &k0, &k1);
    EXPECT_EQ(k0, a3);
    EXPECT_EQ(k1, a0);
    // The joined edge still lies on the original line, its division points at x 1 and 2.
    std::vector<GeoPoint> d = division(k, 3);
    std::sort(d.begin(), d.end(), [](const GeoPoint &p, const GeoPoint &q) { return p.x < q.x; });
    EXPECT_NEAR(d[0].x, 1.0f, 1e-4f);
    EXPECT_NEAR(d[1].x, 2.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(d[0].y) + std::fabs(d[1].y) + std::fabs(d[0].z) + std::fabs(d[1].z), 0.0f,
                1e-5f);
  }
}

// A square face whose four corners are split vertices of its two edges each: the squeeze walks
// round the loop back to where it started, stops there and leaves one closed edge.
TEST_F(RedGeoEdit, ClosedRingOfSplitPiecesSqueezesIntoOneEdge)
{
  Face *f = nullptr;
  std::vector<Edge *> edges;
  ASSERT_EQ(geo_add(geo_box(0, 1, 0, 1, 0, 1)[0], &f, &edges, 0), 1);
  for (Vertex *v : geo_vertices()) {
    Edge *at_v[2] = {nullptr, nullptr};
    red_g_evlist(v, at_v, 2);
    sas_geo_vertex(SET_SPLIT_GV, a(v->a_ptr), a(at_v[0]), a(at_v[1]), 0);
  }
  red_plane_check("ring");
  ASSERT_EQ(red_sqz_ge(edges[0]), 1);
  red_plane_check("ring squeezed");
  ASSERT_EQ(geo_count_edges(), 1);
  EXPECT_EQ(geo_count_vertices(), 1);
  EXPECT_EQ(geo_count_faces(), 1);
  Edge *k = geo_edges()[0];
  Vertex *k0 = nullptr, *k1 = nullptr;
  red_g_ve(k, &k0, &k1);
  EXPECT_EQ(k0, k1) << "the edge closes on its one vertex";
}

TEST_F(RedGeoEdit, OpposedEdgesMergeFromTheSurvivorsFirstVertex)
{
  // (1,0,0) -> (0,0,0) and (1,0,0) -> (2,0,0): one is reversed before the merge.
  wire({at(1, 0, 0), at(0, 0, 0)});
  wire({at(1, 0, 0), at(2, 0, 0)});
  ASSERT_EQ(red_d_gve(vertex_at(1, 0, 0)), 1);
  red_plane_check("opposed edges");
  ASSERT_EQ(geo_count_edges(), 1);
  Edge *e = geo_edges()[0];
  Vertex *a0 = nullptr, *a1 = nullptr;
  red_g_ve(e, &a0, &a1);
  const GeoPoint p0 = geo_xyz(a0), p1 = geo_xyz(a1);
  EXPECT_EQ(std::fabs(p1.x - p0.x), 2.0f);
  const std::vector<GeoPoint> d = division(e, 4);
  EXPECT_NEAR(d[0].x, p0.x + (p1.x - p0.x) / 4, 1e-4f);
  EXPECT_NEAR(d[1].x, 1.0f, 1e-4f);
}

TEST_F(RedGeoEdit, RefusedVertexDeleteLeavesTheCurvesAlone)
{
  // Two B-spline edges between the same two vertices: merging them at one would close the curve
  // on itself. The refusal comes before either edge is made straight or reversed.
  wire({at(0, 0, 0), at(0.5f, 0.4f, 0), at(1, 0.5f, 0), at(1.5f, 0.4f, 0), at(2, 0, 0)});
  wire({at(2, 0, 0), at(1.5f, -0.4f, 0), at(1, -0.5f, 0), at(0.5f, -0.4f, 0), at(0, 0, 0)});
  const Snapshot s = Snapshot::take();
  const std::string out = red_plane_stdout([&] { EXPECT_EQ(red_d_gve(vertex_at(2, 0, 0)), 0); });
  EXPECT_EQ(out, "Could not delete vertex; red_sqz_ge failed\n");
  s.expect_same();
  red_plane_check("refused vertex delete");
}

TEST_F(RedGeoEdit, EdgeAndFaceDeletesRefuseWithoutChanges)
{
  std::vector<Face *> faces;
  ASSERT_TRUE(geo_build(geo_box(0, 1, 0, 1, 0, 1), &faces));
  Edge *shared = edge_between(vertex_at(0, 0, 0), vertex_at(1, 0, 0));
  ASSERT_NE(shared, nullptr);
  {
    const Snapshot s = Snapshot::take();
    clear_reports();
    EXPECT_EQ(red_d_ge(shared), 0);
    EXPECT_TRUE(reported("NOT_ONSURF_DE"));
    s.expect_same();
  }
  // Merging two faces on different planes: the plane's squeeze refuses.
  {
    const Snapshot s = Snapshot::take();
    clear_reports();
    EXPECT_EQ(red_mrg_gf(shared), 0);
    EXPECT_TRUE(reported("FAIL_MRGGF"));
    s.expect_same();
  }
  // A wire edge keeps its loop uses out.
  const std::string out = red_plane_stdout([&] { EXPECT_EQ(red_d_nm_ge(shared), 0); });
  EXPECT_EQ(out, "Edge has loop uses. Kill faces first.\n");
  // A face killed alone keeps its edges.
  ASSERT_EQ(red_del_face(faces[5]), 1);
  red_plane_check("face kill");
  EXPECT_EQ(geo_count_faces(), 5);
  EXPECT_EQ(geo_count_edges(), 12);
}

TEST_F(RedGeoEdit, TwoSplinePatchesMergeIntoOne)
{
  std::vector<Face *> faces;
  ASSERT_TRUE(geo_build(geo_cylinder(4, 1, 2, 2, 4), &faces));
  // The vertical edge at angle 90 degrees between side patches 0 and 1.
  Edge *e = edge_between(vertex_at(0, 1, 0), vertex_at(0, 1, 2));
  ASSERT_NE(e, nullptr);
  Tplgy_pts vts{0, nullptr};
  Intrp_pts net{0, 0, nullptr};
  Vertex *first = nullptr;
  const std::string out = red_plane_stdout([&] {
    EXPECT_EQ(red_squeezebspl(reinterpret_cast<Face_attrib *>(faces[4]->a_ptr),
                              reinterpret_cast<Face_attrib *>(faces[0]->a_ptr), e, &first, &vts,
                              &net),
              0);
  });
  EXPECT_EQ(out, " One or both faces are not b_splines.\n");
  ASSERT_EQ(red_mrg_gf(e), 1);
  red_plane_check("patches merged");
  EXPECT_EQ(geo_count_faces(), 5);
  EXPECT_EQ(geo_count_edges(), 9);
  EXPECT_EQ(geo_count_vertices(), 6);
  // The merged face lies on the cylinder.
  Face *fa = nullptr;
  ASSERT_EQ(red_chk_cmnface(vertex_at(1, 0, 0), vertex_at(-1, 0, 0), &fa), 1);
  EXPECT_EQ(fdesc(fa)->geo_type, BSPL_FACE);
  auto *att = reinterpret_cast<Face_attrib *>(fa->a_ptr);
  Fgeomdesc_attr *d = fdesc(fa);
  for (int k = 0; k <= 4; k++) {
    Map_pnt m{};
    m.face = fa;
    m.f_type = GEO;
    m.u = att->u_min + (att->u_max - att->u_min) * k / 4;
    m.v = att->v_min + (att->v_max - att->v_min) / 3;
    GeoPoint n{0, 0, 0};
    ASSERT_EQ(d->eval_func(d, &m, 0, &n), 1);
    EXPECT_NEAR(std::hypot(m.x, m.y), 1.0f, 3e-2f);
  }
}

// The B-spline squeeze's refusals, each named on standard output with nothing made, on the
// cylinder's side patches across the edge at 90 degrees between patches 0 and 1.
TEST_F(RedGeoEdit, SplinePatchSqueezeSaysWhyItRefuses)
{
  std::vector<Face *> faces;
  ASSERT_TRUE(geo_build(geo_cylinder(4, 1, 2, 2, 4), &faces));
  Edge *e = edge_between(vertex_at(0, 1, 0), vertex_at(0, 1, 2));
  ASSERT_NE(e, nullptr);
  Edge *loose = wire({at(3, 0, 0), at(4, 0, 0)});
  auto *net1 =
      reinterpret_cast<Spl_qua *>(reinterpret_cast<Face_attrib *>(faces[1]->a_ptr)->geo_ptr->data);
  struct Case {
    const char *text;
    Face *f0, *f1;
    Edge *e;
    std::function<void()> before, after;
  };
  const Case cases[] = {
      {" B_splines do not have free end net boundary conditions.", faces[0], faces[1], e,
       [&] { net1->bound_cond = PSEUDO_END_NET; }, [&] { net1->bound_cond = FREE_END_NET; }},
      {" Edge is not manifold.", faces[0], faces[1], loose, [] {}, [] {}},
      {" Found face does not correspond to given attribute block.", faces[0], faces[2], e, [] {},
       [] {}},
      // Last: patch 2 taking patch 1's surface is not undone.
      {" Face does not correspond with a surface.", faces[0], faces[1], e,
       [&] { sas_face(CPY_F_GEOTYPE, a(faces[2]->a_ptr), a(faces[1]->a_ptr), 0, 0); }, [] {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    c.before();
    Tplgy_pts vts{7, reinterpret_cast<float *>(&vts)};
    Intrp_pts net{7, 7, reinterpret_cast<float *>(&net)};
    Vertex *first = nullptr;
    const std::string out = red_plane_stdout([&] {
      EXPECT_EQ(red_squeezebspl(reinterpret_cast<Face_attrib *>(c.f0->a_ptr),
                                reinterpret_cast<Face_attrib *>(c.f1->a_ptr), c.e, &first, &vts,
                                &net),
                0);
    });
    EXPECT_EQ(out, std::string(c.text) + "\n");
    EXPECT_EQ(vts.points, nullptr);
    EXPECT_EQ(net.points, nullptr);
    EXPECT_EQ(net.n, 0);
    c.after();
  }
}

TEST_F(RedGeoEdit, SplinePatchMergeRefusedByItsSqueezeChangesNothing)
{
  std::vector<Face *> faces;
  ASSERT_TRUE(geo_build(geo_cylinder(4, 1, 2, 2, 4), &faces));
  // Splitting the vertical edge at 180 degrees gives side patch 1 a fifth vertex: the B-spline
  // squeeze across the edge at 90 degrees (patches 0 and 1) takes four-sided patches only.
  Edge *cut = edge_between(vertex_at(-1, 0, 0), vertex_at(-1, 0, 2));
  ASSERT_NE(cut, nullptr);
  EdgPnt p{};
  p.edge = cut;
  p.e_type = GEO;
  p.x = -1;
  p.y = 0;
  p.z = 1;
  p.ratio = 0.5f;
  Edge *ne = nullptr;
  ASSERT_EQ(red_spt_ge(&p, &ne), 1);
  red_plane_check("edge split");
  Edge *e = edge_between(vertex_at(0, 1, 0), vertex_at(0, 1, 2));
  ASSERT_NE(e, nullptr);
  const Snapshot s = Snapshot::take();
  clear_reports();
  const std::string out = red_plane_stdout([&] { EXPECT_EQ(red_mrg_gf(e), 0); });
  EXPECT_EQ(out.rfind(" Number of vertices on face not equal to four.\n", 0), 0u) << out;
  EXPECT_TRUE(reported("FAIL_MRGGF"));
  s.expect_same();
  red_plane_check("refused merge");
  EXPECT_EQ(geo_count_faces(), 6);
}

// The cube with an interface face at x = 0.5: the four edges across x are split at their middle,
// the four faces they bound are cut by an edge there, and the face closes off the half x > 0.5.
void
cube_with_interface(Face **intf)
{
  ASSERT_TRUE(geo_build(geo_box(0, 1, 0, 1, 0, 1), nullptr));
  const float yz[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const auto &c : yz) {
    Edge *e = edge_between(vertex_at(0, c[0], c[1]), vertex_at(1, c[0], c[1]));
    ASSERT_NE(e, nullptr);
    EdgPnt p{};
    p.edge = e;
    p.e_type = GEO;
    p.x = 0.5f;
    p.y = c[0];
    p.z = c[1];
    p.ratio = 0.5f;
    Edge *ne = nullptr;
    ASSERT_EQ(red_spt_ge(&p, &ne), 1);
    red_plane_check("edge split");
  }
  for (int k = 0; k < 4; k++) {
    Vertex *v0 = vertex_at(0.5f, yz[k][0], yz[k][1]);
    Vertex *v1 = vertex_at(0.5f, yz[(k + 1) % 4][0], yz[(k + 1) % 4][1]);
    Face *f = nullptr;
    ASSERT_EQ(red_chk_cmnface(v0, v1, &f), 1);
    Map_pnt q[2] = {on_face(f, 0.5f, yz[k][0], yz[k][1]),
                    on_face(f, 0.5f, yz[(k + 1) % 4][0], yz[(k + 1) % 4][1])};
    Edge *e = nullptr;
    ASSERT_EQ(red_a_ge(q, &e), 1);
    red_plane_check("edge across a face");
  }
  EXPECT_EQ(geo_count_faces(), 10);
  GeoFace mid{PLAN_FACE, {0.5f, 0, 0, 0.5f, 1, 0, 0.5f, 1, 1, 0.5f, 0, 1}, {}, 0, 0};
  ASSERT_EQ(geo_add_interior(mid, nullptr, intf, nullptr), 1);
  red_plane_check("interface face");
}

TEST_F(RedGeoEdit, InterfaceFaceSplitsTheCubeAndItsRemovalRestoresIt)
{
  Face *intf = nullptr;
  cube_with_interface(&intf);
  // The outer region and the two halves, each with its box.
  ASSERT_EQ(geo_count_regions(), 3);
  std::vector<std::vector<float>> boxes;
  for (Region *r : geo_regions())
    if (r != geo_regions()[0])
      boxes.push_back(geo_region_box(r));
  const std::vector<float> left{0, 0.5f, 0, 1, 0, 1}, right{0.5f, 1, 0, 1, 0, 1};
  EXPECT_TRUE((boxes[0] == left && boxes[1] == right) || (boxes[0] == right && boxes[1] == left))
      << boxes[0][0] << " " << boxes[0][1] << " / " << boxes[1][0] << " " << boxes[1][1];
  Region *r0 = nullptr, *r1 = nullptr;
  red_g_rf(intf, &r0, &r1);
  EXPECT_NE(r0, r1);

  // A face sharing its plane with a face between another pair of regions is not deleted.
  Face *half = nullptr;
  red_chk_cmnface(vertex_at(0, 0, 0), vertex_at(0.5f, 0, 0), &half);
  ASSERT_NE(half, nullptr);
  g_messages.clear();
  UikGblMessage saved = uikglobal.gbl_message;
  uikglobal.gbl_message = keep_message;
  EXPECT_EQ(red_d_gf(half), 0);
  uikglobal.gbl_message = saved;
  EXPECT_EQ(g_messages,
            (std::vector<std::string>{"Deleting all faces using found geometric descriptor.",
                                      "Cannot delete found faces; regions are different."}));
  EXPECT_EQ(geo_count_faces(), 11);

  ASSERT_EQ(red_d_gintf(intf), 1);
  red_plane_check("interface removed");
  EXPECT_EQ(geo_count_regions(), 2);
  EXPECT_EQ(geo_count_faces(), 6);
  EXPECT_EQ(geo_count_edges(), 12);
  EXPECT_EQ(geo_count_vertices(), 8);
  EXPECT_EQ(geo_region_box(geo_regions()[1]), (std::vector<float>{0, 1, 0, 1, 0, 1}));
}

// ---- A seeded sequence of adds and deletes ----

int
random_step(std::mt19937 &rng, int *done)
{
  std::vector<Edge *> edges = geo_edges();
  std::vector<Vertex *> verts = geo_vertices();
  std::vector<Face *> faces = geo_faces();
  if (edges.empty() || faces.empty())
    return 0;
  std::uniform_int_distribution<int> kind(0, 4);
  auto pick = [&](auto &v) {
    return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)];
  };
  switch (kind(rng)) {
  case 0: { // split an edge
    Edge *e = pick(edges);
    Vertex *a0 = nullptr, *a1 = nullptr;
    red_g_ve(e, &a0, &a1);
    const float t = std::uniform_real_distribution<float>(0.3f, 0.7f)(rng);
    std::vector<GeoPoint> d = division(e, 10);
    const GeoPoint p = d[static_cast<std::size_t>(std::lround(t * 10)) - 1];
    EdgPnt ep{e, GEO, p.x, p.y, p.z, std::lround(t * 10) / 10.0f};
    Edge *ne = nullptr;
    return red_spt_ge(&ep, &ne);
  }
  case 1: { // an edge across a face between two of its vertices that no edge joins
    Face *f = pick(faces);
    std::vector<Vertex *> fv;
    for (Vertex *v : verts) {
      Vertexuse *vu = nullptr;
      if (red_chk_vuonface(v, f, &vu))
        fv.push_back(v);
    }
    if (fv.size() < 4)
      return 0;
    Vertex *v0 = pick(fv), *v1 = pick(fv);
    if (v0 == v1 || edge_between(v0, v1))
      return 0;
    const GeoPoint p0 = geo_xyz(v0), p1 = geo_xyz(v1);
    float line[6] = {p0.x, p0.y, p0.z, p1.x, p1.y, p1.z};
    Intrp_pts lp{1, 0, line};
    return red_spt_gfdesc(v0, v1, LINE_EDGE, &lp, 8, 2);
  }
  case 2: { // delete an edge between two faces on one surface
    Edge *e = pick(edges);
    Face *f0 = nullptr, *f1 = nullptr;
    if (red_i_manife(e, &f0, &f1) != 1 || fdesc(f0) != fdesc(f1))
      return 0;
    return red_d_ge(e);
  }
  case 3: { // merge a vertex between two edges
    Vertex *v = pick(verts);
    int n = 0;
    red_g_nev(v, &n);
    if (n != 2)
      return 0;
    return red_plane_stdout([&] { (void)red_d_gve(v); }).empty() ? 1 : 0;
  }
  default: { // a lone vertex in the region, deleted again at once
    Map_pnt p = at(5, 5, 5);
    Vertex *v = nullptr;
    if (red_a_gv(REGION, GEO, &p, &v, reinterpret_cast<char *>(geo_regions()[0])) != 1)
      return 0;
    ++*done;
    return red_d_gv(v);
  }
  }
}

TEST_F(RedGeoEdit, SeededAddsAndDeletesKeepTheKernelConsistentAndDeleteToNothing)
{
  for (int solid = 0; solid < 2; solid++) {
    SCOPED_TRACE(solid == 0 ? "cube" : "cylinder");
    SetUp();
    ASSERT_TRUE(
        geo_build(solid == 0 ? geo_box(0, 1, 0, 1, 0, 1) : geo_cylinder(4, 1, 2, 2, 4), nullptr));
    std::mt19937 rng(500 + solid);
    int made = 0, lone = 0;
    for (int step = 0; step < 500; step++) {
      made += random_step(rng, &lone);
      const std::string report = red_check_report();
      ASSERT_EQ(report, "") << "step " << step;
    }
    EXPECT_GT(made, 100);
    // Everything deleted: the faces with their edges and vertices.
    while (!geo_faces().empty())
      ASSERT_EQ(red_d_genf(geo_faces()[0], 0), 1);
    red_plane_check("all faces deleted");
    EXPECT_EQ(geo_count_edges(), 0);
    EXPECT_EQ(geo_count_vertices(), 0);
    EXPECT_EQ(geo_count_regions(), 1);
    TearDown();
  }
}

// ---- A seeded sequence of makes, splits and squeezes on a cube ----

// True when the straight segment from v0 to v1 runs along the boundary of face f: some other
// vertex of the face lies on it strictly between its ends.
bool
along_boundary(const std::vector<Vertex *> &face_verts, Vertex *v0, Vertex *v1)
{
  const GeoPoint p = geo_xyz(v0), q = geo_xyz(v1);
  const float dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
  const float len2 = dx * dx + dy * dy + dz * dz;
  for (Vertex *w : face_verts) {
    if (w == v0 || w == v1)
      continue;
    const GeoPoint r = geo_xyz(w);
    const float wx = r.x - p.x, wy = r.y - p.y, wz = r.z - p.z;
    const float cx = dy * wz - dz * wy, cy = dz * wx - dx * wz, cz = dx * wy - dy * wx;
    const float dot = dx * wx + dy * wy + dz * wz;
    if (cx * cx + cy * cy + cz * cz < 1e-10f * len2 && dot > 0 && dot < len2)
      return true;
  }
  return false;
}

bool
is_split(Vertex *v)
{
  return v->a_ptr && reinterpret_cast<Vertex_attrib *>(v->a_ptr)->data &&
         sas_geo_vertex(TST_SPLIT_GV, a(v->a_ptr), 0, 0, 0) != nullptr;
}

// One step on the unit cube: 0 makes an edge across a face (and with it a face), 1 splits an
// edge, 2 squeezes the run of split pieces an edge belongs to (a merge, so 1 only when the
// edge count fell). 1 when the operation was made
// and succeeded; 0 when no candidate was found or the kernel refused.
int
make_split_squeeze_step(std::mt19937 &rng, int *kind_out)
{
  std::vector<Edge *> edges = geo_edges();
  std::vector<Face *> faces = geo_faces();
  auto pick = [&](auto &v) {
    return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)];
  };
  const int kind = std::discrete_distribution<int>({3, 3, 4})(rng);
  *kind_out = kind;
  switch (kind) {
  case 0: { // make an edge across a face between two of its vertices that no edge joins
    Face *f = pick(faces);
    std::vector<Vertex *> fv;
    for (Vertex *v : geo_vertices()) {
      Vertexuse *vu = nullptr;
      if (red_chk_vuonface(v, f, &vu))
        fv.push_back(v);
    }
    std::vector<std::pair<Vertex *, Vertex *>> pairs;
    for (std::size_t i = 0; i < fv.size(); i++)
      for (std::size_t j = i + 1; j < fv.size(); j++)
        if (!edge_between(fv[i], fv[j]) && !along_boundary(fv, fv[i], fv[j]))
          pairs.emplace_back(fv[i], fv[j]);
    if (pairs.empty())
      return 0;
    const auto [v0, v1] = pick(pairs);
    const GeoPoint p0 = geo_xyz(v0), p1 = geo_xyz(v1);
    float line[6] = {p0.x, p0.y, p0.z, p1.x, p1.y, p1.z};
    Intrp_pts lp{1, 0, line};
    return red_spt_gfdesc(v0, v1, LINE_EDGE, &lp, 8, 2);
  }
  case 1: { // split an edge at a tenth between three and seven tenths of its length
    Edge *e = pick(edges);
    const int tenth = std::uniform_int_distribution<int>(3, 7)(rng);
    const GeoPoint p = division(e, 10)[static_cast<std::size_t>(tenth - 1)];
    EdgPnt ep{e, GEO, p.x, p.y, p.z, static_cast<float>(tenth) / 10.0f};
    Edge *ne = nullptr;
    return red_spt_ge(&ep, &ne);
  }
  default: { // squeeze an edge at a split vertex, mostly one of two edges (any edge when none)
    std::vector<Edge *> at_split, at_two;
    for (Edge *e : edges) {
      Vertex *v0 = nullptr, *v1 = nullptr;
      red_g_ve(e, &v0, &v1);
      int n0 = 0, n1 = 0;
      red_g_nev(v0, &n0);
      red_g_nev(v1, &n1);
      if (is_split(v0) || is_split(v1))
        at_split.push_back(e);
      if ((is_split(v0) && n0 == 2) || (is_split(v1) && n1 == 2))
        at_two.push_back(e);
    }
    const bool mergeable = !at_two.empty() && std::bernoulli_distribution(0.7)(rng);
    const std::size_t before = edges.size();
    if (red_sqz_ge(pick(mergeable ? at_two : at_split.empty() ? edges : at_split)) != 1)
      return 0;
    return geo_edges().size() < before ? 1 : 0;
  }
  }
}

// Distance of a point from the surface of the unit cube.
float
off_unit_cube(const GeoPoint &p)
{
  const float out = std::max({-p.x, p.x - 1, -p.y, p.y - 1, -p.z, p.z - 1, 0.0f});
  const float in = std::min({std::fabs(p.x), std::fabs(p.x - 1), std::fabs(p.y), std::fabs(p.y - 1),
                             std::fabs(p.z), std::fabs(p.z - 1)});
  return out > 0 ? out : in;
}

// What must hold after every step besides the checker's invariants: every bounded region's box
// holds every vertex of the region, every vertex and edge midpoint lies on the cube's surface,
// and every edge runs straight between its ends. "" when all hold.
std::string
cube_report()
{
  std::string out;
  const std::vector<Region *> regions = geo_regions();
  for (Vertex *v : geo_vertices()) {
    const GeoPoint p = geo_xyz(v);
    if (off_unit_cube(p) > 1e-4f)
      out += "vertex off the cube\n";
    int n = 0;
    red_g_nrv(v, &n);
    std::vector<Region *> at_v(static_cast<std::size_t>(std::max(n, 1)), nullptr);
    red_g_rvlist(v, at_v.data(), n);
    for (Region *r : at_v) {
      if (!r || r == regions[0])
        continue;
      const std::vector<float> b = geo_region_box(r);
      const float tol = 1e-5f;
      if (p.x < b[0] - tol || p.x > b[1] + tol || p.y < b[2] - tol || p.y > b[3] + tol ||
          p.z < b[4] - tol || p.z > b[5] + tol)
        out += "vertex outside its region's box\n";
    }
  }
  // Every edge is a piece of a cube edge or of a straight edge across a face, and so straight
  // between its ends, whatever splits and squeezes it went through.
  for (Edge *e : geo_edges()) {
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    const GeoPoint m = division(e, 2)[0], p = geo_xyz(v0), q = geo_xyz(v1);
    if (off_unit_cube(m) > 1e-4f)
      out += "edge leaves the cube's surface\n";
    if (std::fabs(m.x - (p.x + q.x) / 2) + std::fabs(m.y - (p.y + q.y) / 2) +
            std::fabs(m.z - (p.z + q.z) / 2) >
        1e-4f)
      out += "edge not straight between its ends\n";
  }
  return out;
}

TEST_F(RedGeoEdit, SeededMakesSplitsAndSqueezesKeepTheCubeConsistent)
{
  ASSERT_TRUE(geo_build(geo_box(0, 1, 0, 1, 0, 1), nullptr));
  ASSERT_EQ(geo_count_regions(), 2);
  std::mt19937 rng(2000);
  int done[3] = {0, 0, 0}, tried[3] = {0, 0, 0};
  for (int step = 0; step < 2000; step++) {
    int kind = 0;
    const int ok = make_split_squeeze_step(rng, &kind);
    tried[kind]++;
    done[kind] += ok;
    ASSERT_EQ(red_check_report(), "") << "step " << step << " kind " << kind;
    ASSERT_EQ(cube_report(), "") << "step " << step << " kind " << kind;
    const std::string where = "step " + std::to_string(step);
    red_plane_check(where.c_str());
    ASSERT_FALSE(HasFailure()) << where;
  }
  std::printf("makes %d of %d, splits %d of %d, squeezes %d of %d succeeded; %d faces, %d edges, "
              "%d vertices\n",
              done[0], tried[0], done[1], tried[1], done[2], tried[2], geo_count_faces(),
              geo_count_edges(), geo_count_vertices());
  for (int k = 0; k < 3; k++)
    EXPECT_GT(done[k], 100) << "kind " << k;
  EXPECT_EQ(geo_count_regions(), 2);
}

} // namespace
