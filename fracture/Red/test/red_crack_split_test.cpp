// Crack and branch edges split and squeezed on every level: the pieces of a mated crack edge
// and of a branch ring keep their copies, their split-vertex records and their links to the
// copy below that bounds the same crack side.

#include "Red/red_split.h"

#include "Red/red_addmanif.h"
#include "Red/red_crk.h"
#include "Red/red_nmanif.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_crack_fixture.h"
#include "Red/test/red_cracked_box.h"
#include "Sas/sas_fraccode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace red_hedit_test;

std::vector<Face *>
faces_at(Vertex *v)
{
  std::vector<Face *> out;
  for (Edge *e : rh_edges_at(v))
    for (Face *f : rh_faces_around(e))
      if (std::find(out.begin(), out.end(), f) == out.end())
        out.push_back(f);
  return out;
}

bool
has(const std::vector<Face *> &fs, Face *f)
{
  return std::find(fs.begin(), fs.end(), f) != fs.end();
}

// Every face around the copy below an edge or vertex refines (or stands for) a face around
// the entity itself: coincident copies of a crack are linked to the copy on their own side.
// One line per entity that breaks this.
std::string
copies_follow_faces(void)
{
  std::string out;
  for (int lv = GEO; lv < MSH; lv++) {
    for (Edge *e : edges_of(model(lv))) {
      auto *c = reinterpret_cast<Edge *>(rh_child(lv, EDGE, e));
      if (!c)
        continue;
      const std::vector<Face *> mine = rh_faces_around(e);
      for (Face *g : rh_faces_around(c))
        if (!has(mine, reinterpret_cast<Face *>(rh_parent(lv + 1, FACE, g))))
          out += "edge on level " + std::to_string(lv) + "\n";
    }
    for (Vertex *v : verts_of(lv)) {
      auto *c = reinterpret_cast<Vertex *>(rh_child(lv, VERTEX, v));
      if (!c)
        continue;
      const std::vector<Face *> mine = faces_at(v);
      for (Face *g : faces_at(c))
        if (!has(mine, reinterpret_cast<Face *>(rh_parent(lv + 1, FACE, g))))
          out += "vertex on level " + std::to_string(lv) + "\n";
    }
  }
  return out;
}

Edge *
record(int lv, Vertex *v, int which)
{
  static const Sas_message get[3][2] = {
      {GET_GV_GE0, GET_GV_GE1}, {GET_DV_DE0, GET_DV_DE1}, {GET_SV_SE0, GET_SV_SE1}};
  static const Sas_message tst[3] = {TST_SPLIT_GV, TST_SPLIT_DV, TST_SPLIT_SV};
  Sas_handler h = lv == GEO ? sas_geo_vertex : lv == SDM ? sas_sdm_vertex : sas_srg_vertex;
  if (!h(tst[lv], a(v->a_ptr), 0, 0, 0))
    return nullptr;
  return reinterpret_cast<Edge *>(h(get[lv][which], a(v->a_ptr), 0, 0, 0));
}

bool
ends_at(Edge *e, Vertex *v)
{
  Vertex *p = nullptr, *q = nullptr;
  red_g_ve(e, &p, &q);
  return p == v || q == v;
}

// The edges of the level whose code is a crack surface edge (257, 4097) or a branch edge.
int
crack_edges(int lv)
{
  int n = 0;
  for (Edge *e : edges_of(model(lv))) {
    const int k = code_of(e);
    n += k == 257 || k == 4097 || k == eBranch;
  }
  return n;
}

class RedCrackSplit : public RedCrackedBox {
protected:
  // A crack edge across the main face (y 0.2 .. 0.8 at z 0.5) with its mate.
  void crack_line()
  {
    cracked();
    e_ = crack_edge(0.2f, 0.5f, 0.8f, 0.5f);
    ASSERT_NE(e_, nullptr);
    ASSERT_NE(sas_GetMateEdge(e_), nullptr);
    check_all("crack edge");
  }
  // The crack edge and its mate made one branch ring, coded on every level.
  void branch_line()
  {
    crack_line();
    Edge *ring[2] = {e_, sas_GetMateEdge(e_)};
    sas_EdgeSetBranchMates(2, ring);
    for (Edge *x : ring) {
      sas_SetDSedge(x, sNot);
      sas_SetDCedge(x, eBranch);
    }
    OdcObject crk = 0;
    ASSERT_TRUE(sas_GetCrkGeoFace(sq_, &crk));
    ASSERT_EQ(red_SetAllCrackCodes(crk), 1);
    check_all("branch ring");
  }
  // The edge of level lv split at y on the line; 1 on success.
  int split(int lv, Edge *e, float y)
  {
    red_setmodel(model(lv));
    Vertex *p = nullptr, *q = nullptr;
    red_g_ve(e, &p, &q);
    const float y0 = xyz(p).y, y1 = xyz(q).y;
    EdgPnt ep{e, static_cast<Hchy_level>(lv), 1, y, 0.5f, (y - y0) / (y1 - y0)};
    if (lv == GEO) {
      Edge *ne = nullptr;
      Vertex *nv = nullptr;
      return red_spt_ge(&ep, &ne, &nv);
    }
    return lv == SDM ? red_spt_de(&ep) : red_spt_se(&ep);
  }
  void expect_consistent(const char *step)
  {
    check_all(step);
    EXPECT_EQ(copies_follow_faces(), "") << "after " << step;
  }
  std::array<int, 5> crack_counts()
  {
    std::array<int, 5> n{};
    for (int lv = GEO; lv <= SRG; lv++)
      n[static_cast<size_t>(lv)] = crack_edges(lv);
    return n;
  }
  Edge *e_ = nullptr;
};

// The new vertices of level lv at (1, y, 0.5) and their split records name their own pieces.
void
expect_split_records(int lv, float y, size_t copies)
{
  size_t found = 0;
  for (Vertex *v : verts_of(lv)) {
    if (!at_point(xyz(v), 1, y, 0.5f))
      continue;
    found++;
    Edge *e0 = record(lv, v, 0), *e1 = record(lv, v, 1);
    ASSERT_NE(e0, nullptr) << lv;
    ASSERT_NE(e1, nullptr) << lv;
    EXPECT_NE(e0, e1);
    EXPECT_TRUE(ends_at(e0, v)) << lv;
    EXPECT_TRUE(ends_at(e1, v)) << lv;
  }
  EXPECT_EQ(found, copies) << lv;
}

TEST_F(RedCrackSplit, CrackAndBranchEdgesSplitOnEachLevelKeepTheirSides)
{
  struct Case {
    bool branch;
    int level;
    bool other; // picked on the other copy
  } const cases[] = {{false, GEO, false}, {false, GEO, true}, {false, SDM, true},
                     {false, SRG, false}, {true, GEO, true},  {true, SDM, false},
                     {true, SRG, true}};
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message()
                 << "branch " << k.branch << " level " << k.level << " other " << k.other);
    if (k.branch)
      branch_line();
    else
      crack_line();
    const std::array<int, 5> before = crack_counts();
    Edge *x = k.other ? (k.branch ? sas_GetNextBranchEdge(e_) : sas_GetMateEdge(e_)) : e_;
    for (int lv = GEO; lv < k.level; lv++)
      x = reinterpret_cast<Edge *>(rh_child(lv, EDGE, x));
    ASSERT_NE(x, nullptr);
    ASSERT_EQ(split(k.level, x, 0.4f), 1);
    expect_consistent("split");
    const std::array<int, 5> after = crack_counts();
    for (int lv = GEO; lv <= SRG; lv++)
      EXPECT_EQ(after[static_cast<size_t>(lv)],
                before[static_cast<size_t>(lv)] + (lv >= k.level ? 2 : 0))
          << lv;
    // Marked on the level of the split only, one vertex per copy.
    expect_split_records(k.level, 0.4f, 2);
    if (k.level < SRG) {
      for (Vertex *v : verts_of(k.level + 1)) {
        if (at_point(xyz(v), 1, 0.4f, 0.5f)) {
          EXPECT_EQ(record(k.level + 1, v, 0), nullptr);
        }
      }
    }
    // The two new vertices are mates, or a ring of two, on every level below.
    for (int lv = k.level; lv <= MSH; lv++) {
      std::vector<Vertex *> at;
      for (Vertex *v : verts_of(lv))
        if (at_point(xyz(v), 1, 0.4f, 0.5f))
          at.push_back(v);
      ASSERT_EQ(at.size(), 2u) << lv;
      if (k.branch)
        EXPECT_EQ(sas_GetNextBranchVt(at[0]), at[1]) << lv;
      else
        EXPECT_EQ(sas_GetMateVt(at[0]), at[1]) << lv;
    }

    // A second split of one piece, then the squeeze of the whole run from a piece of the
    // other copy: one crack edge pair again on every level.
    Vertex *p = nullptr, *q = nullptr;
    red_setmodel(model(k.level));
    Edge *far = nullptr;
    for (Edge *y : edges_of(model(k.level))) {
      red_g_ve(y, &p, &q);
      const float ya = xyz(p).y, yb = xyz(q).y;
      if (std::min(ya, yb) > 0.39f && std::max(ya, yb) > 0.79f && at_point(xyz(p), 1, ya, 0.5f) &&
          at_point(xyz(q), 1, yb, 0.5f) && (k.other == (rh_resolve(y) != y)))
        far = y;
    }
    ASSERT_NE(far, nullptr);
    ASSERT_EQ(split(k.level, far, 0.6f), 1);
    expect_consistent("second split");
    expect_split_records(k.level, 0.4f, 2);
    expect_split_records(k.level, 0.6f, 2);
    red_setmodel(model(k.level));
    Edge *piece = nullptr;
    for (Edge *y : edges_of(model(k.level))) {
      red_g_ve(y, &p, &q);
      if (at_point(xyz(p), 1, 0.4f, 0.5f) || at_point(xyz(q), 1, 0.4f, 0.5f))
        if (!piece && (rh_resolve(y) != y) == !k.other)
          piece = y;
    }
    ASSERT_NE(piece, nullptr);
    int st = 0;
    if (k.level == GEO) {
      st = red_sqz_ge(&piece);
      EXPECT_TRUE(rh_alive(piece));
    } else {
      st = k.level == SDM ? red_sqz_de(piece) : red_sqz_se(piece);
    }
    ASSERT_EQ(st, 1);
    expect_consistent("squeezed");
    EXPECT_EQ(crack_counts(), before);
    for (int lv = k.level; lv <= SRG; lv++)
      for (float y : {0.4f, 0.6f})
        EXPECT_EQ(vertex_at(lv, 1, y, 0.5f), nullptr) << lv;
  }
}

} // namespace
namespace {

// The rings below walked from the other copy: each copy of the split still goes with its own.
TEST_F(RedCrackSplit, BranchCopiesPairByTheirLinksNotByRingOrder)
{
  branch_line();
  Edge *m = sas_GetNextBranchEdge(e_);
  Edge *x = e_, *y = m;
  for (int lv = GEO; lv < MSH; lv++) {
    x = reinterpret_cast<Edge *>(rh_child(lv, EDGE, x));
    y = reinterpret_cast<Edge *>(rh_child(lv, EDGE, y));
    Edge *ring[2] = {y, x};
    ASSERT_TRUE(sas_EdgeSetBranchMates(2, ring));
  }
  expect_consistent("rings reversed below");
  ASSERT_EQ(split(GEO, m, 0.4f), 1);
  expect_consistent("split");
  expect_split_records(GEO, 0.4f, 2);
}

} // namespace

namespace {

// Splitting a branch edge first clears the subdomain areas of the faces of every ring member.
TEST_F(RedCrackSplit, BranchSplitClearsTheAreasOfEveryCopysFaces)
{
  branch_line();
  red_setmodel(SDM_MODEL);
  Face *sdm = rh_child(GEO, FACE, copy_);
  Map_pnt d[2] = {red_face_point(sdm, 1, 0.3f, 0.15f, 1e-3f),
                  red_face_point(sdm, 1, 0.7f, 0.15f, 1e-3f)};
  Edge *se = nullptr;
  Face *sf = nullptr;
  ASSERT_EQ(red_a_de(d, &se, &sf), 1);
  check_all("subdomain edge");
  ASSERT_EQ(split(GEO, e_, 0.4f), 1);
  expect_consistent("split");
  EXPECT_EQ(edges_inside(GEO, sq_), 0);
  EXPECT_EQ(edges_inside(GEO, copy_), 0);
}

} // namespace

namespace {

// Three crack faces on one edge: the two cells of the interior square torn apart along the edge
// between them, and a fin in the right half on that edge grown into the crack as a branch.
class RedBranchSplit : public RedCrackSplit {
protected:
  void branched()
  {
    reset();
    Face *sq = nullptr, *p = nullptr, *q = nullptr;
    ASSERT_EQ(red_two_region_build(&sq, nullptr, nullptr), 1);
    ASSERT_EQ(red_midsquare_cells(sq, &p, &q), 1);
    red_setmodel(GEO_MODEL);
    Edge *mid = edge_at(GEO, kShared);
    ASSERT_NE(mid, nullptr);
    std::vector<float> corners = {1,    0.5f, 0.25f, 1,    0.5f, 0.75f,
                                  1.4f, 0.5f, 0.75f, 1.4f, 0.5f, 0.25f};
    Tplgy_pts vts{4, corners.data()};
    Intrp_pts pts{0, 0, nullptr};
    Edge *e[4] = {mid, nullptr, nullptr, nullptr};
    Vertex *v[4] = {};
    int fe[4] = {1, 0, 0, 0}, fv[4] = {1, 1, 0, 0};
    red_g_ve(mid, &v[0], &v[1]);
    if (xyz(v[0]).z > 0.5f)
      std::swap(v[0], v[1]);
    Face *fin = nullptr;
    ASSERT_EQ(red_a_gintf(1e-4f, PLAN_FACE, &vts, &pts, nullptr, &fin, 0, fe, e, fv, v), 1);
    const OdcObject crk = test_crack_new(gasThreeDCrack, nullptr);
    RedFaceCollection cells({p, q});
    ASSERT_EQ(red_ncl_crack(crk, &cells.col), 1);
    RedFaceCollection branch({fin});
    ASSERT_EQ(red_prop_crack(crk, &branch.col, 1), 1);
    expect_consistent("branched");
    for (int lv = GEO; lv <= MSH; lv++)
      ASSERT_EQ(ring_edges(lv), 3) << lv;
    red_setmodel(GEO_MODEL);
    ring_ = rh_edge_ring(edge_at(GEO, kShared));
    ASSERT_EQ(ring_.size(), 3u);
  }
  static int ring_edges(int lv)
  {
    int n = 0;
    for (Edge *e : edges_of(model(lv)))
      n += sas_EdgeHasBranchMate(e) ? 1 : 0;
    return n;
  }
  static constexpr float kShared[6] = {1, 0.5f, 0.25f, 1, 0.5f, 0.75f};
  std::vector<Edge *> ring_;
};

// Each member of the ring split on the geometry (subdomain, subregion) level splits all three,
// every copy recorded with its own pieces and linked to its own copies below; squeezed back
// through another member, the ring is one edge of three copies again.
TEST_F(RedBranchSplit, RingOfThreeSplitsAndSqueezesOnEveryLevel)
{
  for (int top : {GEO, SDM, SRG}) {
    for (size_t given = 0; given < 3; given++) {
      SCOPED_TRACE(testing::Message() << "level " << top << " member " << given);
      branched();
      std::array<size_t, 5> edges{};
      for (int lv = GEO; lv <= MSH; lv++)
        edges[static_cast<size_t>(lv)] = edges_of(model(lv)).size();
      Edge *x = ring_[given];
      for (int lv = GEO; lv < top; lv++)
        x = reinterpret_cast<Edge *>(rh_child(lv, EDGE, x));
      ASSERT_NE(x, nullptr);
      red_setmodel(model(top));
      Vertex *p = nullptr, *q = nullptr;
      red_g_ve(x, &p, &q);
      EdgPnt ep{x,    static_cast<Hchy_level>(top),
                1,    0.5f,
                0.5f, (0.5f - xyz(p).z) / (xyz(q).z - xyz(p).z)};
      if (top == GEO) {
        Edge *ne = nullptr;
        Vertex *nv = nullptr;
        ASSERT_EQ(red_spt_ge(&ep, &ne, &nv), 1);
      } else {
        ASSERT_EQ(top == SDM ? red_spt_de(&ep) : red_spt_se(&ep), 1);
      }
      expect_consistent("ring split");
      for (int lv = top; lv <= SRG; lv++) {
        EXPECT_EQ(edges_of(model(lv)).size(), edges[static_cast<size_t>(lv)] + 3) << lv;
        EXPECT_EQ(ring_edges(lv), 6) << lv;
        std::vector<Vertex *> at;
        for (Vertex *v : verts_of(lv))
          if (at_point(xyz(v), 1, 0.5f, 0.5f))
            at.push_back(v);
        ASSERT_EQ(at.size(), 3u) << lv;
        EXPECT_EQ(sas_NumVtBranchMates(at[0]), 3) << lv;
      }
      for (Vertex *v : verts_of(top)) {
        if (!at_point(xyz(v), 1, 0.5f, 0.5f))
          continue;
        Edge *e0 = record(top, v, 0), *e1 = record(top, v, 1);
        ASSERT_NE(e0, nullptr);
        ASSERT_NE(e1, nullptr);
        EXPECT_TRUE(ends_at(e0, v));
        EXPECT_TRUE(ends_at(e1, v));
        // The two pieces of one copy bound the same faces.
        std::vector<Face *> f0 = rh_faces_around(e0), f1 = rh_faces_around(e1);
        std::sort(f0.begin(), f0.end());
        std::sort(f1.begin(), f1.end());
        EXPECT_EQ(f0, f1);
      }
      // Squeezed through the next member's piece at the split.
      Edge *piece = nullptr;
      red_setmodel(model(top));
      for (Edge *y : edges_of(model(top))) {
        red_g_ve(y, &p, &q);
        if (!piece && sas_EdgeHasBranchMate(y) && rh_resolve(y) != y &&
            (at_point(xyz(p), 1, 0.5f, 0.5f) || at_point(xyz(q), 1, 0.5f, 0.5f)))
          piece = y;
      }
      ASSERT_NE(piece, nullptr);
      const int st = top == GEO   ? red_sqz_ge(&piece)
                     : top == SDM ? red_sqz_de(piece)
                                  : red_sqz_se(piece);
      ASSERT_EQ(st, 1);
      expect_consistent("ring squeezed");
      for (int lv = GEO; lv <= SRG; lv++) {
        EXPECT_EQ(edges_of(model(lv)).size(), edges[static_cast<size_t>(lv)]) << lv;
        EXPECT_EQ(ring_edges(lv), 3) << lv;
        EXPECT_EQ(vertex_at(lv, 1, 0.5f, 0.5f), nullptr) << lv;
      }
    }
  }
}

} // namespace
