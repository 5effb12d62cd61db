// The preconditioner of the Krylov iteration: the diagonal, or the node-cluster approximate
// inverse built by Gauss elimination of each cluster's submatrix, and its application.
#include "krylov/kry_precond.h"

#include "base/tul_error.h"
#include "krylov/kry_int.h"
#include "krylov/kry_solver.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int ROW_CAPACITY = KRY_MAX_CLUSTER / 4;

struct PrecState {
  int kind;
  int fallbacks;
  int uncovered;
  CrsMatrix p;
};

PrecState g_prec = {KRY_PREC_NONE, 0, 0, {0, 0, nullptr, nullptr, nullptr}};

// Work storage of one cluster elimination, freed on every path out of the build.
struct ClusterWork {
  double *m = nullptr;
  double *b = nullptr;
  double *x = nullptr;
  int *list = nullptr;
  int *perm = nullptr;
  ~ClusterWork()
  {
    free(m);
    free(b);
    free(x);
    free(list);
    free(perm);
  }
  int allocate()
  {
    size_t c = KRY_MAX_CLUSTER;
    m = static_cast<double *>(malloc(c * c * sizeof(double)));
    b = static_cast<double *>(malloc(KRY_DOFS_PER_NODE * c * sizeof(double)));
    x = static_cast<double *>(malloc(KRY_DOFS_PER_NODE * c * sizeof(double)));
    list = static_cast<int *>(malloc(c * sizeof(int)));
    perm = static_cast<int *>(malloc(c * sizeof(int)));
    return m && b && x && list && perm;
  }
};

double
diagonal_entry(const KryMatrix *a, int id)
{
  double d = 0.0;
  a->submatrix(a->data, a->n, 1, &id, &d);
  return d;
}

// The value that stands for the inverse of a diagonal entry: a vanishing entry is left as 1,
// which keeps P regular on that row.
double
inverse_or_one(double d)
{
  return std::fabs(d) >= KRY_MCHTOL ? 1.0 / d : 1.0;
}

int
diagonal_prec(const KryMatrix *a)
{
  if (!crs_create(&g_prec.p, a->n, 1))
    return 0;
  for (int i = 0; i < a->n; i++)
    if (!crs_add_an_entry(&g_prec.p, i, i, inverse_or_one(diagonal_entry(a, i))))
      return 0;
  return 1;
}

} // namespace

int
Gauss_elimination(int m, int k, int *perm, double *M, double *B, double *X)
{
  for (int i = 0; i < m; i++)
    perm[i] = i;
  for (int i = 0; i + 1 < m; i++) {
    int best = i;
    for (int j = i + 1; j < m; j++)
      if (std::fabs(M[perm[j] * m + i]) > std::fabs(M[perm[best] * m + i]))
        best = j;
    int t = perm[i];
    perm[i] = perm[best];
    perm[best] = t;
    int pr = perm[i];
    double pivot = M[pr * m + i];
    if (std::fabs(pivot) < KRY_MCHTOL)
      return -1;
    for (int j = i + 1; j < m; j++) {
      int r = perm[j];
      double f = M[r * m + i] / pivot;
      if (f == 0.0)
        continue;
      for (int l = i; l < m; l++)
        M[r * m + l] -= f * M[pr * m + l];
      for (int c = 0; c < k; c++)
        B[r + m * c] -= f * B[pr + m * c];
    }
  }
  if (m < 1 || std::fabs(M[perm[m - 1] * m + m - 1]) < KRY_MCHTOL)
    return -2;
  for (int j = m - 1; j >= 0; j--) {
    int pj = perm[j];
    for (int c = 0; c < k; c++) {
      double v = B[pj + m * c] / M[pj * m + j];
      X[j + m * c] = v;
      for (int i = 0; i < j; i++)
        B[perm[i] + m * c] -= v * M[perm[i] * m + j];
    }
  }
  return 0;
}

int
spatial_neighbor_prec(const KryMatrix *a)
{
  ClusterWork w;
  if (!w.allocate() || !crs_create(&g_prec.p, a->n, ROW_CAPACITY))
    return 0;
  const int n = a->n;
  KryBounds &bounds = kry_bounds();
  g_prec.fallbacks = 0;
  g_prec.uncovered = 0;
  for (int i = 1; i <= 3 * (n / 3); i++) {
    int m = 0, centre = -1;
    a->cluster(a->data, i, &m, &centre, w.list);
    if (centre < 0 || m <= 0)
      continue;
    if (m >= KRY_MAX_CLUSTER) {
      fprintf(tul_output(), "Cluster size exceeds the predefined maximum \n");
      fprintf(tul_output(), "Unrecoverable Error:\n");
      mark_error();
      halt_if_errors();
    }
    // An id outside the system would make the products read outside their vectors.
    int bad = centre >= n;
    for (int k = 0; k < m && !bad; k++)
      bad = w.list[k] < 0 || w.list[k] >= n;
    if (bad) {
      mark_error_i("preconditioner cluster holds an id outside the system, centre", centre);
      continue;
    }
    a->submatrix(a->data, n, m, w.list, w.m);
    if (a->out_of_core)
      for (int k = 0; k < m * m; k++)
        if (std::fabs(w.m[k]) > bounds.abA)
          bounds.abA = std::fabs(w.m[k]);
    double diag[KRY_DOFS_PER_NODE] = {0.0, 0.0, 0.0};
    for (int c = 0; c < KRY_DOFS_PER_NODE; c++) {
      for (int k = 0; k < m; k++)
        w.b[k + m * c] = w.list[k] == centre + c ? 1.0 : 0.0;
      if (centre + c >= n)
        continue;
      int at = -1;
      for (int k = 0; k < m && at < 0; k++)
        if (w.list[k] == centre + c)
          at = k;
      diag[c] = at >= 0 ? w.m[at + m * at] : diagonal_entry(a, centre + c);
    }
    if (Gauss_elimination(m, KRY_DOFS_PER_NODE, w.perm, w.m, w.b, w.x) == 0) {
      for (int c = 0; c < KRY_DOFS_PER_NODE && centre + c < n; c++)
        if (!crs_add_entries(&g_prec.p, centre + c, m, w.list, w.x + m * c))
          return 0;
    } else {
      // A nearly singular cluster has no usable inverse; its rows take the inverse diagonal,
      // as the diagonal preconditioner would give them.
      g_prec.fallbacks++;
      for (int c = 0; c < KRY_DOFS_PER_NODE && centre + c < n; c++)
        if (!crs_add_an_entry(&g_prec.p, centre + c, centre + c, inverse_or_one(diag[c])))
          return 0;
    }
  }
  // Positions that no cluster covers (a dof of no element node, such as the amplitude of a
  // flexibility set, or the rest of an order that is no multiple of three) would leave P with
  // a zero row: P b could then vanish and an unsolved case pass the stopping test. They take
  // the inverse diagonal.
  for (int i = 0; i < n; i++) {
    if (g_prec.p.row_start[i + 1] > g_prec.p.row_start[i])
      continue;
    g_prec.uncovered++;
    if (!crs_add_an_entry(&g_prec.p, i, i, inverse_or_one(diagonal_entry(a, i))))
      return 0;
  }
  return 1;
}

int
formulate_preconditioner(const KryMatrix *a, int kind)
{
  kry_release_preconditioner();
  g_prec.fallbacks = 0;
  g_prec.uncovered = 0;
  int ok = 1;
  if (kind == KRY_PREC_DIAGONAL) {
    ok = diagonal_prec(a);
  } else if (kind == KRY_PREC_CLUSTERS) {
    ok = spatial_neighbor_prec(a);
  } else {
    fprintf(tul_output(), "UNKNOWN PRECONDITIONER\n");
    return 1;
  }
  if (!ok) {
    kry_release_preconditioner();
    return 0;
  }
  g_prec.kind = kind;
  kry_bounds().abP = crs_infty_norm(&g_prec.p);
  return 1;
}

void
precondition(int n, double *y, const double *x)
{
  if (g_prec.kind == KRY_PREC_NONE) {
    for (int i = 0; i < n; i++)
      y[i] = x[i];
    return;
  }
  crs_multiply_by_x(&g_prec.p, x, y);
}

void
preconditionT(int n, double *y, const double *x)
{
  if (g_prec.kind == KRY_PREC_NONE) {
    for (int i = 0; i < n; i++)
      y[i] = x[i];
    return;
  }
  crs_T_multiply_by_x(&g_prec.p, x, y);
}

const CrsMatrix *
kry_preconditioner(void)
{
  return g_prec.kind == KRY_PREC_NONE ? nullptr : &g_prec.p;
}

int
kry_preconditioner_kind(void)
{
  return g_prec.kind;
}

int
kry_fallback_clusters(void)
{
  return g_prec.fallbacks;
}

int
kry_uncovered_positions(void)
{
  return g_prec.uncovered;
}

void
kry_release_preconditioner(void)
{
  crs_free(&g_prec.p);
  g_prec.kind = KRY_PREC_NONE;
}
