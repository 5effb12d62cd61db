// Interpolating control nets (curve, patch, triangle) and the parameter maps that fill a grid or
// a triangle from its boundary.
#include "Spl/spl_defs.h"

#include "Utl/utl_mm.h"

#include <algorithm>

namespace {

// Multipliers of the Thomas algorithm for tridiag(1, 4, 1): β[1] = 1/4, β[i] = 1/(4 − β[i−1]),
// filled up to index last.
float *
new_multipliers(int count, int last)
{
  float *beta = static_cast<float *>(utl_calloc(static_cast<size_t>(count), sizeof(float)));
  if (last >= 1)
    beta[1] = 0.25f;
  for (int i = 2; i <= last; ++i)
    beta[i] = 1.0f / (4.0f - beta[i - 1]);
  return beta;
}

// Solves tridiag(1, 4, 1) for the values x[2..k] whose right sides are in place, x[i] being
// pts[first + stride·i], coordinate by coordinate.
void
solve_line(const float *beta, int k, float (*pts)[3], int first, int stride)
{
  for (int c = 0; c < 3; ++c) {
    auto x = [&](int i) -> float & { return pts[first + stride * i][c]; };
    x(2) = beta[1] * x(2);
    for (int i = 2; i <= k - 1; ++i)
      x(i + 1) = beta[i] * (x(i + 1) - x(i));
    for (int i = k - 2; i >= 1; --i)
      x(i + 1) = x(i + 1) - beta[i] * x(i + 2);
  }
}

// Right sides 6·D of an interpolated line x[2..k] whose end values x[1] and x[k+1] are set.
void
line_rhs(
    float (*pts)[3], int first, int stride, int k, const float (*data)[3], int dfirst, int dstride)
{
  for (int i = 2; i <= k; ++i)
    for (int c = 0; c < 3; ++c)
      pts[first + stride * i][c] = 6.0f * data[dfirst + dstride * (i - 1)][c];
  for (int c = 0; c < 3; ++c) {
    pts[first + stride * 2][c] -= pts[first + stride * 1][c];
    pts[first + stride * k][c] -= pts[first + stride * (k + 1)][c];
  }
}

void
copy3(float *dst, const float *src)
{
  dst[0] = src[0];
  dst[1] = src[1];
  dst[2] = src[2];
}

// dst = 2·a − b.
void
reflect(float *dst, const float *a, const float *b)
{
  for (int c = 0; c < 3; ++c)
    dst[c] = 2.0f * a[c] - b[c];
}

// dst = 4·a − 2·b − 2·c + d.
void
reflect_corner(float *dst, const float *a, const float *b, const float *c, const float *d)
{
  for (int k = 0; k < 3; ++k)
    dst[k] = 4.0f * a[k] - 2.0f * b[k] - 2.0f * c[k] + d[k];
}

// The two inner control points of the cubic Bezier curve through A, B, E, F at its thirds.
void
edge_controls(const float *a, const float *b, const float *e, const float *f, float *ca, float *cf)
{
  for (int c = 0; c < 3; ++c) {
    ca[c] = (-5.0f * a[c] + 18.0f * b[c] - 9.0f * e[c] + 2.0f * f[c]) / 6.0f;
    cf[c] = (2.0f * a[c] - 9.0f * b[c] + 18.0f * e[c] - 5.0f * f[c]) / 6.0f;
  }
}

} // namespace

void
spl_get_crv_net(int *np, float points[][3], float *u, float coords[][3])
{
  int n = *np;
  float *beta = new_multipliers(n + 2, n + 1);
  for (int i = 0; i <= n + 4; ++i)
    u[i] = static_cast<float>(i - 2);
  copy3(coords[1], points[0]);
  copy3(coords[n + 1], points[n]);
  if (n > 1) {
    line_rhs(coords, 0, 1, n, points, 0, 1);
    solve_line(beta, n, coords, 0, 1);
  }
  reflect(coords[0], coords[1], coords[2]);
  reflect(coords[n + 2], coords[n + 1], coords[n]);
  utl_free(beta);
}

void
spl_get_qua_net(int *np, int *mp, float points[][3], float *u, float *v, float coords[][3])
{
  const int n = *np, m = *mp, w = n + 3, dw = n + 1;
  const int big = std::max(n, m);
  float *beta = new_multipliers(big + 5, big - 1);
  auto c = [&](int i, int j) -> float * { return coords[w * j + i]; };
  auto d = [&](int i, int j) -> const float * { return points[dw * j + i]; };

  for (int i = 0; i <= n + 4; ++i)
    u[i] = static_cast<float>(i - 2);
  for (int j = 0; j <= m + 4; ++j)
    v[j] = static_cast<float>(j - 2);
  copy3(c(1, 1), d(0, 0));
  copy3(c(n + 1, 1), d(n, 0));
  copy3(c(1, m + 1), d(0, m));
  copy3(c(n + 1, m + 1), d(n, m));

  // Boundary lines: the columns i = 1 and n+1 in v, the rows j = 1 and m+1 in u.
  if (m > 1) {
    for (int side = 0; side < 2; ++side) {
      int i = side == 0 ? 1 : n + 1;
      line_rhs(coords, i, w, m, points, i - 1, dw);
      solve_line(beta, m, coords, i, w);
    }
  }
  if (n > 1) {
    for (int side = 0; side < 2; ++side) {
      int j = side == 0 ? 1 : m + 1;
      line_rhs(coords, w * j, 1, n, points, dw * (j - 1), 1);
      solve_line(beta, n, coords, w * j, 1);
    }
  }

  if (n > 1 && m > 1) {
    static constexpr float wt[3] = {1.0f, 4.0f, 1.0f};
    auto on_boundary = [&](int i, int j) { return i == 1 || i == n + 1 || j == 1 || j == m + 1; };
    for (int j = 2; j <= m; ++j)
      for (int i = 2; i <= n; ++i) {
        float r[3];
        for (int k = 0; k < 3; ++k)
          r[k] = 36.0f * d(i - 1, j - 1)[k];
        for (int b = -1; b <= 1; ++b)
          for (int a = -1; a <= 1; ++a) {
            if (!on_boundary(i + a, j + b))
              continue;
            float f = wt[a + 1] * wt[b + 1];
            for (int k = 0; k < 3; ++k)
              r[k] -= f * c(i + a, j + b)[k];
          }
        copy3(c(i, j), r);
      }
    // The inner system is the Kronecker product of two tridiagonal ones: forward sweeps along
    // u and along v, then one combined backward sweep.
    for (int k = 0; k < 3; ++k) {
      auto x = [&](int i, int j) -> float & { return c(i, j)[k]; };
      for (int j = 2; j <= m; ++j) {
        x(2, j) = beta[1] * x(2, j);
        for (int i = 2; i <= n - 1; ++i)
          x(i + 1, j) = beta[i] * (x(i + 1, j) - x(i, j));
      }
      for (int i = 2; i <= n; ++i) {
        x(i, 2) = beta[1] * x(i, 2);
        for (int j = 2; j <= m - 1; ++j)
          x(i, j + 1) = beta[j] * (x(i, j + 1) - x(i, j));
      }
      for (int j = m - 1; j >= 2; --j)
        x(n, j) = x(n, j) - beta[j - 1] * x(n, j + 1);
      for (int i = n - 1; i >= 2; --i) {
        float s = beta[i - 1] * x(i + 1, m);
        x(i, m) = x(i, m) - s;
        for (int j = m - 1; j >= 2; --j) {
          float f = beta[i - 1] * x(i + 1, j);
          x(i, j) = x(i, j) - beta[j - 1] * (x(i, j + 1) + s) - f;
          s = f;
        }
      }
    }
  }

  // The reflected ring makes every side a natural end.
  reflect_corner(c(0, 0), c(1, 1), c(1, 2), c(2, 1), c(2, 2));
  reflect_corner(c(n + 2, 0), c(n + 1, 1), c(n + 1, 2), c(n, 1), c(n, 2));
  reflect_corner(c(0, m + 2), c(1, m + 1), c(1, m), c(2, m + 1), c(2, m));
  reflect_corner(c(n + 2, m + 2), c(n + 1, m + 1), c(n + 1, m), c(n, m + 1), c(n, m));
  for (int i = 1; i <= n + 1; ++i) {
    reflect(c(i, 0), c(i, 1), c(i, 2));
    reflect(c(i, m + 2), c(i, m + 1), c(i, m));
  }
  for (int j = 1; j <= m + 1; ++j) {
    reflect(c(0, j), c(1, j), c(2, j));
    reflect(c(n + 2, j), c(n + 1, j), c(n, j));
  }
  utl_free(beta);
}

void
spl_get_tri_net(float points[][3], float coords[][3])
{
  copy3(coords[0], points[0]);
  copy3(coords[3], points[3]);
  copy3(coords[9], points[9]);
  edge_controls(points[0], points[1], points[2], points[3], coords[1], coords[2]);
  edge_controls(points[0], points[4], points[7], points[9], coords[4], coords[7]);
  edge_controls(points[3], points[6], points[8], points[9], coords[6], coords[8]);
  // At (1/3, 1/3) the corners weigh 1/27, the edge points 1/9 and the centre 2/9.
  for (int k = 0; k < 3; ++k)
    coords[5][k] =
        4.5f * points[5][k] - (coords[0][k] + coords[3][k] + coords[9][k]) / 6.0f -
        (coords[1][k] + coords[2][k] + coords[4][k] + coords[6][k] + coords[7][k] + coords[8][k]) /
            2.0f;
}

void
spl_gen_bimap(int *n, int *m, float bdry[][3], float net[][3])
{
  const int nn = *n, mm = *m, w = nn + 1;
  auto g = [&](int i, int j) -> float * { return net[w * j + i]; };
  int k = 0;
  for (int j = 0; j < mm; ++j)
    copy3(g(0, j), bdry[k++]);
  for (int i = 0; i < nn; ++i)
    copy3(g(i, mm), bdry[k++]);
  for (int j = mm; j >= 1; --j)
    copy3(g(nn, j), bdry[k++]);
  for (int i = nn; i >= 1; --i)
    copy3(g(i, 0), bdry[k++]);
  for (int j = 1; j <= mm - 1; ++j)
    for (int i = 1; i <= nn - 1; ++i) {
      float a = static_cast<float>(nn - i) / static_cast<float>(nn);
      float b = static_cast<float>(i) / static_cast<float>(nn);
      float c = static_cast<float>(mm - j) / static_cast<float>(mm);
      float d = static_cast<float>(j) / static_cast<float>(mm);
      for (int q = 0; q < 3; ++q)
        g(i, j)[q] =
            c * g(i, 0)[q] + d * g(i, mm)[q] + a * g(0, j)[q] + b * g(nn, j)[q] -
            (c * a * g(0, 0)[q] + c * b * g(nn, 0)[q] + d * b * g(nn, mm)[q] + d * a * g(0, mm)[q]);
    }
}

void
spl_gen_trimap(float bdry[][3], float net[][3])
{
  static constexpr int order[9] = {0, 1, 2, 3, 6, 8, 9, 7, 4};
  for (int k = 0; k < 9; ++k)
    copy3(net[order[k]], bdry[k]);
  for (int q = 0; q < 3; ++q)
    net[5][q] = (net[1][q] + net[2][q] + net[4][q] + net[6][q] + net[7][q] + net[8][q]) / 4.0f -
                (net[0][q] + net[3][q] + net[9][q]) / 6.0f;
}
