// The IGES entity parsers, the B-spline basis and the evaluators of lines, parametric splines
// and rational B-splines, the arc and surface-of-revolution transforms and the release routines.
#include "Iges/iges_entities.h"

#include "Iges/iges_int.h"

#include "Utl/utl_echo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Turns the parameter lists of IGES entities into typed records and evaluates the curves and
// surfaces among them. A parser reads through the IgesParams cursor strictly in file order, tests
// the counts it takes from the file before sizing arrays by them, and returns 1, or 0 with a
// reason in *why. Parsers of lines, splines and B-splines finish by storing an evaluator in the
// record, which relies on the array sizes and knot order the parser has checked. Arcs and surfaces
// of revolution get their placed geometry later from the transform routines, and the release
// routines give the arrays back.
constexpr int kMaxDegree = 25; // B-spline degrees beyond this are refused

// Lets a parser set the reason and leave in one statement; the false becomes the parser's 0. The
// pointer itself is stored, so text must outlive the call, as a literal does.
bool
fail(const char **why, const char *text)
{
  *why = text;
  return false;
}

// The record holds at least n more parameters.
bool
holds(const IgesParams &p, int64_t n)
{
  // A negative count is refused here too, so callers that pass a count straight from the file need
  // no sign test of their own.
  return n >= 0 && static_cast<uint64_t>(n) <= p.remaining();
}

// The vector is sized before the first read, so n must already have passed holds. On failure the
// values not reached stay 0.
bool
reals(IgesParams &p, std::vector<double> &v, int64_t n)
{
  v.assign(static_cast<size_t>(n), 0.0);
  for (double &x : v)
    if (!p.get_real(&x))
      return false;
  return true;
}

// Like reals, but entries not reached stay -1, which is no valid entity index.
bool
ptrs(IgesParams &p, std::vector<int> &v, int64_t n)
{
  v.assign(static_cast<size_t>(n), -1);
  for (int &x : v)
    if (!p.get_ptr(&x))
      return false;
  return true;
}

// The form number stands in the entity's directory entry, not among its parameters. Without a
// file, or with an index outside the directory, the form is 0.
int
form_of(const IgesParams &p)
{
  return p.file && p.index >= 0 && p.index < p.file->num_entities
             ? p.file->entity_dir[p.index].form_number
             : 0;
}

// Equal neighbours pass, since repeated knots are normal in a B-spline. The negated comparison
// also refuses a NaN, which a plain t[i] < t[i - 1] would let through.
bool
non_decreasing(const std::vector<double> &t)
{
  for (size_t i = 1; i < t.size(); ++i)
    if (!(t[i] >= t[i - 1]))
      return false;
  return true;
}

// Negated for the same reason as in non_decreasing: a NaN weight fails the test.
bool
positive(const std::vector<double> &w)
{
  for (double x : w)
    if (!(x > 0.0))
      return false;
  return true;
}

// Indices i of the basis functions of order k over knots t[i..i+k] that can be non-zero at v,
// i in 0..last.
void
active_range(const std::vector<double> &t, int k, int last, double v, int *lo, int *hi)
{
  // hi: the last i with t[i] <= v; lo: the first i with t[i + k] >= v.
  const auto up = std::upper_bound(t.begin(), t.begin() + last + 1, v);
  *hi = static_cast<int>(up - t.begin()) - 1;
  // The search starts at t[k] because function i ends at t[i + k]. For knots 0 0 0 1 2 2 2, k = 3,
  // last = 3 and v = 0.5, the first t[i + k] >= v is t[3], so lo = 0, and the last t[i] <= v is
  // t[2], so hi = 2. At v = 1 the range widens to 0..3. Both searches need sorted knots.
  const auto dn = std::lower_bound(t.begin() + k, t.begin() + last + k + 1, v);
  *lo = static_cast<int>(dn - t.begin()) - k;
  *lo = std::max(*lo, 0);
  *hi = std::min(*hi, last);
}

double
clamp_param(double v, double lo, double hi)
{
  return v < lo ? lo : v > hi ? hi : v;
}

// Parameter 0 gives p1 and 1 gives p2; t is not clamped, so other values run on along the same
// straight line.
void
line_eval(const IgesLineData *d, double t, double *x, double *y, double *z)
{
  *x = d->p1[0] + t * (d->p2[0] - d->p1[0]);
  *y = d->p1[1] + t * (d->p2[1] - d->p1[1]);
  *z = d->p1[2] + t * (d->p2[2] - d->p1[2]);
}

// Both ends of a segment count, so a shared breakpoint goes to the lower segment: with t = 0 1 2,
// u = 1 gives segment 0. When no segment holds u the result is n, a valid index because the
// coefficient arrays have one entry more than there are segments.
int
segment_of(const std::vector<double> &t, int n, double u)
{
  for (int i = 0; i < n; ++i)
    if (t[size_t(i)] <= u && u <= t[size_t(i) + 1])
      return i;
  return n;
}

void
param_spl_crv_eval(const IgesParamSplCrvData *d, double u, double *x, double *y, double *z)
{
  const int i = segment_of(d->t, d->n, u);
  // The coefficients are relative to the start of their segment, not to parameter 0.
  const double s = u - d->t[size_t(i)];
  // Horner's scheme for c0 + c1 s + c2 s^2 + c3 s^3. Coefficients 1 2 0 1 at s = 2 give 1 + 2 * (2
  // + 2 * (0 + 2 * 1)) = 13.
  auto poly = [&](const std::vector<double> *c) {
    return c[0][size_t(i)] + s * (c[1][size_t(i)] + s * (c[2][size_t(i)] + s * c[3][size_t(i)]));
  };
  *x = poly(d->x);
  *y = poly(d->y);
  *z = poly(d->z);
}

void
param_spl_surf_eval(
    const IgesParamSplSurfData *d, double u, double v, double *x, double *y, double *z)
{
  const int i = segment_of(d->tu, d->m, u);
  const int j = segment_of(d->tv, d->n, v);
  const double s = u - d->tu[size_t(i)], w = v - d->tv[size_t(j)];
  // Cells lie row by row in u with n + 1 to a row, the layout the parser stores. With n = 3, cell
  // (2, 1) is at 2 * 4 + 1 = 9.
  const size_t at = size_t(i) * size_t(d->n + 1) + size_t(j);
  double sx = 0, sy = 0, sz = 0, wq = 1;
  for (int q = 0; q < 4; ++q, wq *= w) {
    double sp = 1;
    for (int p = 0; p < 4; ++p, sp *= s) {
      // The power of s runs fastest: coefficient 6 has q = 1 and p = 2 and belongs to s^2 * w.
      const size_t c = size_t(4 * q + p);
      sx += d->x[c][at] * sp * wq;
      sy += d->y[c][at] * sp * wq;
      sz += d->z[c][at] * sp * wq;
    }
  }
  *x = sx;
  *y = sy;
  *z = sz;
}

void
b_spl_crv_eval(const IgesBSplCrvData *d, double v, double *x, double *y, double *z)
{
  // This k is the order, degree plus one; d->k is something else, the index of the last control
  // point.
  const int k = d->m + 1;
  // Outside T[m]..T[k + 1] too few basis functions overlap to define the curve, so the parameter
  // is moved to the nearer end.
  v = clamp_param(v, d->T[size_t(d->m)], d->T[size_t(d->k) + 1]);
  int lo = 0, hi = -1;
  active_range(d->T, k, d->k, v, &lo, &hi);
  double sx = 0, sy = 0, sz = 0, sw = 0;
  for (int i = lo; i <= hi; ++i) {
    // Each function gets a pointer to its own first knot, since BSplBasis counts knots from there.
    const double n = BSplBasis(k, v, &d->T[size_t(i)]) * d->W[size_t(i)];
    sx += n * d->X[size_t(i)];
    sy += n * d->Y[size_t(i)];
    sz += n * d->Z[size_t(i)];
    sw += n;
  }
  // Guards the division below: with no basis function contributing, the point is the first control
  // point at or before the start of the range, and the last one otherwise.
  if (sw == 0.0) {
    const size_t e = v <= d->T[size_t(d->m)] ? 0 : size_t(d->k);
    *x = d->X[e];
    *y = d->Y[e];
    *z = d->Z[e];
    return;
  }
  *x = sx / sw;
  *y = sy / sw;
  *z = sz / sw;
}

void
b_spl_surf_eval(const IgesBSplSurfData *d, double u, double v, double *x, double *y, double *z)
{
  const int ku = d->m1 + 1, kv = d->m2 + 1;
  u = clamp_param(u, d->S[size_t(d->m1)], d->S[size_t(d->k1) + 1]);
  v = clamp_param(v, d->T[size_t(d->m2)], d->T[size_t(d->k2) + 1]);
  int ulo = 0, uhi = -1, vlo = 0, vhi = -1;
  active_range(d->S, ku, d->k1, u, &ulo, &uhi);
  active_range(d->T, kv, d->k2, v, &vlo, &vhi);
  // The u basis values are the same for each row of control points, so they are computed once. A
  // biquadratic patch inside a span then needs 3 + 3 basis evaluations instead of 3 + 9.
  std::vector<double> ns(size_t(std::max(0, uhi - ulo + 1)));
  for (int j = ulo; j <= uhi; ++j)
    ns[size_t(j - ulo)] = BSplBasis(ku, u, &d->S[size_t(j)]);
  double sx = 0, sy = 0, sz = 0, sw = 0;
  // Control points and weights run fastest in u, as the file lists them: with k1 = 3 a row has 4
  // points, and the point with v index 2 and u index 1 is at 2 * 4 + 1 = 9.
  const size_t row = size_t(d->k1) + 1;
  for (int i = vlo; i <= vhi; ++i) {
    const double nt = BSplBasis(kv, v, &d->T[size_t(i)]);
    // A zero v factor makes the whole row contribute nothing, so its points are not visited.
    if (nt == 0.0)
      continue;
    for (int j = ulo; j <= uhi; ++j) {
      const size_t at = size_t(i) * row + size_t(j);
      const double n = nt * ns[size_t(j - ulo)] * d->W[at];
      sx += n * d->X[at];
      sy += n * d->Y[at];
      sz += n * d->Z[at];
      sw += n;
    }
  }
  if (sw == 0.0) {
    *x = d->X[0];
    *y = d->Y[0];
    *z = d->Z[0];
    return;
  }
  *x = sx / sw;
  *y = sy / sw;
  *z = sz / sw;
}

// A null matrix means the entity is already in model space. The coordinates come in by value, so
// out may be the array they were taken from.
void
map_point(const IgesTransMatrix *m, double x, double y, double z, double out[3])
{
  if (!m) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
    return;
  }
  for (int r = 0; r < 3; ++r)
    out[r] = m->r[r][0] * x + m->r[r][1] * y + m->r[r][2] * z + m->t[r];
}

} // namespace

// Value at v of the basis function of order k whose support is t[0]..t[k], so k + 1 knots must be
// readable from t. It is built up from order 1 by the Cox-de Boor recurrence. Callers must divide
// by the summed basis, as the evaluators here do: an interior knot counts in both spans beside it,
// so k = 2 over knots 0 1 2 gives 1 + 1 = 2 at v = 1.
double
BSplBasis(int k, double v, const double *t)
{
  if (k < 1)
    return 0.0;
  double local[kMaxDegree + 2];
  std::vector<double> big;
  double *n = local;
  // The stack array covers the degrees the parsers accept; a higher order from another caller uses
  // the heap instead.
  if (k > kMaxDegree + 1) {
    big.resize(size_t(k));
    n = big.data();
  }
  // Spans are closed at both ends so that the very last knot still lies in a span; half-open spans
  // would make all functions vanish at the end of the curve.
  for (int j = 0; j < k; ++j)
    n[j] = t[j] <= v && v <= t[j + 1] ? 1.0 : 0.0;
  for (int r = 2; r <= k; ++r) {
    // Going upwards allows working in place: when n[j] is overwritten, n[j + 1] still holds the
    // value of the previous order. Each pass leaves one value fewer, until n[0] is the result.
    for (int j = 0; j <= k - r; ++j) {
      double s = 0.0;
      const double d1 = t[j + r - 1] - t[j];
      const double d2 = t[j + r] - t[j + 1];
      // Repeated knots make a span of zero length, whose term counts as 0 instead of being divided
      // by zero.
      if (d1 != 0.0)
        s += (v - t[j]) * n[j] / d1;
      if (d2 != 0.0)
        s += (t[j + r] - v) * n[j + 1] / d2;
      n[j] = s;
    }
  }
  return n[0];
}

// A parameter range reversed or outside the knots (some writers mix up the order of the four
// range values) is replaced by the knot range, with a message.
void
knot_range(const IgesParams &p, const std::vector<double> &t, int m, int k, double *lo, double *hi)
{
  // A curve of degree m with last control point k is defined from t[m] to t[k + 1]. Knots 0 0 0 1
  // 2 2 2 with m = 2 and k = 3 give 0..2, so a stated range 1..2 stays and 2..0 is replaced by
  // 0..2.
  const double a = t[size_t(m)], b = t[size_t(k) + 1];
  const double tol = 1e-9 * (t.back() - t.front());
  // The tolerance scales with the knot span, so rounding in the written values is accepted. A NaN
  // in either bound fails the test and gets the knot range.
  if (*lo <= *hi && *lo >= a - tol && *hi <= b + tol)
    return;
  // The message names the entity by its directory sequence number; an entry takes two lines there,
  // so index 5 is reported as 11.
  utl_echo_printf("Entity %d: parameter range %g..%g outside its knots, %g..%g used\n",
                  2 * p.index + 1, *lo, *hi, a, b);
  *lo = a;
  *hi = b;
}

// --- Parsers.

int
iges_parse_circ_arc(IgesParams &p, void *rec, const char **why)
{
  auto &d = *static_cast<IgesCircArcData *>(rec);
  // The common z comes first, then the centre, start and end points in the plane of the arc. The
  // flag and the placed points t1 to t3 are left to IgesCircArcTrans.
  double *v[7] = {&d.z, &d.p1[0], &d.p1[1], &d.p2[0], &d.p2[1], &d.p3[0], &d.p3[1]};
  for (double *x : v)
    if (!p.get_real(x))
      return fail(why, "a coordinate is no number");
  return 1;
}

int
iges_parse_comp_crv(IgesParams &p, void *rec, const char **why)
{
  auto &d = *static_cast<IgesCompCrvData *>(rec);
  if (!p.get_int(&d.num_entities) || !holds(p, d.num_entities))
    return fail(why, "member count out of range");
  if (!ptrs(p, d.entities, d.num_entities))
    return fail(why, "a member is no pointer");
  return 1;
}

int
iges_parse_plane(IgesParams &p, void *rec, const char **why)
{
  auto &d = *static_cast<IgesPlaneData *>(rec);
  if (!p.get_real(&d.a) || !p.get_real(&d.b) || !p.get_real(&d.c) || !p.get_real(&d.d))
    return fail(why, "a coefficient is no number");
  // The form comes from the directory entry; parameters after the four coefficients are not read.
  d.form = form_of(p);
  return 1;
}

int
iges_parse_line(IgesParams &p, void *rec, const char **why)
{
  auto &d = *static_cast<IgesLineData *>(rec);
  double *v[6] = {&d.p1[0], &d.p1[1], &d.p1[2], &d.p2[0], &d.p2[1], &d.p2[2]};
  for (double *x : v)
    if (!p.get_real(x))
      return fail(why, "a coordinate is no number");
  // Set last, so a parse that failed has not given the record an evaluator here.
  d.evaluate = line_eval;
  return 1;
}

int
iges_parse_param_spl_crv(IgesParams &p, void *rec, const char **why)
{
  auto &d = *static_cast<IgesParamSplCrvData *>(rec);
  if (!p.get_int(&d.spline_type) || !p.get_int(&d.continuity_deg) || !p.get_int(&d.dimensions) ||
      !p.get_int(&d.n))
    return fail(why, "a header value is no integer");
  // Computed in 64 bits, because 12 times a large segment count would overflow an int before the
  // test could refuse it.
  if (d.n < 1 || !holds(p, int64_t(d.n) + 1 + 12 * (int64_t(d.n))))
    return fail(why, "segment count out of range");
  if (!reals(p, d.t, int64_t(d.n) + 1) || !non_decreasing(d.t))
    return fail(why, "breakpoints not increasing");
  // One entry more than there are segments; segment_of answers n for a parameter that no segment
  // holds, and the evaluator then reads this last entry.
  for (int c = 0; c < 4; ++c) {
    d.x[c].assign(size_t(d.n) + 1, 0.0);
    d.y[c].assign(size_t(d.n) + 1, 0.0);
    d.z[c].assign(size_t(d.n) + 1, 0.0);
  }
  // The file goes segment by segment with four coefficients of x, then four of y, then four of z,
  // while the record keeps one array per coefficient. The loops turn one order into the other.
  for (size_t i = 0; i <= size_t(d.n); ++i)
    for (std::vector<double> *axis : {d.x, d.y, d.z})
      for (int c = 0; c < 4; ++c)
        if (!p.get_real(&axis[c][i]))
          return fail(why, "a coefficient is no number");
  d.evaluate = param_spl_crv_eval;
  return 1;
}

int
iges_parse_param_spl_surf(IgesParams &p, void *rec, const char **why)
{
  auto &d = *static_cast<IgesParamSplSurfData *>(rec);
  if (!p.get_int(&d.spline_type) || !p.get_int(&d.patch_type) || !p.get_int(&d.m) ||
      !p.get_int(&d.n))
    return fail(why, "a header value is no integer");
  if (d.m < 1 || d.n < 1 ||
      !holds(p, int64_t(d.m) + int64_t(d.n) + 2 + 48 * int64_t(d.m) * int64_t(d.n)))
    return fail(why, "patch counts out of range");
  if (!reals(p, d.tu, int64_t(d.m) + 1) || !reals(p, d.tv, int64_t(d.n) + 1) ||
      !non_decreasing(d.tu) || !non_decreasing(d.tv))
    return fail(why, "breakpoints not increasing");
  // A row and a column more than there are patches, because segment_of can answer m or n in the
  // evaluator.
  const size_t cells = size_t(d.m + 1) * size_t(d.n + 1);
  for (int c = 0; c < 16; ++c) {
    d.x[c].assign(cells, 0.0);
    d.y[c].assign(cells, 0.0);
    d.z[c].assign(cells, 0.0);
  }
  for (size_t i = 0; i <= size_t(d.m); ++i) {
    for (size_t j = 0; j <= size_t(d.n); ++j) {
      // Must stay the same formula as in param_spl_surf_eval, which finds the cell by it. Within a
      // cell the 16 x coefficients come before those of y and z.
      const size_t at = i * size_t(d.n + 1) + j;
      for (std::vector<double> *axis : {d.x, d.y, d.z})
        for (int c = 0; c < 16; ++c)
          if (!p.get_real(&axis[c][at]))
            return fail(why, "a coefficient is no number");
    }
    p.skip(48);
  }
  d.evaluate = param_spl_surf_eval;
  return 1;
}

int
iges_parse_point(IgesParams &p, void *rec, const char **why)
{
  auto &d = *static_cast<IgesPointData *>(rec);
  if (!p.get_real(&d.x) || !p.get_real(&d.y) || !p.get_real(&d.z) || !p.get_int(&d.pointer))
    return fail(why, "a coordinate is no number");
  return 1;
}

int
iges_parse_surf_rev(IgesParams &p, void *rec, const char **why)
{
  // Reads the references and the two angles only; the record's r and t are filled by
  // IgesSurfRevTrans.
  auto &d = *static_cast<IgesSurfRevData *>(rec);
  if (!p.get_ptr(&d.line) || !p.get_ptr(&d.curve) || !p.get_real(&d.start) ||
      !p.get_real(&d.finish))
    return fail(why, "a parameter is out of range");
  return 1;
}

int
iges_parse_trans_matrix(IgesParams &p, void *rec, const char **why)
{
  auto &d = *static_cast<IgesTransMatrix *>(rec);
  // The file gives the matrix by rows, each row's translation right after its three rotation
  // coefficients.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c)
      if (!p.get_real(&d.r[r][c]))
        return fail(why, "a coefficient is no number");
    if (!p.get_real(&d.t[r]))
      return fail(why, "a coefficient is no number");
  }
  return 1;
}

int
iges_parse_b_spl_crv(IgesParams &p, void *rec, const char **why)
{
  auto &d = *static_cast<IgesBSplCrvData *>(rec);
  d.form = form_of(p);
  if (!p.get_int(&d.k) || !p.get_int(&d.m) || !p.get_int(&d.planar_flag) ||
      !p.get_int(&d.closed_flag) || !p.get_int(&d.rational_flag) || !p.get_int(&d.periodic_flag))
    return fail(why, "a header value is no integer");
  // k is the index of the last control point, so there are k + 1 of them. A curve of degree m
  // needs at least m + 1 points, hence m may not exceed k.
  if (d.k < 0 || d.m < 0 || d.m > d.k || d.m > kMaxDegree)
    return fail(why, "control point count or degree out of range");
  // With k = 3 and m = 2 there are 7 knots and 4 points; a weight and three coordinates per point
  // make 7 + 4 * 4 = 23 parameters.
  const int64_t knots = int64_t(d.k) + d.m + 2, pts = int64_t(d.k) + 1;
  if (!holds(p, knots + 4 * pts))
    return fail(why, "fewer parameters than its counts need");
  // Repeated knots are allowed, but the last must lie above the first, or the curve would have no
  // parameter span at all.
  if (!reals(p, d.T, knots) || !non_decreasing(d.T) || !(d.T.back() > d.T.front()))
    return fail(why, "knots not increasing");
  // With positive weights the terms of the evaluator's denominator cannot cancel each other out.
  if (!reals(p, d.W, pts) || !positive(d.W))
    return fail(why, "a weight is not positive");
  d.X.assign(size_t(pts), 0);
  d.Y.assign(size_t(pts), 0);
  d.Z.assign(size_t(pts), 0);
  for (size_t i = 0; i < size_t(pts); ++i)
    if (!p.get_real(&d.X[i]) || !p.get_real(&d.Y[i]) || !p.get_real(&d.Z[i]))
      return fail(why, "a control point is no number");
  // Preset from the knots. The count test above covers knots, weights and points, not the range
  // and the normal read here.
  d.v_0 = d.T[size_t(d.m)];
  d.v_1 = d.T[size_t(d.k) + 1];
  if (!p.get_real(&d.v_0) || !p.get_real(&d.v_1) || !p.get_real(&d.xn) || !p.get_real(&d.yn) ||
      !p.get_real(&d.zn))
    return fail(why, "the parameter range is no number");
  // Runs after the knots are known to be ordered, since it takes the valid range from them.
  knot_range(p, d.T, d.m, d.k, &d.v_0, &d.v_1);
  d.evaluate = b_spl_crv_eval;
  return 1;
}

int
iges_parse_b_spl_surf(IgesParams &p, void *rec, const char **why)
{
  auto &d = *static_cast<IgesBSplSurfData *>(rec);
  d.form = form_of(p);
  // Both last indices come before both degrees, so the u and v values alternate in the file.
  int *h[9] = {&d.k1, &d.k2, &d.m1, &d.m2, &d.prop1, &d.prop2, &d.prop3, &d.prop4, &d.prop5};
  for (int *x : h)
    if (!p.get_int(x))
      return fail(why, "a header value is no integer");
  if (d.k1 < 0 || d.k2 < 0 || d.m1 < 0 || d.m2 < 0 || d.m1 > d.k1 || d.m2 > d.k2 ||
      d.m1 > kMaxDegree || d.m2 > kMaxDegree)
    return fail(why, "control point counts or degrees out of range");
  // Knot counts follow the curve's rule in each direction: k1 = 3 with m1 = 2 needs 7 knots in S.
  const int64_t a = int64_t(d.k1) + d.m1 + 2, b = int64_t(d.k2) + d.m2 + 2;
  const int64_t pts = (int64_t(d.k1) + 1) * (int64_t(d.k2) + 1);
  if (!holds(p, a + b + 4 * pts))
    return fail(why, "fewer parameters than its counts need");
  if (!reals(p, d.S, a) || !reals(p, d.T, b) || !non_decreasing(d.S) || !non_decreasing(d.T) ||
      !(d.S.back() > d.S.front()) || !(d.T.back() > d.T.front()))
    return fail(why, "knots not increasing");
  if (!reals(p, d.W, pts) || !positive(d.W))
    return fail(why, "a weight is not positive");
  d.X.assign(size_t(pts), 0);
  d.Y.assign(size_t(pts), 0);
  d.Z.assign(size_t(pts), 0);
  // Points are stored in file order, u index fastest; b_spl_surf_eval computes its positions from
  // that order, and the weights share it.
  for (size_t i = 0; i < size_t(pts); ++i)
    if (!p.get_real(&d.X[i]) || !p.get_real(&d.Y[i]) || !p.get_real(&d.Z[i]))
      return fail(why, "a control point is no number");
  d.u_0 = d.S[size_t(d.m1)];
  d.u_1 = d.S[size_t(d.k1) + 1];
  d.v_0 = d.T[size_t(d.m2)];
  d.v_1 = d.T[size_t(d.k2) + 1];
  if (!p.get_real(&d.u_0) || !p.get_real(&d.u_1) || !p.get_real(&d.v_0) || !p.get_real(&d.v_1))
    return fail(why, "the parameter range is no number");
  // Each direction is checked by itself, so a bad u range leaves a good v range as it was.
  knot_range(p, d.S, d.m1, d.k1, &d.u_0, &d.u_1);
  knot_range(p, d.T, d.m2, d.k2, &d.v_0, &d.v_1);
  d.evaluate = b_spl_surf_eval;
  return 1;
}

int
iges_parse_crv_on_param_surf(IgesParams &p, void *rec, const char **why)
{
  auto &d = *static_cast<IgesCrvOnParamSurfData *>(rec);
  if (!p.get_int(&d.creation_type) || !p.get_ptr(&d.surface) || !p.get_ptr(&d.param_curve) ||
      !p.get_ptr(&d.curve) || !p.get_int(&d.preferred_rep))
    return fail(why, "a parameter is out of range");
  return 1;
}

int
iges_parse_trim_param_surf(IgesParams &p, void *rec, const char **why)
{
  auto &d = *static_cast<IgesTrimParamSurfData *>(rec);
  d.surface = -1;
  if (!p.get_ptr(&d.surface) || !p.get_int(&d.out_bound_flag) || !p.get_int(&d.num_in_bound))
    return fail(why, "a parameter is out of range");
  // One pointer more than there are inner boundaries: the outer one comes first. With 2 inner
  // boundaries, bounds[0] is the outer and bounds[1] and bounds[2] are the inner ones.
  if (d.num_in_bound < 0 || !holds(p, int64_t(d.num_in_bound) + 1))
    return fail(why, "boundary count out of range");
  if (!ptrs(p, d.bounds, int64_t(d.num_in_bound) + 1))
    return fail(why, "a boundary is no pointer");
  return 1;
}

int
iges_parse_msbo(IgesParams &p, void *rec, const char **why)
{
  auto &d = *static_cast<IgesMsboData *>(rec);
  d.shell = -1;
  if (!p.get_ptr(&d.shell) || !p.get_int(&d.orientation) || !p.get_int(&d.num_voids))
    return fail(why, "a parameter is out of range");
  // A negative void count is taken as no voids, whereas the face and shell parsers refuse a
  // negative count.
  if (d.num_voids < 0)
    d.num_voids = 0;
  if (!holds(p, 2 * int64_t(d.num_voids)))
    return fail(why, "void count out of range");
  d.void_ptr.assign(size_t(d.num_voids), -1);
  d.v_orient.assign(size_t(d.num_voids), 0);
  // Voids come as pairs of shell pointer and orientation flag; the two arrays share one index.
  for (size_t i = 0; i < size_t(d.num_voids); ++i)
    if (!p.get_ptr(&d.void_ptr[i]) || !p.get_int(&d.v_orient[i]))
      return fail(why, "a void is out of range");
  return 1;
}

int
iges_parse_att_tbl(IgesParams &p, void *rec, const char **why)
{
  auto &d = *static_cast<IgesAttTblData *>(rec);
  d.form = form_of(p);
  // Other forms are reported but count as parsed, so the entity does not fail. Apart from form the
  // record is left untouched, and users must look at form before the attributes.
  if (d.form != 1) {
    utl_echo_printf("Only form type 1 attribute tables implemented\n");
    return 1;
  }
  std::string name;
  if (!p.get_string(&name) || !p.get_int(&d.list_type) || !p.get_int(&d.num_attributes))
    return fail(why, "a header value is out of range");
  d.name.assign(name.begin(), name.end());
  // The terminating zero makes the vector's data usable as a C string; its size is therefore one
  // more than the name's length.
  d.name.push_back('\0');
  if (d.num_attributes < 0 || !holds(p, 3 * int64_t(d.num_attributes)))
    return fail(why, "attribute count out of range");
  const size_t na = size_t(d.num_attributes);
  d.att_type.assign(na, 0);
  d.att_data_type.assign(na, 0);
  d.att_value_cnt.assign(na, 0);
  d.value.assign(na, {});
  for (size_t a = 0; a < na; ++a) {
    if (!p.get_int(&d.att_type[a]) || !p.get_int(&d.att_data_type[a]) ||
        !p.get_int(&d.att_value_cnt[a]))
      return fail(why, "an attribute header is out of range");
    // The test on num_attributes covered three header values per attribute, so each value list
    // needs a test of its own before it is sized.
    if (d.att_value_cnt[a] < 0 || !holds(p, d.att_value_cnt[a]))
      return fail(why, "value count out of range");
    d.value[a].assign(size_t(d.att_value_cnt[a]), AttVal{});
    for (AttVal &v : d.value[a]) {
      bool ok = true;
      switch (d.att_data_type[a]) {
      // Types 1 and 6, integer and logical in the standard, share the integer member.
      case 1:
      case 6:
        ok = p.get_int(&v.integer);
        break;
      case 2:
        ok = p.get_real(&v.real);
        break;
      case 3: {
        std::string s;
        ok = p.get_string(&s);
        v.string.assign(s.begin(), s.end());
        v.string.push_back('\0');
        break;
      }
      case 4:
        ok = p.get_ptr(&v.ptr);
        break;
      // An unsupported type still consumes one parameter per value; without that the next
      // attribute's header would be read from the wrong place. The value keeps its default.
      default:
        p.skip(1);
        break;
      }
      if (!ok)
        return fail(why, "a value does not fit its data type");
    }
  }
  return 1;
}

int
iges_parse_vertex(IgesParams &p, void *rec, const char **why)
{
  auto &d = *static_cast<IgesVertexData *>(rec);
  // Three coordinates per vertex; the sign is tested before the count is used as an array size.
  if (!p.get_int(&d.num_vert) || d.num_vert < 0 || !holds(p, 3 * int64_t(d.num_vert)))
    return fail(why, "vertex count out of range");
  const size_t n = size_t(d.num_vert);
  d.X.assign(n, 0);
  d.Y.assign(n, 0);
  d.Z.assign(n, 0);
  for (size_t i = 0; i < n; ++i)
    if (!p.get_real(&d.X[i]) || !p.get_real(&d.Y[i]) || !p.get_real(&d.Z[i]))
      return fail(why, "a vertex is no number");
  return 1;
}

int
iges_parse_edge(IgesParams &p, void *rec, const char **why)
{
  auto &d = *static_cast<IgesEdgeData *>(rec);
  // Five parameters make an edge: its curve, then a vertex list and an index into it for the start
  // and again for the end. The indices are stored as the file counts them, without a shift.
  if (!p.get_int(&d.num_edges) || d.num_edges < 0 || !holds(p, 5 * int64_t(d.num_edges)))
    return fail(why, "edge count out of range");
  const size_t n = size_t(d.num_edges);
  d.curves.assign(n, -1);
  d.start_vert_ptr.assign(n, -1);
  d.start_vert_indx.assign(n, 0);
  d.end_vert_ptr.assign(n, -1);
  d.end_vert_indx.assign(n, 0);
  for (size_t i = 0; i < n; ++i)
    if (!p.get_ptr(&d.curves[i]) || !p.get_ptr(&d.start_vert_ptr[i]) ||
        !p.get_int(&d.start_vert_indx[i]) || !p.get_ptr(&d.end_vert_ptr[i]) ||
        !p.get_int(&d.end_vert_indx[i]))
      return fail(why, "an edge is out of range");
  return 1;
}

int
iges_parse_loop(IgesParams &p, void *rec, const char **why)
{
  auto &d = *static_cast<IgesLoopData *>(rec);
  // Five is the least a member can take; the parameter curves that follow a member are tested
  // separately once their number is known.
  if (!p.get_int(&d.num_edges) || d.num_edges < 0 || !holds(p, 5 * int64_t(d.num_edges)))
    return fail(why, "member count out of range");
  const size_t n = size_t(d.num_edges);
  d.edge_type.assign(n, 0);
  d.edge_ptr.assign(n, -1);
  d.edge_indx.assign(n, 0);
  d.orientation.assign(n, 0);
  d.num_space_curves.assign(n, 0);
  d.isoparam_flag.assign(n, {});
  d.space_curve_ptr.assign(n, {});
  for (size_t i = 0; i < n; ++i) {
    if (!p.get_int(&d.edge_type[i]) || !p.get_ptr(&d.edge_ptr[i]) || !p.get_int(&d.edge_indx[i]) ||
        !p.get_int(&d.orientation[i]) || !p.get_int(&d.num_space_curves[i]))
      return fail(why, "a member is out of range");
    const int k = d.num_space_curves[i];
    // Each parameter curve is a flag and a pointer. A member without any keeps two empty inner
    // vectors, so all arrays still share the member's index.
    if (k < 0 || !holds(p, 2 * int64_t(k)))
      return fail(why, "parameter-curve count out of range");
    d.isoparam_flag[i].assign(size_t(k), 0);
    d.space_curve_ptr[i].assign(size_t(k), -1);
    for (size_t c = 0; c < size_t(k); ++c)
      if (!p.get_int(&d.isoparam_flag[i][c]) || !p.get_ptr(&d.space_curve_ptr[i][c]))
        return fail(why, "a parameter curve is out of range");
  }
  return 1;
}

int
iges_parse_face(IgesParams &p, void *rec, const char **why)
{
  auto &d = *static_cast<IgesFaceData *>(rec);
  d.surface = -1;
  // In the standard outer_loop is a flag, not an index: 1 says that the first loop is the outer
  // boundary.
  if (!p.get_ptr(&d.surface) || !p.get_int(&d.num_loops) || !p.get_int(&d.outer_loop))
    return fail(why, "a parameter is out of range");
  if (d.num_loops < 0 || !holds(p, d.num_loops))
    return fail(why, "loop count out of range");
  if (!ptrs(p, d.loop_ptr, d.num_loops))
    return fail(why, "a loop is no pointer");
  return 1;
}

int
iges_parse_shell(IgesParams &p, void *rec, const char **why)
{
  auto &d = *static_cast<IgesShellData *>(rec);
  if (!p.get_int(&d.num_faces) || d.num_faces < 0 || !holds(p, 2 * int64_t(d.num_faces)))
    return fail(why, "face count out of range");
  // A face and its orientation flag share one index in the two arrays.
  d.face_ptr.assign(size_t(d.num_faces), -1);
  d.orientation.assign(size_t(d.num_faces), 0);
  for (size_t i = 0; i < size_t(d.num_faces); ++i)
    if (!p.get_ptr(&d.face_ptr[i]) || !p.get_int(&d.orientation[i]))
      return fail(why, "a face is out of range");
  return 1;
}

// --- Transforms.

void
IgesCircArcTrans(void *record, const IgesTransMatrix *m)
{
  auto &d = *static_cast<IgesCircArcData *>(record);
  // a and b are the radius vectors from the centre p1 to the start p2 and the end p3. The arc runs
  // counterclockwise from a to b in its own plane.
  const double ax = d.p2[0] - d.p1[0], ay = d.p2[1] - d.p1[1];
  const double bx = d.p3[0] - d.p1[0], by = d.p3[1] - d.p1[1];
  // The sign of the cross product tells the arcs apart. With the start at (1, 0) around the
  // origin, an end at (0, 1) gives 1, a quarter circle and the short kind; an end at (0, -1) gives
  // -1, three quarters and the big kind.
  const double cross = ax * by - bx * ay;
  const double dot = ax * bx + ay * by;
  const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
  // Radius vectors in a line within the arc test's tolerance count as a line: a half or a
  // full circle, never a sliver of arc the short or the long way.
  const bool in_line = std::fabs(cross) <= 0.001 * la || std::fabs(cross) <= 0.001 * la * lb;
  // In line, the dot product decides: an end on the start's side means a full circle, one opposite
  // it a half. A radius of zero also lands here, with dot 0, and counts as full.
  if (in_line)
    d.flag = dot >= 0 ? kIgesArcFull : kIgesArcHalf;
  else
    d.flag = cross > 0 ? kIgesArcShort : kIgesArcBig;
  // The kind is settled before the points are placed, because the test needs the flat coordinates
  // of the arc's own plane.
  map_point(m, d.p1[0], d.p1[1], d.z, d.t1);
  map_point(m, d.p2[0], d.p2[1], d.z, d.t2);
  // For a half or full circle the end lies in line with centre and start and cannot fix the plane.
  // t3 is then the point a quarter turn after the start: with the centre at the origin and the
  // start at (2, 0) it is (0, 2) before placing.
  if (d.flag == kIgesArcFull || d.flag == kIgesArcHalf)
    map_point(m, d.p1[0] - ay, d.p1[1] + ax, d.z, d.t3);
  else
    map_point(m, d.p3[0], d.p3[1], d.z, d.t3);
}

void
IgesSurfRevTrans(void *record, const IgesTransMatrix *m)
{
  auto &d = *static_cast<IgesSurfRevData *>(record);
  for (int r = 0; r < 3; ++r) {
    // The matrix is copied into the record, which therefore does not depend on m afterwards; a
    // null m gives the identity and no translation.
    for (int c = 0; c < 3; ++c)
      d.r[r][c] = m ? m->r[r][c] : (r == c ? 1.0 : 0.0);
    d.t[r] = m ? m->t[r] : 0.0;
  }
}

// --- Release routines.

template <typename R, typename F>
void
release(void *record, F clear)
{
  // The clear functions swap each vector with an empty temporary, which gives its storage back at
  // once, where clear() would keep the capacity. The record itself is not freed, and releasing it
  // twice does no harm.
  clear(*static_cast<R *>(record));
}

void
IgesCompCrvFree(void *r)
{
  release<IgesCompCrvData>(r, [](auto &d) { std::vector<int>().swap(d.entities); });
}
void
IgesParamSplCrvFree(void *r)
{
  release<IgesParamSplCrvData>(r, [](auto &d) {
    std::vector<double>().swap(d.t);
    for (int c = 0; c < 4; ++c) {
      std::vector<double>().swap(d.x[c]);
      std::vector<double>().swap(d.y[c]);
      std::vector<double>().swap(d.z[c]);
    }
  });
}
void
IgesParamSplSurfFree(void *r)
{
  release<IgesParamSplSurfData>(r, [](auto &d) {
    std::vector<double>().swap(d.tu);
    std::vector<double>().swap(d.tv);
    for (int c = 0; c < 16; ++c) {
      std::vector<double>().swap(d.x[c]);
      std::vector<double>().swap(d.y[c]);
      std::vector<double>().swap(d.z[c]);
    }
  });
}
// The counts and the evaluator pointer keep their values while the arrays are emptied, so a
// released record must not be evaluated.
void
IgesBSplCrvFree(void *r)
{
  release<IgesBSplCrvData>(r, [](auto &d) {
    for (auto *v : {&d.T, &d.W, &d.X, &d.Y, &d.Z})
      std::vector<double>().swap(*v);
  });
}
void
IgesBSplSurfFree(void *r)
{
  release<IgesBSplSurfData>(r, [](auto &d) {
    for (auto *v : {&d.S, &d.T, &d.W, &d.X, &d.Y, &d.Z})
      std::vector<double>().swap(*v);
  });
}
void
IgesTrimParamSurfFree(void *r)
{
  release<IgesTrimParamSurfData>(r, [](auto &d) { std::vector<int>().swap(d.bounds); });
}
void
IgesVertexFree(void *r)
{
  release<IgesVertexData>(r, [](auto &d) {
    for (auto *v : {&d.X, &d.Y, &d.Z})
      std::vector<double>().swap(*v);
  });
}
void
IgesEdgeFree(void *r)
{
  release<IgesEdgeData>(r, [](auto &d) {
    for (auto *v :
         {&d.curves, &d.start_vert_ptr, &d.start_vert_indx, &d.end_vert_ptr, &d.end_vert_indx})
      std::vector<int>().swap(*v);
  });
}
void
IgesLoopFree(void *r)
{
  release<IgesLoopData>(r, [](auto &d) {
    for (auto *v : {&d.edge_type, &d.edge_ptr, &d.edge_indx, &d.orientation, &d.num_space_curves})
      std::vector<int>().swap(*v);
    // Swapping the outer vector takes the inner ones of all members with it.
    std::vector<std::vector<int>>().swap(d.isoparam_flag);
    std::vector<std::vector<int>>().swap(d.space_curve_ptr);
  });
}
void
IgesFaceFree(void *r)
{
  release<IgesFaceData>(r, [](auto &d) { std::vector<int>().swap(d.loop_ptr); });
}
void
IgesShellFree(void *r)
{
  release<IgesShellData>(r, [](auto &d) {
    std::vector<int>().swap(d.face_ptr);
    std::vector<int>().swap(d.orientation);
  });
}
void
IgesMsboFree(void *r)
{
  release<IgesMsboData>(r, [](auto &d) {
    std::vector<int>().swap(d.void_ptr);
    std::vector<int>().swap(d.v_orient);
  });
}
void
IgesAttTblFree(void *r)
{
  release<IgesAttTblData>(r, [](auto &d) {
    std::vector<char>().swap(d.name);
    for (auto *v : {&d.att_type, &d.att_data_type, &d.att_value_cnt})
      std::vector<int>().swap(*v);
    // This also frees the string held by each attribute value.
    std::vector<std::vector<AttVal>>().swap(d.value);
  });
}
