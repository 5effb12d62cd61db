// Cubic triangular Bezier patches: de Casteljau evaluation with partial derivatives and normal.
#include "Spl/spl_defs.h"

#include "Err/err_pckg.h"
#include "Spl/spl_int.h"

#include <cmath>

namespace {

// Index of the control point of u-degree i and v-degree j.
constexpr int row_start[4] = {0, 4, 7, 9};

constexpr int
idx(int i, int j)
{
  return row_start[i] + j;
}

// Snaps one parameter onto [0, 1] when it lies outside by no more than the snap band.
void
snap_unit(float *p)
{
  if (-spl::TOLER <= *p && *p <= 0.0f)
    *p = 0.0f;
  else if (1.0f <= *p && *p <= 1.0f + spl::TOLER)
    *p = 1.0f;
}

bool
in_unit(float p)
{
  return p >= 0.0f && p <= 1.0f;
}

bool
snap_and_check(float *uevl, float *vevl)
{
  snap_unit(uevl);
  snap_unit(vevl);
  if (in_unit(*uevl) && in_unit(*vevl))
    return true;
  err_assert_error(ERR_INFORMATION, "BAD_EVLTRI_PARAM", nullptr, ERR_NO_PARAM);
  return false;
}

// The two quadratic levels of de Casteljau on six values laid out as idx(i, j), i + j ≤ 2.
float
quadratic(float u, float v, float w, const float *q)
{
  float l2[3];
  const int cells[3][2] = {{0, 0}, {0, 1}, {1, 0}};
  for (int k = 0; k < 3; ++k) {
    int i = cells[k][0], j = cells[k][1];
    l2[k] = w * q[idx(i, j)] + v * q[idx(i, j + 1)] + u * q[idx(i + 1, j)];
  }
  return w * l2[0] + v * l2[1] + u * l2[2];
}

// The parameters with w = 1 − u − v, and a copy of the control points.
struct TriEval {
  float u, v, w;
  float coords[10][3];
};

float
point_coord(const TriEval &e, int c)
{
  float l1[10];
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; i + j <= 2; ++j)
      l1[idx(i, j)] = e.w * e.coords[idx(i, j)][c] + e.v * e.coords[idx(i, j + 1)][c] +
                      e.u * e.coords[idx(i + 1, j)][c];
  return quadratic(e.u, e.v, e.w, l1);
}

// One coordinate of a derivative, reduced from the six differences
// 3·(N(i+ai, j+aj) − N(i+bi, j+bj)), i + j ≤ 2.
float
diff_coord(const TriEval &e, int c, int ai, int aj, int bi, int bj)
{
  float d[10];
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; i + j <= 2; ++j)
      d[idx(i, j)] = 3.0f * (e.coords[idx(i + ai, j + aj)][c] - e.coords[idx(i + bi, j + bj)][c]);
  return quadratic(e.u, e.v, e.w, d);
}

bool
unit_normal(const float *a, const float *b, float *norm)
{
  norm[0] = a[1] * b[2] - a[2] * b[1];
  norm[1] = a[2] * b[0] - a[0] * b[2];
  norm[2] = a[0] * b[1] - a[1] * b[0];
  float len = std::sqrt(norm[0] * norm[0] + norm[1] * norm[1] + norm[2] * norm[2]);
  if (!(len > 0.0f))
    return false;
  norm[0] /= len;
  norm[1] /= len;
  norm[2] /= len;
  return true;
}

TriEval
setup(float u, float v, float coords[][3])
{
  TriEval e;
  e.u = u;
  e.v = v;
  e.w = 1.0f - u - v;
  for (int k = 0; k < 10; ++k)
    for (int c = 0; c < 3; ++c)
      e.coords[k][c] = coords[k][c];
  return e;
}

} // namespace

int
spl_evl_tri(
    int *norm_flag, float *uevl, float *vevl, float coords[][3], float *spl_val, float *norm)
{
  if (!snap_and_check(uevl, vevl))
    return 0;
  TriEval e = setup(*uevl, *vevl, coords);
  for (int c = 0; c < 3; ++c)
    spl_val[c] = point_coord(e, c);
  if (*norm_flag != 1)
    return 1;
  // ∂/∂u × (∂/∂v − ∂/∂u) equals ∂/∂u × ∂/∂v.
  float du[3], dvu[3];
  for (int c = 0; c < 3; ++c) {
    du[c] = diff_coord(e, c, 1, 0, 0, 0);
    dvu[c] = diff_coord(e, c, 0, 1, 1, 0);
  }
  if (!unit_normal(du, dvu, norm)) {
    err_assert_error(ERR_INFORMATION, "NULL_EVLTRI_NORMAL", nullptr, ERR_NO_PARAM);
    return 0;
  }
  return 1;
}

int
spl_evl_tri_jac(float *uevl,
                float *vevl,
                float coords[][3],
                float *spl_val,
                float *der_u,
                float *der_v,
                float *norm)
{
  if (!snap_and_check(uevl, vevl))
    return 0;
  TriEval e = setup(*uevl, *vevl, coords);
  for (int c = 0; c < 3; ++c) {
    spl_val[c] = point_coord(e, c);
    der_u[c] = diff_coord(e, c, 1, 0, 0, 0);
    der_v[c] = diff_coord(e, c, 0, 1, 0, 0);
  }
  if (!unit_normal(der_u, der_v, norm)) {
    err_assert_error(ERR_INFORMATION, "NULL_EVLTRI_NORMAL", nullptr, ERR_NO_PARAM);
    return 0;
  }
  return 1;
}
