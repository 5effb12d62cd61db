#include "CrkObj/jint.h"

#include "CrkObj/test/crk_tip_field.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using crk_tip_field::kPi;

using crk_tip_field::TipField;

GeoPoint
gp(double x, double y, double z)
{
  return {float(x), float(y), float(z)};
}

// The 27-node rosette of radius L around the tip (rays from theta = -pi to +pi, quarter
// points at L / 4, outer mid-sides on the circle), filled with the field.
struct Rosette {
  GeoPoint pts[JINT_ROSETTE_NODES];
  GeoPoint disp[JINT_ROSETTE_NODES];
};

Rosette
make_rosette(const TipField &f, double L)
{
  Rosette ro;
  auto put = [&](int k, double r, double theta) {
    double u[3];
    f.at(r, theta, u);
    ro.pts[k] = gp(r * std::cos(theta), r * std::sin(theta), 0.0);
    ro.disp[k] = gp(u[0], u[1], u[2]);
  };
  double u0[3];
  f.at(0.0, 0.0, u0);
  ro.pts[0] = gp(0, 0, 0);
  ro.disp[0] = gp(u0[0], u0[1], u0[2]);
  for (int j = 1; j <= 9; j++) {
    const double theta = -kPi + (j - 1) * kPi / 4.0;
    put(j, L / 4.0, theta);
    put(9 + j, L, theta);
  }
  for (int e = 0; e < 8; e++)
    put(19 + e, L, -kPi + (e + 0.5) * kPi / 4.0);
  return ro;
}

// The half rosette below the crack line (theta from -pi to 0), a symmetric mode I field.
struct HalfRosette {
  GeoPoint pts[JINT_HALF_ROSETTE_NODES];
  GeoPoint disp[JINT_HALF_ROSETTE_NODES];
};

HalfRosette
make_half_rosette(const TipField &f, double L)
{
  HalfRosette ro;
  auto put = [&](int k, double r, double theta) {
    double u[3];
    f.at(r, theta, u);
    ro.pts[k] = gp(r * std::cos(theta), r * std::sin(theta), 0.0);
    ro.disp[k] = gp(u[0], u[1], u[2]);
  };
  ro.pts[0] = gp(0, 0, 0);
  ro.disp[0] = gp(0, 0, 0);
  for (int j = 1; j <= 5; j++) {
    const double theta = -kPi + (j - 1) * kPi / 4.0;
    put(j, L / 4.0, theta);
    put(5 + j, L, theta);
  }
  for (int e = 0; e < 4; e++)
    put(11 + e, L, -kPi + (e + 0.5) * kPi / 4.0);
  return ro;
}

struct PlaneModeGuard {
  ~PlaneModeGuard()
  {
    jint_SetPlnMode(JINT_PLANE_STRAIN);
  }
};

TEST(Jint, RulesIntegrateTheReferenceAreas)
{
  double p[4][2], w[4];
  struct Case {
    int (*rule)(double[][2], double[]);
    int count;
    double area;
  };
  auto t3 = [](double pts[][2], double wt[]) { return jint_T3Rule(pts, wt); };
  const Case cases[] = {{jint_T6Rule, 4, 0.5}, {t3, 3, 0.5}, {jint_Q4Rule, 4, 4.0}};
  for (const Case &c : cases) {
    const int n = c.rule(p, w);
    EXPECT_EQ(n, c.count);
    double sum = 0;
    for (int k = 0; k < n; k++)
      sum += w[k];
    EXPECT_NEAR(sum, c.area, 1e-15);
  }
  // The shape functions of each kind sum to 1 and their derivatives to 0.
  double N[6], dr[6], ds[6];
  for (int kind = 0; kind < 3; kind++) {
    const int n = kind == 0 ? 6 : kind == 1 ? 3 : 4;
    if (kind == 0)
      jint_T6Shape(0.3, 0.2, N, dr, ds);
    else if (kind == 1)
      jint_T3Shape(0.3, 0.2, N, dr, ds);
    else
      jint_Q4Shape(0.3, -0.6, N, dr, ds);
    double sn = 0, sr = 0, ss = 0;
    for (int k = 0; k < n; k++) {
      sn += N[k];
      sr += dr[k];
      ss += ds[k];
    }
    EXPECT_NEAR(sn, 1.0, 1e-15) << kind;
    EXPECT_NEAR(sr, 0.0, 1e-15) << kind;
    EXPECT_NEAR(ss, 0.0, 1e-15) << kind;
  }
}

// The quarter-point rosette with the exact mixed-mode field: J of each mode gives K with its
// sign, in plane strain and plane stress; the quarter-point correlation of a pure square-root
// field is exact (to the single precision of the point records).
TEST(Jint, RosetteGivesEnergyReleaseRatesAndFactorsOfTheExactField)
{
  PlaneModeGuard guard;
  struct Case {
    double KI, KII, KIII;
    bool plane_stress;
    double L;
  };
  const Case cases[] = {
      {10.0, 0.0, 0.0, false, 1.0},  {0.0, 7.0, 0.0, false, 0.5}, {10.0, -4.0, 3.0, false, 2.0},
      {-6.0, 5.0, -2.0, false, 1.0}, {8.0, 3.0, 1.0, true, 1.0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.KI);
    SCOPED_TRACE(c.KII);
    SCOPED_TRACE(c.plane_stress);
    TipField f;
    f.KI = c.KI;
    f.KII = c.KII;
    f.KIII = c.KIII;
    f.plane_stress = c.plane_stress;
    jint_SetPlnMode(c.plane_stress ? JINT_PLANE_STRESS : JINT_PLANE_STRAIN);
    const Rosette ro = make_rosette(f, c.L);
    double G[2], K[3], DC[3];
    T6Jintegral(ro.pts, ro.disp, float(f.E), float(f.nu), 0.0f, G, K, DC);
    const double Kmax = std::fabs(c.KI) + std::fabs(c.KII) + std::fabs(c.KIII);
    EXPECT_NEAR(G[0], c.KI * c.KI / f.Eprime(), 0.02 * Kmax * Kmax / f.Eprime());
    EXPECT_NEAR(G[1], c.KII * c.KII / f.Eprime(), 0.02 * Kmax * Kmax / f.Eprime());
    EXPECT_NEAR(K[0], c.KI, 0.01 * Kmax);
    EXPECT_NEAR(K[1], c.KII, 0.01 * Kmax);
    EXPECT_NEAR(DC[0], c.KI, 1e-5 * Kmax);
    EXPECT_NEAR(DC[1], c.KII, 1e-5 * Kmax);
    EXPECT_NEAR(DC[2], c.KIII, 1e-5 * Kmax);
    EXPECT_EQ(K[2], DC[2]);
  }
}

// What the rosette leaves of the exact field's J is the quadratic interpolation of its angular
// variation over the sectors: the same quarter-point triangles over n equal sectors (n = 8 is
// the rosette) converge to the field's K with 1 / n^2, so the element's terms, weights and
// rule carry no error of their own.
TEST(Jint, SectorsOfTheRosetteConvergeToTheExactFactors)
{
  const double L = 0.05;
  struct Case {
    double KI, KII, err8; // relative error of K with eight sectors
  };
  for (const Case &c : {Case{40.0, 0.0, 5.103e-3}, Case{0.0, 15.0, 2.108e-3}}) {
    SCOPED_TRACE(c.KI);
    TipField f;
    f.KI = c.KI;
    f.KII = c.KII;
    f.E = 2.0e5;
    const double K = c.KI + c.KII;
    double last = 0;
    for (int n = 8; n <= 128; n *= 2) {
      SCOPED_TRACE(n);
      double J = 0;
      for (int e = 0; e < n; e++) {
        const double t0 = -kPi + 2 * kPi * e / n, dt = 2 * kPi / n;
        const double r[6] = {0, L / 4, L, L, L, L / 4};
        const double t[6] = {0, t0, t0, t0 + dt / 2, t0 + dt, t0 + dt};
        double xy[6][2], uv[6][2];
        for (int k = 0; k < 6; k++) {
          double u[3];
          f.at(r[k], t[k], u);
          xy[k][0] = r[k] * std::cos(t[k]);
          xy[k][1] = r[k] * std::sin(t[k]);
          uv[k][0] = u[0];
          uv[k][1] = u[1];
        }
        J += JT6ElemContrib(xy, uv, f.E, f.nu);
      }
      const double err = (std::sqrt(J * f.Eprime()) - K) / K;
      EXPECT_GT(err, 0);
      if (n == 8)
        EXPECT_NEAR(err, c.err8, 0.01 * c.err8);
      else
        EXPECT_NEAR(last / err, 4.5, 1.0);
      last = err;
    }
    EXPECT_LT(last, 2e-5);
  }
}

// A uniform stress, a rigid motion and the T-stress carry no energy release: only the singular
// terms count, and a mode I field has no mode II part (and the reverse).
TEST(Jint, RosetteSeparatesTheModesAndIgnoresRegularTerms)
{
  TipField f;
  f.T = 25.0;
  f.shift_x = 0.3;
  f.shift_y = -0.1;
  f.spin = 0.01;
  Rosette ro = make_rosette(f, 1.0);
  double G[2], K[3], DC[3];
  T6Jintegral(ro.pts, ro.disp, float(f.E), float(f.nu), 0.0f, G, K, DC);
  EXPECT_NEAR(G[0], 0.0, 1e-6 * f.T * f.T / f.E);
  EXPECT_NEAR(G[1], 0.0, 1e-6 * f.T * f.T / f.E);

  f = TipField();
  f.KI = 12.0;
  ro = make_rosette(f, 1.0);
  T6Jintegral(ro.pts, ro.disp, float(f.E), float(f.nu), 0.0f, G, K, DC);
  EXPECT_NEAR(G[1], 0.0, 1e-9 * G[0]);
  f = TipField();
  f.KII = 12.0;
  ro = make_rosette(f, 1.0);
  T6Jintegral(ro.pts, ro.disp, float(f.E), float(f.nu), 0.0f, G, K, DC);
  EXPECT_NEAR(G[0], 0.0, 1e-9 * G[1]);

  for (int k = 0; k < JINT_ROSETTE_NODES; k++)
    ro.disp[k] = gp(0, 0, 0);
  T6Jintegral(ro.pts, ro.disp, float(f.E), float(f.nu), 0.0f, G, K, DC);
  for (double v : {G[0], G[1], K[0], K[1], K[2], DC[0], DC[1], DC[2]})
    EXPECT_EQ(v, 0.0);
}

TEST(Jint, PlaneModeChangesOnlyTheRosetteResults)
{
  PlaneModeGuard guard;
  TipField f;
  f.KI = 10.0;
  const Rosette ro = make_rosette(f, 1.0);
  const double c4[4][2] = {{0.5, -0.5}, {1.0, -0.5}, {1.0, 0.5}, {0.5, 0.5}};
  const double d4[4][2] = {{0.01, 0.0}, {0.02, 0.001}, {0.015, 0.003}, {0.0, 0.002}};
  const double q4[4] = {1.0, 0.0, 0.0, 1.0};
  double G[2][2], K[3], DC[2][3], jq[2], te[2];
  for (int mode : {JINT_PLANE_STRAIN, JINT_PLANE_STRESS}) {
    jint_SetPlnMode(mode);
    EXPECT_EQ(jint_GetPlnMode(), mode);
    T6Jintegral(ro.pts, ro.disp, float(f.E), float(f.nu), 0.0f, G[mode], K, DC[mode]);
    jq[mode] = JQ4ElemContrib(c4, d4, q4, f.E, f.nu);
    te[mode] = TEshelbyQ4ElemContrib(c4, d4, q4, f.E, f.nu);
  }
  EXPECT_NE(G[0][0], G[1][0]);
  EXPECT_NE(DC[0][0], DC[1][0]);
  EXPECT_EQ(jq[0], jq[1]);
  EXPECT_EQ(te[0], te[1]);
}

// The half rosette on a symmetry plane: twice the half domain's J, and the correlation of the
// full opening, both against the closed form.
TEST(Jint, HalfRosetteGivesModeOneOnTheSymmetryPlane)
{
  PlaneModeGuard guard;
  for (bool stress : {false, true}) {
    for (double L : {0.5, 1.0, 3.0}) {
      SCOPED_TRACE(L);
      TipField f;
      f.KI = 9.0;
      f.plane_stress = stress;
      jint_SetPlnMode(stress ? JINT_PLANE_STRESS : JINT_PLANE_STRAIN);
      const HalfRosette ro = make_half_rosette(f, L);
      double G[1], K[1], DC[1];
      T6Jintegral_Sym(ro.pts, ro.disp, float(f.E), float(f.nu), 0.0f, G, K, DC);
      EXPECT_NEAR(G[0], f.KI * f.KI / f.Eprime(), 0.02 * f.KI * f.KI / f.Eprime());
      EXPECT_NEAR(K[0], f.KI, 0.01 * f.KI);
      EXPECT_NEAR(DC[0], f.KI, 1e-5 * f.KI);
    }
  }
}

// The correlation takes the faces' displacement relative to the tip, with its sign: a rigid
// motion changes nothing, a face pressed onto the symmetry plane reads as closed (a negative
// factor), and one that does not move reads zero.
TEST(Jint, HalfRosetteCorrelationReadsAClosedCrackAsClosed)
{
  PlaneModeGuard guard;
  jint_SetPlnMode(JINT_PLANE_STRAIN);
  TipField f;
  f.KI = 9.0;
  const HalfRosette open = make_half_rosette(f, 1.0);
  f.KI = -9.0;
  HalfRosette closed = make_half_rosette(f, 1.0);
  double G[1], K[1], DC[1];
  T6Jintegral_Sym(closed.pts, closed.disp, float(f.E), float(f.nu), 0.0f, G, K, DC);
  EXPECT_NEAR(DC[0], -9.0, 1e-4);
  for (HalfRosette ro : {open, closed}) {
    double want[1];
    T6Jintegral_Sym(ro.pts, ro.disp, float(f.E), float(f.nu), 0.0f, G, K, want);
    for (int k = 0; k < JINT_HALF_ROSETTE_NODES; k++)
      ro.disp[k].y += 0.25f;
    T6Jintegral_Sym(ro.pts, ro.disp, float(f.E), float(f.nu), 0.0f, G, K, DC);
    EXPECT_NEAR(DC[0], want[0], 1e-3 * std::fabs(want[0]));
  }
  for (int k = 0; k < JINT_HALF_ROSETTE_NODES; k++)
    closed.disp[k] = gp(0.1, -0.2, 0.05);
  T6Jintegral_Sym(closed.pts, closed.disp, float(f.E), float(f.nu), 0.0f, G, K, DC);
  EXPECT_EQ(DC[0], 0.0);
}

// One 3-node triangle with a linear field: the integrand is constant, so the contribution is
// the area times the closed-form J integrand of that gradient.
TEST(Jint, LinearTriangleContributionIsTheAreaTimesTheIntegrand)
{
  const double E = 150.0, nu = 0.25;
  const double c[3][2] = {{0.1, 0.05}, {0.9, -0.2}, {0.4, 0.7}};
  const double ux = 0.01, uy = -0.004, vx = 0.003, vy = 0.02, u0 = 0.5, v0 = -0.1;
  double d[3][2];
  for (int k = 0; k < 3; k++) {
    d[k][0] = u0 + ux * c[k][0] + uy * c[k][1];
    d[k][1] = v0 + vx * c[k][0] + vy * c[k][1];
  }
  // q = 1 at node 0 and 0 at the others: grad q from the triangle's geometry.
  const double area2 =
      (c[1][0] - c[0][0]) * (c[2][1] - c[0][1]) - (c[2][0] - c[0][0]) * (c[1][1] - c[0][1]);
  const double qx = (c[1][1] - c[2][1]) / area2, qy = (c[2][0] - c[1][0]) / area2;
  const double C11 = E * (1 - nu) / ((1 + nu) * (1 - 2 * nu)),
               C12 = E * nu / ((1 + nu) * (1 - 2 * nu));
  const double mu = E / (2 * (1 + nu));
  const double sxx = C11 * ux + C12 * vy, syy = C12 * ux + C11 * vy, txy = mu * (uy + vx);
  const double W = 0.5 * (sxx * ux + syy * vy + txy * (uy + vx));
  const double want = ((sxx * ux + txy * vx - W) * qx + (txy * ux + syy * vx) * qy) * 0.5 * area2;
  EXPECT_NEAR(JT3ElemContrib(c, d, E, nu), want, 1e-14);
}

// A closed fan of 3-node triangles: no energy release for a uniform field; the singular field
// of mode I gives K roughly (one ring of linear triangles).
TEST(Jint, FanOfLinearTrianglesSumsItsEightTriangles)
{
  TipField f;
  double coords[10][3];
  double disps[3][18][3] = {};
  coords[0][0] = coords[0][1] = coords[0][2] = 0.0;
  for (int j = 1; j <= 9; j++) {
    const double theta = -kPi + (j - 1) * kPi / 4.0;
    coords[j][0] = std::cos(theta) * 0.2;
    coords[j][1] = std::sin(theta) * 0.2;
    coords[j][2] = 0.0;
  }
  TipField fields[3];
  fields[0].T = 30.0;
  fields[1].KI = 10.0;
  fields[2].KII = 10.0;
  for (int m = 0; m < 3; m++)
    for (int k = 0; k < 10; k++) {
      const double r = std::hypot(coords[k][0], coords[k][1]);
      const double theta = k == 0 ? 0.0 : -kPi + (k - 1) * kPi / 4.0;
      fields[m].at(r, theta, disps[m][k]);
    }
  double G[3], K[3];
  T3Jintegral(coords, disps, f.E, f.nu, G, K);
  EXPECT_NEAR(G[0], 0.0, 1e-9);
  EXPECT_NEAR(K[1], 10.0, 1.5);
  for (int m = 0; m < 3; m++) {
    double sum = 0;
    for (int e = 0; e < 8; e++) {
      const int nodes[3] = {0, e + 1, e + 2};
      double c[3][2], d[3][2];
      for (int k = 0; k < 3; k++)
        for (int a = 0; a < 2; a++) {
          c[k][a] = coords[nodes[k]][a];
          d[k][a] = disps[m][nodes[k]][a];
        }
      sum += JT3ElemContrib(c, d, f.E, f.nu);
    }
    EXPECT_EQ(G[m], sum);
    EXPECT_NEAR(K[m], std::sqrt(f.E * std::fabs(sum) / (1 - f.nu * f.nu)), 1e-12 * (1 + K[m]));
  }
}

// A ring of 4-node elements around the tip between radii r1 and r2 (q = 1 inside, 0 outside).
struct Ring {
  std::vector<std::array<std::array<double, 2>, 4>> coords, disps;
  std::vector<std::array<double, 4>> q;
};

Ring
make_ring(const TipField &f, double r1, double r2, int radial, int sectors)
{
  Ring ring;
  for (int i = 0; i < radial; i++) {
    const double ra = r1 + (r2 - r1) * i / radial, rb = r1 + (r2 - r1) * (i + 1) / radial;
    const double qa = 1.0 - double(i) / radial, qb = 1.0 - double(i + 1) / radial;
    for (int j = 0; j < sectors; j++) {
      const double ta = -kPi + 2 * kPi * j / sectors, tb = -kPi + 2 * kPi * (j + 1) / sectors;
      const double rr[4] = {ra, rb, rb, ra}, tt[4] = {ta, ta, tb, tb}, qq[4] = {qa, qb, qb, qa};
      std::array<std::array<double, 2>, 4> c, d;
      std::array<double, 4> q;
      for (int k = 0; k < 4; k++) {
        double u[3];
        f.at(rr[k], tt[k], u);
        c[k] = {rr[k] * std::cos(tt[k]), rr[k] * std::sin(tt[k])};
        d[k] = {u[0], u[1]};
        q[k] = qq[k];
      }
      ring.coords.push_back(c);
      ring.disps.push_back(d);
      ring.q.push_back(q);
    }
  }
  return ring;
}

using Q4Contrib =
    double (*)(const double[4][2], const double[4][2], const double[4], double, double);

double
ring_sum(const Ring &ring, Q4Contrib fn, double E, double nu)
{
  double sum = 0;
  for (size_t e = 0; e < ring.coords.size(); e++) {
    double c[4][2], d[4][2];
    for (int k = 0; k < 4; k++)
      for (int a = 0; a < 2; a++) {
        c[k][a] = ring.coords[e][k][a];
        d[k][a] = ring.disps[e][k][a];
      }
    sum += fn(c, d, ring.q[e].data(), E, nu);
  }
  return sum;
}

// Shell contours: J = K^2 / E, the T-stress by Betti's theorem (E times the sum) and by the
// superposed point-force field (E times the difference from J), on the K plus T field.
TEST(Jint, ShellContourGivesJAndTheTStress)
{
  struct Case {
    double KI, T;
  };
  for (const Case &c : {Case{10.0, 4.0}, Case{10.0, -6.0}, Case{0.0, 5.0}, Case{20.0, 0.0}}) {
    SCOPED_TRACE(c.KI);
    SCOPED_TRACE(c.T);
    TipField f;
    f.plane_stress = true;
    f.KI = c.KI;
    f.T = c.T;
    f.shift_x = 0.2;
    f.spin = 0.001;
    const Ring ring = make_ring(f, 0.05, 0.25, 4, 64);
    const double J = ring_sum(ring, JQ4ElemContrib, f.E, f.nu);
    EXPECT_NEAR(J, c.KI * c.KI / f.E, 0.01 * c.KI * c.KI / f.E + 1e-9);
    const double Tb = f.E * ring_sum(ring, TBettiQ4ElemContrib, f.E, f.nu);
    const double Te = f.E * (ring_sum(ring, TEshelbyQ4ElemContrib, f.E, f.nu) - J);
    // The singular field leaks into both estimates by about 0.3% of its stress at the ring.
    const double tol = 0.03 * std::fabs(c.T) + 0.01 * c.KI;
    EXPECT_NEAR(Tb, c.T, tol);
    EXPECT_NEAR(Te, c.T, tol);
  }
}

// For vanishing gradients the geometrically nonlinear forms are the linear ones.
TEST(Jint, NonlinearFormsTendToTheLinearOnes)
{
  TipField f;
  f.plane_stress = true;
  f.KI = 10.0;
  f.T = 4.0;
  f.scale = 1e-6;
  const Ring ring = make_ring(f, 0.05, 0.25, 2, 32);
  struct Pair {
    Q4Contrib linear, nonlinear;
  };
  for (const Pair &p :
       {Pair{JQ4ElemContrib, JQ4ElemContrib_GN}, Pair{TBettiQ4ElemContrib, TBettiQ4ElemContrib_GN},
        Pair{TEshelbyQ4ElemContrib, TEshelbyQ4ElemContrib_GN}}) {
    const double a = ring_sum(ring, p.linear, f.E, f.nu);
    const double b = ring_sum(ring, p.nonlinear, f.E, f.nu);
    EXPECT_NEAR(b, a, 1e-4 * std::fabs(a));
  }
  // With gradients of order one they differ.
  f.scale = 0.5;
  const Ring big = make_ring(f, 0.05, 0.25, 2, 32);
  EXPECT_GT(std::fabs(ring_sum(big, JQ4ElemContrib_GN, f.E, f.nu) -
                      ring_sum(big, JQ4ElemContrib, f.E, f.nu)),
            1e-3 * std::fabs(ring_sum(big, JQ4ElemContrib, f.E, f.nu)));
}

// A degenerate element (all nodes on one line) has no Jacobian at any point and contributes 0.
TEST(Jint, DegenerateElementsContributeNothing)
{
  const double c[4][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  const double d[4][2] = {{0.1, 0}, {0.2, 0}, {0.3, 0.1}, {0, 0}};
  const double q[4] = {1, 0, 0, 1};
  EXPECT_EQ(JQ4ElemContrib(c, d, q, 100.0, 0.3), 0.0);
  EXPECT_EQ(TBettiQ4ElemContrib(c, d, q, 100.0, 0.3), 0.0);
}

} // namespace
