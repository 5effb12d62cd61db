#include "CrkObj/crk_mintegral.h"

#include "CrkObj/crk_int.h"
#include "CrkObj/crk_isomint.h"
#include "CrkObj/crk_kink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A straight crack front along z, the crack in the plane y = 0 behind x = 0, loaded by the
// classical near-front fields of an isotropic body in plane strain (Williams' expansion for
// modes I and II, the anti-plane field for mode III), with a uniform T-stress and a rigid
// motion on top. Written in closed form here, independent of the code under test.
struct Loading {
  double KI, KII, KIII;
  double E, nu;
  double T;          // uniform stress along x
  double face_press; // uniform pressure on both crack faces
  double shift[3];   // rigid translation
  double spin[3];    // rigid (infinitesimal) rotation
};

void
near_front_displacement(const Loading &ld, double r, double theta, double x, double y, double u[3])
{
  const double mu = ld.E / (2.0 * (1.0 + ld.nu));
  const double kappa = 3.0 - 4.0 * ld.nu;
  const double f = std::sqrt(r / (2.0 * kPi)) / (2.0 * mu);
  const double ch = std::cos(theta / 2.0), sh = std::sin(theta / 2.0), c = std::cos(theta);
  u[0] = f * (ld.KI * ch * (kappa - c) + ld.KII * sh * (kappa + 2.0 + c));
  u[1] = f * (ld.KI * sh * (kappa - c) - ld.KII * ch * (kappa - 2.0 + c));
  u[2] = 4.0 * f * ld.KIII * sh;
  // Uniform plane-strain stresses: T along x, and -p along y, which loads both faces with
  // the pressure p.
  const double sx = ld.T, sy = -ld.face_press;
  u[0] += ((1.0 - ld.nu * ld.nu) * sx - ld.nu * (1.0 + ld.nu) * sy) / ld.E * x;
  u[1] += ((1.0 - ld.nu * ld.nu) * sy - ld.nu * (1.0 + ld.nu) * sx) / ld.E * y;
}

struct Placement {
  double Q[3][3]; // columns: the local axes in global components
  double origin[3];
};

constexpr Placement kAligned = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}};

Placement
turned()
{
  // An arbitrary proper rotation (unit quaternion) and offset.
  const double qw = 0.8, qx = 0.2, qy = -0.4, qz = 0.4; // |q| = 1
  Placement p;
  p.Q[0][0] = 1 - 2 * (qy * qy + qz * qz);
  p.Q[0][1] = 2 * (qx * qy - qz * qw);
  p.Q[0][2] = 2 * (qx * qz + qy * qw);
  p.Q[1][0] = 2 * (qx * qy + qz * qw);
  p.Q[1][1] = 1 - 2 * (qx * qx + qz * qz);
  p.Q[1][2] = 2 * (qy * qz - qx * qw);
  p.Q[2][0] = 2 * (qx * qz - qy * qw);
  p.Q[2][1] = 2 * (qy * qz + qx * qw);
  p.Q[2][2] = 1 - 2 * (qx * qx + qy * qy);
  p.origin[0] = 12.5;
  p.origin[1] = -3.0;
  p.origin[2] = 7.25;
  return p;
}

struct Template {
  double X[CRK_TMPL_NODES][3];
  double U[CRK_TMPL_NODES][3];
};

constexpr double kH = 0.3, kL1 = 0.1, kL2 = 0.25;

// Displacement of the loading at local (r, theta) and local x; the default is the isotropic
// near-front field above.
using FieldFn = void (*)(const void *ctx, double r, double theta, const double x[3], double u[3]);

void
isotropic_field(const void *ctx, double r, double theta, const double x[3], double u[3])
{
  near_front_displacement(*static_cast<const Loading *>(ctx), r, theta, x[0], x[1], u);
}

// The template around node 72 (z = 0) with planes at z = -h, 0, h; ring radii L1 and L2,
// positions at (k - 4) 45 degrees, or (4 - k) 45 degrees when mirrored (position 6 on the -y
// side, the numbering the other way round). The mid-sides between positions lie on the
// circles (arcs) or halfway between the corners (chords).
Template
make_template(const Loading &ld,
              const Placement &pl,
              bool mirrored,
              bool arcs = true,
              FieldFn field = isotropic_field,
              const void *ctx = nullptr)
{
  constexpr double h = kH, L1 = kL1, L2 = kL2;
  if (!ctx)
    ctx = &ld;
  double X[CRK_TMPL_NODES][3], th[CRK_TMPL_NODES], rr[CRK_TMPL_NODES];
  auto put = [&](int n, double r, double theta, double z) {
    X[n][0] = r * std::cos(theta);
    X[n][1] = r * std::sin(theta);
    X[n][2] = z;
    rr[n] = r;
    th[n] = theta;
  };
  auto mid = [&](int n, int a, int b) {
    for (int i = 0; i < 3; i++)
      X[n][i] = 0.5 * (X[a][i] + X[b][i]);
    rr[n] = std::hypot(X[n][0], X[n][1]);
    th[n] = std::atan2(X[n][1], X[n][0]);
  };
  auto pos = [mirrored](int k) { return (mirrored ? 4 - k : k - 4) * kPi / 4.0; };
  for (int plane = 0; plane < 3; plane++) {
    const int b = 72 * plane;
    const double z = (plane - 1) * h;
    put(b, 0.0, 0.0, z);
    for (int k = 0; k <= 8; k++) {
      put(b + 1 + 6 * k, L1 / 4.0, pos(k), z);
      put(b + 2 + 6 * k, L1, pos(k), z);
      put(b + 3 + 6 * k, 0.5 * (L1 + L2), pos(k), z);
      put(b + 4 + 6 * k, L2, pos(k), z);
    }
    for (int k = 0; k < 8; k++) {
      if (arcs) {
        const double between = 0.5 * (pos(k) + pos(k + 1));
        put(b + 5 + 6 * k, L1, between, z);
        put(b + 6 + 6 * k, L2, between, z);
      } else {
        mid(b + 5 + 6 * k, b + 2 + 6 * k, b + 8 + 6 * k);
        mid(b + 6 + 6 * k, b + 4 + 6 * k, b + 10 + 6 * k);
      }
    }
  }
  for (int m : {53, 125}) {
    const double z = (m == 53 ? -0.5 : 0.5) * h;
    put(m, 0.0, 0.0, z);
    for (int k = 0; k <= 8; k++) {
      put(m + 1 + 2 * k, L1, pos(k), z);
      put(m + 2 + 2 * k, L2, pos(k), z);
    }
  }

  Template t;
  for (int n = 0; n < CRK_TMPL_NODES; n++) {
    double u[3];
    field(ctx, rr[n], th[n], X[n], u);
    for (int i = 0; i < 3; i++) {
      t.X[n][i] = pl.origin[i];
      t.U[n][i] = 0.0;
      for (int j = 0; j < 3; j++) {
        t.X[n][i] += pl.Q[i][j] * X[n][j];
        t.U[n][i] += pl.Q[i][j] * u[j];
      }
    }
    const double *w = ld.spin;
    const double *g = t.X[n];
    t.U[n][0] += ld.shift[0] + w[1] * g[2] - w[2] * g[1];
    t.U[n][1] += ld.shift[1] + w[2] * g[0] - w[0] * g[2];
    t.U[n][2] += ld.shift[2] + w[0] * g[1] - w[1] * g[0];
  }
  return t;
}

// Nodes outside the layers of a position code must never be read: poison them.
void
poison_unused(Template *t, int code)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int n = 0; n < CRK_TMPL_NODES; n++) {
    const bool used = (code == 0) || (code == 2 ? n >= 72 : n <= 124);
    if (!used)
      for (int i = 0; i < 3; i++)
        t->X[n][i] = t->U[n][i] = nan;
  }
}

constexpr Loading kMixed = {
    30.0, 12.0, -8.0, 210000.0, 0.3, 50.0, 0.0, {1e-4, -2e-4, 3e-4}, {2e-4, -1e-4, 3e-4}};

struct Result {
  int ok;
  double K[3], J, orig[3], xv[3], yv[3], zv[3], angle;
};

Result
run_isotropic(const Template &t, double E, double nu, int rings, int code, const double angles[3])
{
  const double G = E / (2.0 * (1.0 + nu));
  const double Kc[6] = {0, 0, 0, 0, 0, 0};
  Result r{};
  r.ok = MIntegral(rings, code, E, E, E, nu, nu, nu, G, G, G, angles[0], angles[1], angles[2], Kc,
                   t.X, t.U, r.K, &r.J, r.orig, r.xv, r.yv, r.zv, &r.angle);
  return r;
}

double
energy_release_rate(const Loading &ld)
{
  return (ld.KI * ld.KI + ld.KII * ld.KII) * (1.0 - ld.nu * ld.nu) / ld.E +
         ld.KIII * ld.KIII * (1.0 + ld.nu) / ld.E;
}

const double kNoAngles[3] = {0.0, 0.0, 0.0};

} // namespace

TEST(CrkMintegral, ConnectivityFollowsTheTemplateNumbering)
{
  int conn[CRK_TMPL_ELEMS][CRK_TMPL_CONN];
  GenNodeConn(conn);
  // Every node of the template belongs to some element; wedges have 15 nodes and bricks 20,
  // all distinct within an element; and a wedge's first corner is a front node.
  bool seen[CRK_TMPL_NODES] = {};
  for (int e = 0; e < CRK_TMPL_ELEMS; e++) {
    const int n = conn[e][0];
    EXPECT_EQ(n, e < 16 ? 15 : 20) << e;
    for (int a = 1; a <= n; a++) {
      ASSERT_GE(conn[e][a], 0);
      ASSERT_LT(conn[e][a], CRK_TMPL_NODES);
      seen[conn[e][a]] = true;
      for (int b = a + 1; b <= n; b++)
        EXPECT_NE(conn[e][a], conn[e][b]) << "element " << e;
    }
    if (e < 16) {
      EXPECT_EQ(conn[e][1], e < 8 ? 72 : 144);
    }
  }
  for (int n = 0; n < CRK_TMPL_NODES; n++)
    EXPECT_TRUE(seen[n]) << n;
}

TEST(CrkMintegral, ShapeFunctionsInterpolateTheirNodes)
{
  // Partition of unity with vanishing derivative sums, and N_a = 1 at node a.
  const double wedge_nodes[15][3] = {{0, 0, -1},  {0, 1, -1}, {1, 0, -1},  {0, 0, 1},
                                     {0, 1, 1},   {1, 0, 1},  {0, .5, -1}, {.5, .5, -1},
                                     {.5, 0, -1}, {0, .5, 1}, {.5, .5, 1}, {.5, 0, 1},
                                     {0, 0, 0},   {0, 1, 0},  {1, 0, 0}};
  for (int a = 0; a < 15; a++) {
    double N[15], dN[15][3];
    W15Shape(wedge_nodes[a][0], wedge_nodes[a][1], wedge_nodes[a][2], N, dN);
    for (int b = 0; b < 15; b++)
      EXPECT_NEAR(N[b], a == b ? 1.0 : 0.0, 1e-15) << a << " " << b;
  }
  const double brick_nodes[20][3] = {
      {-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {-1, 1, 1}, {1, -1, -1}, {1, -1, 1},  {1, 1, -1},
      {1, 1, 1},    {-1, -1, 0}, {-1, 1, 0},  {1, -1, 0}, {1, 1, 0},   {-1, 0, -1}, {-1, 0, 1},
      {1, 0, -1},   {1, 0, 1},   {0, -1, -1}, {0, -1, 1}, {0, 1, -1},  {0, 1, 1}};
  for (int a = 0; a < 20; a++) {
    double N[20], dN[20][3];
    B20Shape(brick_nodes[a][0], brick_nodes[a][1], brick_nodes[a][2], N, dN);
    for (int b = 0; b < 20; b++)
      EXPECT_NEAR(N[b], a == b ? 1.0 : 0.0, 1e-15) << a << " " << b;
  }
  // Derivatives against central differences at an interior point.
  const double r = 0.23, s = 0.41, t = -0.37, h = 1e-6;
  double N[20], dN[20][3], Np[20], Nm[20], d[20][3];
  for (int kind = 0; kind < 2; kind++) {
    const int n = kind == 0 ? 15 : 20;
    auto shape = [kind](double a, double b, double c, double *M, double(*dM)[3]) {
      if (kind == 0)
        W15Shape(a, b, c, M, dM);
      else
        B20Shape(a, b, c, M, dM);
    };
    shape(r, s, t, N, dN);
    double sum = 0.0;
    for (int a = 0; a < n; a++)
      sum += N[a];
    EXPECT_NEAR(sum, 1.0, 1e-14);
    for (int dir = 0; dir < 3; dir++) {
      double xp[3] = {r, s, t}, xm[3] = {r, s, t};
      xp[dir] += h;
      xm[dir] -= h;
      shape(xp[0], xp[1], xp[2], Np, d);
      shape(xm[0], xm[1], xm[2], Nm, d);
      for (int a = 0; a < n; a++)
        EXPECT_NEAR(dN[a][dir], (Np[a] - Nm[a]) / (2 * h), 1e-8) << n << " " << a << " " << dir;
    }
  }
  double Nq[8], dNq[8][2], Nqp[8], Nqm[8], dd[8][2];
  Q8Shape(0.3, -0.6, Nq, dNq);
  for (int dir = 0; dir < 2; dir++) {
    Q8Shape(0.3 + (dir == 0 ? h : 0), -0.6 + (dir == 1 ? h : 0), Nqp, dd);
    Q8Shape(0.3 - (dir == 0 ? h : 0), -0.6 - (dir == 1 ? h : 0), Nqm, dd);
    for (int a = 0; a < 8; a++)
      EXPECT_NEAR(dNq[a][dir], (Nqp[a] - Nqm[a]) / (2 * h), 1e-8);
  }
}

TEST(CrkMintegral, RecoversTheFactorsOfTheExactNearFrontField)
{
  const double J_exact = energy_release_rate(kMixed);
  for (int arcs = 0; arcs <= 1; arcs++)
    for (int mirrored = 0; mirrored <= 1; mirrored++)
      for (int rings : {1, 2})
        for (int code = 0; code <= 3; code++) {
          Template t = make_template(kMixed, turned(), mirrored != 0, arcs != 0);
          poison_unused(&t, code);
          const Result r = run_isotropic(t, kMixed.E, kMixed.nu, rings, code, kNoAngles);
          const std::string what = std::string(arcs ? "arcs, " : "chords, ") +
                                   (mirrored ? "mirrored" : "as numbered") + ", rings " +
                                   std::to_string(rings) + ", code " + std::to_string(code);
          ASSERT_EQ(r.ok, 1) << what;
          EXPECT_NEAR(r.K[0], kMixed.KI, 0.01 * std::fabs(kMixed.KI)) << what;
          EXPECT_NEAR(r.K[1], kMixed.KII, 0.01 * std::fabs(kMixed.KII)) << what;
          EXPECT_NEAR(r.K[2], kMixed.KIII, 0.01 * std::fabs(kMixed.KIII)) << what;
          EXPECT_NEAR(r.J, J_exact, 0.02 * J_exact) << what;
          EXPECT_DOUBLE_EQ(r.angle, MaxHoopStressAngle(r.K[0], r.K[1])) << what;
        }
}

TEST(CrkMintegral, FrameFollowsTheFrontAtEveryCode)
{
  const Placement pl = turned();
  for (int mirrored = 0; mirrored <= 1; mirrored++)
    for (int code = 0; code <= 3; code++) {
      Template t = make_template(kMixed, pl, mirrored != 0);
      poison_unused(&t, code);
      const Result r = run_isotropic(t, kMixed.E, kMixed.nu, 2, code, kNoAngles);
      ASSERT_EQ(r.ok, 1);
      const double z_tip = code == 3 ? -0.5 * kH : 0.0;
      for (int i = 0; i < 3; i++) {
        EXPECT_NEAR(r.orig[i], pl.origin[i] + pl.Q[i][2] * z_tip, 1e-12) << code;
        EXPECT_NEAR(r.xv[i], pl.Q[i][0], 1e-12) << code;
        EXPECT_NEAR(r.yv[i], pl.Q[i][1], 1e-12) << code;
        EXPECT_NEAR(r.zv[i], pl.Q[i][2], 1e-12) << code;
      }
    }
}

TEST(CrkMintegral, IsotropicMaterialInAnyOrientationIsTheIsotropicCase)
{
  const Template t = make_template(kMixed, turned(), false);
  const Result ref = run_isotropic(t, kMixed.E, kMixed.nu, 2, 0, kNoAngles);
  ASSERT_EQ(ref.ok, 1);
  const double angles[][3] = {{30.0, 0.0, 0.0}, {0.0, 45.0, 0.0}, {35.0, -20.0, 60.0}};
  for (const auto &a : angles) {
    const Result r = run_isotropic(t, kMixed.E, kMixed.nu, 2, 0, a);
    ASSERT_EQ(r.ok, 1);
    for (int i = 0; i < 3; i++)
      EXPECT_NEAR(r.K[i], ref.K[i], 1e-9 * std::fabs(ref.K[i]));
    EXPECT_NEAR(r.J, ref.J, 1e-9 * ref.J);
    EXPECT_DOUBLE_EQ(r.angle, MaxHoopStressAngle(r.K[0], r.K[1]));
  }
}

TEST(CrkMintegral, EveryRingCountButOneIntegratesBothRings)
{
  const Template t = make_template(kMixed, turned(), false);
  const Result two = run_isotropic(t, kMixed.E, kMixed.nu, 2, 0, kNoAngles);
  const Result one = run_isotropic(t, kMixed.E, kMixed.nu, 1, 0, kNoAngles);
  for (int rings : {0, 3, -1}) {
    const Result r = run_isotropic(t, kMixed.E, kMixed.nu, rings, 0, kNoAngles);
    ASSERT_EQ(r.ok, 1);
    for (int i = 0; i < 3; i++)
      EXPECT_EQ(r.K[i], two.K[i]) << rings;
  }
  EXPECT_NE(one.K[0], two.K[0]);
}

TEST(CrkMintegral, PureModeOneHasNoKink)
{
  Loading ld = kMixed;
  ld.KII = 0.0;
  ld.KIII = 0.0;
  const Template t = make_template(ld, turned(), false);
  for (int code = 0; code <= 3; code++) {
    const Result r = run_isotropic(t, ld.E, ld.nu, 2, code, kNoAngles);
    ASSERT_EQ(r.ok, 1);
    EXPECT_NEAR(r.K[0], ld.KI, 0.01 * ld.KI);
    EXPECT_NEAR(r.K[1], 0.0, 1e-3 * ld.KI);
    EXPECT_NEAR(r.K[2], 0.0, 1e-3 * ld.KI);
    EXPECT_NEAR(r.angle, 0.0, 0.2);
  }
}

TEST(CrkMintegral, ZeroPoissonRatioIsAnOrdinaryMaterial)
{
  Loading ld = kMixed;
  ld.nu = 0.0;
  const Template t = make_template(ld, turned(), false);
  const Result r = run_isotropic(t, ld.E, 0.0, 2, 0, kNoAngles);
  ASSERT_EQ(r.ok, 1);
  EXPECT_NEAR(r.K[0], ld.KI, 0.01 * std::fabs(ld.KI));
  EXPECT_NEAR(r.K[1], ld.KII, 0.01 * std::fabs(ld.KII));
  EXPECT_NEAR(r.K[2], ld.KIII, 0.01 * std::fabs(ld.KIII));
}

TEST(CrkMintegral, RefusedCallsWriteNothing)
{
  const Template t = make_template(kMixed, turned(), false);
  const double Kc[6] = {0, 0, 0, 0, 0, 0};
  const double E = kMixed.E, nu = kMixed.nu, G = E / 2.6;
  struct Case {
    int code;
    double E2, G23;
    const char *message;
  };
  const Case cases[] = {
      {4, E, G, ""},
      {-1, E, G, ""},
      {0, 0.0, G, "'E1', 'E2', and 'E3' must be defined for orthotropic properties\n"},
      {1, E, 0.0, "'G12', 'G23', and 'G31' must be defined for orthotropic properties\n"},
  };
  for (const Case &c : cases) {
    double K[3] = {-7, -7, -7}, J = -7, o[3] = {-7, -7, -7}, x[3] = {-7, -7, -7};
    double y[3] = {-7, -7, -7}, z[3] = {-7, -7, -7}, angle = -7;
    testing::internal::CaptureStdout();
    EXPECT_EQ(MIntegral(2, c.code, E, c.E2, E, nu, nu, nu, G, c.G23, G, 0, 0, 0, Kc, t.X, t.U, K,
                        &J, o, x, y, z, &angle),
              0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(K[i], -7.0);
      EXPECT_EQ(o[i], -7.0);
      EXPECT_EQ(x[i] + y[i] + z[i], -21.0);
    }
    EXPECT_EQ(J, -7.0);
    EXPECT_EQ(angle, -7.0);
  }
}

TEST(CrkMintegral, CrackFacePressureTermRecoversTheFactors)
{
  // Faces pressed by p: the near-front field plus a uniform -p along y, an exact solution
  // whose uniform part the volume integral alone takes for a change of K_I.
  Loading ld = kMixed;
  ld.face_press = 100.0;
  const double Kc[6] = {0, 0, 0, 0, 0, 0};
  const double E = ld.E, nu = ld.nu, G = E / 2.6;
  for (int mirrored = 0; mirrored <= 1; mirrored++) {
    const Template t = make_template(ld, turned(), mirrored != 0);
    for (int rings : {1, 2})
      for (int code = 0; code <= 3; code++) {
        const std::string what = std::string(mirrored ? "mirrored" : "as numbered") + ", rings " +
                                 std::to_string(rings) + ", code " + std::to_string(code);
        Result plain{}, pressed{};
        plain.ok =
            MIntegral(rings, code, E, E, E, nu, nu, nu, G, G, G, 0, 0, 0, Kc, t.X, t.U, plain.K,
                      &plain.J, plain.orig, plain.xv, plain.yv, plain.zv, &plain.angle);
        pressed.ok =
            MIntegralWithConstPressure(rings, code, E, E, E, nu, nu, nu, G, G, G, 0, 0, 0, Kc, t.X,
                                       t.U, ld.face_press, pressed.K, &pressed.J, pressed.orig,
                                       pressed.xv, pressed.yv, pressed.zv, &pressed.angle);
        ASSERT_EQ(plain.ok, 1);
        ASSERT_EQ(pressed.ok, 1);
        EXPECT_GT(std::fabs(plain.K[0] - ld.KI), 0.5 * ld.KI) << what;
        EXPECT_NEAR(pressed.K[0], ld.KI, 0.01 * ld.KI) << what;
        EXPECT_NEAR(pressed.K[1], ld.KII, 0.01 * std::fabs(ld.KII)) << what;
        EXPECT_NEAR(pressed.K[2], ld.KIII, 0.01 * std::fabs(ld.KIII)) << what;
      }
  }
}

TEST(CrkMintegral, ZeroPressureIsThePlainIntegral)
{
  const Template t = make_template(kMixed, turned(), false);
  const double Kc[6] = {0, 0, 0, 0, 0, 0};
  const double E = kMixed.E, nu = kMixed.nu, G = E / 2.6;
  for (int rings : {1, 2}) {
    Result a{}, b{};
    a.ok = MIntegral(rings, 0, E, E, E, nu, nu, nu, G, G, G, 0, 0, 0, Kc, t.X, t.U, a.K, &a.J,
                     a.orig, a.xv, a.yv, a.zv, &a.angle);
    b.ok = MIntegralWithConstPressure(rings, 0, E, E, E, nu, nu, nu, G, G, G, 0, 0, 0, Kc, t.X, t.U,
                                      0.0, b.K, &b.J, b.orig, b.xv, b.yv, b.zv, &b.angle);
    ASSERT_EQ(a.ok, 1);
    ASSERT_EQ(b.ok, 1);
    for (int i = 0; i < 3; i++)
      EXPECT_EQ(a.K[i], b.K[i]);
    EXPECT_EQ(a.J, b.J);
    EXPECT_EQ(a.angle, b.angle);
  }
}

namespace {

// Anisotropic near-front field in the local frame, from the unit-factor fields of the module
// (whose elasticity, normalisation and K-to-M matrices the anisotropic field tests check
// against the equations themselves), plus a uniform stress T along x.
struct AnisoField {
  int sym;
  double S[6][6], Sp[6][6];
  fcomplex mu[3], lamb[3], p[3][3], N_inv[3][3];
  double K[3];
  double T;
};

void
aniso_field(const void *ctx, double r, double theta, const double x[3], double u[3])
{
  const AnisoField &f = *static_cast<const AnisoField *>(ctx);
  double D[3][3];
  fcomplex b[3];
  // On the faces (theta = +-pi) the root's branch is that of the face's own side; exactly at
  // -pi the sine would vanish and pick the branch of the other face.
  if (std::fabs(theta) > kPi - 1e-9)
    theta = std::copysign(kPi - 1e-9, theta);
  ComputeBs(f.mu, theta, b);
  if (f.sym == CRK_SYM_PLANE_Z)
    AssembleSymZDispMtx(r, b, f.mu, f.Sp, D);
  else
    AssembleGeneralDispMtx(r, b, f.p, f.N_inv, D);
  for (int i = 0; i < 3; i++)
    u[i] = D[i][0] * f.K[0] + D[i][1] * f.K[1] + D[i][2] * f.K[2];
  // Uniform strain of the uniform stress (engineering shears halved for the tensor).
  double e[6];
  for (int i = 0; i < 6; i++)
    e[i] = f.S[i][0] * f.T;
  u[0] += e[0] * x[0] + 0.5 * e[3] * x[1] + 0.5 * e[5] * x[2];
  u[1] += 0.5 * e[3] * x[0] + e[1] * x[1] + 0.5 * e[4] * x[2];
  u[2] += 0.5 * e[5] * x[0] + 0.5 * e[4] * x[1] + e[2] * x[2];
}

Placement
about_z(double degrees)
{
  const double a = degrees * kPi / 180.0;
  Placement p = {{{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}},
                 {-4.0, 2.0, 1.5}};
  return p;
}

} // namespace

TEST(CrkMintegral, RecoversTheFactorsOfAnisotropicFields)
{
  struct Case {
    const char *name;
    double E[3], nu[3], G[3];
    double angles[3];
    Placement pl;
    int sym;
    double tol; // relative; the 45-degree sectors resolve strongly anisotropic fields less well
  };
  const Case cases[] = {
      {"symmetry plane normal to the front",
       {80000.0, 120000.0, 60000.0},
       {0.2, 0.35, 0.28},
       {30000.0, 25000.0, 20000.0},
       {20.0, 0.0, 0.0},
       about_z(50.0),
       CRK_SYM_PLANE_Z,
       0.01},
      {"general anisotropy",
       {80000.0, 120000.0, 60000.0},
       {0.2, 0.35, 0.28},
       {30000.0, 25000.0, 20000.0},
       {10.0, 50.0, -25.0},
       turned(),
       CRK_SYM_GENERAL,
       0.01},
      {"composite, general",
       {150000.0, 10000.0, 12000.0},
       {0.3, 0.45, 0.25},
       {5000.0, 3500.0, 4500.0},
       {35.0, -20.0, 60.0},
       turned(),
       CRK_SYM_GENERAL,
       0.03},
  };
  for (const Case &c : cases) {
    AnisoField f{};
    double Tm[3][3], Sg[6][6], R[3][3];
    FindTransformationMatrix(c.angles, Tm);
    ASSERT_EQ(OrthotropicComplianceMatrix(c.E, c.nu, c.G, Tm, Sg), 1);
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
        R[i][j] = c.pl.Q[j][i]; // rows: the local axes
    RotateOrthoComplianceMatrix(R, Sg, f.S);
    ComputePlaneStrainCompliance(f.S, f.Sp);
    f.sym = DetermineSymmetryPlanes(f.S);
    ASSERT_EQ(f.sym, c.sym) << c.name;
    double L[3][3];
    if (f.sym == CRK_SYM_PLANE_Z) {
      ASSERT_EQ(ComputeMusSymZ(f.Sp, f.mu), 1);
      AssembleSymZMKMtx(f.mu, f.Sp, L);
    } else {
      ASSERT_EQ(ComputeMus(f.Sp, f.mu), 1);
      ComputeLambdas(f.mu, f.Sp, f.lamb);
      ComputePMtx(f.mu, f.lamb, f.Sp, f.p);
      ComputeNInverse(f.mu, f.lamb, f.N_inv);
      AssembleGeneralMKMtx(f.p, f.N_inv, L);
    }
    f.K[0] = 25.0;
    f.K[1] = -10.0;
    f.K[2] = 6.0;
    f.T = 40.0;
    double J_exact = 0.0;
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
        J_exact += 0.5 * f.K[i] * L[i][j] * f.K[j];

    const Template t = make_template(kMixed, c.pl, false, true, aniso_field, &f);
    const double Kc[6] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    for (int rings : {1, 2})
      for (int code = 0; code <= 3; code++) {
        Result r{};
        r.ok = MIntegral(rings, code, c.E[0], c.E[1], c.E[2], c.nu[0], c.nu[1], c.nu[2], c.G[0],
                         c.G[1], c.G[2], c.angles[0], c.angles[1], c.angles[2], Kc, t.X, t.U, r.K,
                         &r.J, r.orig, r.xv, r.yv, r.zv, &r.angle);
        const std::string what = std::string(c.name) + ", rings " + std::to_string(rings) +
                                 ", code " + std::to_string(code);
        ASSERT_EQ(r.ok, 1) << what;
        for (int i = 0; i < 3; i++)
          EXPECT_NEAR(r.K[i], f.K[i], c.tol * std::fabs(f.K[i])) << what << " K" << i;
        EXPECT_NEAR(r.J, J_exact, 2 * c.tol * J_exact) << what;
        EXPECT_GT(std::fabs(r.angle), 0.0) << what;
        EXPECT_LT(std::fabs(r.angle), 90.0) << what;
      }
  }
}

// The isotropic integral on the straight-front template with the exact mixed-mode field (rigid
// motion and a T-stress on top), aligned and turned, arcs and chords, one and two rings. At an
// interior node it gives the three factors within 1%, close to but not equal to the general
// integral (its own weights and polar coordinates).
//
// The other position codes cannot meet 1 % with these weights, and the test asserts what they
// give (the largest error over the modes, placements and element edges, relative to
// |K_I| + |K_II| + |K_III|):
// - The end codes 1 and 2 keep the front-direction term of the gradient of q. At an end q falls
//   from 1 to 0 along the front over one element, so that term does not cancel as it does over
//   the two elements of an interior node; for a field that does not vary along the front it is
//   a pure error, of the order of the ring radius over the element length, and larger with two
//   rings (the wider domain): 7.9 % with one ring, 22.9 % with two. The two ends' errors are
//   equal and opposite, their mean is the interior node's integral, and the general integral,
//   which drops that term at the ends, is within 1 % there
//   (CrkMintegral.RecoversTheFactorsOfTheExactNearFrontField).
// - The mid-side code 3 has q = 1 only at the mid-plane front node and 0 at its quarter points
//   (one ring) or a linear fall across the rings: its domain is the quarter-point ring of the
//   singular elements, where the fields are least accurate: 3.7 % with one ring, 1.9 % with two.
TEST(CrkIsoMintegral, ExactFieldGivesTheThreeFactors)
{
  const double E = kMixed.E, nu = kMixed.nu;
  const double Kmag = std::fabs(kMixed.KI) + std::fabs(kMixed.KII) + std::fabs(kMixed.KIII);
  const double want[3] = {kMixed.KI, kMixed.KII, kMixed.KIII};
  // Per ring count and position code: the largest error, and the figure it stays within.
  double worst[2][4] = {};
  const double bound[2][4] = {{0.01, 0.08, 0.08, 0.038}, {0.01, 0.23, 0.23, 0.019}};
  for (const Placement &pl : {kAligned, turned()}) {
    for (bool arcs : {true, false}) {
      const Template t = make_template(kMixed, pl, false, arcs);
      for (int rings : {1, 2}) {
        const std::string what = "rings " + std::to_string(rings) + (arcs ? " arcs" : " chords");
        double K[4][3];
        for (int code = 0; code <= 3; code++) {
          Template p = t;
          poison_unused(&p, code);
          ASSERT_EQ(IsoMIntegral(rings, code, E, nu, p.X, p.U, K[code]), 1) << what << code;
          for (int a = 0; a < 3; a++)
            worst[rings - 1][code] =
                std::max(worst[rings - 1][code], std::fabs(K[code][a] - want[a]) / Kmag);
        }
        const Result general = run_isotropic(t, E, nu, rings, 0, kNoAngles);
        for (int a = 0; a < 3; a++) {
          EXPECT_NEAR(0.5 * (K[1][a] + K[2][a]), K[0][a], 1e-9 * Kmag) << what << " mode " << a;
          if (rings == 2) {
            EXPECT_NE(K[0][a], general.K[a]) << what;
            EXPECT_NEAR(K[0][a], general.K[a], 0.01 * Kmag) << what;
          }
        }
      }
    }
  }
  for (int rings : {1, 2})
    for (int code = 0; code <= 3; code++) {
      EXPECT_LE(worst[rings - 1][code], bound[rings - 1][code]) << rings << " " << code;
      // The figures are those of the weights, not a loose bound: within a tenth of the figure.
      if (code != 0) {
        EXPECT_GT(worst[rings - 1][code], 0.9 * bound[rings - 1][code]) << rings << " " << code;
      }
    }
}

TEST(CrkIsoMintegral, CallsOutsideTheContractAreRefused)
{
  const Template t = make_template(kMixed, kAligned, false);
  double K[3] = {1, 1, 1};
  EXPECT_EQ(IsoMIntegral(3, 0, kMixed.E, kMixed.nu, t.X, t.U, K), 0);
  EXPECT_EQ(K[0], 0.0);
  EXPECT_EQ(IsoMIntegral(1, 4, kMixed.E, kMixed.nu, t.X, t.U, K), 0);
  EXPECT_EQ(IsoMIntegral(2, -1, kMixed.E, kMixed.nu, t.X, t.U, K), 0);
}

// The stiffness is the inverse of the compliance; the two-ring weights fall linearly across
// both rings (0.875 at the quarter points, 0.5 at ring 1).
TEST(CrkIsoMintegral, MaterialMatricesAndWeights)
{
  double S[6][6], C[6][6];
  IsotropicComplianceMatrix(70e3, 0.33, S);
  IsotropicStiffnessMatrix(70e3, 0.33, C);
  for (int i = 0; i < 6; i++)
    for (int j = 0; j < 6; j++) {
      double p = 0;
      for (int k = 0; k < 6; k++)
        p += C[i][k] * S[k][j];
      EXPECT_NEAR(p, i == j ? 1.0 : 0.0, 1e-12) << i << j;
    }
  int count;
  double q[20], pts[28][3], w[28];
  VirtualExtensions(2, -1, 15, &count, q, pts, w);
  EXPECT_EQ(count, 28);
  EXPECT_EQ(q[0], 1.0);
  EXPECT_EQ(q[6], 0.875);
  EXPECT_EQ(q[1], 0.5);
  double sum = 0;
  for (int g = 0; g < count; g++)
    sum += w[g];
  EXPECT_NEAR(sum, 1.0, 1e-12); // the wedge's volume: 1/2 times 2
  VirtualExtensions(2, 1, 20, &count, q, pts, w);
  EXPECT_EQ(count, 27);
  sum = 0;
  for (int g = 0; g < count; g++)
    sum += w[g];
  EXPECT_NEAR(sum, 8.0, 1e-12);
  VirtualExtensions(1, 0, 15, &count, q, pts, w);
  EXPECT_EQ(q[12], 1.0);
  EXPECT_EQ(q[13], 0.0);
}
