// The Krylov iteration on the dense system: the shared vectors, the stopping test and report,
// and the seven schemes CG, CGNR, BiCG, CGS, GMRES, QMR and TFQMR.
#include "krylov/kry_solver.h"

#include "base/tul_error.h"
#include "krylov/kry_int.h"
#include "krylov/kry_precond.h"
#include "krylov/kry_vector.h"

#include <cmath>
#include <cstdlib>

namespace {

// The system of the solve in progress and the vectors every scheme shares.
struct KryState {
  const KryMatrix *a;
  const double *b;
  int n;
  int prec_n;      // order the kept preconditioner was built for, 0 for none
  double prec_abA; // abA as the kept preconditioner's build left it
  int iterations;
  int converged;
  int stagnated;
  int tests;                              // stopping tests made since the scheme started
  int best_test;                          // the test at which the residual last reached a new best
  double best;                            // that best residual
  double pbnorm;                          // ||P b||: the scale of the preconditioned residual
  double *x, *r, *r0, *temp, *temp1, *op; // op: the operators' own work vector
  double *restart;                        // start vector of a restart after a breakdown
  double stop_fraction; // the stopping test's fraction of ||P b|| (KRY_RELATIVE_TOL or below)
};

KryState g_kry = {nullptr, nullptr, 0,       0,       0.0,
                  0,       0,       0,       0,       0,
                  0.0,     0.0,     nullptr, nullptr, nullptr,
                  nullptr, nullptr, nullptr, nullptr, KRY_RELATIVE_TOL};
KryBounds g_bounds = {0.0, 0.0, 1.0};

FILE *
out()
{
  return tul_output();
}

// Work vectors of one scheme in one zeroed block, released when the scheme returns.
struct Work {
  double *block = nullptr;
  explicit Work(size_t count) : block(static_cast<double *>(calloc(count, sizeof(double)))) {}
  ~Work()
  {
    free(block);
  }
  double *at(int n, int k) const
  {
    return block + static_cast<size_t>(n) * k;
  }
};

void
free_vectors(void)
{
  free(g_kry.x);
  free(g_kry.r);
  free(g_kry.r0);
  free(g_kry.temp);
  free(g_kry.temp1);
  free(g_kry.op);
  free(g_kry.restart);
  g_kry.x = g_kry.r = g_kry.r0 = g_kry.temp = g_kry.temp1 = g_kry.op = g_kry.restart = nullptr;
}

int
allocate_vectors(int n)
{
  free_vectors();
  size_t c = static_cast<size_t>(n);
  g_kry.x = static_cast<double *>(calloc(c, sizeof(double)));
  g_kry.r = static_cast<double *>(calloc(c, sizeof(double)));
  g_kry.r0 = static_cast<double *>(calloc(c, sizeof(double)));
  g_kry.temp = static_cast<double *>(calloc(c, sizeof(double)));
  g_kry.temp1 = static_cast<double *>(calloc(c, sizeof(double)));
  g_kry.op = static_cast<double *>(calloc(c, sizeof(double)));
  g_kry.restart = static_cast<double *>(calloc(c, sizeof(double)));
  return g_kry.x && g_kry.r && g_kry.r0 && g_kry.temp && g_kry.temp1 && g_kry.op && g_kry.restart;
}

// Judges one recurrence residual: converged when it is small against the preconditioned right
// side (never against the largest matrix entry, which a few huge coefficients inflate), stagnated
// when it has not fallen over a window of iterations. True when the scheme is to stop.
int
judge(double residual)
{
  // An exactly zero residual (a zero right side) is a solution even when the scale is 0.
  g_kry.converged = residual < g_kry.stop_fraction * g_kry.pbnorm || residual == 0.0;
  g_kry.tests++;
  if (g_kry.tests == 1 || residual < 0.99 * g_kry.best) {
    g_kry.best = residual;
    g_kry.best_test = g_kry.tests;
  }
  g_kry.stagnated =
      !g_kry.converged && g_kry.tests - g_kry.best_test >= KRY_STAGNATION_WINDOW ? 1 : 0;
  return g_kry.converged || g_kry.stagnated;
}

// The stopping test on the scheme's own recurrence residual r.
int
stop_test(int n, const double *r, double *residual)
{
  *residual = vect_mag(n, r);
  const int stop = judge(*residual);
  if (g_kry.converged && !g_kry.a->out_of_core)
    fprintf(out(), "%g, %g, %g, %g \n", g_bounds.abP, g_bounds.abA, vect_mag(n, g_kry.x),
            g_bounds.abb);
  return stop;
}

void
progress(int iteration, double residual)
{
  fprintf(out(), "%d,%g\n", iteration, residual);
}

// The end of a scheme that left its loop normally: closing line, ratio, outcome.
int
finish(int iteration, double residual, double r0norm, double *ratio)
{
  progress(iteration, residual);
  *ratio = r0norm > 0.0 ? residual / r0norm : 0.0;
  g_kry.iterations = iteration;
  if (g_kry.converged)
    return KRY_CONVERGED;
  return g_kry.stagnated ? KRY_STAGNATION : KRY_ITERATION_LIMIT;
}

int
breakdown(int code, int iteration, double residual, double r0norm, double *ratio)
{
  *ratio = r0norm > 0.0 ? residual / r0norm : 0.0;
  g_kry.iterations = iteration;
  return code;
}

// ||b - A x|| / ||b|| of the iterate reached (op holds b - A x).
double
true_relative_residual(int n, const double *b)
{
  g_kry.a->multiply(g_kry.a->data, n, g_kry.op, g_kry.x);
  for (int i = 0; i < n; i++)
    g_kry.op[i] = b[i] - g_kry.op[i];
  const double true_residual = vect_mag(n, g_kry.op);
  return g_bounds.abb > 0.0 ? true_residual / g_bounds.abb : true_residual;
}

// x = x0, r0 = P (b - A x0), r = r0.
void
common_start(int n, const double *x0)
{
  equate(n, g_kry.x, x0);
  evaluate_residual(n, g_kry.x, g_kry.r0);
  equate(n, g_kry.r, g_kry.r0);
}

int
report(int outcome, int scheme)
{
  switch (outcome) {
  case KRY_CONVERGED:
    break;
  case KRY_ITERATION_LIMIT:
    mark_error_i("iterative solution did not converge within the iteration limit of",
                 scheme == KRY_GMRES ? (KRY_ITERMAX / KRY_GMRST + 1) * KRY_GMRST : KRY_ITERMAX);
    break;
  case KRY_UNKNOWN_SCHEME:
    mark_error_i("no iterative scheme has the number", scheme);
    break;
  case KRY_NO_MEMORY:
    mark_error_s("unable to allocate the storage of the iterative solution");
    break;
  case KRY_FALSE_CONVERGENCE:
    mark_error_s("iterative solution met the preconditioned test but does not solve the system");
    break;
  case KRY_STAGNATION:
    mark_error_i("iterative solution stagnated: the residual has not fallen over iterations",
                 KRY_STAGNATION_WINDOW);
    break;
  default:
    mark_error_i("iterative solution broke down, code", outcome);
    break;
  }
  return outcome;
}

} // namespace

KryBounds &
kry_bounds(void)
{
  return g_bounds;
}

void
yAt(int n, double *y, const double *v)
{
  g_kry.a->multiply(g_kry.a->data, n, g_kry.op, v);
  precondition(n, y, g_kry.op);
}

void
yATt(int n, double *y, const double *v)
{
  preconditionT(n, g_kry.op, v);
  g_kry.a->multiply_t(g_kry.a->data, n, y, g_kry.op);
}

void
evaluate_residual(int n, const double *x, double *r)
{
  g_kry.a->multiply(g_kry.a->data, n, g_kry.op, x);
  for (int i = 0; i < n; i++)
    g_kry.op[i] = g_kry.b[i] - g_kry.op[i];
  double *t = g_kry.temp1;
  equate(n, t, g_kry.op);
  precondition(n, r, t);
}

// Conjugate gradients (Hestenes and Stiefel) on the preconditioned system.
static int
CG_iterates(int n, const double *x0, double *residual, double *ratio)
{
  Work w(2 * static_cast<size_t>(n));
  if (!w.block)
    return KRY_NO_MEMORY;
  double *p = w.at(n, 0), *q = w.at(n, 1);
  double *x = g_kry.x, *r = g_kry.r;
  common_start(n, x0);
  double r0norm = vect_mag(n, g_kry.r0);
  equate(n, p, g_kry.r0);
  double rho_prev = 0.0;
  int it = 0;
  while (it < KRY_ITERMAX && !stop_test(n, r, residual)) {
    double rho = dot_product(n, r, r);
    if (std::fabs(rho) < KRY_MTOL)
      return breakdown(KRY_BREAKDOWN_1, it, *residual, r0norm, ratio);
    if (it > 0)
      ttbpy(n, p, rho / rho_prev, r);
    yAt(n, q, p);
    double pq = dot_product(n, p, q);
    if (std::fabs(pq) < KRY_MTOL)
      return breakdown(KRY_BREAKDOWN_2, it, *residual, r0norm, ratio);
    double alpha = rho / pq;
    ttpby(n, x, alpha, p);
    ttmby(n, r, alpha, q);
    rho_prev = rho;
    progress(it, *residual);
    it++;
  }
  return finish(it, *residual, r0norm, ratio);
}

// Conjugate gradients on the normal equations (P A)^T (P A) x = (P A)^T P b.
static int
CGNR_iterates(int n, const double *x0, double *residual, double *ratio)
{
  Work w(3 * static_cast<size_t>(n));
  if (!w.block)
    return KRY_NO_MEMORY;
  double *p = w.at(n, 0), *q = w.at(n, 1), *t = w.at(n, 2);
  double *x = g_kry.x, *r = g_kry.r, *r0 = g_kry.r0;
  equate(n, x, x0);
  evaluate_residual(n, x, t);
  yATt(n, r0, t);
  equate(n, r, r0);
  equate(n, p, r0);
  double r0norm = vect_mag(n, r0);
  double rho_prev = 0.0;
  int it = 0;
  while (it < KRY_ITERMAX && !stop_test(n, r, residual)) {
    double rho = dot_product(n, r, r);
    if (std::fabs(rho) < KRY_MTOL)
      return breakdown(KRY_BREAKDOWN_1, it, *residual, r0norm, ratio);
    if (it > 0)
      ttbpy(n, p, rho / rho_prev, r);
    yAt(n, t, p);
    yATt(n, q, t);
    double pq = dot_product(n, p, q);
    if (std::fabs(pq) < KRY_MTOL)
      return breakdown(KRY_BREAKDOWN_2, it, *residual, r0norm, ratio);
    double alpha = rho / pq;
    ttpby(n, x, alpha, p);
    ttmby(n, r, alpha, q);
    rho_prev = rho;
    progress(it, *residual);
    it++;
  }
  return finish(it, *residual, r0norm, ratio);
}

// Bi-conjugate gradients (Fletcher).
static int
BiCG_iterates(int n, const double *x0, double *residual, double *ratio)
{
  Work w(5 * static_cast<size_t>(n));
  if (!w.block)
    return KRY_NO_MEMORY;
  double *rt = w.at(n, 0), *p = w.at(n, 1), *pt = w.at(n, 2), *q = w.at(n, 3), *qt = w.at(n, 4);
  double *x = g_kry.x, *r = g_kry.r;
  common_start(n, x0);
  double r0norm = vect_mag(n, g_kry.r0);
  equate(n, rt, g_kry.r0);
  equate(n, p, g_kry.r0);
  equate(n, pt, g_kry.r0);
  double rho_prev = 0.0;
  int it = 0;
  while (it < KRY_ITERMAX && !stop_test(n, r, residual)) {
    double rho = dot_product(n, rt, r);
    if (std::fabs(rho) < KRY_MTOL)
      return breakdown(KRY_BREAKDOWN_1, it, *residual, r0norm, ratio);
    if (it > 0) {
      double beta = rho / rho_prev;
      ttbpy(n, p, beta, r);
      ttbpy(n, pt, beta, rt);
    }
    yAt(n, q, p);
    yATt(n, qt, pt);
    double sigma = dot_product(n, pt, q);
    if (std::fabs(sigma) < KRY_MTOL)
      return breakdown(KRY_BREAKDOWN_2, it, *residual, r0norm, ratio);
    double alpha = rho / sigma;
    ttpby(n, x, alpha, p);
    ttmby(n, r, alpha, q);
    ttmby(n, rt, alpha, qt);
    rho_prev = rho;
    progress(it, *residual);
    it++;
  }
  return finish(it, *residual, r0norm, ratio);
}

// Conjugate gradients squared (Sonneveld, 1989). Its residual is the square of the BiCG
// polynomial's, so rounding grows with every bump of the residual: once the recurrence residual
// has risen KRY_CGS_GROWTH times above the best one reached, the iteration starts again from
// the best iterate with its true residual (residual replacement, as van der Vorst advises),
// at most KRY_MAX_RESTARTS times.
static int
CGS_iterates(int n, const double *x0, double *residual, double *ratio)
{
  Work w(7 * static_cast<size_t>(n));
  if (!w.block)
    return KRY_NO_MEMORY;
  double *rt = w.at(n, 0), *p = w.at(n, 1), *u = w.at(n, 2), *q = w.at(n, 3), *v = w.at(n, 4),
         *uh = w.at(n, 5), *best_x = w.at(n, 6);
  double *x = g_kry.x, *r = g_kry.r;
  common_start(n, x0);
  double r0norm = vect_mag(n, g_kry.r0);
  auto restart = [&]() {
    equate(n, rt, g_kry.r);
    equate(n, p, g_kry.r);
    equate(n, u, g_kry.r);
  };
  restart();
  equate(n, best_x, x);
  double best = r0norm;
  int replacements = 0;
  double rho_prev = 0.0;
  int it = 0, since = 0;
  while (it < KRY_ITERMAX && !stop_test(n, r, residual)) {
    if (*residual < best) {
      best = *residual;
      equate(n, best_x, x);
    } else if (*residual > KRY_CGS_GROWTH * best && replacements < KRY_MAX_RESTARTS) {
      fprintf(out(), " CGS residual grew to %g from %g: restarting from the best iterate\n",
              *residual, best);
      replacements++;
      common_start(n, best_x);
      restart();
      since = 0;
      progress(it, *residual);
      it++;
      continue;
    }
    double rho = dot_product(n, rt, r);
    if (std::fabs(rho) < KRY_MTOL)
      return breakdown(KRY_BREAKDOWN_1, it, *residual, r0norm, ratio);
    if (since > 0) {
      double beta = rho / rho_prev;
      ztpby(n, u, r, beta, q);
      ttbpy(n, p, beta, q); // p = q + beta p
      ttbpy(n, p, beta, u); // p = u + beta (q + beta p)
    }
    yAt(n, v, p);
    double sigma = dot_product(n, rt, v);
    if (std::fabs(sigma) < KRY_MTOL)
      return breakdown(KRY_BREAKDOWN_2, it, *residual, r0norm, ratio);
    double alpha = rho / sigma;
    ztmby(n, q, u, alpha, v);
    ztpby(n, uh, u, 1.0, q);
    ttpby(n, x, alpha, uh);
    yAt(n, v, uh);
    ttmby(n, r, alpha, v);
    rho_prev = rho;
    progress(it, *residual);
    it++;
    since++;
  }
  return finish(it, *residual, r0norm, ratio);
}

// Restarted GMRES (Saad and Schultz, 1986) with modified Gram-Schmidt and Givens rotations.
static int
GMRES_iterates(int n, const double *x0, double *residual, double *ratio)
{
  const int m = KRY_GMRST;
  Work w(static_cast<size_t>(n) * (m + 2));
  Work small(static_cast<size_t>((m + 1) * m + 4 * (m + 1)));
  if (!w.block || !small.block)
    return KRY_NO_MEMORY;
  double *V = w.block, *wv = w.at(n, m + 1);
  double *H = small.block; // (m + 1) x m, h(k, j) at k + (m + 1) j
  double *cs = H + (m + 1) * m, *sn = cs + (m + 1), *g = sn + (m + 1), *y = g + (m + 1);
  auto h = [&](int k, int j) -> double & { return H[k + (m + 1) * j]; };
  double *x = g_kry.x;
  equate(n, x, x0);
  double r0norm = 0.0;
  int total = 0;
  g_kry.converged = 0;
  g_kry.stagnated = 0;
  *residual = 0.0;
  const int cycles = KRY_ITERMAX / m + 1;
  for (int cycle = 0; cycle < cycles && !g_kry.converged && !g_kry.stagnated; cycle++) {
    for (int k = 0; k < (m + 1) * m + 4 * (m + 1); k++)
      small.block[k] = 0.0;
    zero_out(n * (m + 1), V);
    evaluate_residual(n, x, g_kry.r0);
    double beta = vect_mag(n, g_kry.r0);
    if (cycle == 0)
      r0norm = beta;
    if (beta == 0.0) {
      // The iterate already solves the preconditioned system exactly.
      *residual = 0.0;
      g_kry.converged = 1;
      break;
    }
    ybt(n, V, 1.0 / beta, g_kry.r0);
    g[0] = beta;
    int j = 0;
    for (;; j++) {
      double *vj = V + static_cast<size_t>(n) * j, *vn = V + static_cast<size_t>(n) * (j + 1);
      yAt(n, wv, vj);
      for (int k = 0; k <= j; k++) {
        double *vk = V + static_cast<size_t>(n) * k;
        h(k, j) = dot_product(n, wv, vk);
        ttmby(n, wv, h(k, j), vk);
      }
      h(j + 1, j) = vect_mag(n, wv);
      // An exactly invariant Krylov space: the rotation below leaves g(j + 1) = 0, so the
      // cycle ends converged; the new basis vector is never used.
      if (h(j + 1, j) != 0.0)
        ybt(n, vn, 1.0 / h(j + 1, j), wv);
      for (int k = 0; k < j; k++) {
        double a = h(k, j), e = h(k + 1, j);
        h(k, j) = cs[k] * a + sn[k] * e;
        h(k + 1, j) = cs[k] * e - sn[k] * a;
      }
      double a = h(j, j), e = h(j + 1, j);
      if (std::fabs(e) <= 1e-16) {
        cs[j] = 1.0;
        sn[j] = 0.0;
      } else {
        double f = a / e;
        if (std::fabs(f) > 1e-16) {
          cs[j] = std::sqrt(f * f / (f * f + 1.0));
          sn[j] = cs[j] / f;
        } else {
          cs[j] = 0.0;
          sn[j] = 1.0;
        }
        h(j + 1, j) = 0.0;
        h(j, j) = e / sn[j];
        double g0 = g[j], g1 = g[j + 1];
        g[j] = cs[j] * g0 + sn[j] * g1;
        g[j + 1] = cs[j] * g1 - sn[j] * g0;
      }
      total++;
      *residual = std::fabs(g[j + 1]);
      const int stop = judge(*residual);
      progress(total, *residual);
      if (stop || j + 1 == m)
        break;
    }
    for (int k = j; k >= 0; k--) {
      double s = g[k];
      for (int l = k + 1; l <= j; l++)
        s -= h(k, l) * y[l];
      y[k] = h(k, k) != 0.0 ? s / h(k, k) : 0.0;
    }
    for (int k = 0; k <= j; k++)
      ttpby(n, x, y[k], V + static_cast<size_t>(n) * k);
  }
  return finish(total, *residual, r0norm, ratio);
}

// Quasi-minimal residual without look-ahead (Freund and Nachtigal, 1991).
static int
QMR_iterates(int n, const double *x0, double *residual, double *ratio)
{
  Work w(12 * static_cast<size_t>(n));
  if (!w.block)
    return KRY_NO_MEMORY;
  double *vt = w.at(n, 0), *y = w.at(n, 1), *v = w.at(n, 2), *wt = w.at(n, 3), *z = w.at(n, 4),
         *wq = w.at(n, 5), *p = w.at(n, 6), *q = w.at(n, 7), *pt = w.at(n, 8), *d = w.at(n, 9),
         *s = w.at(n, 10), *t = w.at(n, 11);
  double *x = g_kry.x, *r = g_kry.r;
  common_start(n, x0);
  double r0norm = vect_mag(n, g_kry.r0);
  equate(n, vt, g_kry.r0);
  equate(n, y, g_kry.r0);
  double rho = vect_mag(n, y);
  equate(n, wt, g_kry.r0);
  equate(n, z, g_kry.r0);
  double xi = vect_mag(n, z);
  double gamma_prev = 1.0, eta = -1.0, theta_prev = 0.0, eps = 0.0;
  int it = 0;
  while (it < KRY_ITERMAX && !stop_test(n, r, residual)) {
    if (std::fabs(rho) < KRY_MTOL || std::fabs(xi) < KRY_MTOL)
      return breakdown(KRY_BREAKDOWN_1, it, *residual, r0norm, ratio);
    ybt(n, v, 1.0 / rho, vt);
    tbt(n, y, 1.0 / rho);
    ybt(n, wq, 1.0 / xi, wt);
    tbt(n, z, 1.0 / xi);
    double delta = dot_product(n, z, y);
    if (std::fabs(delta) < KRY_MTOL)
      return breakdown(KRY_BREAKDOWN_2, it, *residual, r0norm, ratio);
    if (it == 0) {
      equate(n, p, y);
      equate(n, q, z);
    } else {
      ztmby(n, p, y, xi * delta / eps, p);
      ztmby(n, q, z, rho * delta / eps, q);
    }
    yAt(n, pt, p);
    eps = dot_product(n, q, pt);
    double beta = eps / delta;
    if (std::fabs(beta) < KRY_MTOL || std::fabs(eps) < KRY_MTOL)
      return breakdown(KRY_BREAKDOWN_3, it, *residual, r0norm, ratio);
    ztmby(n, vt, pt, beta, v);
    equate(n, y, vt);
    double rho_new = vect_mag(n, y);
    yATt(n, t, q);
    ztmby(n, wt, t, beta, wq);
    equate(n, z, wt);
    double xi_new = vect_mag(n, z);
    double theta = rho_new / (gamma_prev * std::fabs(beta));
    double gamma = 1.0 / std::sqrt(1.0 + theta * theta);
    eta = -eta * rho * gamma * gamma / (beta * gamma_prev * gamma_prev);
    if (it == 0) {
      ybt(n, d, eta, p);
      ybt(n, s, eta, pt);
    } else {
      double f = (theta_prev * gamma) * (theta_prev * gamma);
      for (int i = 0; i < n; i++) {
        d[i] = eta * p[i] + f * d[i];
        s[i] = eta * pt[i] + f * s[i];
      }
    }
    yypt(n, x, d);
    yymt(n, r, s);
    rho = rho_new;
    xi = xi_new;
    gamma_prev = gamma;
    theta_prev = theta;
    progress(it, *residual);
    it++;
  }
  return finish(it, *residual, r0norm, ratio);
}

// Transpose-free QMR (Freund, 1993).
static int
TFQMR_iterates(int n, const double *x0, double *residual, double *ratio)
{
  Work w(9 * static_cast<size_t>(n));
  if (!w.block)
    return KRY_NO_MEMORY;
  double *wv = w.at(n, 0), *y1 = w.at(n, 1), *y2 = w.at(n, 2), *v = w.at(n, 3), *u1 = w.at(n, 4),
         *u2 = w.at(n, 5), *d = w.at(n, 6), *e = w.at(n, 7), *wh = w.at(n, 8);
  double *x = g_kry.x, *r = g_kry.r, *r0 = g_kry.r0;
  common_start(n, x0);
  double r0norm = vect_mag(n, r0);
  equate(n, wv, r0);
  equate(n, y1, r0);
  yAt(n, v, y1);
  double tau = r0norm, theta = 0.0, eta = 0.0, rho = tau * tau;
  int it = 1;
  for (; it <= KRY_ITERMAX && !stop_test(n, r, residual); it++) {
    if (std::fabs(tau) < KRY_MTOL)
      return breakdown(KRY_BREAKDOWN_1, it, *residual, r0norm, ratio);
    if (std::fabs(rho) < KRY_MTOL)
      return breakdown(KRY_BREAKDOWN_2, it, *residual, r0norm, ratio);
    double sigma = dot_product(n, r0, v);
    if (std::fabs(sigma) < KRY_MTOL)
      return breakdown(KRY_BREAKDOWN_3, it, *residual, r0norm, ratio);
    double alpha = rho / sigma;
    // First half-step.
    ztmby(n, y2, y1, alpha, v);
    yAt(n, u1, y1);
    ztmby(n, wh, wv, alpha, u1);
    double f = theta * theta * eta / alpha;
    ttbpy(n, d, f, y1);
    ttbpy(n, e, f, u1);
    theta = vect_mag(n, wh) / tau;
    double c = 1.0 / std::sqrt(1.0 + theta * theta);
    eta = c * c * alpha;
    ttpby(n, x, eta, d);
    ttmby(n, r, eta, e);
    // Second half-step.
    yAt(n, u2, y2);
    ztmby(n, wv, wh, alpha, u2);
    f = theta * theta * eta / alpha;
    ttbpy(n, d, f, y2);
    ttbpy(n, e, f, u2);
    tau = tau * theta * c;
    theta = vect_mag(n, wv) / tau;
    c = 1.0 / std::sqrt(1.0 + theta * theta);
    eta = c * c * alpha;
    ttpby(n, x, eta, d);
    ttmby(n, r, eta, e);
    tau = tau * theta * c;
    double rho_new = dot_product(n, r0, wv);
    double beta = rho_new / rho;
    ztpby(n, y1, wv, beta, y2);
    yAt(n, u1, y1);
    for (int i = 0; i < n; i++)
      v[i] = u1[i] + beta * (u2[i] + beta * v[i]);
    rho = rho_new;
    progress(it, *residual);
  }
  return finish(it > KRY_ITERMAX ? KRY_ITERMAX : it, *residual, r0norm, ratio);
}

namespace {

int
run_scheme(int scheme, int n, const double *x0, double *residual, double *ratio)
{
  g_kry.iterations = 0;
  g_kry.tests = 0;
  g_kry.stagnated = 0;
  switch (scheme) {
  case KRY_CG:
    return CG_iterates(n, x0, residual, ratio);
  case KRY_CGNR:
    return CGNR_iterates(n, x0, residual, ratio);
  case KRY_BICG:
    return BiCG_iterates(n, x0, residual, ratio);
  case KRY_CGS:
    return CGS_iterates(n, x0, residual, ratio);
  case KRY_GMRES:
    return GMRES_iterates(n, x0, residual, ratio);
  case KRY_QMR:
    return QMR_iterates(n, x0, residual, ratio);
  case KRY_TFQMR:
    return TFQMR_iterates(n, x0, residual, ratio);
  default:
    fprintf(out(), " UNKNOWN choice of ITERATIVE SCHEME. /n");
    equate(n, g_kry.x, x0);
    return KRY_UNKNOWN_SCHEME;
  }
}

} // namespace

int
kry_iterative_solution(int scheme,
                       const KryMatrix *a,
                       const double *x0,
                       double *b,
                       double *residual,
                       double *ratio,
                       int *status,
                       int reuse)
{
  const int n = a->n;
  g_kry.a = a;
  g_kry.b = b;
  g_kry.n = n;
  g_kry.iterations = 0;
  g_kry.converged = 0;
  *residual = 0.0;
  *ratio = 0.0;
  if (n < 1 || !allocate_vectors(n)) {
    *status = report(KRY_NO_MEMORY, scheme);
    return *status;
  }
  int keep = reuse && g_kry.prec_n == n && kry_preconditioner_kind() != KRY_PREC_NONE;
  if (a->out_of_core) {
    if (a->prepare)
      a->prepare(a->data);
    g_bounds.abA = keep ? g_kry.prec_abA : 0.0;
  } else {
    g_bounds.abA = a->largest_entry;
  }
  g_bounds.abb = vect_mag(n, b);
  if (a->out_of_core)
    fprintf(out(), "%g\n", g_bounds.abb);
  if (!keep)
    g_bounds.abP = 1.0;
  int start = myclock();
  if (scheme >= 0 && !keep) {
    g_kry.prec_n = 0;
    int kind = a->cluster ? KRY_PREC_CLUSTERS : KRY_PREC_DIAGONAL;
    if (!formulate_preconditioner(a, kind)) {
      *status = report(KRY_NO_MEMORY, scheme);
      return *status;
    }
    g_kry.prec_n = n;
    g_kry.prec_abA = g_bounds.abA;
  } else if (scheme < 0) {
    kry_release_preconditioner();
    g_kry.prec_n = 0;
  }
  fprintf(out(), "Total preconditioner time = %d\n", myclock() - start);
  // The scale of the recurrence residual: the preconditioned right side, for the normal
  // equations carried through the transpose.
  precondition(n, g_kry.temp, b);
  if (scheme == KRY_CGNR) {
    yATt(n, g_kry.temp1, g_kry.temp);
    g_kry.pbnorm = vect_mag(n, g_kry.temp1);
  } else {
    g_kry.pbnorm = vect_mag(n, g_kry.temp);
  }
  int iteration_start = myclock();
  g_kry.stop_fraction = KRY_RELATIVE_TOL;
  int outcome = run_scheme(scheme, n, x0, residual, ratio);
  // A breakdown of the recurrences is no verdict on the system: the shadow residual can turn
  // orthogonal to a residual that is far from zero, as when a load sits on a decoupled row
  // (the amplitude of a flexibility set). The scheme starts again from the iterate reached,
  // with fresh recurrences, as long as each attempt made progress.
  int total = kry_last_iterations();
  for (int restarts = 0; outcome >= KRY_BREAKDOWN_3 && outcome <= KRY_BREAKDOWN_1 &&
                         restarts < KRY_MAX_RESTARTS && kry_last_iterations() > 0;
       restarts++) {
    fprintf(out(),
            " Breakdown (code %d) after %d iterations: restarting from the iterate "
            "reached\n",
            outcome, kry_last_iterations());
    equate(n, g_kry.restart, g_kry.x);
    outcome = run_scheme(scheme, n, g_kry.restart, residual, ratio);
    total += kry_last_iterations();
  }
  // The stopping test looks at the preconditioned recurrence residual only; a preconditioner
  // that is nearly singular on some rows, or a recurrence that drifted from the iterate, lets
  // it pass with A x far from b. The true relative residual, recomputed, is the verdict.
  // A preconditioner that merely weighs some rows far below the others (the rows of a
  // quarter-point crack front) leaves the true residual a few times above the bound while it
  // still falls with the iterations: the scheme goes on from the iterate reached with its test
  // tightened by the shortfall, as long as each round brings the true residual down.
  if (outcome == KRY_CONVERGED) {
    double relative = true_relative_residual(n, b);
    for (int round = 0; !(relative <= KRY_TRUE_RESIDUAL_TOL) && std::isfinite(relative) &&
                        round < KRY_MAX_TIGHTENINGS;
         round++) {
      g_kry.stop_fraction *= 0.1 * KRY_TRUE_RESIDUAL_TOL / relative;
      fprintf(out(),
              " Residual of the system %g relative to the right side: iterating on to %g of "
              "the preconditioned right side\n",
              relative, g_kry.stop_fraction);
      equate(n, g_kry.restart, g_kry.x);
      outcome = run_scheme(scheme, n, g_kry.restart, residual, ratio);
      total += kry_last_iterations();
      if (outcome != KRY_CONVERGED)
        break;
      const double before = relative;
      relative = true_relative_residual(n, b);
      if (!(relative < 0.5 * before))
        break;
    }
    if (outcome == KRY_CONVERGED && !(relative <= KRY_TRUE_RESIDUAL_TOL)) {
      fprintf(out(), " Residual of the system %g relative to the right side, above %g\n", relative,
              KRY_TRUE_RESIDUAL_TOL);
      outcome = KRY_FALSE_CONVERGENCE;
    }
  }
  g_kry.iterations = total;
  fprintf(out(), "Total iteration time = %d\n", myclock() - iteration_start);
  equate(n, b, g_kry.x);
  fprintf(out(), "Total solution time = %d\n", myclock() - start);
  *status = report(outcome, scheme);
  return *status;
}

void
kry_solve_cases(int scheme, const KryMatrix *a, int ncases, double *cases, int *status)
{
  *status = KRY_CONVERGED;
  const int n = a->n;
  double *x0 = static_cast<double *>(calloc(static_cast<size_t>(n > 0 ? n : 1), sizeof(double)));
  if (!x0) {
    *status = report(KRY_NO_MEMORY, scheme);
    return;
  }
  int built = 0;
  for (int c = 1; c < ncases && *status == KRY_CONVERGED; c++) {
    double *b = cases + static_cast<size_t>(c) * static_cast<size_t>(n);
    // A zero load has the zero response; the iteration would meet it as a breakdown (its
    // first residual is zero) and stop the run. A flexibility run may well have no base load,
    // and the later amplitudes of a component set carry none in flexload mode.
    if (infty_norm(n, b) == 0.0) {
      fprintf(out(), " Load case %d has a zero right side: its solution is zero\n", c);
      continue;
    }
    double residual = 0.0, ratio = 0.0;
    kry_iterative_solution(scheme, a, x0, b, &residual, &ratio, status, built);
    built = 1;
  }
  free(x0);
}

void
kry_release(void)
{
  free_vectors();
  kry_release_preconditioner();
  g_kry.prec_n = 0;
}

int
kry_last_iterations(void)
{
  return g_kry.iterations;
}
