// Edits of one level on a crack: splits, merges and deletions of crack and branch edges, the
// clean-up of a crack face, and edges drawn across a crack face, each made on both sides.

#include "Red/red_crk.h"

#include "Gas/test/test_crack.h"
#include "Red/red_adj.h"
#include "Red/red_euler_face.h"
#include "Red/red_genops.h"
#include "Red/red_kill.h"
#include "Red/red_locate.h"
#include "Red/red_tearhier.h"
#include "Red/red_wing.h"
#include "Red/test/red_crack_fixture.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mm.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The handler answers through a pointer-typed return, so the value goes through intptr_t before it
// is narrowed to int. In the codes compared below the side sits above the low byte: 0x101 is 257
// on the main side and 0x1001 is 4097 on the other side, with the same low byte 1.
int
code(Edge *x)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_edge(GET_FRAC_CODE, red_hier_arg(x->a_ptr), 0, 0, 0)));
}
int
code(Vertex *x)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_vertex(GET_FRAC_CODE, red_hier_arg(x->a_ptr), 0, 0, 0)));
}
int
code(Face *x)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_face(GET_FRAC_CODE, red_hier_arg(x->a_ptr), 0, 0, 0)));
}

GeoPoint
xyz(Vertex *v)
{
  // Zeroed first, so the result is defined even if the handler writes nothing.
  GeoPoint p{0, 0, 0};
  sas_vertex(GET_XYZ, red_hier_arg(v->a_ptr), red_hier_arg(&p), 0, 0);
  return p;
}

// A null use, or one without an attribute record, gives (-9, -9). That is far from any parameter
// on the unit square, so a comparison with an expected point fails instead of reading through a
// null pointer.
GeoSurfPar
uv(Vertexuse *vu)
{
  GeoSurfPar p{-9, -9};
  if (vu && vu->a_ptr)
    sas_vertexuse(GET_UV, red_hier_arg(vu->a_ptr), red_hier_arg(&p), 0, 0);
  return p;
}

// Follows vu_next round the ring until it meets the first use again. The limit of 64 ends the walk
// on a ring that never closes, and a vertex without uses gives an empty list.
std::vector<Vertexuse *>
uses(Vertex *v)
{
  std::vector<Vertexuse *> out;
  Vertexuse *first = v->vvu_ptr, *x = first;
  for (int k = 0; x && k < 64; k++) {
    out.push_back(x);
    x = x->vu_next;
    if (x == first)
      break;
  }
  return out;
}

int
edges_of(Face *f)
{
  int n = 0;
  red_g_nef(f, &n);
  return n;
}

// v has to be an end of e: for any other vertex the result is simply the first end, so a wrong v
// is not reported here.
Vertex *
other_end(Edge *e, Vertex *v)
{
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  return a == v ? b : a;
}

// The crack pair of the square lamina on GEO (face, edges and vertices torn and coded), with
// each vertex use given its vertex's (x, y) as (u, v).
class RedCrackPairEdit : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    cp_ = red_build_crack_pair(GEO_MODEL, true, check);
    for (const std::vector<Vertex *> *vs : {&cp_.main_v, &cp_.other_v})
      for (Vertex *v : *vs)
        for (Vertexuse *vu : uses(v)) {
          const GeoPoint p = xyz(v);
          // The record has to exist before SET_UV, because that message is addressed to it through
          // a_ptr. The square lies at z = 0, so (x, y) serve as parameters and the middle of an
          // edge has the mean of its ends' parameters.
          vu->a_ptr = sas_vertexuse(INSTANCE, red_hier_arg(vu), 0, 0, 0);
          GeoSurfPar q{p.x, p.y};
          sas_vertexuse(SET_UV, red_hier_arg(vu->a_ptr), red_hier_arg(&q), 0, 0);
        }
  }
  RedCrackPair cp_;
  RedMessageLog log_;
};

// Only the main edge is handed to the split; the mate's split, the codes and the parameters on
// both sides have to follow from the mate links. The new vertex takes the code of the edge it
// splits, here 0x101 or 0x102, and its mate the matching 0x1001 or 0x1002.
TEST_F(RedCrackPairEdit, SplitOfAMainEdgeSplitsItsMateWithTheSameCodeAndParameters)
{
  struct Case {
    int main_code, other_code;
  } const cases[] = {{0x101, 0x1001}, {0x102, 0x1002}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.main_code);
    // The split of the first case changes the model, so each case starts from a fresh one. SetUp
    // also refills cp_, whose pointers belong to the model just dropped.
    reset();
    SetUp();
    Edge *e = cp_.main_e[0];
    Edge *me = cp_.other_e[0];
    sas_edge(SET_FRAC_CODE, red_hier_arg(e->a_ptr), k.main_code, 0, 0);
    sas_edge(SET_FRAC_CODE, red_hier_arg(me->a_ptr), k.other_code, 0, 0);
    Vertex *v = cp_.main_v[0];
    Vertex *far = other_end(e, v);
    // The mean of the two ends agrees with the fraction 0.5f passed to the split, so position and
    // parameters can be tested against the same numbers.
    float at[3] = {0.5f * (xyz(v).x + xyz(far).x), 0.5f * (xyz(v).y + xyz(far).y), 0};
    Edge *ne = nullptr;
    Vertex *nv = nullptr;
    ASSERT_EQ(red_genesplit(e, v, at, 0.5f, &ne, &nv), 1);
    check("crack split");
    Edge *nme = sas_GetMateEdge(ne);
    Vertex *nmv = sas_GetMateVt(nv);
    ASSERT_NE(nme, nullptr);
    ASSERT_NE(nmv, nullptr);
    EXPECT_EQ(sas_GetMateEdge(nme), ne);
    EXPECT_EQ(sas_GetMateVt(nmv), nv);
    EXPECT_EQ(code(ne), k.main_code);
    EXPECT_EQ(code(nv), k.main_code);
    EXPECT_EQ(code(nme), k.other_code);
    EXPECT_EQ(code(nmv), k.other_code);
    // Four sides plus the new piece, on each face.
    EXPECT_EQ(edges_of(cp_.main_f), 5);
    EXPECT_EQ(edges_of(cp_.other_f), 5);
    // The new piece runs from v (its copy from v's mate), and every use of both new vertices
    // holds the midpoint.
    EXPECT_EQ(other_end(ne, nv), v);
    EXPECT_EQ(other_end(nme, nmv), cp_.other_v[0]);
    for (Vertex *x : {nv, nmv})
      for (Vertexuse *vu : uses(x)) {
        EXPECT_NEAR(uv(vu).u, at[0], 1e-6);
        EXPECT_NEAR(uv(vu).v, at[1], 1e-6);
      }
    EXPECT_NEAR(xyz(nmv).x, at[0], 1e-6);
  }
}

// Two edge copies against three vertex copies cannot be paired one to one. The split has to find
// this out before it makes anything, since it must return 0 and leave the topology as it was.
TEST_F(RedCrackPairEdit, BranchSplitWithUnequalRingsChangesNothing)
{
  // The edge pair made a ring of two, its first vertex pair left as mates plus a third copy.
  Edge *ring[2] = {cp_.main_e[0], cp_.other_e[0]};
  sas_EdgeSetBranchMates(2, ring);
  Vertex *vring[3] = {cp_.main_v[0], cp_.other_v[0], cp_.main_v[2]};
  sas_VtSetBranchMates(3, vring);
  for (Edge *x : ring)
    sas_edge(SET_FRAC_CODE, red_hier_arg(x->a_ptr), 4, 0, 0);
  // Taken after the rings and codes are set, so a difference could only come from the split.
  const std::string before = red_topology_text();
  float at[3] = {0.5f, 0, 0};
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  EXPECT_EQ(red_genesplit(cp_.main_e[0], cp_.main_v[0], at, 0.5f, &ne, &nv), 0);
  EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
}

// With rings in place of mates, the split has to run over every member of the edge ring and join
// the results into new rings. The new vertices get code 5 while the edges keep 4, unlike the mated
// split, where vertex and edge codes are equal.
TEST_F(RedCrackPairEdit, BranchSplitRingsTheNewEdgesAndVertices)
{
  Edge *ring[2] = {cp_.main_e[0], cp_.other_e[0]};
  sas_EdgeSetBranchMates(2, ring);
  Vertex *vring[2] = {cp_.main_v[0], cp_.other_v[0]};
  sas_VtSetBranchMates(2, vring);
  for (Edge *x : ring)
    sas_edge(SET_FRAC_CODE, red_hier_arg(x->a_ptr), 4, 0, 0);
  float at[3] = {0.5f, 0, 0};
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  ASSERT_EQ(red_genesplit(cp_.main_e[0], cp_.main_v[0], at, 0.5f, &ne, &nv), 1);
  check("branch split");
  EXPECT_TRUE(sas_EdgeIsFirstBranch(ne));
  EXPECT_TRUE(sas_VtIsFirstBranch(nv));
  EXPECT_EQ(sas_NumEdgeBranchMates(ne), 2);
  EXPECT_EQ(sas_NumVtBranchMates(nv), 2);
  // In a ring of two the next member is the other copy.
  Edge *ne2 = sas_GetNextBranchEdge(ne);
  Vertex *nv2 = sas_GetNextBranchVt(nv);
  EXPECT_EQ(code(ne), 4);
  EXPECT_EQ(code(ne2), 4);
  EXPECT_EQ(code(nv), 5);
  EXPECT_EQ(code(nv2), 5);
  // Each new edge ends at the vertex of its own side; crossing over would tie the two faces
  // together at that corner.
  EXPECT_EQ(other_end(ne, nv), cp_.main_v[0]);
  EXPECT_EQ(other_end(ne2, nv2), cp_.other_v[0]);
}

// A merge takes away the vertex between two edges, which works only while no third edge ends
// there. The extra edge is put on the mate side alone, so a refusal shows that both sides are
// looked at before either is changed.
TEST_F(RedCrackPairEdit, MergeUndoesASplitOnBothSidesAndRefusesAThreeEdgeFarVertex)
{
  Edge *e = cp_.main_e[0];
  Vertex *v = cp_.main_v[0];
  float at[3] = {0.5f, 0, 0};
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  ASSERT_EQ(red_genesplit(e, v, at, 0.5f, &ne, &nv), 1);

  // A dangling edge at the mate-side split vertex: its far vertex has three edges.
  Vertex *nmv = sas_GetMateVt(nv);
  Edge *dang = nullptr;
  Vertex *tip = nullptr;
  const Orient o = cp_.other_f->ffu_ptr->orientation;
  // A point in the middle of the copy, which tells the wing search into which part of the face the
  // new edge is to go.
  Map_pnt toward{};
  toward.u = toward.v = 0.5f;
  toward.face = cp_.other_f;
  Edge *wing = nullptr;
  Edgeuse *weu = nullptr;
  Loop *wl = nullptr;
  // The search gives the edge next to which the new one is inserted at nmv, and red_mm_ev needs
  // that edge to place the dangling edge and its tip in the loop.
  ASSERT_EQ(red_chk_ewing(nmv, cp_.other_f, o, CCW, &toward, &wing, &weu, &wl), 1);
  ASSERT_EQ(red_mm_ev(nmv, wing, CCW, cp_.other_f, o, &dang, &tip), 1);
  const std::string before = red_topology_text();
  EXPECT_EQ(red_genemerge(ne, v), 0);
  EXPECT_EQ(red_text_diff(before, red_topology_text()), "");

  Face *fs = nullptr;
  // Removing the tip takes its edge along, so nmv is back to two edges and the same merge call now
  // succeeds.
  ASSERT_EQ(red_k_v(tip, &fs), 1);
  ASSERT_EQ(red_genemerge(ne, v), 1);
  check("crack merge");
  EXPECT_EQ(edges_of(cp_.main_f), 4);
  EXPECT_EQ(edges_of(cp_.other_f), 4);
  // The old edge spans the full side again on both faces: from vertex 0 to vertex 1, as before the
  // split.
  EXPECT_EQ(other_end(e, v), cp_.main_v[1]);
  EXPECT_EQ(other_end(cp_.other_e[0], cp_.other_v[0]), cp_.other_v[1]);
}

} // namespace

namespace {

// The two-region box with its interior square torn and recorded as a crack on GEO: the square
// main, its copy other; the square's edges and corners, shared by both, coded as front.
class RedCrackFaceEdit : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    ASSERT_EQ(red_two_region_build(&sq_, nullptr, nullptr), 1);
    Face *nf = nullptr;
    Loop *nl = nullptr;
    Shell *ns = nullptr;
    Region *nr = nullptr;
    ASSERT_EQ(red_tear_gf(sq_, &nf, &nl, &ns, &nr), 1);
    copy_ = nf;
    // The crack object comes first, because the two faces are recorded under its number.
    crk_ = test_crack_new(gasThreeDCrack, nullptr);
    red_SetGeoFaceCrkNum(sq_, copy_, crk_);
    int n = 0;
    red_g_nef(sq_, &n);
    std::vector<Edge *> es(static_cast<size_t>(n), nullptr);
    red_g_eflist(sq_, es.data(), n);
    for (Edge *e : es) {
      // The boundary of the square is not torn: both faces use the same edges and corners, so
      // these get a front code and no main or other side.
      sas_edge(SET_FRAC_CODE, red_hier_arg(e->a_ptr), eFrntBdry, 0, 0);
      Vertex *a = nullptr, *b = nullptr;
      red_g_ve(e, &a, &b);
      sas_vertex(SET_FRAC_CODE, red_hier_arg(a->a_ptr), vFrntBdry, 0, 0);
    }
    // The edits and counts of the tests below are made on the GEO level, so it is left current.
    red_setmodel(GEO_MODEL);
    check("cracked square");
  }
  // The square lies in the plane x = 1, so the arguments are y and z: at(0.3f, 0.6f) is the point
  // (1, 0.3, 0.6).
  Map_pnt at(float y, float z)
  {
    return red_face_point(sq_, 1, y, z, 1e-3f);
  }
  // red_a_manife between two points of the square; the new main edge, *cut the face cut off.
  Edge *draw(Map_pnt a, Map_pnt b, Face **cut = nullptr, Vertex *given0 = nullptr)
  {
    Map_pnt c[2] = {a, b};
    // Marks which entries of v are handed in. Only the first end can be given; the second is
    // worked out from its point.
    int found[2] = {given0 ? 1 : 0, 0};
    Vertex *v[2] = {given0, nullptr};
    Edge *e = nullptr;
    Orient dir = UNSPECIFIED;
    Face *cf = nullptr, *nf = nullptr;
    // On failure *cut, v0_ and v1_ keep what an earlier call left in them, so test the result
    // before using them.
    if (red_a_manife(c, &e, &dir, found, v, &cf, &nf) != 1)
      return nullptr;
    if (cut)
      *cut = nf;
    // Read back even when a vertex was given, since the call may put another one in its place.
    v0_ = v[0];
    v1_ = v[1];
    return e;
  }
  Face *sq_ = nullptr, *copy_ = nullptr;
  OdcObject crk_ = 0;
  Vertex *v0_ = nullptr, *v1_ = nullptr;
  RedMessageLog log_;
};

// An edge that touches no existing loop cannot divide the face, so the face count stays and no cut
// face is returned. What is new comes in pairs: one edge and two vertices on each side.
TEST_F(RedCrackFaceEdit, EdgeBetweenInnerPointsMakesMatedPairsAndNoFace)
{
  const size_t nf = red_hier_faces(GEO_MODEL).size();
  Face *cut = nullptr;
  Edge *e = draw(at(0.3f, 0.3f), at(0.7f, 0.6f), &cut);
  ASSERT_NE(e, nullptr);
  check("inner edge");
  EXPECT_EQ(cut, nullptr);
  EXPECT_EQ(red_hier_faces(GEO_MODEL).size(), nf);
  Edge *me = sas_GetMateEdge(e);
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(sas_GetMateEdge(me), e);
  EXPECT_EQ(code(e), 257);
  EXPECT_EQ(code(me), 4097);
  for (Vertex *v : {v0_, v1_}) {
    Vertex *m = sas_GetMateVt(v);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(sas_GetMateVt(m), v);
    EXPECT_EQ(code(v), 257);
    EXPECT_EQ(code(m), 4097);
    EXPECT_NEAR(xyz(m).y, xyz(v).y, 1e-6);
  }
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(me, &a, &b);
  // The mate edge may run either way, so both orders of its ends are accepted.
  EXPECT_TRUE((a == sas_GetMateVt(v0_) && b == sas_GetMateVt(v1_)) ||
              (b == sas_GetMateVt(v0_) && a == sas_GetMateVt(v1_)));
  EXPECT_EQ(edges_of(sq_), edges_of(copy_));
}

// The diagonal joins two corners of the outer loop and so divides the square. The mate is divided
// with it, which gives two more faces, and each cut face is a triangle of two sides and the
// diagonal.
TEST_F(RedCrackFaceEdit, EdgeBetweenCornersSplitsTheFaceAndItsMate)
{
  const size_t nf = red_hier_faces(GEO_MODEL).size();
  Face *cut = nullptr;
  Edge *e = draw(at(0, 0), at(1, 1), &cut);
  ASSERT_NE(e, nullptr);
  check("corner edge");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(red_hier_faces(GEO_MODEL).size(), nf + 2);
  Face *xcut = sas_GetMateFace(cut);
  ASSERT_NE(xcut, nullptr);
  EXPECT_EQ(sas_GetMateFace(xcut), cut);
  EXPECT_EQ(sas_GetMateFace(sq_), copy_);
  EXPECT_EQ(sas_GetMateFace(copy_), sq_);
  EXPECT_EQ(code(sq_), 257);
  EXPECT_EQ(code(cut), 257);
  EXPECT_EQ(code(copy_), 4097);
  EXPECT_EQ(code(xcut), 4097);
  EXPECT_EQ(sas_GetMateEdge(sas_GetMateEdge(e)), e);
  EXPECT_EQ(edges_of(cut), 3);
  EXPECT_EQ(edges_of(xcut), 3);
}

// A front vertex belongs to both sides and has no copy. The edge and its mate therefore start at
// the same vertex and part only at their inner ends.
TEST_F(RedCrackFaceEdit, EdgeFromAFrontVertexStartsBothCopiesThere)
{
  Edge *e = draw(at(0, 0), at(0.5f, 0.4f));
  ASSERT_NE(e, nullptr);
  check("front edge");
  Edge *me = sas_GetMateEdge(e);
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(other_end(e, v1_), v0_);
  EXPECT_EQ(other_end(me, sas_GetMateVt(v1_)), v0_);
}

// The start is given as the vertex of the other side although the edge is asked for on the main
// face. The main vertex has to take its place, and the given one becomes the start of the mate
// edge.
TEST_F(RedCrackFaceEdit, OtherSideVertexIsReplacedByItsMate)
{
  ASSERT_NE(draw(at(0.3f, 0.3f), at(0.7f, 0.3f)), nullptr);
  // Saved now, because the second draw overwrites v0_.
  Vertex *main_v = v0_;
  Vertex *other_v = sas_GetMateVt(main_v);
  Edge *e = draw(at(0.3f, 0.3f), at(0.3f, 0.7f), nullptr, other_v);
  ASSERT_NE(e, nullptr);
  check("edge from the other side");
  EXPECT_EQ(v0_, main_v);
  EXPECT_EQ(other_end(e, v1_), main_v);
  EXPECT_EQ(other_end(sas_GetMateEdge(e), sas_GetMateVt(v1_)), other_v);
}

// Equal counts of every kind before and after show that the mate edge and the mates of the ends
// went too. The inner edge adds two edges and four vertices; the one from the corner adds two
// edges and two vertices, as the corner was there already.
TEST_F(RedCrackFaceEdit, DeletingACrackEdgeRemovesIsolatedEndsWithTheirMates)
{
  const std::array<int, RED_NUM_KINDS> before = red_kind_counts();
  Edge *e = draw(at(0.3f, 0.3f), at(0.7f, 0.6f));
  ASSERT_NE(e, nullptr);
  int gone = -1;
  ASSERT_EQ(red_d_genev(e, sq_, &gone), 1);
  check("crack edge deleted");
  EXPECT_EQ(red_kind_counts(), before);

  // From a front corner: the corner stays, the inner end and its mate go.
  e = draw(at(0, 0), at(0.5f, 0.4f));
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(red_d_genev(e, sq_, &gone), 1);
  check("front edge deleted");
  EXPECT_EQ(red_kind_counts(), before);
}

// Cleaning takes dangling edges off a face and has to do the same on its mate. Without a mate at
// the dangling end there is no telling which vertex to remove on the other side, so the clean-up
// returns 0.
TEST_F(RedCrackFaceEdit, CleaningACrackFaceNeedsMatesAtTheDanglingEnds)
{
  const std::array<int, RED_NUM_KINDS> before = red_kind_counts();
  ASSERT_NE(draw(at(0, 0), at(0.5f, 0.4f)), nullptr);
  Vertex *tip = v1_;
  Vertex *mate = sas_GetMateVt(tip);
  sas_RemoveMateVt(tip);
  EXPECT_EQ(red_homogcrkface(sq_), 0);
  // The link is put back by hand from the saved pointer; after the removal it could no longer be
  // asked for.
  sas_SetMateVt(tip, mate);
  // This time the general clean-up is called, and only for the main face, yet the copy must be
  // back to four edges as well.
  ASSERT_EQ(red_homogface(sq_), 1);
  check("crack face cleaned");
  EXPECT_EQ(red_kind_counts(), before);
  EXPECT_EQ(edges_of(sq_), 4);
  EXPECT_EQ(edges_of(copy_), 4);
}

// Deleting the inner end takes its edge with it on both sides, and the face reported as left over
// is the square itself, still mated to its copy.
TEST_F(RedCrackFaceEdit, DeletingACrackVertexRemovesItsMateAndMatesTheFaces)
{
  const std::array<int, RED_NUM_KINDS> before = red_kind_counts();
  ASSERT_NE(draw(at(0, 0), at(0.5f, 0.4f)), nullptr);
  Face *surv = nullptr;
  ASSERT_EQ(red_d_genv(v1_, &surv), 1);
  check("crack vertex deleted");
  EXPECT_EQ(red_kind_counts(), before);
  EXPECT_EQ(surv, sq_);
  EXPECT_EQ(sas_GetMateFace(sq_), copy_);
}

} // namespace

namespace {

// Keeps the arrays that red_a_genloop reads and fills, one entry per point, so they live as long
// as the test looks at them. The face list is allocated with utl_calloc and released in the
// destructor; copying is forbidden because two objects would free the same list.
struct CrackLoop {
  std::vector<Map_pnt> p;
  std::vector<Edge *> e;
  std::vector<Vertex *> v, bdry;
  std::vector<int> fe, fv;
  Red_face_list l{static_cast<Face **>(utl_calloc(5, sizeof(Face *))), 5};
  // Starts at -1, a count the call cannot return, so an untouched value shows.
  int nc = -1;
  Face *newf = nullptr;
  // The sizes are taken from p and not from pts, which is already moved from. This relies on p
  // being declared first, since members are initialised in order of declaration.
  explicit CrackLoop(std::vector<Map_pnt> pts)
      : p(std::move(pts)), e(p.size()), v(p.size()), bdry(p.size()), fe(p.size()), fv(p.size())
  {}
  ~CrackLoop()
  {
    utl_free(l.f);
  }
  CrackLoop(const CrackLoop &) = delete;
  CrackLoop &operator=(const CrackLoop &) = delete;
  int add()
  {
    return red_a_genloop(static_cast<int>(p.size()), p.data(), bdry.data(), e.data(), fe.data(),
                         v.data(), fv.data(), &l, &nc, &newf);
  }
};

// The loop lies wholly inside the square, so it cuts out an inner face and leaves the square
// around it. With the mate that makes two more faces, each inner one with four edges.
TEST_F(RedCrackFaceEdit, LoopOfInnerPointsCutsAFaceOutOfBothSides)
{
  const size_t nf = red_hier_faces(GEO_MODEL).size();
  CrackLoop lp({at(0.25f, 0.25f), at(0.75f, 0.25f), at(0.75f, 0.75f), at(0.25f, 0.75f)});
  ASSERT_EQ(lp.add(), 1);
  check("crack loop");
  EXPECT_EQ(lp.nc, 1);
  EXPECT_EQ(lp.l.f[0], sq_);
  ASSERT_NE(lp.newf, nullptr);
  EXPECT_EQ(red_hier_faces(GEO_MODEL).size(), nf + 2);
  Face *xin = sas_GetMateFace(lp.newf);
  ASSERT_NE(xin, nullptr);
  EXPECT_EQ(sas_GetMateFace(xin), lp.newf);
  EXPECT_EQ(code(lp.newf), 257);
  EXPECT_EQ(code(xin), 4097);
  EXPECT_EQ(edges_of(lp.newf), 4);
  EXPECT_EQ(edges_of(xin), 4);
  for (size_t i = 0; i < 4; i++) {
    EXPECT_EQ(lp.bdry[i], lp.v[i]);
    EXPECT_EQ(code(lp.v[i]), 257);
    EXPECT_EQ(code(sas_GetMateVt(lp.v[i])), 4097);
    EXPECT_EQ(code(lp.e[i]), 257);
    EXPECT_EQ(code(sas_GetMateEdge(lp.e[i])), 4097);
  }

  // The same loop again: every side exists, nothing changes. The cut faces take the square's
  // surface, as the edit carried down the levels gives it.
  sas_face(CPY_F_GEOTYPE, red_hier_arg(lp.newf->a_ptr), red_hier_arg(sq_->a_ptr), 0, 0);
  sas_face(CPY_F_GEOTYPE, red_hier_arg(xin->a_ptr), red_hier_arg(sq_->a_ptr), 0, 0);
  const std::string topo = red_topology_text();
  // Only the points are passed on; the edge and vertex arrays start empty, so the loop has to be
  // recognised from its positions, and newf must be the face already there.
  CrackLoop again({lp.p[0], lp.p[1], lp.p[2], lp.p[3]});
  ASSERT_EQ(again.add(), 1);
  EXPECT_EQ(again.nc, 1);
  EXPECT_EQ(again.newf, lp.newf);
  EXPECT_EQ(red_text_diff(topo, red_topology_text()), "");
}

TEST_F(RedCrackFaceEdit, LoopWhoseWalkFailsHalfwayTakesBothSidesBack)
{
  // The square's two edges at the corner (1, 1, 1) lose their front code: on the mate face the
  // side from the corner finds no wing, after the main side was made.
  Map_pnt corner = at(1, 1);
  Vertex *v = nullptr;
  int found = 0;
  // The corner is looked up by position, since the fixture keeps no pointer to it.
  red_chk_mapverts(1, &corner, &v, &found);
  ASSERT_EQ(found, 1);
  int ne = 0;
  red_g_nev(v, &ne);
  std::vector<Edge *> es(static_cast<size_t>(ne), nullptr);
  red_g_evlist(v, es.data(), ne);
  for (Edge *e : es)
    sas_edge(SET_FRAC_CODE, red_hier_arg(e->a_ptr), 0, 0, 0);
  // Both records are taken after the codes are cleared, so they describe the model the failed call
  // has to restore.
  const std::string snap = red_hier_snapshot();
  const std::array<int, RED_NUM_KINDS> before = red_kind_counts();
  CrackLoop lp({at(0.25f, 0.25f), at(0.75f, 0.25f), corner, at(0.25f, 0.75f)});
  EXPECT_EQ(lp.add(), 0);
  check("taken back");
  // The list of faces found is still filled in, although the loop itself was taken back.
  EXPECT_EQ(lp.nc, 1);
  EXPECT_EQ(lp.l.f[0], sq_);
  EXPECT_EQ(red_kind_counts(), before);
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
}

} // namespace
