// Through-cracks in shell models on the plate of unit quads: an interior edge, a chain from the
// free edge, growth from a tip, a junction of three faces, and the main side made one chain.

#include "Red/red_defcrk.h"

#include "Gas/test/test_crack.h"
#include "Red/red_crk.h"
#include "Red/test/red_cracked_box.h"
#include "Red/test/red_region_fixture.h"
#include "Red/test/red_shell_fixture.h"
#include "Sas/sas_fraccode.h"

#include <string>
#include <vector>

namespace {

using namespace red_hedit_test;

// The low byte, 2, is the same on both sides. Only the higher bits tell main (0x100) from other
// (0x1000), so comparing the full code checks boundary kind and side together.
constexpr int kMainMouth = 0x102, kOtherMouth = 0x1002; // eOpenBdry on the main / other side

// A test lays a plate, looks up its edges and vertices by coordinates, cracks a chain with crack()
// and then runs the expect_ helpers, which read the crack from crk_. The pointers it holds belong
// to the current plate.
class RedShellCrack : public RedCrackedBox {
protected:
  // Starts from an empty model with a new crack object, so edges and vertices looked up before the
  // call must be looked up again. A fatal assertion in here leaves only this helper, not the
  // calling test.
  void plate(int n)
  {
    reset();
    n_ = n;
    faces_.clear();
    ASSERT_EQ(red_shell_plate_build(n, &faces_, nullptr), 1);
    check_all("plate");
    crk_ = test_crack_new(gasShellCrack, nullptr);
  }
  Face *quad(int i, int j) const
  {
    // Faces are stored row by row along x: on plate(3), quad(2, 1) is faces_[2 + 3 * 1], the
    // sixth. Both i and j must stay in 0 .. n_ - 1.
    return faces_[static_cast<size_t>(i + n_ * j)];
  }
  Edge *edge(float x0, float y0, float x1, float y1) const
  {
    const float p[6] = {x0, y0, 0, x1, y1, 0};
    return edge_at(GEO, p);
  }
  Vertex *vertex(float x, float y) const
  {
    return vertex_at(GEO, x, y, 0);
  }
  // The chain runs in order from vb to ve. The side list may be shorter than the chain, since one
  // face can border several of its edges.
  int crack(std::vector<Edge *> chain, std::vector<Face *> side, Vertex *vb, Vertex *ve)
  {
    // 7 is neither flag value, so a test can tell a flag that was written from one the call left
    // alone.
    tip0_ = tip1_ = 7;
    return red_ncl_shellcrk(crk_, static_cast<int>(chain.size()), chain.data(),
                            static_cast<int>(side.size()), side.data(), vb, ve, &tip0_, &tip1_);
  }
  // The main-side edges of the crack are one chain from one of its tips to the other end.
  void expect_main_chain(int n_main)
  {
    red_setmodel(GEO_MODEL);
    std::vector<Edge *> main;
    for (Edge *e : edges_of(GEO_MODEL))
      if (sas_EdgeIsPartOfCrkObj(e, crk_) && sas_GetDSedge(e) == sMain) {
        main.push_back(e);
        Edge *m = sas_GetMateEdge(e);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(sas_GetMateEdge(m), e);
        EXPECT_EQ(sas_GetDSedge(m), sOther);
      }
    ASSERT_EQ(static_cast<int>(main.size()), n_main);
    Vertex *t0 = nullptr, *t1 = nullptr;
    red_GetTipVertices(crk_, &t0, &t1);
    // The walk below needs a tip to start from, so this helper is for cracks that still have one;
    // the second tip may be null.
    ASSERT_NE(t0, nullptr);
    Vertex *v = nullptr;
    // Takes the first tip that a main-side edge touches and keeps it, whichever tip was returned
    // first.
    for (Vertex *t : {t0, t1})
      for (Edge *e : main)
        if (t && (start_of(e) == t || far_of(e) == t))
          v = v ? v : t;
    ASSERT_NE(v, nullptr) << "a main-side edge at a tip";
    std::vector<Edge *> left = main;
    // Each pass uses up one edge at v and steps to its far end, so the loop ends either empty or
    // at the assertion. Vertices are compared by pointer: a main-side edge attached to the wrong
    // copy of a torn vertex breaks the chain although the coordinates agree. For the U, v goes
    // (1,1), (2,1), (2,2), (1,2).
    while (!left.empty()) {
      bool moved = false;
      for (size_t k = 0; k < left.size() && !moved; k++)
        if (start_of(left[k]) == v || far_of(left[k]) == v) {
          v = rh_other_end(left[k], v);
          left.erase(left.begin() + static_cast<long>(k));
          moved = true;
        }
      ASSERT_TRUE(moved) << left.size() << " main-side edges off the chain";
    }
  }
  // The category of the vertex and its images on every level.
  static void expect_category(Vertex *v, DCvt want)
  {
    // The level is made current before its vertex is queried. A null image ends the loop, so
    // levels below it are not compared.
    for (int lv = GEO; lv <= MSH && v; lv++) {
      rh_level(lv);
      EXPECT_EQ(sas_GetDCvt(v), want) << lv;
      v = lv < MSH ? rh_child(lv, VERTEX, v) : nullptr;
    }
    red_setmodel(GEO_MODEL);
  }
  // The vertex torn: a mate on every level.
  static void expect_torn(Vertex *v)
  {
    for (int lv = GEO; lv <= MSH && v; lv++) {
      rh_level(lv);
      Vertex *m = sas_GetMateVt(v);
      ASSERT_NE(m, nullptr) << lv;
      EXPECT_EQ(sas_GetMateVt(m), v) << lv;
      EXPECT_NE(sas_GetDSvt(v), sas_GetDSvt(m)) << lv;
      v = lv < MSH ? rh_child(lv, VERTEX, v) : nullptr;
    }
    red_setmodel(GEO_MODEL);
  }
  int n_ = 0;
  OdcObject crk_ = 0;
  OdcBool tip0_ = 7, tip1_ = 7;
};

TEST_F(RedShellCrack, InteriorEdgeBecomesAMouthPairWithTwoTips)
{
  plate(3);
  Edge *e = edge(1, 1, 2, 1);
  Vertex *a = vertex(1, 1), *b = vertex(2, 1);
  ASSERT_TRUE(e && a && b);
  // Counted before the crack, because the later checks are on differences.
  const size_t ne = edges_of(GEO_MODEL).size(), nv = verts_of(GEO).size();
  ASSERT_EQ(crack({e}, {quad(1, 0)}, a, b), 1);
  check_all("cracked");
  EXPECT_EQ(tip0_, 1u);
  EXPECT_EQ(tip1_, 1u);
  EXPECT_EQ(edges_of(GEO_MODEL).size(), ne + 1);
  // Both ends are tips and stay single, so the edge gains a copy but no vertex does.
  EXPECT_EQ(verts_of(GEO).size(), nv);
  red_setmodel(GEO_MODEL);
  Edge *m = sas_GetMateEdge(e);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(sas_EdgeIsPartOfCrkObj(e, crk_));
  EXPECT_TRUE(sas_EdgeIsPartOfCrkObj(m, crk_));
  for (int lv = GEO; lv <= MSH; lv++) {
    ASSERT_TRUE(e && m) << lv;
    rh_level(lv);
    EXPECT_EQ(code_of(e), kMainMouth) << lv;
    EXPECT_EQ(code_of(m), kOtherMouth) << lv;
    EXPECT_EQ(sas_GetMateEdge(e), m) << lv;
    EXPECT_EQ(sas_GetMateEdge(m), e) << lv;
    if (lv < MSH) {
      // Both sides descend together, so the pairing is checked between the images of the same two
      // edges. After the loop e and m are no longer geometry edges.
      e = rh_child(lv, EDGE, e);
      m = rh_child(lv, EDGE, m);
    }
  }
  for (Vertex *v : {a, b}) {
    expect_category(v, vMixedBdry);
    EXPECT_FALSE(sas_VtHasMate(v));
  }
  expect_main_chain(1);
  expect_round_trip("shell crack", false);
}

TEST_F(RedShellCrack, ChainFromTheFreeEdgeTearsItsFirstVertex)
{
  // The side given by a face at the edge, or, with none there, by the edge's first face.
  for (const int listed_i : {0, 1}) {
    SCOPED_TRACE(listed_i);
    plate(2);
    Vertex *a = vertex(1, 0), *b = vertex(1, 1);
    const size_t nv = verts_of(GEO).size();
    // quad(0, 0) has the chain edge as its right side; quad(1, 1) starts at y = 1 and meets the
    // chain only at vertex (1, 1).
    ASSERT_EQ(crack({edge(1, 0, 1, 1)}, {quad(listed_i, listed_i)}, a, b), 1);
    check_all("from the free edge");
    EXPECT_EQ(tip0_, 0u);
    EXPECT_EQ(tip1_, 1u);
    EXPECT_EQ(verts_of(GEO).size(), nv + 1);
    expect_torn(a);
    expect_category(a, vOpenBdry);
    expect_category(sas_GetMateVt(a), vOpenBdry);
    expect_category(b, vMixedBdry);
    expect_main_chain(1);
  }
}

TEST_F(RedShellCrack, ChainAcrossThePlateTearsEveryVertex)
{
  // From free edge to free edge: no tip is left, whichever side the start vertex kept.
  for (const int i : {0, 1}) {
    SCOPED_TRACE(i);
    plate(2);
    Vertex *a = vertex(1, 0), *b = vertex(1, 1), *c = vertex(1, 2);
    const size_t ne = edges_of(GEO_MODEL).size(), nv = verts_of(GEO).size();
    ASSERT_EQ(crack({edge(1, 0, 1, 1), edge(1, 1, 1, 2)}, {quad(i, 0), quad(i, 1)}, a, c), 1);
    check_all("across");
    EXPECT_EQ(tip0_, 0u);
    EXPECT_EQ(tip1_, 0u);
    EXPECT_EQ(edges_of(GEO_MODEL).size(), ne + 2);
    // The two end vertices lie on the free edge and the middle one is passed through, so all three
    // are torn.
    EXPECT_EQ(verts_of(GEO).size(), nv + 3);
    for (Vertex *v : {a, b, c}) {
      expect_torn(v);
      expect_category(v, vOpenBdry);
    }
    // With no tip to start from, the chain walk cannot be used; the crack's own counts are checked
    // instead, from -1 so that an unwritten result shows.
    int tips = -1, n_main = -1;
    red_NumCrackTips(crk_, &tips);
    red_NumCrackEdges(crk_, &n_main);
    EXPECT_EQ(tips, 0);
    EXPECT_EQ(n_main, 2);
  }
}

TEST_F(RedShellCrack, GrowthFromATipTearsTheOldTipAndMovesTheTipCode)
{
  plate(3);
  Vertex *a = vertex(1, 1), *b = vertex(2, 1), *c = vertex(2, 2);
  ASSERT_EQ(crack({edge(1, 1, 2, 1)}, {quad(1, 0)}, a, b), 1);
  // Taken after the first crack, so the one vertex added later is the old tip b alone.
  const size_t nv = verts_of(GEO).size();
  ASSERT_EQ(crack({edge(2, 1, 2, 2)}, {quad(1, 1)}, b, c), 1);
  check_all("grown");
  // crack() resets the flags, so these describe the second call: its start b is no longer a tip,
  // its end c is. The untouched tip a still makes the total two.
  EXPECT_EQ(tip0_, 0u);
  EXPECT_EQ(tip1_, 1u);
  EXPECT_EQ(verts_of(GEO).size(), nv + 1);
  expect_torn(b);
  expect_category(b, vOpenBdry);
  expect_category(c, vMixedBdry);
  expect_category(a, vMixedBdry);
  int tips = 0;
  red_NumCrackTips(crk_, &tips);
  EXPECT_EQ(tips, 2);
  expect_main_chain(2);
}

TEST_F(RedShellCrack, MainSideIsOneChainWhicheverSideTheFacesAreOn)
{
  // A U of three edges around quad (1, 1), both ends interior vertices.
  struct Case {
    const char *what;
    std::vector<std::pair<int, int>> side;
  };
  // quad (1, 1) borders the three edges from inside. In the last case the first edge has a listed
  // face on both sides, (1, 0) below and (1, 1) above, while the other two have only the inner
  // one.
  const Case cases[] = {
      {"inside the U", {{1, 1}}},
      {"outside the U", {{1, 0}, {2, 1}, {1, 2}}},
      {"alternating", {{1, 0}, {1, 1}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    plate(3);
    std::vector<Face *> side;
    for (const auto &ij : c.side)
      side.push_back(quad(ij.first, ij.second));
    const size_t ne = edges_of(GEO_MODEL).size(), nv = verts_of(GEO).size();
    ASSERT_EQ(crack({edge(1, 1, 2, 1), edge(2, 1, 2, 2), edge(2, 2, 1, 2)}, side, vertex(1, 1),
                    vertex(1, 2)),
              1);
    check_all(c.what);
    EXPECT_EQ(tip0_, 1u);
    EXPECT_EQ(tip1_, 1u);
    EXPECT_EQ(edges_of(GEO_MODEL).size(), ne + 3);
    // Only the corners (2, 1) and (2, 2) are torn; the ends of the U remain tips.
    EXPECT_EQ(verts_of(GEO).size(), nv + 2);
    expect_main_chain(3);
  }
  expect_round_trip("shell U", false);
}

TEST_F(RedShellCrack, JunctionWithNoListedFaceIsRefusedBeforeAnyTear)
{
  // The box split by an interior square: the square's edge on the bottom joins three faces.
  reset();
  Face *square = nullptr;
  std::vector<Face *> outer;
  ASSERT_EQ(red_two_region_build(&square, &outer, nullptr), 1);
  crk_ = test_crack_new(gasShellCrack, nullptr);
  red_setmodel(GEO_MODEL);
  const float at_bottom[6] = {1, 0, 0, 1, 1, 0};
  Edge *e = edge_at(GEO, at_bottom);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(red_g_nfe_unique(e), 3);
  Face *far = nullptr;
  for (Face *f : outer) {
    bool at_e = false;
    for (Face *g : rh_faces_around(e))
      at_e = at_e || g == f;
    // Keeps the first outer face that does not border the edge, so the side list says nothing
    // about which of the three faces to choose.
    far = far ? far : at_e ? nullptr : f;
  }
  ASSERT_NE(far, nullptr);
  const std::string before = red_hier_snapshot();
  EXPECT_EQ(crack({e}, {far}, vertex_at(GEO, 1, 0, 0), vertex_at(GEO, 1, 1, 0)), 0);
  // The flags still hold the preset 7, and the equal snapshots show the refusal left the model as
  // it was.
  EXPECT_EQ(tip0_, 7u);
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
}

} // namespace
