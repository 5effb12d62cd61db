// Wire edges through points and volume elements entered as mesh regions, on every level, and
// their deletion.

#include "Red/red_nmanif.h"

#include "Elc/elc_defs.h"
#include "Gas/gas_msh.h"
#include "Gbl/gbl_fys.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_delmanif.h"
#include "Red/red_genops.h"
#include "Red/red_split.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_sgquery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A wire edge is recognised by its first edge use hanging directly from a shell instead of from a
// loop. The result keeps the order of red_hier_edges, so with a single wire on a level, element 0
// is that wire.
std::vector<Edge *>
wires_of(M_sub_type lv)
{
  std::vector<Edge *> out;
  for (Edge *e : red_hier_edges(lv))
    if (e->eeu_ptr && e->eeu_ptr->upptr == SHELL)
      out.push_back(e);
  return out;
}

// Reads the position through the vertex's attribute pointer, so the vertex must already carry its
// attributes.
GeoPoint
xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  sas_vertex(GET_XYZ, red_hier_arg(v->a_ptr), red_hier_arg(&p), 0, 0);
  return p;
}

float
dist(const GeoPoint &p, const GeoPoint &q)
{
  return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) +
                   (p.z - q.z) * (p.z - q.z));
}

// The value-initialised Map_pnt leaves every field but the position and c_tol at zero. The points
// keep their order, which decides which end becomes the first vertex of the add calls.
std::vector<Map_pnt>
map_points(const std::vector<GeoPoint> &p)
{
  std::vector<Map_pnt> out;
  for (const GeoPoint &q : p) {
    Map_pnt m{};
    m.x = q.x;
    m.y = q.y;
    m.z = q.z;
    m.c_tol = 1e-4f;
    out.push_back(m);
  }
  return out;
}

// The GEO (u, v) ends of the edge's curve: each must sit on the vertex of its end.
void
expect_curve_from_first_vertex(Edge *e)
{
  // The caller must first make the edge's own level current with red_setmodel, as both callers
  // here do.
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(e, &v1, &v2);
  float lo = 0, hi = 0;
  segEdgeParBox(e, &lo, &hi);
  // The start value 9, 9, 9 lies outside the boxes built here, whose coordinates run from 0 to 2,
  // so an evaluation that writes nothing fails the distance checks.
  GeoPoint p0{9, 9, 9}, p1{9, 9, 9};
  segPtAtPar(e, &lo, &p0);
  segPtAtPar(e, &hi, &p1);
  EXPECT_LT(dist(p0, xyz(v1)), 1e-4f);
  EXPECT_LT(dist(p1, xyz(v2)), 1e-4f);
}

// After a wire deletion: no wire edge on any level; its end vertices stay as lone vertices.
void
expect_no_wires(size_t n_vertices)
{
  // The same vertex count is expected on all five levels, so this suits wires added from the
  // geometry level down. A subdomain wire leaves the geometry level without its ends and needs its
  // own check.
  for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++) {
    EXPECT_TRUE(wires_of(static_cast<M_sub_type>(lv)).empty()) << lv;
    EXPECT_EQ(red_hier_vertices(static_cast<M_sub_type>(lv)).size(), n_vertices) << lv;
  }
}

class RedWire : public RedEdit {
protected:
  RedMessageLog log_;
};

// One wire to build: its points from first end to last, and the geometry type its edge must report
// on the levels that are checked for a curve.
struct WireCase {
  std::vector<GeoPoint> pts;
  Geo_type type;
};

TEST_F(RedWire, WireEdgesThroughPointsReachEveryLevelAndGoAgain)
{
  // Two points must give a LINE_EDGE, while three or more give a BSPL_EDGE, even when they are
  // collinear as in the second case.
  const WireCase cases[] = {
      {{{0.2f, 0.5f, 0.5f}, {0.8f, 0.5f, 0.5f}}, LINE_EDGE},
      // Unevenly spaced points on a line: by arc length the curve's middle is near x = 0.5
      // (through the points at even parameters it would be near x = 0.2).
      {{{0.1f, 0.5f, 0.5f}, {0.2f, 0.5f, 0.5f}, {0.9f, 0.5f, 0.5f}}, BSPL_EDGE},
      {{{0.1f, 0.3f, 0.5f},
        {0.3f, 0.5f, 0.5f},
        {0.5f, 0.6f, 0.5f},
        {0.7f, 0.5f, 0.5f},
        {0.9f, 0.3f, 0.5f}},
       BSPL_EDGE},
  };
  for (const WireCase &wc : cases) {
    // The cases have 2, 3 and 5 points, so the count alone tells which one failed.
    SCOPED_TRACE(wc.pts.size());
    // The previous case leaves its cube and two lone vertices behind; without the reset the counts
    // below would be off.
    reset();
    ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, red_edit_hier_check), 1);
    Region *r = red_hier_regions(GEO_MODEL)[1];
    std::vector<Map_pnt> mp = map_points(wc.pts);
    // Zero flags say that neither end exists yet, so both vertices are made and handed back
    // through v0 and v1.
    int found[2] = {0, 0};
    Vertex *v0 = nullptr, *v1 = nullptr;
    Edge *e = nullptr;
    ASSERT_EQ(red_a_nm_ge(GEO, r, found, static_cast<int>(mp.size()), mp.data(), &v0, &v1, &e), 1);
    red_edit_hier_check("wire");
    EXPECT_LT(dist(xyz(v0), wc.pts.front()), 1e-5f);
    EXPECT_LT(dist(xyz(v1), wc.pts.back()), 1e-5f);
    // x follows the wire down: it starts as the geometry edge and becomes its child at the end of
    // each pass.
    Edge *x = e;
    for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++) {
      const M_sub_type L = static_cast<M_sub_type>(lv);
      ASSERT_EQ(wires_of(L).size(), 1u) << lv;
      // Eight cube corners plus the two wire ends make 10.
      EXPECT_EQ(red_hier_vertices(L).size(), 10u) << lv;
      // Comparing with x proves more than the count does: the single wire on this level must be
      // the child of the wire one level up.
      EXPECT_EQ(wires_of(L)[0], x) << lv;
      // Type and curve are checked from the geometry level down to SRG_MODEL; below that just the
      // topology and the parent links are compared.
      if (lv <= SRG_MODEL) {
        EXPECT_EQ(static_cast<int>(reinterpret_cast<intptr_t>(
                      sas_edge(GET_E_GEOTYPE, red_hier_arg(x->a_ptr), 0, 0, 0))),
                  wc.type)
            << lv;
        red_setmodel(L);
        expect_curve_from_first_vertex(x);
      }
      // Hchy_level counts one lower than M_sub_type, so lv - 1 names the level x is on, and the
      // call returns its copy one level below. The mesh level is the last one and has no child to
      // step to.
      if (lv < MSH_MODEL)
        x = reinterpret_cast<Edge *>(
            red_lvl_child(static_cast<Hchy_level>(lv - 1), EDGE, red_hier_ptr(x)));
    }
    // This picks the unevenly spaced case. Its line runs from x = 0.1 to 0.9, so half of the 0.8
    // length lies at 0.1 + 0.4 = 0.5.
    if (wc.pts.size() == 3) {
      red_setmodel(GEO_MODEL);
      float lo = 0, hi = 0;
      segEdgeParBox(e, &lo, &hi);
      float mid = 0.5f * (lo + hi);
      GeoPoint pm{0, 0, 0};
      segPtAtPar(e, &mid, &pm);
      EXPECT_NEAR(pm.x, 0.5f, 0.03f);
    }
    // Deleting through the geometry edge must take the copies on the lower levels too. The ends
    // are not removed with it, so the count stays at 10.
    ASSERT_EQ(red_d_nm_ge(e), 1);
    red_edit_hier_check("deleted");
    expect_no_wires(10);
  }
}

TEST_F(RedWire, GivenEndsAreReusedAndReversedPointsStoredFromTheFirstVertex)
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, red_edit_hier_check), 1);
  Region *r = red_hier_regions(GEO_MODEL)[1];
  // The first wire runs from A to B, both new, which brings each level to 10 vertices.
  std::vector<Map_pnt> ab = map_points({{0.2f, 0.2f, 0.5f}, {0.8f, 0.2f, 0.5f}});
  int none[2] = {0, 0};
  Vertex *A = nullptr, *B = nullptr;
  Edge *e1 = nullptr;
  ASSERT_EQ(red_a_nm_ge(GEO, r, none, 2, ab.data(), &A, &B, &e1), 1);
  // From a new point C back to the existing B: the points run from the far end.
  std::vector<Map_pnt> cb =
      map_points({{0.5f, 0.8f, 0.5f}, {0.7f, 0.6f, 0.55f}, {0.8f, 0.2f, 0.5f}});
  // The flags go by end: 0 asks for a new vertex at the first point, 1 says that the vertex passed
  // for the last point is to be used.
  int last[2] = {0, 1};
  Vertex *C = nullptr, *B2 = B;
  Edge *e2 = nullptr;
  ASSERT_EQ(red_a_nm_ge(GEO, r, last, 3, cb.data(), &C, &B2, &e2), 1);
  // A given vertex must come back unchanged and not be replaced by a new one at the same place.
  EXPECT_EQ(B2, B);
  red_edit_hier_check("second wire");
  red_setmodel(GEO_MODEL);
  // Whichever end red_g_ve reports first, the low end of the parameter range must lie on it, even
  // though the points were passed from C to B.
  expect_curve_from_first_vertex(e2);
  // Between two existing vertices no vertex is made on any level.
  std::vector<size_t> nv;
  for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++)
    nv.push_back(red_hier_vertices(static_cast<M_sub_type>(lv)).size());
  // Eight corners plus A, B and C make 11, on each of the five levels.
  EXPECT_EQ(nv, std::vector<size_t>(5, 11u));
  std::vector<Map_pnt> ac = map_points({{0.2f, 0.2f, 0.5f}, {0.5f, 0.8f, 0.5f}});
  // With both ends given, the third wire closes the triangle A, B, C. The vertex count must stay
  // at 11 while the wires go up to 3.
  int both[2] = {1, 1};
  Vertex *A2 = A, *C2 = C;
  Edge *e3 = nullptr;
  ASSERT_EQ(red_a_nm_ge(GEO, r, both, 2, ac.data(), &A2, &C2, &e3), 1);
  red_edit_hier_check("third wire");
  for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++) {
    EXPECT_EQ(red_hier_vertices(static_cast<M_sub_type>(lv)).size(), 11u) << lv;
    EXPECT_EQ(wires_of(static_cast<M_sub_type>(lv)).size(), 3u) << lv;
  }
  // Each vertex is shared by two wires, so the first deletions remove an edge whose ends are still
  // in use. The hierarchy is checked after each one, not just at the end.
  for (Edge *e : {e3, e2, e1}) {
    ASSERT_EQ(red_d_nm_ge(e), 1);
    red_edit_hier_check("deleted");
  }
  // A, B and C outlive their last wire as lone vertices, hence 11 and not the cube's 8.
  expect_no_wires(11);
}

TEST_F(RedWire, RefusalsAndBoundingEdgesChangeNothing)
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, red_edit_hier_check), 1);
  // The snapshot is taken before the first refused call and compared after the last, so a partial
  // change by one of the three calls would show.
  const std::string snap = red_hier_snapshot();
  Region *r = red_hier_regions(GEO_MODEL)[1];
  std::vector<Map_pnt> one = map_points({{0.5f, 0.5f, 0.5f}});
  int found[2] = {0, 0};
  Vertex *v0 = nullptr, *v1 = nullptr;
  Edge *e = nullptr;
  // One point cannot supply two ends, so the add must return 0.
  EXPECT_EQ(red_a_nm_ge(GEO, r, found, 1, one.data(), &v0, &v1, &e), 0);
  // The cube's own edges bound faces and are not wires, so both the geometry and the mesh deletion
  // must refuse them.
  EXPECT_EQ(red_d_nm_ge(red_hier_edges(GEO_MODEL)[0]), 0);
  EXPECT_EQ(red_d_nm_hme(red_hier_edges(MSH_MODEL)[0]), 0);
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
}

// A wire that exists on the geometry level only (nothing below to carry the deletion to) is
// still deleted, and only then reported as deleted.
TEST_F(RedWire, WireWithoutALowerCopyIsStillDeleted)
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, red_edit_hier_check), 1);
  // The low-level add below works on one level, so the geometry level is made current first.
  red_setmodel(GEO_MODEL);
  GeoPoint p[2] = {{0.2f, 0.5f, 0.5f}, {0.8f, 0.5f, 0.5f}};
  int found[2] = {0, 0};
  Vertex *v0 = nullptr, *v1 = nullptr;
  Edge *e = nullptr;
  // red_a_nmanif_e adds to the geometry level alone, unlike red_a_nm_ge, which carries the wire
  // down to the mesh. The geometry records of the edge and its two ends are therefore made by hand
  // in the next calls.
  ASSERT_EQ(red_a_nmanif_e(GEO, red_hier_regions(GEO_MODEL)[1], found, 2, p, &v0, &v1, &e), 1);
  sas_edge(MAKE_GEO_EDGE, red_hier_arg(e->a_ptr), 0, 0, 0);
  sas_vertex(MAKE_GEO_VERTEX, red_hier_arg(v0->a_ptr), 0, 0, 0);
  sas_vertex(MAKE_GEO_VERTEX, red_hier_arg(v1->a_ptr), 0, 0, 0);
  ASSERT_EQ(wires_of(GEO_MODEL).size(), 1u);
  EXPECT_EQ(red_d_nm_ge(e), 1);
  EXPECT_TRUE(wires_of(GEO_MODEL).empty());
}

TEST_F(RedWire, SplitWireIsDeletedWholeAndAddingClearsSubdomainCuts)
{
  ASSERT_EQ(red_block_build(RedBlock::Box2x1x1Halves, nullptr, red_edit_hier_check), 1);
  // Puts a cut into the subdomain level before the wire is added, so there is something for the
  // add to clear.
  ASSERT_EQ(red_midsquare_add(SDM_MODEL, nullptr), 1);
  Region *r = red_hier_regions(GEO_MODEL)[1];
  std::vector<Map_pnt> mp = map_points({{0.2f, 0.5f, 0.5f}, {1.8f, 0.5f, 0.5f}});
  int found[2] = {0, 0};
  Vertex *v0 = nullptr, *v1 = nullptr;
  Edge *e = nullptr;
  ASSERT_EQ(red_a_nm_ge(GEO, r, found, 2, mp.data(), &v0, &v1, &e), 1);
  red_edit_hier_check("wire");
  // A subdomain face whose parent is a region lies inside that region instead of on a geometry
  // face. None may be left, which shows that adding the wire removed the cut.
  for (Face *f : red_hier_faces(SDM_MODEL))
    EXPECT_NE(red_lvl_parent_kind(SDM, FACE, red_hier_ptr(f)), REGION);
  // Split on every level, then deleted through one piece.
  EdgPnt ep{e, GEO, 1.0f, 0.5f, 0.5f, 0.5f};
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  // The split point is the middle of the wire: x = (0.2 + 1.8) / 2 = 1.0, with y and z at 0.5.
  ASSERT_EQ(red_spt_ge(&ep, &ne, &nv), 1);
  red_edit_hier_check("split");
  EXPECT_EQ(wires_of(GEO_MODEL).size(), 2u);
  // Just the new piece is passed, yet both pieces must go. The box has 12 vertices of its own, so
  // with the two ends 14 remain.
  ASSERT_EQ(red_d_nm_ge(ne), 1);
  red_edit_hier_check("deleted");
  // The split vertex went with the pieces' join; the two ends stay.
  expect_no_wires(14);
}

TEST_F(RedWire, SubdomainWireStandsForTheGeometryRegion)
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, red_edit_hier_check), 1);
  Region *r_geo = red_hier_regions(GEO_MODEL)[1];
  Region *r_sdm = red_hier_regions(SDM_MODEL)[1];
  std::vector<Map_pnt> mp =
      map_points({{0.2f, 0.5f, 0.5f}, {0.5f, 0.6f, 0.5f}, {0.8f, 0.5f, 0.5f}});
  int found[2] = {0, 0};
  Vertex *v0 = nullptr, *v1 = nullptr;
  Edge *e = nullptr;
  // The wire starts at the subdomain level, so it gets copies below but no geometry edge above.
  ASSERT_EQ(red_a_nm_de(SDM, r_sdm, found, 3, mp.data(), &v0, &v1, &e), 1);
  red_edit_hier_check("subdomain wire");
  EXPECT_TRUE(wires_of(GEO_MODEL).empty());
  for (int lv = SDM_MODEL; lv <= MSH_MODEL; lv++)
    EXPECT_EQ(wires_of(static_cast<M_sub_type>(lv)).size(), 1u) << lv;
  // With no geometry edge to point to, the wire and its end have the enclosing geometry region as
  // parent. The kind is checked as well because the parent may be an edge, a face or a region.
  EXPECT_EQ(red_lvl_parent_kind(SDM, EDGE, red_hier_ptr(e)), REGION);
  EXPECT_EQ(red_lvl_parent(SDM, EDGE, red_hier_ptr(e)), red_hier_ptr(r_geo));
  EXPECT_EQ(red_lvl_parent(SDM, VERTEX, red_hier_ptr(v0)), red_hier_ptr(r_geo));
  ASSERT_EQ(red_d_nm_hde(e), 1);
  red_edit_hier_check("deleted");
  EXPECT_TRUE(wires_of(GEO_MODEL).empty());
  // The geometry level is left out of the vertex count: the two ends were made from the subdomain
  // level down, giving 8 + 2 = 10 there.
  for (int lv = SDM_MODEL; lv <= MSH_MODEL; lv++) {
    EXPECT_TRUE(wires_of(static_cast<M_sub_type>(lv)).empty()) << lv;
    EXPECT_EQ(red_hier_vertices(static_cast<M_sub_type>(lv)).size(), 10u) << lv;
  }
}

// Gives the low x of the region's box, used to tell the two halves of the cut box apart: the right
// one starts at x = 1.
float
box_x0(Region *r)
{
  float b[6];
  sas_region(GET_REGION_BOX, red_hier_arg(r->a_ptr), red_hier_arg(b), 0, 0);
  return b[0];
}

int
region_type(Region *r)
{
  // The query returns an integer in a pointer, so it goes through intptr_t before being narrowed
  // to int.
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_msh_region(GET_M_R_TYPE, red_hier_arg(r->a_ptr), 0, 0, 0)));
}

// The MSH regions with the SDV region as parent, by element type.
std::vector<int>
mesh_region_types(Region *r_sdv)
{
  std::vector<int> out;
  for (Region *r : red_hier_regions(MSH_MODEL))
    if (red_lvl_parent(MSH, REGION, red_hier_ptr(r)) == red_hier_ptr(r_sdv))
      out.push_back(region_type(r));
  // Sorting makes the result independent of ring order. Expected lists must therefore be written
  // in ascending order of the type constants, such as NO_ELEMENT, W6, P5, T4.
  std::sort(out.begin(), out.end());
  return out;
}

class RedMreg : public RedEdit {
protected:
  // Collects the messages raised during a test, so the refusal test can look for their texts with
  // has().
  RedMessageLog log_;
};

TEST_F(RedMreg, ElementWithEveryFaceInPlaceOnlyRecordsItsType)
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, red_edit_hier_check), 1);
  const std::string snap = red_hier_snapshot();
  Region *r_sdv = red_hier_regions(SDV_MODEL)[1];
  // The cube's corners as a hexahedron: bottom counter-clockwise from below, then the top.
  std::vector<GeoPoint> b8 = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0},
                              {0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}};
  // All six faces of the hexahedron are already there as the cube's faces, so no face or region
  // has to be made.
  ASSERT_EQ(red_a_mreg(1e-4f, 8, b8.data(), r_sdv), 1);
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
  // The snapshot must stay equal, so the new type is checked on the mesh region itself.
  EXPECT_EQ(mesh_region_types(r_sdv), std::vector<int>{B8});
}

TEST_F(RedMreg, ElementsBuildMeshRegionsOnExistingFacesAndGoWithTheVolumeMesh)
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, red_edit_hier_check), 1);
  // The face count before the elements is the baseline for both the 11 added faces and their
  // removal.
  const size_t msh_faces = red_hier_faces(MSH_MODEL).size();
  Region *r_sdv = red_hier_regions(SDV_MODEL)[1];
  // A pyramid on the bottom face, a tetrahedron on one of its sides, a wedge on the top face.
  std::vector<GeoPoint> p5 = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 0.5f}};
  std::vector<GeoPoint> t4 = {{0.5f, 0.5f, 0.5f}, {1, 0, 0}, {0, 0, 0}, {0.5f, 0.1f, 0.5f}};
  std::vector<GeoPoint> w6 = {{0, 0, 1}, {1, 0, 1},          {1, 1, 1},
                              {0, 1, 1}, {0.5f, 0.1f, 0.6f}, {0.5f, 0.9f, 0.6f}};
  // The order matters: an element needs a face already in place. The pyramid stands on the cube's
  // bottom, and the tetrahedron then uses the pyramid side through (0, 0, 0), (1, 0, 0) and the
  // apex.
  ASSERT_EQ(red_a_mreg(1e-4f, 5, p5.data(), r_sdv), 1);
  red_edit_hier_check("pyramid");
  ASSERT_EQ(red_a_mreg(1e-4f, 4, t4.data(), r_sdv), 1);
  red_edit_hier_check("tetrahedron");
  ASSERT_EQ(red_a_mreg(1e-4f, 6, w6.data(), r_sdv), 1);
  red_edit_hier_check("wedge");
  // The three elements do not fill the cube, so a fourth mesh region without an element type
  // remains for the rest.
  EXPECT_EQ(mesh_region_types(r_sdv), (std::vector<int>{NO_ELEMENT, W6, P5, T4}));
  // New faces: four pyramid sides, three tetrahedron faces, four wedge faces, each typed and
  // standing for the SDV region.
  std::vector<Face *> elem;
  // The parent kind separates the element faces from the cube's own, which stand for faces of the
  // level above.
  for (Face *f : red_hier_faces(MSH_MODEL))
    if (red_lvl_parent_kind(MSH, FACE, red_hier_ptr(f)) == REGION)
      elem.push_back(f);
  EXPECT_EQ(elem.size(), 11u);
  EXPECT_EQ(red_hier_faces(MSH_MODEL).size(), msh_faces + 11);
  int tris = 0, quads = 0;
  for (Face *f : elem) {
    EXPECT_EQ(red_lvl_parent(MSH, FACE, red_hier_ptr(f)), red_hier_ptr(r_sdv));
    const int t = static_cast<int>(
        reinterpret_cast<intptr_t>(sas_msh_face(GET_M_F_TYPE, red_hier_arg(f->a_ptr), 0, 0, 0)));
    // The comparison adds 1 or 0. Triangles: 4 from the pyramid, 3 from the tetrahedron and 2 from
    // the wedge, 9 in all. The 2 quadrilaterals are the wedge's sides away from the top face.
    tris += t == T3;
    quads += t == Q4;
  }
  EXPECT_EQ(tris, 9);
  EXPECT_EQ(quads, 2);
  // Elements divide the mesh level alone; the four levels above keep the exterior and the cube.
  for (int lv = GEO_MODEL; lv < MSH_MODEL; lv++)
    EXPECT_EQ(red_hier_regions(static_cast<M_sub_type>(lv)).size(), 2u) << lv;

  // The volume mesh goes: the element faces, their types, the mesh flag and the domain number.
  Region *r_sdm = red_hier_regions(SDM_MODEL)[1];
  int key = -1;
  // Registers a volume mesh entry, so the deletion has one to drop. The key starts at -1 so that
  // an add which sets nothing is caught.
  gas_AddMSH(gasFalse, "volume", nullptr, &key);
  ASSERT_GE(key, 0);
  // The deletion starts from the SDV region, while the domain number is kept on the SDM region
  // above it. Setting both records here lets the test see that both are cleared.
  sas_sdm_region(SET_FEMDOMAIN_NUM, red_hier_arg(r_sdm->a_ptr), key, 0, 0);
  sas_sdv_region(SET_MESH_FLAG, red_hier_arg(r_sdv->a_ptr), 0, 0, 0);
  ASSERT_EQ(red_d_volmesh(r_sdv), 1);
  red_edit_hier_check("volume mesh deleted");
  EXPECT_EQ(red_hier_faces(MSH_MODEL).size(), msh_faces);
  // Removing the element faces must merge the four mesh regions back into one, leaving it and the
  // exterior.
  EXPECT_EQ(red_hier_regions(MSH_MODEL).size(), 2u);
  EXPECT_EQ(mesh_region_types(r_sdv), std::vector<int>{NO_ELEMENT});
  EXPECT_EQ(sas_sdv_region(TST_MESH_FLAG, red_hier_arg(r_sdv->a_ptr), 0, 0, 0), nullptr);
  // A region without a volume mesh reports -1 as its domain number.
  EXPECT_EQ(static_cast<int>(reinterpret_cast<intptr_t>(
                sas_sdm_region(GET_FEMDOMAIN_NUM, red_hier_arg(r_sdm->a_ptr), 0, 0, 0))),
            -1);
  mshMesh3dHandle gone = nullptr;
  EXPECT_EQ(gas_GetMSH(key, &gone), gasFalse);
  // An unmeshed region: nothing to do.
  const std::string snap = red_hier_snapshot();
  // Success here means that no volume mesh is left, so a second call also returns 1.
  EXPECT_EQ(red_d_volmesh(r_sdv), 1);
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
}

TEST_F(RedMreg, DeletingTheMeshOfAFaceBesideAMeshedRegionTakesTheVolumeMeshFirst)
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, red_edit_hier_check), 1);
  const size_t msh_faces = red_hier_faces(MSH_MODEL).size();
  Region *r_sdv = red_hier_regions(SDV_MODEL)[1];
  Region *r_sdm = red_hier_regions(SDM_MODEL)[1];
  std::vector<GeoPoint> p5 = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 0.5f}};
  ASSERT_EQ(red_a_mreg(1e-4f, 5, p5.data(), r_sdv), 1);
  int key = -1;
  gas_AddMSH(gasFalse, "volume", nullptr, &key);
  ASSERT_GE(key, 0);
  sas_sdm_region(SET_FEMDOMAIN_NUM, red_hier_arg(r_sdm->a_ptr), key, 0, 0);
  sas_sdv_region(SET_MESH_FLAG, red_hier_arg(r_sdv->a_ptr), 0, 0, 0);
  // The cube's faces carry no surface mesh of their own: 0, with the volume mesh gone.
  Face *side = red_hier_faces(SDV_MODEL)[0];
  // The return value speaks for the face's own mesh only: it is 0 although the call has deleted
  // the volume mesh beside the face.
  EXPECT_EQ(red_d_mesharea(side), 0);
  red_edit_hier_check("face mesh deleted beside the volume mesh");
  EXPECT_EQ(red_hier_faces(MSH_MODEL).size(), msh_faces);
  EXPECT_EQ(mesh_region_types(r_sdv), std::vector<int>{NO_ELEMENT});
  EXPECT_EQ(sas_sdv_region(TST_MESH_FLAG, red_hier_arg(r_sdv->a_ptr), 0, 0, 0), nullptr);
  mshMesh3dHandle gone = nullptr;
  EXPECT_EQ(gas_GetMSH(key, &gone), gasFalse);
}

TEST_F(RedMreg, ElementsWithoutAFaceInPlaceOrWrongCornersAreRefused)
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, red_edit_hier_check), 1);
  const std::string snap = red_hier_snapshot();
  Region *r_sdv = red_hier_regions(SDV_MODEL)[1];
  // None of this tetrahedron's faces lies on the cube, so there is nothing to attach it to.
  std::vector<GeoPoint> floating = {
      {0.2f, 0.2f, 0.2f}, {0.6f, 0.2f, 0.2f}, {0.2f, 0.6f, 0.2f}, {0.2f, 0.2f, 0.6f}};
  EXPECT_EQ(red_a_mreg(1e-4f, 4, floating.data(), r_sdv), 0);
  EXPECT_TRUE(log_.has("NOFACE_EXIST_ERR"));
  EXPECT_TRUE(log_.has("exist in red-database.  Can not add element."));
  // The corner count chooses the element: 4, 5, 6 and 8 are used in these tests, and 7 matches
  // none.
  std::vector<GeoPoint> seven(7, GeoPoint{0.5f, 0.5f, 0.5f});
  EXPECT_EQ(red_a_mreg(1e-4f, 7, seven.data(), r_sdv), 0);
  EXPECT_TRUE(log_.has("CANT_ADD_ELEM"));
  EXPECT_TRUE(log_.has("Wrong number of corner points."));
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
}

// Every MSH region's element type, in ring order.
std::vector<int>
all_mesh_types()
{
  std::vector<int> out;
  for (Region *r : red_hier_regions(MSH_MODEL))
    out.push_back(region_type(r));
  return out;
}

TEST_F(RedMreg, CutsWiresAndMeshRegionsRoundTripThroughTheModelFile)
{
  // mkdtemp overwrites the X characters in place, so the template must be a writable array and not
  // a string literal.
  char tmpl[] = "/tmp/red_nmanif_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string a_path = dir + "/a", b_path = dir + "/b";
  // A fixed date keeps the two written files comparable byte by byte; it is set back to null after
  // the loop.
  gbl_fys_set_date("Thu Jan  1 00:00:00 2026");
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii);
    reset();
    ASSERT_EQ(red_block_build(RedBlock::Box2x1x1Halves, nullptr, red_edit_hier_check), 1);
    // A geometry wire through the box, then the subdomain cut at x = 1 and a subdomain wire in
    // the right half.
    std::vector<Map_pnt> gw =
        map_points({{0.2f, 0.3f, 0.3f}, {1.0f, 0.4f, 0.35f}, {1.8f, 0.3f, 0.3f}});
    int none[2] = {0, 0};
    Vertex *v0 = nullptr, *v1 = nullptr;
    Edge *e = nullptr;
    // The geometry wire has to come before the cut, because adding one clears the subdomain cuts.
    ASSERT_EQ(red_a_nm_ge(GEO, red_hier_regions(GEO_MODEL)[1], none, 3, gw.data(), &v0, &v1, &e),
              1);
    ASSERT_EQ(red_midsquare_add(SDM_MODEL, nullptr), 1);
    Region *right = nullptr;
    // Region 0 is skipped and the right half is found by its box. The exact comparison with 1.0f
    // holds only if the cut lies precisely at x = 1.
    for (Region *r : red_hier_regions(SDM_MODEL))
      if (r != red_hier_regions(SDM_MODEL)[0] && box_x0(r) == 1.0f)
        right = r;
    ASSERT_NE(right, nullptr);
    std::vector<Map_pnt> dw = map_points({{1.2f, 0.7f, 0.7f}, {1.8f, 0.7f, 0.7f}});
    int none2[2] = {0, 0};
    ASSERT_EQ(red_a_nm_de(SDM, right, none2, 2, dw.data(), &v0, &v1, &e), 1);
    // The right half's SDV region gets a pyramid on its bottom.
    Region *r_sdv = reinterpret_cast<Region *>(
        red_lvl_child(SRG, REGION, red_lvl_child(SDM, REGION, red_hier_ptr(right))));
    std::vector<GeoPoint> p5 = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1.5f, 0.5f, 0.25f}};
    // The pyramid's base is the bottom of the right half, x from 1 to 2, which supplies the face
    // that must be in place.
    ASSERT_EQ(red_a_mreg(1e-4f, 5, p5.data(), r_sdv), 1);
    red_edit_hier_check("built");
    const std::string snap = red_hier_snapshot();
    const std::vector<int> types = all_mesh_types();
    // Makes sure that the file about to be written really holds an element, so that the later
    // comparison of types is not an empty one.
    ASSERT_EQ(std::count(types.begin(), types.end(), P5), 1);
    ASSERT_EQ(gbl_write_fys(a_path.c_str(), "nmanif", ascii), 1);
    // Empties the model, so what is compared after the read can come only from the file.
    reset();
    int vers[2] = {0, 0};
    ASSERT_EQ(gbl_read_fys(a_path.c_str(), vers, ascii), 1);
    red_edit_hier_check("read");
    EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
    // These types are not sorted, so the order of the mesh regions must survive the file as well.
    EXPECT_EQ(all_mesh_types(), types);
    // Writing the model that was read and comparing bytes also covers content that neither the
    // snapshot nor the types show.
    ASSERT_EQ(gbl_write_fys(b_path.c_str(), "nmanif", ascii), 1);
    EXPECT_TRUE(red_file_bytes(a_path) == red_file_bytes(b_path));
  }
  gbl_fys_set_date(nullptr);
  // rmdir removes an empty directory only, so the backups go as well. An unlink of a path that
  // does not exist just fails without effect.
  for (const std::string &p : {a_path, b_path, a_path + ".bck", b_path + ".bck"})
    unlink(p.c_str());
  rmdir(dir.c_str());
}

} // namespace
