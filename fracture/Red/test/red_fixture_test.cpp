// Models with more than one closed region, built with the make operators and checked after
// every step: a cube cut in two by an inner face, and two blocks that share one edge only.
// Counts, lists and predicates at the places where regions meet.

#include "Err/err_vldr.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_adj.h"
#include "Red/red_inq.h"
#include "Red/red_shell.h"
#include "Red/test/red_build.h"
#include "Red/test/red_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

class RedFixtureModels : public testing::Test {
protected:
  void SetUp() override
  {
    static bool registered = false;
    if (!registered) {
      err_vldr();
      registered = true;
    }
    gbl_vldrreset();
  }
  void TearDown() override
  {
    gbl_vldrreset();
  }
  static void check(const char *step)
  {
    EXPECT_EQ(red_check_report(), "") << "after " << step;
  }
};

// What the queries say around one edge or at one vertex; -1 for a predicate not asked.
struct EdgeCounts {
  int nfe, nfe_unique, neue, nre, manife;
};
struct VertexCounts {
  int nev, nfv, nrv, manifvert;
};

void
expect_edge(Edge *e, const EdgeCounts &want)
{
  EdgeCounts got{-1, -1, -1, -1, -1};
  red_g_nfe(e, &got.nfe);
  got.nfe_unique = red_g_nfe_unique(e);
  red_g_neue(e, &got.neue);
  red_g_nre(e, &got.nre);
  got.manife = red_i_manife(e, nullptr, nullptr);
  EXPECT_EQ(got.nfe, want.nfe);
  EXPECT_EQ(got.nfe_unique, want.nfe_unique);
  EXPECT_EQ(got.neue, want.neue);
  EXPECT_EQ(got.nre, want.nre);
  EXPECT_EQ(got.manife, want.manife);
}

void
expect_vertex(Vertex *v, const VertexCounts &want)
{
  VertexCounts got{-1, -1, -1, -1};
  red_g_nev(v, &got.nev);
  red_g_nfv(v, &got.nfv);
  red_g_nrv_new(v, &got.nrv);
  got.manifvert = red_i_manifvert(v);
  EXPECT_EQ(got.nev, want.nev);
  EXPECT_EQ(got.nfv, want.nfv);
  EXPECT_EQ(got.nrv, want.nrv);
  EXPECT_EQ(got.manifvert, want.manifvert);
  // The list forms hold as many different entities as the counts.
  std::vector<Edge *> edges(static_cast<size_t>(got.nev));
  red_g_evlist(v, edges.data(), got.nev);
  EXPECT_EQ(std::set<Edge *>(edges.begin(), edges.end()).size(), size_t(want.nev));
  std::vector<Face *> faces(static_cast<size_t>(got.nfv));
  red_g_fvlist(v, faces.data(), got.nfv);
  EXPECT_EQ(std::set<Face *>(faces.begin(), faces.end()).size(), size_t(want.nfv));
}

std::set<Region *>
sides(Face *f)
{
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(f, &r1, &r2);
  return {r1, r2};
}

Shell *
only_shell(Region *r)
{
  int n = 0;
  red_g_nsr(r, &n);
  EXPECT_EQ(n, 1);
  Shell *s = nullptr;
  red_g_sr(r, FIRST, &s);
  return s;
}

std::set<Face *>
faces_of(Shell *s)
{
  int n = 0;
  red_g_nfs(s, &n);
  std::vector<Face *> f(static_cast<size_t>(n));
  red_g_fslist(s, f.data(), n);
  return {f.begin(), f.end()};
}

TEST_F(RedFixtureModels, InnerFaceSplitsTheCubeIntoTwoRegions)
{
  RedFixture fx = red_build_split_cube(GEO_MODEL, check);
  ASSERT_EQ(fx.f.size(), 11u);
  ASSERT_EQ(fx.regions.size(), 2u) << "the top closes the box, the middle face splits it";
  Region *out = fx.outside;
  Face *middle = fx.f[10];
  const std::set<Region *> two = sides(middle);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two.count(out), 0u) << "the middle face lies inside";
  EXPECT_EQ(two, (std::set<Region *>{fx.regions[0], fx.regions[1]}));

  // Every outer face keeps the free region on one side and one of the halves on the other; the
  // lower ones (bottom and lower sides) share a half, the upper ones the other.
  Region *lower = nullptr, *upper = nullptr;
  for (int i = 0; i < 10; i++) {
    std::set<Region *> r = sides(fx.f[static_cast<size_t>(i)]);
    ASSERT_EQ(r.size(), 2u) << i;
    ASSERT_EQ(r.count(out), 1u) << i;
    r.erase(out);
    Region *&half = i < 5 ? lower : upper;
    if (!half)
      half = *r.begin();
    EXPECT_EQ(*r.begin(), half) << "face " << i;
  }
  EXPECT_NE(lower, upper);

  Shell *sl = only_shell(lower), *su = only_shell(upper), *so = only_shell(out);
  std::set<Face *> want_lower(fx.f.begin(), fx.f.begin() + 5),
      want_upper(fx.f.begin() + 5, fx.f.begin() + 10);
  want_lower.insert(middle);
  want_upper.insert(middle);
  EXPECT_EQ(faces_of(sl), want_lower);
  EXPECT_EQ(faces_of(su), want_upper);
  EXPECT_EQ(faces_of(so).size(), 10u);
  int nfus = 0;
  red_g_nfus(sl, &nfus);
  EXPECT_EQ(nfus, 6);
  red_g_nfus(so, &nfus);
  EXPECT_EQ(nfus, 10);
  Faceuse *fu = nullptr;
  Shell *s = nullptr;
  EXPECT_EQ(red_i_fr(middle, lower, &fu, &s), 1);
  EXPECT_EQ(s, sl);
  EXPECT_EQ(red_i_fr(middle, out, &fu, &s), 0);

  // Shell contents: the bottom and the middle ring hang together in the lower half only.
  EXPECT_EQ(red_i_sameshell(fx.v[0], fx.v[4], sl), 1);
  EXPECT_EQ(red_i_sameshell(fx.v[0], fx.v[8], sl), 0);
  EXPECT_EQ(red_i_sameshell(fx.v[4], fx.v[8], su), 1);
  EXPECT_EQ(red_i_sameshell(fx.v[0], fx.v[8], so), 1);

  for (int i = 0; i < 20; i++) {
    SCOPED_TRACE(i);
    const bool ring = i >= 4 && i < 8;
    expect_edge(fx.e[static_cast<size_t>(i)],
                ring ? EdgeCounts{3, 3, 6, 3, 0} : EdgeCounts{2, 2, 4, 2, 1});
  }
  for (int i = 0; i < 12; i++) {
    SCOPED_TRACE(i);
    const bool ring = i >= 4 && i < 8;
    expect_vertex(fx.v[static_cast<size_t>(i)],
                  ring ? VertexCounts{4, 5, 3, 0} : VertexCounts{3, 3, 2, 1});
  }
  Region *around[3] = {};
  red_g_relist(fx.e[4], around, 3);
  EXPECT_EQ((std::set<Region *>(around, around + 3)), (std::set<Region *>{out, lower, upper}));
  EXPECT_EQ(red_i_homogface(middle, nullptr), 1);
  check("queries");
}

TEST_F(RedFixtureModels, BlocksSharingAnEdgeMeetOnlyThere)
{
  RedFixture fx = red_build_edge_blocks(GEO_MODEL, check);
  ASSERT_EQ(fx.f.size(), 12u);
  ASSERT_EQ(fx.regions.size(), 2u);
  Region *out = fx.outside, *a = fx.regions[0], *b = fx.regions[1];
  for (size_t i = 0; i < 12; i++)
    EXPECT_EQ(sides(fx.f[i]), (std::set<Region *>{out, i < 6 ? a : b})) << "face " << i;

  // One free shell runs over both blocks through the shared edge.
  Shell *so = only_shell(out), *sa = only_shell(a), *sb = only_shell(b);
  EXPECT_EQ(faces_of(so).size(), 12u);
  EXPECT_EQ(faces_of(sa), (std::set<Face *>(fx.f.begin(), fx.f.begin() + 6)));
  EXPECT_EQ(faces_of(sb), (std::set<Face *>(fx.f.begin() + 6, fx.f.end())));
  EXPECT_EQ(red_i_sameshell(fx.v[0], fx.v[9], so), 1);
  EXPECT_EQ(red_i_sameshell(fx.v[0], fx.v[9], sa), 0);

  Edge *shared = fx.e[10];
  expect_edge(shared, {4, 4, 8, 3, 0});
  for (size_t i = 0; i < fx.e.size(); i++)
    if (i != 10) {
      SCOPED_TRACE(i);
      expect_edge(fx.e[i], {2, 2, 4, 2, 1});
    }
  for (size_t i = 0; i < fx.v.size(); i++) {
    SCOPED_TRACE(i);
    expect_vertex(fx.v[i], i == 2 || i == 6 ? VertexCounts{5, 6, 3, 0} : VertexCounts{3, 3, 2, 1});
  }

  // Around the shared edge the two faces of each block stand next to each other: in radial
  // order the blocks' sectors do not interleave.
  Vertex *tail = nullptr, *head = nullptr;
  red_g_ve(shared, &tail, &head);
  std::vector<Face *> order;
  Face *f = nullptr;
  Loop *l = nullptr;
  red_g_fe(shared, tail, FIRST, &f, &l);
  for (int i = 0; i < 4; i++, red_g_fe(shared, tail, NEXT, &f, &l))
    order.push_back(f);
  ASSERT_EQ(std::set<Face *>(order.begin(), order.end()),
            (std::set<Face *>{fx.f[2], fx.f[3], fx.f[7], fx.f[8]}));
  auto block_of = [&](Face *x) { return x == fx.f[2] || x == fx.f[3] ? 0 : 1; };
  int changes = 0;
  for (size_t i = 0; i < 4; i++)
    changes += block_of(order[i]) != block_of(order[(i + 1) % 4]);
  EXPECT_EQ(changes, 2) << "a block's faces on the edge are radial neighbours";

  std::vector<Region *> at(3);
  red_g_rvlist(fx.v[2], at.data(), 3);
  EXPECT_EQ(std::set<Region *>(at.begin(), at.end()), (std::set<Region *>{out, a, b}));
  Edgeuse *eu = nullptr;
  Loopuse *lu = nullptr;
  Faceuse *fu = nullptr;
  Shell *s = nullptr;
  EXPECT_EQ(red_i_er(shared, b, &eu, &lu, &fu, &s), 1);
  EXPECT_EQ(s, sb);
  EXPECT_EQ(red_i_er(fx.e[0], b, &eu, &lu, &fu, &s), 0);
  check("queries");
}

} // namespace
