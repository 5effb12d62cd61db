// Intersection and orientation predicates of the tetrahedral mesher, with the run's tolerance
// and version.
#include "Msh3D/kelvo_intersect.h"
#include "Msh3D/kelvo_intersect_int.h"

#include <cmath>
#include <initializer_list>

namespace msh3d {

namespace {

// The length below which GeoNorm leaves a vector as it is, by the run's kelvo_version.
double
norm_zero()
{
  return msh3d_run_state().kelvo_version ? 1e-12 : 1e-7;
}

// Scalar triple product (x × y) · z.
double
det3(const double x[3], const double y[3], const double z[3])
{
  return (x[1] * y[2] - x[2] * y[1]) * z[0] + (x[2] * y[0] - x[0] * y[2]) * z[1] +
         (x[0] * y[1] - x[1] * y[0]) * z[2];
}

// GeoTriSegIntersectCheck with the tolerance passed in. Every comparison is made and the
// answers are combined without branches: the outcome is one the branches would guess wrong
// about as often as right, and the comparisons are cheaper than the mispredictions.
inline bool
within(const double p[3], const double q[3], double eps)
{
  // −eps < d < eps is |d| < eps, for any eps and d (both are false for a NaN).
  return (std::fabs(p[0] - q[0]) < eps) & (std::fabs(p[1] - q[1]) < eps) &
         (std::fabs(p[2] - q[2]) < eps);
}

// A corner of the triangle within tol_inters (eps): such contacts let a new face share a
// vertex with an existing face.
inline bool
is_corner(const double x[3], const double a[3], const double b[3], const double c[3], double eps)
{
  return within(x, a, eps) | within(x, b, eps) | within(x, c, eps);
}

// n · ((a − x) × (b − x)) with the cross product passed through GeoNorm.
double
edge_side(const double n[3], const double x[3], const double a[3], const double b[3])
{
  double w[3];
  return GeoDot(n, GeoCrossNorm(x, a, b, w));
}

// edge_side(n, x, a, b) >= -eps, settled where it can be from the unnormalised cross product w
// and d = n · w alone, which saves the square root and the divisions: when |w| is well above the
// GeoNorm threshold, edge_side is d / |w| up to a rounding of a few units in the last place
// (|n| ≤ 1), so d ≥ 0 passes and d² > eps² |w|² (1 + 1e-6) fails for any eps above 1e-8. Every
// other case takes edge_side itself, so the outcome is the one edge_side gives. zero is the
// GeoNorm threshold of the run's kelvo_version, passed in by the caller.
bool
edge_side_at_least(const double n[3],
                   const double x[3],
                   const double a[3],
                   const double b[3],
                   double eps,
                   double zero)
{
  double w[3];
  GeoCross(x, a, b, w);
  double ww = GeoDot(w, w);
  if (ww > 4.0 * zero * zero && eps > 1e-8) {
    double d = GeoDot(n, w);
    if (d >= 0.0)
      return true;
    if (d * d > eps * eps * ww * (1.0 + 1e-6))
      return false;
  }
  return edge_side(n, x, a, b) >= -eps;
}

inline bool
same_point(const double p[3], const double q[3])
{
  return (p[0] == q[0]) & (p[1] == q[1]) & (p[2] == q[2]);
}

// True when the segments p1–q1 and p2–q2 share an end point P (equal coordinates) and the
// rounding of GeoSegSegIntersect is provably too small to matter: then the segment test either
// reports no crossing or a point within tol_inters of P in every coordinate, which is a corner
// of the triangle the second segment bounds, so the pair never counts as a crossing and need
// not be computed. With P = p1 = p2 the parameters are exactly 0 and the point is P itself. In
// the three other sharings the computed parameter lies within 40u(|q1 − p1| + |q2 − p2|)/√m
// of its exact value (u the unit round-off, m ≥ tol_inters the squared sine the test accepts),
// and the point adds 3u·max|coordinate|; the bound below takes 64u and 4u. A direction shorter
// than the GeoNorm threshold is left unnormalised, which makes m smaller than 1e-14 and the
// pair parallel, as long as tol_inters exceeds 1e-13. Non-finite input fails the bound.
// The rounding bound of shared_end_no_crossing for segments whose lengths in the 1-norm add up
// to l and whose largest coordinate is r: it grows with both.
bool
shared_end_bound_holds(double l, double r, double eps)
{
  const double u = 0x1p-53;
  double bound = 64.0 * u * l / std::sqrt(eps) + 4.0 * u * r;
  return bound < 0.5 * eps;
}

bool
shared_end_no_crossing(
    const double p1[3], const double q1[3], const double p2[3], const double q2[3], double eps)
{
  bool pp = same_point(p1, p2);
  if (!pp && !same_point(p1, q2) && !same_point(q1, p2) && !same_point(q1, q2))
    return false;
  if (!(eps > 1e-13))
    return false;
  if (pp)
    return true;
  double l1 = 0.0, l2 = 0.0, r = 0.0;
  for (int k = 0; k < 3; k++) {
    l1 += std::fabs(q1[k] - p1[k]);
    l2 += std::fabs(q2[k] - p2[k]);
    for (const double *p : {p1, q1, p2, q2})
      r = std::fabs(p[k]) > r ? std::fabs(p[k]) : r;
  }
  return shared_end_bound_holds(l1 + l2, r, eps);
}

// edge_side(n, x, a, b) > 0, settled where it can be from the unnormalised cross product w and
// d = n · w alone, which saves the square root and the divisions. edge_side divides w by its
// length and takes the dot product again; the two dot products differ from n · w by at most
// 3u Σ|n_k w_k| each (u the unit round-off) and the divisions add u of it, so where |d| exceeds
// 16u Σ|n_k w_k|, edge_side has the sign of d; a tiny absolute term covers products that fall
// below the normal range. When w is left unnormalised, edge_side is d itself. Every other case,
// and anything not finite, takes edge_side.
bool
edge_side_positive(const double n[3], const double x[3], const double a[3], const double b[3])
{
  double w[3];
  GeoCross(x, a, b, w);
  double d = GeoDot(n, w);
  double size = std::fabs(n[0] * w[0]) + std::fabs(n[1] * w[1]) + std::fabs(n[2] * w[2]);
  double margin = 16.0 * 0x1p-53 * size + 0x1p-900;
  if (d > margin)
    return true;
  if (d < -margin)
    return false;
  return edge_side(n, x, a, b) > 0.0;
}

// Whether p is a corner of the triangle abc, coordinate for coordinate.
inline bool
at_corner(const double p[3], const double a[3], const double b[3], const double c[3])
{
  return same_point(p, a) | same_point(p, b) | same_point(p, c);
}

// The outcome of the coplanar case of GeoTriSegIntersectD for a segment whose two ends are
// corners of the triangle (an edge of it, or a corner alone), known without its tests: neither
// end is inside, and every edge of the triangle shares an end with the segment or the segment
// has no length, which the segment test counts as parallel. An edge sharing an end passes by
// shared_end_no_crossing as long as its rounding bound holds; that bound grows with the lengths
// and the coordinates. With r the largest coordinate of the corners, each length it sums is at
// most 6r once rounded (a little over), so where the bound holds for 13r and r, computed the
// same way, it holds for every edge.
bool
corner_segment_apart(const double a[3], const double b[3], const double c[3], double eps)
{
  if (!(eps > 1e-13))
    return false;
  double r = 0.0;
  for (int k = 0; k < 3; k++)
    for (const double *p : {a, b, c})
      r = std::fabs(p[k]) > r ? std::fabs(p[k]) : r;
  return shared_end_bound_holds(13.0 * r, r, eps);
}

// GeoNorm with its threshold passed in.
double
norm_with(double v[3], double zero)
{
  double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len > -zero && len < zero)
    return len;
  v[0] /= len;
  v[1] /= len;
  v[2] /= len;
  return len;
}

} // namespace

double
GeoNormZero(void)
{
  return norm_zero();
}

double
GeoNorm(double v[3])
{
  return norm_with(v, norm_zero());
}

double *
GeoCross(const double a[3], const double b[3], const double c[3], double n[3])
{
  double r[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  double s[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  return GeoCrossProd(r, s, n);
}

double *
TripleCrossProd(const double a[3], const double b[3], const double c[3], double n[3])
{
  return GeoCross(a, b, c, n);
}

double *
GeoCrossNorm(const double a[3], const double b[3], const double c[3], double n[3])
{
  GeoCross(a, b, c, n);
  GeoNorm(n);
  return n;
}

double *
GeoCrossProd(const double a[3], const double b[3], double out[3])
{
  double x = a[1] * b[2] - a[2] * b[1];
  double y = a[2] * b[0] - a[0] * b[2];
  double z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
  return out;
}

double *
CrossProd(const double a[3], const double b[3], double out[3])
{
  return GeoCrossProd(a, b, out);
}

int
GeoTriSegIntersectCheck(const double p[3], const double q[3])
{
  return within(p, q, msh3d_run_state().tol_inters) ? 1 : 0;
}

namespace {

// GeoSegSegIntersect with the run's tol_inters and GeoNorm threshold passed in.
//
// Both carriers are written p + t·d with unit d; the crossing parameters follow from the triple
// products with c = d1 × d2. The parallel test compares |c|² (a squared sine) with the length
// tolerance tol_inters, as the mesher always has.
int
seg_seg(const double p1[3],
        const double q1[3],
        const double p2[3],
        const double q2[3],
        double p[3],
        double tol_inters,
        double zero)
{
  double d1[3] = {q1[0] - p1[0], q1[1] - p1[1], q1[2] - p1[2]};
  double d2[3] = {q2[0] - p2[0], q2[1] - p2[1], q2[2] - p2[2]};
  double e[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  // A crossing needs both parameters at least 0. Their signs are those of det3(e, d1, c) and
  // det3(e, d2, c), which are the same determinants of the unnormalised directions over
  // positive lengths. Against the exact values, the normalised determinant below is off by at
  // most 25u|e| and the unnormalised one by 11u|e||d1|²|d2| (|e||d1||d2|² for the second), u
  // the unit round-off, with every length left as it is over GeoNorm's threshold. So where an
  // unnormalised one is negative by more than 64u times those lengths (taken in the 1-norm,
  // which is not below them), the parameter below comes out negative, and there is no crossing
  // to find: decided without the roots and divisions. A tiny absolute term covers products
  // below the normal range. Directions whose unnormalised cross product is exactly zero leave
  // at most 15u in the normalised one, so that its square stays below any tolerance above
  // 1e-28: parallel, as the test below would find.
  //
  // A crossing also needs s ≤ len2 and r ≤ len1. With D1, D2 the unnormalised directions,
  // W = D1 × D2 and T = det3(e, D1 / |D1|, c) in exact arithmetic, det3(e, D1, W) is
  // |D1|²|D2| T and |W|² is |D1|²|D2|² m, so s > len2 is det3(e, D1, W) > |W|², and r > len1
  // is det3(e, D2, W) > |W|² the same way. The margin follows the rounding of the path below:
  // len2 is |D2| (1 + 2.6u) at most (three roundings in the sum of squares, half of them and
  // one more through the root), the unit directions are off by 3.5u relatively, c by 14.2u in
  // length (10u on each component), m by 28.4u|c| + 3.1u m, and the normalised determinant by
  // 25u|e| (as above, taken as 26u). A quotient at least len2 (1 + 2u) rounds above len2, and
  // m == 0 or m < tol_inters returns 0 anyway, so the path below finds s > len2 wherever
  //   T − 26u|e| ≥ |D2| (1 + 7.9u) (m + 28.4u|c| + 202u²),
  // that is, times |D1|²|D2| and with |W| ≤ |D1||D2|, wherever
  //   det3(e, D1, W) ≥ (1 + 7.9u) |W|² + 26u|e||D1|²|D2| + 29u|D1|²|D2|².
  // The computed W is off by 2.9u|D1||D2| in length, so the computed determinant is off by
  // 10.1u|e||D1|²|D2| and the computed |W|² (ww) by 3.2u ww + 5.9u|D1|²|D2|²: it is enough that
  // the computed determinant exceed (1 + 11.2u) ww + 36.1u|e||D1|²|D2| + 35u|D1|²|D2|². The
  // bound below takes 64u on ww, on 1-norm products that are not below both such terms and
  // cover those of r as well, and a tiny absolute term; its own roundings lose less than 8u of
  // the 64u. The underflow of any product leaves an error far inside it too, as the directions
  // are longer than 2e-12.
  //
  // The pair is parallel when m < tol_inters. With m ≤ (|c| + 14.2u)² (1 + 3.1u), |c| ≤ 1,
  // |W|² ≤ (1 + 3.2u) ww + 5.9u|D1|²|D2|² as above and |D1|²|D2|² ≥ dd1 dd2 / (1 + 6.3u) (dd1,
  // dd2 the computed squared lengths, which are GeoNorm's sums of squares), the computed m is
  // below (ww (1 + 9.6u) / (dd1 dd2) + 34.4u) (1 + 3.1u). So ww < (tol (1 − 128u) − 128u) dd1
  // dd2, with its four roundings, makes it below tol_inters: parallel, without the roots.
  //
  // These three shortcuts are taken only where the 1-norm products stay below 2^1000, so that
  // no determinant overflows; anything larger or not finite goes on below.
  {
    const double dd1 = GeoDot(d1, d1), dd2 = GeoDot(d2, d2);
    if (dd1 > 4.0 * zero * zero && dd2 > 4.0 * zero * zero) {
      double w[3];
      GeoCrossProd(d1, d2, w);
      const double n1 = std::fabs(d1[0]) + std::fabs(d1[1]) + std::fabs(d1[2]);
      const double n2 = std::fabs(d2[0]) + std::fabs(d2[1]) + std::fabs(d2[2]);
      const double ne = std::fabs(e[0]) + std::fabs(e[1]) + std::fabs(e[2]);
      const double u = 0x1p-53, tiny = 0x1p-900;
      if (w[0] == 0.0 && w[1] == 0.0 && w[2] == 0.0 && tol_inters > 1e-28)
        return 0;
      const double size = n1 * n2 * (ne * (n1 + n2) + n1 * n2);
      if (size < 0x1p1000) {
        const double ww = GeoDot(w, w), tol = tol_inters;
        if (ww < (tol * (1.0 - 128.0 * u) - 128.0 * u) * dd1 * dd2)
          return 0;
        const double along2 = det3(e, d1, w), along1 = det3(e, d2, w);
        if (along2 < -(64.0 * u * ne * n1 * n1 * n2 + tiny) ||
            along1 < -(64.0 * u * ne * n1 * n2 * n2 + tiny))
          return 0;
        const double beyond = ww + 64.0 * u * (ww + size) + tiny;
        if (along2 > beyond || along1 > beyond)
          return 0;
      }
    }
  }
  double len1 = norm_with(d1, zero);
  double len2 = norm_with(d2, zero);
  double c[3];
  GeoCrossProd(d1, d2, c);
  double m = GeoDot(c, c);
  // m == 0 also stands for parallel when no tolerance has been set yet, so that nothing is
  // divided by zero.
  if (m < tol_inters || m == 0.0)
    return 0;
  double s = det3(e, d1, c) / m; // along the second segment
  double r = det3(e, d2, c) / m; // along the first segment
  if (s < 0.0 || s > len2 || r < 0.0 || r > len1)
    return 0;
  p[0] = p1[0] + r * d1[0];
  p[1] = p1[1] + r * d1[1];
  p[2] = p1[2] + r * d1[2];
  return 1;
}

} // namespace

int
GeoSegSegIntersect(
    const double p1[3], const double q1[3], const double p2[3], const double q2[3], double p[3])
{
  return seg_seg(p1, q1, p2, q2, p, msh3d_run_state().tol_inters, norm_zero());
}

int
GeoTriSegIntersect(int /*dir*/,
                   const double n[3],
                   const double a[3],
                   const double b[3],
                   const double c[3],
                   const double u[3],
                   const double v[3])
{
  double na = GeoDot(n, a);
  return GeoTriSegIntersectD(n, a, b, c, u, v, GeoPlaneDist(n, na, u), GeoPlaneDist(n, na, v));
}

namespace {

// The coplanar case of GeoTriSegIntersectD, apart from the rest so that the usual case, a
// segment through the plane, runs without its register traffic.
[[gnu::noinline]] int
coplanar_tri_seg(const double n[3],
                 const double a[3],
                 const double b[3],
                 const double c[3],
                 const double u[3],
                 const double v[3],
                 double eps,
                 double zero)
{
  // A front face met along one of its own edges, the usual coplanar case, is settled here.
  if (at_corner(u, a, b, c) && at_corner(v, a, b, c) && corner_segment_apart(a, b, c, eps))
    return 1;
  const double *ends[2] = {u, v};
  for (const double *x : ends) {
    if (!is_corner(x, a, b, c, eps) && edge_side_positive(n, x, a, b) &&
        edge_side_positive(n, x, b, c) && edge_side_positive(n, x, c, a))
      return 0;
  }
  const double *edges[3][2] = {{a, b}, {b, c}, {c, a}};
  for (auto &edge : edges) {
    double x[3];
    if (shared_end_no_crossing(u, v, edge[0], edge[1], eps))
      continue;
    if (seg_seg(u, v, edge[0], edge[1], x, eps, zero) && !is_corner(x, a, b, c, eps))
      return 0;
  }
  return 1;
}

} // namespace

// The corner test comes before the side tests in both conjunctions below: it is far cheaper,
// and a segment that touches the triangle at a shared vertex, the usual case on a front, is
// settled by it alone. Every test here is a pure function, so the order changes no outcome.
int
GeoTriSegIntersectD(const double n[3],
                    const double a[3],
                    const double b[3],
                    const double c[3],
                    const double u[3],
                    const double v[3],
                    double du,
                    double dv,
                    double eps,
                    double zero)
{
  if (std::fabs(du) < eps && std::fabs(dv) < eps)
    return coplanar_tri_seg(n, a, b, c, u, v, eps, zero);
  if (du * dv >= 0.0)
    return 1;
  double t = du / (du - dv);
  double x[3] = {u[0] + t * (v[0] - u[0]), u[1] + t * (v[1] - u[1]), u[2] + t * (v[2] - u[2])};
  if (!is_corner(x, a, b, c, eps) && edge_side_at_least(n, x, a, b, eps, zero) &&
      edge_side_at_least(n, x, b, c, eps, zero) && edge_side_at_least(n, x, c, a, eps, zero))
    return 0;
  return 1;
}

int
GeoTriSegIntersectD(const double n[3],
                    const double a[3],
                    const double b[3],
                    const double c[3],
                    const double u[3],
                    const double v[3],
                    double du,
                    double dv)
{
  return GeoTriSegIntersectD(n, a, b, c, u, v, du, dv, msh3d_run_state().tol_inters, norm_zero());
}

int
GeoTriIntersect(int dir,
                const double abc_n[3],
                const double a[3],
                const double b[3],
                const double c[3],
                const int p[3],
                const double uvw_n[3],
                const double u[3],
                const double v[3],
                const double w[3],
                const int q[3])
{
  const double *uvw[3][2] = {{u, v}, {v, w}, {w, u}};
  for (int k = 0; k < 3; k++) {
    if (!q[k] && !GeoTriSegIntersect(dir, abc_n, a, b, c, uvw[k][0], uvw[k][1]))
      return 0;
  }
  const double *abc[3][2] = {{a, b}, {b, c}, {c, a}};
  for (int k = 0; k < 3; k++) {
    if (!p[k] && !GeoTriSegIntersect(-dir, uvw_n, u, v, w, abc[k][0], abc[k][1]))
      return 0;
  }
  return 1;
}

double
PtDistPlane(int id, const double n[3], const double p[3])
{
  return GeoDot(n, p) - GeoDot(n, msh3d_run_state().node_list[id].coord);
}

int
PtBelowHalfPlane(int id, const double n[3], const double p[3])
{
  return PtDistPlane(id, n, p) < 0.0 ? 1 : 0;
}

int
PtAboveHalfPlane(int id, const double n[3], const double p[3])
{
  return PtDistPlane(id, n, p) > 0.0 ? 1 : 0;
}

int
PtInsideElement(Msh3DBdryFace face, int node_indx, const double p[3])
{
  if (PtBelowHalfPlane(face->verts[0], face->r_x_s, p))
    return 0;
  const Msh3DBdryNodeRec *nodes = msh3d_run_state().node_list;
  const double *apex = nodes[node_indx].coord;
  for (int k = 0; k < 3; k++) {
    int vk = face->verts[k];
    const double *from = nodes[vk].coord;
    const double *to = nodes[face->verts[(k + 1) % 3]].coord;
    double side[3];
    GeoCross(from, to, apex, side);
    if (PtAboveHalfPlane(vk, side, p))
      return 0;
  }
  return 1;
}

namespace {

// Error-free transformations: a + b = s + e and a × b = p + e exactly (no overflow or
// underflow at the scale of mesh coordinates).
void
two_sum(double a, double b, double &s, double &e)
{
  s = a + b;
  double bv = s - a;
  e = (a - (s - bv)) + (b - bv);
}

void
two_product(double a, double b, double &p, double &e)
{
  p = a * b;
  e = std::fma(a, b, -p);
}

// Adds b to the expansion h[0..n) (non-overlapping, increasing magnitude, no zeros) in place;
// returns the new length, at most n + 1.
int
grow_expansion(double *h, int n, double b)
{
  int m = 0;
  double q = b;
  for (int i = 0; i < n; i++) {
    double s, e;
    two_sum(q, h[i], s, e);
    q = s;
    if (e != 0.0)
      h[m++] = e;
  }
  if (q != 0.0)
    h[m++] = q;
  return m;
}

// Whether orient_exact and det3_sign_exact are both exact for the points p[0..3]: every
// coordinate is 0 or has a magnitude between 2^-250 and 2^250 (NaN and infinities fail). Then
// every coordinate, and every difference of two that is itself a double, is a multiple of
// 2^-302 below 2^251; a product of two such is a multiple of 2^-604 below 2^502, and of three a
// multiple of 2^-906 below 2^753. two_product leaves an error that is an integer below 2^53
// times the product of the lowest bits of its factors, here at least 2^-906, far above the
// smallest subnormal 2^-1074, and nothing overflows: every split is exact, as is every two_sum.
bool
orient_in_range(const double *const p[4])
{
  for (int i = 0; i < 4; i++)
    for (int k = 0; k < 3; k++) {
      const double m = std::fabs(p[i][k]);
      if (!(m <= 0x1p250) || (m < 0x1p-250 && m != 0.0))
        return false;
    }
  return true;
}

// Whether s = a − b, as computed, is exact: the error term of two_sum(a, −b), zero exactly then.
bool
exact_difference(double a, double b, double s)
{
  const double bv = s - a;
  return (a - (s - bv)) + (-b - bv) == 0.0;
}

// The sign of det3(u, v, w) = Σ (u_i v_j − u_j v_i) w_k over the cyclic (i, j, k), summed
// exactly where every two_product below is exact (orient_in_range): each minor splits into four
// doubles, each of them times w_k into two, and grow_expansion adds the at most 24 parts that
// are not zero. A zero column, the usual case of points on a face of a box, leaves nothing.
int
det3_sign_exact(const double u[3], const double v[3], const double w[3])
{
  double h[24];
  int n = 0;
  for (int k = 0; k < 3; k++) {
    if (w[k] == 0.0)
      continue;
    const int i = k == 2 ? 0 : k + 1, j = k == 0 ? 2 : k - 1;
    double minor[4];
    two_product(u[i], v[j], minor[0], minor[1]);
    two_product(-u[j], v[i], minor[2], minor[3]);
    for (double x : minor) {
      if (x == 0.0)
        continue;
      double parts[2];
      two_product(x, w[k], parts[0], parts[1]);
      for (double part : parts)
        if (part != 0.0)
          n = grow_expansion(h, n, part);
    }
  }
  if (n == 0)
    return 0;
  return h[n - 1] > 0.0 ? 1 : -1;
}

} // namespace

// The sign of the 4 × 4 determinant | p_i 1 | summed exactly from its 24 products of three
// coordinates; it is the negative of ((b − a) × (c − a)) · (d − a).
int
orient_exact(const double *const p[4])
{
  static constexpr int kPerm[24][4] = {
      {0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 1, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {0, 3, 2, 1},
      {1, 0, 2, 3}, {1, 0, 3, 2}, {1, 2, 0, 3}, {1, 2, 3, 0}, {1, 3, 0, 2}, {1, 3, 2, 0},
      {2, 0, 1, 3}, {2, 0, 3, 1}, {2, 1, 0, 3}, {2, 1, 3, 0}, {2, 3, 0, 1}, {2, 3, 1, 0},
      {3, 0, 1, 2}, {3, 0, 2, 1}, {3, 1, 0, 2}, {3, 1, 2, 0}, {3, 2, 0, 1}, {3, 2, 1, 0}};
  double h[24 * 4 + 1];
  int n = 0;
  for (const auto &q : kPerm) {
    // Row q[k] takes column k (x, y, z, then the column of ones).
    int inversions = 0;
    for (int i = 0; i < 4; i++)
      for (int j = i + 1; j < 4; j++)
        inversions += q[i] > q[j];
    const double sign = inversions % 2 ? -1.0 : 1.0;
    double p1, e1;
    two_product(sign * p[q[0]][0], p[q[1]][1], p1, e1);
    const double z = p[q[2]][2];
    double parts[4];
    two_product(p1, z, parts[0], parts[1]);
    two_product(e1, z, parts[2], parts[3]);
    for (double part : parts)
      if (part != 0.0)
        n = grow_expansion(h, n, part);
  }
  if (n == 0)
    return 0;
  return h[n - 1] > 0.0 ? -1 : 1;
}

int
GeoOrientSign(const double a[3], const double b[3], const double c[3], const double d[3])
{
  double u[3], v[3], w[3];
  for (int k = 0; k < 3; k++) {
    u[k] = b[k] - a[k];
    v[k] = c[k] - a[k];
    w[k] = d[k] - a[k];
  }
  const double t0 = (u[1] * v[2] - u[2] * v[1]) * w[0];
  const double t1 = (u[2] * v[0] - u[0] * v[2]) * w[1];
  const double t2 = (u[0] * v[1] - u[1] * v[0]) * w[2];
  const double det = t0 + t1 + t2;
  // A bound on the rounding of det, a few times that of the plain evaluation; only the rare
  // determinant below it is summed exactly.
  const double mag = (std::fabs(u[1] * v[2]) + std::fabs(u[2] * v[1])) * std::fabs(w[0]) +
                     (std::fabs(u[2] * v[0]) + std::fabs(u[0] * v[2])) * std::fabs(w[1]) +
                     (std::fabs(u[0] * v[1]) + std::fabs(u[1] * v[0])) * std::fabs(w[2]);
  const double bound = 1e-14 * mag;
  if (det > bound)
    return 1;
  if (det < -bound)
    return -1;
  const double *p[4] = {a, b, c, d};
  // Where both exact stages are exact and the nine differences came out exact, as they do for
  // nodes of a mesh near one another, det is the plain evaluation of det3(u, v, w) itself and
  // the 3 × 3 determinant of the differences gives the sign orient_exact would. Its rounding is
  // then at most (5u + O(u²)) times the exact permanent (u = 2^-53: three roundings in each
  // term, two in the sum, no underflow in range), and mag, five roundings short of it at most,
  // times 8u = 2^-50 (exact) bounds that: a determinant beyond it has its sign. The rest takes
  // the short exact sum. Anything out of range or not finite goes to orient_exact as it is.
  bool exact = orient_in_range(p);
  for (int k = 0; k < 3 && exact; k++)
    exact = exact_difference(b[k], a[k], u[k]) && exact_difference(c[k], a[k], v[k]) &&
            exact_difference(d[k], a[k], w[k]);
  if (exact) {
    const double tight = 0x1p-50 * mag;
    if (det > tight)
      return 1;
    if (det < -tight)
      return -1;
    return det3_sign_exact(u, v, w);
  }
  return orient_exact(p);
}

int
CheckHasElement(int nnodeid, int fnodeid)
{
  const int *mates = msh3d_run_state().node_list[nnodeid].mates;
  int count = mates[0] < 3 ? mates[0] : 3;
  for (int k = 1; k <= count; k++) {
    if (mates[k] == fnodeid)
      return 1;
  }
  return 0;
}

} // namespace msh3d

int
Msh3DTmp7(int dir,
          const double abc_n[3],
          const double a[3],
          const double b[3],
          const double c[3],
          const int p[3],
          const double uvw_n[3],
          const double u[3],
          const double v[3],
          const double w[3],
          const int q[3])
{
  return msh3d::GeoTriIntersect(dir, abc_n, a, b, c, p, uvw_n, u, v, w, q) ? 1 : 0;
}
