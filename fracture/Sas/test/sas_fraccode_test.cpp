// Crack codes, sides, mates, branch-mate rings and crack objects.

#include "Sas/test/sas_test_util.h"

#include "Gas/test/test_crack.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <vector>

namespace {

using SasFraccode = SasTest;

// Reads the whole crack code, side byte and category byte together. Handlers answer every request
// with a char pointer, so num is needed to get the number back. The overloads for edges and
// vertices below do the same through their own handlers.
int
code(Face *f)
{
  return static_cast<int>(num(send(sas_face, GET_FRAC_CODE, f->a_ptr)));
}
int
code(Edge *e)
{
  return static_cast<int>(num(send(sas_edge, GET_FRAC_CODE, e->a_ptr)));
}
int
code(Vertex *v)
{
  return static_cast<int>(num(send(sas_vertex, GET_FRAC_CODE, v->a_ptr)));
}

// The high byte of a code gives the side and the low byte the category. A zero side byte is not
// enough for sNot: 0x0002 has a category and no side, so it reads as sSymm, while 0x0000 reads as
// sNot. With both side bits set, as in 0x1101, the side is sNot again although the edge still
// counts as on the crack.
TEST_F(SasFraccode, CodesReadAsSideAndCategory)
{
  struct Case {
    int code;
    DSentity side;
    DCedge category;
    bool on_crack;
    bool symm_request; // TST_SYMM_CRKSIDE of the edge handler
  };
  // The rows pin down where the readers part ways. Category 5 (0x0105) is no edge category and
  // reads as eNot, yet the edge stays on the crack because the code is not zero; 0x0100 shows the
  // same with no category at all. For 0x0003 sas_GetDSedge says sSymm but the handler's symmetry
  // request says no.
  const Case cases[] = {
      {0x0000, sNot, eNot, false, false},       {0x0102, sMain, eOpenBdry, true, false},
      {0x1003, sOther, eFrntBdry, true, false}, {0x0002, sSymm, eOpenBdry, true, true},
      {0x0003, sSymm, eFrntBdry, true, false},  {0x1101, sNot, eSurf, true, false},
      {0x0105, sMain, eNot, true, false},       {0x0100, sMain, eNot, true, false},
  };
  // One edge serves all the rows, since SET_FRAC_CODE replaces the whole code and leaves nothing
  // of the row before.
  Edge *e = new_edge();
  for (const Case &c : cases) {
    send(sas_edge, SET_FRAC_CODE, e->a_ptr, c.code);
    EXPECT_EQ(sas_GetDSedge(e), c.side) << std::hex << c.code;
    EXPECT_EQ(sas_GetDCedge(e), c.category) << std::hex << c.code;
    EXPECT_EQ(sas_EdgeIsPartOfCrk(e), c.on_crack) << std::hex << c.code;
    EXPECT_EQ(num(send(sas_edge, TST_SYMM_CRKSIDE, e->a_ptr)), c.symm_request)
        << std::hex << c.code;
  }
  // A face knows category 1 only; a vertex up to 6.
  Face *f = new_face();
  send(sas_face, SET_FRAC_CODE, f->a_ptr, 0x0102);
  EXPECT_EQ(sas_GetDCface(f), fNot);
  Vertex *v = new_vertex();
  send(sas_vertex, SET_FRAC_CODE, v->a_ptr, 0x1006);
  EXPECT_EQ(sas_GetDCvt(v), vBranchBdry);
  // Nothing to read on a null entity.
  EXPECT_EQ(sas_GetDSface(nullptr), sNot);
  EXPECT_EQ(sas_FaceIsPartOfCrk(nullptr), 0u);
}

// Each setter must replace its own byte and leave the other. The edge goes from 0x1003 to 0x0103,
// 0x0003, 0x1003 and 0x1004 in turn, so the steps depend on each other and cannot be reordered
// without new expected values.
TEST_F(SasFraccode, WritingSidesAndCategoriesKeepsTheOtherByte)
{
  Edge *e = new_edge();
  send(sas_edge, SET_FRAC_CODE, e->a_ptr, 0x1003);
  sas_SetDSedge(e, sMain);
  EXPECT_EQ(code(e), 0x0103);
  // Writing sNot only clears the side byte. Category 3 remains, so the edge then reads back as
  // sSymm rather than as the sNot just written.
  sas_SetDSedge(e, sNot);
  EXPECT_EQ(code(e), 0x0003);
  EXPECT_EQ(sas_GetDSedge(e), sSymm);
  sas_SetDSedge(e, sOther);
  EXPECT_EQ(code(e), 0x1003);
  sas_SetDCedge(e, eBranch);
  EXPECT_EQ(code(e), 0x1004);
  // Five lies beyond the edge categories, and the setter drops it: the code stays 0x1004 instead
  // of taking an unreadable category.
  sas_SetDCedge(e, static_cast<DCedge>(5));
  EXPECT_EQ(code(e), 0x1004);

  Vertex *v = new_vertex();
  send(sas_vertex, SET_FRAC_CODE, v->a_ptr, 0x0103);
  // The vertex setters refuse values out of range as well: category 7 is one past vBranchBdry, and
  // the sides are tried both above the range and below it. The code must come through all three
  // calls as 0x0103.
  sas_SetDCvt(v, static_cast<DCvt>(7));
  sas_SetDSvt(v, static_cast<DSentity>(4));
  sas_SetDSvt(v, static_cast<DSentity>(-1));
  EXPECT_EQ(code(v), 0x0103);
  EXPECT_EQ(sas_VtIsTip(v), 0u);
  sas_SetDCvt(v, vMixedBdry);
  EXPECT_EQ(sas_VtIsTip(v), 1u);

  Face *f = new_face();
  send(sas_face, SET_FRAC_CODE, f->a_ptr, 0x0101);
  // Clearing the category leaves 0x0100. Belonging to a crack is decided by the whole code being
  // nonzero, so the face still belongs although its category is fNot.
  sas_SetDCface(f, fNot);
  EXPECT_EQ(code(f), 0x0100);
  EXPECT_TRUE(sas_FaceIsPartOfCrk(f));
  EXPECT_EQ(sas_GetDCface(f), fNot);
  EXPECT_EQ(sas_GetDSface(f), sMain);
  // sSymm is stored as a zero side byte. The category is already zero here, so the whole code
  // becomes 0 and the face no longer carries any sign of a crack.
  sas_SetDSface(f, sSymm);
  EXPECT_EQ(code(f), 0);

  sasFracCode c = 0x1234;
  sas_ZeroFracCode(&c);
  EXPECT_EQ(c, 0);
  sas_SetDSface(nullptr, sMain); // nothing to write to
}

TEST_F(SasFraccode, MatesAreSetReadAndRemovedOnOneSideOnly)
{
  Edge *a = new_edge(), *b = new_edge();
  // The setter writes to its first argument only, so a two-way pair takes two calls. Removal is
  // one-sided too: after a lets go, b still points at a.
  sas_SetMateEdge(a, b);
  EXPECT_EQ(sas_GetMateEdge(a), b);
  EXPECT_EQ(sas_GetMateEdge(b), nullptr);
  EXPECT_TRUE(sas_EdgeHasMate(a));
  sas_SetMateEdge(b, a);
  sas_RemoveMateEdge(a);
  EXPECT_FALSE(sas_EdgeHasMate(a));
  EXPECT_EQ(sas_GetMateEdge(b), a);

  Face *f = new_face(), *g = new_face();
  sas_SetMateFace(f, g);
  EXPECT_TRUE(sas_FaceHasMate(f));
  sas_RemoveMateFace(f);
  EXPECT_EQ(sas_GetMateFace(f), nullptr);

  // A vertex mate counts only while it is a descriptor with an id.
  Vertex *v = new_vertex(), *w = new_vertex();
  sas_SetMateVt(v, w);
  EXPECT_TRUE(sas_VtHasMate(v));
  // A zeroed descriptor has no id. sas_VtHasMate looks at the mate's descriptor and says no, while
  // sas_GetMateVt hands back the stored pointer unchecked, so a nonnull mate is no proof that the
  // vertex has one.
  Vertex idless = {};
  sas_SetMateVt(v, &idless);
  EXPECT_FALSE(sas_VtHasMate(v));
  EXPECT_EQ(sas_GetMateVt(v), &idless);
  sas_RemoveMateVt(v);
  EXPECT_EQ(sas_GetMateVt(v), nullptr);
}

TEST_F(SasFraccode, BranchRingsCountFromEveryMember)
{
  Edge *e[3] = {new_edge(), new_edge(), new_edge()};
  sas_SetMateEdge(e[0], e[1]);
  sas_SetMateEdge(e[1], e[0]);
  // A plain pair of mates is not a ring, so it counts 0 members and has no first branch.
  EXPECT_EQ(sas_NumEdgeBranchMates(e[0]), 0);
  EXPECT_FALSE(sas_EdgeIsFirstBranch(e[0]));
  // The array order becomes the ring order: e[0] is the first branch and the last member leads
  // back to it. Being put in a ring also ends the pairing of e[0] and e[1] made above, as none of
  // the three reports a mate afterwards.
  sas_EdgeSetBranchMates(3, e);
  for (Edge *x : e) {
    EXPECT_EQ(sas_NumEdgeBranchMates(x), 3);
    EXPECT_EQ(sas_GetFirstBranchEdge(x), e[0]);
    EXPECT_TRUE(sas_EdgeHasBranchMate(x));
    EXPECT_FALSE(sas_EdgeHasMate(x));
  }
  EXPECT_TRUE(sas_EdgeIsFirstBranch(e[0]));
  EXPECT_FALSE(sas_EdgeIsFirstBranch(e[2]));
  EXPECT_EQ(sas_GetNextBranchEdge(e[2]), e[0]);
  // Removal clears the links of e[1] alone. e[0] still leads to e[1], which now leads nowhere, so
  // the old ring can no longer be walked round.
  sas_RemoveBranchEdge(e[1]);
  EXPECT_FALSE(sas_EdgeHasBranchMate(e[1]));
  EXPECT_EQ(sas_GetNextBranchEdge(e[1]), nullptr);
  EXPECT_EQ(sas_GetNextBranchEdge(e[0]), e[1]); // the others are not repaired

  Vertex *v[2] = {new_vertex(), new_vertex()};
  sas_VtSetBranchMates(2, v);
  EXPECT_EQ(sas_NumVtBranchMates(v[1]), 2);
  EXPECT_TRUE(sas_VtIsFirstBranch(v[0]));
  EXPECT_EQ(sas_GetNextBranchVt(v[1]), v[0]);
  sas_RemoveBranchVt(v[0]);
  EXPECT_EQ(sas_GetFirstBranchVt(v[0]), nullptr);
}

TEST_F(SasFraccode, CollectingCopiesGrowsTheCallersList)
{
  // e has a mate m, and both are in a ring of four.
  Edge *e = new_edge(), *m = new_edge(), *x = new_edge(), *y = new_edge();
  // In ring order e comes second and m last. Finding them at the first two places of the list
  // therefore shows that the edge and its mate are entered before the ring is walked. The mate is
  // set after the ring, because joining a ring drops it.
  Edge *ring[4] = {x, e, y, m};
  sas_EdgeSetBranchMates(4, ring);
  sas_SetMateEdge(e, m);

  // On entry count is the number of slots in the block, on return the number of entries. The list
  // goes in by address because growing it may move it, so it has to be a heap block, and the
  // caller frees whatever pointer comes back.
  int count = 4;
  Edge **list = static_cast<Edge **>(utl_malloc(4 * sizeof(Edge *)));
  sas_EdgeGetBranchMates(e, nullptr, &count, &list);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(list[0], e);
  EXPECT_EQ(list[1], m);
  std::vector<Edge *> got(list, list + count);
  // Both e and m are reached twice, directly and through the ring. After sorting, unique returns
  // the end only if no edge was listed twice.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(std::unique(got.begin(), got.end()), got.end());
  // The list has room for six: writing the last of them is within the block.
  list[5] = nullptr;
  utl_free(list);

  // With a new copy, and a list filled by its first three entries before the ring.
  Edge *n = new_edge();
  // e, n and m use up the three slots, so x and y from the ring force the list to grow, giving
  // five entries.
  count = 3;
  list = static_cast<Edge **>(utl_malloc(3 * sizeof(Edge *)));
  sas_EdgeGetBranchMates(e, n, &count, &list);
  ASSERT_EQ(count, 5);
  EXPECT_EQ(list[1], n);
  EXPECT_EQ(list[2], m);
  utl_free(list);

  Vertex *v = new_vertex(), *w = new_vertex();
  sas_SetMateVt(v, w);
  // Four slots go in and two entries come out, v and its mate, which shows that the incoming count
  // is a capacity and not a number of entries to keep.
  count = 4;
  Vertex **vl = static_cast<Vertex **>(utl_malloc(4 * sizeof(Vertex *)));
  sas_VtGetBranchMates(v, nullptr, &count, &vl);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(vl[1], w);
  utl_free(vl);
}

TEST_F(SasFraccode, CrackObjectsAreKeptByTheirTableKey)
{
  Face *f = new_face();
  send(sas_face, MAKE_GEO_FACE, f->a_ptr);
  Edge *e = new_edge();
  send(sas_edge, MAKE_GEO_EDGE, e->a_ptr);
  const OdcObject crk = test_crack_new(gasThreeDCrack, nullptr);
  const OdcObject other = test_crack_new(gasThreeDCrack, nullptr);
  OdcObject got = 0;

  // A failed lookup still writes its result: got was 0 and becomes -1, so callers can tell no
  // crack from the key 0.
  EXPECT_FALSE(sas_GetCrkGeoFace(f, &got));
  EXPECT_EQ(got, static_cast<OdcObject>(-1));
  sas_SetCrkGeoFace(f, crk);
  sas_SetCrkGeoEdge(e, crk);
  EXPECT_TRUE(sas_GetCrkGeoFace(f, &got));
  EXPECT_EQ(got, crk);
  EXPECT_TRUE(sas_GetCrkGeoEdge(e, &got));
  EXPECT_EQ(got, crk);

  // Belonging also needs a crack code.
  EXPECT_FALSE(sas_FaceIsPartOfCrkObj(f, crk));
  send(sas_face, SET_FRAC_CODE, f->a_ptr, 0x0101);
  EXPECT_TRUE(sas_FaceIsPartOfCrkObj(f, crk));
  EXPECT_FALSE(sas_FaceIsPartOfCrkObj(f, other));
  send(sas_edge, SET_FRAC_CODE, e->a_ptr, 0x0002);
  EXPECT_TRUE(sas_EdgeIsPartOfCrkObj(e, crk));

  // Only the crack number goes; the edge keeps its code 0x0002.
  sas_RemoveCrkGeoEdge(e);
  EXPECT_FALSE(sas_GetCrkGeoEdge(e, &got));
  EXPECT_EQ(got, static_cast<OdcObject>(-1));
  sas_SetCrkGeoFace(f, 987654); // not in the table: no crack
  EXPECT_EQ(num(send(sas_geo_face, GET_CRKNUM, f->a_ptr)), -1);

  // Entities without a geometry-level record have no crack number to read or write.
  Face *low = new_face();
  // The crack number lives in the geometry-level record. This face has an SDM record instead, so
  // the setter must do nothing rather than write into a record of another layout.
  send(sas_face, MAKE_SDM_FACE, low->a_ptr);
  sas_SetCrkGeoFace(low, crk);
  EXPECT_FALSE(sas_GetCrkGeoFace(low, &got));
  EXPECT_FALSE(sas_VtIsPartOfCrkObj(new_vertex(), crk));
}

// ---- On topology ----

template <class D>
D *
desc(Desc_type kind)
{
  // The cast takes the caller's word that D is the descriptor type belonging to kind; a wrong pair
  // would compile.
  return reinterpret_cast<D *>(red_desc_alloc(kind));
}

// A triangle face v0 v1 v2 of one loop, edges e_i from v_i to v_(i+1), at the geometry level;
// every vertex has the two uses of its edges.
struct Triangle {
  Face *f;
  Vertex *v[3];
  Edge *e[3];
};

// Allocation and linking take separate passes, because edge i refers to the uses of its
// neighbours, which must exist by then. Only the links that the searches on a face and around a
// vertex need are filled in.
Triangle
triangle(void)
{
  Triangle t;
  t.f = new_face();
  Faceuse *fu = desc<Faceuse>(FACEUSE);
  Loopuse *lu = desc<Loopuse>(LOOPUSE);
  Loop *l = desc<Loop>(LOOP);
  t.f->ffu_ptr = fu;
  fu->fuf_ptr = t.f;
  fu->fulu_ptr = lu;
  lu->lufu_ptr = fu;
  // A lone loop use is its own neighbour, so a walk round the face's loops ends after one step.
  lu->fulu_next = lu->fulu_last = lu;
  lu->lul_ptr = l;
  l->llu_ptr = lu;
  lu->downptr = EDGEUSE;
  Edgeuse *eu[3], *mate[3];
  Vertexuse *tail[3], *head[3];
  for (int i = 0; i < 3; i++) {
    t.v[i] = new_vertex();
    send(sas_vertex, MAKE_GEO_VERTEX, t.v[i]->a_ptr);
    t.e[i] = new_edge();
    send(sas_edge, MAKE_GEO_EDGE, t.e[i]->a_ptr);
    eu[i] = desc<Edgeuse>(EDGEUSE);
    mate[i] = desc<Edgeuse>(EDGEUSE);
    tail[i] = desc<Vertexuse>(VERTEXUSE);
    head[i] = desc<Vertexuse>(VERTEXUSE);
  }
  for (int i = 0; i < 3; i++) {
    const int j = (i + 1) % 3;
    t.e[i]->eeu_ptr = eu[i];
    // Both uses of an edge name the same loop use as their owner, so climbing from either end's
    // vertex use leads to this face. Only the eu side is chained into the loop.
    for (Edgeuse *u : {eu[i], mate[i]}) {
      u->eue_ptr = t.e[i];
      u->upptr = LOOPUSE;
      u->up.eulu_ptr = lu;
    }
    eu[i]->eueu_mate_ptr = mate[i];
    mate[i]->eueu_mate_ptr = eu[i];
    eu[i]->euvu_ptr = tail[i];
    mate[i]->euvu_ptr = head[i];
    eu[i]->fwd.lueu_cw = eu[j];
    eu[j]->bck.lueu_ccw = eu[i];
    tail[i]->vuv_ptr = t.v[i];
    tail[i]->upptr = EDGEUSE;
    tail[i]->up.vueu_ptr = eu[i];
    head[i]->vuv_ptr = t.v[j];
    head[i]->upptr = EDGEUSE;
    head[i]->up.vueu_ptr = mate[i];
  }
  lu->dwn.lueu_ptr = eu[0];
  // The uses of v_i: the tail of e_i and the head of e_(i-1).
  for (int i = 0; i < 3; i++) {
    // Adding 2 modulo 3 steps back by one without going negative: for i = 0 it picks head[2], the
    // end of e2, which lies at v0.
    Vertexuse *a = tail[i], *b = head[(i + 2) % 3];
    a->vu_next = a->vu_last = b;
    b->vu_next = b->vu_last = a;
    t.v[i]->vvu_ptr = a;
  }
  return t;
}

TEST_F(SasFraccode, RingMembersOnAFace)
{
  Triangle t = triangle();
  EXPECT_EQ(sas_GetBranchEdgeOnFace(t.e[1], t.f), nullptr); // no ring
  Edge *x = new_edge(), *y = new_edge();
  Edge *ring[3] = {x, t.e[2], y};
  sas_EdgeSetBranchMates(3, ring);
  // Starting at y, the search wraps to x and then finds e2, so the position of the starting edge
  // in the ring does not matter.
  EXPECT_EQ(sas_GetBranchEdgeOnFace(y, t.f), t.e[2]);
  Edge *off[2] = {x, y};
  sas_EdgeSetBranchMates(2, off);
  EXPECT_EQ(sas_GetBranchEdgeOnFace(x, t.f), nullptr);

  // A vertex off the face answers with its mate there; a ring member on the face otherwise.
  Vertex *copy = new_vertex();
  EXPECT_EQ(sas_GetBranchVtOnFace(copy, t.f), nullptr);
  sas_SetMateVt(copy, t.v[1]);
  EXPECT_EQ(sas_GetBranchVtOnFace(copy, t.f), t.v[1]);
  Vertex *vring[2] = {copy, t.v[2]};
  // Once copy shares a ring with v2, the answer is v2 and no longer the mate v1 set before.
  sas_VtSetBranchMates(2, vring);
  EXPECT_EQ(sas_GetBranchVtOnFace(copy, t.f), t.v[2]);
}

TEST_F(SasFraccode, AVertexTakesTheCrackOfItsCrackEdges)
{
  Triangle t = triangle();
  const OdcObject crk = test_crack_new(gasThreeDCrack, nullptr);
  Vertex *v = t.v[0]; // on e0 and e2
  OdcObject got = 0;
  EXPECT_FALSE(sas_GetCrkGeoVt(v, &got)); // no code
  send(sas_vertex, SET_FRAC_CODE, v->a_ptr, 0x1002);
  send(sas_edge, SET_FRAC_CODE, t.e[0]->a_ptr, 0x1002);
  send(sas_edge, SET_FRAC_CODE, t.e[2]->a_ptr, 0x1002);
  send(sas_geo_edge, SET_CRKNUM, t.e[0]->a_ptr, -1);
  send(sas_geo_edge, SET_CRKNUM, t.e[2]->a_ptr, -1);
  EXPECT_FALSE(sas_GetCrkGeoVt(v, &got));
  EXPECT_EQ(got, static_cast<OdcObject>(-1));

  sas_SetCrkGeoEdge(t.e[2], crk); // the first other-side edge met (e0) has -1: the search ends
  EXPECT_FALSE(sas_GetCrkGeoVt(v, &got));
  sas_SetCrkGeoEdge(t.e[0], crk);
  EXPECT_TRUE(sas_GetCrkGeoVt(v, &got));
  EXPECT_EQ(got, crk);
  EXPECT_TRUE(sas_VtIsPartOfCrkObj(v, crk));

  // A main-side edge decides, whatever its number.
  send(sas_edge, SET_FRAC_CODE, t.e[2]->a_ptr, 0x0102);
  // e2 is now on the main side without a crack, and e0 still holds crk on the other side. The
  // answer is no crack, so the main-side edge is not passed over in favour of e0.
  send(sas_geo_edge, SET_CRKNUM, t.e[2]->a_ptr, -1);
  EXPECT_FALSE(sas_GetCrkGeoVt(v, &got));
}

} // namespace
