// Chains of crack-mouth and crack-front edges on the unit cube: checks, coding, walks from any
// edge to both ends, and the counts of a crack's tips.

#include "Red/red_crk.h"

#include "Gas/test/test_crack.h"
#include "Red/red_adj.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hedit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using namespace red_hedit_test;

void
set_code(Edge *e, int code)
{
  sas_edge(SET_FRAC_CODE, a(e->a_ptr), code, 0, 0);
}

// Cube corners by position.
Vertex *
corner(float x, float y, float z)
{
  return vertex_at(GEO, x, y, z);
}

Edge *
side(float x0, float y0, float z0, float x1, float y1, float z1)
{
  const float p[6] = {x0, y0, z0, x1, y1, z1};
  return edge_at(GEO, p);
}

struct Walked {
  int ok = 0, n = 0, closed = -1;
  std::vector<Edge *> edges;
  Vertex *vb = nullptr, *ve = nullptr;
};

Walked
walk_mouth(Edge *e)
{
  Walked w;
  Edge **list = nullptr;
  w.ok = red_get_crkedge(e, &w.n, &list, &w.vb, &w.ve);
  if (w.ok)
    w.edges.assign(list, list + w.n);
  utl_free(list);
  return w;
}

Walked
walk_front(Edge *e)
{
  Walked w;
  Edge **list = nullptr;
  w.ok = red_get_crkfront(e, &w.n, &list, &w.vb, &w.ve, &w.closed);
  if (w.ok)
    w.edges.assign(list, list + w.n);
  utl_free(list);
  return w;
}

// The same chain from v_begin to v_end, or the same read backwards.
void
expect_same_chain(const Walked &w, const Walked &ref)
{
  ASSERT_EQ(w.ok, 1);
  if (w.vb == ref.vb) {
    EXPECT_EQ(w.ve, ref.ve);
    EXPECT_EQ(w.edges, ref.edges);
  } else {
    EXPECT_EQ(w.vb, ref.ve);
    EXPECT_EQ(w.ve, ref.vb);
    std::vector<Edge *> back(ref.edges.rbegin(), ref.edges.rend());
    EXPECT_EQ(w.edges, back);
  }
}

class RedCrackChain : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
    red_setmodel(GEO_MODEL);
    // The bottom square, side by side from the origin: an open chain of three and its ring.
    ring_ = {side(0, 0, 0, 1, 0, 0), side(1, 0, 0, 1, 1, 0), side(1, 1, 0, 0, 1, 0),
             side(0, 1, 0, 0, 0, 0)};
    for (Edge *e : ring_)
      ASSERT_NE(e, nullptr);
    chain_ = {ring_[2], ring_[0], ring_[1]};
  }
  std::vector<int> codes(void)
  {
    std::vector<int> out;
    for (Edge *e : red_hier_edges(GEO_MODEL))
      out.push_back(code_of(e));
    for (Vertex *v : red_hier_vertices(GEO_MODEL))
      out.push_back(code_of(v));
    return out;
  }
  std::vector<Edge *> ring_, chain_;
  RedMessageLog log_;
};

TEST_F(RedCrackChain, OpenMouthChainIsCodedAndWalkedFromEachEdge)
{
  std::vector<Edge *> list = chain_;
  Vertex *inner[2] = {};
  Vertex *vb = nullptr, *ve = nullptr;
  ASSERT_EQ(red_chk_crkedge(3, list.data(), inner, &vb, &ve), 1);
  EXPECT_TRUE((vb == corner(0, 0, 0) && ve == corner(0, 1, 0)) ||
              (vb == corner(0, 1, 0) && ve == corner(0, 0, 0)));
  for (Vertex *v : inner)
    EXPECT_TRUE(v == corner(1, 0, 0) || v == corner(1, 1, 0));
  list = chain_;
  ASSERT_EQ(red_set_crkedge(3, list.data()), 1);
  for (Edge *e : chain_)
    EXPECT_EQ(code_of(e), 2);
  EXPECT_EQ(code_of(corner(1, 0, 0)), 2);
  EXPECT_EQ(code_of(corner(1, 1, 0)), 2);
  EXPECT_TRUE(sas_VtIsTip(corner(0, 0, 0)));
  EXPECT_TRUE(sas_VtIsTip(corner(0, 1, 0)));
  const Walked ref = walk_mouth(ring_[0]);
  ASSERT_EQ(ref.ok, 1);
  EXPECT_EQ(ref.n, 3);
  EXPECT_TRUE(ref.vb == corner(0, 0, 0) || ref.vb == corner(0, 1, 0));
  EXPECT_EQ(ref.edges[1], ring_[1]);
  for (Edge *e : chain_) {
    SCOPED_TRACE(code_of(e));
    expect_same_chain(walk_mouth(e), ref);
  }
  // The tip in the direction of the start edge's first vertex begins the walk.
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(ring_[0], &v1, &v2);
  EXPECT_EQ(ref.vb, v1 == corner(0, 0, 0) ? corner(0, 0, 0) : corner(0, 1, 0));
  // An edge of the mouth category on another side is a crack edge all the same; a third
  // crack edge at an inner vertex makes the chain cross.
  set_code(ring_[1], 2 | (sOther << 8));
  expect_same_chain(walk_mouth(ring_[1]), ref);
  Edge *up = side(1, 0, 0, 1, 0, 1);
  set_code(up, 2);
  log_.clear();
  EXPECT_EQ(walk_mouth(ring_[0]).ok, 0);
  EXPECT_TRUE(log_.has("CROSS_EDGE_CHAIN"));
}

TEST_F(RedCrackChain, OpenFrontChainEndsAtTwoTips)
{
  std::vector<Edge *> list = chain_;
  ASSERT_EQ(red_set_crkfront(3, list.data()), 1);
  for (Edge *e : chain_)
    EXPECT_EQ(code_of(e), 3);
  EXPECT_EQ(code_of(corner(1, 0, 0)), 3);
  EXPECT_TRUE(sas_VtIsTip(corner(0, 0, 0)));
  const Walked ref = walk_front(ring_[1]);
  ASSERT_EQ(ref.ok, 1);
  EXPECT_EQ(ref.n, 3);
  EXPECT_EQ(ref.closed, 0);
  for (Edge *e : chain_)
    expect_same_chain(walk_front(e), ref);
}

TEST_F(RedCrackChain, ClosedRingIsAFrontButNoMouth)
{
  std::vector<Edge *> list = ring_;
  Vertex *vl[5] = {};
  Vertex *vb = nullptr, *ve = nullptr;
  const std::vector<int> before = codes();
  struct Refusal {
    const char *what;
    int (*call)(std::vector<Edge *> &, Vertex **, Vertex **, Vertex **);
  };
  for (const Refusal &r :
       {Refusal{"check", [](std::vector<Edge *> &l, Vertex **v, Vertex **b,
                            Vertex **e) { return red_chk_crkedge(4, l.data(), v, b, e); }},
        Refusal{"code", [](std::vector<Edge *> &l, Vertex **, Vertex **, Vertex **) {
                  return red_set_crkedge(4, l.data());
                }}}) {
    SCOPED_TRACE(r.what);
    log_.clear();
    list = ring_;
    EXPECT_EQ(r.call(list, vl, &vb, &ve), 0);
    EXPECT_TRUE(log_.has("LOOP_CRKEDGE_CHAIN"));
  }
  EXPECT_EQ(codes(), before);
  int state = -1;
  list = ring_;
  ASSERT_EQ(red_chk_crkedgeloop(4, list.data(), vl, &vb, &ve, &state), 1);
  EXPECT_EQ(state, 2);
  EXPECT_EQ(vb, ve);
  // A ring of mouth edges is refused by the walk; coded as front it is walked round.
  for (Edge *e : ring_)
    set_code(e, 2);
  log_.clear();
  EXPECT_EQ(walk_mouth(ring_[2]).ok, 0);
  EXPECT_TRUE(log_.has("LOOP_CRKEDGE_CHAIN"));
  list = ring_;
  ASSERT_EQ(red_set_crkfront(4, list.data()), 1);
  for (Edge *e : ring_) {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    EXPECT_EQ(code_of(v1), 3);
  }
  for (Edge *e : ring_) {
    const Walked w = walk_front(e);
    ASSERT_EQ(w.ok, 1);
    EXPECT_EQ(w.n, 4);
    EXPECT_EQ(w.closed, 1);
    EXPECT_EQ(w.vb, w.ve);
    EXPECT_EQ(w.edges[0], e);
    std::vector<Edge *> sorted = w.edges, want = ring_;
    std::sort(sorted.begin(), sorted.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(sorted, want);
  }
}

TEST_F(RedCrackChain, FrontWalkRefusals)
{
  // A crossing list is refused before any code is written.
  const std::vector<int> before = codes();
  std::vector<Edge *> star = {ring_[0], ring_[1], side(1, 0, 0, 1, 0, 1)};
  EXPECT_EQ(red_set_crkfront(3, star.data()), 0);
  EXPECT_EQ(codes(), before);
  std::vector<Edge *> list = chain_;
  ASSERT_EQ(red_set_crkfront(3, list.data()), 1);
  // A front category with a side byte is no front edge.
  set_code(ring_[0], 3 | (sMain << 8));
  log_.clear();
  EXPECT_EQ(walk_front(ring_[0]).ok, 0);
  EXPECT_TRUE(log_.has("NOT_A_CRK_FRONT"));
  // With that edge gone from the front, the rest ends at a vertex that is no tip.
  log_.clear();
  EXPECT_EQ(walk_front(ring_[1]).ok, 0);
  Edge **none = nullptr;
  int n = -1, closed = -1;
  Vertex *vb = nullptr, *ve = nullptr;
  EXPECT_EQ(red_get_crkfront(ring_[2], &n, &none, &vb, &ve, &closed), 0);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(n, -1);
}

TEST_F(RedCrackChain, TipsAreCountedAndTheFirstTwoReturned)
{
  const OdcObject crk = test_crack_new(gasThreeDCrack, nullptr);
  std::vector<Edge *> list = chain_;
  ASSERT_EQ(red_set_crkfront(3, list.data()), 1);
  Edge *up = side(1, 1, 0, 1, 1, 1);
  set_code(up, 3);
  sas_SetDCvt(corner(1, 1, 1), vMixedBdry);
  for (Edge *e : chain_)
    sas_SetCrkGeoEdge(e, crk);
  sas_SetCrkGeoEdge(up, crk);
  std::vector<Vertex *> tips;
  for (Vertex *v : red_hier_vertices(GEO_MODEL))
    if (sas_VtIsTip(v))
      tips.push_back(v);
  ASSERT_EQ(tips.size(), 3u);
  int n = -1;
  EXPECT_EQ(red_NumCrackTips(crk, &n), 1);
  EXPECT_EQ(n, 3);
  Vertex *vb = nullptr, *ve = nullptr;
  red_GetTipVertices(crk, &vb, &ve);
  EXPECT_EQ(vb, tips[0]);
  EXPECT_EQ(ve, tips[1]);
  // Another crack has none of them.
  const OdcObject other = test_crack_new(gasThreeDCrack, nullptr);
  EXPECT_EQ(red_NumCrackTips(other, &n), 1);
  EXPECT_EQ(n, 0);
  red_GetTipVertices(other, &vb, &ve);
  EXPECT_EQ(vb, nullptr);
  EXPECT_EQ(ve, nullptr);
}

} // namespace
