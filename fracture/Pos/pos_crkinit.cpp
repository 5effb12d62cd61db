// Crack-initiation frame at a point of given stress.
#include "Pos/pos_crkinit.h"

#include "Gbl/gbl_transrot.h"
#include "Pos/pos_int.h"
#include "Pos/pos_sup.h"
#include "Utl/utl_echo.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

PosTriadHook triad_hook = {nullptr, nullptr};

using Vec = double[3];

constexpr auto cross = pos_cross3;
constexpr auto dot = pos_dot3;

void
normalise(double *v)
{
  const double l = std::sqrt(dot(v, v));
  for (int j = 0; j < 3; j++)
    v[j] /= l;
}

// A unit vector perpendicular to the unit vector u: the coordinate axis least along u with its
// u part taken out.
void
perpendicular(const double *u, double *v)
{
  int k = 0;
  for (int j = 1; j < 3; j++)
    if (std::fabs(u[j]) < std::fabs(u[k]))
      k = j;
  for (int j = 0; j < 3; j++)
    v[j] = (j == k ? 1.0 : 0.0) - u[k] * u[j];
  normalise(v);
}

// A direction of the eigenvalue p: the cofactors of the first row of S - p I, or of the next
// row where those are small against the largest; 0 when all vanish (a repeated root).
int
direction(const double m[3][3], double p, double tol, double *e)
{
  double r[3][3];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      r[i][j] = m[i][j] - (i == j ? p : 0.0);
  Vec cof[3];
  cross(r[1], r[2], cof[0]);
  cross(r[2], r[0], cof[1]);
  cross(r[0], r[1], cof[2]);
  double len[3], best = 0.0;
  for (int i = 0; i < 3; i++) {
    len[i] = std::sqrt(dot(cof[i], cof[i]));
    best = std::max(best, len[i]);
  }
  if (!(best > tol))
    return 0;
  for (int i = 0; i < 3; i++)
    if (len[i] >= 0.1 * best) {
      for (int j = 0; j < 3; j++)
        e[j] = cof[i][j] / len[i];
      return 1;
    }
  return 0;
}

void
print_sigmas(const float *p, const float *e1, const float *e2, const float *e3)
{
  utl_echo_printf("Sigma_1: (%lg) %lg %lg %lg \n", p[0], e1[0], e1[1], e1[2]);
  utl_echo_printf("Sigma_2: (%lg) %lg %lg %lg \n", p[1], e2[0], e2[1], e2[2]);
  utl_echo_printf("Sigma_3: (%lg) %lg %lg %lg \n", p[2], e3[0], e3[1], e3[2]);
}

void
print_rotation(const float trans[3][3])
{
  float a, b, g;
  TransformRotationAngles(trans, &a, &b, &g);
  utl_echo_printf("Rotation:  about_z=%f, about_y=%f, about_x=%f\n", a * 180.0 / kPi,
                  b * 180.0 / kPi, g * 180.0 / kPi);
}

} // namespace

void
pos_PStressDir(const float *s, float *p, float *e1, float *e2, float *e3, int *)
{
  const double sxx = s[0], syy = s[1], szz = s[2], sxy = s[3], sxz = s[4], syz = s[5];
  const double scale2 = sxx * sxx + syy * syy + szz * szz + 2 * (sxy * sxy + sxz * sxz + syz * syz);
  // The roots of the characteristic cubic by the root finder of the stored principal stresses
  // (it recognises repeated roots), largest first.
  const double a[6] = {sxx, syy, szz, sxy, sxz, syz};
  double asc[3];
  PosEigenValues(a, asc);
  const double pk[3] = {asc[2], asc[1], asc[0]};
  const double m[3][3] = {{sxx, sxy, sxz}, {sxy, syy, syz}, {sxz, syz, szz}};
  // Cofactors are quadratic in the stress; below this they are rounding noise.
  const double tol = 1e-9 * scale2;
  Vec e[3];
  int ok[3];
  for (int k = 0; k < 3; k++)
    ok[k] = direction(m, pk[k], tol, e[k]);
  static constexpr double kAxes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  if (ok[0] && (ok[1] || ok[2])) {
    if (!ok[1]) { // e2 = e3 x e1
      cross(e[2], e[0], e[1]);
      normalise(e[1]);
    }
    // Orthogonal to e1 and closing a right-handed frame.
    const double d = dot(e[1], e[0]);
    for (int j = 0; j < 3; j++)
      e[1][j] -= d * e[0][j];
    normalise(e[1]);
    cross(e[0], e[1], e[2]);
  } else if (ok[0]) {
    perpendicular(e[0], e[1]);
    cross(e[0], e[1], e[2]);
  } else if (ok[2]) {
    perpendicular(e[2], e[0]);
    cross(e[2], e[0], e[1]);
  } else if (ok[1]) { // not reached for a symmetric tensor
    perpendicular(e[1], e[0]);
    cross(e[0], e[1], e[2]);
  } else {
    for (int k = 0; k < 3; k++)
      for (int j = 0; j < 3; j++)
        e[k][j] = kAxes[k][j];
  }
  float *out[3] = {e1, e2, e3};
  for (int k = 0; k < 3; k++) {
    p[k] = static_cast<float>(pk[k]);
    for (int j = 0; j < 3; j++)
      out[k][j] = static_cast<float>(e[k][j]);
  }
}

void
pos_set_triad_hook(const PosTriadHook *hook)
{
  triad_hook = hook ? *hook : PosTriadHook{nullptr, nullptr};
}

void
OffTriadSegment(void *)
{
  if (triad_hook.hide)
    triad_hook.hide();
}

void
pos_crk_init(GeoPoint pt, const float *stress)
{
  float p[3], e1[3], e2[3], e3[3];
  pos_PStressDir(stress, p, e1, e2, e3, nullptr);
  print_sigmas(p, e1, e2, e3);

  const GeoPoint tri[4] = {pt,
                           {pt.x + e2[0], pt.y + e2[1], pt.z + e2[2]},
                           {pt.x + e3[0], pt.y + e3[1], pt.z + e3[2]},
                           {pt.x + e1[0], pt.y + e1[1], pt.z + e1[2]}};
  OffTriadSegment(nullptr);
  if (triad_hook.show)
    triad_hook.show(tri);

  const float frame[3][3] = {{e2[0], e2[1], e2[2]}, {e3[0], e3[1], e3[2]}, {e1[0], e1[1], e1[2]}};
  const float ident[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  float trans[3][3];
  MakeTransMatrix(frame, ident, trans);
  utl_echo_printf("\n");
  utl_echo_printf("Origin for crack initiation: x=%f  y=%f  z=%f\n", pt.x, pt.y, pt.z);
  print_rotation(trans);
}

void
pos_crk_init_BEM(GeoPoint pt, GeoPoint n_pt0, GeoPoint n_pt1, const float *stress)
{
  float p[3], e1f[3], e2f[3], e3f[3];
  pos_PStressDir(stress, p, e1f, e2f, e3f, nullptr);
  print_sigmas(p, e1f, e2f, e3f);
  GeoPlanEqn plane;
  GeoGenPlanEqn(&pt, &n_pt0, &n_pt1, &plane);
  const double n[3] = {plane.a, plane.b, plane.c};
  const double e1[3] = {e1f[0], e1f[1], e1f[2]};
  double mth[3], srf[3];
  cross(e1, n, mth);
  cross(e1, mth, srf);
  utl_echo_printf("crk_mouth_points: (%f %f %f)  (%f %f %f) \n", pt.x + 0.01 * mth[0],
                  pt.y + 0.01 * mth[1], pt.z + 0.01 * mth[2], pt.x - 0.01 * mth[0],
                  pt.y - 0.01 * mth[1], pt.z - 0.01 * mth[2]);
  utl_echo_printf("crk_front_point: (%f %f %f) \n", pt.x + 0.01 * srf[0], pt.y + 0.01 * srf[1],
                  pt.z + 0.01 * srf[2]);
  const float frame[3][3] = {{float(mth[0]), float(mth[1]), float(mth[2])},
                             {float(srf[0]), float(srf[1]), float(srf[2])},
                             {e1f[0], e1f[1], e1f[2]}};
  const float ident[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  float trans[3][3];
  MakeTransMatrix(ident, frame, trans);
  utl_echo_printf("\n");
  utl_echo_printf("Translation: x=%f  y=%f  z=%f\n", pt.x, pt.y, pt.z);
  print_rotation(trans);
}
