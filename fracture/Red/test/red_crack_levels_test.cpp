// Tears carried down the five levels, and the crack codes, mates and branch rings recorded on
// the geometry level and copied to the levels below.

#include "Red/red_tearhier.h"

#include "Gbl/gbl_fys.h"
#include "Red/red_delmanif.h"
#include "Red/red_split.h"
#include "Red/red_subdiv.h"

#include "Gas/test/test_crack.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_crk.h"
#include "Red/red_hedit_int.h"
#include "Red/red_nmanif.h"
#include "Red/red_orient.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Steps one level down: lv is the level x itself is on, so down(GEO, FACE, f) gives the SDM face
// under f. kind has to match the type of x, because the link is untyped and the result is cast
// straight back to T.
template <class T>
T *
down(int lv, Desc_type kind, T *x)
{
  return reinterpret_cast<T *>(red_lvl_child(static_cast<Hchy_level>(lv), kind, red_hier_ptr(x)));
}
// The reverse step, where lv is again the level of x and not that of the result. The child c of a
// GEO face therefore goes back with up(SDM, FACE, c), which is why callers pass lv + 1 after a
// down from lv.
template <class T>
T *
up(int lv, Desc_type kind, T *x)
{
  return reinterpret_cast<T *>(red_lvl_parent(static_cast<Hchy_level>(lv), kind, red_hier_ptr(x)));
}

// The code comes back packed in the returned pointer value, hence the cast through intptr_t. The
// low byte is the category and the bits above it the side: 257 is 0x101, a surface face on the
// main side, and 4097 is 0x1001, the same on the other side.
int
code_of_face(Face *f)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_face(GET_FRAC_CODE, red_hier_arg(f->a_ptr), 0, 0, 0)));
}
int
code_of_edge(Edge *e)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_edge(GET_FRAC_CODE, red_hier_arg(e->a_ptr), 0, 0, 0)));
}
int
code_of_vertex(Vertex *v)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_vertex(GET_FRAC_CODE, red_hier_arg(v->a_ptr), 0, 0, 0)));
}
// Writes the code of this one edge directly, without red_SetAllCrackCodes, so a test can set up a
// combination of codes by hand.
void
set_edge_code(Edge *e, int code)
{
  sas_edge(SET_FRAC_CODE, red_hier_arg(e->a_ptr), code, 0, 0);
}
int
crknum(Face *f)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_geo_face(GET_CRKNUM, red_hier_arg(f->a_ptr), 0, 0, 0)));
}

// The six values are pairs of minimum and maximum for x, y and z. They start at -9, outside the
// boxes the tests expect, so a query that writes nothing shows up as a mismatch.
std::vector<float>
region_box(Region *r)
{
  std::vector<float> b(6, -9);
  sas_region(GET_REGION_BOX, red_hier_arg(r->a_ptr), red_hier_arg(b.data()), 0, 0);
  return b;
}

// Unlike the code queries, this one delivers its answer through the address passed in; p stays at
// the origin if nothing is written.
GeoPoint
xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  sas_vertex(GET_XYZ, red_hier_arg(v->a_ptr), red_hier_arg(&p), 0, 0);
  return p;
}

// The face of the level coincident with f other than f (the torn copy), or null.
Face *
twin_of(int lv, Face *f)
{
  // Leaves the model of level lv current as a side effect. Levels count from GEO and the model
  // constants from one higher, hence lv + 1.
  red_setmodel(static_cast<M_sub_type>(lv + 1));
  // f is taken to have four vertices; unlike the candidates below, its count is not checked first.
  std::vector<Vertex *> mine(4, nullptr);
  red_g_vflist(f, mine.data(), 4);
  for (Face *g : red_hier_faces(static_cast<M_sub_type>(lv + 1))) {
    if (g == f)
      continue;
    int n = 0;
    red_g_nvf(g, &n);
    if (n != 4)
      continue;
    std::vector<Vertex *> theirs(4, nullptr);
    red_g_vflist(g, theirs.data(), 4);
    // Vertices are compared by address and in any order, because the copy may list them from
    // another start or in the other direction. With four distinct vertices on each face the
    // sixteen comparisons give 4 only when both faces use the same set; a neighbour sharing one
    // edge gives 2.
    int same = 0;
    for (Vertex *a : mine)
      for (Vertex *b : theirs)
        same += a == b;
    if (same == 4)
      return g;
  }
  return nullptr;
}

// Points along the x axis from (3, 3, 3), one apart, for wire edges in the free region.
std::vector<Map_pnt>
wire_points(int n)
{
  std::vector<Map_pnt> w(static_cast<size_t>(n), Map_pnt{});
  for (int i = 0; i < n; i++) {
    Map_pnt &p = w[static_cast<size_t>(i)];
    p.x = 3.0f + static_cast<float>(i);
    p.y = p.z = 3;
    p.c_tol = 1e-4f;
    p.f_type = GEO;
  }
  return w;
}

class RedCrackLevels : public RedEdit {
protected:
  // The two-region box with its interior square torn on every level; the GEO pair.
  void torn()
  {
    // sq_ receives the interior square, which stays the original face; copy_ can be looked up only
    // after the tear has made it.
    ASSERT_EQ(red_two_region_build(&sq_, nullptr, nullptr), 1);
    ASSERT_EQ(red_tr_gf(sq_), 1);
    red_edit_hier_check("face tear");
    copy_ = twin_of(GEO, sq_);
    ASSERT_NE(copy_, nullptr);
  }
  Face *sq_ = nullptr, *copy_ = nullptr;
  RedMessageLog log_;
};

TEST_F(RedCrackLevels, FaceTearMakesACoincidentPairOnEveryLevel)
{
  torn();
  // The descriptor is read once from the GEO square and then compared by address, so the copies
  // have to refer to that same descriptor; one with equal contents would not pass.
  auto *desc = reinterpret_cast<Fgeomdesc_attr *>(
      sas_face(GET_F_GEOMDESC, red_hier_arg(sq_->a_ptr), 0, 0, 0));
  ASSERT_NE(desc, nullptr);
  Face *f = sq_, *c = copy_;
  for (int lv = GEO; lv <= MSH; lv++) {
    SCOPED_TRACE(lv);
    const M_sub_type L = static_cast<M_sub_type>(lv + 1);
    ASSERT_NE(f, nullptr);
    // Below GEO the copy is searched for by its vertices instead of being taken from the child
    // link, so the link check at the end of the loop and this search confirm the pair
    // independently.
    if (lv > GEO) {
      c = twin_of(lv, f);
      ASSERT_NE(c, nullptr);
    }
    EXPECT_EQ(sas_face(GET_F_GEOMDESC, red_hier_arg(c->a_ptr), 0, 0, 0),
              reinterpret_cast<char *>(desc));
    // Free region, the two halves and the zero-volume region between the pair.
    std::vector<Region *> rs = red_hier_regions(L);
    ASSERT_EQ(rs.size(), 4u);
    red_setmodel(L);
    Region *r1 = nullptr, *r2 = nullptr, *q1 = nullptr, *q2 = nullptr;
    red_g_rf(f, &r1, &r2);
    red_g_rf(c, &q1, &q2);
    // The region between the pair is the one that both faces border. If r1 is not among the
    // regions of the copy it has to be r2, and the next check confirms that for r2 as well.
    Region *zero = (r1 == q1 || r1 == q2) ? r1 : r2;
    EXPECT_TRUE(zero == q1 || zero == q2);
    const std::vector<float> b = region_box(zero);
    // The square lies in the plane x = 1 and spans 0 to 1 in y and z, so the region between the
    // coincident faces has equal x limits and no thickness.
    const float want[6] = {1, 1, 0, 1, 0, 1};
    for (int k = 0; k < 6; k++)
      EXPECT_NEAR(b[static_cast<size_t>(k)], want[k], 1e-4) << k;
    // On GEO the new region is recognised by its material number of -1; on the levels below it has
    // to be linked to a parent region instead.
    if (lv == GEO) {
      EXPECT_EQ(static_cast<int>(reinterpret_cast<intptr_t>(
                    sas_geo_region(GET_MATNUM, red_hier_arg(zero->a_ptr), 0, 0, 0))),
                -1);
    } else {
      EXPECT_NE(up(lv, REGION, zero), nullptr);
    }
    if (lv < MSH) {
      Face *cn = down(lv, FACE, c);
      ASSERT_NE(cn, nullptr);
      EXPECT_EQ(up(lv + 1, FACE, cn), c);
      f = down(lv, FACE, f);
      c = cn;
    }
  }
}

TEST_F(RedCrackLevels, BoundaryFaceIsRefusedWithItsRefinementKept)
{
  std::vector<Face *> faces;
  ASSERT_EQ(red_two_region_build(&sq_, &faces, nullptr), 1);
  // A subdomain edge across the bottom of the left half, which the tear must not remove.
  Face *bottom = faces[0];
  red_setmodel(SDM_MODEL);
  // The edge is added on the SDM child of the bottom face, across it at x = 0.5 from y = 0 to y =
  // 1, so GEO itself is not changed by it.
  Face *sdm_bottom = down(GEO, FACE, bottom);
  Map_pnt p[2] = {red_face_point(sdm_bottom, 0.5f, 0, 0, 1e-3f),
                  red_face_point(sdm_bottom, 0.5f, 1, 0, 1e-3f)};
  Edge *se = nullptr;
  Face *sf = nullptr;
  ASSERT_EQ(red_a_de(p, &se, &sf), 1);
  // Taken after the subdomain edge is in place, so the comparison also fails if the refused tear
  // drops that edge or rebuilds the levels below.
  const std::string before = red_hier_snapshot();
  EXPECT_EQ(red_tr_gf(bottom), 0);
  EXPECT_EQ(red_hier_snapshot(), before);
}

TEST_F(RedCrackLevels, TornPairRecordedAndCarriedDown)
{
  torn();
  const OdcObject crk = test_crack_new(gasThreeDCrack, nullptr);
  // The order of the arguments decides the sides here: the first face becomes the main one and the
  // second the other, and each is recorded as the mate of the other.
  red_SetGeoFaceCrkNum(sq_, copy_, crk);
  EXPECT_EQ(sas_GetDSface(sq_), sMain);
  EXPECT_EQ(sas_GetDSface(copy_), sOther);
  EXPECT_EQ(sas_GetDCface(sq_), fSurf);
  EXPECT_EQ(sas_GetDCface(copy_), fSurf);
  EXPECT_EQ(sas_GetMateFace(sq_), copy_);
  EXPECT_EQ(sas_GetMateFace(copy_), sq_);
  EXPECT_EQ(crknum(sq_), crknum(copy_));
  EXPECT_TRUE(sas_FaceIsPartOfCrkObj(sq_, crk));
  EXPECT_TRUE(sas_FaceIsPartOfCrkObj(copy_, crk));
  EXPECT_NE(sas_face(TST_CRK_SURF, red_hier_arg(sq_->a_ptr), 0, 0, 0), nullptr);

  // The recording above is checked on GEO; this call brings the codes and mates to the lower
  // levels, which is why the loop starts at SDM.
  EXPECT_EQ(red_SetAllCrackCodes(crk), 1);
  Face *f = sq_, *c = copy_;
  for (int lv = SDM; lv <= MSH; lv++) {
    SCOPED_TRACE(lv);
    f = down(lv - 1, FACE, f);
    c = down(lv - 1, FACE, c);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(code_of_face(f), 257);
    EXPECT_EQ(code_of_face(c), 4097);
    EXPECT_EQ(sas_GetMateFace(f), c);
    EXPECT_EQ(sas_GetMateFace(c), f);
  }
  red_edit_hier_check("codes");
}

// The category of a vertex from the crack edges at it: a corner of the cube with its three
// edges coded as each case says.
TEST_F(RedCrackLevels, VertexCategoryFollowsTheCrackEdgesAtIt)
{
  std::vector<Face *> faces;
  ASSERT_EQ(red_block_build(RedBlock::Cube, &faces, nullptr), 1);
  red_setmodel(GEO_MODEL);
  const OdcObject crk = test_crack_new(gasThreeDCrack, nullptr);
  Vertex *v = red_hier_vertices(GEO_MODEL)[0];
  int n = 0;
  red_g_nev(v, &n);
  ASSERT_EQ(n, 3);
  Edge *e[3] = {};
  red_g_evlist(v, e, 3);
  // The category is asked for with respect to one crack, so the three edges are first put on that
  // crack; their codes are then replaced for each case.
  for (Edge *x : e)
    sas_SetCrkGeoEdge(x, crk);
  // Codes below 0x100 carry no side: 3 is front, 4 is branch and 0 is an edge without a crack
  // code. 0x102 is a mouth edge of the main side and 0x1002 one of the other side. That is why
  // {0x102, 0x101, 0x101} gives an open boundary while {0x1002, 0x101, 0} stays plain surface.
  struct Case {
    int codes[3];
    DCvt want;
  } const cases[] = {
      {{0x102, 3, 0}, vMixedBdry}, // mouth and front: a tip
      {{3, 3, 3}, vMixedBdry},     // three fronts
      {{3, 3, 0}, vFrntBdry},      // two fronts
      {{4, 3, 0}, vBranchBdry},    // branch and front
      {{0x101, 0x101, 0}, vSurf},  // only main surface edges
      {{0x1002, 0x101, 0}, vSurf}, // a mouth edge of the other side does not count
      {{4, 0x101, 0}, vBranch},    //
      {{0x102, 0x101, 0x101}, vOpenBdry},
  };
  for (const Case &k : cases) {
    for (int i = 0; i < 3; i++)
      set_edge_code(e[i], k.codes[i]);
    // Reset for each case, so the answer of the previous case cannot pass for this one.
    DCvt got = vNot;
    red_GetVertexCrackCode(v, crk, &got);
    EXPECT_EQ(got, k.want) << k.codes[0] << " " << k.codes[1] << " " << k.codes[2];
  }
}

TEST_F(RedCrackLevels, TearingAMatedEdgeMakesARingOfThree)
{
  std::vector<Face *> faces;
  ASSERT_EQ(red_block_build(RedBlock::Cube, &faces, nullptr), 1);
  red_setmodel(GEO_MODEL);
  const OdcObject first = test_crack_new(gasThreeDCrack, nullptr);
  const OdcObject crk = test_crack_new(gasThreeDCrack, nullptr);
  std::vector<Edge *> es = red_hier_edges(GEO_MODEL);
  ASSERT_GE(es.size(), 4u);
  // Makes es[0] and es[1] an ordinary pair first. The edges are simply four of the cube's; no
  // geometry is torn, since only the recording of mates is under test.
  red_SetGeoEdgeCrkNum(es[0], es[1], first);
  EXPECT_EQ(sas_GetMateEdge(es[0]), es[1]);
  EXPECT_EQ(sas_GetMateEdge(es[1]), es[0]);
  EXPECT_EQ(sas_GetDCedge(es[0]), eSurf);

  // es[0] already has a mate, so a third edge cannot be stored as a second mate. All three go into
  // a ring, lose their pairwise mates and get the code 4. es[1] also ends up on crk although it is
  // not passed in this call.
  red_SetGeoEdgeCrkNum(es[0], es[2], crk);
  EXPECT_EQ(sas_NumEdgeBranchMates(es[0]), 3);
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(code_of_edge(es[static_cast<size_t>(i)]), 4);
    EXPECT_FALSE(sas_EdgeHasMate(es[static_cast<size_t>(i)]));
    EXPECT_TRUE(sas_EdgeIsPartOfCrkObj(es[static_cast<size_t>(i)], crk));
  }
  // A ring member torn again joins the ring.
  red_SetGeoEdgeCrkNum(es[2], es[3], crk);
  EXPECT_EQ(sas_NumEdgeBranchMates(es[0]), 4);
  EXPECT_EQ(code_of_edge(es[3]), 4);
}

TEST_F(RedCrackLevels, VertexTearAlongOneWireEdgeMovesOnlyItsUses)
{
  red_a_mr();
  red_setmodel(GEO_MODEL);
  Region *free_r = red_hier_model(GEO_MODEL)->mr_ptr;
  std::vector<Map_pnt> w = wire_points(3);
  int found[2] = {0, 0};
  Vertex *a = nullptr, *b = nullptr, *c = nullptr;
  Edge *e1 = nullptr, *e2 = nullptr;
  ASSERT_EQ(red_a_nm_ge(GEO, free_r, found, 2, w.data(), &a, &b, &e1), 1);
  // The 1 says that the first point is an existing vertex, handed in through b2. The second edge
  // therefore starts at b, and the two edges form the chain a, b, c at x = 3, 4 and 5.
  int found2[2] = {1, 0};
  Vertex *b2 = b;
  red_setmodel(GEO_MODEL);
  ASSERT_EQ(red_a_nm_ge(GEO, free_r, found2, 2, w.data() + 1, &b2, &c, &e2), 1);
  ASSERT_EQ(b2, b);
  red_edit_hier_check("wire chain");
  const size_t nv = red_hier_vertices(GEO_MODEL).size();

  red_setmodel(GEO_MODEL);
  // Names the edge whose end is to leave b. e1 gets the new vertex, while e2 stays on b.
  Edge *list[1] = {e1};
  ASSERT_EQ(red_tr_gv(b, list, 1), 1);
  red_edit_hier_check("vertex tear");
  Vertex *vb = b;
  Edge *x1 = e1, *x2 = e2;
  Vertex *above_new = nullptr;
  for (int lv = GEO; lv <= MSH; lv++) {
    SCOPED_TRACE(lv);
    const M_sub_type L = static_cast<M_sub_type>(lv + 1);
    red_setmodel(L);
    // nv was counted on GEO but serves for all levels, because these two wire edges have the same
    // number of vertices on each of them.
    EXPECT_EQ(red_hier_vertices(L).size(), nv + 1);
    Vertex *p = nullptr, *q = nullptr;
    red_g_ve(x1, &p, &q);
    // Null if e1 still ends at the old vertex, which means the tear did not reach this level.
    // Otherwise it is the end at x = 4; the far end a lies at x = 3 and so is not mistaken for it.
    Vertex *moved = p == vb || q == vb ? nullptr : (std::fabs(xyz(p).x - 4) < 1e-5f ? p : q);
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(xyz(moved).x, 4, 1e-6);
    EXPECT_NEAR(xyz(moved).y, 3, 1e-6);
    red_g_ve(x2, &p, &q);
    EXPECT_TRUE(p == vb || q == vb);
    // The new vertex has to hang below the new vertex of the level above, so above_new is carried
    // from one turn of the loop to the next.
    if (lv > GEO) {
      EXPECT_EQ(up(lv, VERTEX, moved), above_new);
    }
    above_new = moved;
    if (lv < MSH) {
      vb = down(lv, VERTEX, vb);
      x1 = down(lv, EDGE, x1);
      x2 = down(lv, EDGE, x2);
    }
  }
}

} // namespace

namespace {

// The uses of e in the faces, in the order of the walk around e (mate, then radial).
std::vector<Edgeuse *>
uses_in(Edge *e, const std::vector<Face *> &faces)
{
  std::vector<Edgeuse *> out;
  Edgeuse *first = e->eeu_ptr, *x = first;
  bool to_mate = true;
  // Alternating the two links goes once round the edge until it is back at the first use. The
  // limit of 64 steps ends the walk if the links never close.
  for (int k = 0; x && k < 64; k++) {
    // A use not owned by a loop, as on a wire edge, has no face to follow up to. The match is on
    // the face and not on the face use, so uses on both sides of a listed face are collected.
    if (x->upptr == LOOPUSE)
      for (Face *f : faces)
        if (x->up.eulu_ptr->lufu_ptr->fuf_ptr == f)
          out.push_back(x);
    x = to_mate ? x->eueu_mate_ptr : x->eueu_radial_ptr;
    to_mate = !to_mate;
    if (x == first)
      break;
  }
  return out;
}

TEST_F(RedCrackLevels, EdgeTearJoiningTwoRegionsRelinksEveryLevel)
{
  torn();
  // The bottom edge of the square, and the bottom face of the right half beside the copy.
  red_setmodel(GEO_MODEL);
  Edge *e = nullptr;
  for (Edge *x : red_hier_edges(GEO_MODEL)) {
    Vertex *p = nullptr, *q = nullptr;
    red_g_ve(x, &p, &q);
    const GeoPoint a = xyz(p), b = xyz(q);
    // The bottom edge of the square is the one with both ends at x = 1 and z = 0; the other edges
    // of the box fail one of these tests at one end at least.
    if (std::fabs(a.x - 1) < 1e-5f && std::fabs(b.x - 1) < 1e-5f && a.z < 1e-5f && b.z < 1e-5f)
      e = x;
  }
  ASSERT_NE(e, nullptr);
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(copy_, &r1, &r2);
  Region *zero = nullptr;
  {
    Region *s1 = nullptr, *s2 = nullptr;
    red_g_rf(sq_, &s1, &s2);
    // As in the face tear test, the region between the pair is the one that sq_ and copy_ have in
    // common. The region on the far side of sq_ is then the left half.
    zero = (r1 == s1 || r1 == s2) ? r1 : r2;
  }
  Region *right = zero == r1 ? r2 : r1;
  Region *left = nullptr;
  {
    Region *s1 = nullptr, *s2 = nullptr;
    red_g_rf(sq_, &s1, &s2);
    left = s1 == zero ? s2 : s1;
  }
  Face *left_bottom = nullptr;
  for (Face *f : rh_faces_around(e)) {
    Region *a = nullptr, *b = nullptr;
    red_g_rf(f, &a, &b);
    // Of the faces around the edge, the pair itself is left out; the one still bordering the left
    // half is its bottom face.
    if (f != copy_ && f != sq_ && (a == left || b == left))
      left_bottom = f;
  }
  ASSERT_NE(left_bottom, nullptr);
  (void)right;
  Region *outside = red_hier_regions(GEO_MODEL)[0];

  // The moved uses on every level: those of the square and of the left bottom face, which
  // opens the region between the pair to the outside.
  std::vector<Edgeuse *> lists[5];
  Edge *x = e;
  std::vector<Face *> fs = {sq_, left_bottom};
  for (int lv = GEO; lv <= MSH; lv++) {
    // Each level has its own uses, so the list is collected from that level's edge and faces. x
    // and fs have to move down together, or the walk would look for faces of another level.
    lists[lv] = uses_in(x, fs);
    std::reverse(lists[lv].begin(), lists[lv].end());
    if (lv < MSH) {
      x = down(lv, EDGE, x);
      for (Face *&f : fs)
        f = down(lv, FACE, f);
    }
  }
  const size_t n = lists[GEO].size();
  Edge *ne = nullptr;
  int rkill = -1;
  ASSERT_EQ(red_tear_ge(e, sq_, zero, outside, static_cast<int>(n), lists[GEO].data(),
                        lists[SDM].data(), lists[SRG].data(), lists[SDV].data(), lists[MSH].data(),
                        &ne, &rkill),
            1);
  // One region is absorbed: the region between the pair joins the outside. Four regions after the
  // face tear therefore become three, which the loop below checks on each level.
  EXPECT_EQ(rkill, 1);
  red_edit_hier_check("edge tear");
  // The pair and the torn mouth edge recorded, and the crack coded on every level: the edge
  // that bounds the main face is the main mouth edge, its ends open-boundary vertices.
  const OdcObject crk = test_crack_new(gasThreeDCrack, nullptr);
  red_SetGeoFaceCrkNum(sq_, copy_, crk);
  // e is passed first, yet the new edge ne becomes the main one: the uses of the square, the main
  // face, were moved to ne, and the sides follow the faces. So ne reads 258 (0x102) and e reads
  // 4098 (0x1002).
  red_SetGeoEdgeCrkNum(e, ne, crk);
  ASSERT_EQ(red_SetAllCrackCodes(crk), 1);
  red_edit_hier_check("codes");
  // The untorn ends have no side: they stay on GEO, where only sided, front and ring vertices
  // are carried down from.
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(ne, &v1, &v2);
  EXPECT_EQ(code_of_vertex(v1), vOpenBdry);
  EXPECT_EQ(code_of_vertex(v2), vOpenBdry);
  Edge *ce = ne, *ke = e;
  for (int lv = GEO; lv <= MSH; lv++) {
    SCOPED_TRACE(lv);
    const M_sub_type L = static_cast<M_sub_type>(lv + 1);
    EXPECT_EQ(red_hier_regions(L).size(), 3u);
    ASSERT_NE(ce, nullptr);
    ASSERT_NE(ke, nullptr);
    EXPECT_EQ(code_of_edge(ce), 258);
    EXPECT_EQ(code_of_edge(ke), 4098);
    EXPECT_EQ(sas_GetMateEdge(ce), ke);
    EXPECT_EQ(sas_GetMateEdge(ke), ce);
    if (lv < MSH) {
      ce = down(lv, EDGE, ce);
      ke = down(lv, EDGE, ke);
    }
  }
}

} // namespace

namespace {

// The interior square torn on every level and coded as one crack whose rim (the square's four
// edges and corners, shared by both sides) is front: the crack faces carry 257/4097 on every
// level, the rim 3.
class RedCrackModel : public RedCrackLevels {
protected:
  // Order matters here: the faces are numbered and the rim is marked on GEO first, and
  // red_SetAllCrackCodes then takes these codes down. Tests in this class call it before they use
  // sq_, copy_, crk_ or rim_.
  void cracked()
  {
    torn();
    crk_ = test_crack_new(gasThreeDCrack, nullptr);
    red_SetGeoFaceCrkNum(sq_, copy_, crk_);
    int n = 0;
    red_g_nef(sq_, &n);
    rim_.assign(static_cast<size_t>(n), nullptr);
    red_g_eflist(sq_, rim_.data(), n);
    // The rim edges bound both faces of the pair, so they get a category but no side and read as
    // plain 3.
    for (Edge *e : rim_) {
      sas_SetCrkGeoEdge(e, crk_);
      sas_SetDCedge(e, eFrntBdry);
    }
    ASSERT_EQ(red_SetAllCrackCodes(crk_), 1);
    red_edit_hier_check("cracked");
  }
  // An edge added with red_a_ge between two points inside the square.
  Edge *inner_edge(float y0, float z0, float y1, float z1)
  {
    red_setmodel(GEO_MODEL);
    Map_pnt p[2] = {red_face_point(sq_, 1, y0, z0, 1e-3f), red_face_point(sq_, 1, y1, z1, 1e-3f)};
    Edge *e = nullptr;
    Face *f = nullptr;
    return red_a_ge(p, &e, &f) == 1 ? e : nullptr;
  }
  // The pair made a branch ring of two on GEO and the crack coded again.
  void branch_ring(Edge *ring[2])
  {
    // The ring is linked before the codes are set. Clearing the side turns 257 and 4097 into the
    // plain branch code 4 on both edges, and the last call repeats this on the levels below.
    sas_EdgeSetBranchMates(2, ring);
    for (int i = 0; i < 2; i++) {
      sas_SetDSedge(ring[i], sNot);
      sas_SetDCedge(ring[i], eBranch);
    }
    EXPECT_EQ(red_SetAllCrackCodes(crk_), 1);
  }
  OdcObject crk_ = 0;
  std::vector<Edge *> rim_;
};

TEST_F(RedCrackModel, RimIsCarriedDownAsFront)
{
  cracked();
  for (Edge *e : rim_) {
    Edge *x = e;
    for (int lv = GEO; lv <= MSH && x; lv++) {
      EXPECT_EQ(code_of_edge(x), eFrntBdry) << lv;
      Vertex *a = nullptr, *b = nullptr;
      red_g_ve(x, &a, &b);
      EXPECT_EQ(code_of_vertex(a), vFrntBdry) << lv;
      // Nothing lies below MSH, so the step down is skipped there and the loop ends.
      x = lv < MSH ? down(lv, EDGE, x) : nullptr;
    }
  }
}

TEST_F(RedCrackModel, EdgeAddedOnACrackFaceGetsItsMateOnEveryLevelAndGoesWithIt)
{
  cracked();
  // Counted before the edge is added, so the final comparison shows that deletion leaves nothing
  // behind of any counted kind.
  const std::array<int, RED_NUM_KINDS> before = red_kind_counts();
  Edge *e = inner_edge(0.3f, 0.3f, 0.7f, 0.6f);
  ASSERT_NE(e, nullptr);
  red_edit_hier_check("crack edge added");
  Edge *x = e;
  for (int lv = GEO; lv <= SRG; lv++) {
    SCOPED_TRACE(lv);
    ASSERT_NE(x, nullptr);
    Edge *m = sas_GetMateEdge(x);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(sas_GetMateEdge(m), x);
    EXPECT_EQ(code_of_edge(x), 257);
    EXPECT_EQ(code_of_edge(m), 4097);
    if (lv > GEO) {
      // Going up and going to the mate have to commute: the parent of the lower mate is the mate
      // of the lower edge's parent. Otherwise the pairs could be crossed between levels with each
      // pair still looking right.
      EXPECT_EQ(up(lv, EDGE, m), sas_GetMateEdge(up(lv, EDGE, x)));
    }
    x = down(lv, EDGE, x);
  }
  EXPECT_TRUE(sas_EdgeIsPartOfCrkObj(e, crk_));
  EXPECT_TRUE(sas_EdgeIsPartOfCrkObj(sas_GetMateEdge(e), crk_));

  // Deleting the other-side copy deletes the pair on every level.
  ASSERT_EQ(red_d_ge(sas_GetMateEdge(e)), 1);
  red_edit_hier_check("crack edge deleted");
  EXPECT_EQ(red_kind_counts(), before);
}

TEST_F(RedCrackModel, FrontAndMouthEdgesAreNotDeleted)
{
  cracked();
  Edge *e = inner_edge(0.3f, 0.3f, 0.7f, 0.6f);
  ASSERT_NE(e, nullptr);
  struct Case {
    int code;
    const char *tag;
  } const cases[] = {{eFrntBdry, "RED-I-CRKFRNT_DE_EDGE"}, {0x102, "RED-I-CRKEDGE_DE_EDGE"}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.tag);
    // Sets the code on the GEO edge alone, which is enough for the deletion to be refused. The
    // snapshot is taken afterwards, so this change does not count as a difference.
    sas_edge(SET_FRAC_CODE, red_hier_arg(e->a_ptr), k.code, 0, 0);
    const std::string before = red_hier_snapshot();
    // Cleared for each case, so a message from the first refusal cannot satisfy the second.
    log_.clear();
    EXPECT_EQ(red_d_ge(e), 0);
    EXPECT_TRUE(log_.has(k.tag));
    EXPECT_EQ(red_hier_snapshot(), before);
  }
}

TEST_F(RedCrackModel, SplitPickedOnTheOtherSideSplitsBothSidesOnEveryLevel)
{
  cracked();
  Edge *e = inner_edge(0.2f, 0.5f, 0.8f, 0.5f);
  ASSERT_NE(e, nullptr);
  Edge *other = sas_GetMateEdge(e);
  // Counted with the pair already present and filled for the three levels that are compared; the
  // last two entries stay unused.
  const size_t ne[5] = {red_hier_edges(GEO_MODEL).size(), red_hier_edges(SDM_MODEL).size(),
                        red_hier_edges(SRG_MODEL).size(), 0, 0};
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(other, &a, &b);
  // The split point is the middle of the edge: its ends lie at y = 0.2 and 0.8, which gives y =
  // 0.5 and agrees with the ratio of 0.5.
  EdgPnt p{};
  p.edge = other;
  p.x = 1;
  p.y = 0.5f * (xyz(a).y + xyz(b).y);
  p.z = 0.5f;
  p.ratio = 0.5f;
  Edge *piece = nullptr;
  Vertex *vs = nullptr;
  ASSERT_EQ(red_spt_ge(&p, &piece, &vs), 1);
  red_edit_hier_check("crack edge split");
  // One split adds two edges, one piece on each side. An increase of 1 would mean that the mate
  // was left whole.
  for (int lv = GEO; lv <= SRG; lv++)
    EXPECT_EQ(red_hier_edges(static_cast<M_sub_type>(lv + 1)).size(), ne[lv] + 2) << lv;
  // Every GEO piece of the pair belongs to the crack and has its mate.
  int pieces = 0;
  for (Edge *x : red_hier_edges(GEO_MODEL)) {
    // Masking with 0xff drops the side, so both 0x101 and 0x1001 count as surface; the rim with
    // code 3 is skipped. Two pieces on each of the two sides make 4.
    if ((code_of_edge(x) & 0xff) != eSurf)
      continue;
    pieces++;
    EXPECT_TRUE(sas_EdgeIsPartOfCrkObj(x, crk_));
    ASSERT_NE(sas_GetMateEdge(x), nullptr);
    EXPECT_EQ(sas_GetMateEdge(sas_GetMateEdge(x)), x);
  }
  EXPECT_EQ(pieces, 4);

  // Squeezed back through the other side: one pair again.
  red_setmodel(GEO_MODEL);
  // The squeeze takes the address of the edge pointer, so it works on a separate variable and
  // leaves other as it is.
  Edge *k = other;
  ASSERT_EQ(red_sqz_ge(&k), 1);
  red_edit_hier_check("crack edge squeezed");
  for (int lv = GEO; lv <= SRG; lv++)
    EXPECT_EQ(red_hier_edges(static_cast<M_sub_type>(lv + 1)).size(), ne[lv]) << lv;
}

TEST_F(RedCrackModel, CrackedModelRoundTripsThroughTheModelFile)
{
  cracked();
  ASSERT_NE(inner_edge(0.3f, 0.3f, 0.7f, 0.6f), nullptr);
  // mkdtemp writes the name into this buffer, so it has to be a writable array.
  char tmpl[] = "/tmp/red_crack_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string a_path = dir + "/a";
  gbl_fys_set_date("Thu Jan  1 00:00:00 2026");
  // Both texts are taken once and serve both passes. The second pass writes the model that the
  // first one read back, so a loss in the first format would not go unnoticed in the second.
  const std::string snap = red_hier_snapshot(), topo = red_topology_text();
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii);
    ASSERT_EQ(gbl_write_fys(a_path.c_str(), "crack", ascii), 1);
    reset();
    // Done again in each pass, after reset() and before the file is read, so that the crack object
    // in the file can be read back.
    test_crack_register_reader();
    int vers[2] = {0, 0};
    ASSERT_EQ(gbl_read_fys(a_path.c_str(), vers, ascii), 1);
    red_edit_hier_check("read");
    EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
    EXPECT_EQ(red_text_diff(topo, red_topology_text()), "");
    // The crack numbers still name the crack read back.
    Face *f = red_hier_faces(GEO_MODEL)[0];
    for (Face *g : red_hier_faces(GEO_MODEL))
      if (sas_GetDSface(g) == sMain)
        f = g;
    OdcObject back = 0;
    EXPECT_TRUE(sas_GetCrkGeoFace(f, &back));
    EXPECT_TRUE(sas_FaceIsPartOfCrkObj(f, back));
  }
  gbl_fys_set_date(nullptr);
  // The directory has to be empty before rmdir can remove it. The second pass writes to the same
  // path, so a .bck file is removed as well.
  for (const std::string &p : {a_path, a_path + ".bck"})
    unlink(p.c_str());
  rmdir(dir.c_str());
}

} // namespace

namespace {

// The (u, v) of v's use on the face f (its loop use's face), or (-9, -9).
GeoSurfPar
uv_on(Vertex *v, Face *f)
{
  Vertexuse *first = v->vvu_ptr, *x = first;
  for (int k = 0; x && k < 64; k++) {
    // Follows the vertex use up through edge use, loop use and face use to the face. A vertex
    // shared by both crack faces has uses on each, and the parameters belong to the use, so the
    // face decides which one is read.
    if (x->upptr == EDGEUSE && x->up.vueu_ptr->upptr == LOOPUSE &&
        x->up.vueu_ptr->up.eulu_ptr->lufu_ptr->fuf_ptr == f && x->a_ptr) {
      GeoSurfPar p{0, 0};
      sas_vertexuse(GET_UV, red_hier_arg(x->a_ptr), red_hier_arg(&p), 0, 0);
      return p;
    }
    x = x->vu_next;
    if (x == first)
      break;
  }
  return GeoSurfPar{-9, -9};
}

TEST_F(RedCrackModel, NewGeometryOfAMainCrackFaceIsSharedWithItsMateOnEveryLevel)
{
  cracked();
  // Only the main face is given new geometry; the checks on m below show that its mate follows.
  ASSERT_EQ(red_reset_gfdesc(sq_, nullptr, 1, 1), 1);
  red_edit_hier_check("geometry reset");
  Face *f = sq_, *m = copy_;
  for (int lv = GEO; lv <= MSH; lv++) {
    SCOPED_TRACE(lv);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(sas_face(GET_F_GEOMDESC, red_hier_arg(f->a_ptr), 0, 0, 0),
              sas_face(GET_F_GEOMDESC, red_hier_arg(m->a_ptr), 0, 0, 0));
    red_setmodel(static_cast<M_sub_type>(lv + 1));
    std::vector<Vertex *> vs(4, nullptr);
    red_g_vflist(f, vs.data(), 4);
    for (Vertex *v : vs) {
      const GeoSurfPar a = uv_on(v, f), b = uv_on(v, m);
      EXPECT_NEAR(a.u, b.u, 1e-6);
      EXPECT_NEAR(a.v, b.v, 1e-6);
      // Guards the two comparisons above: if no use were found on either face, both results would
      // be -9 and would agree.
      EXPECT_GT(a.u, -1);
    }
    if (lv < MSH) {
      f = down(lv, FACE, f);
      m = down(lv, FACE, m);
    }
  }
}

TEST_F(RedCrackModel, ReversingACrackFaceReversesBothSides)
{
  cracked();
  const std::string before = red_hier_snapshot();
  ASSERT_EQ(red_rev_geoface(sq_), 1);
  red_edit_hier_check("reversed");
  // Without this check a reversal that did nothing would also pass the final comparison with the
  // first snapshot.
  EXPECT_NE(red_hier_snapshot(), before);
  // The second reversal goes through the other side of the pair. Returning to the exact first
  // state shows that either face turns both.
  ASSERT_EQ(red_rev_geoface(copy_), 1);
  red_edit_hier_check("reversed back");
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
}

TEST_F(RedCrackModel, BranchRingIsRebuiltOnEveryLevel)
{
  cracked();
  Edge *e = inner_edge(0.3f, 0.3f, 0.7f, 0.6f);
  ASSERT_NE(e, nullptr);
  Edge *ring[2] = {e, sas_GetMateEdge(e)};
  branch_ring(ring);
  red_edit_hier_check("ring coded");
  Edge *x = ring[0], *y = ring[1];
  for (int lv = GEO; lv <= SRG; lv++) {
    SCOPED_TRACE(lv);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    // The first member of the ring passed on GEO has to stay the first below. With two members the
    // next edge of each is the other, which closes the ring.
    EXPECT_TRUE(sas_EdgeIsFirstBranch(x));
    EXPECT_EQ(sas_GetNextBranchEdge(x), y);
    EXPECT_EQ(sas_GetNextBranchEdge(y), x);
    EXPECT_FALSE(sas_EdgeHasMate(x));
    EXPECT_FALSE(sas_EdgeHasMate(y));
    EXPECT_EQ(code_of_edge(x), eBranch);
    EXPECT_EQ(code_of_edge(y), eBranch);
    x = down(lv, EDGE, x);
    y = down(lv, EDGE, y);
  }
}

} // namespace

namespace {

TEST_F(RedCrackModel, SplitOfABranchRingSplitsEveryCopyOnEveryLevel)
{
  cracked();
  Edge *e = inner_edge(0.2f, 0.5f, 0.8f, 0.5f);
  ASSERT_NE(e, nullptr);
  Edge *ring[2] = {e, sas_GetMateEdge(e)};
  branch_ring(ring);
  size_t ne[3];
  for (int lv = GEO; lv <= SRG; lv++)
    ne[lv] = red_hier_edges(static_cast<M_sub_type>(lv + 1)).size();
  red_setmodel(GEO_MODEL);
  EdgPnt p{};
  // The split is asked for on the second ring member, so it has to reach the first one through the
  // ring; the mate link no longer exists.
  p.edge = ring[1];
  p.x = 1;
  p.y = 0.5f;
  p.z = 0.5f;
  p.ratio = 0.5f;
  Edge *piece = nullptr;
  Vertex *vs = nullptr;
  ASSERT_EQ(red_spt_ge(&p, &piece, &vs), 1);
  red_edit_hier_check("ring split");
  for (int lv = GEO; lv <= SRG; lv++) {
    SCOPED_TRACE(lv);
    const M_sub_type L = static_cast<M_sub_type>(lv + 1);
    EXPECT_EQ(red_hier_edges(L).size(), ne[lv] + 2);
    int branch = 0;
    for (Edge *x : red_hier_edges(L)) {
      if (code_of_edge(x) != eBranch)
        continue;
      // One ring of two becomes two rings of two, one for each half. Hence 4 branch edges, each
      // with a ring count of 2; a single ring of four would fail.
      branch++;
      EXPECT_EQ(sas_NumEdgeBranchMates(x), 2);
    }
    EXPECT_EQ(branch, 4);
  }
  // Each GEO copy of the new vertex is a split vertex of its own copies of the two pieces.
  int marked = 0;
  for (Vertex *v : red_hier_vertices(GEO_MODEL)) {
    if (code_of_vertex(v) != vBranch)
      continue;
    ASSERT_NE(sas_geo_vertex(TST_SPLIT_GV, red_hier_arg(v->a_ptr), 0, 0, 0), nullptr);
    for (Sas_message get : {GET_GV_GE0, GET_GV_GE1}) {
      auto *x = reinterpret_cast<Edge *>(sas_geo_vertex(get, red_hier_arg(v->a_ptr), 0, 0, 0));
      ASSERT_NE(x, nullptr);
      Vertex *a = nullptr, *b = nullptr;
      red_g_ve(x, &a, &b);
      // Both recorded pieces have to end at this very copy of the vertex. Pieces belonging to the
      // other copy lie at the same place but use another vertex.
      EXPECT_TRUE(a == v || b == v);
    }
    marked++;
  }
  // One split vertex for each of the two ring edges.
  EXPECT_EQ(marked, 2);
}

} // namespace

namespace {

TEST_F(RedCrackLevels, WireEdgeTornWithoutFacesGetsACopyOnEveryLevel)
{
  red_a_mr();
  red_setmodel(GEO_MODEL);
  std::vector<Map_pnt> w = wire_points(2);
  int found[2] = {0, 0};
  Vertex *a = nullptr, *b = nullptr;
  Edge *e = nullptr;
  ASSERT_EQ(red_a_nm_ge(GEO, red_hier_model(GEO_MODEL)->mr_ptr, found, 2, w.data(), &a, &b, &e), 1);
  // An empty collection: no face is to move to the new edge, since a wire edge has none.
  gblFaceCollection none{0, nullptr};
  ASSERT_EQ(red_tr_ge(e, &none), 1);
  red_edit_hier_check("wire edge torn");
  for (int lv = GEO; lv <= MSH; lv++) {
    SCOPED_TRACE(lv);
    const M_sub_type L = static_cast<M_sub_type>(lv + 1);
    std::vector<Edge *> es = red_hier_edges(L);
    ASSERT_EQ(es.size(), 2u);
    Vertex *p = nullptr, *q = nullptr, *r = nullptr, *s = nullptr;
    red_setmodel(L);
    red_g_ve(es[0], &p, &q);
    red_g_ve(es[1], &r, &s);
    // Only the edge is duplicated and its ends are shared. Either direction is accepted, because
    // the copy may run the other way.
    EXPECT_TRUE((p == r && q == s) || (p == s && q == r));
  }
}

} // namespace

namespace {

// A vertex tear that fails on GEO (no use listed to move) numbers and codes nothing: the crack
// vertex keeps its mate and codes instead of being put in a ring with a vertex that is not
// there.
TEST_F(RedCrackLevels, FailedVertexTearLeavesTheCrackCodesAlone)
{
  red_a_mr();
  red_setmodel(GEO_MODEL);
  std::vector<Map_pnt> w = wire_points(2);
  int found[2] = {0, 0};
  Vertex *a = nullptr, *b = nullptr;
  Edge *e = nullptr;
  ASSERT_EQ(red_a_nm_ge(GEO, red_hier_model(GEO_MODEL)->mr_ptr, found, 2, w.data(), &a, &b, &e), 1);
  red_setmodel(GEO_MODEL);
  Vertex *mates[1] = {b};
  // Makes a and b a plain mated pair, so there is an existing record that a failed tear could
  // disturb.
  red_SetVertexCodes(a, 1, mates, vSurf);
  const std::string before = red_hier_snapshot();
  EXPECT_EQ(red_tr_gv(a, nullptr, 0), 0);
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
  EXPECT_EQ(sas_GetMateVt(a), b);
  EXPECT_FALSE(sas_VtHasBranchMate(a));
}

} // namespace

namespace {

int
n_seg(Edge *srg)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, red_hier_arg(srg->a_ptr), 0, 0, 0)));
}

TEST_F(RedCrackModel, SubdivisionOfACrackEdgeIsRecordedOnTheSidesItReaches)
{
  cracked();
  Edge *e = inner_edge(0.2f, 0.5f, 0.8f, 0.5f);
  ASSERT_NE(e, nullptr);
  // Two steps down, from GEO through SDM to SRG, the level on which the segment number is read.
  Edge *main_srg = down(SDM, EDGE, down(GEO, EDGE, e));
  Edge *other_srg = sas_GetMateEdge(main_srg);
  ASSERT_NE(main_srg, nullptr);
  ASSERT_NE(other_srg, nullptr);
  // Kept because the number the main side starts with is not fixed here; the check is just that
  // subdividing the other side does not change it.
  const int before = n_seg(main_srg);
  float one = 1.0f;
  red_setmodel(SRG_MODEL);
  ASSERT_EQ(red_sdv_ve(other_srg, 3, &one, 0), 1);
  EXPECT_EQ(n_seg(other_srg), 3);
  EXPECT_EQ(n_seg(main_srg), before);
  red_setmodel(SRG_MODEL);
  // The effect is one-sided: 3 segments on the other side stay there, while 4 on the main side
  // also replace the 3 on the other.
  ASSERT_EQ(red_sdv_ve(main_srg, 4, &one, 0), 1);
  EXPECT_EQ(n_seg(main_srg), 4);
  EXPECT_EQ(n_seg(other_srg), 4);
  red_edit_hier_check("crack edge subdivided");
}

} // namespace

namespace {

TEST_F(RedCrackModel, OneVertexPairIsCodedOnEveryLevel)
{
  cracked();
  Edge *e = inner_edge(0.3f, 0.3f, 0.7f, 0.6f);
  ASSERT_NE(e, nullptr);
  Vertex *v = nullptr, *w = nullptr;
  red_g_ve(e, &v, &w);
  Vertex *m = sas_GetMateVt(v);
  ASSERT_NE(m, nullptr);
  // Takes the category without a side and adds the sides itself: vOpenBdry becomes 0x102 on v and
  // 0x1002 on m. It also codes the levels below, so no red_SetAllCrackCodes follows.
  red_SetGeoHeirVertCode(v, m, vOpenBdry);
  for (int lv = GEO; lv <= MSH; lv++) {
    SCOPED_TRACE(lv);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(code_of_vertex(v), 0x102);
    EXPECT_EQ(code_of_vertex(m), 0x1002);
    EXPECT_EQ(sas_GetMateVt(v), m);
    EXPECT_EQ(sas_GetMateVt(m), v);
    if (lv < MSH) {
      v = down(lv, VERTEX, v);
      m = down(lv, VERTEX, m);
    }
  }
}

} // namespace
