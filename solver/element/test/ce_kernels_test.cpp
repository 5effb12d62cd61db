// The kernels against formulas coded here and against each other: P, D, S, grad G, grad H,
// E, V and H_l are the derivatives (or their Hooke's-law stresses) of U, G, F, M and G_l,
// checked by central differences, which also fixes every storage order.
#include "element/ce_kernels.h"
#include "base/tul_threads.h"
#include "element/ce_geometry.h"

#include "kernel_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Vec = std::array<double, 3>;

// A field point x, a source point y and the unit normal n at y. random_samples keeps x and y
// apart, so every kernel is finite on a sample.
struct Sample {
  Vec x, y, n;
};

// Draws samples by rejection. The generator is seeded anew in every call, so a given build always
// tests the same points, and a smaller count gives the first samples of a larger one.
std::vector<Sample>
random_samples(int count)
{
  std::mt19937 gen(20240);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<Sample> s;
  while (static_cast<int>(s.size()) < count) {
    Sample p;
    double nn = 0.0, rr = 0.0;
    for (int a = 0; a < 3; a++) {
      p.x[a] = u(gen);
      p.y[a] = u(gen);
      p.n[a] = u(gen);
      nn += p.n[a] * p.n[a];
      rr += (p.y[a] - p.x[a]) * (p.y[a] - p.x[a]);
    }
    // A very short n would have a poorly determined direction once divided by its length. Points
    // closer than sqrt(0.1), about 0.32, are dropped because the kernels grow without bound as r
    // goes to 0 and the difference quotients would lose their accuracy there.
    if (nn < 0.05 || rr < 0.1)
      continue;
    for (double &c : p.n)
      c /= std::sqrt(nn);
    s.push_back(p);
  }
  return s;
}

/// The kernel pair of one accumulation routine at one point (weight 1, shape value 1).
struct Pair {
  // 27 values hold the largest kernels evaluated here, D and S for one node. Smaller kernels fill
  // the leading entries. The zeros matter because the routines add to their outputs.
  std::array<double, 27> k1{}, k2{};
};

// Reduces an accumulation routine to its bare kernels: with one point, one node, and weight and
// shapes of 1, the sum it adds to the zeroed arrays is the kernel value itself.
Pair
eval(CeAccumulate f, const Vec &x, const Vec &y, const Vec &n)
{
  Pair p;
  const int count = 1, nodes = 1, ld = 1;
  const double w = 1.0, shape = 1.0;
  // So small a call also prints a diagnostic. captured takes that text, and its result is dropped
  // here.
  captured([&] {
    f(x.data(), &count, &nodes, &ld, y.data(), n.data(), &w, &shape, &shape, p.k1.data(),
      p.k2.data());
  });
  return p;
}

double
kd(int a, int b)
{
  return a == b ? 1.0 : 0.0;
}

// ---- formulas coded from the textbook forms --------------------------------------------------

const double pi = 4.0 * std::atan(1.0);

// Displacement j at y due to a unit force i at x. It depends on the points only through y - x and
// is even in it, so it can be differentiated with respect to either point.
double
kelvin_u(int i, int j, const Vec &x, const Vec &y)
{
  const double mu = lame_mu();
  Vec r{y[0] - x[0], y[1] - x[1], y[2] - x[2]};
  const double r2 = r[0] * r[0] + r[1] * r[1] + r[2] * r[2], rl = std::sqrt(r2);
  // Numerator and denominator are both multiplied by r^2, which turns the usual r_i r_j / r^2 over
  // r into a single division by r^3.
  return ((3.0 - 4.0 * kNu) * kd(i, j) * r2 + r[i] * r[j]) /
         (16.0 * pi * mu * (1.0 - kNu) * r2 * rl);
}

// Derivative of f along axis a of x (dx) or y (dy) by a fourth-order central difference.
double
derivative(const std::function<double(const Vec &)> &f, const Vec &at, int a)
{
  // The step balances two errors: truncation falls as h^4, about 1e-12, while rounding grows as
  // 1/h, about 1e-13 for values near 1. A much smaller step would make the tests noisier.
  const double h = 1e-3;
  auto shifted = [&](double s) {
    Vec p = at;
    p[a] += s;
    return f(p);
  };
  // The weights cancel the cubic term. For f = t the bracket is 8 * 2h - 4h = 12h, giving 1; for f
  // = t^3 at 0 it is 8 * 2h^3 - 16h^3 = 0, the exact slope.
  return (8.0 * (shifted(h) - shifted(-h)) - (shifted(2 * h) - shifted(-2 * h))) / (12.0 * h);
}

// Hooke's law on a displacement gradient g(l, m) = du_l/dx_m.
double
stress(const std::function<double(int, int)> &g, int i, int j)
{
  const double mu = lame_mu(), lambda = lame_lambda();
  const double div = g(0, 0) + g(1, 1) + g(2, 2);
  // The symmetrised gradient makes the result the same for (i, j) and (j, i), and the divergence
  // counts on the diagonal alone. Swapping the indices of g would therefore go unnoticed off the
  // diagonal.
  return lambda * kd(i, j) * div + mu * (g(i, j) + g(j, i));
}

class CeKernels : public ::testing::Test {
protected:
  // GoogleTest calls this before each test of the fixture, so none depends on a set-up made by an
  // earlier one.
  void SetUp() override
  {
    kernel_setup();
  }
};

TEST_F(CeKernels, DisplacementKernelIsKelvinsSolutionAndSymmetric)
{
  for (const Sample &s : random_samples(20)) {
    const Pair up = eval(accumulate_uik_and_pik, s.x, s.y, s.n);
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) {
        // The first index runs fastest: i is the force direction and j the displacement component,
        // at i + 3 j. As U is symmetric, this test can't tell the two apart; the traction test
        // does.
        EXPECT_NEAR(up.k1[i + 3 * j], kelvin_u(i, j, s.x, s.y), 1e-13);
        EXPECT_DOUBLE_EQ(up.k1[i + 3 * j], up.k1[j + 3 * i]);
      }
  }
}

TEST_F(CeKernels, TractionKernelIsTheTractionOfU)
{
  // P_ij = n_k sigma_jk(y) of the field U_i.(x, y) of a unit force e_i at x.
  for (const Sample &s : random_samples(12)) {
    const Pair up = eval(accumulate_uik_and_pik, s.x, s.y, s.n);
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) {
        double t = 0.0;
        for (int k = 0; k < 3; k++) {
          // The force stays at x and the field is differentiated at y, the point where the normal
          // n lives.
          auto g = [&](int l, int m) {
            return derivative([&](const Vec &y) { return kelvin_u(i, l, s.x, y); }, s.y, m);
          };
          t += s.n[k] * stress(g, j, k);
        }
        // The tolerance is that of the difference quotient, much wider than the 1e-13 granted
        // where U is compared with its closed form.
        EXPECT_NEAR(up.k2[i + 3 * j], t, 1e-8) << i << j;
      }
  }
}

TEST_F(CeKernels, StressKernelsAreTheStressesOfUAndP)
{
  // D_kij = C_ijlm dU_lk/dx_m and S_kij = C_ijlm dP_lk/dx_m, D at j + 3 i + 9 k.
  for (const Sample &s : random_samples(8)) {
    const Pair ds = eval(accumulate_dijk_and_sijk, s.x, s.y, s.n);
    for (int k = 0; k < 3; k++)
      for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
          // Here x moves and y is fixed, the opposite of the traction test: D and S are stresses
          // at the field point, so the sign of the derivative differs too.
          auto gu = [&](int l, int m) {
            return derivative([&](const Vec &x) { return kelvin_u(l, k, x, s.y); }, s.x, m);
          };
          auto gp = [&](int l, int m) {
            // P comes from the routine under test, not from a formula coded here. S is therefore
            // checked against P, and rests on the traction test for P itself.
            return derivative(
                [&](const Vec &x) {
                  return eval(accumulate_uik_and_pik, x, s.y, s.n).k2[l + 3 * k];
                },
                s.x, m);
          };
          // The stress component j runs fastest and the source direction k slowest: k = 2, i = 1,
          // j = 0 lands at 0 + 3 + 18 = 21.
          const int at = j + 3 * i + 9 * k;
          EXPECT_NEAR(ds.k1[at], stress(gu, i, j), 1e-8);
          EXPECT_NEAR(ds.k2[at], stress(gp, i, j), 2e-7);
          // The stress is symmetric in i and j, so swapping them must give the same value to
          // within a few units in the last place.
          EXPECT_DOUBLE_EQ(ds.k1[at], ds.k1[i + 3 * j + 9 * k]);
        }
  }
}

TEST_F(CeKernels, StressKernelsOfManyPointsAtOnceAreThoseOfEachPoint)
{
  // Counts that fill no register, one, and several; the values laid out with room to spare.
  const std::vector<Sample> samples = random_samples(11);
  // The batch routine takes one x for all its points. Each y is shifted so that y - x keeps its
  // sampled value, and with it the minimum distance.
  const Vec x = samples[0].x;
  std::vector<double> y, n;
  for (const Sample &s : samples)
    for (int a = 0; a < 3; a++) {
      y.push_back(x[a] + s.y[a] - s.x[a]);
      n.push_back(s.n[a]);
    }
  for (int count : {1, 3, 4, 11}) {
    // The leading dimension exceeds the largest count, 11, so at least two slots in every row must
    // keep the marker -7.
    const int ld = 13;
    std::vector<double> d(27 * ld, -7.0), st(27 * ld, -7.0);
    ce_dijk_sijk_points(x.data(), count, y.data(), n.data(), ld, d.data(), st.data());
    for (int p = 0; p < ld; p++) {
      double d1[27], s1[27];
      if (p < count)
        ce_dijk_sijk_point(x.data(), &y[3 * p], &n[3 * p], d1, s1);
      for (int i = 0; i < 27; i++) {
        if (p >= count) {
          EXPECT_EQ(d[i * ld + p], -7.0); // past the points: untouched
          EXPECT_EQ(st[i * ld + p], -7.0);
          continue;
        }
        // Components are the rows here: component i of point p is at i * ld + p, so one component
        // of all points lies together. The tolerance is absolute for small values and relative for
        // large ones.
        EXPECT_NEAR(d[i * ld + p], d1[i], 1e-14 * (1.0 + std::fabs(d1[i]))) << count << " " << p;
        EXPECT_NEAR(st[i * ld + p], s1[i], 1e-14 * (1.0 + std::fabs(s1[i]))) << count << " " << p;
      }
    }
  }
}

TEST_F(CeKernels, PotentialKernelsAndTheirGradients)
{
  auto g_of = [](const Vec &x, const Vec &y) {
    const double r = std::sqrt((y[0] - x[0]) * (y[0] - x[0]) + (y[1] - x[1]) * (y[1] - x[1]) +
                               (y[2] - x[2]) * (y[2] - x[2]));
    return 1.0 / (4.0 * pi * r);
  };
  for (const Sample &s : random_samples(12)) {
    const Pair gh = eval(accumulate_g_and_h, s.x, s.y, s.n);
    const Pair dgh = eval(accumulate_del_g_and_h, s.x, s.y, s.n);
    EXPECT_NEAR(gh.k1[0], g_of(s.x, s.y), 1e-14);
    double h = 0.0;
    // H is the derivative of G along n at y, so the gradient is taken with respect to y and
    // projected on n.
    for (int m = 0; m < 3; m++)
      h += s.n[m] * derivative([&](const Vec &y) { return g_of(s.x, y); }, s.y, m);
    EXPECT_NEAR(gh.k2[0], h, 1e-9);
    for (int k = 0; k < 3; k++) {
      EXPECT_NEAR(dgh.k1[k], derivative([&](const Vec &x) { return g_of(x, s.y); }, s.x, k), 1e-9);
      // Differentiates the routine's own H, which was just compared with the derivative of G at
      // this same sample.
      const double dh = derivative(
          [&](const Vec &x) { return eval(accumulate_g_and_h, x, s.y, s.n).k2[0]; }, s.x, k);
      EXPECT_NEAR(dgh.k2[k], dh, 1e-8);
    }
  }
}

TEST_F(CeKernels, ThermalKernels)
{
  // beta equals (3 lambda + 2 mu) alpha, the thermal stress per degree of a fully restrained
  // solid.
  const double mu = lame_mu(), beta = 2.0 * mu * kAlpha * (1.0 + kNu) / (1.0 - 2.0 * kNu);
  const double ce = kAlpha * (1.0 + kNu) / (8.0 * pi * (1.0 - kNu));
  const double cv = mu * kAlpha * (1.0 + kNu) / (4.0 * pi * (1.0 - kNu));
  for (const Sample &s : random_samples(12)) {
    Vec r{s.y[0] - s.x[0], s.y[1] - s.x[1], s.y[2] - s.x[2]};
    const double rl = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    const Pair ef = eval(accumulate_els_and_fls, s.x, s.y, s.n);
    const Pair mv = eval(accumulate_mik_and_vik, s.x, s.y, s.n);
    const Pair vd = eval(accumulate_vik_and_dijk, s.x, s.y, s.n);
    const Pair ds = eval(accumulate_dijk_and_sijk, s.x, s.y, s.n);
    for (int c = 0; c < 3; c++) {
      // F depends on the direction of r alone, not its length, so it stays bounded as the points
      // approach.
      EXPECT_NEAR(ef.k2[c], ce * r[c] / rl, 1e-14);
      // E is the normal derivative of F at y.
      double e = 0.0;
      for (int m = 0; m < 3; m++)
        e += s.n[m] *
             derivative(
                 [&](const Vec &y) { return eval(accumulate_els_and_fls, s.x, y, s.n).k2[c]; }, s.y,
                 m);
      EXPECT_NEAR(ef.k1[c], e, 1e-9);
    }
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) {
        const double m = -cv * (kd(i, j) / (1.0 - 2.0 * kNu) - r[i] * r[j] / (rl * rl)) / rl;
        EXPECT_NEAR(mv.k1[i + 3 * j], m, 1e-13);
        // V is the normal derivative of M at y.
        double v = 0.0;
        for (int q = 0; q < 3; q++)
          v += s.n[q] * derivative(
                            [&](const Vec &y) {
                              return eval(accumulate_mik_and_vik, s.x, y, s.n).k1[i + 3 * j];
                            },
                            s.y, q);
        EXPECT_NEAR(mv.k2[i + 3 * j], v, 1e-9);
        double dn = 0.0;
        for (int k = 0; k < 3; k++)
          dn += ds.k1[j + 3 * i + 9 * k] * s.n[k];
        // The paired routine returns V less beta times the traction-like contraction of D with n.
        // The sum over k uses the D layout j + 3 i + 9 k, while V is at i + 3 j.
        EXPECT_NEAR(vd.k2[i + 3 * j], mv.k2[i + 3 * j] - beta * dn, 1e-12);
      }
    for (double v : vd.k1)
      EXPECT_EQ(v, 0.0); // the paired routine leaves its first output alone
  }
}

TEST_F(CeKernels, RotationKernels)
{
  // The squared length of the rotation vector (0.3, 0.2, 1.1): 0.09 + 0.04 + 1.21 = 1.34. It has
  // to agree with the rotation the kernels are set up with.
  const double w2 = 0.3 * 0.3 + 0.2 * 0.2 + 1.1 * 1.1;
  const double cr = kRho * w2 / (16.0 * pi * lame_mu() * (1.0 - kNu));
  auto gl = [&](const Vec &x, const Vec &y, const Vec &n, int c) {
    Vec r{y[0] - x[0], y[1] - x[1], y[2] - x[2]};
    const double rl = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    const double drdn = (r[0] * n[0] + r[1] * n[1] + r[2] * n[2]) / rl;
    double sum = 0.0;
    // Only the first two coordinates of y enter as factors. They are absolute positions, so unlike
    // the other kernels G_l changes when x and y are shifted together.
    for (int k = 0; k < 2; k++)
      sum += (2.0 * (1.0 - kNu) * kd(c, k) * drdn - r[k] / rl * n[c]) * y[k] -
             (1.0 - 2.0 * kNu) * kd(c, k) * rl * n[k];
    return cr * sum;
  };
  for (const Sample &s : random_samples(10)) {
    const Pair g = eval(accumulate_gls, s.x, s.y, s.n);
    const Pair h = eval(accumulate_hls, s.x, s.y, s.n);
    for (int c = 0; c < 3; c++)
      EXPECT_NEAR(g.k1[c], gl(s.x, s.y, s.n, c), 1e-14);
    // H_l is the stress of the G_l displacement as a field of x.
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) {
        // gl is differentiated with respect to x, with y and n held, so the factors y_k are
        // constants and just r varies.
        auto grad = [&](int l, int m) {
          return derivative([&](const Vec &x) { return gl(x, s.y, s.n, l); }, s.x, m);
        };
        EXPECT_NEAR(h.k1[i + 3 * j], stress(grad, i, j), 1e-9);
      }
  }
}

TEST_F(CeKernels, FlatElementInPlanePointsKeepOnlyTheAntisymmetricPartOfP)
{
  const Vec x{0.2, -0.1, 0.0}, y{0.9, 0.4, 0.0}, n{0.0, 0.0, 1.0};
  const Pair up = eval(accumulate_uik_and_pik, x, y, n);
  const Pair gh = eval(accumulate_g_and_h, x, y, n);
  // r = (0.7, 0.5, 0) is normal to n, and each product in r . n is exactly zero. H must therefore
  // vanish exactly, with no tolerance.
  EXPECT_EQ(gh.k2[0], 0.0);
  const double r2 = 0.7 * 0.7 + 0.5 * 0.5, rl = std::sqrt(r2);
  const Vec rh{0.7 / rl, 0.5 / rl, 0.0};
  // With dr/dn = 0 the symmetric part of P drops out. What remains is non-zero only where one
  // index is 2, for example n_2 rh_0 = 0.7 / rl at i = 2, j = 0.
  const double cp = -1.0 / (8.0 * pi * (1.0 - kNu));
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      EXPECT_NEAR(up.k2[i + 3 * j], cp * (1.0 - 2.0 * kNu) * (n[i] * rh[j] - n[j] * rh[i]) / r2,
                  1e-15);
}

TEST_F(CeKernels, AccumulationWeightsShapesPerNodeAndAdds)
{
  // Two points, three nodes: out1 += sum_p w_p first(k, p) K1_p, out2 likewise with second.
  const Vec x{0.0, 0.0, 0.0};
  const double xyz[6] = {1.0, 0.2, 0.1, -0.3, 0.8, 0.5};
  const double normals[6] = {0.0, 0.0, 1.0, 0.6, 0.0, 0.8};
  const double w[2] = {0.7, 1.9};
  const int count = 2, nodes = 3, ld = 4;
  // With ld = 4 and three nodes, the fourth entry of each point is padding. Its 9.0 would spoil
  // the sums if it were read or if the stride were taken as 3.
  const double first[8] = {0.1, 0.2, 0.3, 9.0, 0.4, 0.5, 0.6, 9.0};
  const double second[8] = {1.0, -1.0, 2.0, 9.0, 0.5, 0.25, -0.75, 9.0};
  // u starts at 1 and p at 0: a routine that overwrote its output instead of adding to it would
  // lose the 1.
  double u[27] = {}, p[27] = {};
  for (double &v : u)
    v = 1.0;
  captured([&] {
    // The shape arguments are crossed: the earlier one weights the second kernel, P, and the later
    // one the first, U. Swapping them would go unseen wherever both arrays are equal.
    accumulate_uik_and_pik(x.data(), &count, &nodes, &ld, xyz, normals, w, second, first, u, p);
  });
  const Pair a = eval(accumulate_uik_and_pik, x, {1.0, 0.2, 0.1}, {0.0, 0.0, 1.0});
  const Pair b = eval(accumulate_uik_and_pik, x, {-0.3, 0.8, 0.5}, {0.6, 0.0, 0.8});
  for (int k = 0; k < 3; k++)
    for (int i = 0; i < 9; i++) {
      // For node k = 1 the factors are 0.7 * 0.2 = 0.14 on the first point's kernel and 1.9 * 0.5
      // = 0.95 on the second's, added to the starting 1.
      EXPECT_NEAR(u[9 * k + i], 1.0 + w[0] * first[k] * a.k1[i] + w[1] * first[4 + k] * b.k1[i],
                  1e-15);
      EXPECT_NEAR(p[9 * k + i], w[0] * second[k] * a.k2[i] + w[1] * second[4 + k] * b.k2[i], 1e-15);
    }
}

TEST_F(CeKernels, OneShapeArrayForBothKernelsGivesTheBitsOfTwoEqualArrays)
{
  // The far set passes one array as both shape arguments, and it is weighted once: the sums,
  // and the weighted shapes a small call prints, must be those of two arrays of equal values,
  // for a few nodes and for all of them, across the end of a block of points, on every
  // register width.
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int count : {7, 70}) {
    std::vector<double> xyz(3 * size_t(count)), normals(3 * size_t(count)),
        w(static_cast<size_t>(count));
    std::vector<double> shapes(CE_MAX_NODES * size_t(count));
    for (int p = 0; p < count; p++) {
      for (int a = 0; a < 3; a++) {
        // The third coordinate lies between 2 and 4 while x has z = 0, so no point comes near the
        // singularity.
        xyz[3 * size_t(p) + size_t(a)] = u(gen) + (a == 2 ? 3.0 : 0.0);
        normals[3 * size_t(p) + size_t(a)] = a == 2 ? 1.0 : 0.1 * u(gen);
      }
      w[size_t(p)] = 0.5 + 0.5 * u(gen);
      for (int k = 0; k < CE_MAX_NODES; k++)
        shapes[CE_MAX_NODES * size_t(p) + size_t(k)] = u(gen);
    }
    // Equal values at another address, so the address is all that distinguishes the two calls
    // below.
    const std::vector<double> copy = shapes;
    const Vec x{0.1, -0.2, 0.0};
    for (CeAccumulate f : {accumulate_uik_and_pik, accumulate_dijk_and_sijk})
      for (int nodes : {3, CE_MAX_NODES})
        for (int width : {2, 8}) {
          ce_set_register_width(width);
          const int ld = CE_MAX_NODES;
          // Sized for D and S at the full node count. U and P fill less, and the rest stays zero
          // in both sets of arrays, so whole arrays can be compared.
          std::vector<double> one1(27 * CE_MAX_NODES), one2(27 * CE_MAX_NODES);
          std::vector<double> two1(27 * CE_MAX_NODES), two2(27 * CE_MAX_NODES);
          const std::string once = captured([&] {
            f(x.data(), &count, &nodes, &ld, xyz.data(), normals.data(), w.data(), shapes.data(),
              shapes.data(), one1.data(), one2.data());
          });
          const std::string twice = captured([&] {
            f(x.data(), &count, &nodes, &ld, xyz.data(), normals.data(), w.data(), copy.data(),
              shapes.data(), two1.data(), two2.data());
          });
          const std::string what = std::to_string(count) + " points, " + std::to_string(nodes) +
                                   " nodes, width " + std::to_string(width);
          // Comparing bytes is stricter than comparing values: 0.0 and -0.0 would count as
          // different.
          EXPECT_EQ(std::memcmp(one1.data(), two1.data(), one1.size() * sizeof(double)), 0) << what;
          EXPECT_EQ(std::memcmp(one2.data(), two2.data(), one2.size() * sizeof(double)), 0) << what;
          EXPECT_EQ(once, twice) << what;
        }
  }
  // The setting outlives the test, so the width forced last must not carry over into later ones.
  ce_set_register_width(0);
}

TEST_F(CeKernels, SmallCallsWriteTheDiagnosticAndTheFarSetOfATriangleDoesNot)
{
  const Vec x{0.0, 0.0, 3.0}, y{0.5, 0.5, 0.0}, n{0.0, 0.0, 1.0};
  const int count = 1, nodes = 1, ld = 1;
  const double w = 1.0, shape = 1.0;
  double u[9] = {}, p[9] = {};
  const std::string text = captured([&] {
    accumulate_uik_and_pik(x.data(), &count, &nodes, &ld, y.data(), n.data(), &w, &shape, &shape, u,
                           p);
  });
  for (const char *label :
       {" Weights ", " X ", " N ", "U ", "P ", " Kernel params ", " W_Nu ", " W_Np "})
    EXPECT_NE(text.find(label), std::string::npos) << label;

  ASSERT_TRUE(make_element(1, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  // Asserted first because the silence expected below is that of a 12-point call; the one-point
  // call above does print.
  ASSERT_EQ(ce_geometry()->far.count, 12);
  double uu[27], pp[27];
  const std::string far = captured([&] { ce_far_pik(x.data(), uu, pp); });
  EXPECT_EQ(far, "");
}

TEST_F(CeKernels, FarSetIntegratesTheKernelsOverTheElement)
{
  // A unit square far from the point: the far set against a fine midpoint sum.
  ASSERT_TRUE(make_element(2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 12));
  const Vec x{0.3, 0.4, 2.5};
  double u[36], p[36];
  ce_far_pik(x.data(), u, p);
  double ref_u[36] = {}, ref_p[36] = {};
  const int m = 200;
  for (int a = 0; a < m; a++)
    for (int b = 0; b < m; b++) {
      // Midpoints of 200 cells over [-1, 1]: a = 0 gives -0.995 and a = 199 gives 0.995. The next
      // line maps them to the unit square, from 0.0025 to 0.9975.
      const double s = -1.0 + (2.0 * a + 1.0) / m, t = -1.0 + (2.0 * b + 1.0) / m;
      const Vec y{(s + 1.0) / 2.0, (t + 1.0) / 2.0, 0.0};
      const double nk[4] = {(1 - s) * (1 - t) / 4, (1 + s) * (1 - t) / 4, (1 + s) * (1 + t) / 4,
                            (1 - s) * (1 + t) / 4};
      const Pair up = eval(accumulate_uik_and_pik, x, y, {0.0, 0.0, 1.0});
      for (int k = 0; k < 4; k++)
        for (int i = 0; i < 9; i++) {
          // 1 / (m * m) is the area of one cell of the unit square, with the mapping's Jacobian
          // already included.
          ref_u[9 * k + i] += up.k1[i] * nk[k] / (m * m);
          ref_p[9 * k + i] += up.k2[i] * nk[k] / (m * m);
        }
    }
  for (int i = 0; i < 36; i++) {
    EXPECT_NEAR(u[i], ref_u[i], 1e-7);
    EXPECT_NEAR(p[i], ref_p[i], 1e-7);
  }
}

void
call_with_1201_points()
{
  // Static arrays start at zero, so setting the non-zero entries suffices: every point is (1, 0,
  // 0) with normal e_z, at distance 1 from x.
  static double xyz[3 * 1201], normals[3 * 1201], w[1201], shape[1201];
  for (int p = 0; p < 1201; p++) {
    xyz[3 * p] = 1.0;
    normals[3 * p + 2] = 1.0;
    w[p] = shape[p] = 1.0;
  }
  const double x[3] = {0, 0, 0};
  const int count = 1201, nodes = 1, ld = 1;
  double u[9], p[9];
  tul_set_output(std::tmpfile());
  accumulate_uik_and_pik(x, &count, &nodes, &ld, xyz, normals, w, shape, shape, u, p);
}

TEST(CeKernelsDeath, MoreThan1200PointsStopTheRunWithCode100)
{
  kernel_setup();
  // The call runs in a child process, so its exit and its redirected output leave the test program
  // untouched. The empty pattern accepts whatever is written to stderr.
  EXPECT_EXIT(call_with_1201_points(), ::testing::ExitedWithCode(100), "");
}

TEST_F(CeKernels, FarSetsBuiltAgainGiveTheBitsOfAFreshThread)
{
  // The far sets of the orders an element is asked for by turns are kept and copied back: the
  // integrals must be those of a set built on a fresh thread, also for a second element with
  // the same number and one node moved.
  const Points a = {{0, 0, 0},      {2, 0, 0},     {2, 2, 0},     {0, 2, 0},
                    {1, -0.1, 0.2}, {2.1, 1, 0.1}, {1, 2.1, 0.3}, {-0.1, 1, 0.2}};
  Points moved = a;
  // One mid-side node moves by 1e-3 in z. A kept set matched on less than the full geometry would
  // be taken for the wrong element.
  moved[6][2] += 1e-3;
  const Vec x{0.7, 0.4, 5.0};
  // Selects the order, then integrates into zeroed arrays of 9 values for each of 8 nodes. The
  // same steps serve this thread and the fresh worker.
  auto far = [&](int order, std::vector<double> &u, std::vector<double> &p) {
    u.assign(72, 0.0);
    p.assign(72, 0.0);
    ce_reset_far_order(&order);
    ce_far_pik(x.data(), u.data(), p.data());
  };
  // Returning to the first element after the moved one shows that what was kept for one is not
  // used for the other.
  for (const Points *element : std::vector<const Points *>{&a, &moved, &a}) {
    ASSERT_TRUE(make_element(4, *element, 6));
    // Orders 8 and 6 come back after others have been used, which is when a kept set can be copied
    // instead of built.
    for (int order : {8, 6, 8, 24, 6}) {
      std::vector<double> u, p, fresh_u, fresh_p;
      far(order, u, p);
      tul_stop_workers(); // a fresh worker, with empty caches
      tul_run_workers(
          1,
          [&](int) {
            // The worker starts with a copy of this thread's far set: it is built anew there.
            ce_set_far_gauss(&order);
            far(order, fresh_u, fresh_p);
          },
          [] {});
      // Bitwise equality is required because a copied set and a rebuilt one should hold the same
      // points and weights; any tolerance could hide a stale set.
      EXPECT_EQ(std::memcmp(u.data(), fresh_u.data(), u.size() * sizeof(double)), 0) << order;
      EXPECT_EQ(std::memcmp(p.data(), fresh_p.data(), p.size() * sizeof(double)), 0) << order;
    }
  }
}

} // namespace
