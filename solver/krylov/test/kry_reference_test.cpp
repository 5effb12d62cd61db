// Every Krylov scheme against a reference implementation of the same algorithm, written here
// from the textbook recurrences: R. Barrett et al., "Templates for the Solution of Linear
// Systems: Building Blocks for Iterative Methods", SIAM 1994 (CG, CGNR, BiCG, CGS, GMRES and QMR
// without look-ahead, figures 2.5 to 2.11), and Y. Saad, "Iterative Methods for Sparse Linear
// Systems", 2nd ed., SIAM 2003, algorithm 7.8 (TFQMR). The reference runs on the system the
// solver iterates on, P A x = P b with its diagonal preconditioner P = diag(1 / a_ii), from the
// zero start, and stops by the solver's rule: the residual below 1e-10 of the right side (for
// CGNR both carried through (P A)^T). The iteration counts must agree within 10 %.

#include "krylov/kry_solver.h"

#include "krylov/test/kry_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Vec = std::vector<double>;

// The preconditioned system as a dense row-major matrix.
struct Reference {
  int n;
  std::vector<double> B; // P A, row by row
  Vec c;                 // P b

  Vec mul(const Vec &v) const
  {
    Vec y(n, 0.0);
    for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++)
        y[i] += B[static_cast<size_t>(i) * n + j] * v[j];
    return y;
  }
  Vec mul_t(const Vec &v) const
  {
    Vec y(n, 0.0);
    for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++)
        y[j] += B[static_cast<size_t>(i) * n + j] * v[i];
    return y;
  }
};

double
dot(const Vec &a, const Vec &b)
{
  double s = 0.0;
  for (size_t i = 0; i < a.size(); i++)
    s += a[i] * b[i];
  return s;
}

double
norm(const Vec &a)
{
  return std::sqrt(dot(a, a));
}

// y = a x + y
void
axpy(double a, const Vec &x, Vec &y)
{
  for (size_t i = 0; i < y.size(); i++)
    y[i] += a * x[i];
}

Vec
lin(double a, const Vec &x, double b, const Vec &y)
{
  Vec z(x.size());
  for (size_t i = 0; i < x.size(); i++)
    z[i] = a * x[i] + b * y[i];
  return z;
}

constexpr double kTol = 1e-10;
constexpr int kMax = 1000;

int
ref_cg(const Reference &s)
{
  Vec x(s.n, 0.0), r = s.c, p, q;
  const double tol = kTol * norm(s.c);
  double rho_prev = 0.0;
  int k = 0;
  for (; k < kMax && norm(r) >= tol; k++) {
    const double rho = dot(r, r);
    p = k == 0 ? r : lin(1.0, r, rho / rho_prev, p);
    q = s.mul(p);
    const double alpha = rho / dot(p, q);
    axpy(alpha, p, x);
    axpy(-alpha, q, r);
    rho_prev = rho;
  }
  return k;
}

// CG on the normal equations B^T B x = B^T c.
int
ref_cgnr(const Reference &s)
{
  Vec x(s.n, 0.0), z = s.mul_t(s.c), p, q;
  const double tol = kTol * norm(z);
  double rho_prev = 0.0;
  int k = 0;
  for (; k < kMax && norm(z) >= tol; k++) {
    const double rho = dot(z, z);
    p = k == 0 ? z : lin(1.0, z, rho / rho_prev, p);
    q = s.mul_t(s.mul(p));
    const double alpha = rho / dot(p, q);
    axpy(alpha, p, x);
    axpy(-alpha, q, z);
    rho_prev = rho;
  }
  return k;
}

int
ref_bicg(const Reference &s)
{
  Vec x(s.n, 0.0), r = s.c, rt = s.c, p, pt;
  const double tol = kTol * norm(s.c);
  double rho_prev = 0.0;
  int k = 0;
  for (; k < kMax && norm(r) >= tol; k++) {
    const double rho = dot(rt, r);
    if (k == 0) {
      p = r;
      pt = rt;
    } else {
      const double beta = rho / rho_prev;
      p = lin(1.0, r, beta, p);
      pt = lin(1.0, rt, beta, pt);
    }
    const Vec q = s.mul(p), qt = s.mul_t(pt);
    const double alpha = rho / dot(pt, q);
    axpy(alpha, p, x);
    axpy(-alpha, q, r);
    axpy(-alpha, qt, rt);
    rho_prev = rho;
  }
  return k;
}

int
ref_cgs(const Reference &s)
{
  Vec x(s.n, 0.0), r = s.c, rt = s.c, u, p, q(s.n, 0.0);
  const double tol = kTol * norm(s.c);
  double rho_prev = 0.0;
  int k = 0;
  for (; k < kMax && norm(r) >= tol; k++) {
    const double rho = dot(rt, r);
    if (k == 0) {
      u = r;
      p = u;
    } else {
      const double beta = rho / rho_prev;
      u = lin(1.0, r, beta, q);
      p = lin(1.0, u, beta, lin(1.0, q, beta, p));
    }
    const Vec vh = s.mul(p);
    const double alpha = rho / dot(rt, vh);
    q = lin(1.0, u, -alpha, vh);
    const Vec uh = lin(1.0, u, 1.0, q);
    axpy(alpha, uh, x);
    axpy(-alpha, s.mul(uh), r);
    rho_prev = rho;
  }
  return k;
}

// GMRES(m) with Arnoldi by modified Gram-Schmidt and Givens rotations; the count is of Arnoldi
// steps over all cycles, the residual that of the least-squares problem.
int
ref_gmres(const Reference &s, int m)
{
  Vec x(s.n, 0.0);
  const double tol = kTol * norm(s.c);
  int total = 0;
  while (total < kMax) {
    Vec r = lin(1.0, s.c, -1.0, s.mul(x));
    const double beta = norm(r);
    if (beta < tol)
      break;
    std::vector<Vec> V(1, lin(1.0 / beta, r, 0.0, r));
    std::vector<std::vector<double>> H(m + 1, std::vector<double>(m, 0.0));
    Vec cs(m), sn(m), g(m + 1, 0.0);
    g[0] = beta;
    int j = 0;
    bool done = false;
    for (; j < m; j++) {
      Vec w = s.mul(V[j]);
      for (int i = 0; i <= j; i++) {
        H[i][j] = dot(w, V[i]);
        axpy(-H[i][j], V[i], w);
      }
      H[j + 1][j] = norm(w);
      V.push_back(lin(H[j + 1][j] != 0.0 ? 1.0 / H[j + 1][j] : 0.0, w, 0.0, w));
      for (int i = 0; i < j; i++) {
        const double a = H[i][j], b = H[i + 1][j];
        H[i][j] = cs[i] * a + sn[i] * b;
        H[i + 1][j] = -sn[i] * a + cs[i] * b;
      }
      const double den = std::hypot(H[j][j], H[j + 1][j]);
      cs[j] = H[j][j] / den;
      sn[j] = H[j + 1][j] / den;
      H[j][j] = den;
      H[j + 1][j] = 0.0;
      g[j + 1] = -sn[j] * g[j];
      g[j] = cs[j] * g[j];
      total++;
      if (std::fabs(g[j + 1]) < tol) {
        done = true;
        j++;
        break;
      }
    }
    Vec y(j, 0.0);
    for (int i = j - 1; i >= 0; i--) {
      double t = g[i];
      for (int l = i + 1; l < j; l++)
        t -= H[i][l] * y[l];
      y[i] = t / H[i][i];
    }
    for (int i = 0; i < j; i++)
      axpy(y[i], V[i], x);
    if (done)
      break;
  }
  return total;
}

int
ref_qmr(const Reference &s)
{
  Vec x(s.n, 0.0), r = s.c, vt = r, y = vt, wt = r, z = wt, p, q, d, sv;
  const double tol = kTol * norm(s.c);
  double rho = norm(y), xi = norm(z), gamma_prev = 1.0, eta = -1.0, theta_prev = 0.0, eps = 0.0;
  int k = 0;
  for (; k < kMax && norm(r) >= tol; k++) {
    const Vec v = lin(1.0 / rho, vt, 0.0, vt), w = lin(1.0 / xi, wt, 0.0, wt);
    y = lin(1.0 / rho, y, 0.0, y);
    z = lin(1.0 / xi, z, 0.0, z);
    const double delta = dot(z, y);
    if (k == 0) {
      p = y;
      q = z;
    } else {
      p = lin(1.0, y, -xi * delta / eps, p);
      q = lin(1.0, z, -rho * delta / eps, q);
    }
    const Vec pt = s.mul(p);
    eps = dot(q, pt);
    const double beta = eps / delta;
    vt = lin(1.0, pt, -beta, v);
    y = vt;
    const double rho_new = norm(y);
    wt = lin(1.0, s.mul_t(q), -beta, w);
    z = wt;
    const double xi_new = norm(z);
    const double theta = rho_new / (gamma_prev * std::fabs(beta));
    const double gamma = 1.0 / std::sqrt(1.0 + theta * theta);
    eta = -eta * rho * gamma * gamma / (beta * gamma_prev * gamma_prev);
    if (k == 0) {
      d = lin(eta, p, 0.0, p);
      sv = lin(eta, pt, 0.0, pt);
    } else {
      const double f = (theta_prev * gamma) * (theta_prev * gamma);
      d = lin(eta, p, f, d);
      sv = lin(eta, pt, f, sv);
    }
    axpy(1.0, d, x);
    axpy(-1.0, sv, r);
    rho = rho_new;
    xi = xi_new;
    gamma_prev = gamma;
    theta_prev = theta;
  }
  return k;
}

// TFQMR by its half-steps m = 0, 1, ...; a full iteration is two of them, after which the
// residual of the iterate is tested.
int
ref_tfqmr(const Reference &s)
{
  Vec x(s.n, 0.0), r0 = s.c, w = r0, u = r0, v = s.mul(u), d(s.n, 0.0), Au = v, v_prev;
  const double tol = kTol * norm(s.c);
  double tau = norm(r0), theta = 0.0, eta = 0.0, rho = dot(r0, r0), alpha = 0.0;
  int k = 0;
  for (; k < kMax && norm(lin(1.0, s.c, -1.0, s.mul(x))) >= tol; k++) {
    for (int half = 0; half < 2; half++) {
      if (half == 0) {
        alpha = rho / dot(v, r0);
      }
      const Vec u_m = u, Au_m = Au;
      if (half == 0) {
        u = lin(1.0, u_m, -alpha, v);
      }
      w = lin(1.0, w, -alpha, Au_m);
      d = lin(1.0, u_m, theta * theta * eta / alpha, d);
      theta = norm(w) / tau;
      const double c = 1.0 / std::sqrt(1.0 + theta * theta);
      tau = tau * theta * c;
      eta = c * c * alpha;
      axpy(eta, d, x);
      if (half == 0) {
        Au = s.mul(u);
      } else {
        const double rho_new = dot(w, r0);
        const double beta = rho_new / rho;
        rho = rho_new;
        u = lin(1.0, w, beta, u);
        const Vec Au_new = s.mul(u);
        v = lin(1.0, Au_new, beta, lin(1.0, Au_m, beta, v));
        Au = Au_new;
      }
    }
  }
  return k;
}

// 2-D five-point operators on a g x g grid: diffusion with convection of strengths cx, cy (0:
// symmetric) and a diagonal that varies with the node when vary is set (the preconditioner is
// then no multiple of the identity).
DenseSystem
grid_system(int g, double cx, double cy, bool vary)
{
  DenseSystem s;
  s.n = g * g;
  s.a.assign(static_cast<size_t>(s.n) * s.n, 0.0);
  for (int i = 0; i < g; i++)
    for (int j = 0; j < g; j++) {
      const int k = i * g + j;
      s.at(k, k) = 4.0 + (vary ? 0.5 * (k % 5) : 0.0);
      if (j > 0)
        s.at(k, k - 1) = -1.0 - cx;
      if (j + 1 < g)
        s.at(k, k + 1) = -1.0 + cx;
      if (i > 0)
        s.at(k, k - g) = -1.0 - cy;
      if (i + 1 < g)
        s.at(k, k + g) = -1.0 + cy;
    }
  return s;
}

Reference
reference_of(const DenseSystem &s, const Vec &b)
{
  Reference r{s.n, std::vector<double>(static_cast<size_t>(s.n) * s.n), Vec(s.n)};
  for (int i = 0; i < s.n; i++) {
    const double p = 1.0 / s.get(i, i);
    for (int j = 0; j < s.n; j++)
      r.B[static_cast<size_t>(i) * s.n + j] = p * s.get(i, j);
    r.c[i] = p * b[i];
  }
  return r;
}

int
reference_count(int scheme, const Reference &r)
{
  switch (scheme) {
  case KRY_CG:
    return ref_cg(r);
  case KRY_CGNR:
    return ref_cgnr(r);
  case KRY_BICG:
    return ref_bicg(r);
  case KRY_CGS:
    return ref_cgs(r);
  case KRY_GMRES:
    return ref_gmres(r, KRY_GMRST);
  case KRY_QMR:
    return ref_qmr(r);
  default:
    return ref_tfqmr(r) + 1; // the solver numbers TFQMR's iterations from 1
  }
}

TEST(KryReference, EverySchemeTakesTheIterationsOfItsTextbookRecurrence)
{
  struct Case {
    const char *name;
    DenseSystem s;
    bool symmetric; // P A symmetric: CG applies
  };
  Case cases[] = {{"Laplace 12 x 12", grid_system(12, 0.0, 0.0, false), true},
                  {"convection 12 x 12", grid_system(12, 0.3, 0.15, false), false},
                  {"convection, varying diagonal", grid_system(10, 0.4, -0.2, true), false}};
  int compared[KRY_TFQMR + 1] = {};
  for (Case &c : cases) {
    Vec b(c.s.n);
    for (int i = 0; i < c.s.n; i++)
      b[i] = std::sin(0.37 * i) + 0.2;
    const Reference ref = reference_of(c.s, b);
    for (int scheme = KRY_CG; scheme <= KRY_TFQMR; scheme++) {
      if (scheme == KRY_CG && !c.symmetric)
        continue;
      SCOPED_TRACE(std::string(c.name) + ", scheme " + std::to_string(scheme));
      const int want = reference_count(scheme, ref);
      ASSERT_GT(want, 10) << "a count too small to tell schemes apart";
      ASSERT_LT(want, kMax);
      Vec x = b, x0(c.s.n, 0.0);
      KryMatrix a = record_of(c.s, false); // diagonal preconditioner
      double residual = 0.0, ratio = 0.0;
      int status = -1;
      const std::string text = captured([&] {
        kry_iterative_solution(scheme, &a, x0.data(), x.data(), &residual, &ratio, &status, 0);
      });
      ASSERT_EQ(status, KRY_CONVERGED);
      const int got = kry_last_iterations();
      // CGS starts again from its best iterate when its residual peaks far above the best
      // one: no part of the textbook recurrence, and it costs iterations where the plain
      // recurrence would have recovered by itself (the convection cases: 59 against 34 and
      // 22 against 18). Those runs are held to twice the reference only.
      if (text.find("CGS residual grew") != std::string::npos) {
        EXPECT_EQ(scheme, KRY_CGS);
        EXPECT_LE(got, 2 * want) << "solver " << got << ", reference " << want;
        continue;
      }
      compared[scheme]++;
      EXPECT_LE(std::abs(got - want), 0.1 * want) << "solver " << got << ", reference " << want;
    }
  }
  kry_release();
  for (int scheme = KRY_CG; scheme <= KRY_TFQMR; scheme++)
    EXPECT_GT(compared[scheme], 0) << "scheme " << scheme << " never compared in full";
}

} // namespace
