// A geometry vertex between two edges removed with the edges joined, and geometry faces deleted
// with their surface companions or merged across an edge, on all five levels.

#include "Red/red_delmanif.h"
#include "Red/red_mrggf.h"

#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Red/red_orient.h"
#include "Red/test/red_cracked_box.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace red_hedit_test;

Geo_type
geotype(Edge *e)
{
  return static_cast<Geo_type>(
      reinterpret_cast<intptr_t>(sas_edge(GET_E_GEOTYPE, a(e->a_ptr), 0, 0, 0)));
}

Egeomfunc *
ops_of(Edge *e)
{
  Egeomdesc_attr *d = desc_of(e);
  return d ? d->geo_func : nullptr;
}

// Whether the point lies on the curve of e within tol.
bool
on_curve(Edge *e, float x, float y, float z, float tol = 1e-2f)
{
  Egeomfunc *ops = ops_of(e);
  if (!ops || !ops->proxmty_func)
    return false;
  GeoPoint q{x, y, z}, tang{0, 0, 0};
  float ratio = 0;
  return ops->proxmty_func(&tol, reinterpret_cast<Edge_attrib *>(e->a_ptr), &q, &ratio, &tang) == 1;
}

// The interior point of e at two segments graded 1 : 3 from its start: it tells which way the
// edge's geometry runs.
GeoPoint
graded_point(Edge *e)
{
  GeoPoint q{0, 0, 0};
  Egeomfunc *ops = ops_of(e);
  if (ops && ops->subdvd_func)
    ops->subdvd_func(reinterpret_cast<Edge_attrib *>(e->a_ptr), 2, 0, 3.0f, &q);
  return q;
}

// The edges under a GEO edge on the levels below, one per level when nothing refines it.
void
expect_one_copy_per_level(Edge *e)
{
  Edge *x = e;
  for (int lv = GEO; lv < MSH; lv++) {
    Edge *below = rh_child(lv, EDGE, x);
    ASSERT_NE(below, nullptr) << lv;
    int n = 0;
    for (Edge *y : edges_of(model(lv + 1)))
      n += rh_parent(lv + 1, EDGE, y) == reinterpret_cast<char *>(x);
    EXPECT_EQ(n, 1) << lv;
    x = below;
  }
}

class RedHface : public RedCrackedBox {
protected:
  // Edges drawn with red_a_ge on the bottom of the cube (z = 0) between the (x, y) pairs.
  Edge *bottom_edge(float x0, float y0, float x1, float y1)
  {
    red_setmodel(GEO_MODEL);
    Map_pnt q[2] = {pt(faces_[0], x0, y0, 0), pt(faces_[0], x1, y1, 0)};
    Edge *e = nullptr;
    Face *f = nullptr;
    return red_a_ge(q, &e, &f) == 1 ? e : nullptr;
  }
  // The box of halves whose two top faces are flat bicubic patches, and the edge between them.
  Edge *bspline_halves()
  {
    reset();
    std::vector<RedBlockFace> faces = red_block_faces(RedBlock::Box2x1x1Halves);
    for (size_t k : {size_t{4}, size_t{9}}) {
      RedBlockFace &top = faces[k];
      const float x0 = k == 4 ? 0.0f : 1.0f;
      top.type = BSPL_FACE;
      top.n = top.m = 2;
      top.net.clear();
      for (int j = 0; j <= 2; j++)
        for (int i = 0; i <= 2; i++)
          top.net.insert(top.net.end(), {x0 + 0.5f * j, 1.0f - 0.5f * i, 1.0f});
    }
    faces_.clear();
    for (const RedBlockFace &f : faces) {
      Face *g = nullptr;
      if (red_block_add(f, &g) != 1)
        return nullptr;
      faces_.push_back(g);
    }
    check_all("B-spline halves");
    return edge_at(GEO, {1, 0, 1, 1, 1, 1});
  }
};

// ---- A vertex between two edges ----

TEST_F(RedHface, TwoStraightEdgesAtACornerBecomeOneCurveThroughTheOldVertex)
{
  cube();
  ASSERT_NE(bottom_edge(0.5f, 0, 0.5f, 0.5f), nullptr);
  ASSERT_NE(bottom_edge(0.5f, 0.5f, 1, 0.5f), nullptr);
  check_all("corner drawn");
  Vertex *v = vertex_at(GEO, 0.5f, 0.5f, 0);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(red_d_gve(v), 1);
  check_all("corner removed");
  for (int lv = GEO; lv <= MSH; lv++)
    EXPECT_EQ(vertex_at(lv, 0.5f, 0.5f, 0), nullptr) << lv;
  Edge *e = edge_at(GEO, {0.5f, 0, 0, 1, 0.5f, 0});
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(geotype(e), BSPL_EDGE);
  // Through the old vertex and the middles of the two old lines (two plus two segments).
  EXPECT_TRUE(on_curve(e, 0.5f, 0.5f, 0));
  EXPECT_TRUE(on_curve(e, 0.5f, 0.25f, 0));
  EXPECT_TRUE(on_curve(e, 0.75f, 0.5f, 0));
  expect_one_copy_per_level(e);
  for (int lv = SDM; lv <= SRG; lv++)
    EXPECT_EQ(geotype(edge_at(lv, {0.5f, 0, 0, 1, 0.5f, 0})), BSPL_EDGE) << lv;
  expect_round_trip("joined");
}

TEST_F(RedHface, EdgesPointingAgainstEachOtherAreJoinedInOneDirection)
{
  cube();
  // Both edges run into the vertex: one is turned around before the join.
  ASSERT_NE(bottom_edge(0.5f, 0, 0.5f, 0.5f), nullptr);
  ASSERT_NE(bottom_edge(0.5f, 1, 0.5f, 0.5f), nullptr);
  Vertex *v = vertex_at(GEO, 0.5f, 0.5f, 0);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(red_d_gve(v), 1);
  check_all("straight chain joined");
  Edge *e = edge_at(GEO, {0.5f, 0, 0, 0.5f, 1, 0});
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(on_curve(e, 0.5f, 0.5f, 0));
  EXPECT_TRUE(on_curve(e, 0.5f, 0.25f, 0));
  EXPECT_TRUE(on_curve(e, 0.5f, 0.75f, 0));
  // The curve runs from the edge's first vertex, as the straight cube edges do.
  Edge *ref = edge_at(GEO, {0, 0, 0, 0, 1, 0});
  ASSERT_NE(ref, nullptr);
  const GeoPoint gr = graded_point(ref), sr = xyz(start_of(ref));
  const GeoPoint g = graded_point(e), s = xyz(start_of(e));
  EXPECT_NEAR(std::fabs(g.y - s.y), std::fabs(gr.y - sr.y), 0.05f);
  expect_one_copy_per_level(e);
}

TEST_F(RedHface, BsplineEdgeContributesTwoInteriorPoints)
{
  cube();
  Edge *bow = bottom_edge(0.5f, 0, 0.5f, 0.5f);
  ASSERT_NE(bow, nullptr);
  ASSERT_NE(bottom_edge(0.5f, 0.5f, 0.5f, 1), nullptr);
  // The first edge bowed within the bottom: its least subdivision is below three segments.
  const GeoPoint b0 = xyz(start_of(bow)), b1 = xyz(far_of(bow));
  float curve[9] = {b0.x, b0.y, 0, 0.6f, 0.25f, 0, b1.x, b1.y, 0};
  Intrp_pts pts{2, 0, curve};
  sas_edge(SET_E_GEOTYPE, a(bow->a_ptr), BSPL_EDGE, a(&pts), 0);
  int least = 0;
  ops_of(bow)->minsubdv_func(reinterpret_cast<Edge_attrib *>(bow->a_ptr), &least);
  ASSERT_LE(least, 2);
  GeoPoint thirds[2];
  ASSERT_EQ(
      ops_of(bow)->subdvd_func(reinterpret_cast<Edge_attrib *>(bow->a_ptr), 3, 0, 1.0f, thirds), 1);
  ASSERT_EQ(red_d_gve(vertex_at(GEO, 0.5f, 0.5f, 0)), 1);
  check_all("bowed edge joined");
  Edge *e = edge_at(GEO, {0.5f, 0, 0, 0.5f, 1, 0});
  ASSERT_NE(e, nullptr);
  for (const GeoPoint &t : thirds)
    EXPECT_TRUE(on_curve(e, t.x, t.y, t.z, 3e-3f)) << t.x << " " << t.y;
  EXPECT_TRUE(on_curve(e, 0.5f, 0.5f, 0, 3e-3f));
  EXPECT_TRUE(on_curve(e, 0.5f, 0.75f, 0, 3e-3f));
}

TEST_F(RedHface, VertexWithoutExactlyTwoEdgesIsLeftAlone)
{
  cube();
  const std::string before = red_hier_snapshot();
  EXPECT_EQ(red_d_gve(vertex_at(GEO, 0, 0, 0)), 0);
  EXPECT_EQ(red_d_gve(nullptr), 0);
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
}

TEST_F(RedHface, FailedJoinGivesTheEdgesTheirGeometryBack)
{
  cracked();
  // Two crack edges meeting at one vertex; the join picked on the other side merges nothing
  // there (its chain is the main side's), and must not leave the edges straightened.
  ASSERT_NE(crack_edge(0.5f, 0.2f, 0.5f, 0.5f), nullptr);
  ASSERT_NE(crack_edge(0.5f, 0.5f, 0.5f, 0.8f), nullptr);
  check_all("crack edges");
  red_setmodel(GEO_MODEL);
  Vertex *main_v = nullptr;
  for (Vertex *x : verts_of(GEO))
    if (at_point(xyz(x), 1, 0.5f, 0.5f) && sas_GetDSvt(x) == sMain)
      main_v = x;
  ASSERT_NE(main_v, nullptr);
  Vertex *other_v = sas_GetMateVt(main_v);
  ASSERT_NE(other_v, nullptr);
  std::vector<Edge *> es = rh_edges_at(other_v);
  ASSERT_EQ(es.size(), 2u);
  // The first edge bowed within the crack plane.
  Edge *bow = es[0];
  const GeoPoint b0 = xyz(start_of(bow)), b1 = xyz(far_of(bow));
  float curve[9] = {b0.x, b0.y, b0.z, 1, 0.55f, 0.5f * (b0.z + b1.z), b1.x, b1.y, b1.z};
  Intrp_pts pts{2, 0, curve};
  sas_edge(SET_E_GEOTYPE, a(bow->a_ptr), BSPL_EDGE, a(&pts), 0);
  ASSERT_TRUE(on_curve(bow, 1, 0.55f, 0.5f * (b0.z + b1.z)));
  Vertex *s0 = start_of(es[0]), *s1 = start_of(es[1]);
  EXPECT_EQ(red_d_gve(other_v), 0);
  check_all("join refused");
  red_setmodel(GEO_MODEL);
  ASSERT_EQ(rh_edges_at(other_v).size(), 2u);
  EXPECT_EQ(start_of(es[0]), s0);
  EXPECT_EQ(start_of(es[1]), s1);
  EXPECT_EQ(geotype(bow), BSPL_EDGE);
  EXPECT_TRUE(on_curve(bow, 1, 0.55f, 0.5f * (b0.z + b1.z)));
}

// ---- Merge across an edge ----

TEST_F(RedHface, MergeOnOnePlaneRemovesTheEdgeAndTheTwoEdgeVerticesItLeaves)
{
  cube();
  const std::string plain = red_hier_shape();
  // A path across the bottom with a spur to the side: merging across the spur leaves the
  // path's middle vertex between two edges.
  ASSERT_NE(bottom_edge(0.5f, 0, 0.5f, 0.5f), nullptr);
  ASSERT_NE(bottom_edge(0.5f, 0.5f, 0.5f, 1), nullptr);
  Edge *spur = bottom_edge(0.5f, 0.5f, 1, 0.5f);
  ASSERT_NE(spur, nullptr);
  check_all("path and spur");
  Face *del = nullptr;
  ASSERT_EQ(red_mrg_gf(spur, &del), 1);
  check_all("merged across the spur");
  EXPECT_NE(del, nullptr);
  for (int lv = GEO; lv <= MSH; lv++) {
    EXPECT_EQ(vertex_at(lv, 0.5f, 0.5f, 0), nullptr) << lv;
    EXPECT_EQ(vertex_at(lv, 1, 0.5f, 0), nullptr) << lv;
    EXPECT_EQ(faces_of(lv).size(), 7u) << lv;
  }
  Edge *path = edge_at(GEO, {0.5f, 0, 0, 0.5f, 1, 0});
  ASSERT_NE(path, nullptr);
  EXPECT_TRUE(on_curve(path, 0.5f, 0.5f, 0));
  // Merging across the path too gives the cube back.
  ASSERT_EQ(red_mrg_gf(path, &del), 1);
  check_all("merged across the path");
  EXPECT_EQ(red_text_diff(plain, red_hier_shape()), "");
}

TEST_F(RedHface, MergeOfTwoPlanesFailsWithTheModelUnchanged)
{
  cube();
  const std::string before = red_hier_snapshot();
  Face *del = faces_[0];
  EXPECT_EQ(red_mrg_gf(edge_at(GEO, {0, 0, 0, 1, 0, 0}), &del), 0);
  EXPECT_EQ(del, nullptr);
  EXPECT_TRUE(log_.has("FAIL_MRGGF"));
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
  // A wire edge has no two faces: refused without a message.
  log_.clear();
  EXPECT_EQ(red_mrg_gf(geo_wire_edge(), &del), 0);
  EXPECT_FALSE(log_.has("FAIL_MRGGF"));
}

TEST_F(RedHface, TwoBsplineFacesMergeIntoOneOverTheFarCorners)
{
  Edge *e = bspline_halves();
  ASSERT_NE(e, nullptr);
  Face *right = nullptr, *left = nullptr;
  Loop *rl = nullptr, *ll = nullptr;
  red_g_fmanife(e, UNSPECIFIED, nullptr, &right, &left, &rl, &ll);
  ASSERT_TRUE(right && left);
  Fgeomdesc_attr *old_desc = rh_fdesc(right);
  Face *del = nullptr;
  ASSERT_EQ(red_mrg_gf(e, &del), 1);
  check_all("B-spline faces merged");
  EXPECT_TRUE(del == left || del == right);
  Face *merged = del == left ? right : left;
  EXPECT_TRUE(red_chk_deldesc(reinterpret_cast<Gendesc *>(del)));
  for (int lv = GEO; lv <= MSH; lv++)
    EXPECT_EQ(faces_of(lv).size(), 9u) << lv;
  Fgeomdesc_attr *d = rh_fdesc(merged);
  ASSERT_NE(d, nullptr);
  EXPECT_NE(d, old_desc);
  EXPECT_EQ(d->geo_type, BSPL_FACE);
  // The new surface spans both halves: the far corners and the old middle lie on it.
  for (const GeoPoint &c : {GeoPoint{0, 0, 1}, GeoPoint{2, 0, 1}, GeoPoint{2, 1, 1},
                            GeoPoint{0, 1, 1}, GeoPoint{1, 0.5f, 1}}) {
    Map_pnt q{};
    q.x = c.x;
    q.y = c.y;
    q.z = c.z;
    q.c_tol = 1e-3f;
    EXPECT_EQ(d->geo_func->proxmty_func(d, &q), 1) << c.x << " " << c.y;
  }
  // Every level's copy of the merged face shares the new surface.
  Face *x = merged;
  for (int lv = GEO; lv < MSH; lv++) {
    x = rh_child(lv, FACE, x);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(rh_fdesc(x), d) << lv + 1;
  }
  expect_round_trip("merged");
}

// ---- Deletion of a face with its surface ----

TEST_F(RedHface, FaceAloneOnItsSurfaceIsDeletedAndTheRegionsJoined)
{
  reset();
  faces_.clear();
  ASSERT_EQ(red_block_build(RedBlock::Box2x1x1Halves, &faces_, nullptr), 1);
  const std::string halves = red_hier_shape();
  Face *sq = nullptr;
  ASSERT_EQ(red_midsquare_add(GEO_MODEL, &sq), 1);
  check_all("square");
  ASSERT_EQ(red_d_gf(sq), 1);
  check_all("square deleted");
  EXPECT_FALSE(log_.has("Deleting all faces"));
  for (int lv = GEO; lv <= MSH; lv++)
    EXPECT_EQ(red_hier_regions(model(lv)).size(), 2u) << lv;
  EXPECT_EQ(red_text_diff(halves, red_hier_shape()), "");
  expect_round_trip("deleted");
}

TEST_F(RedHface, FacesOfOneSurfaceAreDeletedTogether)
{
  Face *sq = nullptr, *p = nullptr, *q = nullptr;
  reset();
  ASSERT_EQ(red_two_region_build(&sq, nullptr, nullptr), 1);
  ASSERT_EQ(red_midsquare_cells(sq, &p, &q), 1);
  Fgeomdesc_attr *desc = rh_fdesc(p);
  ASSERT_EQ(red_d_gf(p), 1);
  check_all("cells deleted");
  EXPECT_TRUE(log_.has("Deleting all faces which use the found geometric descriptor."));
  for (int lv = GEO; lv <= MSH; lv++) {
    EXPECT_EQ(red_hier_regions(model(lv)).size(), 2u) << lv;
    for (Face *f : faces_of(lv))
      EXPECT_NE(rh_fdesc(f), desc) << lv;
  }
}

TEST_F(RedHface, SurfaceWithFacesBetweenOtherRegionsIsRefused)
{
  Face *sq = nullptr, *p = nullptr, *q = nullptr;
  reset();
  ASSERT_EQ(red_two_region_build(&sq, nullptr, nullptr), 1);
  ASSERT_EQ(red_midsquare_cells(sq, &p, &q), 1);
  // q between the same two regions, seen the other way round.
  ASSERT_EQ(red_reverse_fu_on_gf(q), 1);
  red_setmodel(GEO_MODEL);
  Region *a0 = nullptr, *a1 = nullptr, *b0 = nullptr, *b1 = nullptr;
  red_g_rf(p, &a0, &a1);
  red_g_rf(q, &b0, &b1);
  ASSERT_TRUE(a0 == b1 && a1 == b0 && a0 != a1);
  const std::string before = red_hier_snapshot();
  EXPECT_EQ(red_d_gf(p), 0);
  EXPECT_TRUE(log_.has("Cannot delete the found faces; regions are different."));
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
}

} // namespace
