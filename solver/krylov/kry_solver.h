// The Krylov iteration: solves the dense system A x = b, left-preconditioned by the node-cluster
// approximate inverse P (kry_precond.h), by one of seven schemes. The matrix is reached only
// through the record below, so that the in-core and the out-of-core back ends share the code.
#pragma once

/// Largest cluster the preconditioner takes is KRY_MAX_CLUSTER - 1 dense ids.
constexpr int KRY_MAX_CLUSTER = 400;

/// How the iteration reaches the matrix of order n. Every callback gets data back.
struct KryMatrix {
  int n;
  /// 1 when the matrix is read from a file: prepare runs first, the largest entry is raised
  /// by the cluster reads, and cluster lists must come sorted ascending.
  int out_of_core;
  /// The largest |a_ij| when known up front (in core); ignored out of core.
  double largest_entry;
  void *data;
  /// y = A v and y = A^T v (y and v distinct arrays of n).
  void (*multiply)(void *data, int n, double *y, const double *v);
  void (*multiply_t)(void *data, int n, double *y, const double *v);
  /// out[k + m * j] = A(ids[k], ids[j]) for the m dense ids (0 .. n - 1).
  void (*submatrix)(void *data, int n, int m, const int *ids, double *out);
  /// The cluster of dense position i (1 .. n): count ids into list (room for KRY_MAX_CLUSTER),
  /// centre the first dense id of its node, negative when the position is no cluster centre.
  /// Null: the diagonal preconditioner is used instead of clusters.
  void (*cluster)(void *data, int i, int *count, int *centre, int *list);
  /// Run before the first product (out of core: flush the coefficient cache); may be null.
  void (*prepare)(void *data);
};

/// Scheme numbers.
enum KryScheme : int {
  KRY_CG = 0,
  KRY_CGNR = 1,
  KRY_BICG = 2,
  KRY_CGS = 3,
  KRY_GMRES = 4,
  KRY_QMR = 5,
  KRY_TFQMR = 6
};

/// Outcomes of a solve, as the status slot receives them.
enum KryOutcome : int {
  KRY_CONVERGED = 0,
  KRY_ITERATION_LIMIT = 1,   // itermax iterations (GMRES: cycles) without convergence
  KRY_UNKNOWN_SCHEME = 2,    // no scheme of that number; the solution is the start vector
  KRY_NO_MEMORY = 3,         // work storage or the preconditioner could not be allocated
  KRY_FALSE_CONVERGENCE = 4, // P A x = P b was met but A x = b is not (P nearly singular)
  KRY_STAGNATION = 5,        // the residual has not fallen over KRY_STAGNATION_WINDOW iterations
  KRY_BREAKDOWN_1 = -1,      // a scalar of the recurrence fell below mtol (code of the scheme)
  KRY_BREAKDOWN_2 = -2,
  KRY_BREAKDOWN_3 = -3
};

constexpr double KRY_STOP_TOL = 1e-12;
constexpr double KRY_MTOL = 1e-40;
constexpr int KRY_ITERMAX = 1000;
constexpr int KRY_GMRST = 20;
/// Restarts from the iterate reached after a breakdown, before the breakdown is the outcome.
constexpr int KRY_MAX_RESTARTS = 5;
/// CGS starts again from its best iterate when its residual grows this many times above the
/// best one reached.
constexpr double KRY_CGS_GROWTH = 1e3;
/// Largest residual |b - A x| / (abA |x| + |b|) a converged solve may leave.
constexpr double KRY_TRUE_RESIDUAL_TOL = 1e-8;
/// Iterations stop when the preconditioned recurrence residual has fallen below this fraction
/// of the preconditioned right side; the solution is then judged by its true relative residual
/// ||b - A x|| / ||b||, recomputed, against KRY_TRUE_RESIDUAL_TOL.
constexpr double KRY_RELATIVE_TOL = 1e-10;
/// Rounds of iterating on with a tightened test when the true residual misses its bound.
constexpr int KRY_MAX_TIGHTENINGS = 4;
/// A residual that has not fallen below 0.99 of its best over this many iterations stagnates.
constexpr int KRY_STAGNATION_WINDOW = 200;

/// Solves A x = b from the start vector x0 (n entries); b receives the iterate reached.
/// residual gets the final residual norm, ratio its ratio to the initial one, status the
/// outcome. Every outcome but KRY_CONVERGED is reported as a counted error with a message;
/// the caller prints the status and ends the run (halt_if_errors). With reuse 1 the
/// preconditioner of the previous call is kept when it was built for the same order.
/// Returns the outcome as well.
int kry_iterative_solution(int scheme,
                           const KryMatrix *a,
                           const double *x0,
                           double *b,
                           double *residual,
                           double *ratio,
                           int *status,
                           int reuse);
/// Solves load cases 1 .. ncases - 1 (case c at cases + c * n) in place, each from a zero
/// start, with one preconditioner for all; a case whose right side is all zero keeps its zero
/// solution without an iteration. status receives 0 or the first other outcome, after which
/// the later cases are left as they are.
void kry_solve_cases(int scheme, const KryMatrix *a, int ncases, double *cases, int *status);
/// Releases the preconditioner and every work vector kept between solves.
void kry_release(void);
/// Iterations (GMRES: inner steps) of the last solve, restarts included.
int kry_last_iterations(void);

// The operators on the current system, valid during a solve (used by the schemes).

/// y = P (A v); without a preconditioner y = A v.
void yAt(int n, double *y, const double *v);
/// y = A^T (P^T v).
void yATt(int n, double *y, const double *v);
/// r = P b - P A x.
void evaluate_residual(int n, const double *x, double *r);
