// Cubic B-spline curves: reduction of a parameter to the canonical form of its span, and the de
// Boor recursion (with first and second derivatives) on that form.
#include "Spl/spl_defs.h"

#include "Err/err_pckg.h"
#include "Spl/spl_int.h"

namespace {

// Blend factor (t − lo) / (hi − lo), or 0 for an empty knot interval.
float
blend(float t, float lo, float hi)
{
  // With ascending knots, every interval de_boor passes contains the span l[2] to l[3], so the
  // width is 0 only if that span is empty. The blend then keeps the left point.
  float d = hi - lo;
  return d == 0.0f ? 0.0f : (t - lo) / d;
}

// Difference factor deg / (hi − lo), or 0 for an empty knot interval.
float
factor(float deg, float lo, float hi)
{
  float d = hi - lo;
  return d == 0.0f ? 0.0f : deg / d;
}

// One coordinate of a canonical span: value and, when asked, both derivatives.
void
de_boor(float t, const float *l, const float *q, float *val, float *d1, float *d2)
{
  // Four points shrink to three, two and one. For knots 0 to 5, t = 2 and q = 0, 0, 6, 0, q1 is 0,
  // 2, 6 and q2 is 1, 2, so the value is 1; the first derivative is 3 and the second 6.
  float q1[3], dd1[3];
  for (int i = 0; i < 3; ++i) {
    float a = blend(t, l[i], l[i + 3]);
    q1[i] = (1.0f - a) * q[i] + a * q[i + 1];
    // These differences are the control points of the derivative curve, so the later levels blend
    // them with the same factors as the points.
    dd1[i] = (q[i + 1] - q[i]) * factor(3.0f, l[i], l[i + 3]);
  }
  float q2[2], dd2[2], e[2];
  for (int i = 1; i <= 2; ++i) {
    float a = blend(t, l[i], l[i + 2]);
    q2[i - 1] = (1.0f - a) * q1[i - 1] + a * q1[i];
    dd2[i - 1] = (1.0f - a) * dd1[i - 1] + a * dd1[i];
    e[i - 1] = (dd1[i] - dd1[i - 1]) * factor(2.0f, l[i], l[i + 2]);
  }
  float a = blend(t, l[2], l[3]);
  *val = (1.0f - a) * q2[0] + a * q2[1];
  // Only d1 is tested, so d2 must be given whenever d1 is.
  if (d1) {
    *d1 = (1.0f - a) * dd2[0] + a * dd2[1];
    *d2 = (1.0f - a) * e[0] + a * e[1];
  }
}

// Point i of the extended net of a PSEUDO_END_NET or MULTIPLE_END_NET curve.
void
ext_point(Spl_bdy_cond cond, float coords[][3], int n, int i, float out[3])
{
  for (int c = 0; c < 3; ++c) {
    // Spans 1 to n ask for indices -1 to n + 1, so one extra point per end is enough. Reflection
    // turns end values 1 and 3 into -1; the other condition repeats the 1.
    if (i < 0)
      out[c] = cond == PSEUDO_END_NET ? 2.0f * coords[0][c] - coords[1][c] : coords[0][c];
    else if (i > n)
      out[c] = cond == PSEUDO_END_NET ? 2.0f * coords[n][c] - coords[n - 1][c] : coords[n][c];
    else
      out[c] = coords[i][c];
  }
}

} // namespace

namespace spl {

// The lower three knots depend on the distance of k from the start and the upper three on its
// distance from n, so a single span (n = 1) takes both end branches. With u[0] = 0 and u[1] = 1,
// span 1 begins with -2, -1, 0 when reflected and 0, 0, 0 when repeated.
void
end_knots(Spl_bdy_cond cond, int k, const float *u, int n, float loc[6])
{
  bool pseudo = cond == PSEUDO_END_NET;
  if (k == 1) {
    loc[0] = pseudo ? 3.0f * u[0] - 2.0f * u[1] : u[0];
    loc[1] = pseudo ? 2.0f * u[0] - u[1] : u[0];
    loc[2] = u[0];
  } else if (k == 2) {
    loc[0] = pseudo ? 2.0f * u[0] - u[1] : u[0];
    loc[1] = u[0];
    loc[2] = u[1];
  } else {
    loc[0] = static_cast<float>(k - 3);
    loc[1] = static_cast<float>(k - 2);
    loc[2] = static_cast<float>(k - 1);
  }
  if (k == n - 1) {
    loc[3] = u[n - 1];
    loc[4] = u[n];
    loc[5] = pseudo ? 2.0f * u[n] - u[n - 1] : u[n];
  } else if (k == n) {
    loc[3] = u[n];
    loc[4] = pseudo ? 2.0f * u[n] - u[n - 1] : u[n];
    loc[5] = pseudo ? 3.0f * u[n] - 2.0f * u[n - 1] : u[n];
  } else {
    loc[3] = static_cast<float>(k);
    loc[4] = static_cast<float>(k + 1);
    loc[5] = static_cast<float>(k + 2);
  }
}

} // namespace spl

int
spl_reduce_can_crv(Spl_bdy_cond *bound_cond,
                   float *uevl,
                   float *u,
                   float coords[][3],
                   int *n,
                   float *u_loc,
                   float *x_loc,
                   float *y_loc,
                   float *z_loc)
{
  float lo, hi;
  spl::range(*bound_cond, u, *n, &lo, &hi);
  // Must come before the span search, which does not test the range itself. The moved value goes
  // back through uevl, where the evaluators read it.
  if (!spl::snap(uevl, lo, hi)) {
    err_assert_error(ERR_INFORMATION, "BAD_EVLCRV_PARAM", nullptr, ERR_NO_PARAM);
    return 0;
  }
  int k = spl::span(*bound_cond, u, *n, *uevl);
  if (*bound_cond == FREE_END_NET) {
    // Since k runs from 2 to n - 1, the knots read end at u[n + 2] and the points at coords[n + 1
    // - 1]. This needs n of at least 3; with n = 3 the one span uses u[0] to u[5] and all four
    // points.
    for (int i = 0; i < 6; ++i)
      u_loc[i] = u[k - 2 + i];
    for (int i = 0; i < 4; ++i) {
      x_loc[i] = coords[k - 2 + i][0];
      y_loc[i] = coords[k - 2 + i][1];
      z_loc[i] = coords[k - 2 + i][2];
    }
    return 1;
  }
  spl::end_knots(*bound_cond, k, u, *n, u_loc);
  for (int i = 0; i < 4; ++i) {
    float p[3];
    ext_point(*bound_cond, coords, *n, k - 2 + i, p);
    x_loc[i] = p[0];
    y_loc[i] = p[1];
    z_loc[i] = p[2];
  }
  return 1;
}

void
spl_can_crv(float *uevl, float *u_loc, float *x, float *y, float *z, float *spl_val)
{
  // The coordinates share the knots but are otherwise independent; the null pointers skip the
  // derivatives.
  de_boor(*uevl, u_loc, x, &spl_val[0], nullptr, nullptr);
  de_boor(*uevl, u_loc, y, &spl_val[1], nullptr, nullptr);
  de_boor(*uevl, u_loc, z, &spl_val[2], nullptr, nullptr);
}

void
spl_can_full_crv(float *uevl,
                 float *u_loc,
                 float *x,
                 float *y,
                 float *z,
                 float *spl_val,
                 float *der_u,
                 float *der_u2)
{
  // The derivatives are taken in the curve parameter, so der_u is a tangent that is not scaled to
  // unit length.
  de_boor(*uevl, u_loc, x, &spl_val[0], &der_u[0], &der_u2[0]);
  de_boor(*uevl, u_loc, y, &spl_val[1], &der_u[1], &der_u2[1]);
  de_boor(*uevl, u_loc, z, &spl_val[2], &der_u[2], &der_u2[2]);
}

int
spl_evl_crv(
    Spl_bdy_cond *bound_cond, float *uevl, float *u, float coords[][3], int *n, float *spl_val)
{
  float u_loc[6], x[4], y[4], z[4];
  // After a rejection the local arrays are unset, so the result must be tested before they are
  // evaluated.
  if (spl_reduce_can_crv(bound_cond, uevl, u, coords, n, u_loc, x, y, z) != 1)
    return 0;
  spl_can_crv(uevl, u_loc, x, y, z, spl_val);
  return 1;
}

int
spl_evl_crv_der(Spl_bdy_cond *bound_cond,
                float *uevl,
                float *u,
                float coords[][3],
                int *n,
                float *spl_val,
                float *der_u,
                float *der_u2)
{
  float u_loc[6], x[4], y[4], z[4];
  if (spl_reduce_can_crv(bound_cond, uevl, u, coords, n, u_loc, x, y, z) != 1)
    return 0;
  // Uses *uevl as the reduction left it, so a parameter beyond an end yields the point and
  // derivatives at that end.
  spl_can_full_crv(uevl, u_loc, x, y, z, spl_val, der_u, der_u2);
  return 1;
}
