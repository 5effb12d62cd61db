// Body-load particular solutions against equilibrium and the constitutive law by finite
// differences, and the surface operators against linear displacement fields.
#include "model/cd_bodyload.h"

#include "element/ce_geometry.h"
#include "mesh_fixture.h"
#include "model/cd_domain.h"
#include "model/cd_mesh.h"
#include "model/ce_element.h"
#include "tul_capture.h"
#include "vec/tul_vec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double E = 200.0, NU = 0.3, RHO = 7.8;
const double MU = E / (2 * (1 + NU));
const double LAMBDA = NU * E / ((1 + NU) * (1 - 2 * NU));

void
install_region(double e, double nu, double rho)
{
  captured([&] {
    cd_init_properties();
    cd_region_rho(1, rho);
    cd_region_properties(1, e, nu);
  });
}

using Field = std::function<void(const double *x, double *u)>;
using Stress = std::function<void(const double *x, double *sigma)>; // 3 x 3 column-major

// Stress of the displacement field by central differences: lambda tr(eps) I + 2 mu eps.
void
stress_of_displacement(const Field &u, const double *x, double h, double *sigma)
{
  double g[3][3]; // g[m][j] = du_m/dx_j
  for (int j = 0; j < 3; j++) {
    double xp[3] = {x[0], x[1], x[2]}, xm[3] = {x[0], x[1], x[2]}, up[3], um[3];
    xp[j] += h;
    xm[j] -= h;
    u(xp, up);
    u(xm, um);
    for (int m = 0; m < 3; m++)
      g[m][j] = (up[m] - um[m]) / (2 * h);
  }
  const double tr = g[0][0] + g[1][1] + g[2][2];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      sigma[i + 3 * j] = (i == j ? LAMBDA * tr : 0.0) + MU * (g[i][j] + g[j][i]);
}

// div sigma by central differences.
void
divergence(const Stress &s, const double *x, double h, double *div)
{
  div[0] = div[1] = div[2] = 0;
  for (int j = 0; j < 3; j++) {
    double xp[3] = {x[0], x[1], x[2]}, xm[3] = {x[0], x[1], x[2]}, sp[9], sm[9];
    xp[j] += h;
    xm[j] -= h;
    s(xp, sp);
    s(xm, sm);
    for (int i = 0; i < 3; i++)
      div[i] += (sp[i + 3 * j] - sm[i + 3 * j]) / (2 * h);
  }
}

// ---- gravity -------------------------------------------------------------------------------

// A tilted triangle whose node 3 sits at x; returns the particular fields at node 3.
void
gravity_at(const double *x, double *u, double *t, double *normal)
{
  captured([&] {
    cd_clear_domain(0);
    add_node(1, x[0] + 1.0, x[1] + 0.2, x[2] - 0.3);
    add_node(2, x[0] - 0.4, x[1] + 1.1, x[2] + 0.5);
    add_node(3, x[0], x[1], x[2]);
    add_element(1, {1, 2, 3});
    ASSERT_EQ(gravity_field(1, 3, u, t), 1);
  });
  if (normal) {
    const double *p = cd_model()->xyz[3], *a = cd_model()->xyz[1], *b = cd_model()->xyz[2];
    const double xu[3] = {a[0] - p[0], a[1] - p[1], a[2] - p[2]};
    const double xv[3] = {b[0] - p[0], b[1] - p[1], b[2] - p[2]};
    normal[0] = xu[1] * xv[2] - xu[2] * xv[1];
    normal[1] = xu[2] * xv[0] - xu[0] * xv[2];
    normal[2] = xu[0] * xv[1] - xu[1] * xv[0];
    const double len =
        std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    for (int i = 0; i < 3; i++)
      normal[i] /= len;
  }
}

TEST(CdBodyload, GravityFieldIsInEquilibriumWithItsTraction)
{
  const double g = -9.81;
  install_region(E, NU, RHO);
  cd_define_gravity(g);
  const Field disp = [](const double *x, double *u) {
    double t[3];
    gravity_at(x, u, t, nullptr);
  };
  const Stress stress = [&](const double *x, double *s) {
    stress_of_displacement(disp, x, 1e-3, s);
  };
  const double points[][3] = {{0.3, -0.7, 1.2}, {2.0, 1.0, -0.5}, {-1.5, 0.4, 3.0}};
  for (const auto &x : points) {
    double sigma[9];
    stress(x, sigma);
    // sigma_zz = rho g z, everything else 0.
    for (int i = 0; i < 9; i++)
      EXPECT_NEAR(sigma[i], i == 8 ? RHO * g * x[2] : 0.0, 1e-7);
    double div[3];
    divergence(stress, x, 1e-2, div);
    const double body[3] = {0, 0, -RHO * g};
    for (int i = 0; i < 3; i++)
      EXPECT_NEAR(div[i] + body[i], 0.0, 1e-6);
    // The traction is the stress on the element's plane.
    double u[3], t[3], n[3];
    gravity_at(x, u, t, n);
    for (int i = 0; i < 3; i++)
      EXPECT_NEAR(t[i], sigma[i] * n[0] + sigma[i + 3] * n[1] + sigma[i + 6] * n[2], 1e-7);
  }
  // At z = 0: no traction, u_z = w lambda (x^2 + y^2) / (2 T).
  const double x0[3] = {1.5, -2.0, 0.0};
  double u[3], t[3];
  gravity_at(x0, u, t, nullptr);
  const double big_t = 2 * MU * (2 * MU + 3 * LAMBDA);
  EXPECT_EQ(t[0], 0.0);
  EXPECT_EQ(t[2], 0.0);
  EXPECT_EQ(u[0], 0.0);
  EXPECT_NEAR(u[2], RHO * g * LAMBDA * 6.25 / (2 * big_t), 1e-15);
  // An element that cannot be made current leaves the outputs alone.
  double keep[3] = {4, 4, 4};
  captured([&] { EXPECT_EQ(gravity_field(2, 1, keep, t), 0); });
  EXPECT_EQ(keep[0], 4);
}

// ---- rotation ------------------------------------------------------------------------------

// Makes a triangle with node 3 at x current; (u, v) = (0, 0) is then x.
void
triangle_at(const double *x)
{
  const double xyz[3][3] = {{x[0] + 1, x[1], x[2]}, {x[0], x[1] + 1, x[2]}, {x[0], x[1], x[2]}};
  ASSERT_EQ(ce_define_staggered_element(1, xyz, 3), 1);
}

void
rotation_displacement(const double *x, double *u)
{
  triangle_at(x);
  const double uv[2] = {0, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double t[3];
  rotate_field(uv, frame, u, t);
}

// The stress from the tractions on the three coordinate planes.
void
rotation_stress(const double *x, double *sigma)
{
  triangle_at(x);
  const double uv[2] = {0, 0};
  for (int j = 0; j < 3; j++) {
    double frame[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0}, u[3];
    frame[6 + j] = 1;
    rotate_field(uv, frame, u, sigma + 3 * j);
  }
}

TEST(CdBodyload, RotationFieldIsInEquilibriumWithTheCentrifugalLoad)
{
  install_region(E, NU, RHO);
  const double omegas[][3] = {{0, 0, 3}, {0, 0, -3}, {1, 2, -0.5}, {0, 2.5, 0}};
  const double points[][3] = {{0.3, -0.7, 1.2}, {2.0, 1.0, -0.5}, {-1.5, 0.4, 3.0}};
  for (const auto &om : omegas) {
    cd_define_omega(om);
    const double w2 = om[0] * om[0] + om[1] * om[1] + om[2] * om[2];
    const double len = std::sqrt(w2);
    const double k[3] = {om[0] / len, om[1] / len, om[2] / len};
    for (const auto &x : points) {
      double sigma[9], from_u[9];
      rotation_stress(x, sigma);
      stress_of_displacement(rotation_displacement, x, 1e-4, from_u);
      for (int i = 0; i < 9; i++)
        EXPECT_NEAR(sigma[i], from_u[i], 1e-6 * (1 + std::fabs(sigma[i])));
      // Symmetric, and div sigma + rho w^2 r_perp = 0.
      EXPECT_NEAR(sigma[1], sigma[3], 1e-12);
      EXPECT_NEAR(sigma[5], sigma[7], 1e-12);
      double div[3];
      divergence(rotation_stress, x, 1e-2, div);
      const double along = x[0] * k[0] + x[1] * k[1] + x[2] * k[2];
      for (int i = 0; i < 3; i++) {
        const double body = RHO * w2 * (x[i] - along * k[i]);
        EXPECT_NEAR(div[i] + body, 0.0, 1e-9 * (1 + std::fabs(body)))
            << "omega " << om[0] << "," << om[1] << "," << om[2] << " component " << i;
      }
    }
  }
  // On the axis of a rotation about z there is no in-plane displacement.
  const double axis[3] = {0, 0, 3}, on_axis[3] = {0, 0, 0.7};
  cd_define_omega(axis);
  double u[3];
  rotation_displacement(on_axis, u);
  EXPECT_EQ(u[0], 0.0);
  EXPECT_EQ(u[1], 0.0);
  // No rotation, no fields.
  const double none[3] = {0, 0, 0};
  cd_define_omega(none);
  rotation_displacement(points[0], u);
  EXPECT_EQ(u[2], 0.0);
}

TEST(CdBodyload, RotationAtANodeUsesTheSectorNormal)
{
  // A corner of a cube: three faces of region 1 meet at node 1.
  install_region(E, NU, RHO);
  captured([] {
    cd_clear_domain(0);
    add_node(1, 0, 0, 0);
    add_node(2, 1, 0, 0);
    add_node(3, 1, 1, 0);
    add_node(4, 0, 1, 0);
    add_node(5, 0, 0, 1);
    add_node(6, 1, 0, 1);
    add_node(8, 0, 1, 1);
    add_element(1, {1, 4, 3, 2});
    add_element(2, {1, 2, 6, 5});
    add_element(3, {4, 1, 5, 8});
    int errors;
    cd_finish_domain(&errors);
  });
  const double om[3] = {0.5, -1, 2};
  cd_define_omega(om);
  CdModel &m = *cd_model();
  // The three uses of node 1, each its own sector at first: the element's own normal.
  double u[3], t[3], sigma[9];
  rotation_stress(m.xyz[1], sigma);
  const double n2[3] = {0, -1, 0};
  ASSERT_EQ(rotate_post(u, t, 1, 2), 1);
  for (int i = 0; i < 3; i++)
    EXPECT_NEAR(t[i], sigma[i] * n2[0] + sigma[i + 3] * n2[1] + sigma[i + 6] * n2[2], 1e-12);
  // One sector for all three: the averaged normal (-1, -1, -1) / sqrt 3, whichever element.
  const int first = m.first_use[1];
  for (int v = first; v <= m.last_use[1]; v++)
    m.traction_sector[v] = first;
  const double s3 = 1 / std::sqrt(3.0);
  const double na[3] = {-s3, -s3, -s3};
  for (int element = 1; element <= 3; element++) {
    const int position = element == 3 ? 2 : 1;
    ASSERT_EQ(rotate_post(u, t, position, element), 1);
    for (int i = 0; i < 3; i++)
      EXPECT_NEAR(t[i], sigma[i] * na[0] + sigma[i + 3] * na[1] + sigma[i + 6] * na[2], 1e-12)
          << "element " << element;
    double ur[3];
    rotation_displacement(m.xyz[1], ur);
    EXPECT_NEAR(u[0], ur[0], 1e-15);
  }
  // Another node of element 2, in a sector of its own: its point and the element's normal.
  ASSERT_EQ(rotate_post(u, t, 2, 2), 1);
  double s2[9];
  rotation_stress(m.xyz[2], s2);
  EXPECT_NEAR(t[1], -s2[4], 1e-12);
}

// ---- surface operators ---------------------------------------------------------------------

// Flat elements in a tilted plane, their local frames not the global axes.
const double O[3] = {0.4, -0.2, 1.0}, A[3] = {0.6, 0.8, 0.0}, B[3] = {-0.48, 0.36, 0.8};

std::vector<double>
plane(double s, double t)
{
  return {O[0] + s * A[0] + t * B[0], O[1] + s * A[1] + t * B[1], O[2] + s * A[2] + t * B[2]};
}

int
make_flat(int type)
{
  std::vector<std::vector<double>> c;
  if (type == 1 || type == 3)
    c = {plane(1.2, 0.1), plane(0.3, 0.9), plane(0, 0)};
  else
    c = {plane(0, 0), plane(1, 0.1), plane(1.3, 1.0), plane(-0.2, 0.8)};
  if (type > 2) {
    const size_t m = c.size();
    for (size_t e = 0; e < m; e++) {
      const auto &a = c[e], &b = c[(e + 1) % m];
      c.push_back({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
    }
  }
  std::vector<double> flat;
  std::vector<int> nodes;
  for (size_t k = 0; k < c.size(); k++) {
    flat.insert(flat.end(), c[k].begin(), c[k].end());
    nodes.push_back(static_cast<int>(k));
  }
  const int element = 0, order = 3, count = static_cast<int>(c.size());
  int ok = 0;
  captured([&] {
    ok = ce_setup_element(&element, nodes.data(), reinterpret_cast<const double(*)[3]>(flat.data()),
                          &order, &count, &type);
  });
  return ok ? count : 0;
}

// A linear field u = a + G x in global axes; its constant stress.
const double A0[3] = {0.1, -0.3, 0.2};
const double G[9] = {0.3, -0.1, 0.25, 0.7, -0.2, 0.05, -0.4, 0.6, 0.15}; // column-major

void
global_stress(double *s)
{
  const double tr = G[0] + G[4] + G[8];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      s[i + 3 * j] = (i == j ? LAMBDA * tr : 0.0) + MU * (G[i + 3 * j] + G[j + 3 * i]);
}

// R^T M R for the frame's rows R = (e1; e2; e3).
void
to_local(const double *frame, const double *m, double *out)
{
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      double s = 0;
      for (int a = 0; a < 3; a++)
        for (int b = 0; b < 3; b++)
          s += frame[3 * i + a] * m[a + 3 * b] * frame[3 * j + b];
      out[i + 3 * j] = s;
    }
}

void
vec_to_local(const double *frame, const double *v, double *out)
{
  for (int i = 0; i < 3; i++)
    out[i] = frame[3 * i] * v[0] + frame[3 * i + 1] * v[1] + frame[3 * i + 2] * v[2];
}

struct LocalField {
  int nodes;
  double table[3 * 8];
  double w[8][3];  // nodal displacements, local
  double t[8][3];  // nodal tractions, local
  double sigma[9]; // stress, local
  double grad[9];  // displacement gradient, local (m fastest)
};

// The linear field on the current element at (u, v), in the frame there.
LocalField
local_field(int nodes, const double uv[2])
{
  LocalField f{};
  f.nodes = nodes;
  double x[3], frame[9], xu[3], xv[3];
  const int ld = 8;
  EXPECT_EQ(ce_uv_to_xyz_taylor_tang(uv, x, frame, xu, xv, f.table, &ld), 1);
  double s[9], tn[3];
  global_stress(s);
  to_local(frame, s, f.sigma);
  to_local(frame, G, f.grad);
  const double *n = frame + 6;
  for (int i = 0; i < 3; i++)
    tn[i] = s[i] * n[0] + s[i + 3] * n[1] + s[i + 6] * n[2];
  for (int k = 0; k < nodes; k++) {
    const double *xk = ce_current()->xyz[k];
    double u[3];
    for (int i = 0; i < 3; i++)
      u[i] = A0[i] + G[i] * xk[0] + G[i + 3] * xk[1] + G[i + 6] * xk[2];
    vec_to_local(frame, u, f.w[k]);
    vec_to_local(frame, tn, f.t[k]);
  }
  return f;
}

class CdSurfaceOperators : public testing::Test {
protected:
  void SetUp() override
  {
    install_region(E, NU, RHO);
  }
};

TEST_F(CdSurfaceOperators, TractionOperatorOfAGradient)
{
  // Along the normal e3: t_3 = lambda (g11 + g22) + (lambda + 2 mu) g33.
  const double n[3] = {0, 0, 1};
  double p[27];
  cd_form_plmn(n, p);
  double t3 = 0;
  for (int c = 0; c < 9; c++)
    t3 += p[2 + 3 * c] * G[c];
  EXPECT_NEAR(t3, LAMBDA * (G[0] + G[4]) + (LAMBDA + 2 * MU) * G[8], 1e-12);
  // Any normal: the stress of the gradient on that plane.
  const double m[3] = {0.36, -0.48, 0.8};
  cd_form_plmn(m, p);
  double s[9];
  global_stress(s);
  for (int l = 0; l < 3; l++) {
    double t = 0;
    for (int c = 0; c < 9; c++)
      t += p[l + 3 * c] * G[c];
    EXPECT_NEAR(t, s[l] * m[0] + s[l + 3] * m[1] + s[l + 6] * m[2], 1e-12);
  }
}

TEST_F(CdSurfaceOperators, LinearFieldsGiveTheirTractionsAndStressesExactly)
{
  const double pts[][2] = {{0.2, 0.3}, {0.6, -0.4}};
  const double planes[][3] = {{0, 0, 1}, {0.6, 0, 0.8}, {-0.36, 0.48, 0.8}};
  for (int type = 1; type <= 4; type++) {
    const int nodes = make_flat(type);
    ASSERT_GT(nodes, 0);
    for (const auto &uv : pts) {
      const LocalField f = local_field(nodes, uv);
      // Traction on any plane through the point.
      for (const auto &n : planes) {
        std::vector<double> a(9 * nodes), t(9 * nodes);
        cd_pbc_traction_conversion(n, f.table, 8, nodes, a.data(), t.data());
        for (int l = 0; l < 3; l++) {
          double sum = 0;
          for (int k = 0; k < nodes; k++)
            for (int c = 0; c < 3; c++)
              sum += a[9 * k + l + 3 * c] * f.w[k][c] + t[9 * k + l + 3 * c] * f.t[k][c];
          const double want = f.sigma[l] * n[0] + f.sigma[l + 3] * n[1] + f.sigma[l + 6] * n[2];
          EXPECT_NEAR(sum, want, 1e-10) << "type " << type << " component " << l;
        }
      }
      // The whole stress tensor.
      std::vector<double> d(27 * nodes), s(27 * nodes);
      cd_linear_sigmaijk(f.table, 8, nodes, d.data(), s.data());
      for (int r = 0; r < 3; r++)
        for (int p = 0; p < 3; p++) {
          double sum = 0;
          for (int k = 0; k < nodes; k++)
            for (int c = 0; c < 3; c++) {
              const int i = 27 * k + r + 3 * p + 9 * c;
              sum += d[i] * f.t[k][c] - s[i] * f.w[k][c];
            }
          EXPECT_NEAR(sum, f.sigma[r + 3 * p], 1e-10) << "type " << type << " " << r << p;
        }
    }
  }
}

// The traction operators of every node are those of the general product P B_k to rounding:
// with normals and shape values that hold zeros of either sign, and with a normal that is
// not a number (every entry the product makes not a number is one).
TEST_F(CdSurfaceOperators, TractionConversionIsThePlainProduct)
{
  const double nan = std::nan("");
  const double normals[][3] = {{0.36, -0.48, 0.8}, {0, 0, 1},        {-0.0, 0.0, -1},
                               {1e-300, -1, 0},    {0.6, -0.0, 0.8}, {nan, 0, 1}};
  const int nodes = 8, ld = 8;
  double table[3 * ld];
  for (int k = 0; k < nodes; k++) {
    table[k] = 0.125 * (k - 3);
    table[ld + k] = k % 3 == 0 ? -0.0 : 0.7 - 0.3 * k;
    table[2 * ld + k] = k % 4 == 1 ? 0.0 : -1.1 + 0.45 * k;
  }
  const double lambda_ratio = LAMBDA / (LAMBDA + 2 * MU);
  for (const auto &n : normals) {
    double a[9 * nodes], t[9 * nodes];
    cd_pbc_traction_conversion(n, table, ld, nodes, a, t);
    double p[27];
    cd_form_plmn(n, p);
    for (int k = 0; k < nodes; k++) {
      double b[27], want[9];
      form_bmnk(lambda_ratio, table[ld + k], table[2 * ld + k], b);
      const int three = 3, nine = 9;
      mmult(p, b, want, &three, &three, &nine);
      double scale = 0.0;
      for (double v : p)
        scale = std::fmax(scale, std::fabs(v));
      for (int i = 0; i < 9; i++) {
        if (std::isnan(want[i]))
          EXPECT_TRUE(std::isnan(a[9 * k + i])) << "normal " << n[0] << " node " << k;
        else
          EXPECT_NEAR(a[9 * k + i], want[i], 1e-15 * scale)
              << "normal " << n[0] << " " << n[1] << " " << n[2] << " node " << k << " " << i;
      }
    }
  }
}

TEST_F(CdSurfaceOperators, TentFaceConversionsApplyTheirBlocksToTheLinearField)
{
  const int nodes = make_flat(4);
  ASSERT_EQ(nodes, 8);
  const double uv[2] = {0.1, 0.5};
  const LocalField f = local_field(nodes, uv);
  // K: any 9 x 3 block; the result is K applied to the traction on the plane n.
  double k[27];
  for (int i = 0; i < 27; i++)
    k[i] = std::sin(1.0 + i);
  const double n[3] = {0.48, 0.6, 0.64};
  std::vector<double> up(27 * nodes), tp(27 * nodes);
  cd_pbcdijk_coffs(n, f.table, 8, nodes, k, up.data(), tp.data());
  double tn[3];
  for (int l = 0; l < 3; l++)
    tn[l] = f.sigma[l] * n[0] + f.sigma[l + 3] * n[1] + f.sigma[l + 6] * n[2];
  for (int r = 0; r < 9; r++) {
    double sum = 0, want = 0;
    for (int q = 0; q < nodes; q++)
      for (int c = 0; c < 3; c++)
        sum += up[27 * q + r + 9 * c] * f.w[q][c] + tp[27 * q + r + 9 * c] * f.t[q][c];
    for (int c = 0; c < 3; c++)
      want += k[r + 9 * c] * tn[c];
    EXPECT_NEAR(sum, want, 1e-10) << r;
  }
  // A face of three nodes with arbitrary S blocks: the blocks applied to the field's
  // gradient part at the face's nodes, sum over j and c of S_j(r, c) (G x_j)_c.
  const double face[9] = {0.2, -0.1, -0.5, 1.0, 0.3, 0.4, -0.6, 0.9, 0.1};
  double face_s[81];
  for (int i = 0; i < 81; i++)
    face_s[i] = std::cos(0.7 * i);
  cd_bcysijk_coffs(f.table, 8, nodes, face, 3, face_s, up.data(), tp.data());
  for (int r = 0; r < 9; r++) {
    double sum = 0, want = 0;
    for (int q = 0; q < nodes; q++)
      for (int c = 0; c < 3; c++)
        sum += up[27 * q + r + 9 * c] * f.w[q][c] + tp[27 * q + r + 9 * c] * f.t[q][c];
    for (int j = 0; j < 3; j++)
      for (int c = 0; c < 3; c++) {
        const double gx = f.grad[c] * face[3 * j] + f.grad[c + 3] * face[3 * j + 1] +
                          f.grad[c + 6] * face[3 * j + 2];
        want += face_s[27 * j + r + 9 * c] * gx;
      }
    EXPECT_NEAR(sum, want, 1e-10) << r;
  }
  // The last node's operators, alone.
  double b[27], c[27];
  form_bmnks_cmnks(f.table, 8, nodes, b, c);
  double expect_b[27];
  form_bmnk(LAMBDA / (LAMBDA + 2 * MU), f.table[8 + 7], f.table[16 + 7], expect_b);
  for (int i = 0; i < 27; i++)
    EXPECT_DOUBLE_EQ(b[i], expect_b[i]);
  EXPECT_DOUBLE_EQ(c[8 + 18], f.table[7] / (LAMBDA + 2 * MU));
  EXPECT_DOUBLE_EQ(c[7 + 9], f.table[7] / MU);
}

TEST_F(CdSurfaceOperators, ChecksumReportsOnlyNonZeroSums)
{
  double blocks[54];
  for (int i = 0; i < 27; i++) {
    blocks[i] = 0.5 * i;
    blocks[27 + i] = -0.5 * i;
  }
  EXPECT_EQ(captured([&] { sijkl_checksum("balanced", blocks, 2, 8); }), "");
  blocks[27 + 4] += 2e-5;
  const std::string out = captured([&] { sijkl_checksum("unbalanced tail", blocks, 2, 10); });
  EXPECT_EQ(out.rfind("unbalanced\n  norm = 2e-05\n", 0), 0u) << out;
}

TEST_F(CdSurfaceOperators, CrackOpeningToStressIntensity)
{
  install_region(2.5, 0.25, 1.0);
  const double pi = 4 * std::atan(1.0);
  double k1, k2, k3;
  // f = sqrt(pi / (2 r)) E / (4 (1 - nu^2)) = 2 / 3 at r = pi / 2.
  cod_k(0.3, -0.6, 0.9, pi / 2, &k1, &k2, &k3);
  EXPECT_NEAR(k1, 0.2, 1e-15);
  EXPECT_NEAR(k2, -0.4, 1e-15);
  EXPECT_NEAR(k3, 0.9 * 2 / 3 * 1.25, 1e-15);
}

} // namespace
