// Bicubic B-spline patches: reduction of (u, v) to the canonical form of its span (with the
// extended nets of the two end conditions), and the tensor-product de Boor recursion.
#include "Spl/spl_defs.h"

#include "Err/err_pckg.h"
#include "Spl/spl_int.h"

#include <cmath>

namespace {

using Grid = float[4][4];

// Fraction of the way of t from lo to hi. On a zero-length knot interval it returns 0 instead of
// dividing 0 by 0, so the level that uses it keeps its first point unchanged.
float
blend(float t, float lo, float hi)
{
  float d = hi - lo;
  return d == 0.0f ? 0.0f : (t - lo) / d;
}

// Scale of a control point difference in a derivative. Coincident knots give 0, which drops that
// difference instead of making it infinite.
float
factor(float deg, float lo, float hi)
{
  float d = hi - lo;
  return d == 0.0f ? 0.0f : deg / d;
}

// The blend factors of the three levels of one direction: level 1 (3), level 2 (2), level 3.
struct Alphas {
  float l1[3], l2[2], l3[1];
};

// Expects six local knots with t between l[2] and l[3], the span itself. With knots −2..3 and t =
// 0.5 the factors are 5/6, 1/2, 1/6 for level 1, 3/4, 1/4 for level 2 and 1/2 for level 3.
Alphas
alphas(float t, const float *l)
{
  Alphas a;
  for (int k = 0; k < 3; ++k)
    a.l1[k] = blend(t, l[k], l[k + 3]);
  for (int k = 0; k < 2; ++k)
    a.l2[k] = blend(t, l[k + 1], l[k + 3]);
  a.l3[0] = blend(t, l[2], l[3]);
  return a;
}

// One level in u: row k of out blends rows k and k+1 of in.
void
u_level(const float *alpha, int cnt, const Grid in, int cols, Grid out)
{
  for (int k = 0; k < cnt; ++k)
    for (int b = 0; b < cols; ++b)
      out[k][b] = (1.0f - alpha[k]) * in[k][b] + alpha[k] * in[k + 1][b];
}

// One level in v: column k of out blends columns k and k+1 of in.
void
v_level(const float *alpha, int cnt, const Grid in, int rows, Grid out)
{
  for (int i = 0; i < rows; ++i)
    for (int k = 0; k < cnt; ++k)
      out[i][k] = (1.0f - alpha[k]) * in[i][k] + alpha[k] * in[i][k + 1];
}

// One coordinate of the surface point. Levels in u and v alternate between two scratch grids,
// shrinking the net 4×4, 3×4, 3×3, 2×3, 2×2, 1×2, 1×1, so the counts passed to each call must
// follow that order. With uniform knots and t at the start of a span, one direction weighs its
// points 1/6, 4/6, 1/6, 0, which are the weights spl_get_qua_net inverts.
float
point_of(const Alphas &au, const Alphas &av, const Grid q)
{
  Grid a, b;
  u_level(au.l1, 3, q, 4, a);
  v_level(av.l1, 3, a, 3, b);
  u_level(au.l2, 2, b, 3, a);
  v_level(av.l2, 2, a, 2, b);
  u_level(au.l3, 1, b, 2, a);
  v_level(av.l3, 1, a, 1, b);
  return b[0][0];
}

// Differences of neighbouring rows, scaled by 3 over their knot distance, are the control points
// of the u derivative, which is quadratic in u. They take the place of level 1 in u, so only
// levels 2 and 3 of au follow, while v still runs all three.
float
u_derivative(const Alphas &au, const Alphas &av, const float *l, const Grid q)
{
  Grid a, b;
  for (int i = 0; i < 3; ++i) {
    float f = factor(3.0f, l[i], l[i + 3]);
    for (int j = 0; j < 4; ++j)
      a[i][j] = (q[i + 1][j] - q[i][j]) * f;
  }
  v_level(av.l1, 3, a, 3, b);
  u_level(au.l2, 2, b, 3, a);
  v_level(av.l2, 2, a, 2, b);
  u_level(au.l3, 1, b, 2, a);
  v_level(av.l3, 1, a, 1, b);
  return b[0][0];
}

// Mirror of u_derivative, with m holding the local v knots. Differencing columns leaves a 4×3
// grid, hence the levels start with u here.
float
v_derivative(const Alphas &au, const Alphas &av, const float *m, const Grid q)
{
  Grid a, b;
  for (int j = 0; j < 3; ++j) {
    float f = factor(3.0f, m[j], m[j + 3]);
    for (int i = 0; i < 4; ++i)
      a[i][j] = (q[i][j + 1] - q[i][j]) * f;
  }
  u_level(au.l1, 3, a, 3, b);
  v_level(av.l2, 2, b, 3, a);
  u_level(au.l2, 2, a, 2, b);
  v_level(av.l3, 1, b, 2, a);
  u_level(au.l3, 1, a, 1, b);
  return b[0][0];
}

// Weights of index i of the extended net along one direction: a point outside is the
// reflection 2·P(end) − P(next) (PSEUDO_END_NET) or the end point itself (MULTIPLE_END_NET).
int
ext_index(Spl_bdy_cond cond, int i, int last, int idx[2], float w[2])
{
  if (i >= 0 && i <= last) {
    idx[0] = i;
    w[0] = 1.0f;
    return 1;
  }
  // With spans from 1 to last, i is at most one step outside, −1 or last + 1. For last = 4, i = 5
  // gives 2·P4 − P3; the weights sum to 1, so the extended net moves with the patch.
  int end = i < 0 ? 0 : last;
  if (cond == MULTIPLE_END_NET) {
    idx[0] = end;
    w[0] = 1.0f;
    return 1;
  }
  idx[0] = end;
  w[0] = 2.0f;
  idx[1] = i < 0 ? 1 : last - 1;
  w[1] = -1.0f;
  return 2;
}

// Local net of span (ui, vi) from the extended net X(ui−2+a, vi−2+b).
void
ext_net(Spl_bdy_cond cond, int ui, int vi, float coords[][3], int n, int m, Grid x, Grid y, Grid z)
{
  for (int a = 0; a < 4; ++a) {
    int ii[2], cu;
    float wu[2];
    cu = ext_index(cond, ui - 2 + a, n, ii, wu);
    for (int b = 0; b < 4; ++b) {
      int jj[2], cv;
      float wv[2];
      cv = ext_index(cond, vi - 2 + b, m, jj, wv);
      float p[3] = {0.0f, 0.0f, 0.0f};
      // The weights of the two directions multiply. A corner point outside in both, under
      // reflection, becomes 4·P(0,0) − 2·P(1,0) − 2·P(0,1) + P(1,1), the rule reflect_corner uses
      // in spl_net.cpp.
      for (int r = 0; r < cu; ++r)
        for (int s = 0; s < cv; ++s) {
          const float *c = coords[(n + 1) * jj[s] + ii[r]];
          float w = wu[r] * wv[s];
          p[0] += w * c[0];
          p[1] += w * c[1];
          p[2] += w * c[2];
        }
      x[a][b] = p[0];
      y[a][b] = p[1];
      z[a][b] = p[2];
    }
  }
}

// Copies the net without a bounds check: the caller must make sure that ui − 2 to ui + 1 and vi −
// 2 to vi + 1 exist. u runs fastest in coords, with n + 1 points to a row.
void
direct_net(int ui, int vi, float coords[][3], int n, Grid x, Grid y, Grid z)
{
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      const float *c = coords[(n + 1) * (vi - 2 + b) + (ui - 2 + a)];
      x[a][b] = c[0];
      y[a][b] = c[1];
      z[a][b] = c[2];
    }
}

void
end_routine(Spl_bdy_cond cond,
            int ui,
            int vi,
            float *u,
            float *v,
            float coords[][3],
            int n,
            int m,
            float *u_loc,
            float *v_loc,
            Grid x,
            Grid y,
            Grid z)
{
  spl::end_knots(cond, ui, u, n, u_loc);
  spl::end_knots(cond, vi, v, m, v_loc);
  ext_net(cond, ui, vi, coords, n, m, x, y, z);
}

// n = Su × Sv made unit; false (n left unnormalised) when its length is not positive.
bool
unit_normal(const float *du, const float *dv, float *norm)
{
  norm[0] = du[1] * dv[2] - du[2] * dv[1];
  norm[1] = du[2] * dv[0] - du[0] * dv[2];
  norm[2] = du[0] * dv[1] - du[1] * dv[0];
  float len = std::sqrt(norm[0] * norm[0] + norm[1] * norm[1] + norm[2] * norm[2]);
  // Written as a negated comparison so that a NaN length fails as well.
  if (!(len > 0.0f))
    return false;
  norm[0] /= len;
  norm[1] /= len;
  norm[2] /= len;
  return true;
}

} // namespace

void
spl_pseudo_end(int uintvl,
               int vintvl,
               float *u,
               float *v,
               float coords[][3],
               int *n,
               int *m,
               float *u_loc,
               float *v_loc,
               float x_loc[][4],
               float y_loc[][4],
               float z_loc[][4])
{
  end_routine(PSEUDO_END_NET, uintvl, vintvl, u, v, coords, *n, *m, u_loc, v_loc, x_loc, y_loc,
              z_loc);
}

void
spl_multiple_end(int uintvl,
                 int vintvl,
                 float *u,
                 float *v,
                 float coords[][3],
                 int *n,
                 int *m,
                 float *u_loc,
                 float *v_loc,
                 float x_loc[][4],
                 float y_loc[][4],
                 float z_loc[][4])
{
  end_routine(MULTIPLE_END_NET, uintvl, vintvl, u, v, coords, *n, *m, u_loc, v_loc, x_loc, y_loc,
              z_loc);
}

// uevl and vevl are in and out: they may come back moved, and the caller must evaluate with the
// returned values. Returns 0, with the local arrays unfilled, when either parameter is refused.
int
spl_reduce_can_qua(Spl_bdy_cond *bound_cond,
                   float *uevl,
                   float *vevl,
                   float *u,
                   float *v,
                   float coords[][3],
                   int *n,
                   int *m,
                   float *u_loc,
                   float *v_loc,
                   float x_loc[][4],
                   float y_loc[][4],
                   float z_loc[][4])
{
  Spl_bdy_cond cond = *bound_cond;
  float ulo, uhi, vlo, vhi;
  spl::range(cond, u, *n, &ulo, &uhi);
  spl::range(cond, v, *m, &vlo, &vhi);
  bool u_ok = spl::snap(uevl, ulo, uhi);
  bool v_ok = spl::snap(vevl, vlo, vhi);
  if (!u_ok || !v_ok) {
    err_assert_error(ERR_INFORMATION, "BAD_EVLQUA_PARAM", nullptr, ERR_NO_PARAM);
    return 0;
  }
  int ui = spl::span(cond, u, *n, *uevl);
  int vi = spl::span(cond, v, *m, *vevl);
  if (cond == FREE_END_NET) {
    // A free-end span ui runs from u[ui] to u[ui + 1], so the copy starts at ui − 2; in the other
    // nets it runs from u[ui − 1] to u[ui] and starts at ui − 3. Both put the span at local knots
    // 2 and 3.
    for (int i = 0; i < 6; ++i) {
      u_loc[i] = u[ui - 2 + i];
      v_loc[i] = v[vi - 2 + i];
    }
    direct_net(ui, vi, coords, *n, x_loc, y_loc, z_loc);
    return 1;
  }
  // The first span needs control point −1 and the last one point n + 1. One direction at an end is
  // enough to come here, since ext_index passes existing points through with weight 1.
  if (ui == 1 || ui == *n || vi == 1 || vi == *m) {
    if (cond == MULTIPLE_END_NET)
      spl_multiple_end(ui, vi, u, v, coords, n, m, u_loc, v_loc, x_loc, y_loc, z_loc);
    else
      spl_pseudo_end(ui, vi, u, v, coords, n, m, u_loc, v_loc, x_loc, y_loc, z_loc);
    // A clamped end has a zero derivative across it; just inside, the normal exists.
    if (cond == MULTIPLE_END_NET) {
      // The shift reaches the caller through the pointer, so searches such as spl_clst_pt_qua can
      // report a parameter 1.0e-5 inside the end. It also applies when only the point is wanted.
      if (*uevl == u[0])
        *uevl = *uevl + 1.0e-5f;
      if (*uevl == u[*n])
        *uevl = *uevl - 1.0e-5f;
      if (*vevl == v[0])
        *vevl = *vevl + 1.0e-5f;
      if (*vevl == v[*m])
        *vevl = *vevl - 1.0e-5f;
    }
    return 1;
  }
  // One span in from an end all four control points exist, but the knots do not: span 2 would read
  // u[−1] and span n − 1 would read u[n + 1]. For n = 6 only spans 3 and 4 copy their knots
  // directly.
  if (ui == 2 || ui == *n - 1 || vi == 2 || vi == *m - 1) {
    spl::end_knots(cond, ui, u, *n, u_loc);
    spl::end_knots(cond, vi, v, *m, v_loc);
  } else {
    for (int i = 0; i < 6; ++i) {
      u_loc[i] = u[ui - 3 + i];
      v_loc[i] = v[vi - 3 + i];
    }
  }
  direct_net(ui, vi, coords, *n, x_loc, y_loc, z_loc);
  return 1;
}

void
spl_can_qua(float *uevl,
            float *vevl,
            float *u_loc,
            float *v_loc,
            float x[][4],
            float y[][4],
            float z[][4],
            float *spl_val)
{
  Alphas au = alphas(*uevl, u_loc), av = alphas(*vevl, v_loc);
  spl_val[0] = point_of(au, av, x);
  spl_val[1] = point_of(au, av, y);
  spl_val[2] = point_of(au, av, z);
}

// The derivatives are with respect to the parameters and are not made unit, as the Newton steps
// need their true length.
void
spl_can_full_qua(float *uevl,
                 float *vevl,
                 float *u_loc,
                 float *v_loc,
                 float x[][4],
                 float y[][4],
                 float z[][4],
                 float *spl_val,
                 float *der_u,
                 float *der_v)
{
  Alphas au = alphas(*uevl, u_loc), av = alphas(*vevl, v_loc);
  float(*net[3])[4] = {x, y, z};
  for (int c = 0; c < 3; ++c) {
    spl_val[c] = point_of(au, av, net[c]);
    der_u[c] = u_derivative(au, av, u_loc, net[c]);
    der_v[c] = v_derivative(au, av, v_loc, net[c]);
  }
}

// norm is written only when norm_flag is 1. If the normal vanishes the result is 0, although
// spl_val already holds the point.
int
spl_evl_qua(Spl_bdy_cond *bound_cond,
            int *norm_flag,
            float *uevl,
            float *vevl,
            float *u,
            float *v,
            float coords[][3],
            int *n,
            int *m,
            float *spl_val,
            float *norm)
{
  float u_loc[6], v_loc[6];
  Grid x, y, z;
  if (spl_reduce_can_qua(bound_cond, uevl, vevl, u, v, coords, n, m, u_loc, v_loc, x, y, z) != 1)
    return 0;
  if (*norm_flag != 1) {
    spl_can_qua(uevl, vevl, u_loc, v_loc, x, y, z, spl_val);
    return 1;
  }
  float du[3], dv[3];
  spl_can_full_qua(uevl, vevl, u_loc, v_loc, x, y, z, spl_val, du, dv);
  if (!unit_normal(du, dv, norm)) {
    err_assert_error(ERR_INFORMATION, "NULL_EVLQUA_NORMAL", nullptr, ERR_NO_PARAM);
    return 0;
  }
  return 1;
}

int
spl_evl_qua_jac(Spl_bdy_cond *bound_cond,
                float *uevl,
                float *vevl,
                float *u,
                float *v,
                float coords[][3],
                int *n,
                int *m,
                float *spl_val,
                float *der_u,
                float *der_v,
                float *norm)
{
  float u_loc[6], v_loc[6];
  Grid x, y, z;
  if (spl_reduce_can_qua(bound_cond, uevl, vevl, u, v, coords, n, m, u_loc, v_loc, x, y, z) != 1)
    return 0;
  spl_can_full_qua(uevl, vevl, u_loc, v_loc, x, y, z, spl_val, der_u, der_v);
  // A vanishing normal returns 0 after the point and both derivatives have been stored. The patch
  // searches stop on that 0 within their iterations, while the first probe of spl_intsct_line_qua
  // ignores it and uses the derivatives.
  if (!unit_normal(der_u, der_v, norm)) {
    err_assert_error(ERR_INFORMATION, "NULL_EVLQUA_NORMAL", nullptr, ERR_NO_PARAM);
    return 0;
  }
  return 1;
}
