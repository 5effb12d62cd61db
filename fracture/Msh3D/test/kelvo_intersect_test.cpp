#include "Msh3D/kelvo_intersect.h"
#include "Msh3D/kelvo_intersect_int.h"

#include "Msh3D/kelvo_advn_frt3d.h"
#include "Msh3D/test/exact_rational.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

// The oracle evaluates the documented rules of the predicates in exact rational arithmetic
// (exact_rational.h, __int128 fractions). Inputs are small integers or dyadic rationals, so the
// doubles handed to the predicates are the oracle's values exactly; normals that are not axis
// vectors ((2, 3, 6) / 7) are rounded, and the oracle then marks the cases whose answer the
// rounding decides (a value exactly on a threshold) as fragile, which the random runs skip.

namespace {

using exact::Q;
using exact::V;

constexpr double kEps = 1.0 / 256.0; // tol_inters of these tests: dyadic, so exact

class Msh3DPredicates : public ::testing::Test {
protected:
  void SetUp() override
  {
    saved_ = msh3d_run_state();
    msh3d_run_state().tol_inters = kEps;
    msh3d_run_state().kelvo_version = 1;
  }
  void TearDown() override
  {
    msh3d_run_state() = saved_;
  }

private:
  Msh3DRunState saved_;
};

// ---- The exact oracle ----

struct Oracle {
  Q eps = exact::from_double(kEps);
  bool inexact_normal = false; // the normal handed over was rounded
  bool fragile = false;

  bool corner(const V &x, const V &a, const V &b, const V &c) const
  {
    for (const V *p : {&a, &b, &c}) {
      bool same = true;
      for (int k = 0; k < 3; k++)
        same = same && exact::qabs(x[k] - (*p)[k]) < eps;
      if (same)
        return true;
    }
    return false;
  }

  // n · ((p − x) × (q − x)): its sign is that of n · GeoCrossNorm(x, p, q).
  Q side(const V &n, const V &x, const V &p, const V &q)
  {
    V w = exact::cross(p - x, q - x);
    Q s = exact::dot(n, w);
    bool w_zero = exact::sign(exact::dot(w, w)) == 0;
    if (inexact_normal && exact::sign(s) == 0 && !w_zero)
      fragile = true;
    return s;
  }

  // Segments p1–q1 and p2–q2 taken as coplanar; the parameters are fractions of each segment.
  int seg_seg(const V &p1, const V &q1, const V &p2, const V &q2, V *x)
  {
    V d1 = q1 - p1, d2 = q2 - p2;
    V c = exact::cross(d1, d2);
    Q cc = exact::dot(c, c);
    if (exact::sign(cc) == 0)
      return 0;
    Q sin2 = cc / (exact::dot(d1, d1) * exact::dot(d2, d2));
    if (sin2 == eps)
      fragile = true;
    if (sin2 < eps)
      return 0;
    V e = p2 - p1;
    Q s = exact::det(e, d1, c) / cc;
    Q r = exact::det(e, d2, c) / cc;
    Q zero = exact::make(0), one = exact::make(1);
    for (Q t : {s, r}) {
      if (t == zero || t == one)
        fragile = true;
    }
    if (s < zero || one < s || r < zero || one < r)
      return 0;
    *x = p1 + r * d1;
    return 1;
  }

  int tri_seg(const V &n, const V &a, const V &b, const V &c, const V &u, const V &v)
  {
    Q du = exact::dot(n, u - a), dv = exact::dot(n, v - a);
    if (inexact_normal && (exact::qabs(du) == eps || exact::qabs(dv) == eps))
      fragile = true;
    if (exact::qabs(du) < eps && exact::qabs(dv) < eps) {
      for (const V *x : {&u, &v}) {
        bool inside = exact::sign(side(n, *x, a, b)) > 0 && exact::sign(side(n, *x, b, c)) > 0 &&
                      exact::sign(side(n, *x, c, a)) > 0;
        if (inside && !corner(*x, a, b, c))
          return 0;
      }
      const V *edges[3][2] = {{&a, &b}, {&b, &c}, {&c, &a}};
      for (auto &edge : edges) {
        V x;
        if (seg_seg(u, v, *edge[0], *edge[1], &x) && !corner(x, a, b, c))
          return 0;
      }
      return 1;
    }
    if (inexact_normal && (exact::sign(du) == 0 || exact::sign(dv) == 0))
      fragile = true;
    if (exact::sign(du * dv) >= 0)
      return 1;
    Q t = du / (du - dv);
    V x = u + t * (v - u);
    // x lies exactly on the plane, so the normalised products are ±1 or come from a zero cross
    // product: ≥ −ε is the sign test ≥ 0.
    bool inner = exact::sign(side(n, x, a, b)) >= 0 && exact::sign(side(n, x, b, c)) >= 0 &&
                 exact::sign(side(n, x, c, a)) >= 0;
    return inner && !corner(x, a, b, c) ? 0 : 1;
  }
};

struct Pt {
  double x[3];
};

// ---- Segment against triangle: a table on the plane z = 0 ----

struct TriSegCase {
  const char *what;
  Pt u, v;
  int expect;
};

TEST_F(Msh3DPredicates, TriSegTableOnAxisPlane)
{
  const double a[3] = {0, 0, 0}, b[3] = {4, 0, 0}, c[3] = {0, 4, 0}, n[3] = {0, 0, 1};
  const double e = 1.0 / 512.0; // well within the tolerance
  const double f = 1.0 / 128.0; // beyond it
  const TriSegCase cases[] = {
      {"pierces the interior", {{1, 1, -1}}, {{1, 1, 1}}, 0},
      {"pierces exactly at a corner", {{0, 0, -1}}, {{0, 0, 1}}, 1},
      {"pierces within eps of a corner", {{e, e, -1}}, {{e, e, 1}}, 1},
      {"pierces just beyond eps of a corner", {{f, f, -1}}, {{f, f, 1}}, 0},
      {"pierces exactly on an edge", {{2, 0, -1}}, {{2, 0, 1}}, 0},
      {"pierces exactly at the far corner", {{4, 0, -3}}, {{4, 0, 1}}, 1},
      {"pierces outside an edge by less than eps", {{2, -e, -1}}, {{2, -e, 1}}, 1},
      {"misses the triangle", {{3, 3, -1}}, {{3, 3, 1}}, 1},
      {"one end on the plane inside, other off", {{1, 1, 0}}, {{1, 1, 2}}, 1},
      {"one end within eps above, other off the same side", {{1, 1, e}}, {{1, 1, 2}}, 1},
      {"one end within eps below, other off: piercing rule", {{1, 1, -e}}, {{1, 1, 2}}, 0},
      {"both ends on one side", {{1, 1, 1}}, {{2, 1, 3}}, 1},
      {"coplanar, through the interior", {{-1, 1, 0}}, {{5, 1, 0}}, 0},
      {"coplanar, both ends strictly inside", {{1, 1, 0}}, {{2, 1, 0}}, 0},
      {"coplanar within eps, one end inside", {{1, 1, e}}, {{7, 7, -e}}, 0},
      {"coplanar, from a corner outwards", {{0, 0, 0}}, {{-2, -1, 0}}, 1},
      {"coplanar, from a corner inwards", {{0, 0, 0}}, {{1, 1, 0}}, 0},
      {"coplanar, along an edge", {{1, 0, 0}}, {{3, 0, 0}}, 1},
      {"coplanar, touching an edge from outside", {{2, 0, 0}}, {{2, -3, 0}}, 0},
      {"coplanar, corner to corner along an edge", {{0, 0, 0}}, {{4, 0, 0}}, 1},
      {"coplanar, outside", {{5, 5, 0}}, {{6, 1, 0}}, 1},
  };
  V na = exact::vec(n), aa = exact::vec(a), ba = exact::vec(b), ca = exact::vec(c);
  for (const auto &k : cases) {
    Oracle o;
    int want = o.tri_seg(na, aa, ba, ca, exact::vec(k.u.x), exact::vec(k.v.x));
    EXPECT_EQ(want, k.expect) << "oracle: " << k.what;
    EXPECT_EQ(msh3d::GeoTriSegIntersect(1, n, a, b, c, k.u.x, k.v.x), k.expect) << k.what;
    // The segment's direction does not matter.
    EXPECT_EQ(msh3d::GeoTriSegIntersect(1, n, a, b, c, k.v.x, k.u.x), k.expect) << k.what;
  }
}

// A tilted plane with the rational unit normal (2, 3, 6) / 7: the predicate gets the rounded
// normal and must still agree wherever the answer is not decided by an exact zero.
TEST_F(Msh3DPredicates, TriSegTableOnTiltedPlane)
{
  const double a[3] = {1, 1, 1}, b[3] = {7, -3, 1}, c[3] = {1, 5, -1};
  const double n[3] = {2.0 / 7.0, 3.0 / 7.0, 6.0 / 7.0};
  V nq{{exact::make(2, 7), exact::make(3, 7), exact::make(6, 7)}};
  const TriSegCase cases[] = {
      {"pierces the interior", {{1.5, -0.5, -2.5}}, {{3.5, 2.5, 3.5}}, 0},
      {"pierces at a corner", {{0.5, 0.25, -0.5}}, {{1.5, 1.75, 2.5}}, 1},
      {"pierces at an edge midpoint", {{3.5, -1.75, -0.5}}, {{4.5, -0.25, 2.5}}, 0},
      {"passes beside the triangle", {{9.5, -2.75, -0.5}}, {{10.5, -1.25, 2.5}}, 1},
      {"coplanar, one end inside", {{-2, 4, 0.5}}, {{4, 0, 0.5}}, 0},
      {"above the plane", {{2, 2, 3}}, {{3, 3, 4}}, 1},
  };
  for (const auto &k : cases) {
    Oracle o;
    o.inexact_normal = true;
    int want = o.tri_seg(nq, exact::vec(a), exact::vec(b), exact::vec(c), exact::vec(k.u.x),
                         exact::vec(k.v.x));
    ASSERT_FALSE(o.fragile) << k.what;
    EXPECT_EQ(want, k.expect) << "oracle: " << k.what;
    EXPECT_EQ(msh3d::GeoTriSegIntersect(0, n, a, b, c, k.u.x, k.v.x), k.expect) << k.what;
  }
}

// A sliver whose normal is shorter than the zero limit keeps it unnormalised; every segment is
// then coplanar with it and is judged against its edges.
TEST_F(Msh3DPredicates, SliverTriangleKeepsItsTinyNormal)
{
  const double a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, c[3] = {4, std::ldexp(1.0, -45), 0};
  double n[3];
  msh3d::GeoCrossNorm(a, b, c, n);
  EXPECT_EQ(n[0], 0.0);
  EXPECT_EQ(n[1], 0.0);
  EXPECT_EQ(n[2], std::ldexp(1.0, -44)); // unnormalised
  const Pt through[2] = {{{1, 0, -1}}, {{1, 0, 1}}};
  const Pt beside[2] = {{{1, 1, -1}}, {{1, 1, 1}}};
  for (const Pt *s : {through, beside}) {
    Oracle o;
    int want = o.tri_seg(exact::vec(n), exact::vec(a), exact::vec(b), exact::vec(c),
                         exact::vec(s[0].x), exact::vec(s[1].x));
    EXPECT_EQ(msh3d::GeoTriSegIntersect(1, n, a, b, c, s[0].x, s[1].x), want);
  }
  Oracle o;
  EXPECT_EQ(o.tri_seg(exact::vec(n), exact::vec(a), exact::vec(b), exact::vec(c),
                      exact::vec(through[0].x), exact::vec(through[1].x)),
            0);
}

// Random segments against random triangles on axis planes (exact in double) and on the tilted
// plane, compared with the oracle wherever the answer is not left to rounding.
TEST_F(Msh3DPredicates, TriSegAgreesWithExactOracleOnRandomCases)
{
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> coord(-4, 4), pick(0, 9), axis_d(0, 2), small(-3, 3);
  int compared = 0, crossings = 0;
  for (int trial = 0; trial < 6000; trial++) {
    bool tilted = trial % 3 == 2;
    double tri[3][3], seg[2][3], n[3];
    V nq;
    if (!tilted) {
      int ax = axis_d(rng), z0 = coord(rng);
      int i1 = (ax + 1) % 3, i2 = (ax + 2) % 3;
      for (auto &p : tri) {
        p[ax] = z0;
        p[i1] = coord(rng);
        p[i2] = coord(rng);
      }
      double area = (tri[1][i1] - tri[0][i1]) * (tri[2][i2] - tri[0][i2]) -
                    (tri[1][i2] - tri[0][i2]) * (tri[2][i1] - tri[0][i1]);
      if (area == 0)
        continue;
      n[ax] = area > 0 ? 1 : -1;
      n[i1] = n[i2] = 0;
      for (auto &p : seg) {
        int r = pick(rng);
        if (r < 2) { // a corner of the triangle
          for (int k = 0; k < 3; k++)
            p[k] = tri[r][k];
        } else {
          for (int k = 0; k < 3; k++)
            p[k] = coord(rng);
          p[ax] = r < 6 ? z0 : z0 + small(rng); // on the plane often
        }
      }
      nq = exact::vec(n);
    } else {
      const int P[3] = {3, -2, 0}, R[3] = {0, 2, -1}, N[3] = {2, 3, 6};
      int base[3] = {coord(rng), coord(rng), coord(rng)};
      int cf[3][3];
      for (int i = 0; i < 3; i++) {
        cf[i][0] = i == 0 ? 0 : small(rng);
        cf[i][1] = i == 0 ? 0 : small(rng);
        cf[i][2] = 0;
      }
      int orient = cf[1][0] * cf[2][1] - cf[1][1] * cf[2][0];
      if (orient == 0)
        continue;
      for (int i = 0; i < 3; i++)
        for (int k = 0; k < 3; k++)
          tri[i][k] = base[k] + cf[i][0] * P[k] + cf[i][1] * R[k];
      int sgn = orient > 0 ? 1 : -1;
      for (int k = 0; k < 3; k++) {
        n[k] = sgn * N[k] / 7.0;
        nq[k] = exact::make(sgn * N[k], 7);
      }
      for (auto &p : seg) {
        int s = small(rng), t = small(rng), h = pick(rng) < 5 ? 0 : small(rng);
        for (int k = 0; k < 3; k++)
          p[k] = base[k] + s * P[k] + t * R[k] + h * N[k];
      }
    }
    Oracle o;
    o.inexact_normal = tilted;
    int want = o.tri_seg(nq, exact::vec(tri[0]), exact::vec(tri[1]), exact::vec(tri[2]),
                         exact::vec(seg[0]), exact::vec(seg[1]));
    if (o.fragile)
      continue;
    int got = msh3d::GeoTriSegIntersect(0, n, tri[0], tri[1], tri[2], seg[0], seg[1]);
    ASSERT_EQ(got, want) << "trial " << trial;
    compared++;
    crossings += want == 0;
  }
  EXPECT_GT(compared, 3000);
  EXPECT_GT(crossings, 300);
}

// The segment test settles some cases early (the corner test first, a segment sharing an end
// point with a triangle edge skipped when rounding provably cannot matter). Those shortcuts
// must give exactly what the plain evaluation gives, in floating point, whatever the scale and
// tolerance: this is that plain evaluation, built from the public parts.
int
plain_tri_seg(const double n[3],
              const double *a,
              const double *b,
              const double *c,
              const double *u,
              const double *v)
{
  double eps = msh3d_run_state().tol_inters;
  auto side = [&](const double *x, const double *p, const double *q) {
    double w[3];
    return msh3d::GeoDot(n, msh3d::GeoCrossNorm(x, p, q, w));
  };
  auto corner = [&](const double *x) {
    return msh3d::GeoTriSegIntersectCheck(x, a) || msh3d::GeoTriSegIntersectCheck(x, b) ||
           msh3d::GeoTriSegIntersectCheck(x, c);
  };
  double na = msh3d::GeoDot(n, a), du = msh3d::GeoDot(n, u) - na, dv = msh3d::GeoDot(n, v) - na;
  if (std::fabs(du) < eps && std::fabs(dv) < eps) {
    for (const double *x : {u, v})
      if (side(x, a, b) > 0.0 && side(x, b, c) > 0.0 && side(x, c, a) > 0.0 && !corner(x))
        return 0;
    const double *edges[3][2] = {{a, b}, {b, c}, {c, a}};
    for (auto &e : edges) {
      double x[3];
      if (msh3d::GeoSegSegIntersect(u, v, e[0], e[1], x) && !corner(x))
        return 0;
    }
    return 1;
  }
  if (du * dv >= 0.0)
    return 1;
  double t = du / (du - dv);
  double x[3] = {u[0] + t * (v[0] - u[0]), u[1] + t * (v[1] - u[1]), u[2] + t * (v[2] - u[2])};
  if (side(x, a, b) >= -eps && side(x, b, c) >= -eps && side(x, c, a) >= -eps && !corner(x))
    return 0;
  return 1;
}

TEST_F(Msh3DPredicates, TriSegShortcutsMatchThePlainEvaluation)
{
  std::mt19937 rng(77);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> pick(0, 11);
  const double tols[] = {1.0 / 256.0, 1e-6, 1e-9, 1e-12, 1e-13, 1e-15, 0.0, 2.0};
  const double scales[] = {1e-4, 1e-2, 1.0, 1e3};
  int compared = 0, crossings = 0, coplanar_shared = 0;
  for (int trial = 0; trial < 40000; trial++) {
    msh3d_run_state().tol_inters = tols[trial % 8];
    msh3d_run_state().kelvo_version = (trial / 8) % 2;
    double scale = scales[(trial / 16) % 4], offset = 1e3 * unit(rng);
    // A triangle in a random plane (rotated, so coordinates round), and a segment whose ends
    // are triangle corners, points of the plane, points near it or points on the line of an
    // edge, where the side of the edge is left to rounding.
    double e1[3] = {unit(rng), unit(rng), unit(rng)}, e2[3] = {unit(rng), unit(rng), unit(rng)};
    double tri[3][3], seg[2][3], n[3];
    auto in_plane = [&](double s, double t, double h, double *p) {
      double nn[3];
      msh3d::GeoCrossProd(e1, e2, nn);
      for (int k = 0; k < 3; k++)
        p[k] = offset + scale * (s * e1[k] + t * e2[k] + h * nn[k]);
    };
    for (auto &p : tri)
      in_plane(unit(rng), unit(rng), 0.0, p);
    msh3d::GeoCrossNorm(tri[0], tri[1], tri[2], n);
    for (auto &p : seg) {
      int r = pick(rng);
      if (r < 5)
        for (int k = 0; k < 3; k++)
          p[k] = tri[r % 3][k];
      else if (r >= 10) {
        double t = 3 * unit(rng), h = r == 10 ? 0.0 : 1e-6 * scale * unit(rng);
        const double *from = tri[r % 3], *to = tri[(r + 1) % 3];
        for (int k = 0; k < 3; k++)
          p[k] = from[k] + t * (to[k] - from[k]) + h * n[k];
      } else
        in_plane(2 * unit(rng), 2 * unit(rng), r < 8 ? 0.0 : 1e-6 * unit(rng), p);
    }
    int want = plain_tri_seg(n, tri[0], tri[1], tri[2], seg[0], seg[1]);
    ASSERT_EQ(msh3d::GeoTriSegIntersect(0, n, tri[0], tri[1], tri[2], seg[0], seg[1]), want)
        << "trial " << trial;
    double na = msh3d::GeoDot(n, tri[0]);
    double du = msh3d::GeoPlaneDist(n, na, seg[0]), dv = msh3d::GeoPlaneDist(n, na, seg[1]);
    ASSERT_EQ(msh3d::GeoTriSegIntersectD(n, tri[0], tri[1], tri[2], seg[0], seg[1], du, dv,
                                         msh3d_run_state().tol_inters, msh3d::GeoNormZero()),
              want)
        << "trial " << trial;
    if (msh3d::GeoTriSegApart(du, dv, msh3d_run_state().tol_inters)) {
      ASSERT_EQ(want, 1) << "trial " << trial;
    }
    compared++;
    crossings += want == 0;
    bool shared = false;
    for (auto &s : seg)
      for (auto &t : tri)
        shared = shared || (s[0] == t[0] && s[1] == t[1] && s[2] == t[2]);
    coplanar_shared += shared && std::fabs(du) < msh3d_run_state().tol_inters &&
                       std::fabs(dv) < msh3d_run_state().tol_inters;
  }
  EXPECT_GT(crossings, 2000);
  EXPECT_GT(coplanar_shared, 2000);
  EXPECT_EQ(compared, 40000);
}

// ---- Segment against segment ----

struct SegSegCase {
  const char *what;
  Pt p1, q1, p2, q2;
  int expect;
};

TEST_F(Msh3DPredicates, SegSegTable)
{
  // clang-format off
  const SegSegCase cases[] = {
      {"crossing", {{0, 0, 0}}, {{4, 4, 0}}, {{0, 4, 0}}, {{4, 0, 0}}, 1},
      {"end on the other segment", {{2, 0, 0}}, {{2, -3, 0}}, {{0, 0, 0}}, {{4, 0, 0}}, 1},
      {"common end point", {{0, 0, 0}}, {{2, 3, 0}}, {{0, 0, 0}}, {{4, 0, 0}}, 1},
      {"lines cross beyond the ends", {{0, 0, 0}}, {{1, 1, 0}}, {{0, 4, 0}}, {{1, 3, 0}}, 0},
      {"parallel", {{0, 0, 0}}, {{4, 0, 0}}, {{0, 1, 0}}, {{4, 1, 0}}, 0},
      {"collinear overlapping", {{0, 0, 0}}, {{4, 0, 0}}, {{1, 0, 0}}, {{6, 0, 0}}, 0},
      {"crossing at a shallow angle",
       {{1, -0.125, 0}}, {{3, 0.125, 0}}, {{0, 0, 0}}, {{4, 0, 0}}, 1},
      {"nearly parallel (sin^2 < eps) yet crossing",
       {{1, -1.0 / 64, 0}}, {{3, 1.0 / 64, 0}}, {{0, 0, 0}}, {{4, 0, 0}}, 0},
      {"zero-length segment", {{1, 0, 0}}, {{1, 0, 0}}, {{0, 0, 0}}, {{4, 0, 0}}, 0},
      {"crossing in a tilted plane", {{0, 0, 0}}, {{4, 4, 4}}, {{4, 0, 0}}, {{0, 4, 4}}, 1},
  }; // clang-format on

  for (const auto &k : cases) {
    Oracle o;
    V x;
    int want = o.seg_seg(exact::vec(k.p1.x), exact::vec(k.q1.x), exact::vec(k.p2.x),
                         exact::vec(k.q2.x), &x);
    EXPECT_EQ(want, k.expect) << "oracle: " << k.what;
    double p[3] = {-99, -99, -99};
    ASSERT_EQ(msh3d::GeoSegSegIntersect(k.p1.x, k.q1.x, k.p2.x, k.q2.x, p), k.expect) << k.what;
    if (k.expect) {
      for (int i = 0; i < 3; i++)
        EXPECT_NEAR(p[i], exact::to_double(x[i]), 1e-12) << k.what;
    } else {
      EXPECT_EQ(p[0], -99) << k.what; // untouched
    }
  }
}

TEST_F(Msh3DPredicates, SegSegAgreesWithExactOracleOnRandomCases)
{
  std::mt19937 rng(77);
  std::uniform_int_distribution<int> coord(-5, 5);
  int compared = 0, crossings = 0;
  for (int trial = 0; trial < 4000; trial++) {
    double s[4][3];
    for (auto &p : s) {
      p[0] = coord(rng);
      p[1] = coord(rng);
      p[2] = 0;
    }
    Oracle o;
    V x;
    int want =
        o.seg_seg(exact::vec(s[0]), exact::vec(s[1]), exact::vec(s[2]), exact::vec(s[3]), &x);
    if (o.fragile)
      continue;
    double p[3];
    ASSERT_EQ(msh3d::GeoSegSegIntersect(s[0], s[1], s[2], s[3], p), want) << "trial " << trial;
    if (want) {
      for (int i = 0; i < 3; i++)
        ASSERT_NEAR(p[i], exact::to_double(x[i]), 1e-12);
    }
    compared++;
    crossings += want;
  }
  EXPECT_GT(compared, 2000);
  EXPECT_GT(crossings, 300);
}

// The segment test turns down some pairs before its roots and divisions, from the signs of
// unnormalised determinants. That must give what the plain evaluation gives, bit for bit: this
// is the plain evaluation, from the public parts, on pairs whose parameters come out near 0 (an
// end on or next to the other line, at every scale), where the signs are left to rounding.
int
plain_seg_seg(const double *p1, const double *q1, const double *p2, const double *q2, double *p)
{
  double d1[3] = {q1[0] - p1[0], q1[1] - p1[1], q1[2] - p1[2]};
  double d2[3] = {q2[0] - p2[0], q2[1] - p2[1], q2[2] - p2[2]};
  double len1 = msh3d::GeoNorm(d1), len2 = msh3d::GeoNorm(d2), c[3];
  msh3d::GeoCrossProd(d1, d2, c);
  double m = msh3d::GeoDot(c, c);
  if (m < msh3d_run_state().tol_inters || m == 0.0)
    return 0;
  double e[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]}, w[3];
  double s = msh3d::GeoDot(msh3d::GeoCrossProd(e, d1, w), c) / m;
  double r = msh3d::GeoDot(msh3d::GeoCrossProd(e, d2, w), c) / m;
  if (s < 0.0 || s > len2 || r < 0.0 || r > len1)
    return 0;
  for (int k = 0; k < 3; k++)
    p[k] = p1[k] + r * d1[k];
  return 1;
}

// The segment test's answer and crossing point for seg, checked against the plain evaluation
// bit for bit, the answer counted in *met (a crossing) or *missed (none, when given); false,
// with the failure reported, when they differ.
bool
tally_seg_seg(const double seg[4][3], const char *what, int trial, int *met, int *missed = nullptr)
{
  double want_p[3] = {-9, -9, -9}, got_p[3] = {-9, -9, -9};
  const int want = plain_seg_seg(seg[0], seg[1], seg[2], seg[3], want_p);
  const int got = msh3d::GeoSegSegIntersect(seg[0], seg[1], seg[2], seg[3], got_p);
  bool same = got == want;
  for (int k = 0; k < 3; k++)
    same = same && got_p[k] == want_p[k];
  if (!same) {
    ADD_FAILURE() << what << " trial " << trial << ": " << got << " against " << want;
    return false;
  }
  *met += want != 0;
  if (missed)
    *missed += want == 0;
  return true;
}

TEST_F(Msh3DPredicates, SegSegShortcutMatchesThePlainEvaluation)
{
  std::mt19937 rng(91);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  const double tols[] = {1e-6, 1e-9, 1e-12, 0.0};
  const double scales[] = {1e-9, 1e-3, 1.0, 1e6};
  int crossings = 0;
  for (int trial = 0; trial < 40000; trial++) {
    msh3d_run_state().tol_inters = tols[trial % 4];
    msh3d_run_state().kelvo_version = (trial / 4) % 2;
    double scale = scales[(trial / 8) % 4], offset = 1e3 * scale * unit(rng);
    double a[3], b[3], n[3] = {unit(rng), unit(rng), unit(rng)}, seg[4][3];
    for (int k = 0; k < 3; k++) {
      a[k] = offset + scale * unit(rng);
      b[k] = offset + scale * unit(rng);
    }
    // The first segment from a to b; the second from a point of its line (near an end, or
    // anywhere) nudged off it by a few units in the last place or not at all, in any direction,
    // and every fifth pair parallel to the first.
    double t = trial % 3 == 0   ? 1e-15 * unit(rng)
               : trial % 3 == 1 ? 1 + 1e-15 * unit(rng)
                                : 1.5 * unit(rng);
    double nudge = (trial / 32) % 3 == 0 ? 0.0 : std::ldexp(unit(rng), -50 + (trial / 96) % 8);
    for (int k = 0; k < 3; k++) {
      seg[0][k] = a[k];
      seg[1][k] = b[k];
      seg[2][k] = a[k] + t * (b[k] - a[k]) + nudge * scale * n[k];
      seg[3][k] = trial % 5 == 4 ? seg[2][k] + 0.5 * (b[k] - a[k]) : seg[2][k] + scale * unit(rng);
    }
    if (trial % 2)
      for (int k = 0; k < 3; k++)
        std::swap(seg[2][k], seg[3][k]);
    ASSERT_TRUE(tally_seg_seg(seg, "shortcut", trial, &crossings));
  }
  EXPECT_GT(crossings, 4000);

  // Pairs whose crossing lies just beyond an end of either segment or just short of it, by a
  // relative amount from a unit in the last place to 1e-10, at scales from 1e-9 to 1e12 and at
  // every angle, down to nearly parallel: where the test of s > len2 and r > len1 from the
  // unnormalised determinants needs its margin.
  const double beyond[] = {0x1p-53, 0x1p-51, 0x1p-49, 1e-14, 1e-13, 1e-12, 1e-10};
  const double wide_scales[] = {1e-9, 1e-6, 1e-3, 1.0, 1e3, 1e6, 1e9, 1e12};
  // The setting of a trial, with the first n tolerances: each of the tolerance, the version, the
  // scale, the offset and the relative amount cycles with a period of its own.
  struct Setting {
    double scale, offset, delta;
  };
  auto setting = [&](int trial, int n) {
    msh3d_run_state().tol_inters = tols[trial % n];
    msh3d_run_state().kelvo_version = (trial / n) % 2;
    Setting st;
    st.scale = wide_scales[(trial / (2 * n)) % 8];
    st.offset = (trial / (16 * n)) % 2 ? 0.0 : 1e3 * st.scale * unit(rng);
    st.delta =
        beyond[(trial / (32 * n)) % 7] * (1.0 + 0.5 * unit(rng)) * (unit(rng) < 0 ? -1.0 : 1.0);
    return st;
  };
  int near_end = 0, past_end = 0;
  for (int trial = 0; trial < 48000; trial++) {
    const auto [scale, offset, delta] = setting(trial, 4);
    // The far end of the second segment at a small angle to the first in every third pair.
    const double lean = trial % 3 == 2 ? std::ldexp(1.0, -4 - 8 * ((trial / 896) % 3)) : 1.0;
    double a[3], b[3], c[3], x[3], seg[4][3];
    for (int k = 0; k < 3; k++) {
      a[k] = offset + scale * unit(rng);
      b[k] = offset + scale * unit(rng);
    }
    // The crossing x on the first line: beyond its end b by delta (r near len1), or inside it
    // with the second segment ending short of x by delta (s near len2).
    const bool first = trial % 2 == 0;
    const double t = first ? 1.0 + delta : 0.5 + 0.3 * unit(rng);
    for (int k = 0; k < 3; k++) {
      x[k] = a[k] + t * (b[k] - a[k]);
      c[k] = x[k] + scale * ((b[k] - a[k]) / scale * (1.0 - lean) + lean * unit(rng));
    }
    for (int k = 0; k < 3; k++) {
      seg[0][k] = a[k];
      seg[1][k] = b[k];
      seg[2][k] = c[k];
      seg[3][k] = first ? x[k] + (0.5 + 0.4 * unit(rng)) * (x[k] - c[k])
                        : c[k] + (1.0 - delta) * (x[k] - c[k]);
    }
    // Either end first, on either segment: the same four ends seen from both sides.
    if ((trial / 2) % 2)
      for (int k = 0; k < 3; k++)
        std::swap(seg[0][k], seg[1][k]);
    if ((trial / 16) % 2)
      for (int k = 0; k < 3; k++)
        std::swap(seg[2][k], seg[3][k]);
    ASSERT_TRUE(tally_seg_seg(seg, "end", trial, &near_end, &past_end));
  }
  EXPECT_GT(near_end, 10000);
  EXPECT_GT(past_end, 10000);

  // Pairs at the parallel threshold, crossing inside both segments: the squared sine of their
  // angle within a relative 1e-10 of tol_inters, down to a unit in the last place, either side.
  int parallel = 0, crossing = 0;
  for (int trial = 0; trial < 24000; trial++) {
    const auto [scale, offset, delta] = setting(trial, 3);
    double a[3], b[3], d[3], n[3], seg[4][3];
    for (int k = 0; k < 3; k++) {
      a[k] = offset + scale * unit(rng);
      b[k] = offset + scale * unit(rng);
      n[k] = unit(rng);
    }
    for (int k = 0; k < 3; k++)
      d[k] = b[k] - a[k];
    const double len = std::sqrt(msh3d::GeoDot(d, d)), along = msh3d::GeoDot(n, d) / len;
    for (int k = 0; k < 3; k++)
      n[k] -= along * d[k] / len;
    const double nlen = std::sqrt(msh3d::GeoDot(n, n));
    const double sine = std::sqrt(msh3d_run_state().tol_inters * (1.0 + delta));
    const double cosine = std::sqrt(1.0 - sine * sine), t = 0.2 + 0.6 * (0.5 + 0.5 * unit(rng));
    const double before = scale * (0.6 + 0.4 * unit(rng)), after = scale * (0.6 + 0.4 * unit(rng));
    for (int k = 0; k < 3; k++) {
      const double dir = cosine * d[k] / len + sine * n[k] / nlen, x = a[k] + t * d[k];
      seg[0][k] = a[k];
      seg[1][k] = b[k];
      seg[2][k] = x - before * dir;
      seg[3][k] = x + after * dir;
    }
    ASSERT_TRUE(tally_seg_seg(seg, "parallel", trial, &crossing, &parallel));
  }
  EXPECT_GT(crossing, 5000);
  EXPECT_GT(parallel, 5000);
}

// ---- Triangle against triangle ----

struct TriTriCase {
  const char *what;
  Pt a, b, c, u, v, w;
  int q[3];
  int expect;
};

void
unit_normal(const double a[3], const double b[3], const double c[3], double n[3])
{
  msh3d::GeoCrossNorm(a, b, c, n);
}

TEST_F(Msh3DPredicates, TriTriTableAndSkipFlags)
{
  // clang-format off
  const TriTriCase cases[] = {
      {"share one vertex, otherwise apart",
       {{0, 0, 0}}, {{4, 0, 0}}, {{0, 4, 0}},
       {{0, 0, 0}}, {{-1, -3, 2}}, {{-3, -1, 3}}, {0, 0, 0}, 1},
      {"coplanar, share an edge, opposite sides",
       {{0, 0, 0}}, {{4, 0, 0}}, {{0, 4, 0}},
       {{4, 0, 0}}, {{0, 0, 0}}, {{0, -4, 0}}, {0, 0, 0}, 1},
      {"share an edge, folded",
       {{0, 0, 0}}, {{4, 0, 0}}, {{0, 4, 0}},
       {{4, 0, 0}}, {{0, 0, 0}}, {{1, -2, 3}}, {0, 0, 0}, 1},
      {"one pokes through the other",
       {{0, 0, 0}}, {{8, 0, 0}}, {{0, 8, 0}},
       {{2, 2, 2}}, {{1, 1, -2}}, {{3, 1, -2}}, {0, 0, 0}, 0},
      {"poking edges skipped",
       {{0, 0, 0}}, {{8, 0, 0}}, {{0, 8, 0}},
       {{2, 2, 2}}, {{1, 1, -2}}, {{3, 1, -2}}, {1, 0, 1}, 1},
      {"one poking edge skipped",
       {{0, 0, 0}}, {{8, 0, 0}}, {{0, 8, 0}},
       {{2, 2, 2}}, {{1, 1, -2}}, {{3, 1, -2}}, {1, 0, 0}, 0},
      {"interlocked: each cuts the other's edge",
       {{0, 0, 0}}, {{4, 0, 0}}, {{0, 4, 0}},
       {{1, 1, -1}}, {{1, 1, 3}}, {{-3, -3, 1}}, {0, 0, 0}, 0},
      {"parallel planes",
       {{0, 0, 0}}, {{4, 0, 0}}, {{0, 4, 0}},
       {{0, 0, 1}}, {{4, 0, 1}}, {{0, 4, 1}}, {0, 0, 0}, 1},
      {"coplanar overlapping",
       {{0, 0, 0}}, {{4, 0, 0}}, {{0, 4, 0}},
       {{1, 1, 0}}, {{5, 1, 0}}, {{1, 5, 0}}, {0, 0, 0}, 0},
  };
  // clang-format on

  const int none[3] = {0, 0, 0};
  for (const auto &k : cases) {
    double abc_n[3], uvw_n[3];
    unit_normal(k.a.x, k.b.x, k.c.x, abc_n);
    unit_normal(k.u.x, k.v.x, k.w.x, uvw_n);
    // The oracle: the six exact segment tests, skipping the flagged edges.
    Oracle o;
    // Exact normals: a unit axis vector where the triangle lies on an axis plane; otherwise
    // the unnormalised cross product, whose scale no decision of this table depends on (the
    // segments are either exactly in the plane or clearly off it).
    auto exact_normal = [](const Pt &a, const Pt &b, const Pt &c) {
      V n = exact::cross(exact::vec(b.x) - exact::vec(a.x), exact::vec(c.x) - exact::vec(a.x));
      int nonzero = 0;
      for (int i = 0; i < 3; i++)
        nonzero += exact::sign(n[i]) != 0;
      if (nonzero == 1) {
        for (int i = 0; i < 3; i++)
          n[i] = exact::make(exact::sign(n[i]));
      }
      return n;
    };
    V na = exact_normal(k.a, k.b, k.c), nu = exact_normal(k.u, k.v, k.w);
    const Pt *uvw[3][2] = {{&k.u, &k.v}, {&k.v, &k.w}, {&k.w, &k.u}};
    const Pt *abc[3][2] = {{&k.a, &k.b}, {&k.b, &k.c}, {&k.c, &k.a}};
    int want = 1;
    for (int e = 0; e < 3; e++) {
      if (!k.q[e] && !o.tri_seg(na, exact::vec(k.a.x), exact::vec(k.b.x), exact::vec(k.c.x),
                                exact::vec(uvw[e][0]->x), exact::vec(uvw[e][1]->x)))
        want = 0;
      if (!o.tri_seg(nu, exact::vec(k.u.x), exact::vec(k.v.x), exact::vec(k.w.x),
                     exact::vec(abc[e][0]->x), exact::vec(abc[e][1]->x)))
        want = 0;
    }
    EXPECT_EQ(want, k.expect) << "oracle: " << k.what;
    EXPECT_EQ(msh3d::GeoTriIntersect(1, abc_n, k.a.x, k.b.x, k.c.x, none, uvw_n, k.u.x, k.v.x,
                                     k.w.x, k.q),
              k.expect)
        << k.what;
    EXPECT_EQ(Msh3DTmp7(1, abc_n, k.a.x, k.b.x, k.c.x, none, uvw_n, k.u.x, k.v.x, k.w.x, k.q),
              k.expect)
        << k.what;
    // The skip flags of abc work the same way from the other side.
    EXPECT_EQ(Msh3DTmp7(1, uvw_n, k.u.x, k.v.x, k.w.x, k.q, abc_n, k.a.x, k.b.x, k.c.x, none),
              k.expect)
        << k.what;
  }
}

// ---- Small vector functions ----

TEST_F(Msh3DPredicates, GeoNormZeroLimitFollowsTheVersion)
{
  struct {
    int version;
    double len;
    bool scaled;
  } cases[] = {
      {1, 5e-13, false}, {1, 2e-12, true},  {1, 3.0, true},
      {0, 5e-8, false},  {0, 2e-12, false}, {0, 2e-7, true},
  };
  for (const auto &k : cases) {
    msh3d_run_state().kelvo_version = k.version;
    EXPECT_EQ(msh3d::GeoNormZero(), k.version ? 1e-12 : 1e-7);
    double v[3] = {0.6 * k.len, 0.0, 0.8 * k.len};
    double len = msh3d::GeoNorm(v);
    EXPECT_NEAR(len, k.len, k.len * 1e-15);
    if (k.scaled) {
      EXPECT_NEAR(v[0], 0.6, 1e-15);
      EXPECT_NEAR(v[2], 0.8, 1e-15);
    } else {
      EXPECT_EQ(v[0], 0.6 * k.len);
      EXPECT_EQ(v[2], 0.8 * k.len);
    }
  }
  double zero[3] = {0, 0, 0};
  EXPECT_EQ(msh3d::GeoNorm(zero), 0.0);
  EXPECT_EQ(zero[0], 0.0);
}

TEST_F(Msh3DPredicates, CrossProductsAndCoincidence)
{
  const double a[3] = {1, 2, 3}, b[3] = {4, 6, 3}, c[3] = {1, 2, 7};
  double n[3], m[3], k[3];
  EXPECT_EQ(msh3d::GeoCross(a, b, c, n), n);
  EXPECT_EQ(n[0], 16.0); // (3, 4, 0) × (0, 0, 4)
  EXPECT_EQ(n[1], -12.0);
  EXPECT_EQ(n[2], 0.0);
  msh3d::TripleCrossProd(a, b, c, m);
  const double r[3] = {3, 4, 0}, s[3] = {0, 0, 4};
  msh3d::CrossProd(r, s, k);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(m[i], n[i]);
    EXPECT_EQ(k[i], n[i]);
  }
  EXPECT_EQ(msh3d::GeoCrossNorm(a, b, c, n), n);
  EXPECT_DOUBLE_EQ(n[0], 0.8);
  EXPECT_DOUBLE_EQ(n[1], -0.6);
  EXPECT_DOUBLE_EQ(msh3d::GeoDot(a, b), 4 + 12 + 9);

  // Coincidence is strict: a difference of exactly tol_inters does not count.
  const double p[3] = {1, 1, 1};
  const double q1[3] = {1 + kEps / 2, 1 - kEps / 2, 1};
  const double q2[3] = {1 + kEps, 1, 1};
  const double q3[3] = {1, 1, 1 - kEps};
  EXPECT_EQ(msh3d::GeoTriSegIntersectCheck(p, p), 1);
  EXPECT_EQ(msh3d::GeoTriSegIntersectCheck(p, q1), 1);
  EXPECT_EQ(msh3d::GeoTriSegIntersectCheck(p, q2), 0);
  EXPECT_EQ(msh3d::GeoTriSegIntersectCheck(p, q3), 0);
}

// ---- Point predicates on the node table ----

// Points on a grid of 2^-24 near a common plane: the products of the plain evaluation round,
// so its sign is a guess for the nearly flat ones, while the integer oracle is exact. The exact
// zeros (d = b + c - a, on the grid) must come out as 0.
TEST_F(Msh3DPredicates, OrientSignAgreesWithExactIntegersNearAPlane)
{
  using i128 = __int128;
  constexpr double kUnit = 1.0 / 16777216.0; // 2^-24
  std::mt19937_64 rng(91);
  std::uniform_int_distribution<long long> coord(-(1LL << 24), 1LL << 24), nudge(-2, 2);
  int zeros = 0, flat = 0;
  for (int trial = 0; trial < 4000; trial++) {
    long long a[3], b[3], c[3], d[3];
    for (int k = 0; k < 3; k++) {
      a[k] = coord(rng);
      b[k] = coord(rng);
      c[k] = coord(rng);
    }
    const int kind = trial % 3;
    for (int k = 0; k < 3; k++) {
      if (kind == 0)
        d[k] = b[k] + c[k] - a[k]; // exactly on the plane
      else if (kind == 1)
        d[k] = (a[k] + b[k] + c[k]) / 3 + nudge(rng); // within a few grid steps of it
      else
        d[k] = coord(rng);
    }
    i128 u[3], v[3], w[3];
    for (int k = 0; k < 3; k++) {
      u[k] = b[k] - a[k];
      v[k] = c[k] - a[k];
      w[k] = d[k] - a[k];
    }
    const i128 det = (u[1] * v[2] - u[2] * v[1]) * w[0] + (u[2] * v[0] - u[0] * v[2]) * w[1] +
                     (u[0] * v[1] - u[1] * v[0]) * w[2];
    const int expected = det > 0 ? 1 : det < 0 ? -1 : 0;
    double A[3], B[3], C[3], D[3];
    for (int k = 0; k < 3; k++) {
      A[k] = static_cast<double>(a[k]) * kUnit;
      B[k] = static_cast<double>(b[k]) * kUnit;
      C[k] = static_cast<double>(c[k]) * kUnit;
      D[k] = static_cast<double>(d[k]) * kUnit;
    }
    ASSERT_EQ(msh3d::GeoOrientSign(A, B, C, D), expected) << "trial " << trial;
    ASSERT_EQ(msh3d::GeoOrientSign(B, A, C, D), -expected) << "trial " << trial;
    ASSERT_EQ(msh3d::GeoOrientSign(D, A, B, C), -expected) << "trial " << trial;
    zeros += expected == 0;
    flat += kind == 1 && expected != 0;
  }
  EXPECT_GT(zeros, 1000);
  EXPECT_GT(flat, 1000);
}

// GeoOrientSign settles the flat cases whose differences are exact with a short sum over the
// 3 × 3 determinant, behind a tighter filter; everything else goes to the plain exact sum of the
// 4 × 4 determinant. Both must give that sum's sign for every input: here on points that are
// exactly coplanar (on a grid, on a face of a box), on a plane whose coefficients no double
// holds, one unit in the last place off those, with repeated points and signed zeros, at scales
// from 2^-240 to 2^270 (the short sum is taken within 2^±250 only), in every order.
TEST_F(Msh3DPredicates, OrientSignMatchesTheExactSum)
{
  std::mt19937_64 rng(23);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> small(-6, 6), coin(0, 1);
  const double scales[] = {1.0, 0x1p-30, 0x1p30, 1e-60, 1e60, 0x1p-240, 0x1p240, 0x1p270};
  int zeros = 0, flat = 0;
  auto check = [&](const double(&q)[4][3], const char *what, int trial) {
    static constexpr int kOrder[6][4] = {{0, 1, 2, 3}, {1, 0, 2, 3}, {2, 3, 0, 1},
                                         {3, 1, 2, 0}, {0, 2, 3, 1}, {1, 3, 0, 2}};
    for (const auto &o : kOrder) {
      const double *p[4] = {q[o[0]], q[o[1]], q[o[2]], q[o[3]]};
      ASSERT_EQ(msh3d::GeoOrientSign(p[0], p[1], p[2], p[3]), msh3d::orient_exact(p))
          << what << ", trial " << trial << ", order " << o[0] << o[1] << o[2] << o[3];
    }
  };
  for (int trial = 0; trial < 30000; trial++) {
    const double scale = scales[trial % 8];
    const int kind = (trial / 8) % 6;
    double q[4][3];
    if (kind == 0 || kind == 1) {
      // Points o + i s + j t of a grid of step h with small integer s, t: exactly coplanar,
      // near the origin or far from it; kind 1 puts a whole grid plane on an axis plane.
      const double h = std::ldexp(scale, -20 - 12 * coin(rng));
      double o[3], s[3], t[3];
      for (int k = 0; k < 3; k++) {
        o[k] = h * std::round(std::ldexp(unit(rng), 4 + 20 * coin(rng)));
        s[k] = small(rng);
        t[k] = small(rng);
      }
      if (kind == 1)
        s[trial % 3] = t[trial % 3] = 0.0;
      for (auto &x : q) {
        const int i = small(rng), j = small(rng);
        for (int k = 0; k < 3; k++)
          x[k] = o[k] + h * (i * s[k] + j * t[k]);
      }
    } else if (kind == 2 || kind == 3) {
      // z = 0.1 x + y / 3 + 0.7 rounded, so the points are off the plane by rounding only; in
      // kind 3 all coordinates lie in [1, 2) times the scale, where every difference is exact.
      for (auto &x : q) {
        for (int k = 0; k < 2; k++)
          x[k] = kind == 3 ? scale * (1.5 + 0.25 * unit(rng)) : scale * unit(rng);
        x[2] = 0.1 * x[0] + x[1] / 3.0 + 0.7 * scale;
        if (kind == 3)
          x[2] = scale * 1.5 + 0.01 * (x[2] - scale * 1.5);
      }
    } else if (kind == 4) {
      // Repeated and collinear points among general ones.
      for (auto &x : q)
        for (int k = 0; k < 3; k++)
          x[k] = scale * unit(rng);
      const int i = trial % 4, j = (trial / 4) % 4;
      for (int k = 0; k < 3; k++)
        q[i][k] = trial % 3 ? q[j][k] : 2.0 * q[j][k] - q[(j + 1) % 4][k];
    } else {
      for (auto &x : q)
        for (int k = 0; k < 3; k++)
          x[k] = scale * unit(rng);
    }
    // One unit in the last place up or down on one coordinate of every other case.
    if (trial % 16 >= 8) {
      double &x = q[trial % 4][(trial / 4) % 3];
      x = std::nextafter(x, coin(rng) ? std::numeric_limits<double>::infinity()
                                      : -std::numeric_limits<double>::infinity());
    }
    // Signed zeros: an axis plane through the origin, with either zero.
    if (trial % 7 == 0)
      for (auto &x : q)
        x[trial % 3] = coin(rng) ? 0.0 : -0.0;
    const double *p[4] = {q[0], q[1], q[2], q[3]};
    const int sign = msh3d::orient_exact(p);
    zeros += sign == 0;
    flat += sign != 0 && (kind == 2 || kind == 3 || trial % 16 >= 8);
    check(q, "random", trial);
    if (HasFatalFailure())
      return;
  }
  EXPECT_GT(zeros, 10000);
  EXPECT_GT(flat, 12000);

  // Out of the range of the short sum, and not finite: the plain sum decides, as it always has.
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  const double edge[] = {0x1p250, 0x1p-250, 0x1.8p250, 0x1p-251, 0x1p251, 0x1.fffffffffffffp-251};
  for (double e : edge) {
    const double q[4][3] = {{e, 0, 0}, {0, e, -0.0}, {0, 0, e}, {e, e, -e}};
    check(q, "edge of the range", 0);
    const double r[4][3] = {{e, e, e}, {e, 2 * e, e}, {2 * e, e, e}, {e, e, 3 * e}};
    check(r, "edge of the range, flat", 0);
  }
  for (double bad : {inf, -inf, nan}) {
    for (int k = 0; k < 12; k++) {
      double q[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
      q[k / 3][k % 3] = bad;
      check(q, "not finite", k);
    }
  }
}

TEST_F(Msh3DPredicates, PtInsideElementAgreesWithExactBarycentrics)
{
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> coord(-3, 3);
  std::vector<Msh3DBdryNodeRec> nodes(5);
  msh3d_run_state().node_list = nodes.data();
  int inside = 0, boundary = 0, outside = 0;
  for (int trial = 0; trial < 3000; trial++) {
    for (int i = 0; i < 4; i++)
      for (int k = 0; k < 3; k++)
        nodes[i].coord[k] = coord(rng);
    V A = exact::vec(nodes[0].coord), B = exact::vec(nodes[1].coord),
      C = exact::vec(nodes[2].coord), N = exact::vec(nodes[3].coord);
    Q vol = exact::det(B - A, C - A, N - A);
    if (exact::sign(vol) <= 0)
      continue; // the apex must lie in front of the face
    Msh3DBdryFaceRec face{};
    face.verts[0] = 0;
    face.verts[1] = 1;
    face.verts[2] = 2;
    msh3d::GeoCross(nodes[0].coord, nodes[1].coord, nodes[2].coord, face.r_x_s);
    for (int j = 0; j < 8; j++) {
      double p[3] = {double(coord(rng)), double(coord(rng)), double(coord(rng))};
      V P = exact::vec(p);
      // Barycentric signs of p in the tetrahedron ABCN.
      int s[4] = {exact::sign(exact::det(B - A, C - A, P - A)),
                  exact::sign(exact::det(B - A, P - A, N - A)),
                  exact::sign(exact::det(P - A, C - A, N - A)),
                  exact::sign(exact::det(B - P, C - P, N - P))};
      bool in = s[0] >= 0 && s[1] >= 0 && s[2] >= 0 && s[3] >= 0;
      bool on = in && (s[0] == 0 || s[1] == 0 || s[2] == 0 || s[3] == 0);
      ASSERT_EQ(msh3d::PtInsideElement(&face, 3, p), in ? 1 : 0) << "trial " << trial;
      inside += in && !on;
      boundary += on;
      outside += !in;
    }
  }
  msh3d_run_state().node_list = nullptr;
  EXPECT_GT(inside, 20);
  EXPECT_GT(boundary, 100);
  EXPECT_GT(outside, 1000);
}

TEST_F(Msh3DPredicates, PlaneDistanceAndHalfPlanes)
{
  Msh3DBdryNodeRec nodes[1] = {};
  nodes[0].coord[0] = 1;
  nodes[0].coord[1] = 2;
  nodes[0].coord[2] = 3;
  msh3d_run_state().node_list = nodes;
  const double n[3] = {0, 0, 2};
  const double above[3] = {9, 9, 4}, on[3] = {-5, 7, 3}, below[3] = {0, 0, 2.5};
  EXPECT_EQ(msh3d::PtDistPlane(0, n, above), 2.0); // scaled by |n|
  EXPECT_EQ(msh3d::PtDistPlane(0, n, below), -1.0);
  EXPECT_EQ(msh3d::PtAboveHalfPlane(0, n, above), 1);
  EXPECT_EQ(msh3d::PtBelowHalfPlane(0, n, above), 0);
  EXPECT_EQ(msh3d::PtAboveHalfPlane(0, n, on), 0);
  EXPECT_EQ(msh3d::PtBelowHalfPlane(0, n, on), 0);
  EXPECT_EQ(msh3d::PtBelowHalfPlane(0, n, below), 1);
  msh3d_run_state().node_list = nullptr;
}

TEST_F(Msh3DPredicates, CheckHasElementReadsOnlyTheCountedMates)
{
  Msh3DBdryNodeRec nodes[2] = {};
  nodes[0].mates[0] = 2;
  nodes[0].mates[1] = 5;
  nodes[0].mates[2] = 7;
  nodes[0].mates[3] = 9; // beyond the count
  msh3d_run_state().node_list = nodes;
  EXPECT_EQ(msh3d::CheckHasElement(0, 5), 1);
  EXPECT_EQ(msh3d::CheckHasElement(0, 7), 1);
  EXPECT_EQ(msh3d::CheckHasElement(0, 9), 0);
  EXPECT_EQ(msh3d::CheckHasElement(1, 0), 0); // no mates
  msh3d_run_state().node_list = nullptr;
}

} // namespace
