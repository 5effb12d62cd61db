// The transfinite grid against a random trilinear map of the unit cube: every net sampled from
// the map, the interior must come back as the map itself.

#include "Msh/msh_map.h"

#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// x(s, t, u) = sum of the eight corner points times their trilinear weights.
struct Trilinear {
  // The first three indices pick the cube corner s = i, t = j, u = k, and the last picks x, y or z
  // of its image.
  float c[2][2][2][3];
  explicit Trilinear(unsigned seed)
  {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-0.2f, 0.2f);
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 2; ++k) {
          // Each coordinate moves by at most 0.2, so corners joined along an axis stay at least
          // about 0.6 apart in that coordinate. The seed fixes the shifts for a given library.
          c[i][j][k][0] = float(i) + d(rng);
          c[i][j][k][1] = float(j) + d(rng);
          c[i][j][k][2] = float(k) + d(rng);
        }
  }
  Pt_xyz at(float s, float t, float u, int id) const
  {
    float x[3] = {0, 0, 0};
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 2; ++k) {
          // The eight weights sum to 1. At s = 0 the four corners with i = 1 drop out, so edges
          // are straight and faces bilinear.
          const float w = (i ? s : 1 - s) * (j ? t : 1 - t) * (k ? u : 1 - u);
          for (int a = 0; a < 3; ++a)
            x[a] += w * c[i][j][k][a];
        }
    return {id, x[0], x[1], x[2]};
  }
};

// Nets filled from the map, each point with the id 1 + its flat offset.
struct Grid {
  NumGPts n;
  Matrix2_xyz se, te, ue;
  Matrix3_xyz ss, ts, us;
  // Counts must be at least 2, since pt divides by count - 1. There is no destructor, so the user
  // of a Grid has to call free_all.
  Grid(const Trilinear &m, int ns, int nt, int nu) : n{ns, nt, nu}
  {
    se = msh3d_alloc_edge(ns);
    te = msh3d_alloc_edge(nt);
    ue = msh3d_alloc_edge(nu);
    // The first argument is the row direction: ss is t by u, ts is u by s, us is s by t. The fill
    // loops below must keep that order.
    ss = msh3d_alloc_surf(nt, nu);
    ts = msh3d_alloc_surf(nu, ns);
    us = msh3d_alloc_surf(ns, nt);
    const int S = ns - 1, T = nt - 1, U = nu - 1;
    // With counts 3, 4, 5 the grid point (1, 2, 3) is sampled at s = 1/2, t = 2/3, u = 3/4 and
    // gets id 1 + 20 + 12 + 2 = 35.
    auto pt = [&](int gs, int gt, int gu) {
      const GrdPt p{gs, gt, gu};
      return m.at(float(gs) / float(S), float(gt) / float(T), float(gu) / float(U),
                  1 + tf_os(&p, &n));
    };
    // The four edges of a family go round the square of the other two directions, taken
    // cyclically. For se the (t, u) positions are (0, 0), (T, 0), (T, U), (0, U); te goes round
    // (u, s) and ue round (s, t).
    const int st[4] = {0, T, T, 0}, su[4] = {0, 0, U, U};
    const int ts_[4] = {0, 0, S, S}, tu[4] = {0, U, U, 0};
    const int us_[4] = {0, S, S, 0}, ut[4] = {0, 0, T, T};
    for (int e = 0; e < 4; ++e) {
      for (int k = 0; k < ns; ++k)
        se[e][k] = pt(k, st[e], su[e]);
      for (int k = 0; k < nt; ++k)
        te[e][k] = pt(ts_[e], k, tu[e]);
      for (int k = 0; k < nu; ++k)
        ue[e][k] = pt(us_[e], ut[e], k);
    }
    // Net 0 lies at the low end of its direction and net 1 at the high end. Indices shift by one
    // because the nets leave out the points on the edges; a count of 2 gives no rows or columns.
    for (int f = 0; f < 2; ++f) {
      for (int i = 0; i < nt - 2; ++i)
        for (int j = 0; j < nu - 2; ++j)
          ss[f][i][j] = pt(f ? S : 0, i + 1, j + 1);
      for (int i = 0; i < nu - 2; ++i)
        for (int j = 0; j < ns - 2; ++j)
          ts[f][i][j] = pt(j + 1, f ? T : 0, i + 1);
      for (int i = 0; i < ns - 2; ++i)
        for (int j = 0; j < nt - 2; ++j)
          us[f][i][j] = pt(i + 1, j + 1, f ? U : 0);
    }
  }
  // Pass false once msh3d_transfin3d has run with gen_surf 1, or the face nets would be freed
  // twice.
  void free_all(bool surfaces)
  {
    msh3d_free_edge(se);
    msh3d_free_edge(te);
    msh3d_free_edge(ue);
    if (surfaces) {
      msh3d_free_surf(ss, n.nt);
      msh3d_free_surf(ts, n.nu);
      msh3d_free_surf(us, n.ns);
    }
  }
};

TEST(MshMap, OffsetsRunTFastestThenUThenS)
{
  // Three different counts make a swapped order show: a step in s passes a whole layer of 4 x 5
  // points, a step in u one row of 4.
  const NumGPts n{3, 4, 5};
  const GrdPt s{1, 0, 0}, u{0, 0, 1}, t{0, 1, 0};
  EXPECT_EQ(tf_os(&s, &n), 20);
  EXPECT_EQ(tf_os(&u, &n), 4);
  EXPECT_EQ(tf_os(&t, &n), 1);
}

// Interior points reproduce the map to float rounding, with id -1; boundary points land at their
// offsets with their ids; a single cell holds just its corners.
TEST(MshMap, TrilinearMapIsReproduced)
{
  struct Case {
    int ns, nt, nu;
    unsigned seed;
  } cases[] = {{2, 2, 2, 1}, {3, 4, 5, 2}, {6, 3, 2, 3}, {7, 6, 5, 4}, {2, 5, 4, 5}};
  // Only 3 x 4 x 5 and 7 x 6 x 5 have interior points, 6 and 60 of them; the others have a
  // direction with just its two ends.
  for (const Case &c : cases) {
    const Trilinear m(c.seed);
    Grid g(m, c.ns, c.nt, c.nu);
    // The id -7 is neither a boundary id, which starts at 1, nor the interior's -1, so a point
    // left unwritten fails the id check.
    std::vector<Pt_xyz> out(size_t(c.ns * c.nt * c.nu), Pt_xyz{-7, 0, 0, 0});
    msh3d_transfin3d(0, &g.n, g.se, g.te, g.ue, g.ss, g.ts, g.us, out.data());
    for (int gs = 0; gs < c.ns; ++gs)
      for (int gt = 0; gt < c.nt; ++gt)
        for (int gu = 0; gu < c.nu; ++gu) {
          const GrdPt p{gs, gt, gu};
          const int k = tf_os(&p, &g.n);
          const bool inside =
              gs > 0 && gs < c.ns - 1 && gt > 0 && gt < c.nt - 1 && gu > 0 && gu < c.nu - 1;
          const Pt_xyz want = m.at(float(gs) / float(c.ns - 1), float(gt) / float(c.nt - 1),
                                   float(gu) / float(c.nu - 1), inside ? -1 : 1 + k);
          EXPECT_EQ(out[size_t(k)].vt_cnt, want.vt_cnt) << c.ns << c.nt << c.nu << " at " << k;
          EXPECT_NEAR(out[size_t(k)].x, want.x, 1e-5f);
          EXPECT_NEAR(out[size_t(k)].y, want.y, 1e-5f);
          EXPECT_NEAR(out[size_t(k)].z, want.z, 1e-5f);
        }
    g.free_all(true);
  }
}

// gen_surf 1 frees the face nets (the allocator's live blocks show it), 0 leaves them.
TEST(MshMap, GenSurfDecidesWhoFreesTheFaceNets)
{
  const Trilinear m(9);
  for (int gen : {0, 1}) {
    // Counted before the Grid exists, so the last comparison covers the edge nets as well.
    const unsigned before = get_alloc_cnt();
    Grid g(m, 4, 3, 5);
    std::vector<Pt_xyz> out(60);
    const unsigned with_nets = get_alloc_cnt();
    msh3d_transfin3d(gen, &g.n, g.se, g.te, g.ue, g.ss, g.ts, g.us, out.data());
    // Face pairs: 2 x (rows + 1) + 1 blocks each.
    const unsigned surf_blocks = (2 * (1 + 1) + 1) + (2 * (3 + 1) + 1) + (2 * (2 + 1) + 1);
    // The rows are nt - 2 = 1, nu - 2 = 3 and ns - 2 = 2, which gives 5 + 9 + 7 = 21 blocks.
    EXPECT_EQ(get_alloc_cnt(), with_nets - (gen ? surf_blocks : 0)) << gen;
    g.free_all(gen == 0);
    EXPECT_EQ(get_alloc_cnt(), before) << gen;
  }
}

// The Coons net of a flat parallelogram with evenly spaced sides is the even grid.
TEST(MshMap, SurfaceNetOfAParallelogramIsEven)
{
  const int nv = 4, nw = 5;
  // For example p(1, 2) has v = 1/3 and w = 1/2, so x is about 0.917 and y = 0.5.
  auto p = [](int gv, int gw) {
    const float v = float(gv) / 3, w = float(gw) / 4;
    return Pt_xyz{0, 2 * v + 0.5f * w, w, 0};
  };
  std::vector<Pt_xyz> v0, v1, w0, w1;
  for (int gw = 0; gw < nw; ++gw) {
    v0.push_back(p(0, gw));
    v1.push_back(p(nv - 1, gw));
  }
  for (int gv = 0; gv < nv; ++gv) {
    w0.push_back(p(gv, 0));
    w1.push_back(p(gv, nw - 1));
  }
  // The net holds interior points only, so grid point (gv, gw) is found at [gv - 1][gw - 1].
  Matrix2_xyz net = msh3d_alloc_matrix2_xyz(nv - 2, nw - 2);
  GenerateSurfaceMesh(nv, nw, v0.data(), v1.data(), w0.data(), w1.data(), net);
  for (int gv = 1; gv < nv - 1; ++gv)
    for (int gw = 1; gw < nw - 1; ++gw) {
      EXPECT_NEAR(net[gv - 1][gw - 1].x, p(gv, gw).x, 1e-6f);
      EXPECT_NEAR(net[gv - 1][gw - 1].y, p(gv, gw).y, 1e-6f);
      EXPECT_EQ(net[gv - 1][gw - 1].vt_cnt, 0);
    }
  Matrix2_xyz small = msh3d_alloc_matrix2_xyz(1, 1);
  // Two points along v leave no interior row. The zero expected next also relies on the matrix
  // being zeroed when allocated.
  GenerateSurfaceMesh(2, nw, v0.data(), v1.data(), w0.data(), w1.data(), small);
  EXPECT_EQ(small[0][0].x, 0.0f) << "nothing written below three points";
  // Each row is its own block, so rows go before the array that points to them.
  for (Matrix2_xyz m : {net, small}) {
    const int rows = m == net ? nv - 2 : 1;
    for (int i = 0; i < rows; ++i)
      utl_free(m[i]);
    utl_free(m);
  }
}

} // namespace
