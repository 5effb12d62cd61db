// Interface faces added and deleted on every level, and subdomain cuts of a geometry region.

#include "Red/red_nmanif.h"

#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_locate.h"
#include "Red/red_split.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<float>
box_of(Region *r)
{
  std::vector<float> b(6);
  sas_region(GET_REGION_BOX, red_hier_arg(r->a_ptr), red_hier_arg(b.data()), 0, 0);
  return b;
}

// The bounded regions of a level by the x range of their boxes.
std::vector<std::vector<float>>
bounded_boxes(M_sub_type lv)
{
  std::vector<std::vector<float>> out;
  std::vector<Region *> rs = red_hier_regions(lv);
  for (size_t i = 1; i < rs.size(); i++)
    out.push_back(box_of(rs[i]));
  std::sort(out.begin(), out.end());
  return out;
}

template <class T>
T *
down(int lv, Desc_type kind, T *x)
{
  return reinterpret_cast<T *>(red_lvl_child(static_cast<Hchy_level>(lv), kind, red_hier_ptr(x)));
}

class RedIntf : public RedEdit {
protected:
  RedMessageLog log_;
};

TEST_F(RedIntf, InteriorSquareSplitsTheBoxOnEveryLevel)
{
  Face *sq = nullptr;
  ASSERT_EQ(red_two_region_build(&sq, nullptr, red_edit_hier_check), 1);
  ASSERT_NE(sq, nullptr);
  const std::vector<std::vector<float>> want = {{0, 1, 0, 1, 0, 1}, {1, 2, 0, 1, 0, 1}};
  Face *f = sq;
  for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++) {
    const M_sub_type L = static_cast<M_sub_type>(lv);
    SCOPED_TRACE(lv);
    EXPECT_EQ(red_hier_regions(L).size(), 3u);
    EXPECT_EQ(red_hier_faces(L).size(), 11u);
    std::vector<std::vector<float>> got = bounded_boxes(L);
    ASSERT_EQ(got.size(), 2u);
    for (size_t i = 0; i < 2; i++)
      for (size_t k = 0; k < 6; k++)
        EXPECT_NEAR(got[i][k], want[i][k], 1e-4);
    // The square bounds the two regions, the copy of the level above on each side.
    red_setmodel(L);
    Region *r1 = nullptr, *r2 = nullptr;
    red_g_rf(f, &r1, &r2);
    EXPECT_NE(r1, r2);
    EXPECT_NE(r1, red_hier_regions(L)[0]);
    EXPECT_NE(r2, red_hier_regions(L)[0]);
    if (lv < MSH_MODEL)
      f = down(lv - 1, FACE, f);
  }
  auto *d = reinterpret_cast<Fgeomdesc_attr *>(
      sas_face(GET_F_GEOMDESC, red_hier_arg(sq->a_ptr), 0, 0, 0));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->ref_cnt, 5);
  // No new edge or vertex: the found ones were taken on every level.
  for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++) {
    red_setmodel(static_cast<M_sub_type>(lv));
    int bounded = 0;
    Region *only = nullptr;
    red_chk_num_regions(&bounded, &only);
    EXPECT_EQ(bounded, 2);
  }
}

TEST_F(RedIntf, EnclosedShellMovesIntoItsHalf)
{
  ASSERT_EQ(red_block_build(RedBlock::InnerCube, nullptr, red_edit_hier_check), 1);
  Face *sq = nullptr;
  ASSERT_EQ(red_two_region_build(&sq, nullptr, red_edit_hier_check), 1);
  for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++) {
    SCOPED_TRACE(lv);
    std::vector<Region *> rs = red_hier_regions(static_cast<M_sub_type>(lv));
    ASSERT_EQ(rs.size(), 4u);
    for (size_t i = 1; i < rs.size(); i++) {
      int shells = 0;
      red_g_nsr(rs[i], &shells);
      const std::vector<float> b = box_of(rs[i]);
      // The left half holds the inner cube's outer shell besides its own.
      if (b[0] == 0.0f && b[1] == 1.0f)
        EXPECT_EQ(shells, 2);
      else
        EXPECT_EQ(shells, 1);
    }
  }
}

TEST_F(RedIntf, DeletingTheSquareRejoinsTheHalves)
{
  ASSERT_EQ(red_block_build(RedBlock::Box2x1x1Halves, nullptr, red_edit_hier_check), 1);
  const std::string before = red_hier_snapshot();
  Face *sq = nullptr;
  ASSERT_EQ(red_midsquare_add(GEO_MODEL, &sq), 1);
  red_edit_hier_check("added");
  ASSERT_EQ(red_d_gintf(sq), 1);
  red_edit_hier_check("deleted");
  for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++) {
    std::vector<std::vector<float>> got = bounded_boxes(static_cast<M_sub_type>(lv));
    ASSERT_EQ(got.size(), 1u) << lv;
    EXPECT_EQ(got[0], (std::vector<float>{0, 2, 0, 1, 0, 1})) << lv;
  }
  EXPECT_EQ(red_chk_closemodel(), 1);
  // The free region's uses face outward again, as before the square.
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
}

// The halves box with a square hanging into it from the bottom (x = 0.5, y 0.25..0.75, up to
// z = 0.5): the same region on both sides.
TEST_F(RedIntf, HangingFaceGoesWithoutRegionChanges)
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, red_edit_hier_check), 1);
  const std::string before = red_hier_snapshot();
  std::vector<float> corners = {0.5f, 0.25f, 0.25f, 0.5f, 0.75f, 0.25f,
                                0.5f, 0.75f, 0.75f, 0.5f, 0.25f, 0.75f};
  Tplgy_pts vts{4, corners.data()};
  Intrp_pts pts{0, 0, nullptr};
  Face *f = nullptr;
  int fe[4] = {}, fv[4] = {};
  Edge *e[4] = {};
  Vertex *v[4] = {};
  ASSERT_EQ(red_a_gintf(1e-4f, PLAN_FACE, &vts, &pts, nullptr, &f, 0, fe, e, fv, v), 1);
  red_edit_hier_check("hanging face");
  for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++)
    EXPECT_EQ(red_hier_regions(static_cast<M_sub_type>(lv)).size(), 2u) << lv;
  red_setmodel(GEO_MODEL);
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(f, &r1, &r2);
  EXPECT_EQ(r1, r2);
  ASSERT_EQ(red_d_gintf(f), 1);
  red_edit_hier_check("deleted");
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
}

TEST_F(RedIntf, SplitInterfaceAndChildFaceAreRefusedUnchanged)
{
  Face *sq = nullptr;
  std::vector<Face *> outer;
  ASSERT_EQ(red_two_region_build(&sq, &outer, red_edit_hier_check), 1);
  // The square's face beside it on the bottom takes its surface on every level: the square is
  // no longer alone on its surface, as when an edge has split it.
  Face *g = outer[0], *s = sq;
  for (int lv = GEO; lv <= MSH; lv++) {
    sas_face(CPY_F_GEOTYPE, red_hier_arg(g->a_ptr), red_hier_arg(s->a_ptr), 0, 0);
    if (lv < MSH) {
      g = down(lv, FACE, g);
      s = down(lv, FACE, s);
    }
  }
  const std::string snap = red_hier_snapshot();
  ASSERT_EQ(red_d_gintf(sq), 0);
  EXPECT_TRUE(log_.has("NOT_WHOLE_SURFACE"));
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
  // An SDM face that stands for a GEO face is no subdomain cut.
  log_.clear();
  ASSERT_EQ(red_d_dintf(down(GEO, FACE, outer[3])), 0);
  EXPECT_TRUE(log_.has("CHILD_FACE"));
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
}

TEST_F(RedIntf, InterfaceCutInTwoByAGeometryEdgeIsRefusedUnchanged)
{
  Face *sq = nullptr;
  std::vector<Face *> outer;
  ASSERT_EQ(red_two_region_build(&sq, &outer, red_edit_hier_check), 1);
  // A geometry edge across the square at y = 0.5 cuts it in two faces of one surface.
  Map_pnt ends[2] = {red_face_point(sq, 1, 0.5f, 0, 1e-3f), red_face_point(sq, 1, 0.5f, 1, 1e-3f)};
  Edge *e = nullptr;
  Face *half = nullptr;
  ASSERT_EQ(red_a_ge(ends, &e, &half), 1);
  red_edit_hier_check("square cut in two");
  ASSERT_NE(half, nullptr);
  for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++)
    EXPECT_EQ(red_hier_regions(static_cast<M_sub_type>(lv)).size(), 3u) << lv;
  const std::string snap = red_hier_snapshot();
  for (Face *f : {sq, half}) {
    log_.clear();
    EXPECT_EQ(red_d_gintf(f), 0);
    EXPECT_TRUE(log_.has("NOT_WHOLE_SURFACE"));
    EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
  }
}

TEST_F(RedIntf, SubdomainCutSplitsTheLowerLevelsOnly)
{
  ASSERT_EQ(red_block_build(RedBlock::Box2x1x1Halves, nullptr, red_edit_hier_check), 1);
  const std::string before = red_hier_snapshot();
  Region *r_geo = red_hier_regions(GEO_MODEL)[1];
  ASSERT_EQ(red_midsquare_add(SDM_MODEL, nullptr), 1);
  red_edit_hier_check("cut");
  EXPECT_EQ(red_hier_regions(GEO_MODEL).size(), 2u);
  for (int lv = SDM_MODEL; lv <= MSH_MODEL; lv++) {
    std::vector<std::vector<float>> got = bounded_boxes(static_cast<M_sub_type>(lv));
    ASSERT_EQ(got.size(), 2u) << lv;
    EXPECT_EQ(got[0], (std::vector<float>{0, 1, 0, 1, 0, 1})) << lv;
    EXPECT_EQ(got[1], (std::vector<float>{1, 2, 0, 1, 0, 1})) << lv;
  }
  // The cut face and both SDM regions stand for the GEO region.
  Face *cut = nullptr;
  for (Face *f : red_hier_faces(SDM_MODEL))
    if (red_lvl_parent_kind(SDM, FACE, red_hier_ptr(f)) == REGION)
      cut = f;
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(red_lvl_parent(SDM, FACE, red_hier_ptr(cut)), red_hier_ptr(r_geo));
  for (Region *r : red_hier_regions(SDM_MODEL))
    if (r != red_hier_regions(SDM_MODEL)[0]) {
      EXPECT_EQ(red_lvl_parent(SDM, REGION, red_hier_ptr(r)), red_hier_ptr(r_geo));
    }
  auto *d = reinterpret_cast<Fgeomdesc_attr *>(
      sas_face(GET_F_GEOMDESC, red_hier_arg(cut->a_ptr), 0, 0, 0));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->ref_cnt, 4);
  EXPECT_EQ(d->level, 1);
  // Removed again as one of the region's cuts.
  ASSERT_EQ(red_d_sdmregion(r_geo), 1);
  red_edit_hier_check("cut removed");
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
}

TEST_F(RedIntf, CutsAreRemovedNextToAFaceTheyTouchAndByAGeometryInterface)
{
  std::vector<Face *> outer;
  ASSERT_EQ(red_block_build(RedBlock::Box2x1x1Halves, &outer, red_edit_hier_check), 1);
  const std::string before = red_hier_snapshot();
  Region *r_geo = red_hier_regions(GEO_MODEL)[1];
  ASSERT_EQ(red_midsquare_add(SDM_MODEL, nullptr), 1);
  const std::string cut = red_hier_snapshot();
  // The x = 0 end does not touch the cut; the left bottom half does.
  ASSERT_EQ(red_d_locsdmregion(outer[2], r_geo), 1);
  EXPECT_EQ(red_text_diff(cut, red_hier_snapshot()), "");
  ASSERT_EQ(red_d_locsdmregion(outer[0], r_geo), 1);
  red_edit_hier_check("local removal");
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
  // A geometry interface in the region takes the cut away before it splits the region.
  ASSERT_EQ(red_midsquare_add(SDM_MODEL, nullptr), 1);
  Face *sq = nullptr;
  ASSERT_EQ(red_midsquare_add(GEO_MODEL, &sq), 1);
  red_edit_hier_check("geometry interface");
  for (Face *f : red_hier_faces(SDM_MODEL))
    EXPECT_NE(red_lvl_parent_kind(SDM, FACE, red_hier_ptr(f)), REGION);
  for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++)
    EXPECT_EQ(red_hier_regions(static_cast<M_sub_type>(lv)).size(), 3u) << lv;
}

TEST_F(RedIntf, RefusalsChangeNothing)
{
  ASSERT_EQ(red_block_build(RedBlock::Box2x1x1Halves, nullptr, red_edit_hier_check), 1);
  const std::string snap = red_hier_snapshot();
  // A subdomain cut outside the box without a region: the free region.
  std::vector<float> far = {5, 0, 0, 5, 1, 0, 5, 1, 1, 5, 0, 1};
  Tplgy_pts vts{4, far.data()};
  Intrp_pts none{0, 0, nullptr};
  int fe[4] = {}, fv[4] = {};
  Edge *e[4] = {};
  Vertex *v[4] = {};
  Face *f = nullptr;
  EXPECT_EQ(red_a_dintf(1e-4f, PLAN_FACE, &vts, &none, nullptr, &f, 0, fe, e, fv, v), 0);
  EXPECT_TRUE(log_.has("FREE_REGION"));
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
  // A B-spline grid without extent has no construction normal: refused before anything.
  // Every grid point lies on one line: (i, j) at y = 0.1 (i + 3 j).
  std::vector<float> grid;
  for (int j = 0; j <= 2; j++)
    for (int i = 0; i <= 2; i++)
      grid.insert(grid.end(), {1.0f, 0.1f * static_cast<float>(i + 3 * j), 0.5f});
  std::vector<float> line = {1.0f, 0.0f, 0.5f, 1.0f, 0.6f, 0.5f,
                             1.0f, 0.8f, 0.5f, 1.0f, 0.2f, 0.5f};
  Tplgy_pts sq{4, line.data()};
  Intrp_pts flat{2, 2, grid.data()};
  log_.clear();
  EXPECT_EQ(red_a_gintf(1e-4f, BSPL_FACE, &sq, &flat, nullptr, &f, 0, fe, e, fv, v), 0);
  EXPECT_FALSE(log_.has("CORNER_ISNOT_VERT"));
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
}

// A subdomain cut bounded by subdomain edges drawn across the sides of a box: deleting it asks
// each of those edges (children of faces, not of edges) for its split mark, joins the regions
// again and leaves the edges, which the cut did not make.
TEST_F(RedIntf, DeletingACutOnSubdomainEdgesRejoinsTheRegions)
{
  ASSERT_EQ(red_block_build(RedBlock::Box2x1x1, nullptr, red_edit_hier_check), 1);
  const size_t sdm_edges = red_hier_edges(SDM_MODEL).size();
  // The cut's corners: the four vertical subdomain edges split at half height.
  std::vector<Edge *> verticals;
  for (Edge *e : red_hier_edges(SDM_MODEL)) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    GeoPoint p{}, q{};
    sas_vertex(GET_XYZ, red_hier_arg(a->a_ptr), red_hier_arg(&p), 0, 0);
    sas_vertex(GET_XYZ, red_hier_arg(b->a_ptr), red_hier_arg(&q), 0, 0);
    if (p.x == q.x && p.y == q.y)
      verticals.push_back(e);
  }
  ASSERT_EQ(verticals.size(), 4u);
  for (Edge *e : verticals) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    GeoPoint p{};
    sas_vertex(GET_XYZ, red_hier_arg(a->a_ptr), red_hier_arg(&p), 0, 0);
    EdgPnt ep{e, SDM, p.x, p.y, 0.5f, 0.5f};
    ASSERT_EQ(red_spt_de(&ep), 1);
  }
  red_edit_hier_check("splits");
  // Subdomain edges across the four sides between them.
  auto xyz = [](Vertex *v) {
    GeoPoint p{};
    sas_vertex(GET_XYZ, red_hier_arg(v->a_ptr), red_hier_arg(&p), 0, 0);
    return p;
  };
  const float ring[5][2] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}};
  for (int i = 0; i < 4; i++) {
    const float *a = ring[i], *b = ring[i + 1];
    Face *side = nullptr;
    for (Face *f : red_hier_faces(GEO_MODEL)) {
      int n = 0;
      red_g_nvf(f, &n);
      std::vector<Vertex *> vs(static_cast<size_t>(n));
      red_g_vflist(f, vs.data(), n);
      bool holds = n > 0;
      for (Vertex *v : vs) {
        const GeoPoint p = xyz(v);
        // On the side's vertical plane through a and b.
        const float cross = (b[0] - a[0]) * (p.y - a[1]) - (b[1] - a[1]) * (p.x - a[0]);
        holds = holds && cross * cross < 1e-12f;
      }
      if (holds)
        side = f;
    }
    ASSERT_NE(side, nullptr) << i;
    Map_pnt d[2] = {red_face_point(side, a[0], a[1], 0.5f, 1e-4f),
                    red_face_point(side, b[0], b[1], 0.5f, 1e-4f)};
    Edge *e = nullptr;
    Face *f = nullptr;
    ASSERT_EQ(red_a_de(d, &e, &f), 1) << i;
  }
  red_edit_hier_check("ring");
  ASSERT_EQ(
      red_plane_quad_add(SDM_MODEL, {0, 0, 0.5f, 2, 0, 0.5f, 2, 1, 0.5f, 0, 1, 0.5f}, nullptr), 1);
  red_edit_hier_check("cut");
  ASSERT_EQ(red_hier_regions(SDM_MODEL).size(), 3u);
  Face *cut = nullptr;
  for (Face *f : red_hier_faces(SDM_MODEL))
    if (red_lvl_parent_kind(SDM, FACE, red_hier_ptr(f)) == REGION)
      cut = f;
  ASSERT_NE(cut, nullptr);
  // The four edges across the sides and the four pieces of the split vertical edges.
  EXPECT_EQ(red_hier_edges(SDM_MODEL).size(), sdm_edges + 8);
  ASSERT_EQ(red_d_dintf(cut), 1);
  red_edit_hier_check("cut deleted");
  for (int lv = SDM_MODEL; lv <= MSH_MODEL; lv++)
    EXPECT_EQ(red_hier_regions(static_cast<M_sub_type>(lv)).size(), 2u) << lv;
  EXPECT_EQ(red_hier_edges(SDM_MODEL).size(), sdm_edges + 8);
}

} // namespace
