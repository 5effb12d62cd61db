// Crack codes defined directly: the crack-definition commands on a mated crack face, an edge and
// a vertex on every level, the symmetric codes of one face, and cracks in a plane of symmetry
// (mouth lines, fronts and faces of the cube and of the refined block).

#include "Red/red_defcrk.h"

#include "Gas/test/test_crack.h"
#include "Red/red_crk.h"
#include "Red/red_hedit.h"
#include "Red/test/red_cracked_box.h"
#include "Sas/sas_fraccode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace red_hedit_test;

// Defines crack codes at the geometry level and checks that they arrive on the images of each
// entity, level by level from GEO to MSH. The helpers read a face's code, follow an entity down
// through its children, or climb from a face to its GEO ancestor. Codes are read after switching
// the current model with rh_level or red_setmodel, so tests that look at several levels switch
// before each read. Several tests refine an edge's subdivision beforehand to see whether the call
// takes it back to the least one. Model checks and save-and-read comparisons close most of the
// tests.
int
code_of_face(Face *f)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_face(GET_FRAC_CODE, a(f->a_ptr), 0, 0, 0)));
}

// The handler answers through a pointer-typed return value; here only null or not null matters.
bool
crack_surface(Face *f)
{
  return sas_face(TST_CRK_SURF, a(f->a_ptr), 0, 0, 0) != nullptr;
}

// The entity and its images on GEO .. MSH (fewer when a link is missing).
template <class T>
std::vector<T *>
down(Desc_type kind, T *x)
{
  std::vector<T *> out;
  // With all links present the result has five entries, and the tests index it by level. A missing
  // child ends the loop early, which is why callers check the size before using it. MSH is the
  // lowest level, so no child is asked for there.
  for (int lv = GEO; lv <= MSH && x; lv++) {
    out.push_back(x);
    x = lv < MSH ? rh_child(lv, kind, x) : nullptr;
  }
  return out;
}

// The GEO face a face of level lv lies in or stands for.
Face *
geo_ancestor(int lv, Face *f)
{
  // Climbs one level per turn. A missing parent ends the climb with null, which then equals no GEO
  // face.
  for (; lv > GEO && f; lv--)
    f = reinterpret_cast<Face *>(rh_parent(lv, FACE, f));
  return f;
}

class RedCrackDefine : public RedCrackedBox {
protected:
  // Cracks made here are of the symmetric kind; tests needing another kind call test_crack_new
  // themselves.
  OdcObject new_crack()
  {
    return test_crack_new(gasSymCrack, nullptr);
  }
};

// ---- Definition commands ----

TEST_F(RedCrackDefine, FaceCategoryAndSideOnBothMatesOnEveryLevel)
{
  cracked();
  // The images of both mates are collected once, before any code changes, and serve all the steps.
  const std::vector<Face *> f = down(FACE, sq_), m = down(FACE, copy_);
  ASSERT_EQ(f.size(), 5u);
  ASSERT_EQ(m.size(), 5u);
  // A category or side of -1 leaves that part of the code as it is. Each step starts from the
  // codes the one before left, so their order matters.
  struct Step {
    const char *what;
    int category, side;
    int code_f, code_m;
    bool flag;
  };
  // Codes: category in the low byte, side 0x01 main, 0x10 other, 0 none.
  const Step steps[] = {
      {"not a crack face, sides kept", fNot, -1, 0x100, 0x1000, true},
      {"crack face again", fSurf, -1, 0x101, 0x1001, true},
      {"put on the other side", -1, sOther, 0x1001, 0x101, true},
      {"side removed", -1, sNot, 0x001, 0x001, true},
      {"not a crack face, no side", fNot, -1, 0, 0, false},
  };
  // The mate always gets the opposite side. Starting from main on sq_, putting it on the other
  // side turns 0x101 into 0x1001 and the mate's 0x1001 into 0x101; removing the side clears it on
  // both. The flag goes out only when the whole code is 0: a side without a category still counts.
  for (const Step &s : steps) {
    SCOPED_TRACE(s.what);
    // Another level is made current on purpose, so that the check after the call shows it leaves
    // the GEO model current.
    rh_level(SDM);
    EXPECT_EQ(red_def_crkface(sq_, s.category, s.side), 1);
    Model *cur = nullptr;
    red_getcurrmodel(&cur);
    EXPECT_EQ(cur, red_hier_model(GEO_MODEL));
    for (int lv = GEO; lv <= MSH; lv++) {
      rh_level(lv);
      EXPECT_EQ(code_of_face(f[lv]), s.code_f) << lv;
      EXPECT_EQ(code_of_face(m[lv]), s.code_m) << lv;
    }
    red_setmodel(GEO_MODEL);
    EXPECT_EQ(crack_surface(sq_), s.flag);
    // Changing sides or removing the codes must not undo the pairing of the two faces.
    EXPECT_EQ(sas_GetMateFace(sq_), copy_);
    check_all(s.what);
  }
  expect_round_trip("defined", false);
}

TEST_F(RedCrackDefine, EdgeAndVertexCodesReachEveryLevel)
{
  cube();
  const float along[6] = {0, 0, 0, 1, 0, 0};
  Edge *e = edge_at(GEO, along);
  Vertex *v = vertex_at(GEO, 1, 1, 1);
  ASSERT_TRUE(e && v);
  Edge *srg = down(EDGE, e)[SRG];
  red_setmodel(SRG_MODEL);
  // The segment count of the untouched edge is the reference; the edge is then cut finer by 3 so
  // that a rebuild can be seen.
  const int least = nseg(srg);
  float ratio = 1;
  ASSERT_EQ(red_sdv_ve(srg, least + 3, &ratio, 0), 1);
  // Unchanged codes still rebuild the subdivision.
  EXPECT_EQ(red_def_crkedge(e, -1, -1), 1);
  check_all("edge defined unchanged");
  // The image is looked up again after the call, so the test does not rely on the rebuild keeping
  // the same edge object.
  srg = down(EDGE, e)[SRG];
  red_setmodel(SRG_MODEL);
  EXPECT_EQ(nseg(srg), least);
  EXPECT_EQ(code_of(srg), 0);

  EXPECT_EQ(red_def_crkedge(e, eFrntBdry, -1), 1);
  EXPECT_EQ(red_def_crkvert(v, vMixedBdry, -1), 1);
  // Collected after both definitions, for the same reason as above.
  const std::vector<Edge *> es = down(EDGE, e);
  const std::vector<Vertex *> vs = down(VERTEX, v);
  ASSERT_EQ(es.size(), 5u);
  ASSERT_EQ(vs.size(), 5u);
  for (int lv = GEO; lv <= MSH; lv++) {
    rh_level(lv);
    EXPECT_EQ(code_of(es[lv]), eFrntBdry) << lv;
    EXPECT_EQ(code_of(vs[lv]), vMixedBdry) << lv;
  }
  red_setmodel(GEO_MODEL);
  // No crack number is given by a definition.
  OdcObject crk = 0;
  EXPECT_FALSE(sas_GetCrkGeoEdge(e, &crk));
  check_all("defined");
  expect_round_trip("edge");
}

TEST_F(RedCrackDefine, SymmetricCodesKeepCodedEdgesAndVertices)
{
  cube();
  const OdcObject crk = new_crack();
  Face *bottom = faces_[0];
  const float coded[6] = {0, 0, 0, 1, 0, 0};
  Edge *front = edge_at(GEO, coded);
  Vertex *tip = vertex_at(GEO, 0, 0, 0), *inner = vertex_at(GEO, 1, 0, 0);
  ASSERT_TRUE(front && tip && inner);
  // The three codes are set straight through the handlers, on GEO only, so the call below meets
  // entities that already have a code.
  sas_edge(SET_FRAC_CODE, a(front->a_ptr), eFrntBdry, 0, 0);
  sas_vertex(SET_FRAC_CODE, a(tip->a_ptr), vMixedBdry, 0, 0);
  sas_vertex(SET_FRAC_CODE, a(inner->a_ptr), vFrntBdry, 0, 0);
  int n = 0;
  red_g_nef(bottom, &n);
  std::vector<Edge *> rim(static_cast<size_t>(n), nullptr);
  red_g_eflist(bottom, rim.data(), n);
  ASSERT_EQ(n, 4);
  // Makes sure the pre-coded edge is among the four of the face; otherwise the loop over the rim
  // would never test the case of a kept code.
  bool has_front = false;
  for (Edge *e : rim)
    has_front = has_front || e == front;
  ASSERT_TRUE(has_front) << "the coded edge bounds the face";

  red_SetSymCrackCodes(bottom, GEO, crk);
  EXPECT_EQ(code_of_face(bottom), 1);
  EXPECT_EQ(sas_GetDSface(bottom), sSymm);
  EXPECT_TRUE(sas_FaceIsPartOfCrkObj(bottom, crk));
  EXPECT_TRUE(crack_surface(bottom));
  for (Edge *e : rim) {
    // The edge coded before keeps its front code and is not given to the crack; the other three
    // get code 1 and belong to it.
    EXPECT_EQ(code_of(e), e == front ? eFrntBdry : 1);
    EXPECT_EQ(sas_EdgeIsPartOfCrkObj(e, crk), e != front);
  }
  // The two coded corners keep their codes, while the two that had none, (1, 1, 0) and (0, 1, 0),
  // get 1.
  EXPECT_EQ(code_of(tip), vMixedBdry);
  EXPECT_EQ(code_of(inner), vFrntBdry);
  EXPECT_EQ(code_of(vertex_at(GEO, 1, 1, 0)), 1);
  EXPECT_EQ(code_of(vertex_at(GEO, 0, 1, 0)), 1);

  // Below GEO: codes only, no crack number; the current level is kept.
  Face *sdm = rh_child(GEO, FACE, bottom);
  rh_level(SDM);
  red_SetSymCrackCodes(sdm, SDM, crk);
  Model *cur = nullptr;
  red_getcurrmodel(&cur);
  EXPECT_EQ(cur, red_hier_model(SDM_MODEL));
  EXPECT_EQ(code_of_face(sdm), 1);
  // Takes a rim edge other than the front one, whose code of 1 can only come from the symmetric
  // coding.
  Edge *sdm_e = rh_child(GEO, EDGE, rim[0] == front ? rim[1] : rim[0]);
  EXPECT_EQ(code_of(sdm_e), 1);
  check_all("symmetric codes");
}

// ---- Cracks in a plane of symmetry ----

// Bottom face edges of the cube from (0, 0, 0): three of them an open chain, all four closed.
constexpr float kBottom[4][6] = {
    {0, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 1, 0}, {1, 1, 0, 0, 1, 0}, {0, 1, 0, 0, 0, 0}};
// Corner i is where edge i of kBottom starts. The open chain of edges 0 to 2 therefore ends at
// corners 0 and 3 and passes through 1 and 2.
constexpr float kCorner[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

TEST_F(RedCrackDefine, OpenChainIsCodedOnEveryLevelAndSubdividedLeast)
{
  struct Case {
    const char *what;
    // The front and mouth-line calls have the same signature, so one loop body serves both.
    int (*set)(OdcObject, int, Edge **);
    int edge_code, inner_code;
  };
  const Case cases[] = {
      {"front", red_set_symmcrkfront, eFrntBdry, vFrntBdry},
      {"crack-mouth line", red_set_symmcrkedge, eOpenBdry, vOpenBdry},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    cube();
    const OdcObject crk = new_crack();
    std::vector<Edge *> chain;
    for (int i = 0; i < 3; i++)
      chain.push_back(edge_at(GEO, kBottom[i]));
    // A finer subdivision of the middle edge, which the call takes back to the least.
    Edge *srg_mid = down(EDGE, chain[1])[SRG];
    red_setmodel(SRG_MODEL);
    const int least = nseg(srg_mid);
    float ratio = 1;
    ASSERT_EQ(red_sdv_ve(srg_mid, least + 2, &ratio, 0), 1);
    // The call gets a copy of the list, so chain keeps its order for the checks below whatever
    // happens to the array passed in.
    std::vector<Edge *> given = chain;
    ASSERT_EQ(c.set(crk, 3, given.data()), 1);
    check_all(c.what);
    red_setmodel(GEO_MODEL);
    for (int i = 0; i < 4; i++) {
      const std::vector<Vertex *> vs =
          down(VERTEX, vertex_at(GEO, kCorner[i][0], kCorner[i][1], kCorner[i][2]));
      ASSERT_EQ(vs.size(), 5u);
      // The ends of the chain get the mixed code in both cases; only the code of the inner corners
      // depends on the kind of chain.
      const int want = i == 0 || i == 3 ? vMixedBdry : c.inner_code;
      for (int lv = GEO; lv <= MSH; lv++) {
        rh_level(lv);
        EXPECT_EQ(code_of(vs[lv]), want) << "corner " << i << " level " << lv;
      }
    }
    int segments = 0;
    for (Edge *g : chain) {
      red_setmodel(GEO_MODEL);
      EXPECT_TRUE(sas_EdgeIsPartOfCrkObj(g, crk));
      const std::vector<Edge *> es = down(EDGE, g);
      // Down to SRG a chain edge has one image per level, compared directly. Further down it is
      // divided into segments, which are counted below instead.
      for (int lv = GEO; lv <= SRG; lv++) {
        rh_level(lv);
        EXPECT_EQ(code_of(es[lv]), c.edge_code) << lv;
      }
      red_setmodel(SRG_MODEL);
      EXPECT_EQ(nseg(es[SRG]), least);
      segments += nseg(es[SRG]);
    }
    // Every subdivision and mesh edge along the chain carries the code.
    for (M_sub_type lv : {SDV_MODEL, MSH_MODEL}) {
      // Counts the coded edges of the whole model, so an edge coded outside the chain fails the
      // test as well as one left out. If the least subdivision were 2, three chain edges would
      // give 6.
      int coded = 0;
      red_setmodel(lv);
      for (Edge *e : edges_of(lv))
        coded += code_of(e) == c.edge_code;
      EXPECT_EQ(coded, segments) << lv;
    }
    expect_round_trip(c.what, false);
  }
}

TEST_F(RedCrackDefine, ClosedChainIsRefusedAsMouthLineBeforeTheRefinementGoes)
{
  cube();
  const OdcObject crk = new_crack();
  std::vector<Edge *> loop;
  for (const auto &p : kBottom)
    loop.push_back(edge_at(GEO, p));
  Edge *srg = down(EDGE, loop[2])[SRG];
  red_setmodel(SRG_MODEL);
  const int least = nseg(srg);
  float ratio = 1;
  // The finer subdivision is there to be lost: if the call dropped it before refusing, the
  // snapshots would differ.
  ASSERT_EQ(red_sdv_ve(srg, least + 2, &ratio, 0), 1);
  const std::string before = red_hier_snapshot();
  EXPECT_EQ(red_set_symmcrkedge(crk, 4, loop.data()), 0);
  EXPECT_TRUE(log_.has("LOOP_CRKEDGE_CHAIN"));
  // An empty difference shows that the refusal left the whole hierarchy as it was, the added
  // subdivision included.
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
  // As a front the closed chain is accepted: no ends, every vertex a front vertex.
  ASSERT_EQ(red_set_symmcrkfront(crk, 4, loop.data()), 1);
  check_all("closed front");
  for (const auto &p : kCorner) {
    const std::vector<Vertex *> vs = down(VERTEX, vertex_at(GEO, p[0], p[1], p[2]));
    for (int lv = GEO; lv <= MSH; lv++) {
      rh_level(lv);
      EXPECT_EQ(code_of(vs[static_cast<size_t>(lv)]), vFrntBdry) << lv;
    }
  }
  red_setmodel(SRG_MODEL);
  // The accepted front takes the subdivision back to the least, which the refused mouth line did
  // not do.
  EXPECT_EQ(nseg(down(EDGE, loop[2])[SRG]), least);
}

TEST_F(RedCrackDefine, SymmetricFaceCodesEveryFaceBelowIt)
{
  refined();
  const OdcObject crk = new_crack(), other = test_crack_new(gasThreeDCrack, nullptr);
  Face *bottom = rb_.bottom;
  // The bottom must be divided below GEO, or coding every face under it would show no more than
  // coding one.
  ASSERT_GT(faces_under(GEO, bottom).size(), 1u);
  // An edge of the bottom already on another crack's front down to the subregion level.
  const float e0[6] = {1, 0, 0, 1, 1, 0};
  Edge *front = edge_at(GEO, e0);
  ASSERT_NE(front, nullptr);
  // The other crack's number is set on the GEO edge only, while its front code goes on each level
  // from GEO to SRG.
  sas_SetCrkGeoEdge(front, other);
  const std::vector<Edge *> fe = down(EDGE, front);
  for (int lv = GEO; lv <= SRG; lv++)
    sas_edge(SET_FRAC_CODE, a(fe[static_cast<size_t>(lv)]->a_ptr), eFrntBdry, 0, 0);

  ASSERT_EQ(red_set_symmcrkface(crk, 1, &bottom), 1);
  check_all("symmetric face");
  for (int lv = GEO; lv <= MSH; lv++) {
    SCOPED_TRACE(lv);
    rh_level(lv);
    int coded = 0;
    for (Face *f : faces_of(lv)) {
      // A face is expected to be coded exactly when its GEO ancestor is the bottom, so codes
      // spilling onto neighbouring faces are caught too.
      const bool under = geo_ancestor(lv, f) == bottom;
      EXPECT_EQ(code_of_face(f), under ? 1 : 0);
      coded += under;
      if (!under)
        continue;
      int n = 0;
      red_g_nef(f, &n);
      std::vector<Edge *> el(static_cast<size_t>(n), nullptr);
      red_g_eflist(f, el.data(), n);
      // Each edge of a coded face must have some code; which one is left open, since the front
      // edge keeps its own.
      for (Edge *e : el)
        EXPECT_NE(code_of(e), 0);
    }
    // GEO needs at least one coded face and each level below at least two, so the loop cannot pass
    // by finding nothing under the bottom.
    EXPECT_GT(coded, lv == GEO ? 0 : 1);
  }
  red_setmodel(GEO_MODEL);
  EXPECT_TRUE(sas_FaceIsPartOfCrkObj(bottom, crk));
  // The front edge stays with the crack it was on, though the face it bounds now belongs to the
  // new one.
  EXPECT_TRUE(sas_EdgeIsPartOfCrkObj(front, other));
  for (int lv = GEO; lv <= SRG; lv++) {
    rh_level(lv);
    EXPECT_EQ(code_of(fe[static_cast<size_t>(lv)]), eFrntBdry) << lv;
  }
  expect_round_trip("symmetric face", false);
}

} // namespace
