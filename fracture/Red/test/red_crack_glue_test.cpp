// Cracks taken out again: crack codes, mates and crack numbers removed on every level, cracks
// moved to another crack object, and torn pairs glued back level by level, so that a crack
// nucleated and then deleted leaves the model it was made in.

#include "Red/red_gluehier.h"

#include "Gas/test/test_crack.h"
#include "Red/red_adj.h"
#include "Red/red_crk.h"
#include "Red/red_hedit_int.h"
#include "Red/red_locate.h"
#include "Red/test/red_crack_fixture.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hedit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace red_hedit_test;

// Two points, (1, 0.5, 0.25) and (1, 0.5, 0.75), by which edge_at finds the edge that the cells p_
// and q_ have in common.
constexpr float kShared[6] = {1, 0.5f, 0.25f, 1, 0.5f, 0.75f};

int
code_of(Face *f)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_face(GET_FRAC_CODE, a(f->a_ptr), 0, 0, 0)));
}
int
code_of(Edge *e)
{
  return red_edge_test::code_of(e);
}
int
code_of(Vertex *v)
{
  return red_edge_test::code_of(v);
}

// Every type other than Face and Edge comes out as VERTEX, so use it with these three entity types
// only.
template <class T>
constexpr Desc_type kKind = std::is_same_v<T, Face>   ? FACE
                            : std::is_same_v<T, Edge> ? EDGE
                                                      : VERTEX;

// The entity and its copies on the levels below through the down links.
template <class T>
std::vector<T *>
images_of(T *geo)
{
  // Entry i belongs to level GEO + i. The walk stops at the first missing child, and that null
  // stays as the last entry.
  std::vector<T *> out{geo};
  for (int lv = GEO; lv < MSH && out.back(); lv++)
    out.push_back(rh_child(lv, kKind<T>, out.back()));
  return out;
}

// The handler is passed in, so one helper serves faces, edges and vertices; it has to be the
// handler that fits the kind of the record.
int
num_bc(Sas_handler h, Attr_ptr at)
{
  return static_cast<int>(reinterpret_cast<intptr_t>(h(GET_NUMBC, a(at), 0, 0, 0)));
}

bool
crack_surface_flag(Face *f)
{
  return sas_face(TST_CRK_SURF, a(f->a_ptr), 0, 0, 0) != nullptr;
}

class RedCrackUndo : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    crk_ = test_crack_new(gasThreeDCrack, nullptr);
  }
  // The two-region box with its square cut into cells; *before its shape.
  void box()
  {
    ASSERT_EQ(red_two_region_build(&sq_, nullptr, nullptr), 1);
    ASSERT_EQ(red_midsquare_cells(sq_, &p_, &q_), 1);
    // Taken before any crack is made; the glue tests compare their final model with this text.
    before_ = red_hier_shape();
  }
  // The collection points into its own vector, so it is kept in a local variable for the whole
  // call. GEO is made current again for the steps that follow.
  void nucleate(const std::vector<Face *> &faces)
  {
    RedFaceCollection c(faces);
    ASSERT_EQ(red_ncl_crack(crk_, &c.col), 1);
    check_all("nucleated");
    red_setmodel(GEO_MODEL);
  }
  // The crack's GEO faces, edges and vertices, mates included.
  template <class T> std::vector<T *> crack_entities(const std::vector<T *> &all)
  {
    std::vector<T *> out;
    for (T *x : all) {
      bool part;
      if constexpr (std::is_same_v<T, Face>) {
        Face *m = sas_GetMateFace(x);
        // A face or edge counts if it or its mate carries the crack's number, so both copies are
        // found even when one alone is recorded.
        part = sas_FaceIsPartOfCrkObj(x, crk_) || (m && sas_FaceIsPartOfCrkObj(m, crk_));
      } else if constexpr (std::is_same_v<T, Edge>) {
        Edge *m = sas_GetMateEdge(x);
        part = sas_EdgeIsPartOfCrkObj(x, crk_) || (m && sas_EdgeIsPartOfCrkObj(m, crk_));
      } else {
        // This test names no crack, so in a model with several cracks it would take the vertices
        // of all of them.
        part = sas_VtIsPartOfCrk(x);
      }
      if (part)
        out.push_back(x);
    }
    return out;
  }
  Face *sq_ = nullptr, *p_ = nullptr, *q_ = nullptr;
  OdcObject crk_ = 0;
  std::string before_;
  RedMessageLog log_;
};

// ---- Crack codes removed ----

TEST_F(RedCrackUndo, CodesMatesNumbersAndConditionsGoOnEveryImage)
{
  for (int inserted : {0, 1}) {
    SCOPED_TRACE(inserted);
    // Each way starts from an empty model, and the crack object is made anew for it.
    reset();
    crk_ = test_crack_new(gasThreeDCrack, nullptr);
    if (inserted) {
      ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
      // A triangle at height z = 0.5, wholly inside the cube, so the inserted crack touches no
      // outer face.
      std::vector<float> tri = {0.2f, 0.2f, 0.5f, 0.8f, 0.2f, 0.5f, 0.5f, 0.8f, 0.5f};
      Tplgy_pts vts{3, tri.data()};
      Intrp_pts pts{0, 0, nullptr};
      ASSERT_EQ(red_a_crk(crk_, 1e-4f, PLAN_FACE, &vts, &pts), 1);
    } else {
      box();
      nucleate({p_, q_});
    }
    red_setmodel(GEO_MODEL);
    // Collected while the crack is still recorded; after the removal nothing would tell these
    // entities from the rest.
    const std::vector<Face *> faces = crack_entities(faces_of(GEO));
    const std::vector<Edge *> edges = crack_entities(edges_of(GEO_MODEL));
    const std::vector<Vertex *> verts = crack_entities(verts_of(GEO));
    ASSERT_FALSE(faces.empty());
    ASSERT_FALSE(edges.empty());
    // Each entity gets a condition first, so that a count of 0 afterwards means it was removed.
    for (Face *f : faces)
      sas_geo_face(ADD_BC, a(f->a_ptr), 7, 0, 0);
    for (Edge *e : edges)
      sas_geo_edge(ADD_BC, a(e->a_ptr), 7, 0, 0);
    for (Vertex *v : verts)
      sas_geo_vertex(ADD_BC, a(v->a_ptr), 7, 0, 0);
    ASSERT_EQ(red_del_hier_crkcode(crk_), 1);
    check_all("uncoded");
    for (Face *f : faces) {
      EXPECT_EQ(num_bc(sas_geo_face, f->a_ptr), 0);
      OdcObject own = 0;
      EXPECT_FALSE(sas_GetCrkGeoFace(f, &own));
      EXPECT_FALSE(crack_surface_flag(f));
      int lv = GEO;
      for (Face *x : images_of(f)) {
        // The level is switched before each image is read and then moves on with the walk; GEO is
        // set again before the next entity.
        rh_level(lv++);
        EXPECT_EQ(code_of(x), 0);
        EXPECT_EQ(sas_GetMateFace(x), nullptr);
      }
      red_setmodel(GEO_MODEL);
    }
    for (Edge *e : edges) {
      EXPECT_EQ(num_bc(sas_geo_edge, e->a_ptr), 0);
      OdcObject own = 0;
      EXPECT_FALSE(sas_GetCrkGeoEdge(e, &own));
      int lv = GEO;
      for (Edge *x : images_of(e)) {
        rh_level(lv++);
        EXPECT_EQ(code_of(x), 0);
        EXPECT_EQ(sas_GetMateEdge(x), nullptr);
      }
      red_setmodel(GEO_MODEL);
    }
    for (Vertex *v : verts) {
      EXPECT_EQ(num_bc(sas_geo_vertex, v->a_ptr), 0);
      int lv = GEO;
      for (Vertex *x : images_of(v)) {
        rh_level(lv++);
        EXPECT_EQ(code_of(x), 0);
        EXPECT_EQ(sas_GetMateVt(x), nullptr);
      }
      red_setmodel(GEO_MODEL);
    }
  }
}

// The second call finds nothing left under the old number and must still succeed without a change.
// Replacing a number by itself has to be harmless too.
TEST_F(RedCrackUndo, RenumberingTwiceIsRenumberingOnce)
{
  box();
  nucleate({p_, q_});
  OdcObject other = test_crack_new(gasThreeDCrack, nullptr);
  ASSERT_EQ(red_ReplaceCrackNum(crk_, other), 1);
  const std::string once = red_hier_snapshot();
  ASSERT_EQ(red_ReplaceCrackNum(crk_, other), 1);
  EXPECT_EQ(red_text_diff(once, red_hier_snapshot()), "");
  ASSERT_EQ(red_ReplaceCrackNum(other, other), 1);
  EXPECT_EQ(red_text_diff(once, red_hier_snapshot()), "");
  red_setmodel(GEO_MODEL);
  for (Face *f : faces_of(GEO))
    if (sas_FaceIsPartOfCrk(f)) {
      EXPECT_TRUE(sas_FaceIsPartOfCrkObj(f, other));
    }
  for (Edge *e : edges_of(GEO_MODEL))
    if (sas_EdgeIsPartOfCrk(e)) {
      EXPECT_TRUE(sas_EdgeIsPartOfCrkObj(e, other));
    }
}

// The ring joins a mated pair with a third edge from the front, so undoing pairs alone would leave
// it standing. All three must end without ring and without mate.
TEST_F(RedCrackUndo, MatesAndABranchRingOfThreeAreDissolved)
{
  box();
  nucleate({p_, q_});
  Edge *mid = edge_at(GEO, kShared);
  ASSERT_NE(mid, nullptr);
  Edge *mate = sas_GetMateEdge(mid);
  ASSERT_NE(mate, nullptr);
  Edge *front = nullptr;
  // Takes the first edge whose whole code is 3, which means it has no side part and is not one of
  // the torn pair.
  for (Edge *e : edges_of(GEO_MODEL))
    if (code_of(e) == 3 && !front)
      front = e;
  ASSERT_NE(front, nullptr);
  Edge *ring[3] = {mid, mate, front};
  ASSERT_TRUE(sas_EdgeSetBranchMates(3, ring));
  ASSERT_EQ(sas_NumEdgeBranchMates(mid), 3);
  ASSERT_EQ(red_RemoveMates(crk_), 1);
  for (Edge *e : ring) {
    EXPECT_FALSE(sas_EdgeHasBranchMate(e));
    EXPECT_EQ(sas_GetMateEdge(e), nullptr);
  }
  for (Face *f : faces_of(GEO))
    EXPECT_EQ(sas_GetMateFace(f), nullptr);
  for (Vertex *v : verts_of(GEO))
    EXPECT_EQ(sas_GetMateVt(v), nullptr);
}

// Taking the side away must not touch the category: a crack face stays a surface face and keeps
// its flag. Only a face whose code drops to 0 loses the flag.
TEST_F(RedCrackUndo, RemovedSidesLeaveTheCategory)
{
  box();
  nucleate({p_, q_});
  Face *mate = sas_GetMateFace(p_);
  ASSERT_NE(mate, nullptr);
  ASSERT_TRUE(crack_surface_flag(p_));
  Face *pair[1] = {p_};
  ASSERT_EQ(red_RemoveFaceSides(1, pair), 1);
  // Only p_ was passed in, but its mate has to change with it.
  for (Face *f : {p_, mate}) {
    EXPECT_EQ(sas_GetDSface(f), sSymm);
    EXPECT_EQ(sas_GetDCface(f), fSurf);
    EXPECT_TRUE(crack_surface_flag(f));
  }
  // A face with a side but no category ends with no code, and without the flag.
  Face *plain = nullptr;
  for (Face *f : faces_of(GEO))
    if (!sas_FaceIsPartOfCrk(f) && !plain)
      plain = f;
  ASSERT_NE(plain, nullptr);
  // Side part 0x100 with low byte 0: without the side nothing is left, so the code must become 0.
  // The flag is set by hand to show that it goes as well.
  sas_face(SET_FRAC_CODE, a(plain->a_ptr), 0x100, 0, 0);
  sas_face(SET_CRK_SURF, a(plain->a_ptr), 0, 0, 0);
  pair[0] = plain;
  ASSERT_EQ(red_RemoveFaceSides(1, pair), 1);
  EXPECT_EQ(code_of(plain), 0);
  EXPECT_FALSE(crack_surface_flag(plain));
  // Edge sides: the torn pair reads symmetric on both copies.
  Edge *mid = edge_at(GEO, kShared);
  Edge *e_mate = sas_GetMateEdge(mid);
  Edge *edges[1] = {mid};
  ASSERT_EQ(red_RemoveEdgeSides(1, edges), 1);
  EXPECT_EQ(sas_GetDSedge(mid), sSymm);
  EXPECT_EQ(sas_GetDSedge(e_mate), sSymm);
  // The whole crack: no main or other side is left.
  ASSERT_EQ(red_RemoveCrackSides(crk_), 1);
  for (Face *f : faces_of(GEO))
    EXPECT_NE(sas_GetDSface(f), sMain);
  for (Edge *e : edges_of(GEO_MODEL))
    EXPECT_NE(sas_GetDSedge(e), sMain);
}

// ---- Pairs glued back ----

TEST_F(RedCrackUndo, FaceAndItsMateDifferInTheTornEdge)
{
  box();
  nucleate({p_, q_});
  Face *mate = sas_GetMateFace(p_);
  EXPECT_EQ(red_NumComEdgesOnFaces(p_, mate), 1);
  EXPECT_EQ(red_NumComEdgesOnFaces(mate, p_), 1);
  EXPECT_EQ(red_NumComEdgesOnFaces(p_, p_), 0);
}

// With a single cell all its edges lie on the front and none is torn, so the faces can be glued at
// once.
TEST_F(RedCrackUndo, OneCellCrackGluedBackIsTheModelBefore)
{
  box();
  nucleate({p_});
  Face *mate = sas_GetMateFace(p_);
  ASSERT_NE(mate, nullptr);
  ASSERT_EQ(red_glue_gf(p_, mate), 1);
  check_all("face glued");
  // The codes go last, because removing them also removes the mate links by which the pairs are
  // found.
  ASSERT_EQ(red_del_hier_crkcode(crk_), 1);
  check_all("uncoded");
  EXPECT_EQ(red_text_diff(before_, red_hier_shape()), "");
}

// The edge between the two cells is torn, so it is glued first; after that each face has the same
// boundary as its mate and can be glued in turn.
TEST_F(RedCrackUndo, TwoCellCrackGluedBackIsTheModelBefore)
{
  box();
  nucleate({p_, q_});
  Edge *mid = edge_at(GEO, kShared);
  ASSERT_NE(mid, nullptr);
  // The main copy is passed first and its mate second, whichever of the two edge_at found.
  if (sas_GetDSedge(mid) != sMain)
    mid = sas_GetMateEdge(mid);
  Edge *mate = sas_GetMateEdge(mid);
  // Every region box of GEO to SDV is recomputed by the edge glue.
  const float junk[6] = {9, -9, 9, -9, 9, -9};
  for (int lv = GEO; lv <= SDV; lv++)
    for (Region *r : red_hier_regions(model(lv)))
      sas_region(SET_REGION_BOX, a(r->a_ptr), a(junk), 0, 0);
  ASSERT_EQ(red_glue_crkedge(crk_, mid, mate), 1);
  check_all("edge glued");
  for (int lv = GEO; lv <= SDV; lv++) {
    const std::vector<Region *> rs = red_hier_regions(model(lv));
    for (size_t i = 1; i < rs.size(); i++) {
      float want[6], got[6];
      rh_level(lv);
      // The expected box is worked out from the region itself, on the level just made current, and
      // then compared with the stored one.
      red_chk_bndbox(rs[i], want);
      sas_region(GET_REGION_BOX, a(rs[i]->a_ptr), a(got), 0, 0);
      for (int k = 0; k < 6; k++)
        EXPECT_FLOAT_EQ(got[k], want[k]) << "level " << lv;
    }
  }
  red_setmodel(GEO_MODEL);
  for (Face *f : {p_, q_}) {
    Face *m = sas_GetMateFace(f);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(red_glue_gf(f, m), 1);
    check_all("face glued");
    red_setmodel(GEO_MODEL);
  }
  ASSERT_EQ(red_del_hier_crkcode(crk_), 1);
  check_all("uncoded");
  EXPECT_EQ(red_text_diff(before_, red_hier_shape()), "");
}

// Here corners and sides are torn as well. Gluing goes from vertices to edges to faces, so that
// each pair already shares its boundary when its turn comes.
TEST_F(RedCrackUndo, WholeSquareGluedBackVerticesEdgesFaces)
{
  ASSERT_EQ(red_two_region_build(&sq_, nullptr, nullptr), 1);
  before_ = red_hier_shape();
  nucleate({sq_});
  Face *mate = sas_GetMateFace(sq_);
  ASSERT_NE(mate, nullptr);
  // The corners: each torn into a mated pair.
  std::vector<Vertex *> corners;
  // Taking only the main copy lists each pair once: four corners and not eight.
  for (Vertex *v : verts_of(GEO))
    if (sas_GetDSvt(v) == sMain && sas_GetMateVt(v))
      corners.push_back(v);
  ASSERT_EQ(corners.size(), 4u);
  // Noted before gluing, since the merged vertex is then searched for by position on every level.
  const GeoPoint at0 = xyz(corners[0]);
  for (Vertex *v : corners) {
    ASSERT_EQ(red_glue_gv(v, sas_GetMateVt(v)), 1);
    check_all("vertex glued");
  }
  // One vertex per level at the first corner, each pointing up to the one above.
  red_setmodel(GEO_MODEL);
  Vertex *up = nullptr;
  for (int lv = GEO; lv <= MSH; lv++) {
    int n = 0;
    Vertex *here = nullptr;
    for (Vertex *v : verts_of(lv))
      if (at_point(xyz(v), at0.x, at0.y, at0.z)) {
        n++;
        here = v;
      }
    // Exactly one vertex at the point shows that the copy is gone on this level too.
    ASSERT_EQ(n, 1) << lv;
    rh_level(lv);
    EXPECT_EQ(sas_GetMateVt(here), nullptr);
    // Side byte cleared; the category is the caller's to remove.
    EXPECT_LT(code_of(here), 0x100);
    // GEO has no level above it; from the next one on, the up link must lead to the vertex found
    // in the round before.
    if (lv > GEO) {
      EXPECT_EQ(above(lv, here), red_hier_ptr(up));
    }
    up = here;
  }
  red_setmodel(GEO_MODEL);
  // Collected before the loop, because gluing takes edges out of the model while it runs.
  std::vector<Edge *> torn;
  for (Edge *e : edges_of(GEO_MODEL))
    if (sas_GetDSedge(e) == sMain && sas_GetMateEdge(e))
      torn.push_back(e);
  ASSERT_EQ(torn.size(), 4u);
  for (Edge *e : torn) {
    ASSERT_EQ(red_glue_crkedge(crk_, e, sas_GetMateEdge(e)), 1);
    check_all("edge glued");
    red_setmodel(GEO_MODEL);
  }
  ASSERT_EQ(red_glue_gf(sq_, mate), 1);
  check_all("face glued");
  ASSERT_EQ(red_del_hier_crkcode(crk_), 1);
  check_all("uncoded");
  EXPECT_EQ(red_text_diff(before_, red_hier_shape()), "");
}

// A vertex in a branch ring is refused even if the ring holds just the pair itself. Both the
// hierarchy and the topology are compared, so a refusal after part of the work would show.
TEST_F(RedCrackUndo, BranchedVertexIsNotGlued)
{
  ASSERT_EQ(red_two_region_build(&sq_, nullptr, nullptr), 1);
  nucleate({sq_});
  Vertex *v = nullptr;
  for (Vertex *x : verts_of(GEO))
    if (!v && sas_GetDSvt(x) == sMain && sas_GetMateVt(x))
      v = x;
  ASSERT_NE(v, nullptr);
  Vertex *ring[2] = {v, sas_GetMateVt(v)};
  ASSERT_TRUE(sas_VtSetBranchMates(2, ring));
  const std::string before = red_hier_snapshot(), topo = red_topology_text();
  EXPECT_EQ(red_glue_gv(ring[0], ring[1]), 0);
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
  EXPECT_EQ(red_text_diff(topo, red_topology_text()), "");
}

} // namespace
